#pragma once
// Reading the check box's glyph-strip face back: where its box and marks land on a face of
// height 26 drawn at x 0 (glyph column c, row r at surface (c - 1, r + 5)), the colours of the
// three boxes, and one table of the looks of its states.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "resources/embedded.h"
#include "skin/controls/check_box_glyph_strip.h"
#include "tests/controls/face_pixels.h"
#include "tests/form/surface_pixels.h"

namespace check_box_pixels {

// The strip as the layer's start-up loads it.
inline void LoadGlyphStrip() {
    if (checkBoxGlyphStrip.Count() != 6) checkBoxGlyphStrip.Load(embedded::checkBoxGlyphs);
}

using face_pixels::LooksLike;
using face_pixels::Rgba;
using face_pixels::Straight;

// The fills of the normal, hover and disabled boxes (glyphs 5, 2 and 6).
constexpr Rgba kNormalBox{226, 231, 235, 191};
constexpr Rgba kHoverBox{230, 234, 237, 255};
constexpr Rgba kDisabledBox{208, 216, 221, 255};

// The green of the marks (31, 174, 91).
inline bool IsGreen(std::uint32_t p) {
    const Rgba s = Straight(p);
    return s.a > 200 && s.g > 140 && s.r < 80 && s.b < 130;
}

inline bool IsReddish(std::uint32_t p) {
    const Rgba s = Straight(p);
    return s.a > 60 && s.r > 120 && s.g < 90 && s.b < 90;
}

inline int GreenCount(const std::vector<std::uint32_t>& pixels) {
    int n = 0;
    for (std::uint32_t p : pixels)
        if (IsGreen(p)) ++n;
    return n;
}

constexpr POINT kBoxPoint{4, 10};         // glyph (5, 5): inside the box, beside the mark
constexpr POINT kMarkPoint{13, 11};       // glyph (14, 6): on the normal mark
constexpr POINT kLargeMarkPoint{16, 7};   // glyph (17, 2): on the large mark only

// One state of the glyph face and what it shows.
struct GlyphLook {
    const char* name;
    int checked, hovered, pressed, disabled;
    Rgba box;
};

inline const GlyphLook kGlyphLooks[] = {
    {"unchecked", 0, 0, 0, 0, kNormalBox},
    {"checked", 1, 0, 0, 0, kNormalBox},
    {"unchecked hover", 0, 1, 0, 0, kHoverBox},
    {"checked hover", 1, 1, 0, 0, kHoverBox},
    {"unchecked disabled", 0, 0, 0, 1, kDisabledBox},
    {"checked disabled", 1, 0, 0, 1, kDisabledBox},
    // Pressed looks like normal.
    {"unchecked pressed", 0, 0, 1, 0, kNormalBox},
    {"checked pressed", 1, 0, 1, 0, kNormalBox},
};

inline void ExpectGlyphLook(HDC surface, const GlyphLook& look) {
    using surface_pixels::PixelAt;
    const std::uint32_t box = PixelAt(surface, kBoxPoint.x, kBoxPoint.y);
    EXPECT_TRUE(LooksLike(box, look.box)) << std::hex << "box 0x" << box;
    const std::uint32_t mark = PixelAt(surface, kMarkPoint.x, kMarkPoint.y);
    EXPECT_EQ(IsGreen(mark), look.checked != 0) << std::hex << "mark 0x" << mark;
    if (look.checked == 0) {
        EXPECT_TRUE(LooksLike(mark, look.box)) << std::hex << "mark 0x" << mark;
    }
    EXPECT_FALSE(IsGreen(PixelAt(surface, kLargeMarkPoint.x, kLargeMarkPoint.y)));
}

}  // namespace check_box_pixels
