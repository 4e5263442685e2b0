// Release semantics shared by every wrapper of this half of the layer: an empty release makes
// no call and keeps the status, a release empties the wrapper, a second release does nothing,
// and destruction releases exactly once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gdip/gdip_brush.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_matrix.h"
#include "gdip/gdip_path.h"
#include "gdip/gdip_pen.h"
#include "gdip/gdip_region.h"
#include "tests/gdip/gdip_test_support.h"

namespace {

// Describes one wrapper type under test: its factory, its create and release steps, and the flat
// delete function that releasing it is expected to call. The tests loop over a list of these so
// that each rule is checked for every wrapper alike.
struct WrapperKind {
    const char* name;
    const char* deleteFunction;
    // Makes an empty wrapper.
    std::function<std::unique_ptr<GdipObject>()> make;
    // Creates into it; answers success.
    std::function<bool(GdipObject&)> create;
    // Its release operation.
    std::function<bool(GdipObject&)> release;
};

// A single 4x4 bitmap kept for the whole test program, so it stays alive while the graphics and
// texture brushes made from it exist.
TestBitmap& SharedBitmap() {
    static TestBitmap bitmap(4, 4);
    return bitmap;
}

// Returns a factory that makes a fresh, empty wrapper of type W behind the common GdipObject base.
template <class W>
std::function<std::unique_ptr<GdipObject>()> Maker() {
    return [] { return std::make_unique<W>(); };
}

// Adapts a callable that takes the concrete wrapper W into one that takes the GdipObject base. The
// static_cast relies on the object really being a W, which holds because each kind pairs it with
// Maker<W>.
template <class W, class F>
std::function<bool(GdipObject&)> As(F f) {
    return [f](GdipObject& o) { return f(static_cast<W&>(o)); };
}

// Lists every wrapper kind covered; the four brush kinds share GdipDeleteBrush as their delete
// function.
std::vector<WrapperKind> Kinds() {
    return {
        {"graphics", "GdipDeleteGraphics", Maker<GdipGraphics>(),
         As<GdipGraphics>([](GdipGraphics& g) { return g.CreateFromImage(SharedBitmap()); }),
         As<GdipGraphics>([](GdipGraphics& g) { return g.Delete(); })},
        {"pen", "GdipDeletePen", Maker<GdipPen>(), As<GdipPen>([](GdipPen& p) { return p.Create(0xFF000000, 1); }),
         As<GdipPen>([](GdipPen& p) { return p.Delete(); })},
        {"path", "GdipDeletePath", Maker<GdipPath>(), As<GdipPath>([](GdipPath& p) { return p.Create(); }),
         As<GdipPath>([](GdipPath& p) { return p.Delete(); })},
        {"solid brush", "GdipDeleteBrush", Maker<GdipSolidBrush>(),
         As<GdipSolidBrush>([](GdipSolidBrush& b) { return b.Create(0xFF00FF00); }),
         As<GdipSolidBrush>([](GdipSolidBrush& b) { return b.Delete(); })},
        {"texture brush", "GdipDeleteBrush", Maker<GdipTextureBrush>(),
         As<GdipTextureBrush>([](GdipTextureBrush& b) { return b.Create(SharedBitmap()); }),
         As<GdipTextureBrush>([](GdipTextureBrush& b) { return b.Delete(); })},
        {"linear gradient", "GdipDeleteBrush", Maker<GdipLinearGradientBrush>(),
         As<GdipLinearGradientBrush>([](GdipLinearGradientBrush& b) {
             return b.Create(PointF{0, 0}, PointF{10, 0}, 0xFF000000, 0xFFFFFFFF);
         }),
         As<GdipLinearGradientBrush>([](GdipLinearGradientBrush& b) { return b.Delete(); })},
        {"path gradient", "GdipDeleteBrush", Maker<GdipPathGradientBrush>(),
         As<GdipPathGradientBrush>([](GdipPathGradientBrush& b) {
             const PointF points[] = {{0, 0}, {10, 0}, {5, 10}};
             return b.Create(points);
         }),
         As<GdipPathGradientBrush>([](GdipPathGradientBrush& b) { return b.Delete(); })},
        {"region", "GdipDeleteRegion", Maker<GdipRegion>(), As<GdipRegion>([](GdipRegion& r) { return r.Create(); }),
         As<GdipRegion>([](GdipRegion& r) { return r.Delete(); })},
        {"matrix", "GdipDeleteMatrix", Maker<GdipMatrix>(), As<GdipMatrix>([](GdipMatrix& m) { return m.Create(); }),
         As<GdipMatrix>([](GdipMatrix& m) { return m.Delete(); })},
    };
}

}  // namespace

TEST(GdipRelease, EmptyReleaseMakesNoCallAndKeepsTheStatus) {
    for (const WrapperKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        auto wrapper = kind.make();
        GdipCallLog log;
        // An arbitrary status is planted so the check below can show that releasing an empty
        // wrapper leaves gdipLastStatus alone.
        gdipLastStatus = 17;
        EXPECT_FALSE(kind.release(*wrapper));
        EXPECT_EQ(gdipLastStatus.load(), 17);
        wrapper.reset();  // destroying an empty wrapper calls nothing either
        EXPECT_TRUE(log.Calls().empty());
    }
    // Restores the shared status for later tests.
    gdipLastStatus = 0;
}

TEST(GdipRelease, ReleaseEmptiesTheWrapperAndASecondReleaseDoesNothing) {
    for (const WrapperKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        auto wrapper = kind.make();
        ASSERT_TRUE(kind.create(*wrapper));
        // The handle is saved before release so the log can be checked for a delete of that very
        // handle.
        void* handle = wrapper->GetNative();
        ASSERT_NE(handle, nullptr);
        GdipCallLog log;
        EXPECT_TRUE(kind.release(*wrapper));
        EXPECT_EQ(wrapper->GetNative(), nullptr);
        EXPECT_FALSE(kind.release(*wrapper));
        wrapper.reset();
        // Exactly one call is recorded, the first release's delete; neither the second release nor
        // destroying the now empty wrapper reached GDI+.
        ASSERT_EQ(log.Calls().size(), 1u);
        EXPECT_EQ(log.Calls()[0].name, kind.deleteFunction);
        EXPECT_EQ(log.Calls()[0].args[0].pointer, handle);
    }
}

TEST(GdipRelease, DestructionReleasesOnceAndAMoveHandsTheHandleOver) {
    for (const WrapperKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        auto wrapper = kind.make();
        ASSERT_TRUE(kind.create(*wrapper));
        void* handle = wrapper->GetNative();
        GdipCallLog log;
        // Destroying a created wrapper deletes its handle exactly once.
        wrapper.reset();
        ASSERT_EQ(log.Calls().size(), 1u);
        EXPECT_EQ(log.Calls()[0].name, kind.deleteFunction);
        EXPECT_EQ(log.Calls()[0].args[0].pointer, handle);
    }
    GdipPen first;
    ASSERT_TRUE(first.Create(0xFF000000, 1));
    void* handle = first.GetNative();
    GdipCallLog log;
    {
        // The move hands the handle over and leaves the source empty, so only the end of this
        // scope deletes the pen, once in total.
        GdipPen second(std::move(first));
        EXPECT_EQ(first.GetNative(), nullptr);
        EXPECT_EQ(second.GetNative(), handle);
    }
    EXPECT_EQ(log.Count("GdipDeletePen"), 1);
}

#ifdef NDEBUG
TEST(GdipRelease, CreateOverAHeldHandleReplacesItWithoutDeleting) {
    GdipPath path;
    ASSERT_TRUE(path.Create());
    GdipPath keeper;
    keeper.SetNative(path.GetNative());  // so the first path is still deleted at the end
    GdipCallLog log;
    // In release builds, creating over a held handle makes a new path with fill mode 1 and no
    // delete call, so the first path lives on only through keeper.
    ASSERT_TRUE(path.Create(1));
    EXPECT_NE(path.GetNative(), keeper.GetNative());
    EXPECT_EQ(log.Count("GdipDeletePath"), 0);
    EXPECT_EQ(path.GetFillMode(), 1);
    EXPECT_EQ(keeper.GetFillMode(), 0);
}
#else
// Debug builds stop at a create over a held handle, which would leak it; the check runs in a
// child process of the test program.
TEST(GdipRelease, CreateOverAHeldHandleStopsADebugBuild) {
    GdipPath path;
    ASSERT_TRUE(path.Create());
    // EXPECT_DEATH runs the create in a child process and matches its message as a pattern, where
    // the dot stands for any one character.
    EXPECT_DEATH(path.Create(1), "release a GDI. wrapper before creating into it again");
    // The child's stop left this process's path alone.
    EXPECT_EQ(path.GetFillMode(), 0);
}
#endif

TEST(GdipRelease, BrushDeleteClearsEveryHandleWhateverTheStatus) {
    GdipSolidBrush brush;
    ASSERT_TRUE(brush.Create(0xFF112233));
    GdipSolidBrush owner;  // takes the brush back afterwards, deleting it once the log is gone
    GdipCallLog log;
    log.Substitute("GdipDeleteBrush", 1);  // a failing delete still empties the wrapper
    void* handle = brush.GetNative();
    // Delete answers false and keeps the substituted status, yet every handle accessor of the
    // brush reads null afterwards.
    EXPECT_FALSE(brush.Delete());
    EXPECT_EQ(gdipLastStatus.load(), 1);
    EXPECT_EQ(brush.GetNative(), nullptr);
    EXPECT_EQ(brush.Handle(), nullptr);
    EXPECT_EQ(brush.BrushHandle(), nullptr);
    owner.SetNative(handle);
}
