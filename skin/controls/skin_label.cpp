// The label: background, state skin and caption drawn through GDI+ into the control's surface.

#include "skin/controls/skin_label.h"

#include "gdip/gdip_brush.h"
#include "gdip/gdip_font.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_modes.h"
#include "gdip/gdip_path.h"
#include "gdip/gdip_string_format.h"
#include "skin/controls/parent_thread.h"
#include "skin/form/method_table.h"
#include "skin/render/geometry.h"
#include "skin/render/nine_slice_image.h"
#include "skin/render/path_builders.h"
#include "skin/render/text_glow.h"

namespace {

// Alpha of the brush for a caption drawn without glow; a glowing caption gets its colour through
// DrawTextWithShadow instead.
constexpr int kTextAlpha = 254;
// One line: limited to whole lines, trailing blanks measured, no wrapping.
constexpr int kSingleLineFlags = 0x2000 | 0x800 | gdip_mode::kNoWrapFlag;

float F(int value) {
    return static_cast<float>(value);
}

}  // namespace

Text RemoveLineBreaks(const Text& caption) {
    Text out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // The i + 1 bound keeps a CR at the very end. For example, "a\r\nb\rc\r" becomes
        // "ab\rc\r": only the full pair is skipped, by stepping i past the LF.
        if (caption[i] == '\r' && i + 1 < caption.size() && caption[i + 1] == '\n') {
            ++i;
            continue;
        }
        out.push_back(caption[i]);
    }
    return out;
}

SkinLabel::~SkinLabel() {
    Destroy();
}

int SkinLabel::Create(HWND parent, const LabelOptions& options) {
    return OnParentThread(parent, 0, [&] {
        // Runs on the parent's thread. A label that already has an id returns that id and ignores
        // the new options.
        if (GetId() >= 1) return GetId();
        // A parent that is not a form returns 0 before any field is touched.
        if (!IsFormWindow(parent)) return 0;
        SetHostWindow(parent);
        horizontalAlign_ = options.horizontalAlign;
        multiLine_ = options.multiLine;
        ellipsis_ = options.ellipsis;
        // Vertical alignment starts at 1 (centre) on every creation; LabelOptions has no field for
        // it, and Reset leaves it alone.
        verticalAlign_ = 1;
        return SkinControl::Create(parent, ControlType::Label,
                                   {.containerId = options.containerId, .left = options.left, .top = options.top,
                                    .width = options.width, .height = options.height, .caption = options.caption,
                                    .backgroundColour = options.backgroundColour,
                                    .backgroundAlpha = options.backgroundAlpha, .skin = options.skin});
    });
}

// Shared by both setters through the field reference. A missing or out-of-range value neither
// stores nor redraws, so SetHorizontalAlign(3) just returns the current alignment.
int SkinLabel::SetAlign(int& field, std::optional<int> alignment) {
    return OnWindowThread(0, [&] {
        if (alignment && *alignment >= 0 && *alignment <= 2) {
            field = *alignment;
            OnRedraw(RedrawMode::Full, 0, 0);
        }
        return field;
    });
}

int SkinLabel::SetHorizontalAlign(std::optional<int> alignment) {
    return SetAlign(horizontalAlign_, alignment);
}

int SkinLabel::SetVerticalAlign(std::optional<int> alignment) {
    return SetAlign(verticalAlign_, alignment);
}

void SkinLabel::Reset() {
    OnWindowThread([&] {
        horizontalAlign_ = 0;
        multiLine_ = 0;
        ellipsis_ = 0;
    });
}

void SkinLabel::OnRedraw(RedrawMode mode, std::int32_t, std::int32_t) {
    // Only Normal and Full modes draw; every other mode returns at once.
    if (mode != RedrawMode::Normal && mode != RedrawMode::Full) return;
    HDC surface = BeginPaint(ToInt(mode));
    if (surface == nullptr) return;
    const FontSettings font = GetFontSettings();
    NineSliceImage skin;
    GetSkinImage(skin);
    const int w = SkinElement::Width();
    const int h = SkinElement::Height();
    {
        GdipGraphics graphics;
        graphics.CreateFromHdc(surface);
        graphics.SetTextRenderingHint(gdip_mode::kTextHintAntiAliasGridFit);

        // A skinned label keeps its background and text inside the skin's rounded inner edge.
        GdipPath inset;
        if (skin.IsLoaded()) {
            const int b = skin.BorderWidth();
            inset.Create();
            // For example, a 100x30 label whose skin border is 2 clips to a rounded 96x26
            // rectangle at (2, 2).
            AddRoundRectPath(inset, F(b), F(b), F(w - 2 * b), F(h - 2 * b), skin.CornerSize());
            graphics.SetClipPath(inset, gdip_mode::kCombineReplace);
        }
        const std::int32_t background = BackColor();
        const int alpha = GetBackAlpha();
        // A negative colour or a zero alpha leaves the background unpainted.
        if (background >= 0 && alpha > 0) {
            GdipSolidBrush brush;
            brush.Create(RgbToArgb(static_cast<std::uint32_t>(background), alpha));
            graphics.FillRectangleI(brush, 0, 0, w, h);
        }
        if (skin.IsLoaded()) {
            // The skin is drawn unclipped so its border shows. The inset clip is then set again so
            // the caption stays inside it.
            graphics.ResetClip();
            skin.SetDestRect(0, 0, w, h);
            // Disabled takes precedence over hover. There is no pressed look.
            if (GetDisabledFlag() != 0) {
                skin.DrawDisabled(graphics);
            } else if (IsHovered()) {
                skin.DrawHover(graphics);
            } else {
                skin.DrawNormal(graphics);
            }
            graphics.SetClipPath(inset, gdip_mode::kCombineReplace);
        }

        const RectF box{0.0f, 0.0f, F(w), F(h)};
        Text caption = GetCaption();
        GdipStringFormat format;
        format.Create(0);
        // This trimming lasts only for a wrapped caption, because the single-line branch below
        // always sets ellipsis trimming itself.
        if (ellipsis_ != 0) format.SetTrimming(gdip_mode::kTrimmingEllipsisCharacter);
        if (multiLine_ == 0) {
            format.SetFlags(kSingleLineFlags);
            format.SetTrimming(gdip_mode::kTrimmingEllipsisCharacter);
            caption = RemoveLineBreaks(caption);
        }
        // The 0/1/2 values map directly to GDI+ near, centre and far alignment, for both
        // directions.
        format.SetAlignment(horizontalAlign_);
        format.SetLineAlignment(verticalAlign_);
        // With glow, the glow size becomes the blur and the text is drawn in the font colour over
        // the glow colour. Without glow, a plain brush at kTextAlpha is used.
        if (font.glow != 0) {
            TextGlowOptions options;
            options.blur = font.glowSize;
            options.face = font.face;
            options.style = font.style;
            options.size = static_cast<float>(font.size);
            options.format = &format;
            DrawTextWithShadow(graphics, caption, box, static_cast<std::uint32_t>(font.colour),
                               static_cast<std::uint32_t>(font.glowColour), options);
        } else {
            GdipFont gdipFont;
            gdipFont.CreateByName(font.face, static_cast<float>(font.size), font.style);
            GdipSolidBrush brush;
            brush.Create(RgbToArgb(static_cast<std::uint32_t>(font.colour), kTextAlpha));
            graphics.DrawString(caption, gdipFont, brush, box, &format);
        }
    }
    // Only a Full redraw presents the surface; a Normal redraw leaves that to its caller.
    if (mode == RedrawMode::Full) Present();
}

std::optional<LRESULT> SkinLabel::OnMessage(HWND, UINT message, WPARAM, LPARAM) {
    // On WM_DESTROY the same three fields as Reset are cleared, and vertical alignment is again
    // kept. Every message answers no result.
    if (message == WM_DESTROY) {
        horizontalAlign_ = 0;
        multiLine_ = 0;
        ellipsis_ = 0;
    }
    return std::nullopt;
}

// ---- The operations the class appends, as callback entry points ----

namespace {

// Each entry receives a cell holding the label pointer. A value and its given flag are turned back
// into the optional argument of the member.
std::int32_t __stdcall CreateEntry(SkinLabel** cell, HWND parent, const LabelOptions* options) noexcept {
    return (*cell)->Create(parent, OptionsArgument(options));
}
std::int32_t __stdcall SetHorizontalAlignEntry(SkinLabel** cell, std::int32_t alignment,
                                               std::int32_t alignmentGiven) noexcept {
    return (*cell)->SetHorizontalAlign(OptionalArgument(alignment, alignmentGiven));
}
std::int32_t __stdcall SetVerticalAlignEntry(SkinLabel** cell, std::int32_t alignment,
                                             std::int32_t alignmentGiven) noexcept {
    return (*cell)->SetVerticalAlign(OptionalArgument(alignment, alignmentGiven));
}
void __stdcall ResetEntry(SkinLabel** cell) noexcept {
    (*cell)->Reset();
}

}  // namespace

// The table is built once and shared by all labels. Its order makes n = 1 Create, 2
// SetHorizontalAlign, 3 SetVerticalAlign and 4 Reset.
MethodThunk SkinLabel::MakeClassMethodThunk(std::int32_t n, std::int32_t argumentCount) {
    // In the class's order; n = 1 is its first appended operation.
    static const auto table = MethodTableOf<SkinLabel, &CreateEntry, &SetHorizontalAlignEntry, &SetVerticalAlignEntry,
                                            &ResetEntry>();
    return MakeTableThunk(table, this, n, argumentCount);
}
