/*
 * Checks CreateBitmapDC with encoded image bytes. Bytes that decode give a surface at the image's
 * own size, ignoring the requested size. No bytes give an empty 32-bit bottom-up DIB of the
 * requested size. Bytes that cannot be decoded give a DC that still holds its stock bitmap. In
 * every case the surface is counted in LiveSurfaceCount until DeleteSurface.
 */
#include "skin/render/image_surface.h"

#include <gtest/gtest.h>

#include "gdip/gdip_bitmap.h"
#include "skin/render/surface.h"

namespace {

// A PNG of the given size: every pixel `fill`, with one pixel of its own at (1, 0).
Bytes MakePng(int width, int height, std::uint32_t fill, std::uint32_t marked) {
    GdipBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateBlank(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, fill);
    // The single marked pixel at (1, 0) shows that pixels keep their positions rather than being
    // flipped or shifted.
    bitmap.SetPixel(1, 0, marked);
    return bitmap.SaveToBytes(Text(kImageFormatPng));
}

SIZE BitmapSize(HDC surface) {
    BITMAP info{};
    // Reads the bitmap currently selected into the DC, so the surface's real size is seen whatever
    // was requested.
    GetObjectA(GetCurrentObject(surface, OBJ_BITMAP), sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

TEST(CreateBitmapDCFromBytes, HoldsTheDecodedImageAtItsOwnSize) {
    const Bytes png = MakePng(5, 3, 0xFF336699, 0xFFFF0000);
    ASSERT_FALSE(png.empty());
    const int before = LiveSurfaceCount();
    // The 100x100 request is ignored because the bytes decode; the surface takes the PNG's 5x3
    // size.
    HDC surface = CreateBitmapDC(100, 100, png);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(LiveSurfaceCount(), before + 1);
    const SIZE size = BitmapSize(surface);
    EXPECT_EQ(size.cx, 5);
    EXPECT_EQ(size.cy, 3);
    // GetPixel returns a COLORREF, so the ARGB fill 0xFF336699 reads back as RGB(0x33, 0x66,
    // 0x99).
    EXPECT_EQ(GetPixel(surface, 0, 0), RGB(0x33, 0x66, 0x99));
    EXPECT_EQ(GetPixel(surface, 4, 2), RGB(0x33, 0x66, 0x99));
    EXPECT_EQ(GetPixel(surface, 1, 0), RGB(0xFF, 0, 0));
    DeleteSurface(surface);
    EXPECT_EQ(LiveSurfaceCount(), before);
}

TEST(CreateBitmapDCFromBytes, NoBytesGiveAnEmptySurfaceOfTheGivenSize) {
    const int before = LiveSurfaceCount();
    HDC surface = CreateBitmapDC(7, 4, ByteView{});
    ASSERT_NE(surface, nullptr);
    const SIZE size = BitmapSize(surface);
    EXPECT_EQ(size.cx, 7);
    EXPECT_EQ(size.cy, 4);
    DIBSECTION dib{};
    ASSERT_EQ(GetObjectA(GetCurrentObject(surface, OBJ_BITMAP), sizeof dib, &dib), static_cast<int>(sizeof dib));
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
    // A positive biHeight marks a bottom-up DIB, the row order that ReadSurface in the drop-shadow
    // tests expects.
    EXPECT_GT(dib.dsBmih.biHeight, 0);   // bottom-up
    DeleteSurface(surface);
    EXPECT_EQ(LiveSurfaceCount(), before);
}

TEST(CreateBitmapDCFromBytes, UndecodableBytesGiveAnEmptySurfaceThatIsStillCounted) {
    const Bytes junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    const int before = LiveSurfaceCount();
    HDC surface = CreateBitmapDC(50, 50, junk);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(LiveSurfaceCount(), before + 1);
    // Decoding failed, so no bitmap was selected and the DC still holds its 1x1 stock bitmap.
    EXPECT_EQ(BitmapSize(surface).cx, 1);   // the DC's stock bitmap
    DeleteSurface(surface);
    EXPECT_EQ(LiveSurfaceCount(), before);
}

}  // namespace
