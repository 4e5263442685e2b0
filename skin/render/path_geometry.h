#pragma once
// The figures of the rounded-rectangle and capsule paths, as arc boxes. The path builders feed
// these to GDI+ in order (arcs, then for the integer form its top line) and close the figure.
// Angles are degrees, 0 along +x, sweeping clockwise on screen.

#include <array>
#include <optional>

struct ArcBox {
    float x, y, width, height;
    float startAngle, sweepAngle;
};

struct ArcBoxI {
    int x, y, width, height;
    float startAngle, sweepAngle;
};

// The corner value is the side of the square each quarter arc is drawn in (its diameter).
// Corner 0: the plain rectangle; otherwise the corner is clamped to 1..100.
int ClampCorner(int corner) noexcept;

struct RoundRectOutline {
    bool plainRectangle = false;       // corner 0: add the rectangle (x, y, width, height) alone
    std::array<ArcBox, 4> arcs{};      // top-right, bottom-right, bottom-left, top-left
};

// The bottom-right arc's box is one pixel larger, reaching one pixel further up and left, with
// the same right and bottom edges as the others.
RoundRectOutline RoundRectOutlineOf(float x, float y, float width, float height, int corner) noexcept;

struct RoundRectOutlineI {
    bool plainRectangle = false;
    std::array<ArcBoxI, 4> arcs{};     // every position truncated toward zero, each corner x corner
    float lineFromX = 0, lineFromY = 0, lineToX = 0, lineToY = 0;   // along the top edge
};

RoundRectOutlineI RoundRectOutlineIOf(float x, float y, float width, float height, int corner) noexcept;

// Two half circles of the diameter (truncated; the height when omitted): right, then left.
std::array<ArcBox, 2> CapsuleOutlineOf(float x, float y, float width, float height,
                                       std::optional<float> diameter = std::nullopt) noexcept;
