/*
 * Table-driven checks of the geometry helpers: colour conversion, word extraction, rectangle
 * intersection, blend-function construction and window rectangles in another window's coordinates.
 * The last test creates two real popup windows and destroys them.
 */
#include "skin/render/geometry.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// RECT has no equality operator, so the four edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A COLORREF 0x00BBGGRR becomes 0xAARRGGBB, e.g. 0x00336699 with alpha 128 gives 0x80996633.
TEST(RgbToArgb, SwapsRedAndBlueAndSetsTheAlpha) {
    struct Case {
        std::uint32_t colour;
        int alpha;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0x00336699, 255, 0xFF996633u},
        {0x00336699, 128, 0x80996633u},
        {0x00336699, 300, 0x2C996633u},   // only the low byte: 300 -> 44
        {0xAB336699, 255, 0xFF996633u},   // the colour's high byte is dropped
        {0x00000000, 0, 0x00000000u},
        {0x00FFFFFF, 255, 0xFFFFFFFFu},
        {0x000000FF, 255, 0xFFFF0000u},   // pure red
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RgbToArgb(c.colour, c.alpha), c.expected) << std::hex << c.colour << " alpha " << std::dec << c.alpha;
    }
    EXPECT_EQ(RgbToArgb(0x00336699), 0xFF996633u) << "alpha defaults to 255";
}

// The low word is read unsigned, so 0xFFFF gives 65535; the high word is sign-extended, so 0xFFFF
// gives -1 and 0x8000 gives -32768.
TEST(WordExtraction, LowWordNeverNegativeHighWordSigned) {
    struct Case {
        std::uint32_t value;
        std::int32_t low;
        std::int32_t high;
    };
    const Case cases[] = {
        {0xFFFF0005u, 5, -1},
        {0x00050000u, 0, 5},
        {0x0000FFFFu, 65535, 0},
        {0x8000FFFEu, 65534, -32768},
        {0x7FFF8000u, 32768, 32767},
        {0x00000000u, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LowWord(c.value), c.low) << std::hex << c.value;
        EXPECT_EQ(HighWord(c.value), c.high) << std::hex << c.value;
    }
}

TEST(IntersectRects, OverlapOnlyForANonEmptyCommonArea) {
    struct Case {
        RECT a, b;
        bool overlap;
        RECT expected;
    };
    // out starts at this sentinel, so each case with no overlap also proves that IntersectRects
    // left out untouched.
    const RECT untouched{-7, -7, -7, -7};
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, untouched},    // touching edges
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false, untouched},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}},     // contained
        {{0, 0, 10, 10}, {30, 30, 40, 40}, false, untouched},
        {{0, 0, 10, 10}, {5, 5, 5, 9}, false, untouched},       // empty width
        {{10, 10, 0, 0}, {5, 5, 20, 20}, true, {5, 5, 10, 10}}, // inverted: edges ordered by the region
        {{-5, -5, 5, 5}, {0, -10, 3, 0}, true, {0, -5, 3, 0}},
    };
    for (const Case& c : cases) {
        RECT out = untouched;
        EXPECT_EQ(IntersectRects(c.a, c.b, out), c.overlap)
            << c.a.left << "," << c.a.top << "," << c.a.right << "," << c.a.bottom << " x " << c.b.left << ","
            << c.b.top << "," << c.b.right << "," << c.b.bottom;
        EXPECT_TRUE(SameRect(out, c.expected)) << out.left << "," << out.top << "," << out.right << "," << out.bottom;
    }
}

TEST(MakeBlendFunction, PerPixelAlphaWithTheConstantAlphaLowByte) {
    const BLENDFUNCTION standard = MakeBlendFunction();
    EXPECT_EQ(standard.BlendOp, AC_SRC_OVER);
    EXPECT_EQ(standard.BlendFlags, 0);
    EXPECT_EQ(standard.SourceConstantAlpha, 255);
    EXPECT_EQ(standard.AlphaFormat, AC_SRC_ALPHA);
    // Only the low byte of the argument is kept: 0x1AB gives 0xAB.
    EXPECT_EQ(MakeBlendFunction(0x1AB).SourceConstantAlpha, 0xAB);
}

TEST(MakeRect, KeepsTheFourEdges) {
    EXPECT_TRUE(SameRect(MakeRect(1, 2, 3, 4), RECT{1, 2, 3, 4}));
}

TEST(WindowRectRelativeTo, AWindowAgainstItselfStartsAtZero) {
    HWND a = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 40, 30, 120, 70, nullptr, nullptr, nullptr, nullptr);
    HWND b = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 10, 20, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(SameRect(WindowRectRelativeTo(a, a), RECT{0, 0, 120, 70}));
    // b's top-left is 10,20, so a at 40,30 of size 120x70 becomes 30,10,150,80.
    EXPECT_TRUE(SameRect(WindowRectRelativeTo(a, b), RECT{30, 10, 150, 80}));
    DestroyWindow(a);
    DestroyWindow(b);
}

}  // namespace
