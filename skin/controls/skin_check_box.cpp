// The check box's creation, messages, clicks, mark animation and faces; the switch look is in
// skin_check_box_switch.cpp.

#include "skin/controls/skin_check_box.h"

#include "gdip/gdip_graphics.h"
#include "gdip/gdip_modes.h"
#include "skin/controls/parent_thread.h"
#include "skin/controls/skin_face_painter.h"
#include "skin/form/method_table.h"

namespace {

// The caption colour the skin face receives for its disabled look; the other faces are given no
// disabled colour here.
constexpr std::int32_t kDisabledTextColour = 0x808080;

// Indexes into every four-picture group; the order matches the normal, hover, pressed, disabled
// order noted beside the picture arrays in the header.
enum StateImage : int { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

// The four pictures of a group: an omitted one is the normal one.
void StoreGroup(Bytes (&group)[4], const Bytes& normal, const std::optional<Bytes>& hover,
                const std::optional<Bytes>& pressed, const std::optional<Bytes>& disabled) {
    group[kNormal] = normal;
    // value_or copies the normal picture into each omitted slot, so a stored group always has four
    // entries and DrawFace can hand any state's picture on without a fallback of its own.
    group[kHover] = hover.value_or(normal);
    group[kPressed] = pressed.value_or(normal);
    group[kDisabled] = disabled.value_or(normal);
}

// Swapping each slot with a fresh empty value leaves it empty; the old bytes leave with the
// temporary.
void ClearGroup(Bytes (&group)[4]) {
    for (Bytes& bytes : group) Bytes().swap(bytes);
}

// What every create hands the control: the options' place and caption, focusable, with the
// given skin.
template <class Options>
ControlCreateOptions ControlOptionsOf(const Options& o, const NineSliceImage* skin = nullptr) {
    // Works for any options struct that has containerId, left, top, width, height and caption;
    // CreateStandard passes no skin, so its control gets nullptr. Every check box is made
    // focusable.
    return {.containerId = o.containerId,
            .left = o.left,
            .top = o.top,
            .width = o.width,
            .height = o.height,
            .caption = o.caption,
            .focusable = 1,
            .skin = skin};
}

}  // namespace

// The constructor sets the font that the caption of every face is drawn with until it is changed.
SkinCheckBox::SkinCheckBox() {
    // The class initialiser: the text settings every control starts with.
    SetFont(kDefaultControlFace, /*colour=*/0, kDefaultFontSize, /*style=*/0, /*glow=*/0, kDefaultGlowColour,
            kDefaultGlowSize);
}

// Destruction goes through the base's Destroy so the control is torn down like any other.
SkinCheckBox::~SkinCheckBox() {
    Destroy();
}

// A parent that is no form stops creation before anything is stored, and the create methods answer
// 0; otherwise the host window is recorded ahead of SkinControl::Create.
bool SkinCheckBox::BeginCreate(HWND parent) {
    if (!IsFormWindow(parent)) return false;
    SetHostWindow(parent);
    return true;
}

int SkinCheckBox::Create(HWND parent, const CheckBoxImageOptions& o) {
    // A call from a thread other than the parent's is rerun on the parent's thread, so all the
    // setup below runs on the window's thread.
    if (IsOtherThreadsWindow(parent)) return OnParentThread(parent, 0, [&] { return Create(parent, o); });
    // Once created, every later call answers the id and leaves the options unread.
    if (GetId() >= 1) return GetId();
    if (!BeginCreate(parent)) return 0;
    tooltipText_ = o.tooltip;
    usesSkinFace_ = 1;
    faceKind_ = FaceKind::Images;
    checkedLooksPressed_ = o.checkedLooksPressed;
    // A loaded skin takes precedence: the state pictures are kept only without one, and only when
    // a normal picture is given. An omitted captionOnImages means 0 for pictures and 1 for a skin;
    // with neither, showCaptionOnImages_ keeps its value.
    const bool skinLoaded = o.skin != nullptr && o.skin->IsLoaded();
    if (!skinLoaded && !o.normalImage.empty()) {
        StoreGroup(faceImages_, o.normalImage, o.hoverImage, o.pressedImage, o.disabledImage);
        showCaptionOnImages_ = o.captionOnImages.value_or(0);
    } else if (skinLoaded) {
        showCaptionOnImages_ = o.captionOnImages.value_or(1);
    }
    // The state is set only after SkinControl::Create succeeds; on 0 no state is set and no
    // tooltip is made.
    const int id = SkinControl::Create(parent, ControlType::CheckBox, ControlOptionsOf(o, o.skin));
    if (id == 0) return 0;
    SetState(o.checked);
    // The tooltip's tool uses the control id as its tool id and the form rectangle as its area, so
    // WM_MOVE and WM_SHOWWINDOW can later move or blank the same tool.
    if (!tooltipText_.empty()) {
        tooltip_.Create(parent, /*balloon=*/false);
        RECT rect = GetFormRect();
        tooltip_.AddTool(rect, true, tooltipText_, static_cast<UINT_PTR>(id));
    }
    return id;
}

// The icon face: it keeps the icon, face colour and wrap setting for DrawSkinFace and makes no
// tooltip.
int SkinCheckBox::CreateDrawn(HWND parent, const CheckBoxIconOptions& o) {
    if (IsOtherThreadsWindow(parent)) return OnParentThread(parent, 0, [&] { return CreateDrawn(parent, o); });
    if (GetId() >= 1) return GetId();
    if (!BeginCreate(parent)) return 0;
    usesSkinFace_ = 1;
    iconImage_ = o.icon;
    faceColour_ = o.faceColour;
    multiLineCaption_ = o.multiLine;
    faceKind_ = FaceKind::IconText;
    checkedLooksPressed_ = o.checkedLooksPressed;
    const int id = SkinControl::Create(parent, ControlType::CheckBox, ControlOptionsOf(o, o.skin));
    if (id != 0) SetState(o.checked);
    return id;
}

// No skin face: glyphStyle_ picks the glyph-strip face (non-zero) or the drawn box (0), and the
// dotted focus rectangle is switched on.
int SkinCheckBox::CreateStandard(HWND parent, const CheckBoxStandardOptions& o) {
    if (IsOtherThreadsWindow(parent)) return OnParentThread(parent, 0, [&] { return CreateStandard(parent, o); });
    if (GetId() >= 1) return GetId();
    if (!BeginCreate(parent)) return 0;
    glyphStyle_ = o.style;
    focusRectangle_ = 1;
    const int id = SkinControl::Create(parent, ControlType::CheckBox, ControlOptionsOf(o));
    if (id != 0) SetState(o.checked);
    return id;
}

// Clearing glyphStyle_ sends DrawFace to the drawn face; a check box with usesSkinFace_ set still
// draws its skin face, because DrawFace checks that flag first.
void SkinCheckBox::SetImages(const CheckBoxStateImages& images) {
    OnWindowThread([&] {
        glyphStyle_ = 0;
        useStateImages_ = 1;
        StoreGroup(checkedImages_, images.checkedNormal, images.checkedHover, images.checkedPressed,
                   images.checkedDisabled);
        StoreGroup(uncheckedImages_, images.uncheckedNormal, images.uncheckedHover, images.uncheckedPressed,
                   images.uncheckedDisabled);
        if (images.redraw != 0) Paint(RedrawMode::Full);
    });
}

// Answers 0 before creation. Setting stores the value as given, ends running fades, and repaints
// as AfterToggle does for a non-click change: a mark animation for the glyph face, otherwise a
// Full repaint.
std::int32_t SkinCheckBox::Checked(std::optional<std::int32_t> value) {
    return OnWindowThread(std::int32_t{0}, [&]() -> std::int32_t {
        if (GetId() < 1) return 0;
        if (!value) return GetState();
        SetState(*value);
        StopAnimation();
        AfterToggle(/*byClick=*/false);
        return *value;
    });
}

// Only stores the flag; the glyph face reads it at its next paint.
int SkinCheckBox::FocusRectangle(std::optional<int> value) {
    return OnWindowThread(0, [&] {
        if (value) focusRectangle_ = *value;
        return focusRectangle_;
    });
}

// Kills only a running timer but always zeroes the id, so calling it on a stopped timer does no
// harm.
void SkinCheckBox::StopTimerId(UINT_PTR& timer) {
    if (timer != 0) StopTimer(timer);
    timer = 0;
}

// Leaves usesSkinFace_, glyphStyle_ and isSwitch_ at 0, so a released but still created box would
// draw the drawn-box face.
void SkinCheckBox::Release() {
    OnWindowThread([&] {
        StopTimerId(checkTimer_);
        StopTimerId(uncheckTimer_);
        ClearGroup(checkedImages_);
        ClearGroup(uncheckedImages_);
        ClearGroup(faceImages_);
        Bytes().swap(iconImage_);
        Bytes().swap(onImage_);
        Bytes().swap(offImage_);
        Text().swap(tooltipText_);
        Text().swap(onText_);
        Text().swap(offText_);
        useStateImages_ = 0;
        glyphStyle_ = 0;
        markFrame_ = CheckMarkFrame::None;
        focusRectangle_ = 0;
        usesSkinFace_ = 0;
        faceKind_ = FaceKind::IconText;
        faceColour_ = 0;
        multiLineCaption_ = 0;
        checkedLooksPressed_ = 0;
        showCaptionOnImages_ = 0;
        isSwitch_ = 0;
        onColour_ = 0;
        offColour_ = 0;
        knobColour_ = 0;
        pressed_ = 0;
        tooltip_.Destroy();
        SetRectEmpty(&trackRect_);
        SetRectEmpty(&knobRect_);
    });
}

// Every message except WM_MOVE with a tooltip answers nullopt, so the base goes on with its own
// handling.
std::optional<LRESULT> SkinCheckBox::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        Release();
        break;
    case WM_MOVE:
        if (!tooltipText_.empty()) {
            // The default handling runs first so that GetFormRect already gives the new position;
            // its answer is returned so the message is not handled a second time.
            const LRESULT answer = CallDefaultMessage(window, message, wParam, lParam);
            if (GetId() >= 1) tooltip_.SetToolRect(static_cast<UINT_PTR>(GetId()), GetFormRect());
            return answer;
        }
        break;
    case WM_SETFOCUS:
        Paint(RedrawMode::Full);
        break;
    case WM_KILLFOCUS:
        pressed_ = 0;
        Paint(RedrawMode::Full);
        break;
    case WM_SHOWWINDOW:
        // wParam 1 (shown) gives the tool the control's rectangle; hiding gives it an empty one,
        // so the tooltip stops appearing over the hidden control.
        tooltip_.SetToolRect(static_cast<UINT_PTR>(GetId()), wParam == 1 ? GetFormRect() : RECT{});
        break;
    case WM_LBUTTONDOWN:
        // pressed_ marks the start of a click; a running skin-face fade stops so it does not paint
        // over the pressed look.
        pressed_ = 1;
        if (usesSkinFace_ != 0) StopAnimation();
        Paint(RedrawMode::Pressed);
        break;
    case WM_LBUTTONUP:
        // Only a button-up that follows a button-down toggles; focus loss and mouse leave clear
        // pressed_ and cancel the click. For example, state 0 becomes (0 AND 1) XOR 1 = 1, and
        // states 1 and 3 both become 0.
        if (pressed_ != 0) {
            SetState((GetState() & 1) ^ 1);
            AfterToggle(/*byClick=*/true);
        }
        pressed_ = 0;
        break;
    case WM_MOUSEHOVER:
        Paint(RedrawMode::Hover);
        break;
    case WM_MOUSELEAVE:
        pressed_ = 0;
        Paint(RedrawMode::Leave);
        break;
    default:
        break;
    }
    return std::nullopt;
}

void SkinCheckBox::AfterToggle(bool byClick) {
    // The switch recomputes its track and knob for the new state before repainting, so the knob is
    // drawn in its new place.
    if (isSwitch_ != 0) {
        SwitchLayout();
        Paint(RedrawMode::Full);
        return;
    }
    if (glyphStyle_ != 0) {
        // One mark animation at a time: a running one of either kind stops before the new one.
        StopTimerId(checkTimer_);
        StopTimerId(uncheckTimer_);
        // Checking starts at Small and grows, unchecking starts at Large and shrinks; the first
        // frame is painted at once and the timer brings the rest every kMarkPeriod ms.
        if (IsChecked()) {
            markFrame_ = CheckMarkFrame::Small;
            Paint(RedrawMode::Hover, 1, markFrame_);
            checkTimer_ = StartTimer(kMarkPeriod);
        } else {
            markFrame_ = CheckMarkFrame::Large;
            Paint(RedrawMode::Hover, 1, markFrame_);
            uncheckTimer_ = StartTimer(kMarkPeriod);
        }
        return;
    }
    // After a click the pointer is over the control, hence the hover look; a setter change
    // repaints in full.
    Paint(byClick ? RedrawMode::Hover : RedrawMode::Full);
}

void SkinCheckBox::OnTick(UINT_PTR timerId, DWORD) {
    // A stopped timer's field holds 0, so a tick with id 0 would otherwise match it.
    if (timerId == 0) return;
    // Check ticks go Small to Normal to Large, then back to Normal and stop: three ticks, ending
    // at the normal mark.
    if (timerId == checkTimer_) {
        // Small, normal, large, normal: the mark pops in.
        switch (markFrame_) {
        case CheckMarkFrame::Small: markFrame_ = CheckMarkFrame::Normal; break;
        case CheckMarkFrame::Normal: markFrame_ = CheckMarkFrame::Large; break;
        default:
            markFrame_ = CheckMarkFrame::Normal;
            StopTimerId(checkTimer_);
            break;
        }
    } else if (timerId == uncheckTimer_) {
        // Large, normal, small, none: the mark shrinks away.
        switch (markFrame_) {
        case CheckMarkFrame::Large: markFrame_ = CheckMarkFrame::Normal; break;
        case CheckMarkFrame::Normal: markFrame_ = CheckMarkFrame::Small; break;
        default:
            markFrame_ = CheckMarkFrame::None;
            StopTimerId(uncheckTimer_);
            break;
        }
    } else {
        // Ticks of any other timer return without painting.
        return;
    }
    // Each step, the last included, is painted with animate 1 and its frame.
    Paint(RedrawMode::Hover, 1, markFrame_);
}

// Converts the mode and frame to the plain integers the base's Redraw takes, alongside the animate
// flag.
void SkinCheckBox::Paint(RedrawMode mode, int animate, CheckMarkFrame frame) {
    Redraw(ToInt(mode), animate, ToInt(frame));
}

void SkinCheckBox::OnRedraw(RedrawMode mode, std::int32_t animate, std::int32_t frame) {
    if (isSwitch_ != 0) {
        PaintSwitch(mode);
        return;
    }
    // The hover and leave looks of every face but the glyph face fade in over the current one.
    const bool hoverOrLeave = mode == RedrawMode::Hover || mode == RedrawMode::Leave;
    // Every face fades except the glyph face without state images, which repaints at once.
    const bool fades = hoverOrLeave && (usesSkinFace_ != 0 || glyphStyle_ == 0 || useStateImages_ != 0);
    Surface fadeTarget;
    HDC surface = nullptr;
    if (fades) {
        // A fading look is drawn on a fresh surface and handed to StartAnimation keyed by the
        // control id; otherwise BeginPaint supplies the surface and Present shows it.
        fadeTarget.reset(CreateSurfaceDC());
        surface = fadeTarget.get();
    } else {
        surface = BeginPaint(ToInt(mode));
    }
    if (surface == nullptr) return;
    {
        // The graphics object lives in its own scope so that it is gone before the surface is
        // presented or handed over.
        GdipGraphics graphics;
        graphics.CreateFromHdc(surface);
        DrawFace(graphics, mode, animate, static_cast<CheckMarkFrame>(frame));
    }
    // Normal mode draws the face and neither presents nor animates.
    if (mode == RedrawMode::Normal) return;
    if (fades) {
        StartAnimation(std::move(fadeTarget), {.key = GetId()});
    } else {
        Present();
    }
}

// Precedence: the skin face, then the glyph face, then the drawn box.
void SkinCheckBox::DrawFace(GdipGraphics& graphics, RedrawMode mode, int animate, CheckMarkFrame frame) {
    const int width = SkinElement::Width();
    const int height = SkinElement::Height();
    const FontSettings font = GetFontSettings();
    NineSliceImage skin;
    // GetSkinImage fills a local copy; its answer goes on to the skin face as skinMode.
    const int skinMode = GetSkinImage(skin);
    graphics.SetTextRenderingHint(gdip_mode::kTextHintAntiAliasGridFit);
    const int hovered = mode == RedrawMode::Hover ? 1 : 0;
    const int pressed = mode == RedrawMode::Pressed ? 1 : 0;
    const int disabled = Disabled() != 0 ? 1 : 0;
    const int checked = IsChecked() ? 1 : 0;
    const CheckBoxCaption caption{.text = GetCaption(),
                                  .fontFace = font.face,
                                  .fontSize = font.size,
                                  .fontStyle = font.style,
                                  .textColour = font.colour,
                                  .glow = font.glow,
                                  .glowColour = font.glowColour};

    if (usesSkinFace_ != 0) {
        // Any face kind other than the two create looks draws nothing.
        if (faceKind_ != FaceKind::IconText && faceKind_ != FaceKind::Images) return;
        const bool images = faceKind_ == FaceKind::Images;
        // The wrap setting applies only to the icon look, and the caption-over-pictures flag only
        // to the picture look.
        SkinFace face{.x = 0,
                      .y = 0,
                      .width = width,
                      .height = height,
                      .caption = caption.text,
                      .icon = iconImage_,
                      .faceColour = faceColour_,
                      .textColour = font.colour,
                      .disabledTextColour = kDisabledTextColour,
                      .highlight = 1,
                      .kind = faceKind_,
                      .hovered = hovered,
                      .pressed = pressed,
                      .disabled = disabled,
                      .multiLine = images ? 0 : multiLineCaption_,
                      .skinMode = skinMode,
                      .skin = &skin,
                      .fontFace = font.face,
                      .fontSize = font.size,
                      .fontStyle = font.style,
                      .glow = font.glow,
                      .glowColour = font.glowColour,
                      .captionOnImages = images ? showCaptionOnImages_ : 0,
                      .glowSize = font.glowSize,
                      .checked = checked,
                      .checkedShowsPressed = checkedLooksPressed_};
        // Only the picture look passes its four state pictures.
        if (images) {
            face.normalImage = faceImages_[kNormal];
            face.hoverImage = faceImages_[kHover];
            face.pressedImage = faceImages_[kPressed];
            face.disabledImage = faceImages_[kDisabled];
        }
        DrawSkinFace(graphics, face);
        return;
    }
    if (glyphStyle_ != 0) {
        // Only the glyph face gets the mark frame, the focus state and the focus-rectangle flag;
        // animate is passed as 1 only when it is exactly 1.
        DrawCheckBoxGlyphFace(graphics, {.width = width,
                                         .height = height,
                                         .caption = caption,
                                         .hovered = hovered,
                                         .checked = checked,
                                         .pressed = pressed,
                                         .disabled = disabled,
                                         .animate = animate == 1 ? 1 : 0,
                                         .markFrame = frame,
                                         .glowSize = font.glowSize,
                                         .focused = HasFocus() ? 1 : 0,
                                         .focusRectangle = focusRectangle_});
        return;
    }
    // The eight pictures are always passed; stateImages tells the drawn face whether to use them.
    DrawCheckBoxDrawnFace(graphics, {.width = width,
                                     .height = height,
                                     .caption = caption,
                                     .hovered = hovered,
                                     .checked = checked,
                                     .pressed = pressed,
                                     .disabled = disabled,
                                     .stateImages = useStateImages_,
                                     .checkedNormal = checkedImages_[kNormal],
                                     .checkedHover = checkedImages_[kHover],
                                     .checkedPressed = checkedImages_[kPressed],
                                     .checkedDisabled = checkedImages_[kDisabled],
                                     .uncheckedNormal = uncheckedImages_[kNormal],
                                     .uncheckedHover = uncheckedImages_[kHover],
                                     .uncheckedPressed = uncheckedImages_[kPressed],
                                     .uncheckedDisabled = uncheckedImages_[kDisabled]});
}

// ---- The operations the class appends, as callback entry points ----

namespace {

// Each entry reads the object from the cell and forwards its arguments; options arrive as pointers
// and go through OptionsArgument.
std::int32_t __stdcall CreateEntry(SkinCheckBox** cell, HWND parent, const CheckBoxImageOptions* options) noexcept {
    return (*cell)->Create(parent, OptionsArgument(options));
}
std::int32_t __stdcall CreateDrawnEntry(SkinCheckBox** cell, HWND parent, const CheckBoxIconOptions* options) noexcept {
    return (*cell)->CreateDrawn(parent, OptionsArgument(options));
}
std::int32_t __stdcall CreateStandardEntry(SkinCheckBox** cell, HWND parent,
                                           const CheckBoxStandardOptions* options) noexcept {
    return (*cell)->CreateStandard(parent, OptionsArgument(options));
}
void __stdcall SetImagesEntry(SkinCheckBox** cell, const CheckBoxStateImages* images) noexcept {
    (*cell)->SetImages(OptionsArgument(images));
}
// An optional argument arrives as a value plus a given flag, which OptionalArgument combines.
std::int32_t __stdcall CheckedEntry(SkinCheckBox** cell, std::int32_t value, std::int32_t valueGiven) noexcept {
    return (*cell)->Checked(OptionalArgument(value, valueGiven));
}
std::int32_t __stdcall FocusRectangleEntry(SkinCheckBox** cell, std::int32_t value, std::int32_t valueGiven) noexcept {
    return (*cell)->FocusRectangle(OptionalArgument(value, valueGiven));
}
std::int32_t __stdcall CreateSwitchEntry(SkinCheckBox** cell, HWND parent, const SwitchOptions* options) noexcept {
    return (*cell)->CreateSwitch(parent, OptionsArgument(options));
}
// The mode arrives as a plain integer and is cast to RedrawMode.
void __stdcall PaintSwitchEntry(SkinCheckBox** cell, std::int32_t mode) noexcept {
    (*cell)->PaintSwitch(static_cast<RedrawMode>(mode));
}
void __stdcall SwitchLayoutEntry(SkinCheckBox** cell) noexcept {
    (*cell)->SwitchLayout();
}
void __stdcall ReleaseEntry(SkinCheckBox** cell) noexcept {
    (*cell)->Release();
}

}  // namespace

// The table's order fixes the numbering: n = 1 is CreateEntry and n = 10 is ReleaseEntry, so
// reordering it renumbers the operations for callers.
MethodThunk SkinCheckBox::MakeClassMethodThunk(std::int32_t n, std::int32_t argumentCount) {
    // In the class's order; n = 1 is its first appended operation.
    static const auto table = MethodTableOf<SkinCheckBox, &CreateEntry, &CreateDrawnEntry, &CreateStandardEntry,
                                            &SetImagesEntry, &CheckedEntry, &FocusRectangleEntry, &CreateSwitchEntry,
                                            &PaintSwitchEntry, &SwitchLayoutEntry, &ReleaseEntry>();
    // Binds this object, with n and the argument count, to the matching table entry.
    return MakeTableThunk(table, this, n, argumentCount);
}
