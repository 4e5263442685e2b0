#pragma once
// SkinControl: the base of every windowless control of the user-interface layer (button,
// progress bar, label, toolbar, check box, carousel, shape; the message box builds on them).
//
// What a control is. A control has no window: it lives in a form window (its host), is known to
// the form through one ControlRecord in the form's FormRecord (form_registry.h; the control id is
// the record's 1-based index), paints into a surface of its own that the compositor blends into
// the form's picture, and receives window messages through seven entry points (MethodThunk) the
// form keeps per control: redraw, event lookup, message, timer, animation timer, hook, filter.
//
// Who owns what.
//  - The application owns the control object; the form's record only refers to it, so the object
//    must not move while it is created (the entry points are bound to its address). It cannot be
//    copied. Destroying the object tears the control down first.
//  - The form owns the ControlRecord, the seven entry-point lists and the control's surface (the
//    record's surface, replaced by every BeginPaint). A destroyed control's record is marked free
//    and reused by the next control of that form (the lowest free id first); its seven entry
//    points, its timers, fades, callback cache and surface are released at its destruction.
//  - A control whose form window is destroyed is torn down with it (the form sends WM_DESTROY to
//    every control); afterwards it is back to its initial state and can be created again.
//
// Threads. Every public operation runs on the host window's thread: called from another thread it
// is carried there (RunOnWindowThread) and answers as for "no window" (0, empty, nothing) when
// that window is gone. So painting, presenting, timers and fades always happen on the
// user-interface thread, and every timer here is a thread timer of that thread.
//
// What 0 means. Control id 0: not created (or destroyed). Property operations of a control that
// is not created answer 0 and change nothing (Caption still stores its text). A timer id of 0: no
// timer; ids are set to 0 whenever their timer is killed. Colours are Windows colours 0x00BBGGRR;
// background colour -1 is "none".
//
// How a control class plugs in (one small file pair per class):
//  - create methods: check the parent with IsFormWindow() first (return 0 and store nothing when
//    it is no form), return the existing id when the object already has one (GetId() > 0), then
//    call SkinControl::Create(parent, ControlType::X, {...options with the class's defaults...});
//  - OnRedraw(mode, second, third): HDC s = BeginPaint(mode) (0 = hidden: paint nothing); paint
//    the control into s (its own width x height, transparent black at first); then Present() when
//    the class presents at once (usually for every mode but Normal);
//  - OnMessage(window, message, wParam, lParam): the class's own messages; answer a value to
//    end the message, std::nullopt to let DefaultMessage handle it. HandleMessage asks the filter
//    first (a filter answer of 1 ends the message with 0), then OnMessage, then DefaultMessage;
//  - optionally OnTick(timerId, time) for timers started with StartTimer;
//  - MakeClassMethodThunk(n, argumentCount): the entry points GetMethodCallback hands out, from a
//    method table (skin/form/method_table.h) of the operations the class appends, in its order;
//  - a class that keeps resources of its own releases them on WM_DESTROY in OnMessage (and
//    returns std::nullopt so the base tears down) and calls Destroy() in its own destructor.
//  - A class initialiser, where the class has one, runs in the class's constructor.
//
// Rectangles travel between controls, containers and forms as the address of one of the
// process-wide rectangle buffers (control_rect_buffers.h); a reply is read only when it is that
// address.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/values.h"
#include "platform/window_thread.h"
#include "skin/form/method_thunk.h"
#include "skin/form/skin_element.h"
#include "skin/private_messages.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/nine_slice_image.h"
#include "skin/skin_enums.h"

class GdipGraphics;
struct ControlRecord;
struct FormRecord;

// Default text settings of every control.
inline const Text kDefaultControlFace = "宋体";
inline const Text kFallbackControlFace = "微软雅黑";
inline constexpr std::int32_t kDefaultGlowColour = 0xFFFFFF;
inline constexpr int kDefaultGlowSize = 4;
inline constexpr int kDefaultFontSize = 12;
// Background colour "none".
inline constexpr std::int32_t kNoBackground = -1;

// The arguments of SkinControl::Create; each value is the default an omitted argument takes.
// A class's create method fills in its own size defaults and type.
struct ControlCreateOptions {
    std::int32_t containerId = 0;   // counts only when it names a control in use; else 0
    int left = 0;                    // relative to the container (or the form's client area)
    int top = 0;
    int width = 100;
    int height = 60;
    Text caption{};
    std::int32_t backgroundColour = kNoBackground;
    int backgroundAlpha = 0;
    int focusable = 0;
    int visible = 1;
    int disabled = 0;
    const NineSliceImage* skin = nullptr;   // copied; skin mode 1 when it is loaded
    int containerInset = 0;                 // for a control that contains others: clip inset
    int containerCornerSize = 0;            // and corner size of that clip (below 1 = square)
};

// A copy of a control's text settings, handed to painting code.
struct FontSettings {
    Text face;
    int size = kDefaultFontSize;
    int style = 0;                           // GDI+ font style bits
    std::int32_t colour = 0;                 // 0x00BBGGRR
    int glow = 0;                            // non-zero: text drawn with a glow
    std::int32_t glowColour = kDefaultGlowColour;
    int glowSize = kDefaultGlowSize;
};

// One fade of a snapshot into the control's surface.
struct AnimationRecord {
    std::int32_t key = 0;
    std::int32_t finished = 0;
    Surface snapshot;                        // the new look; released after the final step
    std::int32_t alpha = 0;                  // of the next step
    std::int32_t cornerSize = 0;             // 1 or more: steps clipped to a rounded rectangle
    std::int32_t x = 0, y = 0;
    std::int32_t width = 0, height = 0;
    std::int32_t parentWidth = 0, parentHeight = 0;
};

// The optional arguments of SkinControl::StartAnimation.
struct AnimationOptions {
    int cornerSize = 0;
    int startAlpha = 25;
    int key = 1;
    int x = 0;
    int y = 0;
    std::optional<int> width{};    // default: the control's width
    std::optional<int> height{};   // default: the control's height
    int period = 45;               // ms between steps
};

// The standard alpha increment of a fade step and the alpha above which a step is the last.
inline constexpr int kFadeAlphaStep = 25;
inline constexpr int kFadeLastBlendAlpha = 200;

// Test seam: called with the form window and the control id whenever a control's present reaches
// the screen. Answers the previous observer; null clears it.
using ControlPresentObserver = void (*)(HWND form, int controlId);
ControlPresentObserver SetControlPresentObserver(ControlPresentObserver observer) noexcept;

// Test seam: called on the window's thread with the form window, the control id and the period
// whenever StartTimer starts a timer of a control's class: tests step timers by hand and see
// their periods here. Answers the previous observer; null clears it.
using ControlTimerObserver = void (*)(HWND form, int controlId, int period);
ControlTimerObserver SetControlTimerObserver(ControlTimerObserver observer) noexcept;

// The procedure "Fc_hProc" holds while a control holds the focus a child window of the form had:
// DefWindowProcA.
LRESULT CALLBACK FocusedKeyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Fills a free slot of the form's control list (or appends one, with a 0 entry in each of the
// seven entry-point lists) and answers its 1-based id; 0 when the window is no form.
int RegisterControlRecord(HWND form, ControlType type, const RECT& rect, std::int32_t containerId, int focusable,
                          int containerInset = 0, int containerCornerSize = 0);

// Recomposes control n's rectangle of a plain form's picture and copies it onto the window.
void PresentToPlainForm(HWND form, int controlId);

class SkinControl : public SkinElement {
public:
    SkinControl();
    SkinControl(const SkinControl&) = delete;
    SkinControl& operator=(const SkinControl&) = delete;
    ~SkinControl() override;

    // The control initialiser: default text settings and empty animation and callback lists.
    void Init();

    // 1 when the window carries a form index of the layer ("Fc_lbID" within the registry).
    static bool IsFormWindow(HWND window) noexcept;

    // ---- Creation, registration and destruction ----
    // Creates the control in the form (once: a created control answers its id). Answers the id,
    // 0 when the parent is no form.
    int Create(HWND parent, ControlType type, const ControlCreateOptions& options = {});
    // Sends WM_DESTROY to the control through its form; its handling tears it down.
    void Destroy();
    // A new surface of the control's size; the caller owns it.
    HDC CreateSurfaceDC();
    // Points the variable at the control registered under the id and answers the object it held
    // before; 0 (variable unchanged) when the window is no form or the id names no control.
    static SkinControl* FromId(SkinControl*& variable, HWND form, int id) noexcept;
    // Points the variable at the object; 0, nothing changed, when there is none.
    static int Assign(SkinControl*& variable, SkinControl* object) noexcept;
    // The control's entries of the form's seven lists; 0 when it is not registered.
    MethodThunk GetMessageThunk();
    MethodThunk GetMessageFilter();
    MethodThunk GetTimerThunk();
    MethodThunk GetAnimationTimerThunk();
    MethodThunk GetHookThunk();
    MethodThunk GetRedrawThunk();
    // The entry point of the class's operation n (see MakeClassMethodThunk), made once and
    // cached until the control is destroyed: a second request for n answers the same one.
    MethodThunk GetMethodCallback(std::int32_t n, std::int32_t argumentCount);

    // ---- Messages, focus and input ----
    // The message entry's handler: filter, then OnMessage, then CallDefaultMessage.
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The shared default handling (destruction, moves, focus, visibility, keys, mouse enter and
    // leave, the private control messages); 1 for what it does not answer otherwise.
    virtual LRESULT DefaultMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT CallDefaultMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool HasFocus();
    // Asks the form to give this control the keyboard focus; true when it did.
    bool Focus();
    bool IsHovered();
    // A standard cursor of the kind (CursorKind; others the arrow) or one loaded from a file;
    // 1, or 0 when the file cannot be loaded (the old cursor stays).
    int SetCursor(std::optional<int> kind = std::nullopt, const std::optional<Text>& file = std::nullopt);
    // True while the form window has a repaint pending.
    bool IsUpdatePending();

    // ---- Geometry, visibility and presentation ----
    // Without a value the getter; with one the setter (see each). 0 while not created.
    int Left(std::optional<int> value = std::nullopt) override;     // moves, redraws
    int Top(std::optional<int> value = std::nullopt) override;
    int Width(std::optional<int> value = std::nullopt) override;    // resizes; the form repaints
    int Height(std::optional<int> value = std::nullopt) override;
    int Disabled(std::optional<int> value = std::nullopt) override; // redraws in full
    // Showing is refused (answers 0) while a container is hidden; the control then shows with it.
    int Visible(std::optional<int> value = std::nullopt, std::optional<int> repaint = std::nullopt) override;
    // Stores a copy (also before creation); with repaint (default) ends the fades and redraws in
    // full. Answers a copy of the caption.
    Text Caption(std::optional<Text> caption = std::nullopt, std::optional<int> repaint = std::nullopt) override;
    // Omitted values keep the current ones; present implies redraw. Then the container is told.
    void Move(std::optional<int> left = std::nullopt, std::optional<int> top = std::nullopt,
              std::optional<int> width = std::nullopt, std::optional<int> height = std::nullopt, int present = 0,
              int redraw = 0);
    // Places the control (container coordinates), moves its contained controls with it, redraws
    // and presents (both by default).
    void SetBounds(std::optional<int> left = std::nullopt, std::optional<int> top = std::nullopt,
                   std::optional<int> width = std::nullopt, std::optional<int> height = std::nullopt,
                   std::optional<int> present = std::nullopt, std::optional<int> redraw = std::nullopt);
    // The class's redraw: Refresh in RedrawMode Full, Redraw() in Normal.
    void Refresh();
    void Redraw();
    // Every redraw of the control, from anywhere, arrives here and goes to OnRedraw on the
    // window's thread.
    void Redraw(std::int32_t mode, std::int32_t second = 0, std::int32_t third = 0) final;
    // Replaces the skin image (skin mode 1 when loaded); redraws in full or normal.
    void SetSkinImage(const NineSliceImage& image, int full = 0);
    // A fresh surface of the control's size in its record (the old one deleted), answered for
    // painting; 0 when the form is no form or the control is hidden (then, with presentIfHidden,
    // the form's picture is shown without it).
    HDC BeginPaint(int presentIfHidden);
    // Recomposes the control's rectangle of the form's picture and puts it on screen.
    void Present();
    int FormToClientX(int x);
    int FormToClientY(int y);
    // Clips out the form rectangles of the visible contained controls.
    void ExcludeChildrenFromClip(HDC dc);
    void ExcludeChildrenFromGraphicsClip(GdipGraphics& graphics);
    // The control's rectangle of the composed picture, scaled (default: the control's size) and
    // encoded (default BMP); empty on failure.
    Bytes SnapshotBmp(std::optional<Text> encoder = std::nullopt, std::optional<int> width = std::nullopt,
                      std::optional<int> height = std::nullopt);

    // ---- Timers and fades ----
    // A thread timer whose ticks go to OnTick; 0 when the control is not registered.
    UINT_PTR StartTimer(int period);
    void StopTimer(UINT_PTR timerId);
    // Fades the snapshot (taken over) into the control's surface step by step; 1 when it
    // started, 0 when the form is no form (the snapshot is then deleted).
    int StartAnimation(Surface snapshot, const AnimationOptions& options = {});
    int StepAnimation(int index);
    // With a key: that fade ends at once. Without: every fade ends and the timer stops.
    void StopAnimation(std::optional<int> key = std::nullopt);
    void OnAnimationTimer(HWND window, UINT message, UINT_PTR timerId, DWORD time) final;
    void OnTimer(HWND window, UINT message, UINT_PTR timerId, DWORD time) final;
    int FindAnimation(int key) const;
    int FirstFinishedAnimation() const;

    // ---- Text settings, colours and user fields ----
    // Each given value replaces the setting; then the face falls back to "微软雅黑", else "宋体",
    // when GDI+ cannot make it. No repaint.
    void SetFont(const std::optional<Text>& face = std::nullopt, std::optional<std::int32_t> colour = std::nullopt,
                 std::optional<int> size = std::nullopt, std::optional<int> style = std::nullopt,
                 std::optional<int> glow = std::nullopt, std::optional<std::int32_t> glowColour = std::nullopt,
                 std::optional<int> glowSize = std::nullopt);
    // As SetFont, but an omitted glow size becomes 2; answers the glow size.
    int SetFontEx(const std::optional<Text>& face = std::nullopt, std::optional<std::int32_t> colour = std::nullopt,
                  std::optional<int> size = std::nullopt, std::optional<int> style = std::nullopt,
                  std::optional<int> glow = std::nullopt, std::optional<std::int32_t> glowColour = std::nullopt,
                  std::optional<int> glowSize = std::nullopt);
    FontSettings GetFontSettings();
    // No repaint; answers the alpha.
    int SetBackground(std::optional<std::int32_t> colour = std::nullopt, std::optional<int> alpha = std::nullopt);
    // Getter without a value; the setter repaints in full unless repaint is 0 and answers 0.
    std::int32_t BackColor(std::optional<std::int32_t> colour = std::nullopt, std::optional<int> repaint = std::nullopt);
    int BackAlpha(std::optional<int> alpha = std::nullopt, std::optional<int> repaint = std::nullopt);
    int GetBackAlpha();
    std::int32_t GetUserValue();
    void SetUserValue(std::int32_t value);
    void SetUserInt(std::int32_t value);
    void ClearUserInt();
    std::int32_t GetUserInt();
    std::int32_t ContainerId();

    // ---- Read access for the layer and tests ----
    int IsFocusable() const noexcept { return focusable_; }
    HCURSOR Cursor() const noexcept { return cursor_; }
    CodeAddress SavedFormProc() const noexcept { return savedFormProc_; }
    UINT_PTR AnimationTimer() const noexcept { return animationTimer_; }
    const std::vector<AnimationRecord>& Animations() const noexcept { return animations_; }
    const MethodCallbackCache& CallbackCache() const noexcept { return callbackCache_; }

protected:
    // ---- What a control class supplies ----
    virtual void OnRedraw(RedrawMode mode, std::int32_t second, std::int32_t third);
    virtual std::optional<LRESULT> OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnTick(UINT_PTR timerId, DWORD time);
    // The entry point of the class's n-th operation (n = 1 is the first the class appends after
    // the base's) taking that many arguments, or 0; the base appends none.
    virtual MethodThunk MakeClassMethodThunk(std::int32_t n, std::int32_t argumentCount);

    // Raises a user event with the integer list; the subroutine's answer, or nothing when none is set.
    std::optional<std::int32_t> RaiseEvent(UserEvent event, std::initializer_list<std::int32_t> arguments);

    // The form record and this control's slot; null while not registered.
    FormRecord* Form() const noexcept;
    ControlRecord* Slot() const noexcept;

    // Runs fn on the host window's thread; answers `gone` when the window is gone.
    template <class R, class F>
    R OnWindowThread(R gone, F&& fn) const {
        HWND host = GetHostWindow();
        if (host == nullptr || IsWindowThread(host)) return fn();
        R answer = gone;
        if (!RunOnWindowThread(host, [&] { answer = fn(); })) return gone;
        return answer;
    }
    template <class F>
    void OnWindowThread(F&& fn) const {
        HWND host = GetHostWindow();
        if (host == nullptr || IsWindowThread(host)) {
            fn();
            return;
        }
        RunOnWindowThread(host, fn);
    }

private:
    int Register(HWND form, ControlType type, const RECT& formRect, std::int32_t containerId, int focusable,
                 int containerInset, int containerCornerSize);
    void OnDestroy();
    void ResetSettings();
    void ApplyFaceFallback();
    void ReleaseCursor() noexcept;
    // DefaultMessage's work, on the window's thread.
    LRESULT HandleDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void KillAllTimers() noexcept;
    MethodThunk EntryOf(int kind);
    // The container's rectangle in form coordinates, when it has one and answers.
    std::optional<RECT> ContainerFormRect();
    LRESULT OnWindowMove(HWND window, WPARAM mode, LPARAM rectAddress);
    void ApplyBounds(std::optional<int> left, std::optional<int> top, std::optional<int> width,
                     std::optional<int> height, std::optional<int> present, std::optional<int> redraw);
    void PresentNow();
    // Width and Height: the element and the record take the side `bounds` gives; the control hears
    // WM_SIZE with width x height and the form or container shows it. False without a slot.
    bool Resize(const ElementBounds& bounds, int width, int height);

    // Fields in the control's order.
    std::vector<AnimationRecord> animations_;
    MethodCallbackCache callbackCache_;
    UINT_PTR animationTimer_ = 0;
    std::int32_t userValue_ = 0;
    Text face_;
    std::int32_t textColour_ = 0;
    int fontSize_ = 0;
    int fontStyle_ = 0;
    int glow_ = 0;
    std::int32_t glowColour_ = 0;
    int glowSize_ = 0;
    std::int32_t backgroundColour_ = 0;
    int backgroundAlpha_ = 0;
    CodeAddress savedFormProc_ = 0;
    int focusable_ = 0;
    HCURSOR cursor_ = nullptr;
    std::int32_t userNumber_ = 0;
    // Beyond the listed fields: whether the cursor came from a file (only such a cursor is
    // destroyed), and the class's running timers (killed at destruction before their entry point
    // is freed).
    bool cursorFromFile_ = false;
    std::vector<UINT_PTR> classTimers_;
    bool stoppingAll_ = false;   // StopAnimation without a key is ending every fade
};
