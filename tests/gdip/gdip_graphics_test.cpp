/*
 * Exercises GdipGraphics against real GDI+ drawing into test bitmaps, a window and a device
 * context, checking both the pixels that result and the flat-API calls that GdipCallLog records.
 * Most tests create a graphics on a TestBitmap, draw or change state, then delete the graphics
 * before reading pixels back. The logged calls show how arguments are passed: null pointers and
 * zero counts for empty inputs, defaults for modes that are left out, and the order of the several
 * calls one wrapper method makes. Several tests set or check gdipLastStatus, the shared last
 * status, and reset it to 0 so later tests start clean.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "gdip/gdip_brush.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_matrix.h"
#include "gdip/gdip_path.h"
#include "gdip/gdip_pen.h"
#include "gdip/gdip_region.h"
#include "tests/gdip/gdip_test_support.h"

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// A five-pointed star drawn in one stroke: its centre pentagon is covered twice.
std::vector<PointF> Star() {
    // The points are listed in the order the outline visits them, every second vertex of the star,
    // so the edges cross. Tests probe (20, 8) in the top point, (1, 38) outside and (20, 22) in
    // the centre pentagon.
    return {{20, 2}, {31, 38}, {2, 15}, {38, 15}, {9, 38}};
}

// The point goes through a one-element array because TransformPoints rewrites its points in place;
// a failed call is reported through EXPECT_TRUE rather than returned.
PointF MapThroughWorld(GdipGraphics& graphics, PointF point) {
    PointF points[] = {point};
    // World to device: destination space 2 (device), source space 0 (world).
    EXPECT_TRUE(graphics.TransformPoints(2, 0, points));
    return points[0];
}

}  // namespace

// The one-argument form must reach GdipCreateFromHDC. Passing a device argument, even null, must
// select GdipCreateFromHDC2 and forward that null unchanged as its second argument.
TEST(GdipGraphicsCreate, FromHdcWithoutADeviceOrWithOneEvenNull) {
    TestSurface surface(8, 8);
    GdipCallLog log;
    {
        GdipGraphics plain;
        EXPECT_TRUE(plain.CreateFromHdc(surface.Dc()));
        GdipGraphics withDevice;
        withDevice.CreateFromHdc(surface.Dc(), nullptr);
    }
    EXPECT_EQ(log.Count("GdipCreateFromHDC"), 1);
    EXPECT_EQ(log.Count("GdipCreateFromHDC2"), 1);
    EXPECT_EQ(log.Last("GdipCreateFromHDC2").args[1].pointer, nullptr);
}

// 7 is used rather than 1 to show that any non-zero flag picks the ICM call. The window is only a
// target for the two creations and is destroyed at the end.
TEST(GdipGraphicsCreate, FromHwndTakesTheColourManagedVariantOnAnyNonZeroFlag) {
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    GdipCallLog log;
    {
        GdipGraphics plain, managed;
        EXPECT_TRUE(plain.CreateFromHwnd(window));
        managed.CreateFromHwnd(window, 7);
    }
    EXPECT_EQ(log.Count("GdipCreateFromHWND"), 1);
    EXPECT_EQ(log.Count("GdipCreateFromHWNDICM"), 1);
    DestroyWindow(window);
}

TEST(GdipGraphicsCreate, FromImageDrawsIntoThatImage) {
    TestBitmap bitmap(6, 6);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    GdipSolidBrush brush;
    ASSERT_TRUE(brush.Create(kRed));
    EXPECT_TRUE(graphics.FillRectangleI(brush, 0, 0, 3, 6));
    ASSERT_TRUE(graphics.Delete());
    EXPECT_EQ(bitmap.Pixel(1, 1), kRed);
    EXPECT_EQ(bitmap.Pixel(4, 1), 0u);
}

TEST(GdipGraphicsCreate, FailedCreateReportsTheStatusAndFlushStoresNone) {
    GdipGraphics graphics;
    EXPECT_FALSE(graphics.CreateFromImage(GdipPath()));  // an empty wrapper stands for no image
    // A failed create must leave a non-OK status behind for the caller to read.
    EXPECT_NE(gdipLastStatus.load(), kGdipOk);
    TestBitmap bitmap(2, 2);
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    // The status is preset so that the check below shows Flush does not write it.
    gdipLastStatus = 42;
    GdipCallLog log;
    graphics.Flush();
    EXPECT_EQ(gdipLastStatus.load(), 42);
    // With no argument, Flush must pass 0 as its second argument.
    EXPECT_EQ(log.Last("GdipFlush").args[1].number, 0.0);
    gdipLastStatus = 0;
}

// Each setter is followed by its getter, so a value that GDI+ stored differently would show up.
TEST(GdipGraphicsSettings, SettingsRoundTrip) {
    TestBitmap bitmap(2, 2);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    EXPECT_TRUE(graphics.SetSmoothingMode(4));  // anti-alias
    EXPECT_EQ(graphics.GetSmoothingMode(), 4);
    EXPECT_TRUE(graphics.SetInterpolationMode(7));
    EXPECT_EQ(graphics.GetInterpolationMode(), 7);
    EXPECT_TRUE(graphics.SetPixelOffsetMode(4));
    EXPECT_EQ(graphics.GetPixelOffsetMode(), 4);
    EXPECT_TRUE(graphics.SetCompositingMode(1));
    EXPECT_EQ(graphics.GetCompositingMode(), 1);
    EXPECT_TRUE(graphics.SetTextRenderingHint(4));
    EXPECT_EQ(graphics.GetTextRenderingHint(), 4);
    EXPECT_TRUE(graphics.SetPageUnit(2));
    EXPECT_EQ(graphics.GetPageUnit(), 2);
    EXPECT_TRUE(graphics.SetPageScale(1.5f));
    EXPECT_FLOAT_EQ(graphics.GetPageScale(), 1.5f);
    EXPECT_GT(graphics.GetDpiX(), 0.0f);
    int x = -1, y = -1;
    // Only under Wine may SetRenderingOrigin fail; when it succeeds, the getter must return the
    // same origin.
    if (graphics.SetRenderingOrigin(3, 4)) {
        EXPECT_TRUE(graphics.GetRenderingOrigin(x, y));
        EXPECT_EQ(x, 3);
        EXPECT_EQ(y, 4);
    } else {
        EXPECT_TRUE(RunningUnderWine());
    }
    // Getters on an empty wrapper answer 0 and store GDI+'s refusal.
    GdipGraphics empty;
    EXPECT_EQ(empty.GetSmoothingMode(), 0);
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
}

// A refused getter must not write its output parameters, so the caller's 7 and 9 survive.
TEST(GdipGraphics, ARefusedRenderingOriginLeavesTheCallersValues) {
    GdipGraphics empty;
    int x = 7, y = 9;
    EXPECT_FALSE(empty.GetRenderingOrigin(x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
}

// With the order left out, RotateAt issues translate, rotate, translate, all in order 0 (prepend).
// The -10 shift is issued last and so acts first: (20, 10) goes to (10, 0), turns 90 degrees to
// (0, 10), then moves back to (10, 20).
TEST(GdipGraphicsTransform, RotateAtWithTheOrderLeftOutTurnsAboutTheCentre) {
    TestBitmap bitmap(4, 4);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    GdipCallLog log;
    EXPECT_TRUE(graphics.RotateAt(90, PointF{10, 10}));
    const PointF mapped = MapThroughWorld(graphics, PointF{20, 10});
    EXPECT_NEAR(mapped.x, 10, 1e-3);
    EXPECT_NEAR(mapped.y, 20, 1e-3);
    const std::vector<std::string> expected = {"GdipTranslateWorldTransform", "GdipRotateWorldTransform",
                                               "GdipTranslateWorldTransform", "GdipTransformPoints"};
    EXPECT_EQ(log.Names(), expected);
    const auto calls = log.Calls();
    // In the first translate, argument 1 is the x offset and argument 3 the order; the third call
    // undoes the offset with -10.
    EXPECT_EQ(calls[0].args[1].number, 10);
    EXPECT_EQ(calls[0].args[3].number, 0);
    EXPECT_EQ(calls[2].args[1].number, -10);
}

TEST(GdipGraphicsTransform, RotateAtAndScaleAtApplyAfterOrBeforeAnExistingTranslation) {
    TestBitmap bitmap(4, 4);
    struct Case {
        int order;
        bool rotate;
        PointF expected;
    };
    // World transform: translate by (100, 0) first. The point (20, 10), centre (10, 10).
    const Case cases[] = {
        // Append: the point is translated to (120, 10), then turned about (10, 10).
        {1, true, {10, 120}},
        // Prepend: turned first to (10, 20), then translated.
        {0, true, {110, 20}},
        // Scaling by 2 about (10, 10): append scales (120, 10) -> (230, 10); prepend (30, 10) -> (130, 10).
        {1, false, {230, 10}},
        {0, false, {130, 10}},
    };
    // Each case gets a fresh graphics so that one case's transform does not pile onto the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << (c.rotate ? " rotate" : " scale"));
        GdipGraphics graphics;
        ASSERT_TRUE(graphics.CreateFromImage(bitmap));
        // Without this existing translation, append and prepend would give the same point, and the
        // order argument would go untested.
        ASSERT_TRUE(graphics.TranslateWorldTransform(100, 0));
        if (c.rotate) {
            EXPECT_TRUE(graphics.RotateAt(90, PointF{10, 10}, c.order));
        } else {
            EXPECT_TRUE(graphics.ScaleAt(2, 2, PointF{10, 10}, c.order));
        }
        const PointF mapped = MapThroughWorld(graphics, PointF{20, 10});
        EXPECT_NEAR(mapped.x, c.expected.x, 1e-3);
        EXPECT_NEAR(mapped.y, c.expected.y, 1e-3);
    }
}

// Substitute forces the status that one flat call returns. A failing rotate in the middle still
// lets the result come from the last translate, and all three calls are made. When the translates
// fail, their status 3 is both the false answer and the stored status.
TEST(GdipGraphicsTransform, RotateAtMakesAllThreeCallsAndAnswersTheThird) {
    TestBitmap bitmap(4, 4);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    GdipCallLog log;
    log.Substitute("GdipRotateWorldTransform", 1);
    EXPECT_TRUE(graphics.RotateAt(45, PointF{1, 1}, 1));
    EXPECT_EQ(log.Calls().size(), 3u);
    log.Clear();
    log.Substitute("GdipTranslateWorldTransform", 3);
    EXPECT_FALSE(graphics.RotateAt(45, PointF{1, 1}, 1));
    EXPECT_EQ(log.Calls().size(), 3u);
    EXPECT_EQ(gdipLastStatus.load(), 3);
    gdipLastStatus = 0;
}

// The matrix read back must be the identity with offset (5, 7). Setting it again after a reset
// maps (1, 1) to y 8. Multiplying it once more in append order doubles the offset to (10, 14), so
// x becomes 1 + 10 = 11.
TEST(GdipGraphicsTransform, GetWorldTransformHandsANewEqualMatrixToTheTarget) {
    TestBitmap bitmap(4, 4);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    ASSERT_TRUE(graphics.TranslateWorldTransform(5, 7));
    GdipMatrix matrix;
    ASSERT_TRUE(graphics.GetWorldTransform(matrix));
    ASSERT_FALSE(matrix.IsEmpty());
    const std::array<float, 6> elements = matrix.GetElements();
    EXPECT_EQ(elements, (std::array<float, 6>{1, 0, 0, 1, 5, 7}));

    ASSERT_TRUE(graphics.ResetWorldTransform());
    ASSERT_TRUE(graphics.SetWorldTransform(matrix));
    EXPECT_NEAR(MapThroughWorld(graphics, PointF{1, 1}).y, 8, 1e-3);
    ASSERT_TRUE(graphics.MultiplyWorldTransform(matrix, 1));
    EXPECT_NEAR(MapThroughWorld(graphics, PointF{1, 1}).x, 11, 1e-3);
}

TEST(GdipGraphicsTransform, TransformPointsWithNoPointsPassesNullAndZero) {
    TestBitmap bitmap(4, 4);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    GdipCallLog log;
    // An empty span must reach GDI+ as a null pointer with count 0. No particular result is
    // required, only that the returned bool agrees with the stored status.
    const bool ok = graphics.TransformPoints(2, 0, std::span<PointF>());
    const RecordedCall call = log.Last("GdipTransformPoints");
    EXPECT_EQ(call.args[3].pointer, nullptr);
    EXPECT_EQ(call.args[4].number, 0);
    EXPECT_EQ(ok, gdipLastStatus.load() == kGdipOk);
}

TEST(GdipGraphicsTransform, TransformPointsIWritesBackIntoTheCallersRecords) {
    TestBitmap bitmap(4, 4);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    // The translation by (3, 4) maps (1, 1) to (4, 5) and (10, 20) to (13, 24), and both results
    // must land in the caller's own array.
    ASSERT_TRUE(graphics.TranslateWorldTransform(3, 4));
    PointI points[] = {{1, 1}, {10, 20}};
    ASSERT_TRUE(graphics.TransformPointsI(2, 0, points));
    EXPECT_EQ(points[0].x, 4);
    EXPECT_EQ(points[0].y, 5);
    EXPECT_EQ(points[1].x, 13);
    EXPECT_EQ(points[1].y, 24);
}

TEST(GdipGraphicsTransform, NearestColourOfAnArgbSurfaceIsTheColour) {
    TestBitmap bitmap(4, 4);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    // On an ARGB bitmap the nearest colour is the colour itself. A never-created graphics must
    // return the argument it was given and store a failure.
    EXPECT_EQ(graphics.GetNearestColor(0xFF123456), 0xFF123456u);
    GdipGraphics empty;
    EXPECT_EQ(empty.GetNearestColor(0xFF123456), 0xFF123456u);  // unchanged when nothing is written
    EXPECT_NE(gdipLastStatus.load(), kGdipOk);
}

TEST(GdipGraphicsDraw, ClearWithTheColourLeftOutIsTransparent) {
    // The bitmap starts opaque grey, so a pixel reading 0 shows that Clear with no colour wrote
    // zero alpha too.
    TestBitmap bitmap(5, 5, 0xFF808080);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    EXPECT_TRUE(graphics.Clear());
    ASSERT_TRUE(graphics.Delete());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(bitmap.Pixel(x, y), 0u) << x << "," << y;
}

TEST(GdipGraphicsDraw, ClearWithAColourReplacesEveryPixelAlphaIncluded) {
    TestBitmap bitmap(3, 3, 0xFFFFFFFF);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    // The pixel must read back exactly 0x80102030, so Clear replaces the white beneath it rather
    // than blending over it.
    EXPECT_TRUE(graphics.Clear(0x80102030));
    ASSERT_TRUE(graphics.Delete());
    EXPECT_EQ(bitmap.Pixel(1, 1), 0x80102030u);
}

TEST(GdipGraphicsDraw, StarIsFilledAlternateByDefaultAndSolidWithWinding) {
    GdipSolidBrush brush;
    ASSERT_TRUE(brush.Create(kRed));
    std::vector<PointF> star = Star();
    // Mode -1 stands for the overload with no fill mode, which must send 0. The centre pixel tells
    // the modes apart: with 0 and with the default it stays empty, with 1 it is filled.
    for (int mode : {-1, 0, 1}) {
        SCOPED_TRACE(mode);
        TestBitmap bitmap(40, 40);
        GdipGraphics graphics;
        ASSERT_TRUE(graphics.CreateFromImage(bitmap));
        GdipCallLog log;
        EXPECT_TRUE(mode < 0 ? graphics.FillPolygon(brush, star) : graphics.FillPolygon(brush, star, mode));
        EXPECT_EQ(log.Last("GdipFillPolygon").args[4].number, mode < 0 ? 0 : mode);
        ASSERT_TRUE(graphics.Delete());
        EXPECT_EQ(bitmap.Pixel(20, 8), kRed);   // a point of the star
        EXPECT_EQ(bitmap.Pixel(1, 38), 0u);     // outside
        EXPECT_EQ(bitmap.Pixel(20, 22), mode == 1 ? kRed : 0u);  // the doubly covered centre
    }
}

// RectF{2, 3, 4, 5} must fill columns 2 to 5 and rows 3 to 7, matching the four-float overload
// pixel for pixel.
TEST(GdipGraphicsDraw, FillRectangleRectFillsExactlyItsRecord) {
    GdipSolidBrush brush;
    ASSERT_TRUE(brush.Create(kBlue));
    TestBitmap byRecord(10, 10), byValues(10, 10);
    {
        GdipGraphics a, b;
        ASSERT_TRUE(a.CreateFromImage(byRecord));
        ASSERT_TRUE(b.CreateFromImage(byValues));
        EXPECT_TRUE(a.FillRectangleRect(brush, RectF{2, 3, 4, 5}));
        EXPECT_TRUE(b.FillRectangle(brush, 2, 3, 4, 5));
    }
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 8;
            EXPECT_EQ(byRecord.Pixel(x, y), inside ? kBlue : 0u) << x << "," << y;
            EXPECT_EQ(byRecord.Pixel(x, y), byValues.Pixel(x, y));
        }
    }
}

// Both overloads must ink the same pixels. A line from x 1 to x 10 should cover at least nine of
// them, which also shows that something was drawn at all.
TEST(GdipGraphicsDraw, IntegerAndFloatLinesDrawTheSame) {
    GdipPen pen;
    ASSERT_TRUE(pen.Create(kRed, 1));
    TestBitmap a(12, 12), b(12, 12);
    {
        GdipGraphics ga, gb;
        ASSERT_TRUE(ga.CreateFromImage(a));
        ASSERT_TRUE(gb.CreateFromImage(b));
        EXPECT_TRUE(ga.DrawLine(pen, 1, 2, 10, 9));
        EXPECT_TRUE(gb.DrawLineI(pen, 1, 2, 10, 9));
    }
    int drawn = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
            drawn += a.Pixel(x, y) != 0;
        }
    }
    EXPECT_GE(drawn, 9);
}

// An empty point list must reach GDI+ as null with count 0; its refusal is then passed on as false
// and a stored status.
TEST(GdipGraphicsDraw, EmptyPointArraysPassNullAndZero) {
    TestBitmap bitmap(4, 4);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    GdipPen pen;
    ASSERT_TRUE(pen.Create(kRed, 1));
    GdipCallLog log;
    const bool ok = graphics.DrawLines(pen, {});
    const RecordedCall call = log.Last("GdipDrawLines");
    EXPECT_EQ(call.args[2].pointer, nullptr);
    EXPECT_EQ(call.args[3].number, 0);
    EXPECT_FALSE(ok);  // GDI+ refuses an empty line list
    EXPECT_NE(gdipLastStatus.load(), kGdipOk);
}

// A brush that was never created must go to GDI+ as a null handle rather than be caught first;
// GDI+'s InvalidParameter is what gets stored.
TEST(GdipGraphicsDraw, NeverCreatedBrushPassesNullAndFails) {
    TestBitmap bitmap(4, 4);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    GdipSolidBrush none;
    GdipCallLog log;
    EXPECT_FALSE(graphics.FillRectangle(none, 0, 0, 2, 2));
    EXPECT_EQ(log.Last("GdipFillRectangle").args[1].pointer, nullptr);
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
}

// Each probed pixel lies well inside a single shape: the outline's left edge at x 1, the path
// square 20..27, the region 0..5 by 20..25, the rectangles at rows 1..4 and 8..11, and the ellipse
// centred at (13, 27).
TEST(GdipGraphicsDraw, OutlinesAndFillsReachTheSurface) {
    GdipPen pen;
    ASSERT_TRUE(pen.Create(kRed, 1));
    GdipSolidBrush brush;
    ASSERT_TRUE(brush.Create(kBlue));
    GdipPath path;
    ASSERT_TRUE(path.Create());
    ASSERT_TRUE(path.AddRectangle(20, 20, 8, 8));
    GdipRegion region;
    ASSERT_TRUE(region.CreateRect(RectF{0, 20, 6, 6}));
    TestBitmap bitmap(32, 32);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    EXPECT_TRUE(graphics.DrawRectangle(pen, 1, 1, 10, 10));
    EXPECT_TRUE(graphics.FillPath(brush, path));
    EXPECT_TRUE(graphics.FillRegion(brush, region));
    RectI rects[] = {{14, 1, 4, 4}, {14, 8, 4, 4}};
    EXPECT_TRUE(graphics.FillRectanglesI(brush, rects));
    EXPECT_TRUE(graphics.FillEllipse(brush, 10, 24, 6, 6));
    ASSERT_TRUE(graphics.Delete());
    EXPECT_EQ(bitmap.Pixel(1, 5), kRed);     // left edge of the outline
    EXPECT_EQ(bitmap.Pixel(5, 5), 0u);       // its inside stays empty
    EXPECT_EQ(bitmap.Pixel(24, 24), kBlue);  // the path
    EXPECT_EQ(bitmap.Pixel(3, 23), kBlue);   // the region
    EXPECT_EQ(bitmap.Pixel(15, 10), kBlue);  // the second rectangle
    EXPECT_EQ(bitmap.Pixel(15, 6), 0u);      // between them
    EXPECT_EQ(bitmap.Pixel(13, 27), kBlue);  // the ellipse's centre
}

TEST(GdipGraphicsDraw, ClipReplacedThenIntersectedThroughRegions) {
    // The clip operations themselves belong to the text and image half; the same combine
    // rules drive a region: replace by one rectangle, then intersect with another.
    GdipSolidBrush brush;
    ASSERT_TRUE(brush.Create(kRed));
    GdipRegion region;
    ASSERT_TRUE(region.Create());
    // Mode 0 replaces the empty region with the first rectangle. The intersection then leaves
    // columns and rows 3 to 5, which the loop below expects and nothing else.
    ASSERT_TRUE(region.CombineRect(RectF{0, 0, 6, 6}, 0));
    ASSERT_TRUE(region.CombineRect(RectF{3, 3, 6, 6}));  // intersect when the mode is left out
    TestBitmap bitmap(10, 10);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    ASSERT_TRUE(graphics.FillRegion(brush, region));
    ASSERT_TRUE(graphics.Delete());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 3 && x < 6 && y >= 3 && y < 6;
            EXPECT_EQ(bitmap.Pixel(x, y), inside ? kRed : 0u) << x << "," << y;
        }
}

// The other thread keeps failing on a never-created pen, so it stores InvalidParameter into the
// shared status over and over. Each setter must still answer from its own call; alternating modes
// 4 and 3 makes every call a real change.
TEST(GdipGraphicsSettings, EachResultComesFromItsOwnCallWhileAnotherThreadFails) {
    TestBitmap bitmap(2, 2);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    std::atomic<bool> stop{false};
    std::thread failing([&] {
        GdipPen none;
        while (!stop.load()) none.SetColor(0xFF000000);  // stores InvalidParameter again and again
    });
    int wrong = 0;
    for (int i = 0; i < 2000; ++i) wrong += !graphics.SetSmoothingMode(i % 2 == 0 ? 4 : 3);
    stop = true;
    failing.join();
    EXPECT_EQ(wrong, 0);
    gdipLastStatus = 0;
}

// Replacing the clip with 0..7 and then intersecting it with 4..11 leaves 4..7. Inside that
// square, Clear writes the translucent colour exactly, and outside it the opaque green stays.
TEST(GdipGraphicsDraw, ClearReachesOnlyAClipReplacedThenIntersected) {
    TestBitmap bitmap(12, 12, 0xFF00FF00);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    ASSERT_TRUE(graphics.SetClipRectI(0, 0, 8, 8));     // replace (mode left out)
    ASSERT_TRUE(graphics.SetClipRectI(4, 4, 8, 8, 1));  // intersect
    ASSERT_TRUE(graphics.Clear(0x40FF0000));
    ASSERT_TRUE(graphics.Delete());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 4 && x < 8 && y >= 4 && y < 8;
            EXPECT_EQ(bitmap.Pixel(x, y), inside ? 0x40FF0000u : 0xFF00FF00u) << x << "," << y;
        }
}
