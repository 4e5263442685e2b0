/*
 * Checks that EnsureGdiplusStarted starts GDI+ only on its first call and stores the token in both
 * gdiplusStarted and gdiplusToken. StartGdiplus, by contrast, starts it again on every call and
 * updates only gdiplusToken.
 */
#include "skin/render/gdiplus_startup.h"

#include <gtest/gtest.h>

TEST(GdiplusStartup, TheLayerStartsGdiplusOnceAndKeepsTheLatestToken) {
    const ULONG_PTR first = EnsureGdiplusStarted();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(gdiplusStarted, first);
    EXPECT_EQ(EnsureGdiplusStarted(), first);   // not started again
    EXPECT_EQ(gdiplusToken, first);

    const ULONG_PTR another = StartGdiplus();   // an explicit start always starts
    EXPECT_NE(another, 0u);
    EXPECT_EQ(gdiplusToken, another);
    EXPECT_EQ(gdiplusStarted, first);
}
