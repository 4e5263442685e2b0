/*
 * Tests the background-image helpers: HasSliceMarkers, which looks for opaque magenta in a PNG's
 * second row or column; DecodeBackgroundImage, whose single decode must agree with that scan and
 * with a separately created bitmap surface; SplitColourAlpha; SampleImageColour; and
 * ComposeGradientImage. MakeImage builds test images on the fly by filling a GDI+ bitmap, marking
 * chosen pixels and encoding it in a chosen format. Decode turns the encoded bytes back into a
 * bitmap for pixel checks. The gradient tests use a 100x50 blue source and read channels by shift,
 * so red is bits 16 to 23 of an ARGB pixel.
 */
#include "skin/form/background_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "gdip/gdip_bitmap.h"
#include "platform/files.h"
#include "skin/render/image_surface.h"
#include "tests/form/surface_pixels.h"
#include "tests/support/test_support.h"

namespace {

// Opaque magenta in GDI+ ARGB order, the only marker colour the scan accepts.
constexpr std::uint32_t kMagenta = 0xFFFF00FF;
constexpr char kImageFormatJpeg[] = "{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}";

// An encoded image of the size, every pixel `fill` except the given ones.
Bytes MakeImage(int width, int height, std::uint32_t fill, const std::vector<std::pair<int, int>>& marked = {},
                const char* format = kImageFormatPng, std::uint32_t mark = kMagenta) {
    GdipBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateBlank(width, height));
    // Every pixel is filled first, so an unmarked image holds no magenta unless the fill is
    // magenta.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, fill);
    for (const auto& [x, y] : marked) bitmap.SetPixel(x, y, mark);
    // EXPECT_FALSE on empty bytes reports an encoder failure without stopping the test.
    Bytes bytes = bitmap.SaveToBytes(Text(format));
    EXPECT_FALSE(bytes.empty());
    return bytes;
}

// A decoded image to read pixels from.
GdipBitmap Decode(const Bytes& bytes) {
    GdipBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateFromBytes(bytes));
    return bitmap;
}

BITMAP BitmapOf(HDC surface) {
    BITMAP bitmap{};
    // Reads the bitmap currently selected into the DC, which gives its size and bits per pixel.
    GetObjectA(GetCurrentObject(surface, OBJ_BITMAP), sizeof bitmap, &bitmap);
    return bitmap;
}

int Channel(std::uint32_t argb, int shift) {
    // Shift 16 gives red, 0 gives blue and 24 gives alpha; for example 0xFF336699 gives 0x33 at
    // shift 16.
    return static_cast<int>((argb >> shift) & 0xFF);
}

TEST(HasSliceMarkers, MarkerPositionsInTheSecondRowAndColumn) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<std::pair<int, int>> marked;
        int expected;
    };
    // Only row 1 and column 1 are scanned. Pixels in row 0, column 0 or row 2 do not count, and an
    // image one pixel high or wide has no second row or column.
    const Case cases[] = {
        {"no marker", 20, 12, {}, 0},
        {"only at (0, 1)", 20, 12, {{0, 1}}, 0},
        {"only at (1, 0)", 20, 12, {{1, 0}}, 0},
        {"at (5, 1)", 20, 12, {{5, 1}}, 1},
        {"at (1, 7)", 20, 12, {{1, 7}}, 1},
        {"last column of row 1", 20, 12, {{19, 1}}, 1},
        {"last row of column 1", 20, 12, {{1, 11}}, 1},
        {"middle of an odd row", 21, 12, {{10, 1}}, 1},
        {"in the third row only", 20, 12, {{5, 2}}, 0},
        {"one pixel high", 20, 1, {{5, 0}}, 0},
        {"one pixel wide", 1, 20, {{0, 5}}, 0},
    };
    for (const Case& c : cases) {
        // The grey fill 0xFF808080 is never taken for a marker.
        EXPECT_EQ(HasSliceMarkers(MakeImage(c.width, c.height, 0xFF808080, c.marked)), c.expected) << c.what;
    }
}

TEST(HasSliceMarkers, NearMagentaAndTranslucentMagentaAreNoMarkers) {
    // Red one step off, or the right colour at half alpha, is rejected, so the match is exact on
    // all four channels.
    EXPECT_EQ(HasSliceMarkers(MakeImage(20, 12, 0xFF808080, {{5, 1}}, kImageFormatPng, 0xFFFE00FF)), 0);
    EXPECT_EQ(HasSliceMarkers(MakeImage(20, 12, 0xFF808080, {{5, 1}}, kImageFormatPng, 0x80FF00FF)), 0);
}

TEST(HasSliceMarkers, OnlyPngImagesCount) {
    // The same marked pixels, losslessly, in a format that is not PNG.
    EXPECT_EQ(HasSliceMarkers(MakeImage(20, 12, 0xFF808080, {{5, 1}}, kImageFormatBmp)), 0);
    // A solid magenta image in another format also gives 0, as do bytes that do not decode and no
    // bytes at all.
    EXPECT_EQ(HasSliceMarkers(MakeImage(4, 4, kMagenta, {}, kImageFormatJpeg)), 0);
    const Bytes junk = {1, 2, 3, 4, 5};
    EXPECT_EQ(HasSliceMarkers(junk), 0);
    EXPECT_EQ(HasSliceMarkers(ByteView{}), 0);
}

TEST(HasSliceMarkers, SizeLimitIsInclusive) {
    // Trailing bytes after the image's end leave the picture as it is and only add to the count.
    Bytes marked = MakeImage(20, 12, 0xFF808080, {{5, 1}});
    ASSERT_LT(marked.size(), kMaxSliceMarkedImageBytes);
    // Padding to exactly kMaxSliceMarkedImageBytes still passes; one more byte makes the scan
    // answer 0 though the pixels are unchanged.
    marked.resize(kMaxSliceMarkedImageBytes, 0);
    EXPECT_EQ(HasSliceMarkers(marked), 1);
    marked.push_back(0);
    EXPECT_EQ(HasSliceMarkers(marked), 0);
}

// One decode answers what the marker scan and a picture made from the bytes answer, image by image.
TEST(DecodeBackgroundImage, AnswersTheMarkerScanAndThePictureOfSeparateDecodes) {
    Bytes oversized = MakeImage(20, 12, 0xFF808080, {{5, 1}});
    oversized.resize(kMaxSliceMarkedImageBytes + 1, 0);
    struct Case {
        const char* what;
        Bytes image;
    };
    const Case cases[] = {
        {"a marked PNG", MakeImage(20, 12, 0xFF808080, {{5, 1}})},
        {"a plain PNG with translucent pixels", MakeImage(9, 7, 0x80402010, {{2, 2}}, kImageFormatPng, 0x40FF0000)},
        {"a marked PNG over the size limit", oversized},
        {"a marked BMP", MakeImage(20, 12, 0xFF808080, {{5, 1}}, kImageFormatBmp)},
        {"bytes that are no image", Bytes{1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedBackground decoded = DecodeBackgroundImage(c.image);
        EXPECT_EQ(decoded.hasMarkers, HasSliceMarkers(c.image));
        // The reference surface comes from CreateBitmapDC over the same bytes, so decoded.picture
        // must match it in size, depth and pixels, even for the junk bytes.
        const Surface separate(CreateBitmapDC(0, 0, c.image));
        ASSERT_TRUE(decoded.picture);
        const BITMAP one = BitmapOf(decoded.picture.get());
        const BITMAP other = BitmapOf(separate.get());
        EXPECT_EQ(one.bmWidth, other.bmWidth);
        EXPECT_EQ(one.bmHeight, other.bmHeight);
        EXPECT_EQ(one.bmBitsPixel, other.bmBitsPixel);
        // Pixels are compared only when both surfaces are 32 bits deep; otherwise size and depth
        // are the whole check.
        if (one.bmBitsPixel == 32 && other.bmBitsPixel == 32) {
            EXPECT_EQ(surface_pixels::AllPixels(decoded.picture.get()), surface_pixels::AllPixels(separate.get()));
        }
    }
    EXPECT_FALSE(DecodeBackgroundImage(ByteView{}).picture) << "no bytes, no picture";
}

TEST(SplitColourAlpha, SwapsRedAndBlueAndHandsTheAlphaOut) {
    struct Case {
        std::uint32_t argb, colour;
        int alpha;
    };
    // 0x80112233 splits into alpha 0x80 and colour 0x00332211: the low three bytes are reversed
    // and the top byte is dropped.
    const Case cases[] = {
        {0x80112233, 0x00332211, 0x80}, {0xFF000000, 0, 255}, {0x00FFFFFF, 0x00FFFFFF, 0}, {0xFFFF0000, 0xFF, 255},
    };
    for (const Case& c : cases) {
        int alpha = -1;
        EXPECT_EQ(SplitColourAlpha(c.argb, alpha), c.colour) << std::hex << c.argb;
        EXPECT_EQ(alpha, c.alpha);
    }
}

TEST(SampleImageColour, ASingleColourImageGivesThatColour) {
    Bytes image = MakeImage(16, 9, 0xFF336699);
    // The ARGB fill 0xFF336699 comes back as 0x00996633, red and blue swapped as in
    // SplitColourAlpha.
    EXPECT_EQ(SampleImageColour(image), 0x00996633u);
    Bytes bmpRed = MakeImage(8, 8, 0xFFFF0000, {}, kImageFormatBmp);
    EXPECT_EQ(SampleImageColour(bmpRed), 0x000000FFu);
}

TEST(SampleImageColour, AFileReplacesTheCallersBytes) {
    ScratchFolder folder;
    const Bytes onDisk = MakeImage(6, 6, 0xFF00FF00);
    const Text path = folder.File("sample.png");
    ASSERT_TRUE(WriteFileBytes(path, onDisk));
    Bytes image = MakeImage(6, 6, 0xFF0000FF);
    // When a path is given, the file's bytes replace the caller's buffer, so the green file wins
    // over the blue bytes and image ends equal to onDisk.
    EXPECT_EQ(SampleImageColour(image, path), 0x0000FF00u);
    EXPECT_EQ(image, onDisk);
}

// The 100x50 picture of the edge case: blue, composed with red and the defaults.
class GradientImage : public testing::Test {
protected:
    void SetUp() override {
        source_ = MakeImage(100, 50, 0xFF0000FF);
    }
    Bytes source_;
};

TEST_F(GradientImage, BandsRunOverTheLastThirtyPixelsOfBothEdges) {
    // The colour is given with red in the low byte, so 0x0000FF appears in the ARGB pixels at bits
    // 16 to 23. With no width given, the bands cover x 70 to 99 and y 20 to 49.
    const Bytes composed = ComposeGradientImage(source_, std::nullopt, 0x0000FF /* red */);
    ASSERT_FALSE(composed.empty());
    GdipBitmap image = Decode(composed);
    EXPECT_EQ(image.GetRawFormat(), kImageFormatPng);
    ASSERT_EQ(image.GetWidth(), 100);
    ASSERT_EQ(image.GetHeight(), 50);
    // Outside both bands the picture is untouched, up to x = 70 and y = 20.
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(image.GetPixel(70, 10), 0xFF0000FFu);
    EXPECT_EQ(image.GetPixel(40, 20), 0xFF0000FFu);
    // Towards the edges the colour takes over, ending in the opaque colour.
    const std::uint32_t right = image.GetPixel(99, 5);
    const std::uint32_t bottom = image.GetPixel(30, 49);
    EXPECT_GE(Channel(right, 16), 230);
    EXPECT_LE(Channel(right, 0), 25);
    EXPECT_GE(Channel(bottom, 16), 230);
    EXPECT_LE(Channel(bottom, 0), 25);
    EXPECT_EQ(right >> 24, 0xFFu);
    // Red grows steadily across the right band and down the bottom band.
    int lastRed = -1;
    // Sampling every fourth pixel inside the band checks that red never falls towards the edge.
    for (int x = 72; x < 100; x += 4) {
        const int red = Channel(image.GetPixel(x, 5), 16);
        EXPECT_GE(red, lastRed) << x;
        lastRed = red;
    }
    lastRed = -1;
    for (int y = 22; y < 50; y += 4) {
        const int red = Channel(image.GetPixel(30, y), 16);
        EXPECT_GE(red, lastRed) << y;
        lastRed = red;
    }
    // A pixel halfway across the right band is only partly blended, neither source blue nor full
    // red.
    EXPECT_GT(Channel(image.GetPixel(85, 5), 16), 40);
    EXPECT_LT(Channel(image.GetPixel(85, 5), 16), 220);
}

TEST_F(GradientImage, ModeZeroFadesOutOfTheLeftEdge) {
    // Width 20 and mode 0 put the side band at the left edge, fading from the colour at x 0 to the
    // source by x 21, while the bottom band now starts below y 30.
    const Bytes composed = ComposeGradientImage(source_, 20, 0x0000FF, 0);
    ASSERT_FALSE(composed.empty());
    GdipBitmap image = Decode(composed);
    EXPECT_GE(Channel(image.GetPixel(0, 5), 16), 230);     // opaque colour at the left edge
    EXPECT_EQ(image.GetPixel(21, 5), 0xFF0000FFu);         // past the band: untouched
    EXPECT_EQ(image.GetPixel(99, 5), 0xFF0000FFu);         // no right band in this mode
    EXPECT_EQ(image.GetPixel(50, 30), 0xFF0000FFu);        // bottom band starts below y = 30
    EXPECT_GE(Channel(image.GetPixel(50, 49), 16), 230);
}

TEST_F(GradientImage, UnreadableImageGivesNoBytes) {
    const Bytes junk = {1, 2, 3};
    // Bytes that do not decode give an empty result rather than a picture.
    EXPECT_TRUE(ComposeGradientImage(junk, std::nullopt, 0xFF).empty());
}

}  // namespace
