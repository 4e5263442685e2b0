/*
 * Tests ImageStrip, which cuts an encoded image into numbered entries starting at 1. A strip can
 * be cut at columns whose pixel in row 2 is the opaque separator colour, cut into equal widths or
 * heights, or built by adding whole byte blocks. Synthetic strips, whose pixels encode their own
 * coordinates, let ExpectExactCrops compare every entry with its source columns pixel for pixel.
 * The embedded artwork is checked against the frame widths it is expected to yield. Other tests
 * cover appending, removing, copying, clearing, out-of-range indices, undecodable bytes and frames
 * given nine-slice markers.
 */
#include "skin/controls/image_strip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gdip/gdip_bitmap.h"
#include "resources/embedded.h"
#include "skin/render/nine_slice_image.h"

namespace {


// This is the ARGB form of the Windows colour 0xFF00FF. Its red and blue bytes are equal, so the
// two byte orders agree.
constexpr std::uint32_t kMagenta = 0xFFFF00FFu;

// An opaque strip whose pixels tell where they came from (red = x, green = y).
struct Strip {
    int width, height;
    std::vector<std::uint32_t> pixels;

    // Each pixel is 0xFF, then x, then y, then 0x40. The blue byte of 0x40 keeps every pixel
    // different from both separator colours tested, and x and y stay under 256 in every strip
    // used.
    Strip(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                At(x, y) = 0xFF000000u | static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y) << 8 | 0x40u;
    }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // Returns the strip itself, so several columns can be painted in one expression.
    Strip& Column(int x, std::uint32_t argb) {
        for (int y = 0; y < height; ++y) At(x, y) = argb;
        return *this;
    }
    // Copies the pixels so that a const strip can still hand the bitmap a mutable buffer.
    Bytes Png() const {
        std::vector<std::uint32_t> copy = pixels;
        GdipBitmap bitmap;
        EXPECT_TRUE(bitmap.CreateFromScan0(width, height, width * 4, kPixelFormat32bppArgb, copy.data()));
        return bitmap.SaveToBytes(Text(kImageFormatPng));
    }
};

// Entries are numbered from 1 to Count inclusive.
std::vector<int> Widths(const ImageStrip& strip) {
    std::vector<int> widths;
    for (int i = 1; i <= strip.Count(); ++i) widths.push_back(strip.ImageWidth(i));
    return widths;
}

// Expands runs of (count, width); for example {{3, 39}, {15, 28}} becomes three 39s followed by
// fifteen 28s.
std::vector<int> Repeat(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> widths;
    for (const auto& [count, width] : runs) widths.insert(widths.end(), count, width);
    return widths;
}

// Every entry is a PNG holding exactly the strip's columns between separators; zero-width entries
// have no bytes. `source` is the decoded strip, `key` the separator colour as ARGB.
void ExpectExactCrops(const ImageStrip& strip, const GdipBitmap& source, std::uint32_t key, const std::string& what) {
    // `start` walks the source's columns: first an entry's width, then one separator column,
    // except after the last entry. For TwoSeparators, the entries cover 0..2, 4..8 and 10..13 with
    // separators at 3 and 9, and start ends at 14, the strip width.
    int start = 0;
    for (int i = 1; i <= strip.Count(); ++i) {
        const int w = strip.ImageWidth(i);
        const int h = strip.ImageHeight(i);
        EXPECT_EQ(h, source.GetHeight()) << what << " image " << i;
        const Bytes bytes = strip.ImageBytes(i);
        // A zero-width entry, such as one between two adjacent separators, carries no bytes.
        if (w == 0) {
            EXPECT_TRUE(bytes.empty()) << what << " image " << i;
        } else {
            GdipBitmap image;
            ASSERT_TRUE(image.CreateFromBytes(bytes)) << what << " image " << i;
            EXPECT_EQ(image.GetRawFormat(), Text(kImageFormatPng));
            ASSERT_EQ(image.GetWidth(), w);
            ASSERT_EQ(image.GetHeight(), h);
            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) wrong += image.GetPixel(x, y) != source.GetPixel(start + x, y);
            EXPECT_EQ(wrong, 0) << what << " image " << i << " differs from the strip";
        }
        start += w;
        if (i < strip.Count()) {
            // Row 2 is checked because it is the only row that decides a cut.
            EXPECT_EQ(source.GetPixel(start, 2), key) << what << ": a separator follows image " << i;
            ++start;
        }
    }
    EXPECT_EQ(start, source.GetWidth()) << what;
}

// ---- Synthetic strips -----------------------------------------------------------------------------

struct CutCase {
    const char* name;
    int width, height;
    std::vector<std::pair<int, std::uint32_t>> columns;  // column x painted in a colour
    // This value is in 0x00BBGGRR order, unlike the ARGB pixel values.
    std::uint32_t separator;                             // Windows colour
    std::vector<int> widths;
};

class SyntheticStrip : public testing::TestWithParam<CutCase> {};

TEST_P(SyntheticStrip, CutsAtOpaqueSeparatorColumnsOnly) {
    const CutCase& c = GetParam();
    Strip s(c.width, c.height);
    for (const auto& [x, argb] : c.columns) s.Column(x, argb);
    const Bytes png = s.Png();
    ImageStrip strip;
    // Load returns the number of entries it made.
    EXPECT_EQ(strip.Load(png, c.separator), static_cast<int>(c.widths.size()));
    EXPECT_EQ(Widths(strip), c.widths);
    EXPECT_EQ(strip.Width(), c.width);
    EXPECT_EQ(strip.Height(), c.height);
    GdipBitmap source;
    ASSERT_TRUE(source.CreateFromBytes(png));
    // Converts the Windows colour to opaque ARGB by swapping its red and blue bytes, so 0x7F007F
    // becomes 0xFF7F007F.
    const std::uint32_t key = 0xFF000000u | (c.separator & 0xFF) << 16 | (c.separator & 0xFF00) | (c.separator >> 16 & 0xFF);
    ExpectExactCrops(strip, source, key, c.name);
}

// Column 0 never starts a cut. Adjacent separators and a separator in the last column produce
// zero-width entries. Only the colour asked for cuts, so OtherSeparatorColour gives 5 + 1 + 6
// columns. A one-step miss in any channel, alpha included, does not cut. A strip of two rows has
// no row 2 and so is never cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyntheticStrip,
    testing::Values(CutCase{"NoSeparator", 10, 5, {}, 0xFF00FF, {10}},
                    CutCase{"SeparatorInColumnZero", 10, 5, {{0, kMagenta}}, 0xFF00FF, {10}},
                    CutCase{"TwoSeparators", 14, 5, {{3, kMagenta}, {9, kMagenta}}, 0xFF00FF, {3, 5, 4}},
                    CutCase{"AdjacentSeparators", 12, 5, {{3, kMagenta}, {4, kMagenta}}, 0xFF00FF, {3, 0, 7}},
                    CutCase{"LastColumn", 12, 5, {{11, kMagenta}}, 0xFF00FF, {11, 0}},
                    CutCase{"OtherSeparatorColour", 12, 4, {{5, 0xFF7F007Fu}, {8, kMagenta}}, 0x7F007F, {5, 6}},
                    CutCase{"NearMissColours", 12, 4,
                            {{2, 0xFEFF00FFu}, {4, 0xFFFE00FFu}, {6, 0xFFFF01FFu}, {8, 0xFFFF00FEu}}, 0xFF00FF, {12}},
                    CutCase{"LowerThanThreeRows", 12, 2, {{5, kMagenta}}, 0xFF00FF, {12}}),
    [](const auto& info) { return std::string(info.param.name); });

// With the default colour, only the column-8 separator counts, giving 8 + 1 + 3 = 12 columns.
TEST(ImageStrip, OnlyPixelRowTwoDecides) {
    Strip s(12, 6);
    s.At(4, 0) = s.At(4, 1) = s.At(4, 3) = kMagenta;  // not in row 2
    s.At(8, 2) = kMagenta;                             // row 2 only
    ImageStrip strip;
    EXPECT_EQ(strip.Load(s.Png()), 2);
    EXPECT_EQ(Widths(strip), (std::vector<int>{8, 3}));
}

// The column-0 separator is not removed; its pixels remain in the first entry's bytes.
TEST(ImageStrip, SeparatorPixelsOfColumnZeroStayInTheFirstImage) {
    Strip s(6, 4);
    s.Column(0, kMagenta);
    ImageStrip strip;
    ASSERT_EQ(strip.Load(s.Png()), 1);
    GdipBitmap first;
    ASSERT_TRUE(first.CreateFromBytes(strip.ImageBytes(1)));
    EXPECT_EQ(first.GetPixel(0, 2), kMagenta);
}

// ---- The embedded artwork -----------------------------------------------------------------------

struct AssetCase {
    const char* name;
    const ByteView* bytes;
    std::uint32_t separator;
    std::vector<int> widths;
    int height;
};

class EmbeddedStrip : public testing::TestWithParam<AssetCase> {};

// The width of each entry, the height of each entry, and the separator pixel between entries must
// all match the decoded artwork.
TEST_P(EmbeddedStrip, CutsIntoItsFramesPixelForPixel) {
    const AssetCase& c = GetParam();
    ImageStrip strip;
    EXPECT_EQ(strip.Load(*c.bytes, c.separator), static_cast<int>(c.widths.size()));
    EXPECT_EQ(Widths(strip), c.widths);
    for (int i = 1; i <= strip.Count(); ++i) EXPECT_EQ(strip.ImageHeight(i), c.height) << i;
    GdipBitmap source;
    ASSERT_TRUE(source.CreateFromBytes(*c.bytes));
    EXPECT_EQ(strip.Width(), source.GetWidth());
    EXPECT_EQ(strip.Height(), c.height);
    // The same Windows-to-ARGB byte swap as in the synthetic cases.
    const std::uint32_t key = 0xFF000000u | (c.separator & 0xFF) << 16 | (c.separator & 0xFF00) | (c.separator >> 16 & 0xFF);
    ExpectExactCrops(strip, source, key, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, EmbeddedStrip,
    testing::Values(AssetCase{"TitleButtons0", &embedded::titleButtonStrip0, 0x7F007F, Repeat({{26, 28}, {4, 42}}), 20},
                    AssetCase{"TitleButtons1", &embedded::titleButtonStrip1, 0xFF00FF, Repeat({{3, 39}, {15, 28}}), 20},
                    AssetCase{"CheckBoxGlyphs", &embedded::checkBoxGlyphs, 0xFF00FF, Repeat({{6, 21}}), 16},
                    AssetCase{"MessageBoxButtonSkin", &embedded::messageBoxButtonSkin, 0x7F007F, Repeat({{3, 13}}), 24},
                    AssetCase{"MessageBoxIcons", &embedded::messageBoxIcons, 0xFF00FF, Repeat({{4, 47}}), 57}),
    [](const auto& info) { return std::string(info.param.name); });

// Each 13 x 24 button face cut from the strip is loaded as a nine-slice image, and the slice
// geometry taken from its markers is checked.
TEST(ImageStrip, MessageBoxButtonFacesSliceIntoNineParts) {
    ImageStrip strip;
    ASSERT_EQ(strip.Load(embedded::messageBoxButtonSkin, 0x7F007F), 3);
    for (int i = 1; i <= 3; ++i) {
        NineSliceImage face;
        ASSERT_TRUE(face.Load(strip.ImageBytes(i)));
        EXPECT_EQ(face.NormalSize().width, 13);
        EXPECT_EQ(face.NormalSize().height, 24);
        const auto& s = face.Normal().slices;
        EXPECT_FALSE(face.Normal().whole);
        EXPECT_EQ(s[kSliceTopLeft].width, 5);
        EXPECT_EQ(s[kSliceTopLeft].height, 10);
        EXPECT_EQ(s[kSliceCentre].x, 6);
        EXPECT_EQ(s[kSliceCentre].y, 11);
        EXPECT_EQ(s[kSliceCentre].width, 1);
        EXPECT_EQ(s[kSliceCentre].height, 2);
        EXPECT_EQ(s[kSliceBottomRight].x, 8);
        EXPECT_EQ(s[kSliceBottomRight].y, 14);
    }
}

// Before any load the colour is 0. A Load without a colour goes back to 0xFF00FF. That colour
// never appears in this strip, so it yields one entry covering 26 * 28 + 4 * 42 + 29 separators =
// 925 columns.
TEST(ImageStrip, LoadWithoutColourUsesTheDefaultNotTheLastOne) {
    ImageStrip strip;
    EXPECT_EQ(strip.SeparatorColour(), 0u);
    EXPECT_EQ(strip.Load(embedded::titleButtonStrip0, 0x7F007F), 30);
    EXPECT_EQ(strip.SeparatorColour(), 0x7F007Fu);
    EXPECT_EQ(strip.Load(embedded::titleButtonStrip0), 1);
    EXPECT_EQ(strip.SeparatorColour(), 0xFF00FFu);
    EXPECT_EQ(strip.ImageWidth(1), 925);
}

// Cut appends to the entries instead of replacing them, giving 6 + 4 = 10. Width and Height follow
// the last strip cut: 4 * 47 + 3 separators = 191 for the icons, not the sum of both strips.
TEST(ImageStrip, CutAppendsToEarlierEntries) {
    ImageStrip strip;
    ASSERT_EQ(strip.Load(embedded::checkBoxGlyphs), 6);
    EXPECT_EQ(strip.Cut(embedded::messageBoxIcons), 10);
    EXPECT_EQ(strip.Width(), 191);
    EXPECT_EQ(strip.Height(), 57);
    EXPECT_EQ(strip.ImageWidth(6), 21);
    EXPECT_EQ(strip.ImageWidth(7), 47);
    EXPECT_EQ(strip.Cut(ByteView{}), 0);
    EXPECT_EQ(strip.Count(), 10) << "empty bytes change nothing";
}

// Removing the first 28-wide entry gives 925 - 28 = 897. The height drops to 0. Indices 0 and 30
// are out of range for 29 entries.
TEST(ImageStrip, RemoveShrinksCountWidthAndHeight) {
    ImageStrip strip;
    ASSERT_EQ(strip.Load(embedded::titleButtonStrip0, 0x7F007F), 30);
    const Bytes second = strip.ImageBytes(2);
    EXPECT_TRUE(strip.Remove(1));
    EXPECT_EQ(strip.Count(), 29);
    EXPECT_EQ(strip.Width(), 897);
    EXPECT_EQ(strip.Height(), 0);
    EXPECT_EQ(strip.ImageBytes(1), second) << "later entries move up";
    EXPECT_FALSE(strip.Remove(0));
    EXPECT_FALSE(strip.Remove(30));
    EXPECT_EQ(strip.Count(), 29);
}

// With 4 entries, indices -1, 0 and 5 all fall outside 1..4.
TEST(ImageStrip, OutOfRangeIndicesAnswerNothing) {
    ImageStrip strip;
    ASSERT_EQ(strip.Load(embedded::messageBoxIcons), 4);
    for (int index : {-1, 0, 5}) {
        EXPECT_TRUE(strip.ImageBytes(index).empty()) << index;
        EXPECT_EQ(strip.ImageWidth(index), 0) << index;
        EXPECT_EQ(strip.ImageHeight(index), 0) << index;
    }
}

// Empty bytes are not added, so the next Add still returns 1. The width sums only the decoded
// widths, 13 + 253; the undecodable block counts 0 wide but keeps its bytes.
TEST(ImageStrip, AddKeepsTheBytesAndGrowsTheWidth) {
    ImageStrip strip;
    EXPECT_EQ(strip.Add(ByteView{}), 0);
    EXPECT_EQ(strip.Add(embedded::checkMarkImage), 1);
    EXPECT_EQ(strip.Add(embedded::installFaceHover), 2);
    const Bytes junk{1, 2, 3};
    EXPECT_EQ(strip.Add(junk), 3);
    EXPECT_EQ(strip.Width(), 13 + 253);
    EXPECT_EQ(strip.Height(), 0) << "adding leaves the height alone";
    const Bytes jpeg = strip.ImageBytes(2);
    EXPECT_TRUE(std::equal(jpeg.begin(), jpeg.end(), embedded::installFaceHover.begin(),
                           embedded::installFaceHover.end()));
    EXPECT_EQ(strip.ImageHeight(2), 62);
    EXPECT_EQ(strip.ImageBytes(3), junk);
    EXPECT_EQ(strip.ImageWidth(3), 0);
}

// Clearing the original leaves the copy's entries, bytes and colour unchanged.
TEST(ImageStrip, CopiesAreDeepAndClearRestoresTheDefaultColour) {
    ImageStrip strip;
    ASSERT_EQ(strip.Load(embedded::messageBoxButtonSkin, 0x7F007F), 3);
    const ImageStrip copy = strip;
    strip.Clear();
    EXPECT_EQ(strip.Count(), 0);
    EXPECT_EQ(strip.Width(), 0);
    EXPECT_EQ(strip.Height(), 0);
    EXPECT_EQ(strip.SeparatorColour(), 0xFF00FFu);
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.SeparatorColour(), 0x7F007Fu);
    EXPECT_FALSE(copy.ImageBytes(3).empty());
}

// Undecodable bytes still become one zero-width entry with no bytes when cut at separators. The
// fixed-size cuts make nothing from them, and empty bytes make nothing at all.
TEST(ImageStrip, UndecodableBytes) {
    const Bytes junk{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    ImageStrip strip;
    EXPECT_EQ(strip.Load(junk), 1);
    EXPECT_EQ(strip.ImageWidth(1), 0);
    EXPECT_TRUE(strip.ImageBytes(1).empty());
    EXPECT_EQ(strip.CutHorizontal(junk, 4), 0);
    EXPECT_EQ(strip.CutVertical(junk, 4), 0);
    EXPECT_EQ(strip.Load(ByteView{}), 0);
}

// ---- Fixed-size cuts ----------------------------------------------------------------------------

TEST(ImageStrip, CutHorizontalInEqualWidths) {
    // The coordinate pixels let each frame's content be traced back to its offset in the strip.
    Strip s(30, 6);
    const Bytes png = s.Png();
    ImageStrip strip;
    strip.Add(embedded::checkMarkImage);
    // A fixed-size cut replaces the added entry instead of appending to it.
    EXPECT_EQ(strip.CutHorizontal(png, 10), 3) << "earlier entries are dropped";
    EXPECT_EQ(Widths(strip), (std::vector<int>{10, 10, 10}));
    GdipBitmap third;
    ASSERT_TRUE(third.CreateFromBytes(strip.ImageBytes(3)));
    // Frame 3 starts at strip column 2 * 10 = 20.
    EXPECT_EQ(third.GetPixel(0, 5), s.At(20, 5));
    EXPECT_EQ(third.GetPixel(9, 0), s.At(29, 0));

    // A last frame past the edge is still an entry, without bytes.
    EXPECT_EQ(strip.CutHorizontal(png, 12), 3);
    // 30 columns in frames of 12 give three frames; the third, spanning 24..35, runs past the
    // edge.
    EXPECT_EQ(Widths(strip), (std::vector<int>{12, 12, 12}));
    EXPECT_EQ(strip.ImageHeight(3), 6);
    EXPECT_FALSE(strip.ImageBytes(2).empty());
    EXPECT_TRUE(strip.ImageBytes(3).empty());
}

// 12 rows in frames of 4 give three frames, each 5 wide.
TEST(ImageStrip, CutVerticalInEqualHeights) {
    Strip s(5, 12);
    const Bytes png = s.Png();
    ImageStrip strip;
    EXPECT_EQ(strip.CutVertical(png, 4), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(strip.ImageWidth(i), 5);
        EXPECT_EQ(strip.ImageHeight(i), 4);
    }
    GdipBitmap second;
    ASSERT_TRUE(second.CreateFromBytes(strip.ImageBytes(2)));
    // Frame 2 starts at strip row 4, so its row 0 is strip row 4.
    EXPECT_EQ(second.GetPixel(3, 0), s.At(3, 4));
    EXPECT_EQ(second.GetPixel(4, 3), s.At(4, 7));
}

// Sizes below 1 return 0 and leave the strip empty.
TEST(ImageStrip, FrameSizeBelowOneCutsNothing) {
    const Bytes png = Strip(8, 8).Png();
    ImageStrip strip;
    for (int size : {0, -3}) {
        EXPECT_EQ(strip.CutHorizontal(png, size), 0) << size;
        EXPECT_EQ(strip.CutVertical(png, size), 0) << size;
        EXPECT_EQ(strip.Count(), 0);
    }
}

// Asking for markers paints magenta beside the frame's middle column 10 and middle row 8, in row 1
// and column 1. NineSliceImage then finds a 1 x 1 centre slice at (10, 8). Every other pixel stays
// the strip's own.
TEST(ImageStrip, MarkedFramesSliceThroughTheirMiddle) {
    Strip s(40, 16);
    ImageStrip strip;
    ASSERT_EQ(strip.CutHorizontal(s.Png(), 20, true), 2);
    for (int i = 1; i <= 2; ++i) {
        GdipBitmap frame;
        ASSERT_TRUE(frame.CreateFromBytes(strip.ImageBytes(i)));
        EXPECT_EQ(frame.GetPixel(9, 1), kMagenta);
        EXPECT_EQ(frame.GetPixel(11, 1), kMagenta);
        EXPECT_EQ(frame.GetPixel(1, 7), kMagenta);
        EXPECT_EQ(frame.GetPixel(1, 9), kMagenta);
        EXPECT_NE(frame.GetPixel(10, 1), kMagenta);
        EXPECT_NE(frame.GetPixel(1, 8), kMagenta);
        EXPECT_EQ(frame.GetPixel(0, 0), s.At((i - 1) * 20, 0)) << "the rest is the strip's";

        NineSliceState state;
        NineSliceImage::Slice(strip.ImageBytes(i), state);
        EXPECT_EQ(state.slices[kSliceCentre].x, 10);
        EXPECT_EQ(state.slices[kSliceCentre].y, 8);
        EXPECT_EQ(state.slices[kSliceCentre].width, 1);
        EXPECT_EQ(state.slices[kSliceCentre].height, 1);
    }
    // Without the flag, the same cut leaves the pixels where the markers would go untouched.
    EXPECT_EQ(strip.CutHorizontal(s.Png(), 20), 2);
    GdipBitmap plain;
    ASSERT_TRUE(plain.CreateFromBytes(strip.ImageBytes(1)));
    EXPECT_EQ(plain.GetPixel(9, 1), s.At(9, 1)) << "no markers unless asked";
}

}  // namespace
