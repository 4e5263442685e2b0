#pragma once
// Text measured with GDI+ exactly as the layer draws it (a font made from a face name, an em
// size and a style), on a graphics bound to a screen-compatible memory DC, so no window is
// needed; and the size of the desktop work area. Nothing is cached between calls.

#include <cstdint>

#include "platform/values.h"

class GdipObject;

struct TextSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Width of the text's bounding box, floor + 1, measured with the anti-alias grid-fit hint and an
// unlimited layout box. A face GDI+ cannot make measures as an empty box (1).
int MeasureTextWidth(const Text& text, const Text& face, int size, int style = 0,
                     const GdipObject* format = nullptr);

// The bounding box, each side truncated, with GDI+'s default text hint; a layout width or
// height of 0 leaves that direction unlimited. A face GDI+ cannot make measures {0, 0}.
TextSize MeasureTextSize(const Text& text, const Text& face, int size, int style = 0, int layoutWidth = 0,
                         int layoutHeight = 0, const GdipObject* format = nullptr);

// The width a bounding box of that width measures with MeasureTextWidth: floor + 1.
int MeasuredWidthOfBox(float boxWidth) noexcept;
// A bounding box's side as MeasureTextSize reports it: truncated toward zero.
int MeasuredSideOfBox(float boxSide) noexcept;

// 1 when a GDI+ font of that face at em size 12, regular, can be made (it is released at once).
int FontExists(const Text& face);

// Size of the desktop work area (its position is not reported).
int WorkAreaWidth() noexcept;
int WorkAreaHeight() noexcept;
