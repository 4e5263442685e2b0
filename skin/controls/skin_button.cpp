// The push button: its three create methods, its face through the face painter, the hover fade,
// the pressed look, Space as a click and its tooltip.

#include "skin/controls/skin_button.h"

#include "gdip/gdip_graphics.h"
#include "gdip/gdip_image.h"
#include "gdip/gdip_modes.h"
#include "skin/controls/parent_thread.h"
#include "skin/controls/skin_face_painter.h"
#include "skin/form/method_table.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/nine_slice_image.h"
#include "skin/render/surface.h"

namespace {

// Handed to the painter as the caption colour of a disabled button.
constexpr std::int32_t kDisabledTextColour = 0x808080;
// The hover fade of a colour button is clipped to its rounded corners.
constexpr int kColourFadeCorner = 5;

}  // namespace

// The tooltip is a window of its own that the button owns, so it is destroyed after the control
// itself.
SkinButton::~SkinButton() {
    Destroy();
    tooltip_.Destroy();
}

// Every button starts without background, focusable, shown and enabled, whatever the create method
// passed. The tooltip is added only for a non-zero id with tooltip text, since AddTooltip uses the
// host window and that id.
int SkinButton::Finish(HWND parent, ControlType type, ControlCreateOptions options) {
    options.backgroundColour = kNoBackground;
    options.backgroundAlpha = 0;
    options.focusable = 1;
    options.visible = 1;
    options.disabled = 0;
    const int id = SkinControl::Create(parent, type, options);
    if (id != 0 && !tooltipText_.empty()) AddTooltip();
    return id;
}

// The tool is keyed by the control id, the key OnMessage passes to SetToolRect on hover, show and
// move.
void SkinButton::AddTooltip() {
    tooltip_.Create(GetHostWindow());
    // The real rectangle comes with the first hover, show or move.
    RECT none{0, 0, 0, 0};
    tooltip_.AddTool(none, true, tooltipText_, static_cast<UINT_PTR>(GetId()));
}

// A second call answers the existing id untouched. A colour button always gets restingFrame_ 1, so
// its fade pictures draw the resting frame, and an omitted accent takes the face colour: face
// 0xFFFFFF with no accent gives accent 0xFFFFFF.
int SkinButton::CreateColourButton(HWND parent, const ColourButtonOptions& options) {
    return OnParentThread(parent, 0, [&] {
        if (GetId() >= 1) return GetId();
        if (!IsFormWindow(parent)) return 0;
        kind_ = FaceKind::Colour;
        restingFrame_ = 1;
        faceColour_ = options.faceColour;
        accentColour_ = options.accentColour.value_or(faceColour_);
        tooltipText_ = options.tooltip;
        return Finish(parent, ControlType::ColourButton,
                      {.containerId = options.containerId, .left = options.left, .top = options.top,
                       .width = options.width, .height = options.height, .caption = options.caption,
                       .skin = options.skin});
    });
}

// The icon bytes are copied, so the caller's view need not outlive the call; Paint passes them as
// both the normal and the disabled icon.
int SkinButton::CreateIconButton(HWND parent, const IconButtonOptions& options) {
    return OnParentThread(parent, 0, [&] {
        if (GetId() >= 1) return GetId();
        if (!IsFormWindow(parent)) return 0;
        SetHostWindow(parent);
        kind_ = FaceKind::IconText;
        icon_.assign(options.icon.begin(), options.icon.end());
        multiLine_ = options.multiLine;
        faceColour_ = options.faceColour;
        highlight_ = options.highlight;
        tooltipText_ = options.tooltip;
        restingFrame_ = options.restingFrame;
        if (restingFrame_ != 0) highlight_ = 1;
        return Finish(parent, ControlType::IconButton,
                      {.containerId = options.containerId, .left = options.left, .top = options.top,
                       .width = options.width, .height = options.height, .caption = options.caption,
                       .skin = options.skin});
    });
}

// Width and height fall back to the normal picture's size only when omitted: width 80, no height
// and a 100x40 picture give 80x40. A picture that does not load leaves the fallback at 0.
int SkinButton::CreateImageButton(HWND parent, ByteView normalImage, const ImageButtonOptions& options) {
    return OnParentThread(parent, 0, [&] {
        if (GetId() >= 1) return GetId();
        if (!IsFormWindow(parent)) return 0;
        SetHostWindow(parent);
        int width = 0, height = 0;
        // The picture's size is wanted only where the caller gives none.
        if (!options.width || !options.height) {
            GdipImage picture;
            if (picture.LoadFromBytes(normalImage)) {
                width = picture.GetWidth();
                height = picture.GetHeight();
            }
        }
        // An omitted state picture takes a copy of the normal picture's bytes, so all four fields
        // are filled and none refers to the caller's buffers.
        const auto copy = [&](std::optional<ByteView> image) {
            const ByteView bytes = image.value_or(normalImage);
            return Bytes(bytes.begin(), bytes.end());
        };
        normalImage_ = copy(normalImage);
        hoverImage_ = copy(options.hoverImage);
        pressedImage_ = copy(options.pressedImage);
        disabledImage_ = copy(options.disabledImage);
        tooltipText_ = options.tooltip;
        kind_ = FaceKind::Images;
        return Finish(parent, ControlType::ImageButton,
                      {.containerId = options.containerId, .left = options.left, .top = options.top,
                       .width = options.width.value_or(width), .height = options.height.value_or(height)});
    });
}

// variant marks a fade picture from PaintVariant, which skips the anti-alias grid-fit text hint;
// OnRedraw always paints with variant false.
void SkinButton::Paint(HDC surface, bool hovered, bool pressed, bool variant) {
    const FontSettings font = GetFontSettings();
    NineSliceImage skin;
    const int skinMode = GetSkinImage(skin);
    GdipGraphics graphics;
    graphics.CreateFromHdc(surface);
    if (!variant) graphics.SetTextRenderingHint(gdip_mode::kTextHintAntiAliasGridFit);
    SkinFace face;
    face.width = SkinElement::Width();
    face.height = SkinElement::Height();
    face.caption = GetCaption();
    face.icon = icon_;
    face.disabledIcon = icon_;
    face.faceColour = faceColour_;
    face.textColour = font.colour;
    face.disabledTextColour = kDisabledTextColour;
    face.highlight = highlight_;
    face.kind = kind_;
    face.normalImage = normalImage_;
    face.hoverImage = hoverImage_;
    face.pressedImage = pressedImage_;
    face.disabledImage = disabledImage_;
    face.hovered = hovered ? 1 : 0;
    face.pressed = pressed ? 1 : 0;
    face.disabled = GetDisabledFlag();
    face.multiLine = multiLine_;
    face.skinMode = skinMode;
    face.skin = &skin;
    face.fontFace = font.face;
    face.fontSize = font.size;
    face.fontStyle = font.style;
    face.glow = font.glow;
    face.glowColour = font.glowColour;
    // The fade pictures keep the painter's glow size and show the resting frame.
    if (!variant) face.glowSize = font.glowSize;
    face.restingFrame = variant ? restingFrame_ : 0;
    face.accentColour = accentColour_;
    DrawSkinFace(graphics, face);
}

// A null surface from BeginPaint means nothing is painted; a Normal paint is not presented here.
void SkinButton::OnRedraw(RedrawMode mode, std::int32_t, std::int32_t) {
    HDC surface = BeginPaint(ToInt(mode));
    if (surface == nullptr) return;
    Paint(surface, mode == RedrawMode::Hover, mode == RedrawMode::Pressed, false);
    if (mode != RedrawMode::Normal) Present();
}

// Null when the bitmap DC cannot be made or the call cannot run on the window thread; the picture
// is never pressed.
HDC SkinButton::PaintVariant(int hovered) {
    return OnWindowThread(static_cast<HDC>(nullptr), [&] {
        HDC surface = CreateBitmapDC(SkinElement::Width(), SkinElement::Height());
        if (surface != nullptr) Paint(surface, hovered != 0, false, true);
        return surface;
    });
}

// The Surface owns the DC, freeing it on the early return and moving it into StartAnimation
// otherwise; only colour buttons clip the fade to rounded corners.
void SkinButton::FadeTo(int hovered) {
    Surface picture(PaintVariant(hovered));
    if (!picture) return;
    AnimationOptions fade;
    if (kind_ == FaceKind::Colour) fade.cornerSize = kColourFadeCorner;
    StartAnimation(std::move(picture), fade);
}

// 0 for a button that is no image button or is not created. Unlike the create method, an omitted
// picture keeps its bytes: giving only hover leaves the other three as they were.
int SkinButton::SetStateImages(std::optional<ByteView> normal, std::optional<ByteView> hover,
                               std::optional<ByteView> pressed, std::optional<ByteView> disabled) {
    return OnWindowThread(0, [&] {
        if (kind_ != FaceKind::Images || GetId() < 1) return 0;
        const auto replace = [](Bytes& field, std::optional<ByteView> image) {
            if (image) field.assign(image->begin(), image->end());
        };
        replace(normalImage_, normal);
        replace(hoverImage_, hover);
        replace(pressedImage_, pressed);
        replace(disabledImage_, disabled);
        Redraw(ToInt(RedrawMode::Full));
        return 1;
    });
}

// Without an accent the accent follows the new face colour, not the old accent.
void SkinButton::SetColours(std::int32_t faceColour, std::optional<std::int32_t> accentColour) {
    OnWindowThread([&] {
        faceColour_ = faceColour;
        accentColour_ = accentColour.value_or(faceColour);
        Refresh();
    });
}

// 0 is the fallback handed to OnWindowThread.
std::int32_t SkinButton::GetColour() {
    return OnWindowThread(std::int32_t{0}, [&] { return faceColour_; });
}

void SkinButton::Release() {
    OnWindowThread([&] { ReleaseNow(); });
}

// Every field goes back to its initial value, so kind_ becomes IconText again; the tooltip window
// goes with its text.
void SkinButton::ReleaseNow() {
    kind_ = FaceKind::IconText;
    restingFrame_ = 0;
    faceColour_ = 0;
    accentColour_ = 0;
    icon_.clear();
    multiLine_ = 0;
    highlight_ = 0;
    normalImage_.clear();
    hoverImage_.clear();
    pressedImage_.clear();
    disabledImage_.clear();
    hovered_ = 0;
    tooltip_.Destroy();
    tooltipText_.clear();
}

// Every branch but WM_MOVE with tooltip text answers nullopt, leaving the message to the rest of
// the handling.
std::optional<LRESULT> SkinButton::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const UINT_PTR tool = static_cast<UINT_PTR>(GetId());
    switch (message) {
    case WM_DESTROY:
        ReleaseNow();
        break;
    case WM_MOUSEHOVER:
        hovered_ = 1;
        // AddTooltip registered the tool with an empty rectangle, so its area is set only here, on
        // show and on move.
        if (!tooltipText_.empty()) tooltip_.SetToolRect(tool, GetFormRect());
        FadeTo(1);
        break;
    case WM_MOUSELEAVE:
        hovered_ = 0;
        FadeTo(0);
        break;
    case WM_LBUTTONDOWN:
        // The running hover fade is stopped first so its later frames cannot paint over the
        // pressed look drawn at once.
        StopAnimation();
        OnRedraw(RedrawMode::Pressed, 0, 0);
        break;
    case WM_SHOWWINDOW:
        // Shown (wParam 1) gives the tool the form rectangle; hidden gives it an empty one, so the
        // tip has no area.
        tooltip_.SetToolRect(tool, wParam == 1 ? GetFormRect() : RECT{0, 0, 0, 0});
        break;
    case WM_MOVE:
        if (!tooltipText_.empty()) {
            // The default handling runs before the rectangle is read, and its answer is returned
            // instead of nullopt.
            const LRESULT answer = CallDefaultMessage(window, message, wParam, lParam);
            tooltip_.SetToolRect(tool, GetFormRect());
            return answer;
        }
        break;
    case WM_KEYUP:
        // Click comes on the release of Space, with the id as its one argument.
        if (wParam == VK_SPACE) RaiseEvent(UserEvent::Click, {GetId()});
        break;
    default:
        // After a click release the button counts as hovered again and fades from the pressed look
        // back to its hover look.
        if (message == ToMessage(ControlMessage::ClickReleased)) {
            hovered_ = 1;
            FadeTo(1);
        }
        break;
    }
    return std::nullopt;
}

// ---- The operations the class appends, as callback entry points ----

namespace {

// Each entry reaches the object through its cell and unpacks the argument pointers before calling
// the member.
std::int32_t __stdcall CreateColourButtonEntry(SkinButton** cell, HWND parent,
                                               const ColourButtonOptions* options) noexcept {
    return (*cell)->CreateColourButton(parent, OptionsArgument(options));
}
std::int32_t __stdcall CreateIconButtonEntry(SkinButton** cell, HWND parent,
                                             const IconButtonOptions* options) noexcept {
    return (*cell)->CreateIconButton(parent, OptionsArgument(options));
}
std::int32_t __stdcall CreateImageButtonEntry(SkinButton** cell, HWND parent, const Bytes* normalImage,
                                              const ImageButtonOptions* options) noexcept {
    return (*cell)->CreateImageButton(parent, BytesArgument(normalImage), OptionsArgument(options));
}
HDC __stdcall PaintVariantEntry(SkinButton** cell, std::int32_t hovered) noexcept {
    return (*cell)->PaintVariant(hovered);
}
// Each picture is paired with its Given flag to form the optional argument SetStateImages takes.
std::int32_t __stdcall SetStateImagesEntry(SkinButton** cell, const Bytes* normal, std::int32_t normalGiven,
                                           const Bytes* hover, std::int32_t hoverGiven, const Bytes* pressed,
                                           std::int32_t pressedGiven, const Bytes* disabled,
                                           std::int32_t disabledGiven) noexcept {
    return (*cell)->SetStateImages(OptionalBytesArgument(normal, normalGiven), OptionalBytesArgument(hover, hoverGiven),
                                   OptionalBytesArgument(pressed, pressedGiven),
                                   OptionalBytesArgument(disabled, disabledGiven));
}
void __stdcall SetColoursEntry(SkinButton** cell, std::int32_t faceColour, std::int32_t accentColour,
                               std::int32_t accentGiven) noexcept {
    (*cell)->SetColours(faceColour, OptionalArgument(accentColour, accentGiven));
}
std::int32_t __stdcall GetColourEntry(SkinButton** cell) noexcept {
    return (*cell)->GetColour();
}
void __stdcall ReleaseEntry(SkinButton** cell) noexcept {
    (*cell)->Release();
}

}  // namespace

// The table order is the numbering: n = 1 is CreateColourButton, n = 4 PaintVariant, n = 8
// Release; reordering renumbers later operations for callers.
MethodThunk SkinButton::MakeClassMethodThunk(std::int32_t n, std::int32_t argumentCount) {
    // In the class's order; n = 1 is its first appended operation.
    static const auto table = MethodTableOf<SkinButton, &CreateColourButtonEntry, &CreateIconButtonEntry,
                                            &CreateImageButtonEntry, &PaintVariantEntry, &SetStateImagesEntry,
                                            &SetColoursEntry, &GetColourEntry, &ReleaseEntry>();
    return MakeTableThunk(table, this, n, argumentCount);
}
