#pragma once
// SkinCheckBox: the windowless two-state control (control type CheckBox). One class, five looks,
// chosen by the create method:
//  - Create: a skin face with one picture per state (DrawSkinFace, Images look);
//  - CreateDrawn: a skin face with an icon (DrawSkinFace, IconText look);
//  - CreateStandard (style 1): the glyph-strip face with an animated check mark;
//  - CreateStandard with style 0, or SetImages: the drawn box, or eight state images;
//  - CreateSwitch: an on/off switch with a knob (or one picture per state).
//
// The checked state is the element's state value: 0 unchecked, anything else paints as checked
// and is stored as given. A left click (button down, then up on the control) toggles it to
// (state AND 1) XOR 1; the form raises the click events, the check box adds none of its own.
// The hover and leave looks of the skin and drawn faces fade in through the base's animations;
// the glyph face and the switch repaint at once.
//
// Timers. The check and uncheck mark animations run on two 50 ms thread timers started through
// the base (StartTimer). Starting one stops the other (and a running one of its own kind); each
// stops itself at its last frame; both stop when the control is destroyed or its form goes. A
// timer id is 0 while its timer does not run and is set to 0 whenever it is killed.
//
// Who owns what. The check box owns its images, texts, its tooltip window and its two switch
// rectangles; WM_DESTROY releases them all (Release) and the object can be created again. Every
// public operation runs on the window's thread.

#include <cstdint>
#include <optional>

#include "skin/controls/check_box_faces.h"
#include "skin/controls/skin_control.h"
#include "skin/controls/tooltip_window.h"

// Create: the skin face with one picture per state. An omitted state picture is the normal one.
// Without a loaded skin, the pictures are kept when the normal one is given; the caption is drawn
// over them only when asked. With a loaded skin the caption is drawn unless asked not to.
struct CheckBoxImageOptions {
    std::int32_t containerId = 0;
    int left = 0;
    int top = 0;
    int width = 80;
    int height = 25;
    Text caption{};
    Bytes normalImage{};
    std::optional<Bytes> hoverImage{}, pressedImage{}, disabledImage{};
    const NineSliceImage* skin = nullptr;   // copied
    std::optional<int> captionOnImages{};
    Text tooltip{};                         // non-empty: a tooltip over the control
    std::int32_t checked = 0;
    int checkedLooksPressed = 0;            // a checked box shows its pressed look, else its hover look
};

// CreateDrawn: the skin face with an icon.
struct CheckBoxIconOptions {
    std::int32_t containerId = 0;
    int left = 0;
    int top = 0;
    int width = 80;
    int height = 25;
    Text caption{};
    Bytes icon{};
    std::int32_t faceColour = 0xFFFFFF;
    int multiLine = 0;                      // icon above a wrapped caption
    const NineSliceImage* skin = nullptr;
    std::int32_t checked = 0;
    int checkedLooksPressed = 0;
};

// CreateStandard: style 1 the glyph-strip face, 0 the drawn box.
struct CheckBoxStandardOptions {
    std::int32_t containerId = 0;
    int left = 0;
    int top = 0;
    int width = 80;
    int height = 25;
    Text caption{};
    std::int32_t checked = 0;
    int style = 1;
};

// SetImages: the drawn face's eight state pictures; an omitted one is its group's normal one.
struct CheckBoxStateImages {
    Bytes checkedNormal{};
    std::optional<Bytes> checkedHover{}, checkedPressed{}, checkedDisabled{};
    Bytes uncheckedNormal{};
    std::optional<Bytes> uncheckedHover{}, uncheckedPressed{}, uncheckedDisabled{};
    int redraw = 0;   // non-zero: repaint in full at once
};

// CreateSwitch: with both pictures given the switch shows the picture of its state alone.
struct SwitchOptions {
    std::int32_t containerId = 0;
    int left = 0;
    int top = 0;
    int width = 65;
    int height = 26;
    Text onText = "开启";
    Text offText = "关闭";
    std::int32_t onColour = 0x00CC00;
    std::int32_t offColour = 0x0000FF;
    std::int32_t knobColour = 0xFFFFFF;
    Bytes onImage{};
    Bytes offImage{};
};

class SkinCheckBox : public SkinControl {
public:
    static constexpr int kMarkPeriod = 50;   // ms between the frames of the mark animation

    SkinCheckBox();
    ~SkinCheckBox() override;

    // Each answers the control id; 0 when the parent is no form (nothing is stored then). A
    // created check box answers its id unchanged.
    int Create(HWND parent, const CheckBoxImageOptions& options = {});
    int CreateDrawn(HWND parent, const CheckBoxIconOptions& options = {});
    int CreateStandard(HWND parent, const CheckBoxStandardOptions& options = {});
    int CreateSwitch(HWND parent, const SwitchOptions& options = {});
    // Switches to the drawn face with state pictures.
    void SetImages(const CheckBoxStateImages& images);
    // Without a value the state; with one, stores it as given, ends every fade and runs the same
    // change of look as a click (the mark animation of the glyph face). 0 while not created.
    std::int32_t Checked(std::optional<std::int32_t> value = std::nullopt);
    // The glyph face's dotted focus rectangle (set by CreateStandard); no repaint.
    int FocusRectangle(std::optional<int> value = std::nullopt);
    // The switch's track and knob from its size and state.
    void SwitchLayout();
    // Paints a switch; presents only in RedrawMode Full.
    void PaintSwitch(RedrawMode mode);
    // Timers stopped, every image, text, flag, colour and option back to empty or 0, the tooltip
    // window destroyed, the switch rectangles emptied.
    void Release();

    // ---- Read access for tests ----
    UINT_PTR CheckTimer() const noexcept { return checkTimer_; }
    UINT_PTR UncheckTimer() const noexcept { return uncheckTimer_; }
    CheckMarkFrame MarkFrame() const noexcept { return markFrame_; }
    RECT TrackRect() const noexcept { return trackRect_; }
    RECT KnobRect() const noexcept { return knobRect_; }
    int IsSwitch() const noexcept { return isSwitch_; }
    int IsPressed() const noexcept { return pressed_; }
    int ShowsCaptionOnImages() const noexcept { return showCaptionOnImages_; }
    HWND TooltipHandle() const { return tooltip_.Handle(); }

protected:
    // The redraw: mode (RedrawMode, or Hover 1 and Leave 2), the animate flag, the mark frame.
    void OnRedraw(RedrawMode mode, std::int32_t animate, std::int32_t frame) override;
    std::optional<LRESULT> OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTick(UINT_PTR timerId, DWORD time) override;
    // The entry point of the class's operation n, numbered in the class's order after the base's.
    MethodThunk MakeClassMethodThunk(std::int32_t n, std::int32_t argumentCount) override;

private:
    void Paint(RedrawMode mode, int animate = 0, CheckMarkFrame frame = CheckMarkFrame::None);
    void DrawFace(GdipGraphics& graphics, RedrawMode mode, int animate, CheckMarkFrame frame);
    // The change of look after the state changed: by a click, or by the Checked setter.
    void AfterToggle(bool byClick);
    void StopTimerId(UINT_PTR& timer);
    bool BeginCreate(HWND parent);
    bool IsChecked() const noexcept { return GetState() != 0; }

    int useStateImages_ = 0;
    Bytes checkedImages_[4];     // normal, hover, pressed, disabled
    Bytes uncheckedImages_[4];
    int glyphStyle_ = 0;
    UINT_PTR checkTimer_ = 0;
    UINT_PTR uncheckTimer_ = 0;
    CheckMarkFrame markFrame_ = CheckMarkFrame::None;
    int focusRectangle_ = 0;
    int usesSkinFace_ = 0;
    FaceKind faceKind_ = FaceKind::IconText;
    Bytes iconImage_;
    std::int32_t faceColour_ = 0;
    int multiLineCaption_ = 0;
    int checkedLooksPressed_ = 0;
    Bytes faceImages_[4];        // normal, hover, pressed, disabled
    int showCaptionOnImages_ = 0;
    TooltipWindow tooltip_;
    Text tooltipText_;
    int isSwitch_ = 0;
    Text onText_;
    Text offText_;
    std::int32_t onColour_ = 0;
    std::int32_t offColour_ = 0;
    std::int32_t knobColour_ = 0;
    RECT trackRect_{};
    RECT knobRect_{};
    Bytes onImage_;
    Bytes offImage_;
    int pressed_ = 0;
};
