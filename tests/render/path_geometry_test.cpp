/*
 * Checks the geometry the path builders use: the corner clamp, and the arc boxes, angles and line
 * ends computed for rounded rectangles and capsules. Values are compared with EXPECT_FLOAT_EQ,
 * within four ULPs.
 */
#include "skin/render/path_geometry.h"

#include <gtest/gtest.h>

namespace {

void ExpectArc(const ArcBox& arc, float x, float y, float w, float h, float start, float sweep) {
    EXPECT_FLOAT_EQ(arc.x, x);
    EXPECT_FLOAT_EQ(arc.y, y);
    EXPECT_FLOAT_EQ(arc.width, w);
    EXPECT_FLOAT_EQ(arc.height, h);
    EXPECT_FLOAT_EQ(arc.startAngle, start);
    EXPECT_FLOAT_EQ(arc.sweepAngle, sweep);
}

TEST(ClampCorner, KeepsCornersWithinOneToOneHundred) {
    // Any corner at or below zero becomes 1, any above 100 becomes 100, and values in between are
    // kept.
    const int cases[][2] = {{-5, 1}, {0, 1}, {1, 1}, {10, 10}, {100, 100}, {250, 100}};
    for (const auto& c : cases) EXPECT_EQ(ClampCorner(c[0]), c[1]) << c[0];
}

TEST(RoundRectOutline, CornerZeroIsThePlainRectangle) {
    EXPECT_TRUE(RoundRectOutlineOf(0, 0, 100, 50, 0).plainRectangle);
    EXPECT_TRUE(RoundRectOutlineIOf(0, 0, 100, 50, 0).plainRectangle);
    EXPECT_FALSE(RoundRectOutlineOf(0, 0, 100, 50, -5).plainRectangle) << "a negative corner is drawn as 1";
}

TEST(RoundRectOutline, ArcBoxesOfTheFloatFigure) {
    // Each box is corner-sized and placed at one rectangle corner. The order is top-right,
    // bottom-right, bottom-left, top-left, with start angles 270, 0, 90 and 180 and a 90-degree
    // sweep each.
    const RoundRectOutline outline = RoundRectOutlineOf(0, 0, 100, 50, 10);
    ExpectArc(outline.arcs[0], 90, 0, 10, 10, 270, 90);
    ExpectArc(outline.arcs[1], 89, 39, 11, 11, 0, 90);   // one pixel larger, same right and bottom
    ExpectArc(outline.arcs[2], 0, 40, 10, 10, 90, 90);
    ExpectArc(outline.arcs[3], 0, 0, 10, 10, 180, 90);

    // Clamping happens before placement. −5 gives a 1-wide box at 100 − 1 = 99, and 250 on a
    // 200-high rectangle gives a 100-high box whose top is at 200 − 100 = 100.
    const RoundRectOutline clampedLow = RoundRectOutlineOf(0, 0, 100, 50, -5);
    ExpectArc(clampedLow.arcs[0], 99, 0, 1, 1, 270, 90);
    const RoundRectOutline clampedHigh = RoundRectOutlineOf(0, 0, 300, 200, 250);
    ExpectArc(clampedHigh.arcs[2], 0, 100, 100, 100, 90, 90);
}

TEST(RoundRectOutline, IntegerBoxesAndTheTopLine) {
    // The integer boxes drop the 0.5 offset, and unlike in the float figure the bottom-right box
    // keeps the corner size.
    const RoundRectOutlineI outline = RoundRectOutlineIOf(0.5f, 0.5f, 100, 50, 10);
    const int expected[4][2] = {{90, 0}, {90, 40}, {0, 40}, {0, 0}};
    const float starts[4] = {270, 0, 90, 180};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(outline.arcs[i].x, expected[i][0]) << i;
        EXPECT_EQ(outline.arcs[i].y, expected[i][1]) << i;
        EXPECT_EQ(outline.arcs[i].width, 10);
        EXPECT_EQ(outline.arcs[i].height, 10);
        EXPECT_FLOAT_EQ(outline.arcs[i].startAngle, starts[i]);
        EXPECT_FLOAT_EQ(outline.arcs[i].sweepAngle, 90);
    }
    EXPECT_FLOAT_EQ(outline.lineFromX, 10.5f);
    EXPECT_FLOAT_EQ(outline.lineFromY, 0.5f);
    EXPECT_FLOAT_EQ(outline.lineToX, 95.5f);
    EXPECT_FLOAT_EQ(outline.lineToY, 0.5f);
}

TEST(CapsuleOutline, HalfCirclesOfTheHeightAtBothEnds) {
    // Each end is an 18-wide half circle. The right one starts at 4 + 60 − 18 = 46 and the left
    // one at x.
    const auto arcs = CapsuleOutlineOf(4, 2, 60, 18);
    ExpectArc(arcs[0], 46, 2, 18, 18, 270, 180);
    ExpectArc(arcs[1], 4, 2, 18, 18, 90, 180);
    const auto given = CapsuleOutlineOf(0, 0, 60, 18, 10.9f);   // truncated to 10
    ExpectArc(given[0], 50, 0, 10, 10, 270, 180);
    ExpectArc(given[1], 0, 0, 10, 10, 90, 180);
}

}  // namespace
