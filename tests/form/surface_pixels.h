#pragma once
// Reading memory surfaces back, and small images made for the form painting tests.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_graphics.h"
#include "platform/values.h"
#include "tests/form/form_test_helpers.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/surface.h"
#include "tests/support/test_support.h"

namespace surface_pixels {

struct SurfaceBits {
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
};

// The DIB of a surface; null bits when the surface holds no 32-bit DIB.
inline SurfaceBits BitsOf(HDC surface) {
    GdiFlush();
    DIBSECTION dib{};
    SurfaceBits out;
    if (surface == nullptr ||
        GetObjectA(GetCurrentObject(surface, OBJ_BITMAP), sizeof dib, &dib) != sizeof dib ||
        dib.dsBm.bmBitsPixel != 32)
        return out;
    out.bits = static_cast<std::uint32_t*>(dib.dsBm.bmBits);
    out.width = dib.dsBm.bmWidth;
    out.height = dib.dsBm.bmHeight;
    return out;
}

// The pixel at (x, y) from the top-left as premultiplied 0xAARRGGBB; 0xDEADBEEF (and a failure)
// outside the surface.
inline std::uint32_t PixelAt(HDC surface, int x, int y) {
    const SurfaceBits s = BitsOf(surface);
    if (s.bits == nullptr || x < 0 || y < 0 || x >= s.width || y >= s.height) {
        ADD_FAILURE() << "no pixel " << x << "," << y;
        return 0xDEADBEEF;
    }
    return s.bits[(s.height - 1 - y) * s.width + x];
}

inline std::uint32_t PixelAt(const Surface& surface, int x, int y) {
    return PixelAt(surface.get(), x, y);
}

// Every pixel, row by row from the top.
inline std::vector<std::uint32_t> AllPixels(HDC surface) {
    const SurfaceBits s = BitsOf(surface);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) out.push_back(s.bits[(s.height - 1 - y) * s.width + x]);
    return out;
}

inline std::vector<std::uint32_t> AllPixels(const Surface& surface) {
    return AllPixels(surface.get());
}

// A new bitmap surface painted pixel by pixel; the caller deletes it.
template <class ColourAt>
HDC PaintedSurface(int width, int height, ColourAt colourAt) {
    HDC surface = CreateBitmapDC(width, height);
    const SurfaceBits s = BitsOf(surface);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) s.bits[(s.height - 1 - y) * s.width + x] = colourAt(x, y);
    return surface;
}

inline HDC FilledSurface(int width, int height, std::uint32_t colour) {
    return PaintedSurface(width, height, [colour](int, int) { return colour; });
}

inline int Channel(std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}
inline int Alpha(std::uint32_t pixel) {
    return Channel(pixel, 24);
}

// Every channel within `tolerance` (GDI blends round their own way).
inline ::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance) {
            return ::testing::AssertionFailure() << std::hex << "pixel 0x" << actual << " expected 0x" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

// The colour channels only (no alpha), within the tolerance.
inline ::testing::AssertionResult NearRgb(std::uint32_t actual, std::uint32_t expectedRgb, int tolerance = 2) {
    return Near(actual | 0xFF000000u, expectedRgb | 0xFF000000u, tolerance);
}

// A w x h PNG of one ARGB colour.
inline Bytes SolidPng(int width, int height, std::uint32_t argb) {
    GdipBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateBlank(width, height));
    {
        GdipGraphics graphics;
        EXPECT_TRUE(graphics.CreateFromImage(bitmap));
        graphics.Clear(argb);
    }
    Bytes png = bitmap.SaveToBytes(Text(kImageFormatPng));
    EXPECT_FALSE(png.empty());
    return png;
}

// Opaque ARGB from a Windows colour 0x00BBGGRR.
constexpr std::uint32_t OpaqueOf(std::uint32_t bgr) {
    return 0xFF000000u | (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

using form_test::PumpFor;

}  // namespace surface_pixels

#define EXPECT_PIXEL(surface, x, y, colour) \
    EXPECT_TRUE(surface_pixels::Near(surface_pixels::PixelAt(surface, x, y), colour)) << "at " << (x) << "," << (y)
