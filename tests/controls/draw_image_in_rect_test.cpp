/*
 * Tests DrawImageInRect with a 20 x 10 image, half red and half blue, in the rectangle (10, 10,
 * 60, 40) of an 80 x 60 surface. Each layout case is drawn from the image bytes and again from a
 * picture made by PrepareBackgroundPicture. Sample points are then checked for red, blue or an
 * untouched zero pixel. Further tests cover tinting, a nine-slice skin that clips the image and is
 * drawn over it, PrepareBackgroundPicture on empty and turned input, and that no surface or GDI
 * object outlives a draw. Every check uses a fresh Canvas, so nothing drawn for one case shows in
 * the next.
 */
#include "skin/controls/draw_image_in_rect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_image.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/nine_slice_image.h"
#include "skin/render/surface.h"
#include "tests/form/surface_pixels.h"

namespace {

using surface_pixels::Alpha;
using surface_pixels::Near;
using surface_pixels::PixelAt;

// Opaque ARGB colours. At alpha 255 a premultiplied surface pixel equals its straight colour, so
// these can be compared exactly with what PixelAt reads.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kMagenta = 0xFFFF00FF;

// A PNG painted pixel by pixel (ARGB).
template <class ColourAt>
Bytes PaintedPng(int width, int height, ColourAt colourAt) {
    // One 32-bit value per pixel, rows packed with no padding. This matches the stride of width *
    // 4 given below, so pixels[y * width + x] is pixel (x, y).
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y * width + x)] = colourAt(x, y);
    GdipBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateFromScan0(width, height, width * 4, kPixelFormat32bppArgb, pixels.data()));
    return bitmap.SaveToBytes(Text(kImageFormatPng));
}

// 20 x 10: the left half red, the right half blue, so stretching and tiling tell apart.
Bytes HalvesPng() {
    // Columns 0..9 are red and 10..19 are blue.
    return PaintedPng(20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
}

// An 80 x 60 surface with a graphics on it; the rectangle laid out is (10, 10, 60, 40).
struct Canvas {
    // A fresh surface reads 0 everywhere, which is what the empty points of each case expect.
    Surface surface{CreateBitmapDC(80, 60)};
    GdipGraphics graphics;
    Canvas() { EXPECT_TRUE(graphics.CreateFromHdc(surface.get())); }
    std::uint32_t At(int x, int y) {
        // GDI+ may hold drawing back, so it is flushed before every read or the surface could
        // still show its old pixels.
        graphics.Flush();
        return PixelAt(surface.get(), x, y);
    }
};

// The image is 20 x 10 in a rectangle spanning x 10..69 and y 10..49. TopRight puts it at x
// 50..69. Centre offsets it by (60 - 20) / 2 = 20 and (40 - 10) / 2 = 15, giving x 30..49 and y
// 25..34. Stretch scales it 3 x and 4 x, so red covers x 10..39 and blue x 40..69. Tile repeats it
// every 20 columns from x 10, so (50, 45) falls at 40 % 20 = 0, which is red.
struct LayoutCase {
    const char* name;
    ImageLayout layout;
    // Points that show red, blue, and nothing.
    std::vector<POINT> red, blue, empty;
};

// Each layout with the decoded image and with a prepared picture (layouts other than Tile blend it).
const LayoutCase kLayouts[] = {
    {"TopLeft", ImageLayout::TopLeft, {{10, 10}, {19, 19}}, {{20, 10}, {29, 19}}, {{30, 10}, {10, 20}}},
    {"TopRight", ImageLayout::TopRight, {{50, 10}, {59, 19}}, {{60, 10}, {69, 19}}, {{49, 10}, {60, 20}}},
    {"Centre", ImageLayout::Centre, {{30, 25}, {39, 34}}, {{40, 25}, {49, 34}}, {{29, 25}, {40, 35}}},
    // Scaled three and four times (the edges of a scaled picture are blended, so inner points).
    {"Stretch", ImageLayout::Stretch, {{12, 12}, {36, 46}}, {{43, 12}, {67, 46}}, {{71, 30}, {30, 51}}},
    // Tiles of 20 from the rectangle's corner: red, blue, red... in every row of tiles.
    {"Tile", ImageLayout::Tile, {{10, 10}, {30, 22}, {50, 45}}, {{20, 10}, {40, 22}, {69, 49}}, {{70, 30}, {30, 50}}},
};

// Red and blue allow a tolerance of 3 for edge blending. Empty points must be exactly 0, meaning
// nothing at all was drawn there.
void ExpectLayout(Canvas& canvas, const LayoutCase& c) {
    for (const POINT& p : c.red) EXPECT_TRUE(Near(canvas.At(p.x, p.y), kRed, 3)) << p.x << "," << p.y;
    for (const POINT& p : c.blue) EXPECT_TRUE(Near(canvas.At(p.x, p.y), kBlue, 3)) << p.x << "," << p.y;
    for (const POINT& p : c.empty) EXPECT_EQ(canvas.At(p.x, p.y), 0u) << p.x << "," << p.y;
}

}  // namespace

TEST(DrawImageInRect, EachLayoutPlacesTheDecodedImage) {
    const Bytes png = HalvesPng();
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        // No prepared picture is given, so the image bytes themselves are decoded and drawn.
        DrawImageInRect(canvas.graphics, {.x = 10, .y = 10, .width = 60, .height = 40, .image = png, .layout = c.layout});
        ExpectLayout(canvas, c);
    }
}

TEST(DrawImageInRect, APreparedPictureIsLaidOutTheSameWay) {
    const Bytes png = HalvesPng();
    int width = 0;
    int height = 0;
    // The natural size of the picture comes back through the two out-parameters, and the test then
    // passes it on with the picture.
    const Surface prepared = PrepareBackgroundPicture(png, width, height);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 10);
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        // The prepared picture, its size and the target surface go in together. The same points as
        // for the decoded image must match.
        DrawImageInRect(canvas.graphics, {.x = 10,
                                          .y = 10,
                                          .width = 60,
                                          .height = 40,
                                          .image = png,
                                          .layout = c.layout,
                                          .prepared = prepared.get(),
                                          .preparedWidth = width,
                                          .preparedHeight = height,
                                          .target = canvas.surface.get()});
        ExpectLayout(canvas, c);
    }
}

// Layout value 5 lies outside the five cases above. The tint still has to fill the rectangle.
TEST(DrawImageInRect, ALayoutOutsideTheFiveDrawsNoImageButStillTints) {
    Canvas canvas;
    DrawImageInRect(canvas.graphics, {.x = 10,
                                      .y = 10,
                                      .width = 60,
                                      .height = 40,
                                      .tintColour = 0x00FF00,
                                      .tintAlpha = 255,
                                      .image = HalvesPng(),
                                      .layout = static_cast<ImageLayout>(5)});
    // Green sits in the middle byte, so 0x00FF00 means the same in Windows and ARGB order and can
    // be compared with kGreen. The point (9, 9) lies just outside the rectangle.
    EXPECT_EQ(canvas.At(12, 12), kGreen);
    EXPECT_EQ(canvas.At(9, 9), 0u);
}

// Tint colours are in Windows 0x00BBGGRR order. A blue tint at alpha 128 over opaque red therefore
// leaves red near 255 * 127 / 255 = 127 and blue near 128, with alpha still 255.
TEST(DrawImageInRect, AHalfTransparentTintLetsTheImageShowThrough) {
    Canvas canvas;
    DrawImageInRect(canvas.graphics, {.x = 10,
                                      .y = 10,
                                      .width = 60,
                                      .height = 40,
                                      .tintColour = 0xFF0000,   // blue
                                      .tintAlpha = 128,
                                      .image = surface_pixels::SolidPng(20, 10, kRed),
                                      .layout = ImageLayout::TopLeft});
    const std::uint32_t overImage = canvas.At(12, 12);
    EXPECT_EQ(Alpha(overImage), 255);
    EXPECT_NEAR(static_cast<int>((overImage >> 16) & 0xFF), 127, 3);
    EXPECT_NEAR(static_cast<int>(overImage & 0xFF), 128, 3);
    // Beside the image the tint alone, half transparent (premultiplied).
    EXPECT_TRUE(Near(canvas.At(50, 40), 0x80000080u, 3));
}

// Either tint alpha 0 or a negative colour turns tinting off. Since no image is given either, the
// rectangle stays 0.
TEST(DrawImageInRect, WithoutTintAlphaOrWithANegativeColourNothingIsTinted) {
    for (const auto& [colour, alpha] : {std::pair{0x00FF00, 0}, std::pair{-1, 255}}) {
        Canvas canvas;
        DrawImageInRect(canvas.graphics, {.x = 10, .y = 10, .width = 60, .height = 40, .tintColour = colour, .tintAlpha = alpha});
        EXPECT_EQ(canvas.At(30, 30), 0u);
    }
}

// The skin is transparent except for a green pixel at its top-left. A border of 5 on the rectangle
// x 10..69, y 10..49 leaves the inner area x 15..64, y 15..44 for the image.
TEST(DrawImageInRect, ALoadedSkinClipsTheImageInsideItsBorderAndIsDrawnLast) {
    // A skin of one green colour without markers, border width 5, square corners.
    NineSliceImage skin;
    ASSERT_TRUE(skin.Load(PaintedPng(6, 6, [](int x, int y) { return x == 0 && y == 0 ? kGreen : 0u; }),
                          std::nullopt, std::nullopt, std::nullopt, /*cornerSize=*/0, /*borderWidth=*/5));
    const Bytes red = surface_pixels::SolidPng(80, 60, kRed);
    // The decoded path and the prepared path must both clip the same way.
    for (bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "decoded");
        int width = 0;
        int height = 0;
        const Surface picture = PrepareBackgroundPicture(red, width, height);
        Canvas canvas;
        DrawImageInRect(canvas.graphics, {.x = 10,
                                          .y = 10,
                                          .width = 60,
                                          .height = 40,
                                          .image = red,
                                          .layout = ImageLayout::Stretch,
                                          .skin = &skin,
                                          .prepared = prepared ? picture.get() : nullptr,
                                          .preparedWidth = width,
                                          .preparedHeight = height,
                                          .target = canvas.surface.get()});
        // Inside the border the image; in the border nothing but the skin's own pixels.
        EXPECT_EQ(canvas.At(15, 15), kRed);
        // This is the inner area's bottom-right corner, the last pixel inside the border.
        EXPECT_EQ(canvas.At(64, 44), kRed);
        // These two points lie in the left and right border bands, at x 12 and x 67.
        EXPECT_NE(canvas.At(12, 30), kRed);
        EXPECT_NE(canvas.At(67, 30), kRed);
        // The skin, drawn whole at its natural size at the rectangle's corner, lies over the image.
        EXPECT_EQ(canvas.At(10, 10), kGreen);
        // The skin records where it was placed: at the rectangle's left edge, 59 wide.
        EXPECT_EQ(skin.DestX(), 10);
        EXPECT_EQ(skin.DestWidth(), 59);
    }
}

// Empty bytes give a null surface. The sizes are also reset to 0, even though they held 7 on
// entry.
TEST(PrepareBackgroundPicture, EmptyBytesGiveNoSurface) {
    int width = 7;
    int height = 7;
    EXPECT_FALSE(PrepareBackgroundPicture({}, width, height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

// A 40 x 40 square turned by 45 degrees keeps its box size. Its centre stays magenta while the
// box's corners fall outside the turned square and read 0.
TEST(PrepareBackgroundPicture, ATurnedPictureKeepsItsSizeAndLosesItsCorners) {
    int width = 0;
    int height = 0;
    const Surface turned = PrepareBackgroundPicture(surface_pixels::SolidPng(40, 40, kMagenta), width, height, 45.0f);
    ASSERT_TRUE(turned);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 40);
    EXPECT_EQ(PixelAt(turned.get(), 20, 20), kMagenta);
    EXPECT_EQ(PixelAt(turned.get(), 1, 1), 0u);
}

// The counts are taken before the inner scope, so the skin, prepared picture and canvases are all
// destroyed before they are compared. Each layout is drawn with tint, skin and prepared picture
// together, covering every resource path at once.
TEST(DrawImageInRect, LeavesNoGdiObjectOrSurfaceBehind) {
    const int surfaces = LiveSurfaceCount();
    const int objects = LiveGdiObjectCount();
    {
        NineSliceImage skin;
        skin.Load(surface_pixels::SolidPng(6, 6, kGreen), std::nullopt, std::nullopt, std::nullopt, 4, 2);
        const Bytes png = HalvesPng();
        int width = 0;
        int height = 0;
        const Surface prepared = PrepareBackgroundPicture(png, width, height);
        for (const LayoutCase& c : kLayouts) {
            Canvas canvas;
            DrawImageInRect(canvas.graphics, {.x = 10,
                                              .y = 10,
                                              .width = 60,
                                              .height = 40,
                                              .tintColour = 0,
                                              .tintAlpha = 20,
                                              .image = png,
                                              .layout = c.layout,
                                              .skin = &skin,
                                              .prepared = prepared.get(),
                                              .preparedWidth = width,
                                              .preparedHeight = height,
                                              .target = canvas.surface.get()});
        }
    }
    EXPECT_EQ(LiveSurfaceCount(), surfaces);
    EXPECT_EQ(LiveGdiObjectCount(), objects);
}
