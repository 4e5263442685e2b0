#include "skin/form/text_measure.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "tests/form/form_test_helpers.h"

namespace {

// Text the installer draws ("安装程序" and a longer caption), in the system code page.
const Text kShortText = "安装程序";
const Text kLongText = "安装程序安装程序安装程序";

TEST(MeasuredBoxSides, WidthIsFloorPlusOneAndSizeTruncates) {
    struct Case {
        float box;
        int width;   // MeasureTextWidth
        int side;    // MeasureTextSize
    };
    const Case cases[] = {
        {0.0f, 1, 0}, {0.4f, 1, 0}, {87.6f, 88, 87}, {88.0f, 89, 88}, {88.99f, 89, 88}, {1000.5f, 1001, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeasuredWidthOfBox(c.box), c.width) << c.box;
        EXPECT_EQ(MeasuredSideOfBox(c.box), c.side) << c.box;
    }
}

TEST(MeasureTextWidth, MeasuresSongtiTextForReal) {
    const int width = MeasureTextWidth(kShortText, "宋体", 12);
    // Four ideographs at a 12-pixel em, plus GDI+'s own padding.
    EXPECT_GE(width, 40);
    EXPECT_LE(width, 90);
    EXPECT_GT(MeasureTextWidth(kLongText, "宋体", 12), 2 * width);
    EXPECT_GT(MeasureTextWidth(kShortText, "宋体", 24), width);
}

TEST(MeasureTextSize, MeasuresSongtiTextForReal) {
    const TextSize size = MeasureTextSize(kShortText, "宋体", 12);
    EXPECT_GE(size.width, 39);
    EXPECT_LE(size.width, 90);
    EXPECT_GE(size.height, 12);
    EXPECT_LE(size.height, 30);
    // The width measures differently only by the hint and the +1; both see the same text.
    EXPECT_LE(std::abs(MeasureTextWidth(kShortText, "宋体", 12) - size.width), 8);
}

TEST(MeasureTextSize, ALayoutWidthWrapsTheText) {
    const TextSize oneLine = MeasureTextSize(kLongText, "宋体", 12);
    const TextSize wrapped = MeasureTextSize(kLongText, "宋体", 12, 0, 60, 0);
    EXPECT_LE(wrapped.width, 60);
    EXPECT_GE(wrapped.height, 2 * oneLine.height - 2);
}

TEST(MeasureText, EmptyTextAndMissingFaceMeasureAsAnEmptyBox) {
    EXPECT_EQ(MeasureTextWidth("", "宋体", 12), 1);
    EXPECT_EQ(MeasureTextSize("", "宋体", 12).width, 0);
    // The face cannot be made, so GDI+ measures nothing: the box stays zero.
    EXPECT_EQ(MeasureTextWidth(kShortText, "No Such Face Vero", 12), 1);
    const TextSize missing = MeasureTextSize(kShortText, "No Such Face Vero", 12);
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.height, 0);
}

TEST(FontExists, InstalledFacesOnly) {
    EXPECT_EQ(FontExists("宋体"), 1);
    EXPECT_EQ(FontExists(""), 0);
    EXPECT_EQ(FontExists("No Such Face Vero"), 0);
}

TEST(WorkArea, IsTheSizeOfAWorkAreaThatDoesNotStartAtTheOrigin) {
    const RECT offset{60, 40, 900, 700};
    form_test::WorkAreaOverride area(offset);
    const RECT work = form_test::WorkArea();
    if (!EqualRect(&work, &offset)) GTEST_SKIP() << "the work area cannot be set on this system";
    EXPECT_EQ(WorkAreaWidth(), 840);
    EXPECT_EQ(WorkAreaHeight(), 660);
}

}  // namespace
