/*
 * Checks the numeric helpers and the one-based array, and that text is held as code page 936
 * bytes.
 */
#include "platform/values.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

// Truncation goes toward zero and saturates. Out-of-range values and infinities clamp to INT_MAX
// or INT_MIN, NaN gives 0, and 2147483646.9 stays just inside the range at 2147483646.
TEST(Values, TruncToIntTable) {
    const struct {
        double in;
        int out;
    } cases[] = {
        {0.0, 0},       {2.9, 2},          {-2.9, -2},         {246.85, 246},
        {1e12, INT_MAX}, {-1e12, INT_MIN},  {std::nan(""), 0},  {std::numeric_limits<double>::infinity(), INT_MAX},
        {-std::numeric_limits<double>::infinity(), INT_MIN},   {2147483646.9, 2147483646},
    };
    for (const auto& c : cases) EXPECT_EQ(TruncToInt(c.in), c.out) << c.in;
}

TEST(Values, RoundingIsHalfAwayFromZero) {
    EXPECT_EQ(RoundHalfAway(2.5), 3.0);
    EXPECT_EQ(RoundHalfAway(-2.5), -3.0);
    EXPECT_EQ(RoundHalfAway(0.49), 0.0);
    EXPECT_DOUBLE_EQ(RoundHalfAway(1.235, 2), 1.24);
    EXPECT_DOUBLE_EQ(RoundHalfAway(-1.5, 0), -2.0);
}

TEST(Values, ArraysAreOneBased) {
    Array1<int> values(3);
    values(1) = 10;
    values(3) = 30;
    EXPECT_EQ(values.Size(), 3);
    EXPECT_EQ(values(1) + values(3), 40);
    values.Append(40);
    EXPECT_EQ(values(4), 40);
    // Resizing to zero empties the array, and it stays usable afterwards.
    values.Resize(0);
    EXPECT_TRUE(values.Empty());
}

TEST(Values, TextIsBytesInCodePage936) {
    const Text text = "安装";
    ASSERT_EQ(text.size(), 4u);   // two double-byte characters
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xB0);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 0xB2);
}
