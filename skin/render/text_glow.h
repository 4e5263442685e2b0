#pragma once
// Text with a soft glow around it, the one routine for glowing captions (form titles, labels,
// button faces, percentages). The glow is the text drawn in the glow colour, shrunk by the blur
// divisor and enlarged again with bicubic interpolation (that is the whole blur), laid one pixel
// right and down; over it go a one-pixel outline in the glow colour and the text itself.

#include <cstdint>

#include "gdip/gdip_base.h"
#include "platform/values.h"

class GdipGraphics;

struct TextGlowOptions {
    int blur = 4;                      // shrink divisor; below 1 counts as 1
    Text face = "宋体";
    int style = 0;                     // GDI+ font style bits
    float size = 12.0f;                // em size in world units (pixels on surfaces)
    int alignment = 0;                 // 0 near, 1 centre, 2 far
    int lineAlignment = 0;
    bool wrap = true;
    bool ellipsis = false;             // trims with an ellipsis character
    const GdipObject* format = nullptr;   // when given, replaces the format built from the four above
};

// Draws the text into the box on the graphics; colours are Windows colours 0x00BBGGRR. Every GDI+
// object made here is released before returning. Empty text draws nothing.
void DrawTextWithShadow(GdipGraphics& graphics, const Text& text, const RectF& box, std::uint32_t colour,
                        std::uint32_t glowColour, const TextGlowOptions& options = {});
