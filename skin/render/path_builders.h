#pragma once
// The rounded-rectangle and capsule figures as GDI+ path figures, and the float rectangle
// builder. The arc boxes come from path_geometry.h; here they are handed to the path in order
// and the figure is closed.

#include "gdip/gdip_path.h"

// {x, y, width, height}.
constexpr RectF MakeRectF(float x, float y, float width = 0.0f, float height = 0.0f) noexcept {
    return RectF{x, y, width, height};
}

// One closed figure: corner 0 adds the plain rectangle; otherwise four quarter arcs whose
// square boxes have the corner (clamped to 1..100) as their side, the bottom-right one a pixel
// larger. Answers whether every path call succeeded.
bool AddRoundRectPath(GdipPath& path, float x, float y, float width, float height, int corner);

// The same figure with integer arc boxes (positions truncated toward zero, each corner x corner)
// and a line along the top edge up to where the first arc begins.
bool AddRoundRectPathI(GdipPath& path, float x, float y, float width, float height, int corner);

// One closed capsule: a half circle of the diameter (truncated; the height when none is given)
// at each end, joined by straight edges.
bool AddCapsulePath(GdipPath& path, float x, float y, float width, float height);
bool AddCapsulePath(GdipPath& path, float x, float y, float width, float height, float diameter);
