#pragma once
// The 3-D flip: the form's picture turns about a vertical axis through the window's centre, in
// perspective, over 20 frames; showing, it turns from edge-on until it lies flat, closing it
// turns away. The picture is drawn at 80 % of the window's size, centred, textured onto the
// projected quadrilateral by vertical strips, one per step of the quadrilateral's top edge. The
// window itself never moves: every frame is the whole window's picture.
//
// All arithmetic is 64-bit floating point truncated toward zero where a value becomes an integer;
// TraceEdgeSteps alone keeps its slope and error term as 32-bit floats (the SSE build rounds each
// of their sums to 32 bits, which the points it yields depend on).

#include <windows.h>

#include <array>
#include <vector>

// A corner of the picture centred on the origin: x to the right, y downward, z away.
struct Vertex3D {
    double x = 0;
    double y = 0;
    double z = 0;
};

// Rotates the vertex about the x axis by b and then about the y axis by a (radians; an a of
// 6.283184, the flip's 360 degrees, counts as 0) and projects it at viewing distance d. A point
// behind the viewer projects to (0, 0).
POINT ProjectVertex3D(const Vertex3D& vertex, double a, double b, int d) noexcept;

// Replaces the list's points by the walk along the straight edge from (x1, y1) to (x2, y2): the
// start, every point where the minor coordinate changes, and the end (appended even when it
// repeats the last point).
void TraceEdgeSteps(int x1, int y1, int x2, int y2, std::vector<POINT>& edge);

inline constexpr int kFlipFrameCount = 20;

// One vertical slice of the squeezed picture stretched onto the frame.
struct FlipStrip {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int sourceX = 0;   // where the slice starts in the squeezed picture
};

// The geometry of one frame of the flip for a window of width x height.
struct FlipFrame {
    int angle = 0;                   // degrees, before turning away from the mirrored side
    std::array<POINT, 4> corners{};  // top-left, bottom-left, bottom-right, top-right, centred
    std::vector<POINT> topEdge;
    std::vector<POINT> bottomEdge;
    int squeezedWidth = 0;           // the picture's width squeezed to the projected top edge
    int alpha = 0;                   // constant alpha of every strip
    DWORD delay = 0;                 // milliseconds after the frame
    std::vector<FlipStrip> strips;
};

// Frame `index` (1..20) of the flip.
FlipFrame ComputeFlipFrame(int index, int width, int height, bool closing);

// Plays the 20 frames on the window from the source picture (width x height, the caller's and
// left unchanged), each presented at the window's own rectangle with constant alpha 255, then
// the frame's sleep. Stops before the next frame once the window is hidden or destroyed.
void FlipAnimation3D(HWND window, int width, int height, HDC source, bool closing);
