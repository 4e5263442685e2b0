/*
 * Draws text with a soft glow. The text is rendered in the glow colour onto a transparent bitmap
 * the size of the box, shrunk by the blur divisor, and scaled back up so that the resampling
 * smears it; that glow is then drawn at the box. Four offset copies in a faint glow colour form an
 * outline, and the text itself goes on top at a one-pixel offset. Three temporary bitmaps are made
 * and disposed of in turn, and the target graphics keeps the anti-alias grid-fit text hint set
 * here.
 */
#include "skin/render/text_glow.h"

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_brush.h"
#include "gdip/gdip_font.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_modes.h"
#include "gdip/gdip_string_format.h"
#include "skin/render/geometry.h"

namespace {

// These are the alpha bytes passed to RgbToArgb: the glow and the final text are just below
// opaque, and the outline ring is about 40 percent.
constexpr int kGlowAlpha = 254;
constexpr int kOutlineAlpha = 100;
constexpr int kTextAlpha = 254;

// A copy of the generic typographic format with the options' alignment, trimming and wrapping.
void BuildFormat(GdipStringFormat& format, const TextGlowOptions& options) {
    format.CreateGenericTypographicCopy();
    if (options.ellipsis) format.SetTrimming(gdip_mode::kTrimmingEllipsisCharacter);
    if (!options.wrap) format.SetFlags(format.GetFlags() | gdip_mode::kNoWrapFlag);
    format.SetAlignment(options.alignment);
    format.SetLineAlignment(options.lineAlignment);
}

}  // namespace

void DrawTextWithShadow(GdipGraphics& graphics, const Text& text, const RectF& box, std::uint32_t colour,
                        std::uint32_t glowColour, const TextGlowOptions& options) {
    // Nothing to ink and nothing to glow: the three bitmaps would stay transparent.
    if (text.empty()) return;
    // The bitmap sizes are the box size truncated: 120.8 x 30.5 gives 120 x 30.
    const int w = TruncToInt(box.width);
    const int h = TruncToInt(box.height);
    // A divisor of 0 would make the shrunk size infinite.
    const int blur = options.blur < 1 ? 1 : options.blur;
    // For example, w 120, h 30 and blur 4 give 30 x 7.5 in float; the bitmap is 30 x 7, while the
    // mask is drawn into the full 30 x 7.5.
    const float shrunkWidth = static_cast<float>(w) / static_cast<float>(blur);
    const float shrunkHeight = static_cast<float>(h) / static_cast<float>(blur);

    // The text mask in the glow colour.
    GdipBitmap mask;
    mask.CreateBlank(w, h, kPixelFormat32bppArgb);
    {
        GdipGraphics onMask;
        onMask.CreateFromImage(mask);
        onMask.SetTextRenderingHint(gdip_mode::kTextHintAntiAliasGridFit);
        GdipStringFormat format;
        BuildFormat(format, options);
        GdipFont font;
        font.CreateByName(options.face, options.size, options.style, 0);
        GdipSolidBrush brush;
        brush.Create(RgbToArgb(glowColour, kGlowAlpha));
        // When options.format is given, it replaces the built format here and for every string
        // drawn on the target.
        onMask.DrawString(text, font, brush, RectF{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)},
                          options.format ? options.format : &format);
    }

    // Shrunk by the divisor...
    GdipBitmap shrunk;
    shrunk.CreateBlank(TruncToInt(shrunkWidth), TruncToInt(shrunkHeight), kPixelFormat32bppArgb);
    {
        GdipGraphics onShrunk;
        onShrunk.CreateFromImage(shrunk);
        onShrunk.SetSmoothingMode(gdip_mode::kSmoothingAntiAlias);
        onShrunk.SetInterpolationMode(gdip_mode::kInterpolationHighQualityBicubic);
        onShrunk.SetCompositingQuality(gdip_mode::kCompositingHighSpeed);
        onShrunk.SetPixelOffsetMode(gdip_mode::kPixelOffsetNone);
        onShrunk.SetTextRenderingHint(gdip_mode::kTextHintAntiAliasGridFit);
        // Bicubic averaging down to 1/blur of the size is what blurs the mask; a larger blur gives
        // a softer, wider glow.
        onShrunk.DrawImageRect(mask, 0.0f, 0.0f, shrunkWidth, shrunkHeight);
    }
    // Each intermediate bitmap is disposed of as soon as the next stage has drawn from it.
    mask.Dispose();

    // ...and enlarged again, one pixel right and down: the blurred glow.
    GdipBitmap glow;
    glow.CreateBlank(w, h, kPixelFormat32bppArgb);
    {
        GdipGraphics onGlow;
        onGlow.CreateFromImage(glow);
        onGlow.SetInterpolationMode(gdip_mode::kInterpolationHighQualityBicubic);
        onGlow.SetPixelOffsetMode(gdip_mode::kPixelOffsetNone);
        // It is enlarged back to w x h with the same one-pixel offset as the final text, so the
        // glow lies under the glyphs.
        onGlow.DrawImageRect(shrunk, 1.0f, 1.0f, static_cast<float>(w), static_cast<float>(h));
    }
    shrunk.Dispose();

    graphics.SetTextRenderingHint(gdip_mode::kTextHintAntiAliasGridFit);
    GdipFont font;
    font.CreateByName(options.face, options.size, options.style, 0);
    GdipStringFormat format;
    BuildFormat(format, options);
    const GdipObject* useFormat = options.format ? options.format : &format;

    // The glow goes first, then the outline, then the ink; each later draw covers the earlier
    // ones.
    graphics.DrawImage(glow, box.x, box.y);
    glow.Dispose();

    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    {
        GdipSolidBrush outline;
        outline.Create(RgbToArgb(glowColour, kOutlineAlpha));
        // These are one pixel left of, right of, above and below the ink position (box + 1, box +
        // 1), which rings the glyphs in the outline colour.
        const RectF around[] = {{box.x, box.y + 1, fw, fh},
                                {box.x + 2, box.y + 1, fw, fh},
                                {box.x + 1, box.y, fw, fh},
                                {box.x + 1, box.y + 2, fw, fh}};
        for (const RectF& layout : around) graphics.DrawString(text, font, outline, layout, useFormat);
    }
    GdipSolidBrush ink;
    ink.Create(RgbToArgb(colour, kTextAlpha));
    graphics.DrawString(text, font, ink, RectF{box.x + 1, box.y + 1, fw, fh}, useFormat);
}
