/*
 * Paints the two check-box faces with GDI+ onto a caller's graphics. The glyph face draws box and
 * mark from the embedded glyph strip; the drawn face either paints its box with brushes and paths
 * or draws the caller's state images. Both then place the caption after the box width they
 * measured, plainly or with a glow. ApplyClip can hand its clip record back through `clip`, so a
 * caller passing the same optional reuses it on later draws, and TintCheckMark recolours the
 * embedded check mark to an accent colour as PNG bytes.
 */
#include "skin/controls/check_box_faces.h"

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_brush.h"
#include "gdip/gdip_font.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_image.h"
#include "gdip/gdip_modes.h"
#include "gdip/gdip_path.h"
#include "gdip/gdip_pen.h"
#include "gdip/gdip_string_format.h"
#include "resources/embedded.h"
#include "skin/controls/check_box_glyph_strip.h"
#include "skin/render/geometry.h"
#include "skin/render/path_builders.h"
#include "skin/render/text_glow.h"
#include "skin/skin_enums.h"

namespace {

// Glyphs of the check-box strip.
constexpr int kGlyphHoverBox = 2;
constexpr int kGlyphMark = 3;
constexpr int kGlyphNormalBox = 5;
constexpr int kGlyphDisabledBox = 6;

// Scales of the small mark frame: 0.6 while checking, 0.5 while unchecking.
constexpr double kSmallMarkChecking = 0.6;
constexpr double kSmallMarkUnchecking = 0.5;
constexpr int kBoxSize = 12;
constexpr int kTextAlpha = 254;
constexpr int kFocusAlpha = 200;
constexpr int kDashDot = 2;                // DashStyleDot
constexpr int kCombineXor = 3;             // CombineModeXor
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
// Already ARGB with alpha 0, so it serves as a surround colour without going through Colour().
constexpr std::uint32_t kTransparentWhite = 0x00FFFFFF;   // ARGB

float F(double value) {
    return static_cast<float>(value);
}

std::uint32_t Colour(std::int32_t bgr, int alpha) {
    return RgbToArgb(static_cast<std::uint32_t>(bgr), alpha);
}

// The clip record (the given one, else the face's rectangle one pixel larger), set on the graphics.
RECT ApplyClip(GdipGraphics& graphics, int x, int y, int width, int height, std::optional<RECT>* clip) {
    std::optional<RECT> local;
    std::optional<RECT>& record = clip != nullptr ? *clip : local;
    // An empty record is filled once and, when the caller supplied it, kept there: a face at (10,
    // 5) of 100 × 20 gives {10, 5, 111, 26}, a 101 × 21 clip.
    if (!record) record = RECT{x, y, x + width + 1, y + height + 1};
    graphics.SetClipRect(F(record->left), F(record->top), F(record->right - record->left),
                         F(record->bottom - record->top), gdip_mode::kCombineReplace);
    return *record;
}

void SetClip(GdipGraphics& graphics, const RECT& r) {
    graphics.SetClipRect(F(r.left), F(r.top), F(r.right - r.left), F(r.bottom - r.top), gdip_mode::kCombineReplace);
}

// The caption's plain format: one line, near, vertically centred.
void MakeCaptionFormat(GdipStringFormat& format) {
    format.Create(gdip_mode::kNoWrapFlag);
    format.SetAlignment(gdip_mode::kAlignNear);
    format.SetLineAlignment(gdip_mode::kAlignCentre);
}

void MakeCaptionFont(GdipFont& font, const CheckBoxCaption& c) {
    font.CreateByName(c.fontFace, static_cast<float>(c.fontSize), c.fontStyle, gdip_mode::kUnitPixel);
}

void DrawPlainCaption(GdipGraphics& graphics, const CheckBoxCaption& c, const RectF& box) {
    GdipFont font;
    MakeCaptionFont(font, c);
    GdipStringFormat format;
    MakeCaptionFormat(format);
    GdipSolidBrush brush;
    brush.Create(Colour(c.textColour, kTextAlpha));
    graphics.DrawString(c.text, font, brush, box, &format);
}

void DrawGlowCaption(GdipGraphics& graphics, const CheckBoxCaption& c, const RectF& box, int glowSize) {
    TextGlowOptions options;
    options.blur = glowSize;
    options.face = c.fontFace;
    options.style = c.fontStyle;
    options.size = static_cast<float>(c.fontSize);
    DrawTextWithShadow(graphics, c.text, box, static_cast<std::uint32_t>(c.textColour),
                       static_cast<std::uint32_t>(c.glowColour), options);
}

// One glyph of the strip at (x, vertically centred), scaled by `scale` about its own place;
// answers its natural width (0 when the strip lacks it).
int DrawGlyph(GdipGraphics& graphics, int index, double x, double y, double height, double scale = 1.0) {
    GdipImage glyph;
    if (!glyph.LoadFromBytes(checkBoxGlyphStrip.ImageBytes(index))) return 0;
    const double gw = glyph.GetWidth();
    const double gh = glyph.GetHeight();
    // Centres the scaled glyph within its natural width: a 16-pixel glyph at scale 0.6 is drawn
    // 9.6 wide, starting 3.2 pixels in.
    const double left = x + (gw - scale * gw) / 2;
    const double top = y + (height - scale * gh) / 2;
    graphics.DrawImageRect(glyph, F(left), F(top), F(scale * gw), F(scale * gh));
    // The natural width, not the scaled one, so a small mark moves the caption as far as a full
    // one.
    return static_cast<int>(gw);
}

// A state image at its natural size at (x, vertically centred); answers its width (0 when it
// does not decode).
int DrawStateImage(GdipGraphics& graphics, ByteView bytes, double x, double y, double height) {
    GdipImage image;
    if (!image.LoadFromBytes(bytes)) return 0;
    const double iw = image.GetWidth();
    const double ih = image.GetHeight();
    graphics.DrawImageRect(image, F(x), F(y + (height - ih) / 2), F(iw), F(ih));
    return static_cast<int>(iw);
}

}  // namespace

void DrawCheckBoxGlyphFace(GdipGraphics& graphics, const CheckBoxGlyphFace& f, std::optional<RECT>* clip) {
    const RECT clipRect = ApplyClip(graphics, f.x, f.y, f.width, f.height, clip);
    const double gx = f.x - 1;
    const double y = f.y;
    const double height = f.height;
    int gw = 0;
    if (f.animate != 0) {
        gw = DrawGlyph(graphics, kGlyphNormalBox, gx, y, height);
        // Animated faces always draw the normal box, then the mark frame indexed by its enum
        // value; None draws no mark, so gw stays the box's width.
        if (f.markFrame == CheckMarkFrame::Small) {
            const double scale = f.checked != 0 ? kSmallMarkChecking : kSmallMarkUnchecking;
            gw = DrawGlyph(graphics, ToInt(f.markFrame), gx, y, height, scale);
        } else if (f.markFrame != CheckMarkFrame::None) {
            gw = DrawGlyph(graphics, ToInt(f.markFrame), gx, y, height);
        }
    } else {
        const int box = f.disabled != 0 ? kGlyphDisabledBox : f.hovered != 0 ? kGlyphHoverBox : kGlyphNormalBox;
        gw = DrawGlyph(graphics, box, gx, y, height);
        // gw keeps the last glyph drawn, so a checked box advances by the mark's width.
        if (f.checked != 0) gw = DrawGlyph(graphics, kGlyphMark, gx, y, height);
    }

    SetClip(graphics, clipRect);
    // The caption begins two pixels inside the glyph's right edge; with no glyph loaded gw is 0
    // and it starts at the face's x - 3.
    const double captionX = gx + gw - 2;
    if (f.caption.glow != 0) {
        DrawGlowCaption(graphics, f.caption, RectF{F(captionX), F(y), F(f.width), F(height + 1)}, f.glowSize);
    } else {
        DrawPlainCaption(graphics, f.caption, RectF{F(captionX), F(y + 2), F(f.width), F(height + 1)});
    }

    if (f.focused != 0 && f.focusRectangle != 0) {
        GdipFont font;
        MakeCaptionFont(font, f.caption);
        GdipStringFormat format;
        MakeCaptionFormat(format);
        RectF bounds{};
        // Measured with the same font and format as the plain caption but from y + 1, so the
        // dotted rectangle frames the text rather than the face.
        graphics.MeasureString(f.caption.text, font, RectF{F(captionX), F(y + 1), F(f.width), F(height + 1)}, &format,
                               bounds);
        if (f.caption.glow != 0) bounds.width += 2;
        GdipPen pen;
        pen.Create(Colour(kBlack, kFocusAlpha), 1.0f);
        pen.SetDashStyle(kDashDot);
        graphics.DrawRectangle(pen, bounds.x, bounds.y - 1, bounds.width, bounds.height);
    }
}

void DrawCheckBoxDrawnFace(GdipGraphics& graphics, const CheckBoxDrawnFace& f, std::optional<RECT>* clip) {
    const RECT clipRect = ApplyClip(graphics, f.x, f.y, f.width, f.height, clip);
    const double x = f.x;
    const double y = f.y;
    const double height = f.height;
    // The 12-pixel box is centred vertically: a 20-pixel face puts it at y + 4.
    const double top = y + (height - kBoxSize) / 2;
    const bool images = f.stateImages != 0;
    // A disabled box shows no hover look, with images as without.
    const bool hovered = f.hovered != 0 && f.disabled == 0;
    const bool pressed = f.pressed != 0;
    int bw = 0;

    GdipPath box;
    box.Create();
    // Without state images the box is painted: a white 11 × 11 square under a black-to-white
    // gradient from the box's top to its bottom, plus a 12 × 12 outline path stroked later; 13 is
    // the width the caption is placed after.
    if (!images) {
        GdipSolidBrush white;
        white.Create(Colour(kWhite, kTextAlpha));
        graphics.FillRectangle(white, F(x + 3), F(top + 1), 11.0f, 11.0f);
        GdipLinearGradientBrush shade;
        shade.Create(PointF{F(x), F(top)}, PointF{F(x), F(top + kBoxSize)}, Colour(kBlack, 40), Colour(kWhite, kTextAlpha));
        graphics.FillRectangle(shade, F(x + 3), F(top + 1), 11.0f, 11.0f);
        box.AddRectangle(F(x + 2), F(top), 12.0f, 12.0f);
        bw = 13;
    }

    if (hovered) {
        if (images) {
            // bw becomes the drawn image's width, or 0 if it does not decode.
            bw = DrawStateImage(graphics, f.checked != 0 ? f.checkedHover : f.uncheckedHover, x, y, height);
        } else {
            // The glow: a ring round the box.
            GdipPath ring;
            ring.Create();
            AddRoundRectPath(ring, F(x - 1), F(top - 3), 18.0f, 18.0f, 6);
            // Clipping to the box and then XOR with the larger ring leaves only the band of the
            // ring outside the box, so the glow never covers the box itself.
            graphics.SetClipPath(box, gdip_mode::kCombineIntersect);
            graphics.SetClipPath(ring, kCombineXor);
            const std::uint32_t surround[] = {kTransparentWhite};
            {
                GdipPathGradientBrush glow;
                // Two fills fade from the ring's centre to transparent white at its edge: white
                // first with focus 0.4, then the accent colour with focus 0.3.
                glow.CreateFromPath(ring);
                glow.SetCenterColor(Colour(kWhite, kTextAlpha));
                glow.SetSurroundColors(surround);
                glow.SetFocusScales(0.4f, 0.4f);
                graphics.FillPath(glow, ring);
            }
            {
                GdipPathGradientBrush glow;
                glow.CreateFromPath(ring);
                glow.SetCenterColor(Colour(f.accentColour, 255));
                glow.SetSurroundColors(surround);
                glow.SetFocusScales(0.3f, 0.3f);
                graphics.FillPath(glow, ring);
            }
            // ResetClip drops the face clip as well; SetClip below restores it before the caption.
            graphics.ResetClip();
            const double gy = y + (height - 11) / 2;
            GdipLinearGradientBrush tint;
            tint.Create(PointF{F(x), F(gy)}, PointF{F(x + 12), F(gy + 12)}, Colour(f.accentColour, 90),
                        Colour(kWhite, 30));
            graphics.FillPath(tint, box);
        }
    }

    // Drawn after the hover tint so the outline and inner highlight stay on top of it.
    if (!images) {
        GdipPen outline;
        outline.Create(Colour(kBlack, 100), 1.0f);
        graphics.DrawPath(outline, box);
        GdipPen light;
        light.Create(Colour(kWhite, kTextAlpha), 1.0f);
        graphics.DrawRectangle(light, F(x + 4), F(top + 1), 9.0f, 9.0f);
    }

    // A pressed image is drawn over any hover image, and its width wins.
    if (images && pressed) {
        bw = DrawStateImage(graphics, f.checked != 0 ? f.checkedPressed : f.uncheckedPressed, x, y, height);
    }

    if (f.checked != 0 && !images) {
        GdipImage mark;
        mark.LoadFromBytes(TintCheckMark(f.accentColour));
        graphics.DrawImageRect(mark, F(x + 2), F(top), 13.0f, 12.0f);
    } else if (images && !hovered && !pressed) {
        const ByteView resting = f.checked != 0 ? (f.disabled != 0 ? f.checkedDisabled : f.checkedNormal)
                                                : (f.disabled != 0 ? f.uncheckedDisabled : f.uncheckedNormal);
        bw = DrawStateImage(graphics, resting, x, y, height);
    }

    SetClip(graphics, clipRect);
    if (f.caption.glow != 0) {
        // The glow caption starts 3 pixels past the box and 1 higher, with a fixed blur of 4.
        DrawGlowCaption(graphics, f.caption, RectF{F(x + bw + 3), F(y - 1), F(f.width), F(height + 1)}, 4);
    } else {
        DrawPlainCaption(graphics, f.caption, RectF{F(x + bw + 2), F(y + 1), F(f.width - bw + 2), F(height)});
    }
}

Bytes TintCheckMark(std::int32_t colour) {
    // The mark is stored without alpha: it is recoloured on a 32-bit ARGB copy, which can hold it.
    GdipBitmap stored;
    if (!stored.CreateFromBytes(embedded::checkMarkImage)) return {};
    GdipBitmap mark;
    if (!stored.CloneAreaI(RectI{0, 0, stored.GetWidth(), stored.GetHeight()}, kPixelFormat32bppArgb, mark)) return {};
    const std::uint32_t c = static_cast<std::uint32_t>(colour);
    // colour holds red in the low byte, green in the next and blue in the third: 0x0000FF gives
    // red 255, green 0, blue 0.
    const std::uint32_t red = c % 256;
    const std::uint32_t green = (c % 65536) / 256;
    const std::uint32_t blue = (c / 65536) % 256;
    const int width = mark.GetWidth();
    const int height = mark.GetHeight();
    for (int px = 0; px < width; ++px) {
        for (int py = 0; py < height; ++py) {
            const std::uint32_t rgb = mark.GetPixel(px, py) & 0xFFFFFF;
            // Pure white pixels are left as they are; the rest become more transparent the lighter
            // they are.
            if (rgb == 0xFFFFFF) continue;
            const std::uint32_t r = (rgb >> 16) & 0xFF;
            const std::uint32_t g = (rgb >> 8) & 0xFF;
            const std::uint32_t b = rgb & 0xFF;
            const std::uint32_t grey = (r + g + b) / 3;
            // Alpha is 255 minus the pixel's grey, and each channel is scaled by the accent's: a
            // (128, 128, 128) pixel under red 255 becomes alpha 127, red 128, green and blue 0; no
            // product exceeds 255 × 255.
            const std::uint32_t argb = (255 - grey) << 24 | (red * r / 255) << 16 | (green * g / 255) << 8 | (blue * b / 255);
            mark.SetPixel(px, py, argb);
        }
    }
    return mark.SaveToBytes(Text(kImageFormatPng));
}
