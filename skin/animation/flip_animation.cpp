/*
 * Computes and plays the 3-D flip. ComputeFlipFrame projects the picture's four corners for one
 * frame's angle through ProjectVertex3D, walks the projected top and bottom edges with
 * TraceEdgeSteps, and pairs their points into vertical strips. FlipAnimation3D squeezes the source
 * picture to the projected width, blends each strip onto a full-window surface, presents it and
 * sleeps. Each frame is rebuilt from its index alone, with no state carried between frames.
 */
#include "skin/animation/flip_animation.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/threads.h"
#include "platform/values.h"
#include "skin/animation/animation_frame.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/geometry.h"
#include "skin/render/surface.h"

namespace {

// The flip's pi, short of full precision: 360 degrees come out as 6.283184.
constexpr double kFlipPi = 3.141592;
constexpr double kFullTurn = 6.283184;
constexpr double kTolerance = 1e-7;

double Radians(int degrees) {
    return degrees * kFlipPi / 180.0;
}

// Degrees to draw at: past edge-on the picture is turned on by half a circle, so it is never
// seen from behind (mirrored).
int TurnedAngle(int angle) {
    // For example 171 degrees is drawn at 351, and 180 at 360, which Radians turns into kFullTurn
    // and so into an unrotated, unmirrored picture.
    return angle > 90 ? angle + 180 : angle;
}

}  // namespace

POINT ProjectVertex3D(const Vertex3D& vertex, double a, double b, int d) noexcept {
    // cos(6.283184) falls just short of 1, so a corner at x 200 would truncate to 199; snapping a
    // full turn to 0 keeps a flat picture's corners whole.
    if (std::fabs(a - kFullTurn) <= kTolerance) a = 0;
    const double y1 = vertex.y * std::cos(b) - vertex.z * std::sin(b);
    const double z1 = vertex.y * std::sin(b) + vertex.z * std::cos(b);
    const double x2 = vertex.x * std::cos(a) - z1 * std::sin(a);
    const double z2 = vertex.x * std::sin(a) + z1 * std::cos(a);
    // The perspective factor: a corner turned away (z2 > 0) shrinks toward the axis and one turned
    // near grows; with b and z both 0, as ComputeFlipFrame calls it, z2 is x·sin a.
    const double f = d / (d + z2);
    if (f < -kTolerance) return POINT{0, 0};
    return POINT{TruncToInt(x2 * f), TruncToInt(y1 * f)};
}

void TraceEdgeSteps(int x1, int y1, int x2, int y2, std::vector<POINT>& edge) {
    edge.clear();
    edge.push_back(POINT{x1, y1});
    int lastX = x1;
    int lastY = y1;

    int sx = -1;
    int sy = -1;
    if (x1 <= x2 && y1 <= y2) {
        sx = 1, sy = 1;
    } else if (x1 >= x2 && y1 <= y2) {
        sx = -1, sy = 1;
    } else if (x1 <= x2 && y1 >= y2) {
        sx = 1, sy = -1;
    }
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);

    // A vertical edge has an infinite slope; a point edge one that compares false with anything.
    float slope = dx != 0 ? static_cast<float>(static_cast<double>(dy) / dx)
                  : dy != 0 ? std::numeric_limits<float>::infinity()
                            : std::numeric_limits<float>::quiet_NaN();
    // err starts at -0.5 so the minor coordinate steps once half a pixel has built up; for (0,0)
    // to (4,2), slope 0.5, the walk yields (0,0), (1,1), (3,2), (4,2).
    float err = -0.5f;
    int x = x1;
    int y = y1;
    // Steep edges walk y and step x. A vertical edge's infinite slope lands here, its recomputed
    // slope 0 never steps x, and only start and end are kept; a point edge's NaN fails this test
    // and the other loop runs zero times.
    if (static_cast<double>(slope) - 1.0 > kTolerance) {
        slope = static_cast<float>(static_cast<double>(dx) / dy);
        for (int n = 0; n < dy; ++n) {
            y += sy;
            err = err + slope;
            if (err >= -kTolerance) {
                x += sx;
                err = err - 1.0f;
            }
            if (x != lastX) edge.push_back(POINT{x, y});
            lastX = x;
        }
    } else {
        for (int n = 0; n < dx; ++n) {
            x += sx;
            err = err + slope;
            if (err >= -kTolerance) {
                y += sy;
                err = err - 1.0f;
            }
            if (y != lastY) edge.push_back(POINT{x, y});
            lastY = y;
        }
    }
    edge.push_back(POINT{x2, y2});
}

FlipFrame ComputeFlipFrame(int index, int width, int height, bool closing) {
    // For a 500 × 300 window: sw 400, sh 240, centre (250, 150), viewing distance 960.
    const int sw = TruncToInt(width * 0.8);
    const int sh = TruncToInt(height * 0.8);
    const int cx = TruncToInt(width / 2.0);
    const int cy = TruncToInt(height / 2.0);
    const int d = TruncToInt((sw + sh) * 1.5);
    const double halfW = sw / 2.0;
    const double halfH = sh / 2.0;
    const std::array<Vertex3D, 4> vertices{
        Vertex3D{-halfW, -halfH, 0}, Vertex3D{-halfW, halfH, 0}, Vertex3D{halfW, halfH, 0}, Vertex3D{halfW, -halfH, 0}};

    FlipFrame frame;
    // Opening angles run 9, 18 … 180 and closing ones 171 … 0; alpha is angle + 75 (84 … 255
    // opening, 246 … 75 closing) and the sleeps run 1 … 20 ms opening, 20 … 1 closing.
    frame.angle = closing ? 180 - 9 * index : 9 * index;
    frame.alpha = TruncToInt(frame.angle + 75.0);
    frame.delay = static_cast<DWORD>(closing ? 21 - index : index);

    const double rad = Radians(TurnedAngle(frame.angle));
    for (std::size_t j = 0; j < vertices.size(); ++j) {
        frame.corners[j] = ProjectVertex3D(vertices[j], rad, /*b=*/0.0, d);
        frame.corners[j].y += cy;
    }
    // The top edge centred on the window's centre.
    const int projected = frame.corners[3].x - frame.corners[0].x;
    // Moves the top edge's midpoint onto cx: at angle 0 in the example above, corners at -200 and
    // 200 get a shift of 250 - (-200) - 200 = 250, landing at 50 and 450.
    const int shift = TruncToInt(cx - frame.corners[0].x - projected / 2.0);
    for (POINT& corner : frame.corners) corner.x += shift;

    const auto& [p1, p2, p3, p4] = frame.corners;
    TraceEdgeSteps(p1.x, p1.y, p4.x, p4.y, frame.topEdge);
    TraceEdgeSteps(p2.x, p2.y, p3.x, p3.y, frame.bottomEdge);
    frame.squeezedWidth = p4.x - p1.x;

    // The bottom edge mirrors the top one about the centre row, so both hold as many points.
    int sourceX = 0;
    // Each strip runs from one top-edge step to the next bottom-edge step, and its slice starts
    // where the previous one ended, so the slices tile the squeezed picture from left to right.
    for (std::size_t k = 0; k + 1 < frame.topEdge.size() && k + 1 < frame.bottomEdge.size(); ++k) {
        FlipStrip strip;
        strip.x = frame.topEdge[k].x;
        strip.y = frame.topEdge[k].y;
        strip.width = frame.bottomEdge[k + 1].x - frame.topEdge[k].x;
        strip.height = frame.bottomEdge[k + 1].y - frame.topEdge[k].y;
        strip.sourceX = sourceX;
        frame.strips.push_back(strip);
        sourceX = TruncToInt(static_cast<double>(sourceX) + strip.width);
    }
    return frame;
}

void FlipAnimation3D(HWND window, int width, int height, HDC source, bool closing) {
    for (int i = 1; i <= kFlipFrameCount; ++i) {
        // Checked before every frame, so a window hidden or destroyed mid-flip gets no further
        // frames or sleeps.
        if (!CanShowFrames(window)) return;
        const FlipFrame frame = ComputeFlipFrame(i, width, height, closing);
        {
            // The picture squeezed to the projected width, then cut into the frame's strips.
            Surface squeezed(CreateBitmapDC(frame.squeezedWidth, height));
            AlphaBlendRect(squeezed.get(), 0, 0, frame.squeezedWidth, height, source, 0, 0, width, height,
                           /*alpha=*/255);
            Surface picture(CreateBitmapDC(width, height));
            const BLENDFUNCTION blend = MakeBlendFunction(frame.alpha);
            for (const FlipStrip& strip : frame.strips) {
                // Each slice keeps the squeezed picture's full height and is stretched to the
                // strip's height, which follows the perspective at that column.
                MsimgAlphaBlend(picture.get(), strip.x, strip.y, strip.width, strip.height, squeezed.get(),
                                strip.sourceX, 0, strip.width, height, blend);
            }
            UpdateLayered(window, picture.get());
        }
        SleepMs(frame.delay);
    }
}
