/*
 * Tests the GDI surface helpers: creating 32-bit DIB sections and memory DCs that own them,
 * deleting them, blending one surface onto another, and presenting a surface on a layered window.
 * Pixels reads and writes a surface's DIB words directly, and NearPixel compares them with a small
 * tolerance. SurfaceTest checks that each test leaves the live surface and GDI object counts as it
 * found them. The layered-window tests read results back from the screen one pixel at a time and
 * wait for them to appear.
 */
#include "skin/render/surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "skin/render/gdi_handles.h"
#include "tests/support/test_support.h"

namespace {

// Direct access to a surface's DIB pixels (BGRA words, bottom-up rows).
class Pixels {
public:
    // GdiFlush runs first so drawing still queued by GDI reaches the bits before they are read.
    // GetObjectA fills a whole DIBSECTION only for a DIB section; for any other bitmap, bits_
    // stays null and Valid is false.
    explicit Pixels(HDC surface) {
        GdiFlush();
        DIBSECTION dib{};
        HGDIOBJ bitmap = GetCurrentObject(surface, OBJ_BITMAP);
        if (GetObjectA(bitmap, sizeof dib, &dib) == sizeof dib) {
            bits_ = static_cast<std::uint32_t*>(dib.dsBm.bmBits);
            width_ = dib.dsBm.bmWidth;
            height_ = dib.dsBm.bmHeight;
            bottomUp_ = dib.dsBmih.biHeight > 0;
        }
    }
    bool Valid() const { return bits_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool BottomUp() const { return bottomUp_; }
    // A bottom-up DIB stores its last row first, so y is flipped; in a 5-high surface, y 0 is
    // stored row 4. The pointer aims into the surface's own bits, so writes change the surface,
    // and it is usable only while that bitmap lives.
    std::uint32_t& At(int x, int y) { return bits_[(bottomUp_ ? height_ - 1 - y : y) * width_ + x]; }
    void Fill(std::uint32_t value) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) At(x, y) = value;
    }

private:
    std::uint32_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool bottomUp_ = false;
};

int Channel(std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}

// Channels within two steps of the expected BGRA value (GDI's blend rounds its own way).
::testing::AssertionResult NearPixel(std::uint32_t actual, int a, int r, int g, int b) {
    const int got[4] = {Channel(actual, 24), Channel(actual, 16), Channel(actual, 8), Channel(actual, 0)};
    const int want[4] = {a, r, g, b};
    for (int i = 0; i < 4; ++i) {
        if (std::abs(got[i] - want[i]) > 2) {
            return ::testing::AssertionFailure() << "ARGB " << got[0] << "," << got[1] << "," << got[2] << ","
                                                 << got[3] << " expected " << a << "," << r << "," << g << "," << b;
        }
    }
    return ::testing::AssertionSuccess();
}

class SurfaceTest : public testing::Test {
protected:
    // Counts are taken before each test and compared after it, so a test that forgets to delete a
    // surface or GDI object fails.
    void SetUp() override {
        before_ = LiveSurfaceCount();
        gdiObjectsBefore_ = LiveGdiObjectCount();
    }
    void TearDown() override {
        EXPECT_EQ(LiveSurfaceCount(), before_) << "every surface made here is deleted";
        EXPECT_EQ(LiveGdiObjectCount(), gdiObjectsBefore_) << "every GDI object made here is deleted";
    }
    int before_ = 0;
    int gdiObjectsBefore_ = 0;
};

TEST(CreateDib32, RefusesSizesBelowOne) {
    const int sizes[][2] = {{0, 5}, {5, 0}, {-3, 4}, {4, -3}, {0, 0}};
    for (const auto& size : sizes) {
        EXPECT_EQ(CreateDib32(size[0], size[1]), nullptr) << size[0] << "x" << size[1];
    }
}

TEST(CreateDib32, MakesABottomUp32BitSectionOfZeros) {
    HBITMAP bitmap = CreateDib32(7, 3);
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION dib{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof dib, &dib), static_cast<int>(sizeof dib));
    EXPECT_EQ(dib.dsBm.bmWidth, 7);
    EXPECT_EQ(dib.dsBm.bmHeight, 3);
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
    EXPECT_GT(dib.dsBmih.biHeight, 0) << "bottom-up rows";
    EXPECT_EQ(dib.dsBmih.biCompression, static_cast<DWORD>(BI_RGB));
    const auto* bits = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
    // 7 × 3 = 21 words, each expected to be zero.
    for (int i = 0; i < 21; ++i) EXPECT_EQ(bits[i], 0u);
    DeleteObject(bitmap);
}

TEST_F(SurfaceTest, SurfacesHaveTheRequestedSizeAndCountBackToZero) {
    // CreateDibDc takes its size from the rectangle: 30 − 10 = 20 wide and 25 − 20 = 5 high.
    // CreateBitmapDC takes width and height directly.
    HDC fromRect = CreateDibDc(RECT{10, 20, 30, 25});
    HDC fromSize = CreateBitmapDC(7, 3);
    ASSERT_NE(fromRect, nullptr);
    ASSERT_NE(fromSize, nullptr);
    EXPECT_EQ(LiveSurfaceCount(), before_ + 2);

    Pixels a(fromRect);
    ASSERT_TRUE(a.Valid());
    EXPECT_EQ(a.Width(), 20);
    EXPECT_EQ(a.Height(), 5);
    EXPECT_TRUE(a.BottomUp());
    Pixels b(fromSize);
    ASSERT_TRUE(b.Valid());
    EXPECT_EQ(b.Width(), 7);
    EXPECT_EQ(b.Height(), 3);

    HGDIOBJ bitmap = GetCurrentObject(fromRect, OBJ_BITMAP);
    DeleteSurface(fromRect);
    // GetObjectType returns 0 for a handle that no longer names an object. This shows that
    // DeleteSurface also deleted the bitmap selected into the DC.
    EXPECT_EQ(GetObjectType(bitmap), 0u) << "the bitmap goes with its surface";
    DeleteSurface(fromSize);
    // A null surface is accepted and changes no count.
    DeleteSurface(nullptr);
    EXPECT_EQ(LiveSurfaceCount(), before_);
}

TEST_F(SurfaceTest, ASurfaceTakesOverAGivenBitmap) {
    HBITMAP bitmap = CreateDib32(3, 2);
    HDC surface = CreateSurfaceFromBitmap(bitmap);
    ASSERT_NE(surface, nullptr);
    // The DC uses the given bitmap itself, and deleting the surface deletes that bitmap, so the
    // test never deletes it separately.
    EXPECT_EQ(GetCurrentObject(surface, OBJ_BITMAP), bitmap);
    EXPECT_EQ(LiveSurfaceCount(), before_ + 1);
    DeleteSurface(surface);
    EXPECT_EQ(GetObjectType(bitmap), 0u);
}

TEST_F(SurfaceTest, EmptySizeStillGivesASurfaceToDelete) {
    // A zero-width rectangle (left = right = 5) and a negative height each still yield a DC. It
    // counts as a surface and must be deleted.
    HDC empty = CreateDibDc(RECT{5, 5, 5, 20});
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(Pixels(empty).Valid()) << "no DIB: the stock bitmap stays";
    HDC inverted = CreateBitmapDC(10, -10);
    ASSERT_NE(inverted, nullptr);
    EXPECT_EQ(LiveSurfaceCount(), before_ + 2);
    DeleteSurface(empty);
    DeleteSurface(inverted);
}

TEST_F(SurfaceTest, AlphaBlendRectUsesPremultipliedSourceAlpha) {
    HDC destination = CreateBitmapDC(4, 4);
    HDC source = CreateBitmapDC(4, 4);
    Pixels dst(destination);
    Pixels src(source);
    dst.Fill(0xFF0000C8);   // opaque blue 200
    src.Fill(0x80808080);   // half-transparent white, premultiplied
    src.At(3, 3) = 0x00000000;   // fully transparent

    // In numbers, blue works out as 128 + 200 × 127 / 255 ≈ 228 and alpha as 128 + 255 × 127 / 255
    // = 255.
    ASSERT_TRUE(AlphaBlendRect(destination, 0, 0, 4, 4, source, 0, 0, 4, 4));
    // dst = src + dst * (255 - 128) / 255
    EXPECT_TRUE(NearPixel(Pixels(destination).At(0, 0), 255, 128, 128, 228));
    EXPECT_TRUE(NearPixel(Pixels(destination).At(3, 3), 255, 0, 0, 200)) << "transparent source keeps the destination";

    // With a constant alpha as well, the source is scaled first.
    dst.Fill(0xFF0000C8);
    ASSERT_TRUE(AlphaBlendRect(destination, 0, 0, 4, 4, source, 0, 0, 4, 4, 128));
    // src' = src * 128/255 = 64 (alpha 64); dst = 64 + dst * (255 - 64) / 255
    EXPECT_TRUE(NearPixel(Pixels(destination).At(0, 0), 255, 64, 64, 214));

    DeleteSurface(destination);
    DeleteSurface(source);
}

TEST_F(SurfaceTest, ConstantAlphaBlendIgnoresTheSourceAlpha) {
    HDC destination = CreateBitmapDC(2, 1);
    HDC source = CreateBitmapDC(2, 1);
    Pixels dst(destination);
    Pixels src(source);
    dst.Fill(0xFFFFFFFF);          // opaque white
    src.At(0, 0) = 0xFFFF0000;     // opaque red
    src.At(1, 0) = 0x00FF0000;     // the same red with alpha 0

    // Each channel takes half of each side. Red is 255 × 128 / 255 + 255 × 127 / 255 = 255; green
    // and blue are 0 + 255 × 127 / 255 = 127. Alpha is forced to 255 before comparing because only
    // colour is checked.
    ASSERT_TRUE(BlendRectConstantAlpha(destination, 0, 0, 2, 1, source, 0, 0, 2, 1, 128));
    Pixels after(destination);
    EXPECT_TRUE(NearPixel(after.At(0, 0) | 0xFF000000, 255, 255, 127, 127));
    EXPECT_TRUE(NearPixel(after.At(1, 0) | 0xFF000000, 255, 255, 127, 127)) << "source alpha 0 makes no difference";

    // The per-pixel blend of the same source treats alpha 0 as adding to an untouched destination.
    dst.Fill(0xFFFFFFFF);
    // The alpha-0 red pixel, scaled by 128, still has alpha 0, so none of the white destination is
    // removed. Its green therefore stays near 255.
    ASSERT_TRUE(AlphaBlendRect(destination, 0, 0, 2, 1, source, 0, 0, 2, 1, 128));
    EXPECT_GT(Channel(Pixels(destination).At(1, 0), 8), 240);

    DeleteSurface(destination);
    DeleteSurface(source);
}

TEST_F(SurfaceTest, BlendsStretchAndRefuseSourcesOutsideTheSurface) {
    HDC destination = CreateBitmapDC(8, 8);
    HDC source = CreateBitmapDC(2, 2);
    Pixels(source).Fill(0xFF00FF00);   // opaque green
    // A 2x2 source is stretched over 8x8, and the far corner (7, 7) is still source green.
    ASSERT_TRUE(AlphaBlendRect(destination, 0, 0, 8, 8, source, 0, 0, 2, 2));
    EXPECT_TRUE(NearPixel(Pixels(destination).At(7, 7), 255, 0, 255, 0));
    // A source rectangle reaching past the 2x2 surface is refused, whether it is 3 wide or starts
    // at (1, 1) with size 2. A null destination is refused too.
    EXPECT_FALSE(AlphaBlendRect(destination, 0, 0, 8, 8, source, 0, 0, 3, 2));
    EXPECT_FALSE(BlendRectConstantAlpha(destination, 0, 0, 8, 8, source, 1, 1, 2, 2));
    EXPECT_FALSE(AlphaBlendRect(nullptr, 0, 0, 8, 8, source, 0, 0, 2, 2));

    // A raw BLENDFUNCTION: source-over, constant alpha 255 and per-pixel source alpha. Onto a
    // zeroed destination, the opaque green comes out unchanged.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    Pixels(destination).Fill(0);
    EXPECT_TRUE(MsimgAlphaBlend(destination, 0, 0, 8, 8, source, 0, 0, 2, 2, blend));
    EXPECT_TRUE(NearPixel(Pixels(destination).At(0, 0), 255, 0, 255, 0));
    DeleteSurface(destination);
    DeleteSurface(source);
}

// A layered tool window of the test.
class LayeredWindow {
public:
    LayeredWindow(int x, int y, int width, int height) {
        // A STATIC-class popup that is layered, topmost and a tool window. The handle may be null
        // if creation fails, which each test asserts against.
        window_ = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC", "", WS_POPUP, x, y, width,
                                  height, nullptr, nullptr, nullptr, nullptr);
    }
    ~LayeredWindow() {
        if (window_) DestroyWindow(window_);
    }
    HWND Get() const { return window_; }
    RECT Rect() const {
        RECT rect{};
        GetWindowRect(window_, &rect);
        return rect;
    }

private:
    HWND window_ = nullptr;
};

// The screen's pixel at (x, y) as 0x00RRGGBB.
std::uint32_t ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    HDC copy = CreateBitmapDC(1, 1);
    // Copies one screen pixel into a 1x1 surface with BitBlt and reads it back. The low 24 bits of
    // the DIB word are red, green and blue, from high to low.
    BitBlt(copy, 0, 0, 1, 1, screen, x, y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    const std::uint32_t pixel = Pixels(copy).At(0, 0) & 0xFFFFFF;
    DeleteSurface(copy);
    return pixel;
}

TEST_F(SurfaceTest, UpdateLayeredDefaultsKeepThePlaceAndShowTheWholeOpaqueSurface) {
    LayeredWindow window(200, 150, 80, 60);
    ASSERT_NE(window.Get(), nullptr);
    HDC surface = CreateBitmapDC(80, 60);
    Pixels pixels(surface);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) pixels.At(x, y) = x < 40 ? 0xFFFF0000 : 0xFF0000FF;   // red | blue

    ASSERT_TRUE(UpdateLayered(window.Get(), surface));
    ShowWindow(window.Get(), SW_SHOWNOACTIVATE);
    // The predicate never holds, so this just pumps messages up to the limit of 300 before the
    // window rectangle is read.
    PumpMessagesUntil([] { return false; }, 300);
    const RECT rect = window.Rect();
    EXPECT_EQ(rect.left, 200);
    EXPECT_EQ(rect.top, 150);
    EXPECT_EQ(rect.right - rect.left, 80);
    EXPECT_EQ(rect.bottom - rect.top, 60);
    // Alpha 255 and source origin (0, 0): the red half on the left, the blue half on the right.
    // The X server shows the picture a little later; wait for it rather than for a fixed time.
    PumpMessagesUntil([] { return ScreenPixel(210, 170) == 0xFF0000u && ScreenPixel(270, 200) == 0x0000FFu; }, 5000);
    // (210, 170) is 10 columns into the window, in the red half; (270, 200) is 70 columns in, in
    // the blue half.
    EXPECT_EQ(ScreenPixel(210, 170), 0xFF0000u);
    EXPECT_EQ(ScreenPixel(270, 200), 0x0000FFu);

    // Given values move and resize the window and shift the source.
    ASSERT_TRUE(UpdateLayered(window.Get(), surface, {.alpha = 255, .x = 300, .y = 250, .width = 40, .height = 30, .sourceX = 40}));
    PumpMessagesUntil([] { return false; }, 300);
    const RECT moved = window.Rect();
    EXPECT_EQ(moved.left, 300);
    EXPECT_EQ(moved.top, 250);
    EXPECT_EQ(moved.right - moved.left, 40);
    EXPECT_EQ(moved.bottom - moved.top, 30);
    PumpMessagesUntil([] { return ScreenPixel(305, 255) == 0x0000FFu; }, 5000);
    EXPECT_EQ(ScreenPixel(305, 255), 0x0000FFu);

    DeleteSurface(surface);
}

// Only the dirty rectangle is handed over: the rest of the window keeps what it showed, even where
// the surface has changed since.
TEST_F(SurfaceTest, UpdateLayeredAreaChangesOnlyTheDirtyRectangleOnScreen) {
    LayeredWindow window(200, 150, 80, 60);
    ASSERT_NE(window.Get(), nullptr);
    HDC surface = CreateBitmapDC(80, 60);
    Pixels(surface).Fill(0xFFFF0000);
    ASSERT_TRUE(UpdateLayered(window.Get(), surface));
    ShowWindow(window.Get(), SW_SHOWNOACTIVATE);
    PumpMessagesUntil([] { return ScreenPixel(210, 160) == 0xFF0000u && ScreenPixel(260, 190) == 0xFF0000u; }, 5000);
    ASSERT_EQ(ScreenPixel(260, 190), 0xFF0000u);

    Pixels(surface).Fill(0xFF0000FF);
    // The rectangle is in surface coordinates: columns 40–79 and rows 30–59, which land on screen
    // at 240–279 and 180–209 with the window at (200, 150). (279, 209) is its last pixel, and
    // (239, 200) is the column just left of it.
    ASSERT_TRUE(UpdateLayeredArea(window.Get(), surface, RECT{40, 30, 80, 60}));
    PumpMessagesUntil([] { return ScreenPixel(260, 190) == 0x0000FFu; }, 5000);
    EXPECT_EQ(ScreenPixel(260, 190), 0x0000FFu) << "inside the rectangle: the surface as it is now";
    EXPECT_EQ(ScreenPixel(279, 209), 0x0000FFu);
    EXPECT_EQ(ScreenPixel(210, 160), 0xFF0000u) << "outside: what the window showed";
    EXPECT_EQ(ScreenPixel(239, 200), 0xFF0000u);
    EXPECT_EQ(window.Rect().left, 200) << "the window stays where it is";
    DeleteSurface(surface);
}

TEST_F(SurfaceTest, TheSurfaceShownIsKnownUntilSomethingElseIsPresentedOrItIsForgotten) {
    LayeredWindow window(200, 150, 40, 30);
    ASSERT_NE(window.Get(), nullptr);
    HDC first = CreateBitmapDC(40, 30);
    HDC second = CreateBitmapDC(40, 30);
    // Nothing is recorded for a window before its first presentation.
    EXPECT_EQ(PresentedSurface(window.Get()), nullptr);
    ASSERT_TRUE(UpdateLayered(window.Get(), first));
    EXPECT_EQ(PresentedSurface(window.Get()), first);
    ASSERT_TRUE(UpdateLayeredArea(window.Get(), first, RECT{0, 0, 10, 10}));
    EXPECT_EQ(PresentedSurface(window.Get()), first);
    // An area update with another surface makes that surface the presented one.
    ASSERT_TRUE(UpdateLayeredArea(window.Get(), second, RECT{0, 0, 10, 10}));
    EXPECT_EQ(PresentedSurface(window.Get()), second);

    // A presentation with any part of its own (a frame of an animation) is not a surface's picture.
    LayeredUpdate faded;
    faded.alpha = 128;
    ASSERT_TRUE(UpdateLayered(window.Get(), first, faded));
    EXPECT_EQ(PresentedSurface(window.Get()), nullptr);
    LayeredUpdate moved;
    moved.x = 210;
    ASSERT_TRUE(UpdateLayered(window.Get(), first, moved));
    EXPECT_EQ(PresentedSurface(window.Get()), nullptr);

    ASSERT_TRUE(UpdateLayered(window.Get(), first));
    // The record is cleared even right after a plain full presentation.
    ForgetPresentedSurface(window.Get());
    EXPECT_EQ(PresentedSurface(window.Get()), nullptr);
    DeleteSurface(second);
    DeleteSurface(first);
}

}  // namespace
