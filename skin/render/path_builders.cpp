/*
 * Turns the arc boxes computed in path_geometry into GDI+ path figures. Each builder asks for an
 * outline, adds its arcs in the given order (and, for the integer rounded rectangle, a top line),
 * then closes the figure. Every path call is made even after an earlier one fails, and the answer
 * is true only when all of them succeeded.
 */
#include "skin/render/path_builders.h"

#include <optional>

#include "skin/render/path_geometry.h"

namespace {

// Each arc is added before `&& ok` is evaluated, so a failed call never skips the remaining arcs;
// ok can only fall from true to false.
bool AddArcs(GdipPath& path, const auto& arcs) {
    bool ok = true;
    for (const ArcBox& arc : arcs) {
        ok = path.AddArc(arc.x, arc.y, arc.width, arc.height, arc.startAngle, arc.sweepAngle) && ok;
    }
    return ok;
}

bool AddCapsule(GdipPath& path, float x, float y, float width, float height, std::optional<float> diameter) {
    const bool ok = AddArcs(path, CapsuleOutlineOf(x, y, width, height, diameter));
    // The figure is closed even when an arc failed, so the path is not left with an open figure.
    return path.CloseFigure() && ok;
}

}  // namespace

bool AddRoundRectPath(GdipPath& path, float x, float y, float width, float height, int corner) {
    const RoundRectOutline outline = RoundRectOutlineOf(x, y, width, height, corner);
    // Corner 0 gives a plain rectangle, which AddRectangle adds as a closed figure of its own, so
    // no CloseFigure follows.
    if (outline.plainRectangle) return path.AddRectangle(x, y, width, height);
    const bool ok = AddArcs(path, outline.arcs);
    return path.CloseFigure() && ok;
}

bool AddRoundRectPathI(GdipPath& path, float x, float y, float width, float height, int corner) {
    const RoundRectOutlineI outline = RoundRectOutlineIOf(x, y, width, height, corner);
    if (outline.plainRectangle) return path.AddRectangle(x, y, width, height);
    bool ok = true;
    for (const ArcBoxI& arc : outline.arcs) {
        ok = path.AddArcI(arc.x, arc.y, arc.width, arc.height, arc.startAngle, arc.sweepAngle) && ok;
    }
    // This line is added after the four arcs, so it starts at x + c, not at the top-left arc's end
    // (x + c/2). It ends at the top-right arc's start: x 0, width 100 and corner 10 give a line
    // from 10 to 95.
    ok = path.AddLine(outline.lineFromX, outline.lineFromY, outline.lineToX, outline.lineToY) && ok;
    return path.CloseFigure() && ok;
}

bool AddCapsulePath(GdipPath& path, float x, float y, float width, float height) {
    return AddCapsule(path, x, y, width, height, std::nullopt);
}

bool AddCapsulePath(GdipPath& path, float x, float y, float width, float height, float diameter) {
    return AddCapsule(path, x, y, width, height, diameter);
}
