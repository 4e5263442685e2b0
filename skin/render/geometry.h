#pragma once
// Rectangle arithmetic, colour conversion and word extraction shared by the drawing code.

#include <windows.h>

#include <cstdint>

inline RECT MakeRect(int left, int top, int right, int bottom) noexcept {
    return RECT{left, top, right, bottom};
}

// {AC_SRC_OVER, 0, alpha (low byte), format}: by default per-pixel alpha with a constant alpha;
// format 0 blends with the constant alpha alone.
BLENDFUNCTION MakeBlendFunction(int alpha = 255, BYTE format = AC_SRC_ALPHA) noexcept;

// A's window rectangle in coordinates whose origin is the top-left corner of B's window rectangle.
RECT WindowRectRelativeTo(HWND a, HWND b) noexcept;

// True, with the intersection written to `out`, when A and B overlap in a non-empty rectangle;
// false with `out` untouched otherwise. Touching edges do not overlap; the test goes through GDI
// regions, which order an inverted rectangle's edges, so it counts as the area between them.
bool IntersectRects(const RECT& a, const RECT& b, RECT& out) noexcept;

// Windows colour 0x00BBGGRR to GDI+ colour 0xAARRGGBB; the alpha's low byte is used.
constexpr std::uint32_t RgbToArgb(std::uint32_t colour, int alpha = 255) noexcept {
    const std::uint32_t red = colour & 0xFF;
    const std::uint32_t green = (colour >> 8) & 0xFF;
    const std::uint32_t blue = (colour >> 16) & 0xFF;
    return (static_cast<std::uint32_t>(alpha) & 0xFF) << 24 | red << 16 | green << 8 | blue;
}

// The low 16 bits, 0..65535 (never negative).
constexpr std::int32_t LowWord(std::uint32_t value) noexcept {
    return static_cast<std::int32_t>(value & 0xFFFF);
}

// The high 16 bits with sign extension (negative when the top bit is set).
constexpr std::int32_t HighWord(std::uint32_t value) noexcept {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value >> 16));
}
