/*
 * Checks the GDI+ path wrapper: the rounded rectangle built from four corner arcs, point and type
 * reads on empty and never-created paths, defaults for omitted flatness and modes, cloning, bounds
 * and visibility. GdipCallLog records the GDI+ calls a wrapper makes so tests can compare names
 * and arguments, and RecordedArcs pulls the arc arguments out of such a log. Some tests also fill
 * paths onto TestBitmap surfaces and compare the pixels.
 */
#include <gtest/gtest.h>

#include "gdip/gdip_brush.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_matrix.h"
#include "gdip/gdip_path.h"
#include "gdip/gdip_pen.h"
#include "tests/gdip/gdip_test_support.h"

namespace {

// The six float arguments of one GdipAddPathArc call, in call order.
struct ArcCall {
    float x, y, width, height, start, sweep;
};

std::vector<ArcCall> RecordedArcs(const GdipCallLog& log) {
    std::vector<ArcCall> arcs;
    for (const RecordedCall& call : log.Calls()) {
        if (call.name != "GdipAddPathArc") continue;
        // Argument 0 is the path handle and is skipped; arguments 1 to 6 are the arc's box, start
        // angle and sweep.
        arcs.push_back(ArcCall{float(call.args[1].number), float(call.args[2].number), float(call.args[3].number),
                           float(call.args[4].number), float(call.args[5].number), float(call.args[6].number)});
    }
    return arcs;
}

}  // namespace

TEST(GdipPath, RoundRectAddsFourCornerArcsAndCloses) {
    GdipPath path;
    ASSERT_TRUE(path.Create());
    GdipCallLog log;
    // 25% of 10 is 2.5, rounded down to 2-wide corners at x and y 0 and 8; the arcs run from top
    // right at 270, 0, 90 and 180 degrees, each sweeping 90, and then the figure is closed.
    ASSERT_TRUE(path.AddRoundRect(0, 0, 10, 10, 25));
    const std::vector<std::string> expected = {"GdipAddPathArc", "GdipAddPathArc", "GdipAddPathArc", "GdipAddPathArc",
                                               "GdipClosePathFigure"};
    EXPECT_EQ(log.Names(), expected);
    const std::vector<ArcCall> arcs = RecordedArcs(log);
    ASSERT_EQ(arcs.size(), 4u);
    const ArcCall want[] = {{8, 0, 2, 2, 270, 90}, {8, 8, 2, 2, 0, 90}, {0, 8, 2, 2, 90, 90}, {0, 0, 2, 2, 180, 90}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(arcs[i].x, want[i].x);
        EXPECT_EQ(arcs[i].y, want[i].y);
        EXPECT_EQ(arcs[i].width, want[i].width);
        EXPECT_EQ(arcs[i].height, want[i].height);
        EXPECT_EQ(arcs[i].start, want[i].start);
        EXPECT_EQ(arcs[i].sweep, want[i].sweep);
    }
}

TEST(GdipPath, RoundRectEqualsThePathBuiltFromItsArcs) {
    GdipPath round, manual;
    ASSERT_TRUE(round.Create());
    ASSERT_TRUE(manual.Create());
    ASSERT_TRUE(round.AddRoundRect(3, 4, 40, 20, 30));
    // 40 x 30% = 12, 20 x 30% = 6; right 43, bottom 24.
    ASSERT_TRUE(manual.AddArc(31, 4, 12, 6, 270, 90));
    ASSERT_TRUE(manual.AddArc(31, 18, 12, 6, 0, 90));
    ASSERT_TRUE(manual.AddArc(3, 18, 12, 6, 90, 90));
    ASSERT_TRUE(manual.AddArc(3, 4, 12, 6, 180, 90));
    ASSERT_TRUE(manual.CloseFigure());
    std::vector<PointF> a, b;
    ASSERT_TRUE(round.GetPoints(a));
    ASSERT_TRUE(manual.GetPoints(b));
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x, b[i].x) << i;
        EXPECT_FLOAT_EQ(a[i].y, b[i].y) << i;
    }
    Bytes ta, tb;
    ASSERT_TRUE(round.GetTypes(ta));
    ASSERT_TRUE(manual.GetTypes(tb));
    // The point types must match too, so both paths have the same figure starts, lines and close
    // flags.
    EXPECT_EQ(ta, tb);

    // And on a surface both fill the same pixels.
    GdipSolidBrush brush;
    ASSERT_TRUE(brush.Create(0xFF0000FF));
    TestBitmap one(48, 28), two(48, 28);
    {
        GdipGraphics g1, g2;
        ASSERT_TRUE(g1.CreateFromImage(one));
        ASSERT_TRUE(g2.CreateFromImage(two));
        ASSERT_TRUE(g1.FillPath(brush, round));
        ASSERT_TRUE(g2.FillPath(brush, manual));
    }
    // Both surfaces are read only after their graphics have been destroyed at the closing brace.
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 48; ++x) ASSERT_EQ(one.Pixel(x, y), two.Pixel(x, y)) << x << "," << y;
    EXPECT_EQ(one.Pixel(23, 14), 0xFF0000FFu);  // the middle is filled
    EXPECT_EQ(one.Pixel(3, 4), 0u);             // the rounded corner is not
}

TEST(GdipPath, RoundRectPercentageIsClampedToOneToAHundred) {
    struct Case {
        int percent;
        float corner;  // of a 100-wide, 50-high rectangle: width x clamped percent / 100
    };
    // Percent 0 and -20 act as 1 and 250 as 100; the height is truncated on its own, so 1% of 50
    // gives a zero-height arc.
    const Case cases[] = {{0, 1}, {-20, 1}, {1, 1}, {100, 100}, {250, 100}, {50, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        GdipPath path;
        ASSERT_TRUE(path.Create());
        GdipCallLog log;
        ASSERT_TRUE(path.AddRoundRect(0, 0, 100, 50, c.percent));
        const std::vector<ArcCall> arcs = RecordedArcs(log);
        ASSERT_EQ(arcs.size(), 4u);
        EXPECT_EQ(arcs[0].width, c.corner);
        EXPECT_EQ(arcs[0].height, static_cast<float>(static_cast<int>(50 * c.corner / 100)));
    }
}

TEST(GdipPath, RoundRectAtAHundredPercentIsAnEllipse) {
    GdipPath round, ellipse;
    ASSERT_TRUE(round.Create());
    ASSERT_TRUE(ellipse.Create());
    // At 100% each corner arc spans the whole width and height, so the four quarters make the
    // ellipse: same bounds, centre inside, corner outside.
    ASSERT_TRUE(round.AddRoundRect(0, 0, 20, 10, 100));
    ASSERT_TRUE(ellipse.AddEllipse(0, 0, 20, 10));
    const RectF a = round.GetWorldBounds();
    const RectF b = ellipse.GetWorldBounds();
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.width, b.width, 1e-3);
    EXPECT_NEAR(a.height, b.height, 1e-3);
    EXPECT_TRUE(round.IsVisiblePoint(10, 5));
    EXPECT_FALSE(round.IsVisiblePoint(0.5f, 0.5f));
}

TEST(GdipPath, RoundRectAnswersOnlyTheClosingCall) {
    GdipPath path;
    ASSERT_TRUE(path.Create());
    GdipCallLog log;
    // Every arc is made to answer status 2; the result and final status still come from the
    // closing call alone.
    log.Substitute("GdipAddPathArc", 2);
    EXPECT_TRUE(path.AddRoundRect(0, 0, 10, 10, 10));
    EXPECT_EQ(gdipLastStatus.load(), kGdipOk);
}

TEST(GdipPath, EmptyPathResults) {
    GdipPath path;
    ASSERT_TRUE(path.Create());
    std::vector<PointF> points = {{1, 2}};
    gdipLastStatus = 0;
    // An empty path makes point and type reads fail with an ok status, leaving the caller's data
    // as it was.
    EXPECT_FALSE(path.GetPoints(points));
    EXPECT_EQ(points.size(), 1u);  // left as it was
    EXPECT_EQ(gdipLastStatus.load(), kGdipOk);
    Bytes types = {7};
    EXPECT_FALSE(path.GetTypes(types));
    EXPECT_EQ(types, Bytes{7});

    PathData data;
    data.count = 99;
    data.points = {{1, 1}, {2, 2}};
    data.types = {1, 2};
    // GetData does clear the vectors, yet leaves the count field at 99.
    EXPECT_FALSE(path.GetData(data));
    EXPECT_TRUE(data.points.empty());
    EXPECT_TRUE(data.types.empty());
    EXPECT_EQ(data.count, 99);
    EXPECT_EQ(gdipLastStatus.load(), kGdipOk);
    EXPECT_EQ(path.GetPointCount(), 0);
}

TEST(GdipPath, NeverCreatedPathAnswersZeroWithGdiplusStatus) {
    GdipPath path;
    // A wrapper that never called Create answers zero or false and leaves GDI+'s invalid-parameter
    // status.
    EXPECT_EQ(path.GetFillMode(), 0);
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
    gdipLastStatus = 0;
    EXPECT_EQ(path.GetPointCount(), 0);
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
    EXPECT_FALSE(path.IsVisiblePoint(0, 0));
    gdipLastStatus = 0;
}

TEST(GdipPath, DataPointsAndTypesOfAFigure) {
    GdipPath path;
    ASSERT_TRUE(path.Create());
    ASSERT_TRUE(path.AddLine(0, 0, 10, 0));
    // The second line starts where the first ends, and the shared point (10,0) appears once: three
    // points in all.
    ASSERT_TRUE(path.AddLineI(10, 0, 10, 10));
    ASSERT_TRUE(path.CloseFigure());
    PathData data;
    ASSERT_TRUE(path.GetData(data));
    ASSERT_EQ(data.count, 3);
    ASSERT_EQ(data.points.size(), 3u);
    EXPECT_EQ(data.points[2].x, 10);
    EXPECT_EQ(data.points[2].y, 10);
    EXPECT_EQ(data.types[0], 0);           // start
    EXPECT_EQ(data.types[2] & 0x80, 0x80);  // closes the figure
    std::vector<PointI> ints;
    ASSERT_TRUE(path.GetPointsI(ints));
    ASSERT_EQ(ints.size(), 3u);
    EXPECT_EQ(ints[1].x, 10);
    const PointF last = path.GetLastPoint();
    EXPECT_EQ(last.x, 10);
    EXPECT_EQ(last.y, 10);
    // A given count is used as it is: the array gets that many records and GDI+ answers
    // (it wants the path's own count).
    std::vector<PointF> two = {{5, 5}};
    const bool answered = path.GetPoints(two, 2);
    EXPECT_EQ(answered, gdipLastStatus.load() == kGdipOk);
    EXPECT_EQ(two.size(), 2u);
    std::vector<PointF> three;
    // With the path's own count of 3 the read succeeds.
    EXPECT_TRUE(path.GetPoints(three, 3));
    EXPECT_EQ(three[1].x, 10);
}

TEST(GdipPath, CreateFromPointsAndTypesChecksTheTypeArray) {
    const PointF points[] = {{0, 0}, {10, 0}, {10, 10}};
    const Bytes types = {0, 1, 0x81};
    GdipPath path;
    // Three points with three type bytes: start, line, and a line that closes the figure.
    ASSERT_TRUE(path.Create2(points, types));
    EXPECT_EQ(path.GetPointCount(), 3);
    GdipPath shortTypes;
    GdipCallLog log;
    const Bytes tooFew = {0, 1};
    // Two type bytes for three points are refused inside the wrapper: GdipCreatePath2 is never
    // called and the wrapper stays empty.
    EXPECT_FALSE(shortTypes.Create2(points, tooFew));
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
    EXPECT_EQ(log.Count("GdipCreatePath2"), 0);
    EXPECT_TRUE(shortTypes.IsEmpty());
    gdipLastStatus = 0;
}

TEST(GdipPath, OmittedFlatnessModeAndFillModeDefaults) {
    GdipPath path;
    GdipCallLog log;
    ASSERT_TRUE(path.Create());
    // Create with no fill mode passes 0.
    EXPECT_EQ(log.Last("GdipCreatePath").args[0].number, 0);
    ASSERT_TRUE(path.AddEllipse(0, 0, 10, 10));
    GdipPen pen;
    ASSERT_TRUE(pen.Create(0xFF000000, 2));
    // Results are not checked here; only the recorded arguments matter.
    path.Flatten();
    path.Widen(pen);
    path.WindingModeOutline();
    const PointF destination[] = {{0, 0}, {20, 0}, {0, 20}, {20, 20}};
    path.Warp(destination, RectF{0, 0, 10, 10});
    // Flatten, Widen and WindingModeOutline each pass flatness 0.25 when it is left out.
    EXPECT_FLOAT_EQ(float(log.Last("GdipFlattenPath").args[2].number), 0.25f);
    EXPECT_FLOAT_EQ(float(log.Last("GdipWidenPath").args[3].number), 0.25f);
    EXPECT_FLOAT_EQ(float(log.Last("GdipWindingModeOutline").args[2].number), 0.25f);
    const RecordedCall warp = log.Last("GdipWarpPath");
    EXPECT_EQ(warp.args[1].pointer, nullptr);  // no matrix
    EXPECT_EQ(warp.args[3].number, 4);         // the destination count
    EXPECT_EQ(warp.args[6].number, 10);        // source width
    EXPECT_EQ(warp.args[8].number, 0);         // perspective
    EXPECT_FLOAT_EQ(float(warp.args[9].number), 0.25f);
}

TEST(GdipPath, CloneIntoAHoldingTargetKeepsItsPathAndAFailedCloneLeavesNull) {
    GdipPath source, target;
    ASSERT_TRUE(source.Create());
    ASSERT_TRUE(source.AddRectangle(0, 0, 5, 5));
    ASSERT_TRUE(target.Create());
    GdipPath keeper;
    // keeper is given the target's first handle before Clone replaces it; the log then shows Clone
    // made no GdipDeletePath call.
    keeper.SetNative(target.GetNative());
    GdipCallLog log;
    ASSERT_TRUE(source.Clone(target));
    EXPECT_EQ(log.Count("GdipDeletePath"), 0);
    EXPECT_NE(target.GetNative(), keeper.GetNative());
    EXPECT_EQ(target.GetPointCount(), 4);
    GdipPath kept;
    // kept is given the cloned handle before the failed Clone from a never-created path sets
    // target to null.
    kept.SetNative(target.GetNative());
    GdipPath none;
    EXPECT_FALSE(none.Clone(target));
    EXPECT_TRUE(target.IsEmpty());
}

TEST(GdipPath, ShapesAndTransformsChangeTheBounds) {
    GdipPath path;
    ASSERT_TRUE(path.Create());
    const RectF rects[] = {{0, 0, 4, 4}, {10, 10, 2, 2}};
    ASSERT_TRUE(path.AddRectangles(rects));
    RectF bounds = path.GetWorldBounds();
    // The bounds of both rectangles run from x 0 to 12.
    EXPECT_EQ(bounds.width, 12);
    GdipMatrix matrix;
    ASSERT_TRUE(matrix.Create(2, 0, 0, 2, 1, 1));
    ASSERT_TRUE(path.Transform(&matrix));
    // Scaling by 2 and moving by 1 gives x 1 and width 24.
    const RectI scaled = path.GetWorldBoundsI();
    EXPECT_EQ(scaled.x, 1);
    EXPECT_EQ(scaled.width, 24);
    GdipPath other;
    ASSERT_TRUE(other.Create());
    ASSERT_TRUE(other.AddPieI(0, 0, 10, 10, 0, 90));
    ASSERT_TRUE(path.AddPath(other));
    // The pie adds its points to the eight of the two rectangles.
    EXPECT_GT(path.GetPointCount(), 8);
    ASSERT_TRUE(path.Reset());
    EXPECT_EQ(path.GetPointCount(), 0);
    EXPECT_TRUE(path.SetFillMode(1));
    EXPECT_EQ(path.GetFillMode(), 1);
}

TEST(GdipPath, OutlineVisibilityWithAPen) {
    GdipPath path;
    ASSERT_TRUE(path.Create());
    ASSERT_TRUE(path.AddRectangle(0, 0, 20, 20));
    GdipPen pen;
    ASSERT_TRUE(pen.Create(0xFF000000, 4));
    // With a 4-wide pen the left edge at x 0 lies on the outline and the centre does not, yet the
    // centre is inside the filled shape.
    EXPECT_TRUE(path.IsOutlineVisiblePoint(0, 10, pen));
    EXPECT_FALSE(path.IsOutlineVisiblePoint(10, 10, pen));
    EXPECT_TRUE(path.IsVisiblePointI(10, 10));
}
