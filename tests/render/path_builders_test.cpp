/*
 * Checks the path builders by recording the library calls they make on a GdipPath. While a
 * PathCalls lives, a recorder keeps each call's name and non-pointer numbers in a shared list
 * guarded by a mutex. Each BuilderCase runs one builder on a fresh path and compares the recorded
 * calls, in order, with the expected ones. The last test fills a rounded rectangle on a bitmap and
 * inspects the pixels.
 */
#include "skin/render/path_builders.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_brush.h"
#include "gdip/gdip_graphics.h"

namespace {

struct Call {
    std::string name;
    std::vector<double> numbers;   // every non-pointer argument, in order
};

std::mutex callsMutex;
std::vector<Call> calls;

// Only non-pointer arguments are kept, so handles and out-parameters never enter a comparison. The
// point-count check after a recorded rectangle shows that calls answered with kGdipCallThrough
// still reach the path.
int Record(const char* name, std::span<const GdipArg> args) {
    Call call{name, {}};
    for (const GdipArg& arg : args) {
        if (!arg.isPointer) call.numbers.push_back(arg.number);
    }
    std::lock_guard lock(callsMutex);
    calls.push_back(call);
    return kGdipCallThrough;
}

// The path calls made while it lives (the path's own creation excluded).
class PathCalls {
public:
    // Clearing before installing the recorder drops calls left from an earlier case. The
    // destructor removes the recorder again.
    PathCalls() {
        std::lock_guard lock(callsMutex);
        calls.clear();
        SetGdipCallRecorder(&Record);
    }
    ~PathCalls() { SetGdipCallRecorder(nullptr); }
    std::vector<Call> Taken() {
        std::lock_guard lock(callsMutex);
        return calls;
    }
};

void ExpectCall(const Call& call, const std::string& name, const std::vector<double>& numbers) {
    EXPECT_EQ(call.name, name);
    EXPECT_EQ(call.numbers, numbers) << name;
}

GdipPath NewPath() {
    GdipPath path;
    EXPECT_TRUE(path.Create());
    return path;
}

TEST(MakeRectF, OmittedSizeIsZero) {
    const RectF r = MakeRectF(1.5f, 2.5f);
    EXPECT_EQ(r.x, 1.5f);
    EXPECT_EQ(r.y, 2.5f);
    EXPECT_EQ(r.width, 0.0f);
    EXPECT_EQ(r.height, 0.0f);
    const RectF full = MakeRectF(-1, 2, 3.25f, 4);
    EXPECT_EQ(full.width, 3.25f);
    EXPECT_EQ(full.height, 4.0f);
}

// What each builder hands to the path, call by call.
struct BuilderCase {
    const char* name;
    std::function<bool(GdipPath&)> build;
    std::vector<Call> expected;
    int pointCount = 0;   // the path's points afterwards; 0 = not checked
};

TEST(PathBuilders, HandTheirPiecesToThePathInOrder) {
    // The numbers, for 100x50 with corner 10: arc boxes sit at x + width − corner = 90 and y +
    // height − corner = 40, and the float bottom-right box is one pixel larger at (89, 39, 11,
    // 11). The integer boxes drop the 0.5 offsets, but the top line keeps them, running from x +
    // corner = 10.5 to x + width − corner / 2 = 95.5. A capsule's ends are boxes of the diameter
    // at x and at x + width − diameter, for example 2 + 60 − 18 = 44.
    const BuilderCase cases[] = {
        {"round rectangle: the four arc boxes, then closed",
         [](GdipPath& p) { return AddRoundRectPath(p, 0, 0, 100, 50, 10); },
         {{"GdipAddPathArc", {90, 0, 10, 10, 270, 90}},
          {"GdipAddPathArc", {89, 39, 11, 11, 0, 90}},
          {"GdipAddPathArc", {0, 40, 10, 10, 90, 90}},
          {"GdipAddPathArc", {0, 0, 10, 10, 180, 90}},
          {"GdipClosePathFigure", {}}}},
        {"round rectangle, corner zero: the plain rectangle",
         [](GdipPath& p) { return AddRoundRectPath(p, 1.5f, 2, 30, 20, 0); },
         {{"GdipAddPathRectangle", {1.5, 2, 30, 20}}},
         4},
        {"integer round rectangle: integer arc boxes, then the top line",
         [](GdipPath& p) { return AddRoundRectPathI(p, 0.5f, 0.5f, 100, 50, 10); },
         {{"GdipAddPathArcI", {90, 0, 10, 10, 270, 90}},
          {"GdipAddPathArcI", {90, 40, 10, 10, 0, 90}},
          {"GdipAddPathArcI", {0, 40, 10, 10, 90, 90}},
          {"GdipAddPathArcI", {0, 0, 10, 10, 180, 90}},
          {"GdipAddPathLine", {10.5, 0.5, 95.5, 0.5}},
          {"GdipClosePathFigure", {}}}},
        {"integer round rectangle, corner zero: the plain float rectangle",
         [](GdipPath& p) { return AddRoundRectPathI(p, 0.5f, 1.5f, 10, 20, 0); },
         {{"GdipAddPathRectangle", {0.5, 1.5, 10, 20}}}},
        {"capsule: two half circles of the height by default",
         [](GdipPath& p) { return AddCapsulePath(p, 2, 3, 60, 18); },
         {{"GdipAddPathArc", {44, 3, 18, 18, 270, 180}},
          {"GdipAddPathArc", {2, 3, 18, 18, 90, 180}},
          {"GdipClosePathFigure", {}}}},
        {"capsule: a given diameter is truncated",
         [](GdipPath& p) { return AddCapsulePath(p, 0, 0, 50, 18, 10.9f); },
         {{"GdipAddPathArc", {40, 0, 10, 10, 270, 180}},
          {"GdipAddPathArc", {0, 0, 10, 10, 90, 180}},
          {"GdipClosePathFigure", {}}}},
    };
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.name);
        GdipPath path = NewPath();
        std::vector<Call> taken;
        {
            PathCalls log;
            EXPECT_TRUE(c.build(path));
            taken = log.Taken();
        }
        ASSERT_EQ(taken.size(), c.expected.size());
        for (std::size_t i = 0; i < taken.size(); ++i) ExpectCall(taken[i], c.expected[i].name, c.expected[i].numbers);
        if (c.pointCount != 0) {
            EXPECT_EQ(path.GetPointCount(), c.pointCount);
        }
    }
}

TEST(AddRoundRectPath, FilledFigureLeavesTheCornersOut) {
    GdipBitmap canvas;
    ASSERT_TRUE(canvas.CreateBlank(40, 40));
    {
        // The graphics, brush and path live only in this block, so all are released before the
        // canvas pixels are read.
        GdipGraphics graphics;
        ASSERT_TRUE(graphics.CreateFromImage(canvas));
        GdipSolidBrush brush;
        ASSERT_TRUE(brush.Create(0xFF102030));
        GdipPath path = NewPath();
        ASSERT_TRUE(AddRoundRectPath(path, 0, 0, 40, 40, 30));
        ASSERT_TRUE(graphics.FillPath(brush, path));
    }
    // With corner 30 on a 40x40 square, three canvas corners must keep alpha 0 (nothing filled).
    // The centre and the middles of the top and left sides must carry the brush colour.
    EXPECT_EQ(canvas.GetPixel(0, 0) >> 24, 0u);
    EXPECT_EQ(canvas.GetPixel(39, 0) >> 24, 0u);
    EXPECT_EQ(canvas.GetPixel(0, 39) >> 24, 0u);
    EXPECT_EQ(canvas.GetPixel(20, 20), 0xFF102030u);
    EXPECT_EQ(canvas.GetPixel(20, 1), 0xFF102030u);
    EXPECT_EQ(canvas.GetPixel(1, 20), 0xFF102030u);
}

}  // namespace
