#include "skin/render/path_builders.h"

#include <gtest/gtest.h>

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

TEST(AddRoundRectPath, HandsTheFourArcBoxesToThePathAndClosesIt) {
    GdipPath path = NewPath();
    PathCalls log;
    EXPECT_TRUE(AddRoundRectPath(path, 0, 0, 100, 50, 10));
    const std::vector<Call> taken = log.Taken();
    ASSERT_EQ(taken.size(), 5u);
    ExpectCall(taken[0], "GdipAddPathArc", {90, 0, 10, 10, 270, 90});
    ExpectCall(taken[1], "GdipAddPathArc", {89, 39, 11, 11, 0, 90});
    ExpectCall(taken[2], "GdipAddPathArc", {0, 40, 10, 10, 90, 90});
    ExpectCall(taken[3], "GdipAddPathArc", {0, 0, 10, 10, 180, 90});
    ExpectCall(taken[4], "GdipClosePathFigure", {});
}

TEST(AddRoundRectPath, CornerZeroAddsThePlainRectangle) {
    GdipPath path = NewPath();
    {
        PathCalls log;
        EXPECT_TRUE(AddRoundRectPath(path, 1.5f, 2, 30, 20, 0));
        const std::vector<Call> taken = log.Taken();
        ASSERT_EQ(taken.size(), 1u);
        ExpectCall(taken[0], "GdipAddPathRectangle", {1.5, 2, 30, 20});
    }
    EXPECT_EQ(path.GetPointCount(), 4);
}

TEST(AddRoundRectPathI, IntegerArcBoxesThenTheTopLine) {
    GdipPath path = NewPath();
    PathCalls log;
    EXPECT_TRUE(AddRoundRectPathI(path, 0.5f, 0.5f, 100, 50, 10));
    const std::vector<Call> taken = log.Taken();
    ASSERT_EQ(taken.size(), 6u);
    ExpectCall(taken[0], "GdipAddPathArcI", {90, 0, 10, 10, 270, 90});
    ExpectCall(taken[1], "GdipAddPathArcI", {90, 40, 10, 10, 0, 90});
    ExpectCall(taken[2], "GdipAddPathArcI", {0, 40, 10, 10, 90, 90});
    ExpectCall(taken[3], "GdipAddPathArcI", {0, 0, 10, 10, 180, 90});
    ExpectCall(taken[4], "GdipAddPathLine", {10.5, 0.5, 95.5, 0.5});
    ExpectCall(taken[5], "GdipClosePathFigure", {});
}

TEST(AddRoundRectPathI, CornerZeroAddsThePlainFloatRectangle) {
    GdipPath path = NewPath();
    PathCalls log;
    EXPECT_TRUE(AddRoundRectPathI(path, 0.5f, 1.5f, 10, 20, 0));
    const std::vector<Call> taken = log.Taken();
    ASSERT_EQ(taken.size(), 1u);
    ExpectCall(taken[0], "GdipAddPathRectangle", {0.5, 1.5, 10, 20});
}

TEST(AddCapsulePath, TwoHalfCirclesOfTheHeightByDefault) {
    GdipPath path = NewPath();
    PathCalls log;
    EXPECT_TRUE(AddCapsulePath(path, 2, 3, 60, 18));
    const std::vector<Call> taken = log.Taken();
    ASSERT_EQ(taken.size(), 3u);
    ExpectCall(taken[0], "GdipAddPathArc", {44, 3, 18, 18, 270, 180});
    ExpectCall(taken[1], "GdipAddPathArc", {2, 3, 18, 18, 90, 180});
    ExpectCall(taken[2], "GdipClosePathFigure", {});
}

TEST(AddCapsulePath, AGivenDiameterIsTruncated) {
    GdipPath path = NewPath();
    PathCalls log;
    EXPECT_TRUE(AddCapsulePath(path, 0, 0, 50, 18, 10.9f));
    const std::vector<Call> taken = log.Taken();
    ASSERT_EQ(taken.size(), 3u);
    ExpectCall(taken[0], "GdipAddPathArc", {40, 0, 10, 10, 270, 180});
    ExpectCall(taken[1], "GdipAddPathArc", {0, 0, 10, 10, 90, 180});
}

TEST(AddRoundRectPath, FilledFigureLeavesTheCornersOut) {
    GdipBitmap canvas;
    ASSERT_TRUE(canvas.CreateBlank(40, 40));
    {
        GdipGraphics graphics;
        ASSERT_TRUE(graphics.CreateFromImage(canvas));
        GdipSolidBrush brush;
        ASSERT_TRUE(brush.Create(0xFF102030));
        GdipPath path = NewPath();
        ASSERT_TRUE(AddRoundRectPath(path, 0, 0, 40, 40, 30));
        ASSERT_TRUE(graphics.FillPath(brush, path));
    }
    EXPECT_EQ(canvas.GetPixel(0, 0) >> 24, 0u);
    EXPECT_EQ(canvas.GetPixel(39, 0) >> 24, 0u);
    EXPECT_EQ(canvas.GetPixel(0, 39) >> 24, 0u);
    EXPECT_EQ(canvas.GetPixel(20, 20), 0xFF102030u);
    EXPECT_EQ(canvas.GetPixel(20, 1), 0xFF102030u);
    EXPECT_EQ(canvas.GetPixel(1, 20), 0xFF102030u);
}

}  // namespace
