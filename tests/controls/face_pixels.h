#pragma once
// Comparing what a control drew with what it was given: an encoded image decoded into
// premultiplied pixels and the number of pixels of a surface area that differ from it; the pixels
// of a face painted alone; and a surface pixel read back as a straight colour.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_modes.h"
#include "platform/values.h"
#include "skin/controls/skin_face_painter.h"
#include "skin/render/surface.h"
#include "tests/form/surface_pixels.h"

namespace face_pixels {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;   // premultiplied 0xAARRGGBB, row by row from the top
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A straight colour 0x00RRGGBB with an alpha, as 0xAARRGGBB.
constexpr std::uint32_t Argb(int alpha, std::uint32_t rgb) {
    return static_cast<std::uint32_t>(alpha) << 24 | (rgb & 0xFFFFFF);
}

// The premultiplied pixel after a straight ARGB colour is drawn over a premultiplied one.
inline std::uint32_t Over(std::uint32_t below, std::uint32_t argb) {
    const double a = (argb >> 24) / 255.0;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double source = shift == 24 ? 255.0 : static_cast<double>((argb >> shift) & 0xFF);
        const double value = source * a + ((below >> shift) & 0xFF) * (1.0 - a);
        out |= static_cast<std::uint32_t>(std::lround(value)) << shift;
    }
    return out;
}

// A premultiplied pixel blended over another, as the compositor lays a control over the form.
inline std::uint32_t OverPremultiplied(std::uint32_t below, std::uint32_t above) {
    const int keep = 255 - static_cast<int>(above >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int value = static_cast<int>((above >> shift) & 0xFF) +
                          (static_cast<int>((below >> shift) & 0xFF) * keep + 127) / 255;
        out |= static_cast<std::uint32_t>(std::min(value, 255)) << shift;
    }
    return out;
}

// A straight colour with its alpha, each 0..255.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// The straight colour of a premultiplied surface pixel.
inline Rgba Straight(std::uint32_t p) {
    const int a = static_cast<int>(p >> 24);
    if (a == 0) return {};
    auto channel = [&](int shift) { return static_cast<int>((p >> shift) & 0xFF) * 255 / a; };
    return {channel(16), channel(8), channel(0), a};
}

inline bool LooksLike(std::uint32_t p, const Rgba& expected, int tolerance = 4) {
    const Rgba s = Straight(p);
    return std::abs(s.r - expected.r) <= tolerance && std::abs(s.g - expected.g) <= tolerance &&
           std::abs(s.b - expected.b) <= tolerance && std::abs(s.a - expected.a) <= tolerance;
}

inline std::uint32_t Premultiplied(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    const auto channel = [&](int shift) { return (((argb >> shift) & 0xFF) * a + 127) / 255; };
    return a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

inline Picture Decode(ByteView bytes) {
    Picture picture;
    GdipBitmap bitmap;
    if (!bitmap.CreateFromBytes(bytes)) return picture;
    picture.width = bitmap.GetWidth();
    picture.height = bitmap.GetHeight();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(Premultiplied(bitmap.GetPixel(x, y)));
    return picture;
}

// Pixels of the surface area at (left, top) that differ from the picture by more than the
// tolerance in any channel.
inline int Mismatches(HDC surface, int left, int top, const Picture& picture, int tolerance = 2) {
    const surface_pixels::SurfaceBits s = surface_pixels::BitsOf(surface);
    if (s.bits == nullptr || picture.width == 0) return -1;
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int sx = left + x, sy = top + y;
            if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) {
                ++count;
                continue;
            }
            const std::uint32_t actual = s.bits[(s.height - 1 - sy) * s.width + sx];
            if (!surface_pixels::Near(actual, picture.At(x, y), tolerance)) ++count;
        }
    }
    return count;
}

// The pixels of a face painted alone on a fresh surface of its size, as a control paints it: with
// the text rendering hint of its full repaints (AntiAliasGridFit) or without one.
inline std::vector<std::uint32_t> Painted(const SkinFace& face, bool textHint) {
    const Surface surface(CreateBitmapDC(face.width, face.height));
    {
        GdipGraphics graphics;
        EXPECT_TRUE(graphics.CreateFromHdc(surface.get()));
        if (textHint) graphics.SetTextRenderingHint(gdip_mode::kTextHintAntiAliasGridFit);
        DrawSkinFace(graphics, face);
    }
    return surface_pixels::AllPixels(surface);
}

}  // namespace face_pixels
