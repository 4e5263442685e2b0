/*
 * Exercises the region wrapper against live GDI+: combining rectangles, regions and paths, hit
 * testing, bounds, scans, serialised data, empty and infinite states, conversion to and from a GDI
 * region, cloning and transforming. Several tests open a GdipCallLog just before the calls they
 * check, to read the arguments the wrapper passed to a flat call or to substitute a status so that
 * a flat call is not made. Queries that need a graphics get one made on a small TestBitmap.
 */
#include <gtest/gtest.h>

#include "gdip/gdip_graphics.h"
#include "gdip/gdip_matrix.h"
#include "gdip/gdip_path.h"
#include "gdip/gdip_region.h"
#include "tests/gdip/gdip_test_support.h"

TEST(GdipRegion, CombineIntersectsWhenTheModeIsLeftOut) {
    GdipRegion region;
    ASSERT_TRUE(region.CreateRect(RectF{0, 0, 10, 10}));
    GdipCallLog log;
    ASSERT_TRUE(region.CombineRect(RectF{5, 5, 10, 10}));
    // With no mode given, CombineRect passes 1 as the flat call's third argument, and the checks
    // below show the result is the overlap, 5..10 on each axis: (7,7) is inside, while (2,2) and
    // (12,12) fall outside.
    EXPECT_EQ(log.Last("GdipCombineRegionRect").args[2].number, 1);
    EXPECT_TRUE(region.IsVisiblePoint(PointF{7, 7}));
    EXPECT_FALSE(region.IsVisiblePoint(PointF{2, 2}));
    EXPECT_FALSE(region.IsVisiblePoint(PointF{12, 12}));
    TestBitmap bitmap(2, 2);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    // The bounds of the overlap of {0,0,10,10} and {5,5,10,10} start at x 5, with width 10 - 5 =
    // 5.
    const RectF bounds = region.GetBounds(&graphics);
    EXPECT_EQ(bounds.x, 5);
    EXPECT_EQ(bounds.width, 5);
}

TEST(GdipRegion, CombineModesOverRegionsAndPaths) {
    GdipPath path;
    ASSERT_TRUE(path.Create());
    ASSERT_TRUE(path.AddRectangleI(20, 0, 5, 5));
    GdipRegion other;
    ASSERT_TRUE(other.CreateRectI(RectI{0, 0, 4, 4}));
    GdipRegion region;
    ASSERT_TRUE(region.CreateRectI(RectI{10, 0, 5, 5}));
    ASSERT_TRUE(region.CombineRegion(other, 2));  // union
    // Mode 2 again adds the path's rectangle at x 20..25, giving three separate pieces; the gap at
    // x 7, between the 0..4 and 10..15 pieces, stays outside.
    ASSERT_TRUE(region.CombinePath(path, 2));
    EXPECT_TRUE(region.IsVisiblePointI(PointI{1, 1}));
    EXPECT_TRUE(region.IsVisiblePointI(PointI{12, 1}));
    EXPECT_TRUE(region.IsVisiblePointI(PointI{22, 1}));
    EXPECT_FALSE(region.IsVisiblePointI(PointI{7, 1}));
    ASSERT_TRUE(region.CombineRectI(RectI{0, 0, 12, 5}, 4));  // exclude
    // Excluding x 0..12 removes the whole first piece and the left part of the second, leaving x
    // 12..15 and the path piece.
    EXPECT_FALSE(region.IsVisiblePointI(PointI{1, 1}));
    EXPECT_TRUE(region.IsVisibleRectI(RectI{12, 0, 2, 2}));
    // The rectangle at x 5..7 lies in the gap that was never part of the region, so it is not
    // visible.
    EXPECT_FALSE(region.IsVisibleRect(RectF{5, 0, 2, 2}));
}

TEST(GdipRegion, ScansOfOneRectangle) {
    GdipRegion region;
    ASSERT_TRUE(region.CreateRect(RectF{2, 3, 10, 20}));
    GdipMatrix identity;  // GDI+ wants a matrix for the scans
    ASSERT_TRUE(identity.Create());
    // A single axis-aligned rectangle comes back as one scan equal to it.
    EXPECT_EQ(region.GetScansCount(&identity), 1);
    // The vector starts with two placeholder entries, so the checks below show that GetScans
    // resizes it to the count rather than appending.
    std::vector<RectF> rects = {{9, 9, 9, 9}, {8, 8, 8, 8}};
    ASSERT_EQ(region.GetScans(&identity, rects), 1);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x, 2);
    EXPECT_EQ(rects[0].y, 3);
    EXPECT_EQ(rects[0].width, 10);
    EXPECT_EQ(rects[0].height, 20);
    std::vector<RectI> ints;
    ASSERT_EQ(region.GetScansI(&identity, ints), 1);
    EXPECT_EQ(ints[0].height, 20);

    GdipCallLog log;
    // With the count call substituted to answer status 1, GetScans returns 0, leaves the vector as
    // it was, and never makes the scans call itself.
    log.Substitute("GdipGetRegionScansCount", 1);
    std::vector<RectF> kept = {{1, 1, 1, 1}};
    EXPECT_EQ(region.GetScans(&identity, kept), 0);
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(log.Count("GdipGetRegionScans"), 0);
}

TEST(GdipRegion, DataRoundTripsAndAZeroSizeGivesNoBytes) {
    GdipRegion region;
    ASSERT_TRUE(region.CreateRect(RectF{1, 2, 3, 4}));
    GdipCallLog log;
    const Bytes none = region.GetData(0);
    EXPECT_TRUE(none.empty());
    // When asked for zero bytes, GetData hands GDI+ a null buffer rather than allocating one.
    EXPECT_EQ(log.Last("GdipGetRegionData").args[1].pointer, nullptr);
    EXPECT_NE(gdipLastStatus.load(), kGdipOk);  // no room for the data

    const int size = region.GetDataSize();
    ASSERT_GT(size, 0);
    UINT written = 0;
    // Asked for exactly GetDataSize bytes, GetData fills them all and reports the same count
    // through the optional out parameter.
    const Bytes data = region.GetData(size, &written);
    ASSERT_EQ(data.size(), static_cast<std::size_t>(size));
    EXPECT_EQ(written, static_cast<UINT>(size));
    GdipRegion copy;
    // The bytes rebuild a region covering x 1..4 and y 2..6, so (2,3) is inside and (0,0) is not.
    ASSERT_TRUE(copy.CreateRgnData(data, size));
    EXPECT_TRUE(copy.IsVisiblePoint(PointF{2, 3}));
    EXPECT_FALSE(copy.IsVisiblePoint(PointF{0, 0}));
    // A size larger than the bytes is refused before GDI+ reads past them.
    GdipRegion refused;
    EXPECT_FALSE(refused.CreateRgnData(data, size + 1));
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
    // A refused CreateRgnData leaves the wrapper holding no handle.
    EXPECT_TRUE(refused.IsEmpty());
    // gdipLastStatus is shared by all the tests, so it is reset to 0 here.
    gdipLastStatus = 0;
}

TEST(GdipRegion, EmptyInfiniteEqualAndTheGdiRegion) {
    TestBitmap bitmap(4, 4);
    GdipGraphics graphics;
    ASSERT_TRUE(graphics.CreateFromImage(bitmap));
    GdipRegion region;
    ASSERT_TRUE(region.Create());
    // Create with no shape makes an infinite region.
    EXPECT_TRUE(region.IsInfinite(&graphics));
    ASSERT_TRUE(region.SetEmpty());
    // IsEmptyRegion asks GDI+ about the region's area, while IsEmpty only tells whether the
    // wrapper holds a handle.
    EXPECT_TRUE(region.IsEmptyRegion(&graphics));
    EXPECT_FALSE(region.IsEmpty());   // the wrapper still holds the region
    ASSERT_TRUE(region.SetInfinite());
    EXPECT_FALSE(region.IsEmptyRegion(&graphics));

    GdipRegion a, b;
    ASSERT_TRUE(a.CreateRectI(RectI{0, 0, 5, 5}));
    ASSERT_TRUE(b.CreateRectI(RectI{0, 0, 5, 5}));
    EXPECT_TRUE(a.IsEqual(b, &graphics));
    // Shifting one copy by 1 and back by -1 shows that IsEqual compares areas and that the integer
    // and float translations move the same way.
    ASSERT_TRUE(b.TranslateI(1, 0));
    EXPECT_FALSE(a.IsEqual(b, &graphics));
    ASSERT_TRUE(b.Translate(-1, 0));
    EXPECT_TRUE(a.IsEqual(b, &graphics));

    // The test frees the returned GDI region itself with DeleteObject after CreateHrgn has read
    // it; back still equals a afterwards, so the rebuilt region does not depend on the GDI region
    // living on.
    HRGN gdi = a.GetHRgn(&graphics);
    ASSERT_NE(gdi, nullptr);
    RECT box{};
    GetRgnBox(gdi, &box);
    // The box of {0,0,5,5} ends at right 5.
    EXPECT_EQ(box.right, 5);
    GdipRegion back;
    ASSERT_TRUE(back.CreateHrgn(gdi));
    DeleteObject(gdi);
    EXPECT_TRUE(back.IsEqual(a, &graphics));
}

TEST(GdipRegion, IsVisibleIsFalseBothOutsideAndOnFailure) {
    GdipRegion region;
    // On a wrapper with no handle, IsVisiblePoint answers false and sets invalid parameter; a
    // point that is merely outside also answers false but leaves the status ok, so only the status
    // tells the two apart.
    EXPECT_FALSE(region.IsVisiblePoint(PointF{1, 1}));
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
    ASSERT_TRUE(region.CreateRect(RectF{0, 0, 1, 1}));
    EXPECT_FALSE(region.IsVisiblePoint(PointF{5, 5}));
    EXPECT_EQ(gdipLastStatus.load(), kGdipOk);
}

TEST(GdipRegion, CloneAndTransform) {
    GdipRegion region;
    ASSERT_TRUE(region.CreateRect(RectF{0, 0, 2, 2}));
    GdipRegion copy;
    ASSERT_TRUE(region.Clone(copy));
    // Clone makes a distinct native region, so transforming the copy leaves the original where it
    // was.
    EXPECT_NE(copy.GetNative(), region.GetNative());
    GdipMatrix matrix;
    // An identity matrix with an x offset of 10 moves {0,0,2,2} to x 10..12, so (11,1) is inside
    // the copy.
    ASSERT_TRUE(matrix.Create(1, 0, 0, 1, 10, 0));
    ASSERT_TRUE(copy.Transform(&matrix));
    EXPECT_TRUE(copy.IsVisiblePoint(PointF{11, 1}));
    EXPECT_TRUE(region.IsVisiblePoint(PointF{1, 1}));
    GdipRegion none, target;
    // Cloning from a wrapper with no handle fails and leaves the target empty.
    EXPECT_FALSE(none.Clone(target));
    EXPECT_TRUE(target.IsEmpty());
}
