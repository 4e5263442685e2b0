#pragma once
// A form of the user-interface layer: one real borderless Win32 window drawn entirely by the
// layer, with windowless controls inside. The form owns a FormRecord of the process registry
// while it has a window, a window class of its own ("hbfcWindow_" + its registry index) when it
// made the window itself, and the window procedure entry point through which Windows reaches
// WindowProc. When the window receives WM_NCDESTROY the form lets go of all of it and is
// reset, so the same object can make a new window later.
//
// Every operation runs on the thread that owns the form's window.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gdip/gdip_graphics.h"
#include "platform/values.h"
#include "skin/form/form_compositor.h"
#include "skin/form/form_properties.h"
#include "skin/form/method_thunk.h"
#include "skin/form/skin_element.h"
#include "skin/form/title_bar.h"
#include "skin/private_messages.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/layered_style.h"
#include "skin/render/nine_slice_image.h"

// The identifier of the background cross-fade timer.
inline constexpr UINT_PTR kCrossFadeTimer = 768;

// Title faces: the one a form prefers, and the one every Chinese system has.
inline const Text kPreferredTitleFace = "微软雅黑";
inline const Text kFallbackTitleFace = "宋体";

// Windows colour meaning "no background colour".
inline constexpr std::int32_t kNoColour = -1;

// The arguments of SkinForm::Create; each value is the default an omitted argument takes.
struct FormCreateOptions {
    HWND owner = nullptr;              // kept only when it is a window; centring reference
    std::optional<int> x{}, y{};       // absent: centred on the owner or the work-area size
    int width = 420;
    int height = 300;
    int visible = 1;                   // a modal form is always visible
    Text title{};
    Bytes frameImage{};                // background (frame) image
    int backgroundLayout = 0;          // kept only with a frame image
    std::int32_t backgroundColour = kNoColour;
    int backgroundAlpha = 255;
    int movable = 1;
    int resizable = 0;
    int clickThrough = 0;              // WS_EX_TRANSPARENT
    int dock = 0;                      // kept only with an owner
    int layered = 1;                   // WS_EX_LAYERED
    int modal = 0;
    CodeAddress createdSubroutine = 0; // called with [window] after the window's set-up
    const NineSliceImage* skin = nullptr;   // copied; its border width is the frame inset
    int border = 0;
    std::int32_t borderColour = 0;
    int roundCorners = 0;
    int showAnimation = 0;
    int closeAnimation = 0;
    int showTitle = 1;
    Bytes iconImage{};
    int topmost = 0;                   // WS_EX_TOPMOST
    int taskbarButton = 1;             // 1: WS_EX_APPWINDOW, 0: WS_EX_TOOLWINDOW
    int titleButtons = 0;              // TitleButton flags
    int titleStrip = 0;
    int borderOnEdge = 0;
};

// One extra image drawn over a form's background, in list order, at its own place and constant
// alpha: a nine-slice image the layer owns, or an area of a memory surface the caller keeps.
struct BackgroundLayer {
    NineSliceImage image;          // loaded for an image layer, empty for a surface layer
    int x = 0, y = 0;              // place in form client coordinates
    int width = 0, height = 0;
    BackgroundLayerKind kind = BackgroundLayerKind::Image;
    HDC surface = nullptr;         // surface layer: the caller's surface, never released here
    int surfaceWidth = 0;          // the area taken from the surface
    int surfaceHeight = 0;
    int alpha = 255;               // constant alpha 0..255
};

// The arguments of SkinForm::AttachWindow after the window; each value is the default an omitted
// argument takes.
struct FormAttachOptions {
    HWND owner = nullptr;
    Bytes backgroundImage{};           // copied; a sliced image also becomes the frame skin
    int backgroundLayout = 0;          // kept only with a background image
    std::int32_t backgroundColour = kNoColour;
    int backgroundAlpha = 255;
    int movable = 1;
    int resizable = 0;
    int clickThrough = 0;              // WS_EX_TRANSPARENT on a layered form
    int dock = 0;                      // kept only with an owner
    int layered = 1;                   // 0: a plain form painted on WM_PAINT
    const NineSliceImage* skin = nullptr;   // copied; its border width is the frame inset
    int border = 0;
    std::int32_t borderColour = 0;
    int roundCorners = 0;
    int showAnimation = 0;
    int closeAnimation = 0;
    int showTitle = 1;
    Bytes iconImage{};
    int titleButtons = 0;              // TitleButton flags
    int titleStrip = 0;
    int borderOnEdge = 0;
};

// The window styles Create gives a form.
inline constexpr DWORD kFormStyleVisible = 0x920A0000;
inline constexpr DWORD kFormStyleHidden = 0x820A0000;
inline constexpr DWORD kFormStyleModal = 0x920A0040;

// The arguments of SkinForm::AttachEmbeddedWindow after the window; each value is the default an
// omitted argument takes (unlike an attached form, no alpha and no dragging by default).
struct FormEmbedOptions {
    HWND host = nullptr;               // the new parent of a pop-up; unused for a child window
    Bytes backgroundImage{};           // copied; a sliced image also becomes the frame skin
    int backgroundLayout = 0;          // kept also without an image
    std::int32_t backgroundColour = kNoColour;
    int backgroundAlpha = 0;
    int movable = 0;
    int resizable = 0;
    const NineSliceImage* skin = nullptr;   // copied; its border width is the frame inset
    int border = 0;
    std::int32_t borderColour = 0;
    int titleButtons = 0;              // TitleButton flags
    int titleStrip = 0;
    int borderOnEdge = 0;
    int roundCorners = 0;
};

struct FormRecord;

class SkinForm : public SkinElement {
public:
    SkinForm() { Init(); }
    SkinForm(const SkinForm&) = delete;
    SkinForm& operator=(const SkinForm&) = delete;
    ~SkinForm() override;

    // The form's own initialiser: an empty callback cache and an empty background-layer list;
    // every other field, the title font's too, stays 0 until a window is created or attached.
    void Init();

    // Makes a new window for the form and answers it; 0 when the form has a window already (it
    // is left alone) or no window could be made. A modal form runs its modal loop, so the call
    // returns only once the window is gone.
    HWND Create(const FormCreateOptions& options = {});
    // Makes an existing top-level or child window a form of the layer: registered, marked,
    // subclassed (messages the form leaves go on to the window's own procedure) and given the
    // skin settings. Answers the window; 0, with nothing changed, when this form has a window
    // already, the window is a form or a notice host already, or it is no window.
    HWND AttachWindow(HWND window, const FormAttachOptions& options = {});
    // Makes an existing child window, or a pop-up that becomes a child of the given host, a form
    // living inside its top-level window: registered, marked, subclassed, never layered, listed in
    // the top-level form's record and drawn into its picture. Answers the window; 0 when refused
    // (a refused pop-up without host has lost its frame styles, nothing else changed).
    HWND AttachEmbeddedWindow(HWND window, const FormEmbedOptions& options = {});

    // ---- Mouse input (window procedure handlers; lParam holds the client position) ----
    // The sizing zone of the point as a BorderZone value; OverControl while a control is hovered.
    int HitTestBorder(HWND window, LPARAM lParam);
    // A mouse move after a press on the background: drags the window or sizes it at the pressed
    // edge, through the system's own move and size loops (the call returns when they end).
    void BeginDragOrResize(HWND window, LPARAM lParam);
    // The sizing cursor of the zone under the point on a resizable form that is not maximized.
    void UpdateSizingCursor(HWND window, LPARAM lParam);
    // Move, hover and leave notices to the controls under the mouse (or to the one holding it).
    void UpdateHoveredControl(HWND window, LPARAM lParam);
    void OnMouseWheel(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Button and double-click handlers: each answers 0 when the message was consumed.
    int OnLeftButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    int OnLeftButtonUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    int OnLeftDoubleClick(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    int OnRightButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    int OnRightButtonUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    int OnRightDoubleClick(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // A control's subroutine for a UserEvent number; 0 for a control that is gone or none.
    CodeAddress GetControlEventSubroutine(int controlId, std::int32_t event);
    // WM_SIZE and WM_MOVE: the Resized and Moved events with [window, low word, high word].
    void OnSize(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnMove(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // ---- Keyboard focus (the form window holds the Win32 focus for its controls) ----
    // Focuses a focusable, visible, enabled control; 1 when it took the focus, else 0.
    int FocusControl(int controlId);
    // The focused control id, 0 = none (a control that went away no longer counts).
    int GetFocusedId();
    int IsFocused(int controlId);
    // Tab: the next focusable control by id, wrapping to the first.
    void FocusNextControl();
    // Shift+Tab: the previous one, wrapping to the last.
    void FocusPreviousControl();

    // The window procedure of the form (reached through its entry point in the FormRecord).
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return HandleMessage(window, message, wParam, lParam);
    }

    // WM_CREATE set-up of a new window: window properties, registry record, title font, docking
    // and the first background layer.
    void OnCreate(HWND window);
    // The message loop of a modal form: runs until the form's window is gone (at the first empty
    // queue after it) or WM_QUIT arrives, which it consumes.
    void RunModal();
    // WM_SHOWWINDOW: tells the controls and releases or rebuilds the painted background.
    void OnShowWindow(HWND window, WPARAM shown, LPARAM lParam);
    // WM_NCDESTROY: releases timers, surfaces, entry points and the FormRecord and resets the form.
    void OnNcDestroy();

    // Composes the form and puts it on screen (redraw: rebuild the background layer first).
    void Present(bool redraw = true);
    // Rebuilds the background-layer surface; with present set, the form is then shown.
    void Redraw(std::optional<int> present = std::nullopt, std::optional<int> redrawControls = std::nullopt);
    // Paints fill, background image, skin, background layers and border through a graphics open
    // on the background-layer surface.
    void PaintFrame(GdipGraphics& graphics);
    // Copies the client area of the source into the kept composed surface.
    void PaintFromSurface(HDC source);
    // The topmost enabled, visible control under the point (form client coordinates), or 0.
    int ControlAtPoint(int x, int y);
    // WM_PAINT work: the first show, then compose and present.
    void Paint(HWND window);
    void ComposeAndPaint(HWND window);
    // Plays a show animation (default FadeIn) and returns once it is on screen.
    void PlayShowAnimation(std::optional<int> style = std::nullopt);

    // ---- The composed picture ----
    // The pixel (0x00BBGGRR) of the form's picture; -1 for a form without a valid registry
    // index, CLR_INVALID outside the picture.
    std::int32_t GetPixelAt(int x, int y);
    // 1 when the kept picture reads 0 at the point (a black opaque pixel reads 0 too).
    int IsTransparentAt(int x, int y);
    // The form's picture scaled to width x height (default: the form's size), encoded in the
    // image format given by its GUID text (default BMP); empty on failure.
    Bytes SnapshotBmp(std::optional<Text> format = std::nullopt, std::optional<int> width = std::nullopt,
                      std::optional<int> height = std::nullopt);
    // The 1-based index of the first free docked-window record of a form window; 0 when none is
    // free or the window is no form.
    static int FirstFreeDockedRecord(HWND window);
    // The form's WM_CLOSE work; 0 refuses the close.
    int OnClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // ---- Title ----
    // Lays out the caption rectangle from the window text; answers its bottom.
    int MeasureTitle();
    // Builds the title toolbar with the title-bar buttons (TitleButton flags: Close 1, Maximize 2,
    // Minimize 4, Menu 8, Skin 16) at the top right of the frame band, and sets the form's minimum
    // size; the index is not used. Without buttons it does nothing. Without a title-bar maker, with
    // a title strip other than 0 and 1, or when the title toolbar is on the window already, it adds
    // no toolbar and no item but still sets the minimum size; the maximize item stays as it was
    // (it goes back to 0 only when the window goes).
    void CreateTitleButtons(int index, int buttons);
    // The title toolbar's item callback: acts on the clicked item's text (close, minimize,
    // maximize, restore, skin and menu subroutines). 1, or 0 for a form without a window.
    int OnTitleButton(int controlId, int item);
    // The title toolbar object (null until the form first had title buttons).
    TitleBar* GetTitleBar() const noexcept { return titleBar_.get(); }
    int MaximizeItem() const noexcept { return maximizeItem_; }
    // Draws the caption text. With fromRedraw set, graphics is open on the background layer;
    // otherwise it is an empty object the method opens there, and the form is presented after.
    void DrawTitle(GdipGraphics& graphics, int fromRedraw);
    // Draws the icon image 17 x 17 pixels at the left of the caption rectangle.
    void DrawIcon(GdipGraphics& graphics);

    // ---- Background image, layers and cross-fade ----
    // Replaces what is given of colour, alpha, image and layout, then presents the form, or with
    // crossFade non-zero fades from the old background to the new one (period in ms, default 60).
    void SetBackgroundImage(std::optional<std::int32_t> colour = std::nullopt, std::optional<int> alpha = std::nullopt,
                            std::optional<ByteView> image = std::nullopt, std::optional<int> layout = std::nullopt,
                            int crossFade = 0, std::optional<int> period = std::nullopt);
    void StartCrossFade(int period);
    // One step of the fade at that alpha; 250 or more presents the plain new background.
    void StepCrossFade(int alpha);
    // Appends a layer (width and height default to the form's, alpha to 255); answers the number
    // of layers, which is the new layer's 1-based index.
    int AddBackgroundLayer(ByteView image, int x, int y, std::optional<int> width = std::nullopt,
                           std::optional<int> height = std::nullopt, std::optional<int> alpha = std::nullopt,
                           int redraw = 0);
    int AddBackgroundLayerImage(HDC surface, int surfaceWidth, int surfaceHeight, int x, int y,
                                std::optional<int> width = std::nullopt, std::optional<int> height = std::nullopt,
                                std::optional<int> alpha = std::nullopt, int redraw = 0);
    // Moves or resizes layer `index` (default 1); 1, or 0 for an index outside the list.
    int SetBackgroundLayer(std::optional<int> index = std::nullopt, std::optional<int> x = std::nullopt,
                           std::optional<int> y = std::nullopt, std::optional<int> width = std::nullopt,
                           std::optional<int> height = std::nullopt, std::optional<int> redraw = std::nullopt);
    // Decodes the image into the background picture surface; empty bytes release it.
    void SetBackgroundPicture(ByteView image);

    // ---- Settings ----
    // Each omitted value keeps the current one; a face that is not installed falls back.
    void SetTitleFont(const std::optional<Text>& face = std::nullopt, std::optional<std::int32_t> colour = std::nullopt,
                      std::optional<int> size = std::nullopt, std::optional<int> style = std::nullopt,
                      std::optional<int> shadow = std::nullopt,
                      std::optional<std::int32_t> shadowColour = std::nullopt,
                      std::optional<int> redraw = std::nullopt);
    // Stores both title-button subroutines; an omitted one becomes 0.
    void SetTitleButtonHandlers(std::optional<CodeAddress> menu = std::nullopt,
                                std::optional<CodeAddress> skin = std::nullopt) noexcept;
    // Moves and sizes the window (a docked form: x and y from its owner's window rectangle); an
    // omitted value keeps the window's current one. Answers MoveWindow's result, 0 without a window.
    int MoveResize(std::optional<int> x = std::nullopt, std::optional<int> y = std::nullopt,
                   std::optional<int> width = std::nullopt, std::optional<int> height = std::nullopt);
    // Layout of the frame image (0 when omitted); with present non-zero the form is shown again.
    void SetBackgroundLayout(std::optional<int> layout = std::nullopt, std::optional<int> present = std::nullopt);
    // Switches layered presentation on or off (an omitted value counts as 0); repaints nothing.
    void SetLayered(std::optional<int> on = std::nullopt);
    // Close, when the form has a window.
    void CloseIfOpen();
    // WM_MOUSEHOVER and WM_MOUSELEAVE: the MouseEnter and MouseLeave events with [window].
    void OnMouseHover(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnMouseLeave(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    CodeAddress MenuButtonHandler() const noexcept { return menuButton_; }
    CodeAddress SkinButtonHandler() const noexcept { return skinButton_; }
    int BackgroundLayout() const noexcept { return looks_.backgroundLayout; }
    int DockIndex() const noexcept { return dockIndex_; }

    // ---- Window commands ----
    // Closes later from the message loop, through the close query (a modal form by WM_NULL to
    // its modal loop, any other by SC_CLOSE).
    void Close();
    // The system commands, sent to the window, with the form's maximized and minimized flags.
    void Maximize();
    void Minimize();
    void Restore();
    // Clip aids for painting: the rectangles of the visible top-level controls excluded, or the
    // clip narrowed to the rectangles of every top-level control. Each answers the number of
    // control records (0 for a form without a record).
    int ExcludeControlsFromClip(HDC dc);
    int IntersectControlClip(HDC dc);
    // The window's background-layer surface ("Fcsx_bjcj"; not a copy). It is rebuilt only when
    // the form's looks change, so what is drawn into it lasts until then.
    HDC GetBackgroundDC() const noexcept;
    // The rounded window region of a plain form with a skin or rounded border.
    void ApplyRoundRegion();
    // 1 when the window is visible.
    static int IsWindowVisible(HWND window) noexcept;
    // The client rectangle less the frame inset on every side.
    RECT GetClientArea() const noexcept;
    // The form's cursor: a file's cursor, else the system cursor of the kind (IDC_ARROW for 0 and
    // unknown kinds). 1, or 0 when it cannot be loaded (the cursor is then kept).
    int SetCursorKind(std::optional<int> kind = std::nullopt, const std::optional<Text>& path = std::nullopt);
    HCURSOR ClassCursor() const noexcept { return classCursor_; }
    // Given: the window goes to or leaves the topmost band; answers the value. Not given: 1 when
    // the window is topmost. 0 for an embedded form.
    int SetTopmost(std::optional<int> on = std::nullopt);
    // The cursor position from the window's outer top-left corner.
    int MouseX() const noexcept;
    int MouseY() const noexcept;

    // ---- Utilities ----
    // The callback entry point of the form's operation number n (1 = the first operation after the
    // element's), made once and cached; 0 when the operation has no entry point or takes another
    // number of arguments. The first answer for n is cached whatever it is: a 0 answered for a
    // wrong argument count stays n's answer, also for the right count, until the cache is emptied
    // (when the form takes a window and when its window goes).
    MethodThunk GetMethodCallback(std::int32_t n, std::int32_t argumentCount);
    // The default path's forwarding of the listed messages to the control holding the mouse, the
    // focused or the hovered control.
    void ForwardDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    // Size limits for WM_GETMINMAXINFO; an omitted maximum is the work area's size.
    void SetSizeLimits(int minWidth, int minHeight, std::optional<int> maxWidth = std::nullopt,
                       std::optional<int> maxHeight = std::nullopt) noexcept;
    // The title toolbar's rectangle in client coordinates; empty while the form has none.
    RECT GetTitleBarRect() const noexcept;
    // Points the variable at the form of the window and answers the object it held; 0 (variable
    // unchanged) for a window that is no live form.
    static SkinForm* FromWindow(SkinForm*& variable, HWND window) noexcept;
    // Points the variable at the object (nothing is copied or released); 0 for no object.
    static int Assign(SkinForm*& variable, SkinForm* object) noexcept;
    // The number of open modal forms, -1 when there is none.
    static int CountOpenModalForms() noexcept;

    // ---- Read access for the layer and tests ----
    HWND Window() const noexcept { return window_; }
    HWND Owner() const noexcept { return owner_; }
    const Text& ClassName() const noexcept { return kept_.className; }
    CodeAddress StoredWindowProc() const noexcept { return kept_.storedProc; }
    int FrameInset() const noexcept { return looks_.frameInset; }
    std::int32_t BackgroundColour() const noexcept { return looks_.backgroundColour; }
    int BackgroundAlpha() const noexcept { return looks_.backgroundAlpha; }
    int IsLayered() const noexcept { return looks_.layered; }
    int IsModal() const noexcept { return modal_; }
    int FirstShowPending() const noexcept { return state_.firstShowPending; }
    int FullPaint() const noexcept { return state_.fullPaint; }
    int FocusedId() const noexcept { return state_.focusedId; }
    int HoveredId() const noexcept { return state_.hoveredId; }
    void SetHoveredId(int id) noexcept { state_.hoveredId = id; }
    HDC BackgroundSurface() const noexcept;   // "Fcsx_bjcj", owned by the window; null without one
    HDC PictureSurface() const noexcept { return looks_.pictureSurface.get(); }
    int PictureWidth() const noexcept { return looks_.pictureWidth; }
    int PictureHeight() const noexcept { return looks_.pictureHeight; }
    HDC PreviousBackground() const noexcept { return fade_.previous.get(); }
    int FadeAlpha() const noexcept { return fade_.alpha; }
    const Bytes& FrameImage() const noexcept { return looks_.frameImage; }
    const std::vector<BackgroundLayer>& BackgroundLayers() const noexcept { return backgroundLayers_; }
    const RECT& CaptionRect() const noexcept { return looks_.captionRect; }
    HDC TitleSnapshot() const noexcept { return looks_.titleSnapshot.get(); }
    UINT_PTR FadeTimer() const noexcept { return fade_.timer; }
    const std::vector<HWND>& DisabledWindows() const noexcept { return kept_.disabledWindows; }
    const Text& TitleFace() const noexcept { return title_.face; }
    std::int32_t TitleColour() const noexcept { return title_.colour; }
    int TitleSize() const noexcept { return title_.size; }
    int TitleStyle() const noexcept { return title_.style; }
    int TitleShadow() const noexcept { return title_.shadow; }
    std::int32_t TitleShadowColour() const noexcept { return title_.shadowColour; }
    MethodCallbackCache& CallbackCache() noexcept { return callbackCache_; }
    void SetCloseQueryHandler(CodeAddress subroutine) noexcept { closeQuery_ = subroutine; }
    void SetSizeChangingHandler(CodeAddress subroutine) noexcept { sizeChanging_ = subroutine; }
    void SetPositionChangingHandler(CodeAddress subroutine) noexcept { positionChanging_ = subroutine; }
    int IsMaximized() const noexcept { return state_.maximized; }
    int IsMinimized() const noexcept { return state_.minimized; }
    int MouseTracking() const noexcept { return state_.mouseTracking; }
    int LastWidth() const noexcept { return state_.width; }
    int LastHeight() const noexcept { return state_.height; }
    int DockFlag() const noexcept { return dock_; }
    int IsMovable() const noexcept { return movable_; }
    int IsResizable() const noexcept { return resizable_; }
    int ShowsTitle() const noexcept { return looks_.showTitle; }
    int TitleStrip() const noexcept { return looks_.titleStrip; }
    int ShowAnimationStyle() const noexcept { return looks_.showAnimation; }
    int CloseAnimationStyle() const noexcept { return looks_.closeAnimation; }
    int SettingUp() const noexcept { return kept_.settingUp; }

protected:
    // The element's position and size setters move the window through MoveResize.
    void MoveResizeForm() override;

private:
    void ResetFields();
    void ReleaseBackgroundLayers() noexcept;
    RECT PaintRect() const;
    void DrawBackgroundLayers(HDC target, int width, int height);
    void DrawBorder(GdipGraphics& graphics, int width, int height);
    void ReenableDisabledWindows() noexcept;
    // Takes the picture's own colour as the background colour and fades the picture into it.
    void FadePlainPicture(Bytes& picture, int mode = 1);
    // As the public one, with the image's picture decoded already (null: decoded here).
    void SetBackgroundPicture(ByteView image, Surface decoded);
    // The title font a form gets with its window: white 13-pixel "微软雅黑" with a grey halo, or
    // bold "宋体" where that face is missing.
    void ApplyWindowTitleFont();
    // Enters the window in the owner form's docked-window list at offset (x, y); keeps the index.
    void DockToOwnerForm(FormRecord& ownerRecord, HWND window, int x, int y);
    // Places a new layer (width and height default to the form's) and appends it to the list.
    int AppendBackgroundLayer(BackgroundLayer layer, int x, int y, std::optional<int> width,
                              std::optional<int> height, std::optional<int> alpha, int redraw);
    LRESULT DefaultPath(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaintMessage(HWND window, LPARAM lParam);
    void OnCrossFadeTick(HWND window);
    void OnPositionChanging(HWND window, WINDOWPOS* pos);
    void OnPositionChanged(HWND window, const WINDOWPOS* pos);
    void OnSizeMessage(HWND window, WPARAM wParam, LPARAM lParam);
    // Input rows of the window procedure.
    void OnMouseMoveMessage(HWND window, LPARAM lParam);
    LRESULT OnLeftButtonDownMessage(HWND window, WPARAM wParam, LPARAM lParam);
    LRESULT OnLeftButtonUpMessage(HWND window, WPARAM wParam, LPARAM lParam);
    void OnCaptureLost(HWND window, HWND newCapture);
    // Double clicks and right buttons: the hovered control first, then the event's subroutine.
    int OnButtonEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam, std::int32_t event);
    // The control holding the mouse; one that has gone away is let go first (0).
    int MouseHolder(FormRecord& record);
    // The focused control to deliver to; a focus left on a control that is gone, hidden or
    // disabled is given up first (0).
    int FocusedControl(HWND window);
    // Embedded forms: the host's part of the show, size and position handling.
    void OnEmbeddedShow(HWND window);
    bool RebuildsOnSizeChange() const;
    // An embedded form's window leaves its top-level form's list.
    void LeaveHostList(HWND window);
    // The title toolbar follows the client width (WM_SIZE).
    void MoveTitleBar(int clientWidth);
    // The maximize item shows the restore frames and text, or the maximize ones.
    void ShowMaximizeItemAs(bool restore);
    void OnMinMaxInfo(MINMAXINFO* info);

    // Every field is 0 in a form without a window unless noted. The groups are reset whole when
    // the window goes (ResetFields), so no field of theirs can outlive it.

    // The title font (SetTitleFont); without a window, that of ApplyWindowTitleFont's fallback.
    struct TitleFont {
        Text face;
        std::int32_t colour = 0;
        int size = 0;
        int style = 0;
        int shadow = 0;
        std::int32_t shadowColour = 0;
        bool operator==(const TitleFont&) const = default;
    };
    // What the background layer is built from. Two equal recipes paint the same pixels, so a
    // rebuild from the recipe the layer was last built from is skipped. A form whose layer
    // depends on what it cannot see change (a surface layer its caller draws into, a notice
    // host's background, a skin image) has no recipe and is rebuilt every time.
    struct BackgroundRecipe {
        RECT rect{};
        int maximized = 0;
        int embedded = 0;
        Bytes frameImage;
        int frameHasMarkers = 0;
        std::int32_t backgroundColour = 0;
        int backgroundAlpha = 0;
        int backgroundLayout = 0;
        Bytes pictureSource;
        int pictureWidth = 0;
        int pictureHeight = 0;
        std::int32_t borderColour = 0;
        int border = 0;
        int roundCorners = 0;
        int borderOnEdge = 0;
        int frameInset = 0;
        int layered = 0;
        int showTitle = 0;
        RECT captionRect{};
        Bytes iconImage;
        Text caption;
        TitleFont title;
        std::vector<RECT> layerPlaces;   // each image layer's place; its image never changes
        std::vector<int> layerAlphas;
        bool operator==(const BackgroundRecipe& other) const;
    };
    // Builds the background layer anew into a new "Fcsx_bjcj" and keeps its recipe.
    void RebuildBackgroundLayer(HWND window, const RECT& rect);
    // The recipe of the layer as the form stands now; none when it cannot have one.
    std::optional<BackgroundRecipe> CurrentBackgroundRecipe(const RECT& rect) const;
    // True when "Fcsx_bjcj" still holds the layer built from the kept recipe, and that recipe is
    // the current one.
    bool BackgroundLayerIsCurrent(HWND window, const RECT& rect) const;
    // The background cross-fade: its timer, the alpha of its next step and the old background
    // (shown to the compositor as "Fc_Jbcj").
    struct CrossFade {
        UINT_PTR timer = 0;
        int alpha = 0;
        Surface previous;
    };
    // What the window is doing: placement, size, pointer and paint state.
    struct WindowState {
        int maximizedBeforeMinimize = 0;
        int maximized = 0;
        int minimized = 0;
        int width = 0;
        int height = 0;
        int hoveredId = 0;
        int focusedId = 0;
        int mouseTracking = 0;
        int captionDrag = 0;
        int backgroundPress = 0;
        int firstShowPending = 0;
        int fullPaint = 0;
        int restoreRepaint = 0;
        int windowsReenabled = 0;
        int previousHoveredId = 0;   // the control that last got a hover notice
        int pressedZone = 0;         // BorderZone under the pointer at the last left press
        int pressCapture = 0;        // the form holds the capture it took for that press
        // Set only while the background is rebuilt for a size the window is about to take.
        std::optional<SIZE> comingClientSize;
    };
    // How the form looks: frame, background, border, title and animations.
    struct Looks {
        Bytes frameImage;
        int backgroundLayout = 0;
        int frameHasMarkers = 0;
        NineSliceImage frameSkin;
        std::int32_t backgroundColour = 0;
        int backgroundAlpha = 0;
        Surface pictureSurface;   // the decoded frame image
        Bytes pictureSource;      // the bytes it was decoded from
        int pictureWidth = 0;
        int pictureHeight = 0;
        std::int32_t borderColour = 0;
        int border = 0;
        int roundCorners = 0;
        int borderOnEdge = 0;
        int frameInset = 0;
        int layered = 0;
        int showTitle = 0;
        int titleStrip = 0;
        RECT captionRect{};
        Surface titleSnapshot;    // what lies under the caption without a title
        // The recipe the background layer was last built from, and that layer's surface and
        // pixel memory (a layer someone else stored in "Fcsx_bjcj" is not the one built).
        std::optional<BackgroundRecipe> builtRecipe;
        HDC builtLayer = nullptr;
        const void* builtLayerBits = nullptr;
        Bytes iconImage;
        int showAnimation = 0;
        int closeAnimation = 0;
    };
    // What a later Create or attach still needs once the window is gone.
    struct Kept {
        Text className;               // to unregister the form's class
        CodeAddress storedProc = 0;   // an attached window's own procedure
        std::vector<HWND> disabledWindows;   // the windows a modal form disabled
        int settingUp = 0;
        // Cursors this form loaded from files and has not destroyed yet (system cursors are
        // shared and never destroyed): a window class may still use one.
        std::vector<HCURSOR> fileCursors;
    };

    MethodCallbackCache callbackCache_;
    std::vector<BackgroundLayer> backgroundLayers_;
    HWND owner_ = nullptr;
    HWND window_ = nullptr;
    TitleFont title_;
    CrossFade fade_;
    WindowState state_;
    Looks looks_;
    Kept kept_;
    int resizable_ = 0;
    int movable_ = 0;
    int dock_ = 0;
    int dockIndex_ = 0;
    int embedded_ = 0;
    int convertedPopup_ = 0;
    int modal_ = 0;
    CodeAddress createdSubroutine_ = 0;
    CodeAddress closeQuery_ = 0;
    CodeAddress sizeChanging_ = 0;
    CodeAddress positionChanging_ = 0;
    CodeAddress skinButton_ = 0;
    CodeAddress menuButton_ = 0;
    int sizeLimits_ = 0;
    int minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
    HCURSOR classCursor_ = nullptr;
    int maximizeItem_ = 0;   // the maximize or restore title button's item index
    // The title toolbar, made by the controls layer on the first title buttons and kept for the
    // object's life; its control goes with each window.
    std::unique_ptr<TitleBar> titleBar_;
};

// Strips a window's frame: WS_BORDER, both caption bits together, and the edge and modal-frame
// extended styles, each mask only when all its bits are set; both words are always written.
void RemoveFrameStyles(HWND window) noexcept;
// A pop-up loses WS_POPUP and WS_CLIPCHILDREN; the window becomes a child of the parent.
void MakeChildWindow(HWND window, HWND parent) noexcept;
// The window's title through GetWindowTextA, else through WM_GETTEXT; empty when both fail.
Text GetWindowTextAny(HWND window);

// The window's DC (window coordinates) with every visible direct child window clipped out; the
// caller releases it with ReleaseDC.
HDC GetFormWindowDC(HWND window) noexcept;

// The DC of a plain window that receives a presented picture: its window DC (GetFormWindowDC) or
// its client DC (GetClippedWindowDC).
enum class PresentTarget { WindowDc, ClientDc };

// Puts a composed picture on screen the way the window shows pictures and deletes it: a layered
// form ("FC_Jytm" 1) through UpdateLayeredWindow, any other window by a copy of its top-left
// width x height pixels into the target DC.
void PresentComposed(HWND window, Surface composed, int width, int height,
                     PresentTarget target = PresentTarget::WindowDc);
// Composes the form's whole picture in place into its kept picture ("Fcsx_gycj") and puts that on
// screen the same way, without a new surface. For a form that is not embedded in another.
void PresentKept(HWND window, const ComposeRequest& request, int width, int height,
                 PresentTarget target = PresentTarget::WindowDc);
// Rebuilds one area of a layered form's kept picture in place (the request's control or update
// rectangle, ComposeKeptArea) and puts the picture on screen, without a new surface.
void PresentKeptArea(HWND window, const ComposeRequest& request);
// A new 32-bit DIB holding the source's top-left width x height pixels, owned by the caller
// (null for an empty size). The source surface is deleted unless deleteSource is false.
HBITMAP CopyDCToBitmap(HDC source, int width, int height, bool deleteSource = true) noexcept;

// UnregisterClassA of the program's module; the result is of no interest to the callers.
void UnregisterFormClass(const Text& className) noexcept;
// Appends every top-level window of the calling thread to the list; answers how many.
int ListThreadWindows(std::vector<HWND>& list);
// 1 when the window's style holds WS_DISABLED.
int IsWindowDisabledStyle(HWND window) noexcept;
