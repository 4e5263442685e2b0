/*
 * Tests the flip animation from its smallest pieces up: the points TraceEdgeSteps keeps along an
 * edge, the perspective of ProjectVertex3D, and the geometry, alpha and sleep that
 * ComputeFlipFrame gives the twenty frames in each direction. It then plays a whole
 * FlipAnimation3D on a real window, which must show every frame at the window's place and size,
 * give back every resource and leave the source picture as it was.
 */
#include "skin/animation/flip_animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/animation/animation_test_window.h"
#include "tests/support/frame_recorder.h"

namespace {

using namespace animation_test;

using Points = std::vector<POINT>;

::testing::AssertionResult SamePoints(const Points& actual, const Points& expected) {
    // The sizes are compared first, and the loop stops at the first point that differs.
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i)
        same = actual[i].x == expected[i].x && actual[i].y == expected[i].y;
    if (same) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "points:";
    for (const POINT& p : actual) failure << " (" << p.x << "," << p.y << ")";
    return failure;
}

TEST(TraceEdgeSteps, KeepsTheStartEveryChangeOfTheMinorCoordinateAndTheEnd) {
    struct Case {
        int x1, y1, x2, y2;
        Points expected;
    };
    // From 0,0 to 10,2 the minor coordinate y steps at x 3 and x 8, so four points are kept. The
    // reversed edge gives the same points in mirror order, and a straight or zero-length edge
    // keeps only its two ends.
    const Case cases[] = {
        {0, 0, 10, 2, {{0, 0}, {3, 1}, {8, 2}, {10, 2}}},
        {10, 2, 0, 0, {{10, 2}, {7, 1}, {2, 0}, {0, 0}}},
        {5, 5, 5, 9, {{5, 5}, {5, 9}}},
        {5, 5, 5, 5, {{5, 5}, {5, 5}}},
        {0, 0, 2, 10, {{0, 0}, {1, 3}, {2, 8}, {2, 10}}},
        {0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {4, 4}}},
    };
    // One list is reused for every case, so each case also shows that the previous case's points
    // are gone.
    Points edge{{99, 99}};   // whatever the list held goes
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        TraceEdgeSteps(c.x1, c.y1, c.x2, c.y2, edge);
        EXPECT_TRUE(SamePoints(edge, c.expected));
    }
}

TEST(ProjectVertex3D, AFullTurnIsNoTurnAndAPointBehindTheViewerIsTheOrigin) {
    const POINT flat = ProjectVertex3D({10, 20, 0}, 6.283184, 0, 100);
    EXPECT_EQ(flat.x, 10);
    EXPECT_EQ(flat.y, 20);
    // Turned a quarter about y the point moves 100 away: d / (d + z) halves it.
    const POINT away = ProjectVertex3D({100, 30, 0}, 1.5707963267948966, 0, 100);
    EXPECT_EQ(away.x, 0);
    EXPECT_EQ(away.y, 15);
    // Turned the other way it comes 200 nearer, past the viewer.
    const POINT behind = ProjectVertex3D({200, 30, 0}, -1.5707963267948966, 0, 100);
    EXPECT_EQ(behind.x, 0);
    EXPECT_EQ(behind.y, 0);
}

TEST(FlipFrames, ShowingTheInstallersWindowTurnsFromEdgeOnToFlat) {
    // 744 x 454: the picture 595 x 363, the centre (372, 227), the distance 1437.
    const FlipFrame first = ComputeFlipFrame(1, 744, 454, false);
    // Showing turns 9 degrees a frame: 9 at frame 1, 90 (edge-on) at frame 10, 180 (flat) at frame
    // 20.
    EXPECT_EQ(first.angle, 9);
    // The corners run top-left, bottom-left, bottom-right, top-right; the left side spans 374
    // pixels and the right side 350, so the left side is the nearer.
    EXPECT_TRUE(SamePoints({first.corners.begin(), first.corners.end()}, {{78, 40}, {78, 414}, {665, 402}, {665, 52}}));
    ASSERT_EQ(first.topEdge.size(), 14u);
    EXPECT_TRUE(SamePoints({first.topEdge.begin(), first.topEdge.begin() + 3}, {{78, 40}, {103, 41}, {152, 42}}));
    EXPECT_TRUE(SamePoints({first.topEdge.end() - 3, first.topEdge.end()}, {{592, 51}, {641, 52}, {665, 52}}));
    EXPECT_EQ(first.bottomEdge.size(), first.topEdge.size());
    // Fourteen edge points bound thirteen strips, each as wide as the gap between two neighbouring
    // points: 103 - 78 = 25 first, 665 - 641 = 24 last.
    ASSERT_EQ(first.strips.size(), 13u);
    const FlipStrip& a = first.strips.front();
    EXPECT_EQ(a.x, 78);
    EXPECT_EQ(a.y, 40);
    EXPECT_EQ(a.width, 25);
    EXPECT_EQ(a.height, 373);
    EXPECT_EQ(a.sourceX, 0);
    const FlipStrip& z = first.strips.back();
    EXPECT_EQ(z.x, 641);
    EXPECT_EQ(z.y, 52);
    EXPECT_EQ(z.width, 24);
    EXPECT_EQ(z.height, 350);
    EXPECT_EQ(z.sourceX, 563);
    // Alpha is 75 plus the angle: 84 at 9 degrees, 255 at 180.
    EXPECT_EQ(first.alpha, 84);
    EXPECT_EQ(first.delay, 1u);

    const FlipFrame edgeOn = ComputeFlipFrame(10, 744, 454, false);
    EXPECT_EQ(edgeOn.angle, 90);
    for (const POINT& corner : edgeOn.corners) EXPECT_EQ(corner.x, 372);
    EXPECT_EQ(edgeOn.squeezedWidth, 0);
    EXPECT_EQ(edgeOn.delay, 10u);

    const FlipFrame flat = ComputeFlipFrame(20, 744, 454, false);
    EXPECT_EQ(flat.angle, 180);
    ASSERT_EQ(flat.strips.size(), 1u);
    // Flat, the picture is a single strip, 594 x 362, centred on 372, 227.
    EXPECT_EQ(flat.strips[0].x, 75);
    EXPECT_EQ(flat.strips[0].y, 46);
    EXPECT_EQ(flat.strips[0].width, 594);
    EXPECT_EQ(flat.strips[0].height, 362);
    EXPECT_EQ(flat.alpha, 255);
    EXPECT_EQ(flat.delay, 20u);
}

TEST(FlipFrames, ClosingRunsTheAnglesBackwardsWithFallingAlphaAndShorteningSleeps) {
    const FlipFrame first = ComputeFlipFrame(1, 744, 454, true);
    // Closing uses 180 less 9 degrees per frame, so frame 1 is at 171, with alpha 75 + 171 = 246
    // and a sleep of 21 - 1 = 20.
    EXPECT_EQ(first.angle, 171);
    EXPECT_EQ(first.alpha, 246);
    EXPECT_EQ(first.delay, 20u);
    const FlipFrame last = ComputeFlipFrame(20, 744, 454, true);
    EXPECT_EQ(last.angle, 0);
    EXPECT_EQ(last.alpha, 75);
    EXPECT_EQ(last.delay, 1u);
    // Past edge-on the picture is turned on by half a circle, never mirrored: its right side is
    // the nearer, so taller.
    const FlipFrame turned = ComputeFlipFrame(3, 744, 454, true);
    EXPECT_EQ(turned.angle, 153);
    EXPECT_GT(turned.corners[2].y - turned.corners[3].y, turned.corners[1].y - turned.corners[0].y);
    EXPECT_LT(turned.corners[0].x, turned.corners[3].x);
}

TEST(FlipAnimation3D, PresentsEveryFrameWholeAndLeavesTheSourceAlone) {
    TestWindow window({.x = 20, .y = 30, .width = 200, .height = 100});
    Surface source(ComposeTestPicture(window.get()));
    const ResourceCounts before;
    FrameRecorder recorder;
    // false asks for the showing direction, so the last frame lies flat.
    FlipAnimation3D(window.get(), 200, 100, source.get(), false);
    const auto frames = recorder.FramesOf(window.get());
    ASSERT_EQ(frames.size(), 20u);
    for (const RecordedFrame& f : frames) {
        EXPECT_EQ(f.position.x, 20);
        EXPECT_EQ(f.position.y, 30);
        EXPECT_EQ(f.size.cx, 200);
        EXPECT_EQ(f.size.cy, 100);
        // The window's constant alpha stays at 255; the flip's fading alpha is carried in the
        // strips' pixels.
        EXPECT_EQ(f.alpha, 255);
        EXPECT_EQ(f.surfaceWidth, 200);
    }
    // Flat at the end: 160 x 80 centred, the left half red and the right half blue.
    const RecordedFrame& flat = frames.back();
    // The picture spans x 20 to 179 and y 10 to 89, so x 19 and y 5 lie outside it.
    EXPECT_EQ(flat.At(19, 50), 0u);
    EXPECT_EQ(flat.At(25, 50), kLeftColour);
    EXPECT_EQ(flat.At(175, 50), kRightColour);
    EXPECT_EQ(flat.At(100, 5), 0u);
    ExpectCountsBack(before);
    // The source still holds the picture.
    DIBSECTION dib{};
    // The bitmap is stored bottom-up, so the first stored word is the bottom-left pixel, which
    // lies in the red half.
    ASSERT_EQ(GetObjectA(GetCurrentObject(source.get(), OBJ_BITMAP), sizeof dib, &dib), static_cast<int>(sizeof dib));
    EXPECT_EQ(static_cast<const std::uint32_t*>(dib.dsBm.bmBits)[0], kLeftColour);
}

}  // namespace
