// The switch look of the check box: a capsule track in the on or off colour with a round knob at
// one end and the state's caption beside it, or the picture of the state alone.

#include "skin/controls/skin_check_box.h"

#include "gdip/gdip_brush.h"
#include "gdip/gdip_font.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_image.h"
#include "gdip/gdip_modes.h"
#include "gdip/gdip_path.h"
#include "gdip/gdip_pen.h"
#include "gdip/gdip_string_format.h"
#include "skin/controls/parent_thread.h"
#include "skin/render/geometry.h"
#include "skin/render/path_builders.h"
#include "skin/render/text_glow.h"

namespace {

// GDI+ text rendering hint and interpolation mode values, passed as plain ints to the graphics
// setters in PaintSwitch.
constexpr int kTextHintSingleBitPerPixelGridFit = 1;
constexpr int kInterpolationHighQuality = 2;
// Colours here are 0x00BBGGRR like the layer's others; Colour turns each into ARGB with its own
// alpha where it is used.
constexpr std::int32_t kDisabledTrack = 0x808080;
constexpr std::int32_t kRingColour = 0xFF8800;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr int kTextAlpha = 254;

// Turns a layer colour (0x00BBGGRR) and an alpha into the ARGB value that GDI+ brushes and pens
// take.
std::uint32_t Colour(std::int32_t bgr, int alpha) {
    return RgbToArgb(static_cast<std::uint32_t>(bgr), alpha);
}

float F(long value) {
    return static_cast<float>(value);
}

void Fill(GdipGraphics& graphics, const GdipPath& path, std::uint32_t argb) {
    GdipSolidBrush brush;
    brush.Create(argb);
    graphics.FillPath(brush, path);
}

void Outline(GdipGraphics& graphics, const GdipPath& path, std::uint32_t argb) {
    GdipPen pen;
    pen.Create(argb, 1.0f);
    graphics.DrawPath(pen, path);
}

// One ring of the knob: the ellipse inset by `inset` on every side.
void Ring(GdipGraphics& graphics, GdipPath& path, const RECT& knob, int inset, std::uint32_t argb) {
    // Reset first: the caller's path is reused, so after a ring it holds only that ring's ellipse.
    // With knob {0,0,24,24} and inset 3, the ring is the ellipse at (3,3) sized 18x18.
    path.Reset();
    path.AddEllipse(F(knob.left + inset), F(knob.top + inset), F(knob.right - knob.left - 2 * inset),
                    F(knob.bottom - knob.top - 2 * inset));
    Outline(graphics, path, argb);
}

}  // namespace

// Derives the track and knob rectangles from the control's current size, on the window thread;
// PaintSwitch draws from them. The track is inset 5 left and right and 4 top and bottom, and the
// knob is a square as tall as the control. For 60x24: track {5,4,55,20}; checked knob {0,0,24,24},
// unchecked {36,0,60,24}.
void SkinCheckBox::SwitchLayout() {
    OnWindowThread([&] {
        const int width = SkinElement::Width();
        const int height = SkinElement::Height();
        trackRect_ = RECT{5, 4, width - 5, height - 4};
        // Checked: the knob at the left, the on caption right of it.
        knobRect_ = IsChecked() ? RECT{0, 0, height, height} : RECT{width - height, 0, width, height};
    });
}

int SkinCheckBox::CreateSwitch(HWND parent, const SwitchOptions& o) {
    // Called from another thread, the whole creation reruns on the parent's thread; the answer is
    // 0 when that cannot happen.
    if (IsOtherThreadsWindow(parent)) return OnParentThread(parent, 0, [&] { return CreateSwitch(parent, o); });
    // A created control keeps its id and ignores the new options.
    if (GetId() >= 1) return GetId();
    if (!BeginCreate(parent)) return 0;
    SetFont(std::nullopt, /*colour=*/0xFFFFFF);
    SetCursor(ToInt(CursorKind::Hand));
    isSwitch_ = 1;
    onText_ = o.onText;
    offText_ = o.offText;
    onColour_ = o.onColour;
    offColour_ = o.offColour;
    knobColour_ = o.knobColour;
    onImage_ = o.onImage;
    offImage_ = o.offImage;
    // Only container, position, size and focusability are passed, so the base's caption,
    // background and visibility keep their defaults.
    const int id = SkinControl::Create(parent, ControlType::CheckBox,
                                       {.containerId = o.containerId,
                                        .left = o.left,
                                        .top = o.top,
                                        .width = o.width,
                                        .height = o.height,
                                        .focusable = 1});
    // The layout needs the size that Create gives the element, so it runs only after a successful
    // Create.
    if (id != 0) SwitchLayout();
    return id;
}

void SkinCheckBox::PaintSwitch(RedrawMode mode) {
    OnWindowThread([&] {
        // Null: the form is gone or the control is hidden, and nothing is painted or presented
        // here.
        HDC surface = BeginPaint(ToInt(mode));
        if (surface == nullptr) return;
        // Read once so the track colour, knob shading, rings and caption all follow the same
        // state.
        const bool checked = IsChecked();
        {
            // Scoped to this block so the graphics object is gone before Present.
            GdipGraphics graphics;
            graphics.CreateFromHdc(surface);
            graphics.SetTextRenderingHint(kTextHintSingleBitPerPixelGridFit);
            graphics.SetInterpolationMode(kInterpolationHighQuality);
            graphics.SetSmoothingMode(gdip_mode::kSmoothingAntiAlias);

            // The pictures replace the drawn switch only when both are set; each is drawn at its
            // own size from the top-left corner, not scaled to the control.
            if (!onImage_.empty() && !offImage_.empty()) {
                GdipImage picture;
                picture.LoadFromBytes(checked ? onImage_ : offImage_);
                graphics.DrawImageRect(picture, 0.0f, 0.0f, static_cast<float>(picture.GetWidth()),
                                       static_cast<float>(picture.GetHeight()));
            } else {
                const RECT& t = trackRect_;
                const RECT& k = knobRect_;
                const long tw = t.right - t.left;
                const long th = t.bottom - t.top;
                const long kw = k.right - k.left;
                const long kh = k.bottom - k.top;

                GdipPath path;
                path.Create();
                AddCapsulePath(path, F(t.left), F(t.top), F(tw), F(th));
                // The state colour goes over a white layer, so its 200 alpha blends with white
                // rather than with whatever lies behind the control.
                Fill(graphics, path, Colour(kWhite, 200));
                // Disabled takes precedence over the checked state.
                const std::int32_t state = Disabled() != 0 ? kDisabledTrack : checked ? onColour_ : offColour_;
                Fill(graphics, path, Colour(state, 200));
                {
                    GdipLinearGradientBrush shade;
                    // Vertical shading: slightly dark at the top edge, slightly light at the
                    // bottom.
                    shade.Create(PointF{F(t.left), F(t.top)}, PointF{F(t.left), F(t.bottom)}, Colour(kBlack, 50),
                                 Colour(kWhite, 50));
                    graphics.FillPath(shade, path);
                }
                // A dark edge, then a faint light one inside it on the capsule shrunk by 1 on each
                // side.
                Outline(graphics, path, Colour(kBlack, 130));
                path.Reset();
                AddCapsulePath(path, F(t.left + 1), F(t.top + 1), F(tw - 2), F(th - 2));
                Outline(graphics, path, Colour(kWhite, 80));

                // The knob.
                path.Reset();
                // The knob disc is the knob square inset 3 on every side: for a 24-high control,
                // an 18x18 disc at (3,3).
                path.AddEllipse(F(k.left + 3), F(k.top + 3), F(kw - 6), F(kh - 6));
                // Near-opaque white under the knob colour, as with the track.
                Fill(graphics, path, Colour(kWhite, kTextAlpha));
                Fill(graphics, path, Colour(knobColour_, 200));
                {
                    GdipPathGradientBrush shine;
                    shine.CreateFromPath(path);
                    // Centre and rim are swapped by state: checked gives a bright centre and a
                    // dark rim, unchecked a faint dark centre and a bright rim. Focus scales of
                    // 0.6 keep the centre colour over the inner part of the disc.
                    shine.SetCenterColor(checked ? Colour(kWhite, 220) : Colour(kBlack, 20));
                    const std::uint32_t surround[] = {checked ? Colour(kBlack, 80) : Colour(kWhite, 220)};
                    shine.SetSurroundColors(surround);
                    shine.SetLinearBlend(1.0f, 1.0f);
                    shine.SetFocusScales(0.6f, 0.6f);
                    graphics.FillPath(shine, path);
                }
                // Rings are drawn in this order, each later one over the earlier: the checked
                // state adds insets 3 and 1 before the shared 2, 3 and 4.
                if (checked) {
                    Ring(graphics, path, k, 3, Colour(kWhite, 50));
                    Ring(graphics, path, k, 1, Colour(kRingColour, 80));
                }
                Ring(graphics, path, k, 2, Colour(kRingColour, 80));
                Ring(graphics, path, k, 3, Colour(kBlack, 180));
                Ring(graphics, path, k, 4, Colour(kRingColour, 80));

                // The caption beside the knob.
                const FontSettings font = GetFontSettings();
                // Checked, the box starts at the knob's right edge and is the track's width less
                // the knob's: for 60x24 that is x 24, width 26. Unchecked, it starts at the
                // track's left and is the control's width less the knob's. Both boxes start one
                // pixel below the track's top and are as tall as the track.
                const RectF box = checked ? RectF{F(k.right), F(t.top + 1), F(tw - kw), F(th)}
                                          : RectF{F(t.left), F(t.top + 1), F(SkinElement::Width() - kw), F(th)};
                const Text& text = checked ? onText_ : offText_;
                GdipStringFormat format;
                {
                    // GDI+ hands out one shared typographic format: the settings go on a copy.
                    GdipStringFormat generic;
                    generic.CreateGenericTypographic();
                    generic.Clone(format);
                }
                format.SetAlignment(gdip_mode::kAlignCentre);
                format.SetLineAlignment(gdip_mode::kAlignCentre);
                // With glow on, the text goes through the glow helper with the face, size, style
                // and the format copy; without it, the text is drawn plainly in the font colour at
                // alpha 254.
                if (font.glow != 0) {
                    TextGlowOptions options;
                    options.blur = font.glowSize;
                    options.face = font.face;
                    options.style = font.style;
                    options.size = static_cast<float>(font.size);
                    options.format = &format;
                    DrawTextWithShadow(graphics, text, box, static_cast<std::uint32_t>(font.colour),
                                       static_cast<std::uint32_t>(font.glowColour), options);
                } else {
                    GdipFont face;
                    face.CreateByName(font.face, static_cast<float>(font.size), font.style, /*unit=*/0);
                    GdipSolidBrush brush;
                    brush.Create(Colour(font.colour, kTextAlpha));
                    graphics.DrawString(text, face, brush, box, &format);
                }
            }
        }
        // Only a full redraw presents at once; other modes only repaint the surface.
        if (mode == RedrawMode::Full) Present();
    });
}
