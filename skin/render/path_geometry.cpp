/*
 * Computes the arc boxes behind the path builders: rounded-rectangle outlines in float and integer
 * form, and two-arc capsules. Each quarter arc sits in a corner square whose side is the clamped
 * corner value. The angle pairs walk the outline clockwise from the top-right corner. Nothing is
 * drawn here; the builders hand these boxes to GDI+.
 */
#include "skin/render/path_geometry.h"

#include "platform/values.h"

// Zero and negative values both become 1 here; the outline functions test for 0 first, so 0 still
// means a plain rectangle.
int ClampCorner(int corner) noexcept {
    if (corner < 1) return 1;
    if (corner > 100) return 100;
    return corner;
}

RoundRectOutline RoundRectOutlineOf(float x, float y, float width, float height, int corner) noexcept {
    RoundRectOutline outline;
    if (corner == 0) {
        outline.plainRectangle = true;
        return outline;
    }
    const float c = static_cast<float>(ClampCorner(corner));
    const float r = x + width;
    const float b = y + height;
    // With x 0, y 0, width 100, height 50 and corner 10, the top-right box is at (90,0) and is
    // 10x10, while the bottom-right box is at (89,39) and is 11x11, so its right and bottom edges
    // still meet 100 and 50.
    outline.arcs = {{
        {r - c, y, c, c, 270.0f, 90.0f},
        {r - c - 1.0f, b - c - 1.0f, c + 1.0f, c + 1.0f, 0.0f, 90.0f},
        {x, b - c, c, c, 90.0f, 90.0f},
        {x, y, c, c, 180.0f, 90.0f},
    }};
    return outline;
}

RoundRectOutlineI RoundRectOutlineIOf(float x, float y, float width, float height, int corner) noexcept {
    RoundRectOutlineI outline;
    if (corner == 0) {
        outline.plainRectangle = true;
        return outline;
    }
    const int ci = ClampCorner(corner);
    const float c = static_cast<float>(ci);
    const float r = x + width;
    const float b = y + height;
    // Only the positions are truncated toward zero; for example, x 10.7 puts the left arcs at 10,
    // while the float line end points below stay unrounded.
    outline.arcs = {{
        {TruncToInt(r - c), TruncToInt(y), ci, ci, 270.0f, 90.0f},
        {TruncToInt(r - c), TruncToInt(b - c), ci, ci, 0.0f, 90.0f},
        {TruncToInt(x), TruncToInt(b - c), ci, ci, 90.0f, 90.0f},
        {TruncToInt(x), TruncToInt(y), ci, ci, 180.0f, 90.0f},
    }};
    outline.lineFromX = x + c;
    outline.lineFromY = y;
    outline.lineToX = r - c / 2.0f;
    outline.lineToY = y;
    return outline;
}

std::array<ArcBox, 2> CapsuleOutlineOf(float x, float y, float width, float height,
                                       std::optional<float> diameter) noexcept {
    // The diameter defaults to the height and is truncated: height 20.9 gives d 20. The right arc
    // sweeps from the top (270) through 0 to the bottom; the left arc sweeps from the bottom (90)
    // through 180 back to the top.
    const float d = static_cast<float>(TruncToInt(diameter.value_or(height)));
    return {{
        {x + width - d, y, d, d, 270.0f, 180.0f},
        {x, y, d, d, 90.0f, 180.0f},
    }};
}
