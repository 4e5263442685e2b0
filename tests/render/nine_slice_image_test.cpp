/*
 * Tests NineSliceImage: how Slice cuts PNG bytes into nine parts at opaque magenta divider lines,
 * how Load fills four state images and the corner and border settings, and how drawing lays the
 * parts over a destination on a real canvas. Fixture builds images in which each pixel encodes its
 * own coordinates, then turns them into PNG bytes, so a misplaced pixel shows where it came from.
 * ExpectedPicture is a separate model of a nine-slice draw. ExpectPicture compares a finished
 * Canvas against that model on RGB only.
 */
#include "skin/render/nine_slice_image.h"

#include <gtest/gtest.h>

#include "tests/render/canvas.h"

#include <cstdint>
#include <string>
#include <vector>

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_graphics.h"
#include "skin/render/surface.h"

namespace {


// The divider colour. The tests expect only this exact opaque value to count as a marker.
constexpr std::uint32_t kMagenta = 0xFFFF00FFu;
// Canvas background. Its blue is 0x30 while every Fixture pixel has blue 0x40, so an undrawn pixel
// never matches a drawn one.
constexpr std::uint32_t kBackground = 0xFF102030u;

// An opaque test image whose every pixel tells where it came from: red = x, green = y.
struct Fixture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // Pixels are stored row-major at y * width + x. Blue is fixed at 0x40, so no fixture pixel can
    // equal kMagenta. Red and green hold x and y only while both stay below 256, which holds for
    // every image here; for example, (5, 4) becomes 0xFF050440.
    Fixture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) At(x, y) = 0xFF000000u | static_cast<std::uint32_t>(x) << 16 |
                                                     static_cast<std::uint32_t>(y) << 8 | 0x40u;
    }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // Divider columns and rows are painted whole, as the artwork does.
    Fixture& MarkColumn(int x) {
        for (int y = 0; y < height; ++y) At(x, y) = kMagenta;
        return *this;
    }
    Fixture& MarkRow(int y) {
        for (int x = 0; x < width; ++x) At(x, y) = kMagenta;
        return *this;
    }
    // Hands a mutable copy of the pixels to CreateFromScan0 with a stride of width * 4 for 32-bit
    // ARGB, then encodes it as PNG. The EXPECTs report a failed step without stopping the test.
    Bytes Png() const {
        std::vector<std::uint32_t> copy = pixels;
        GdipBitmap bitmap;
        EXPECT_TRUE(bitmap.CreateFromScan0(width, height, width * 4, kPixelFormat32bppArgb, copy.data()));
        Bytes png = bitmap.SaveToBytes(Text(kImageFormatPng));
        EXPECT_FALSE(png.empty());
        return png;
    }
};

std::string Describe(const RectF& r) {
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + "}";
}

// The ASSERT guards the indexing below, and expected must itself hold nine rectangles. The slot
// order follows ExpectedPicture: 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right, 4 left
// edge, 5 top edge, 6 right edge, 7 bottom edge, 8 centre.
void ExpectSlices(const NineSliceState& state, const std::vector<RectF>& expected) {
    ASSERT_EQ(state.slices.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Describe(state.slices[i]), Describe(expected[i])) << "slice " << i;
}

// ---- Slice tables ----------------------------------------------------------------------------

TEST(NineSliceSlice, WithoutMarkersTheImageIsWhole) {
    NineSliceState state;
    const Bytes png = Fixture(20, 10).Png();
    // The result packs the width in the low 16 bits and the height above them: 20 | 10 << 16 =
    // 655380. A whole image keeps its bytes and nine all-zero slices.
    EXPECT_EQ(NineSliceImage::Slice(png, state), 20u | 10u << 16);
    EXPECT_TRUE(state.whole);
    EXPECT_EQ(state.bytes, png);
    ExpectSlices(state, std::vector<RectF>(9));
}

TEST(NineSliceSlice, TwoMarkersOnEachAxisGiveNineParts) {
    NineSliceState state;
    EXPECT_EQ(NineSliceImage::Slice(Fixture(20, 16).MarkColumn(5).MarkColumn(14).MarkRow(4).MarkRow(11).Png(), state),
              20u | 16u << 16);
    EXPECT_FALSE(state.whole);
    // Marker pixels belong to no part. Columns 5 and 14 give x ranges 0–4, 6–13 and 15–19 (widths
    // 5, 8, 5). Rows 4 and 11 give y ranges 0–3, 5–10 and 12–15 (heights 4, 6, 4).
    ExpectSlices(state, {{0, 0, 5, 4}, {0, 12, 5, 4}, {15, 0, 5, 4}, {15, 12, 5, 4}, {0, 5, 5, 6},
                         {6, 0, 8, 4}, {15, 5, 5, 6}, {6, 12, 8, 4}, {6, 5, 8, 6}});
}

TEST(NineSliceSlice, OneMarkerSplitsAnAxisInTwoWithoutMiddle) {
    NineSliceState row;
    // A single column marker at 6 fills only slots 0 and 2 (x 0–5 and 7–19). A single row marker
    // at 13 fills only slots 0 and 1 (y 0–12 and 14–19).
    NineSliceImage::Slice(Fixture(20, 10).MarkColumn(6).Png(), row);
    ExpectSlices(row, {{0, 0, 6, 10}, {}, {7, 0, 13, 10}, {}, {}, {}, {}, {}, {}});

    NineSliceState column;
    NineSliceImage::Slice(Fixture(8, 20).MarkRow(13).Png(), column);
    ExpectSlices(column, {{0, 0, 8, 13}, {0, 14, 8, 6}, {}, {}, {}, {}, {}, {}, {}});
}

TEST(NineSliceSlice, ButtonFaceWithTwoColumnsOnlyGivesThreeFullHeightParts) {
    NineSliceState state;
    NineSliceImage::Slice(Fixture(13, 24).MarkColumn(5).MarkColumn(7).Png(), state);
    // With no row markers every part spans the full height of 24. Columns 0–4 and 8–12 go to the
    // two corner slots, and the one-pixel column 6 goes to the top-edge slot 5.
    ExpectSlices(state, {{0, 0, 5, 24}, {}, {8, 0, 5, 24}, {}, {}, {6, 0, 1, 24}, {}, {}, {}});
}

TEST(NineSliceSlice, MarkersAtTheFirstPixelAreNeverFoundThoseAtTheLastAre) {
    NineSliceState state;
    // Only column 11 and row 8 count here. The far parts therefore begin past them at x 12 and y 9
    // and measure 12 − 12 = 0 wide and 9 − 9 = 0 high, yet they still carry those positions.
    NineSliceImage::Slice(Fixture(12, 9).MarkColumn(0).MarkColumn(11).MarkRow(0).MarkRow(8).Png(), state);
    // One marker per axis, at the far edge: the far parts are empty.
    ExpectSlices(state, {{0, 0, 11, 8}, {0, 9, 11, 0}, {12, 0, 0, 8}, {12, 9, 0, 0}, {}, {}, {}, {}, {}});

    // With the first column and row as the only markers, no divider is found and the image stays
    // whole.
    NineSliceState first;
    NineSliceImage::Slice(Fixture(12, 9).MarkColumn(0).MarkRow(0).Png(), first);
    EXPECT_TRUE(first.whole);
}

TEST(NineSliceSlice, OnlyTheTwoMarkersMetFirstFromTheMiddleCount) {
    NineSliceState three;  // middle 10: 8 is met third probe out, 15 fifth, 2 never
    // The first two hits, 8 and 15, cut the row into 0–7, 9–14 and 16–20, and column 2 simply
    // stays inside the left part.
    NineSliceImage::Slice(Fixture(21, 6).MarkColumn(2).MarkColumn(8).MarkColumn(15).Png(), three);
    EXPECT_EQ(Describe(three.slices[kSliceTopLeft]), Describe({0, 0, 8, 6}));
    EXPECT_EQ(Describe(three.slices[kSliceTopEdge]), Describe({9, 0, 6, 6}));
    EXPECT_EQ(Describe(three.slices[kSliceTopRight]), Describe({16, 0, 5, 6}));

    NineSliceState oneSide;  // both hits left of the middle end the scan, put in order
    // Column 7 (3 from the middle) and column 3 (7 from it) are both hit before column 19. So 19
    // is no divider and stays inside the right part, 8–19, which is 12 wide.
    NineSliceImage::Slice(Fixture(20, 6).MarkColumn(3).MarkColumn(7).MarkColumn(19).Png(), oneSide);
    EXPECT_EQ(Describe(oneSide.slices[kSliceTopLeft]), Describe({0, 0, 3, 6}));
    EXPECT_EQ(Describe(oneSide.slices[kSliceTopEdge]), Describe({4, 0, 3, 6}));
    EXPECT_EQ(Describe(oneSide.slices[kSliceTopRight]), Describe({8, 0, 12, 6}));
}

TEST(NineSliceSlice, MarkersMustBeOpaqueMagenta) {
    Fixture f(20, 10);
    for (int y = 0; y < 10; ++y) {
        f.At(5, y) = 0xFEFF00FFu;   // not opaque
        f.At(14, y) = 0xFFFF01FFu;  // one channel off
    }
    NineSliceState state;
    NineSliceImage::Slice(f.Png(), state);
    EXPECT_TRUE(state.whole);
}

TEST(NineSliceSlice, UndecodableBytesGiveAnEmptyWholeState) {
    NineSliceState state;
    const Bytes junk{1, 2, 3, 4, 5};
    // Slice returns 0 when the bytes do not decode, yet still stores them in the state as a whole
    // image.
    EXPECT_EQ(NineSliceImage::Slice(junk, state), 0u);
    EXPECT_TRUE(state.whole);
    EXPECT_EQ(state.bytes, junk);
}

// ---- Load, sizes, copies, clear ----------------------------------------------------------------

TEST(NineSliceImageLoad, DefaultsAndGivenSettings) {
    // A fresh image reports 0 for both settings. A Load that omits them gives corner 10 and border
    // 3, while the fifth and sixth Load arguments set them explicitly (0 and 7 below).
    NineSliceImage image;
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.CornerSize(), 0);
    EXPECT_EQ(image.BorderWidth(), 0);

    const Bytes png = Fixture(20, 16).MarkColumn(5).MarkColumn(14).MarkRow(4).MarkRow(11).Png();
    ASSERT_TRUE(image.Load(png));
    EXPECT_TRUE(image.IsLoaded());
    EXPECT_EQ(image.CornerSize(), 10);
    EXPECT_EQ(image.BorderWidth(), 3);
    EXPECT_EQ(image.NormalSize().width, 20);
    EXPECT_EQ(image.NormalSize().height, 16);

    image.SetDestRect(1, 2, 3, 4);
    ASSERT_TRUE(image.Load(png, std::nullopt, std::nullopt, std::nullopt, 0, 7));
    EXPECT_EQ(image.CornerSize(), 0);
    EXPECT_EQ(image.BorderWidth(), 7);
    EXPECT_EQ(image.DestWidth(), 0) << "a load resets the destination";
}

TEST(NineSliceImageLoad, OmittedStatesCopyTheNormalState) {
    const Bytes normal = Fixture(20, 16).MarkColumn(5).MarkColumn(14).MarkRow(4).MarkRow(11).Png();
    const Bytes pressed = Fixture(9, 7).Png();
    NineSliceImage image;
    ASSERT_TRUE(image.Load(normal, std::nullopt, pressed));
    // Hover and disabled were omitted, so each must hold the normal bytes, slices and size. The
    // given pressed image has no markers and stays whole at 9x7.
    for (const NineSliceState* state : {&image.Hover(), &image.Disabled()}) {
        EXPECT_EQ(state->bytes, normal);
        EXPECT_FALSE(state->whole);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(Describe(state->slices[i]), Describe(image.Normal().slices[i]));
    }
    EXPECT_EQ(image.HoverSize().width, 20);
    EXPECT_EQ(image.DisabledSize().height, 16);
    EXPECT_TRUE(image.Pressed().whole);
    EXPECT_EQ(image.PressedSize().width, 9);
    EXPECT_EQ(image.PressedSize().height, 7);
}

TEST(NineSliceImageLoad, RefusedLoads) {
    NineSliceImage image;
    // Corner 6 and border 2 are set first, so the refused loads below show what each kind of
    // failure leaves behind.
    ASSERT_TRUE(image.Load(Fixture(4, 4).Png(), std::nullopt, std::nullopt, std::nullopt, 6, 2));
    // Empty input leaves the image as Clear would: both settings 0 and no slices at all, not even
    // nine empty ones.
    EXPECT_FALSE(image.Load(ByteView{}));
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.CornerSize(), 0);
    EXPECT_EQ(image.BorderWidth(), 0);
    EXPECT_TRUE(image.Normal().slices.empty());

    // These bytes start with the PNG signature but cannot be decoded. Load fails, yet the default
    // settings 10 and 3 are already in place and the normal state is whole.
    const Bytes junk{0x89, 'P', 'N', 'G', 0, 0};
    EXPECT_FALSE(image.Load(junk));
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.CornerSize(), 10) << "settings are taken before the image is cut";
    EXPECT_EQ(image.BorderWidth(), 3);
    EXPECT_TRUE(image.Normal().whole);
}

TEST(NineSliceImageLoad, CopiesAreDeepAndClearEmptiesEverything) {
    NineSliceImage image;
    ASSERT_TRUE(image.Load(Fixture(20, 16).MarkColumn(5).MarkRow(4).Png()));
    image.SetDestRect(1, 2, 30, 40);
    // The copy is made after SetDestRect, so it must keep the 30-wide destination and the state
    // bytes after the original is cleared.
    NineSliceImage copy = image;
    image.Clear();
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.CornerSize(), 0);
    EXPECT_EQ(image.NormalSize().width, 0);
    EXPECT_EQ(image.DestHeight(), 0);
    // Clear sets whole back to false, whereas a failed decode leaves it true.
    for (const NineSliceState* state : {&image.Normal(), &image.Hover(), &image.Pressed(), &image.Disabled()}) {
        EXPECT_TRUE(state->slices.empty());
        EXPECT_TRUE(state->bytes.empty());
        EXPECT_FALSE(state->whole);
    }
    EXPECT_TRUE(copy.IsLoaded());
    EXPECT_EQ(copy.DestWidth(), 30);
    EXPECT_EQ(copy.NormalSize().width, 20);
    EXPECT_FALSE(copy.Hover().bytes.empty());
}

// ---- Drawing on a real surface -------------------------------------------------------------------

// What a nine-slice draw must leave: the parts painted in slice order, corners 1:1, edges and
// centre repeating their slice from the part's top-left corner.
std::vector<std::uint32_t> ExpectedPicture(const Fixture& image, const NineSliceState& state, int canvasWidth,
                                           int canvasHeight, int dx, int dy, int dw, int dh) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(canvasWidth * canvasHeight), kBackground);
    std::vector<int> w(9), h(9), sx(9), sy(9);
    for (int i = 0; i < 9; ++i) {
        sx[i] = static_cast<int>(state.slices[i].x);
        sy[i] = static_cast<int>(state.slices[i].y);
        w[i] = static_cast<int>(state.slices[i].width);
        h[i] = static_cast<int>(state.slices[i].height);
    }
    // The destination of each part as {x, y, width, height}. Corners keep their slice size at the
    // destination's corners, edges stretch between the adjoining corners, and the centre fills the
    // rest. For example, the 20x16 slices drawn at 50x40 give a top edge of {dx + 5, dy, 40, 4}
    // and a centre of {dx + 5, dy + 4, 40, 32}.
    const int to[9][4] = {
        {dx, dy, w[0], h[0]},
        {dx, dy + dh - h[1], w[1], h[1]},
        {dx + dw - w[2], dy, w[2], h[2]},
        {dx + dw - w[3], dy + dh - h[3], w[3], h[3]},
        {dx, dy + h[0], w[4], dh - h[0] - h[1]},
        {dx + w[0], dy, dw - w[0] - w[2], h[5]},
        {dx + dw - w[6], dy + h[2], w[6], dh - h[2] - h[3]},
        {dx + w[0], dy + dh - h[7], dw - w[1] - w[3], h[7]},
        {dx + w[0], dy + h[0], dw - w[0] - w[2], dh - h[0] - h[1]},
    };
    for (int i = 0; i < 9; ++i) {
        // Empty slices are skipped, which also keeps the modulo below from dividing by zero. A
        // part whose destination size is zero or negative draws nothing because its loops never
        // run.
        if (w[i] <= 0 || h[i] <= 0) continue;
        for (int v = 0; v < to[i][3]; ++v)
            for (int u = 0; u < to[i][2]; ++u) {
                const int x = to[i][0] + u, y = to[i][1] + v;
                if (x < 0 || y < 0 || x >= canvasWidth || y >= canvasHeight) continue;
                // u % w[i] and v % h[i] repeat the slice starting from the part's top-left. A
                // later part overwrites an earlier one where they overlap, and pixels off the
                // canvas are dropped.
                out[static_cast<std::size_t>(y * canvasWidth + x)] = image.At(sx[i] + u % w[i], sy[i] + v % h[i]);
            }
    }
    return out;
}

void ExpectPicture(Canvas& canvas, const std::vector<std::uint32_t>& expected, const std::string& what) {
    int wrong = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            // Only RGB is compared, so whatever alpha the drawing leaves does not matter.
            const std::uint32_t got = canvas.At(x, y) & 0xFFFFFF;
            const std::uint32_t want = expected[static_cast<std::size_t>(y * canvas.Width() + x)] & 0xFFFFFF;
            // At most five mismatching pixels are reported one by one, but every mismatch is
            // counted.
            if (got != want && ++wrong <= 5)
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << got << ", expected "
                              << want;
        }
    EXPECT_EQ(wrong, 0) << what;
}

struct DrawCase {
    int dx, dy, dw, dh;
};

TEST(NineSliceImageDraw, SlicedImageAtSeveralSizes) {
    Fixture fixture(20, 16);
    fixture.MarkColumn(5).MarkColumn(14).MarkRow(4).MarkRow(11);
    NineSliceImage image;
    ASSERT_TRUE(image.Load(fixture.Png()));
    for (const DrawCase& c : {DrawCase{0, 0, 20, 16}, DrawCase{3, 2, 50, 40}, DrawCase{7, 5, 33, 17},
                              DrawCase{1, 1, 11, 9}}) {
        const std::string what = "destination " + std::to_string(c.dw) + "x" + std::to_string(c.dh);
        Canvas canvas(64, 48, kBackground);
        // Mode 4 is set beforehand, so the check after DrawNormal shows that sliced drawing
        // switches to mode 3 and leaves it there.
        canvas.Graphics().SetSmoothingMode(4);
        image.SetDestRect(c.dx, c.dy, c.dw, c.dh);
        image.DrawNormal(canvas.Graphics());
        EXPECT_EQ(canvas.Graphics().GetSmoothingMode(), 3) << what;
        canvas.Finish();
        ExpectPicture(canvas, ExpectedPicture(fixture, image.Normal(), 64, 48, c.dx, c.dy, c.dw, c.dh), what);
        // Spot checks that do not lean on the model: the four corner pixels and the tiling period.
        EXPECT_EQ(canvas.At(c.dx, c.dy) & 0xFFFFFF, fixture.At(0, 0) & 0xFFFFFF) << what;
        EXPECT_EQ(canvas.At(c.dx + c.dw - 1, c.dy + c.dh - 1) & 0xFFFFFF, fixture.At(19, 15) & 0xFFFFFF) << what;
        EXPECT_EQ(canvas.At(c.dx + c.dw - 1, c.dy) & 0xFFFFFF, fixture.At(19, 0) & 0xFFFFFF) << what;
        EXPECT_EQ(canvas.At(c.dx, c.dy + c.dh - 1) & 0xFFFFFF, fixture.At(0, 15) & 0xFFFFFF) << what;
        // dw − 10 is the top edge's destination width after the two 5-wide corners. Once it
        // exceeds the 8-wide top-edge slice, a second tile starts at dx + 5 + 8 and must repeat
        // column 6.
        if (c.dw - 10 > 8) {
            EXPECT_EQ(canvas.At(c.dx + 5, c.dy) & 0xFFFFFF, fixture.At(6, 0) & 0xFFFFFF) << what;
            EXPECT_EQ(canvas.At(c.dx + 5 + 8, c.dy) & 0xFFFFFF, fixture.At(6, 0) & 0xFFFFFF) << what;
        }
    }
}

TEST(NineSliceImageDraw, ButtonFaceThreePartsLeaveRowsBelowUndrawn) {
    Fixture fixture(13, 24);
    fixture.MarkColumn(5).MarkColumn(7);
    NineSliceImage image;
    ASSERT_TRUE(image.Load(fixture.Png()));
    Canvas canvas(110, 40, kBackground);
    image.SetDestRect(4, 3, 100, 30);
    image.DrawNormal(canvas.Graphics());
    canvas.Finish();
    // The slices are 24 high and the destination 30. The three parts cover rows dy to dy + 23,
    // while the left, right, bottom and centre slots have empty slices and draw nothing.
    ExpectPicture(canvas, ExpectedPicture(fixture, image.Normal(), 110, 40, 4, 3, 100, 30), "button face");
    EXPECT_EQ(canvas.At(4 + 95, 3) & 0xFFFFFF, fixture.At(8, 0) & 0xFFFFFF) << "right part at dx + 95";
    // Destination x 54 lies 45 into the top-edge part, and 45 % 1 = 0. Destination y 10 is row 7.
    // So the pixel must come from (6, 7).
    EXPECT_EQ(canvas.At(4 + 50, 10) & 0xFFFFFF, fixture.At(6, 7) & 0xFFFFFF) << "column 6 tiled between";
    EXPECT_EQ(canvas.At(4 + 50, 3 + 24) & 0xFFFFFF, kBackground & 0xFFFFFF) << "rows below 24 stay undrawn";
}

TEST(NineSliceImageDraw, SingleMarkerLeavesAGapInALargerDestination) {
    Fixture fixture(8, 20);
    fixture.MarkRow(13);
    NineSliceImage image;
    ASSERT_TRUE(image.Load(fixture.Png()));
    Canvas canvas(20, 40, kBackground);
    image.SetDestRect(2, 1, 12, 36);
    image.DrawNormal(canvas.Graphics());
    canvas.Finish();
    // The 13-high top part sits at dy and the 6-high bottom part at dy + 36 − 6 = dy + 30, so
    // destination rows 13 to 29 stay background. Both parts keep their 8-pixel width inside the
    // 12-wide destination.
    ExpectPicture(canvas, ExpectedPicture(fixture, image.Normal(), 20, 40, 2, 1, 12, 36), "single marker");
    EXPECT_EQ(canvas.At(3, 1 + 20) & 0xFFFFFF, kBackground & 0xFFFFFF) << "gap between the two parts";
}

TEST(NineSliceImageDraw, WholeImageAtItsNaturalSizeWhateverTheDestination) {
    Fixture fixture(9, 7);
    NineSliceImage image;
    ASSERT_TRUE(image.Load(fixture.Png()));
    Canvas canvas(30, 20, kBackground);
    canvas.Graphics().SetSmoothingMode(4);
    image.SetDestRect(5, 6, 3, 2);
    image.DrawNormal(canvas.Graphics());
    EXPECT_EQ(canvas.Graphics().GetSmoothingMode(), 4) << "a whole image leaves the smoothing alone";
    canvas.Finish();
    std::vector<std::uint32_t> expected(30 * 20, kBackground);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) expected[static_cast<std::size_t>((6 + y) * 30 + 5 + x)] = fixture.At(x, y);
    ExpectPicture(canvas, expected, "whole image");
}

TEST(NineSliceImageDraw, EveryStateDrawsItsOwnImageAndOmittedOnesDrawLikeNormal) {
    Fixture normal(20, 16);
    normal.MarkColumn(5).MarkColumn(14).MarkRow(4).MarkRow(11);
    Fixture hover(6, 5);
    // Hover is one flat colour without markers, so it is drawn whole at 6x5 from the destination's
    // corner.
    for (auto& p : hover.pixels) p = 0xFF0080C0u;
    NineSliceImage image;
    ASSERT_TRUE(image.Load(normal.Png(), hover.Png()));
    image.SetDestRect(2, 2, 40, 30);

    Canvas normalCanvas(48, 36, kBackground), pressedCanvas(48, 36, kBackground), disabledCanvas(48, 36, kBackground),
        hoverCanvas(48, 36, kBackground);
    image.DrawNormal(normalCanvas.Graphics());
    image.DrawPressed(pressedCanvas.Graphics());
    image.DrawDisabled(disabledCanvas.Graphics());
    image.DrawHover(hoverCanvas.Graphics());
    for (Canvas* c : {&normalCanvas, &pressedCanvas, &disabledCanvas, &hoverCanvas}) c->Finish();
    const auto expected = ExpectedPicture(normal, image.Normal(), 48, 36, 2, 2, 40, 30);
    ExpectPicture(pressedCanvas, expected, "pressed");
    ExpectPicture(disabledCanvas, expected, "disabled");
    EXPECT_EQ(hoverCanvas.At(2, 2) & 0xFFFFFF, 0x0080C0u);
    // (7, 6) = (2 + 5, 2 + 4) is the last pixel of the 6x5 hover image.
    EXPECT_EQ(hoverCanvas.At(7, 6) & 0xFFFFFF, 0x0080C0u);
    EXPECT_EQ(hoverCanvas.At(8, 2) & 0xFFFFFF, kBackground & 0xFFFFFF) << "hover is whole: 6x5 only";
}

TEST(NineSliceImageDraw, ClearedOrRefusedImagesDrawNothing) {
    NineSliceImage image;
    // Both images draw two states onto one canvas, which must stay background. One was loaded and
    // then cleared; the other's only Load failed.
    ASSERT_TRUE(image.Load(Fixture(10, 10).MarkColumn(4).Png()));
    image.Clear();
    NineSliceImage refused;
    EXPECT_FALSE(refused.Load(Bytes{1, 2, 3}));
    Canvas canvas(20, 20, kBackground);
    for (NineSliceImage* i : {&image, &refused}) {
        i->SetDestRect(0, 0, 20, 20);
        i->DrawNormal(canvas.Graphics());
        i->DrawHover(canvas.Graphics());
    }
    canvas.Finish();
    ExpectPicture(canvas, std::vector<std::uint32_t>(400, kBackground), "nothing drawn");
}

}  // namespace
