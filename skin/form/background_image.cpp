#include "skin/form/background_image.h"

#include <cmath>

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_brush.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_modes.h"
#include "platform/files.h"
#include "skin/render/geometry.h"
#include "skin/render/surface.h"

namespace {

constexpr std::uint32_t kTransparentWhite = 0x00FFFFFF;

bool IsMarker(const GdipBitmap& bitmap, int x, int y) {
    return bitmap.GetPixel(x, y) == RgbToArgb(0xFF00FF);
}

// The scan meets both ends of the line at once, moving inwards: position i from the start and
// position length - i + 1 from the end. Position 0 is never read; `length` lies outside the
// image and is skipped.
template <class At>
bool ScanFromBothEnds(int length, At at) {
    const int steps = length - length / 2;
    for (int i = 1; i <= steps; ++i) {
        if (i < length && at(i)) return true;
        const int mirrored = length - i + 1;
        if (mirrored < length && at(mirrored)) return true;
    }
    return false;
}

// Fills the rectangle with a linear gradient between two points; the brush lives for this fill.
void FillGradient(GdipGraphics& graphics, const RectF& area, PointF from, PointF to, std::uint32_t fromColour,
                  std::uint32_t toColour) {
    GdipLinearGradientBrush brush;
    if (!brush.Create(from, to, fromColour, toColour)) return;
    graphics.FillRectangleRect(brush, area);
}

// The marker scan of an image already decoded (and not too large to be a skin).
int ScanSliceMarkers(const GdipBitmap& bitmap) {
    if (bitmap.GetRawFormat() != kImageFormatPng) return 0;
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    // Row 1 and column 1 must exist to be read at all.
    if (height > 1 && ScanFromBothEnds(width, [&](int x) { return IsMarker(bitmap, x, 1); })) return 1;
    if (width > 1 && ScanFromBothEnds(height, [&](int y) { return IsMarker(bitmap, 1, y); })) return 1;
    return 0;
}

}  // namespace

int HasSliceMarkers(ByteView image) {
    if (image.size() > kMaxSliceMarkedImageBytes) return 0;
    GdipBitmap bitmap;
    if (!bitmap.CreateFromBytes(image)) return 0;
    return ScanSliceMarkers(bitmap);
}

DecodedBackground DecodeBackgroundImage(ByteView image) {
    DecodedBackground decoded;
    if (image.empty()) return decoded;
    HBITMAP bitmap = nullptr;
    {
        GdipBitmap source;
        if (source.CreateFromBytes(image)) {
            if (image.size() <= kMaxSliceMarkedImageBytes) decoded.hasMarkers = ScanSliceMarkers(source);
            bitmap = source.GetHbitmap(0);
        }
    }   // the GDI+ bitmap and its stream go here; the GDI bitmap is a copy of the pixels
    decoded.picture.reset(CreateSurfaceFromBitmap(bitmap));
    return decoded;
}

std::uint32_t SampleImageColour(Bytes& image, const Text& fileName) {
    if (!fileName.empty()) image = ReadFileBytes(fileName);
    GdipBitmap pixel;
    {
        GdipImage source;
        source.LoadFromBytes(image);
        pixel.CreateBlank(1, 1, kPixelFormat32bppArgb);
        GdipGraphics graphics;
        graphics.CreateFromImage(pixel);
        graphics.SetInterpolationMode(gdip_mode::kInterpolationNearestNeighbor);
        graphics.DrawImageRect(source, 0, 0, 1, 1);
    }   // the graphics and the image go before the pixel is read
    int alpha = 0;
    return SplitColourAlpha(pixel.GetPixel(0, 0), alpha);
}

std::uint32_t SplitColourAlpha(std::uint32_t argb, int& alpha) noexcept {
    alpha = static_cast<int>(argb >> 24);
    const std::uint32_t red = (argb >> 16) & 0xFF;
    const std::uint32_t green = (argb >> 8) & 0xFF;
    const std::uint32_t blue = argb & 0xFF;
    return blue << 16 | green << 8 | red;
}

Bytes ComposeGradientImage(ByteView image, std::optional<int> band, std::uint32_t colour, int mode,
                           const Text& fileName) {
    GdipImage source;
    const bool loaded = fileName.empty() ? source.LoadFromBytes(image) : source.LoadFromFile(fileName);
    if (!loaded) return {};
    const SizeF natural = source.GetDimension();
    const int w = TruncToInt(std::floor(natural.width));
    const int h = TruncToInt(std::floor(natural.height));
    GdipBitmap canvas;
    if (!canvas.CreateBlank(w, h, kPixelFormat32bppArgb)) return {};
    {
        GdipGraphics graphics;
        graphics.CreateFromImage(canvas);
        graphics.SetCompositingQuality(gdip_mode::kCompositingGammaCorrected);
        graphics.DrawImageRect(source, 0, 0, static_cast<float>(w), static_cast<float>(h));
        const int b = band ? *band : TruncToInt(std::floor(w * 0.3));
        const float fw = static_cast<float>(w);
        const float fh = static_cast<float>(h);
        const float fb = static_cast<float>(b);
        const std::uint32_t opaque = RgbToArgb(colour, 255);
        if (mode != 0) {
            const int x0 = TruncToInt(static_cast<double>(w) - b);
            FillGradient(graphics, RectF{static_cast<float>(x0 + 1), 0, fb, fh}, PointF{static_cast<float>(x0), 0},
                         PointF{fw, 0}, kTransparentWhite, opaque);
        } else {
            FillGradient(graphics, RectF{0, 0, fb, fh}, PointF{0, 0}, PointF{fb, 0}, opaque, kTransparentWhite);
        }
        const int y0 = TruncToInt(static_cast<double>(h) - b);
        FillGradient(graphics, RectF{0, static_cast<float>(y0 + 1), fw, fb}, PointF{0, static_cast<float>(y0)},
                     PointF{0, fh}, RgbToArgb(colour, 0), opaque);
    }
    return canvas.SaveToBytes(Text(kImageFormatPng));
}
