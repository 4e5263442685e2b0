/*
 * Checks the base layer of the GDI+ wrapper: ANSI and wide text conversion, the CountFits guard,
 * GDIP_CALL's recording of each call in a GdipCallLog and of its status in the shared
 * gdipLastStatus, the allocator pass-throughs, and GdipMatrix. Several tests preset gdipLastStatus
 * to a marker value so a check can tell whether a call wrote it, and set it back to 0 afterwards
 * because the value outlives each test.
 */
#include <gtest/gtest.h>

#include "gdip/gdip_base.h"
#include "gdip/gdip_matrix.h"
#include "tests/gdip/gdip_test_support.h"

TEST(GdipBase, AnsiToWideKeepsOneUnitPerCharacterAndAZero) {
    EXPECT_TRUE(AnsiToWide("").empty());
    // Each of the three characters becomes one wide unit and a terminating zero is appended: 4
    // units of 2 bytes gives 8.
    const Bytes wide = AnsiToWide("宋体A");  // two CP936 characters (four bytes) and one ASCII
    ASSERT_EQ(wide.size(), 8u);
    const wchar_t* units = reinterpret_cast<const wchar_t*>(wide.data());
    EXPECT_EQ(units[0], L'宋');
    EXPECT_EQ(units[1], L'体');
    EXPECT_EQ(units[2], L'A');
    EXPECT_EQ(units[3], 0);
    // WideLength counts the units before the terminating zero, so 3 here, not 4.
    EXPECT_EQ(WideLength(wide), 3);
    EXPECT_EQ(WideChars(Bytes{}), nullptr);
}

TEST(GdipBase, WideToAnsiRoundTripsTheProgramsTexts) {
    EXPECT_EQ(WideToAnsi(L"宋体 Tahoma"), Text("宋体 Tahoma"));
    EXPECT_EQ(WideToAnsi(L""), Text());
    EXPECT_EQ(WideToAnsi(nullptr), Text());
}

TEST(GdipBase, CountBeyondTheArrayIsRefusedWithInvalidParameter) {
    // Cleared first so the two accepted counts can be seen to leave the status untouched.
    gdipLastStatus = 0;
    EXPECT_TRUE(CountFits(3, 3));
    EXPECT_TRUE(CountFits(0, 0));
    EXPECT_EQ(gdipLastStatus.load(), 0);
    // A count larger than the array size is refused and reports kGdipInvalidParameter.
    EXPECT_FALSE(CountFits(4, 3));
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
    gdipLastStatus = 0;
    // A negative count is refused the same way.
    EXPECT_FALSE(CountFits(-1, 3));
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
}

TEST(GdipBase, CallsAreRecordedWithTheirArgumentsAndStoreTheirStatus) {
    GdipCallLog log;
    Gdiplus::GpPen* pen = nullptr;
    // Every argument is recorded: numbers as doubles (the integer 2 as 2.0), and the output
    // pointer only flagged as a pointer.
    EXPECT_EQ(GDIP_CALL(GdipCreatePen1, 0xFF102030u, 2.5f, 2, &pen), kGdipOk);
    ASSERT_NE(pen, nullptr);
    const RecordedCall call = log.Last("GdipCreatePen1");
    ASSERT_EQ(call.args.size(), 4u);
    EXPECT_EQ(call.args[0].number, double(0xFF102030u));
    EXPECT_EQ(call.args[1].number, 2.5);
    EXPECT_EQ(call.args[2].number, 2.0);
    EXPECT_TRUE(call.args[3].isPointer);

    // The marker 99 proves that a successful call overwrites the status with kGdipOk.
    gdipLastStatus = 99;
    EXPECT_EQ(GDIP_CALL(GdipDeletePen, pen), kGdipOk);
    EXPECT_EQ(gdipLastStatus.load(), kGdipOk);
    // A failing call is still logged, so both deletes count.
    EXPECT_EQ(GDIP_CALL(GdipDeletePen, nullptr), kGdipInvalidParameter);
    EXPECT_EQ(gdipLastStatus.load(), kGdipInvalidParameter);
    EXPECT_EQ(log.Count("GdipDeletePen"), 2);
}

TEST(GdipBase, AllocAndFreeUseGdiplusAllocatorWithoutTouchingTheStatus) {
    gdipLastStatus = 7;
    void* block = GdipObject::Alloc(64);
    ASSERT_NE(block, nullptr);
    GdipObject::Free(block);
    EXPECT_EQ(gdipLastStatus.load(), 7);
    gdipLastStatus = 0;
}

TEST(GdipMatrix, ElementsTransformsAndClone) {
    GdipMatrix matrix;
    ASSERT_TRUE(matrix.Create());
    EXPECT_TRUE(matrix.IsIdentity());
    ASSERT_TRUE(matrix.Translate(5, 0));
    // Order 1 appends the scale after the translation, so x is moved before it is doubled.
    ASSERT_TRUE(matrix.Scale(2, 2, 1));
    PointF points[] = {{1, 1}};
    ASSERT_TRUE(matrix.TransformPoints(points));
    EXPECT_FLOAT_EQ(points[0].x, 12);  // (1 + 5) x 2
    EXPECT_FLOAT_EQ(points[0].y, 2);
    GdipMatrix copy;
    ASSERT_TRUE(matrix.Clone(copy));
    EXPECT_EQ(copy.GetElements(), matrix.GetElements());
    ASSERT_TRUE(copy.Rotate(90));
    EXPECT_FALSE(copy.IsIdentity());
    GdipMatrix empty;
    // A matrix that was never created answers six zeros, not the identity.
    EXPECT_EQ(empty.GetElements(), (std::array<float, 6>{}));
}
