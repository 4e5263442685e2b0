/*
 * Wraps one GDI+ path handle held by the GdipObject base: Create or Create2 makes it, the Add
 * methods append lines, curves, shapes and strings, the figure methods open, close and mark
 * figures, and Delete releases it. Readers copy the path into caller vectors, GetData through a
 * temporary path-data block and the GetTypes and GetPoints pairs either with a given count or
 * after QueryCount asks GDI+ for one. Optional matrix, pen and graphics arguments go to GDI+ as
 * null when not given. The getters that return values drop the GDI+ status.
 */
#include "gdip/gdip_path.h"

#include <algorithm>
#include <cstring>

#include "gdip/gdip_pen.h"

using Gdiplus::GpFontFamily;
using Gdiplus::GpGraphics;
using Gdiplus::GpPath;
using Gdiplus::GpStringFormat;

namespace {

template <class T>
INT CountOf(std::span<T> items) {
    return static_cast<INT>(items.size());
}

// GDI+'s path-data block.
struct PathDataBlock {
    INT count;
    Gdiplus::PointF* points;
    BYTE* types;
};

}  // namespace

bool GdipPath::Delete() {
    // An empty wrapper returns false; the handle is cleared even when the delete fails.
    if (IsEmpty()) return false;
    const int status = GDIP_CALL(GdipDeletePath, Handle());
    SetNative(nullptr);
    return status == kGdipOk;
}

bool GdipPath::Create(int fillMode) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    // out starts from the current handle and is stored back whatever the status.
    GpPath* out = Handle();
    const int status = GDIP_CALL(GdipCreatePath, fillMode, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipPath::Create2(std::span<const PointF> points, ByteView types, int fillMode) {
    // When CountFits rejects the point and type sizes, the method returns false before any GDI+
    // call and leaves the handle alone.
    if (!CountFits(static_cast<long long>(points.size()), types.size())) return false;
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpPath* out = Handle();
    const int status = GDIP_CALL(GdipCreatePath2, RecordsOf(points), DataOrNull(types), CountOf(points), fillMode, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipPath::Create2I(std::span<const PointI> points, ByteView types, int fillMode) {
    if (!CountFits(static_cast<long long>(points.size()), types.size())) return false;
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpPath* out = Handle();
    const int status =
        GDIP_CALL(GdipCreatePath2I, RecordsOf(points), DataOrNull(types), CountOf(points), fillMode, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipPath::Clone(GdipPath& target) const {
    GpPath* out = nullptr;
    // The target takes the returned handle, which stays null if GDI+ wrote none.
    const int status = GDIP_CALL(GdipClonePath, Handle(), &out);
    target.SetNative(out);
    return status == kGdipOk;
}

// Reset empties the path and sets its fill mode back to alternate.
bool GdipPath::Reset() { return GDIP_CALL(GdipResetPath, Handle()) == kGdipOk; }

int GdipPath::GetFillMode() const {
    // The status is dropped; a failed call returns the zero-initialised mode.
    Gdiplus::GpFillMode value{};
    GDIP_CALL(GdipGetPathFillMode, Handle(), &value);
    return static_cast<int>(value);
}

bool GdipPath::SetFillMode(int fillMode) { return GDIP_CALL(GdipSetPathFillMode, Handle(), fillMode) == kGdipOk; }

bool GdipPath::GetData(PathData& data) const {
    INT count = 0;
    if (GDIP_CALL(GdipGetPointCount, Handle(), &count) != kGdipOk) return false;
    // A negative count is treated as 0.
    const std::size_t size = count > 0 ? static_cast<std::size_t>(count) : 0;
    data.points.assign(size, PointF{});
    data.types.assign(size, 0);
    // An empty path clears both vectors and returns false without touching data.count.
    if (size == 0) return false;
    // The block points at two Alloc buffers sized for count points; the vectors are filled from
    // them only after a successful call.
    PathDataBlock block{count, static_cast<Gdiplus::PointF*>(Alloc(size * sizeof(PointF))),
                        static_cast<BYTE*>(Alloc(size))};
    // If either allocation fails, both are released and the program stops through FatalError.
    if (!block.points || !block.types) {
        Free(block.points);
        Free(block.types);
        FatalError("内存不足。");
    }
    // GDI+ fills the buffers the block points at, reading block.count as their capacity.
    const int status = GDIP_CALL(GdipGetPathData, Handle(), reinterpret_cast<Gdiplus::GpPathData*>(&block));
    if (status == kGdipOk) {
        // GDI+ never reports more than it was given room for; keep to the buffers either way.
        const std::size_t filled = block.count > 0 ? std::min(size, static_cast<std::size_t>(block.count)) : 0;
        // data.count takes GDI+'s reported count, while the copies stop at the buffer size.
        // Example: with 10 points allocated and 10 reported, 10 points and 10 type bytes are
        // copied.
        data.count = block.count;
        std::memcpy(static_cast<void*>(data.points.data()), block.points, filled * sizeof(PointF));
        std::memcpy(data.types.data(), block.types, filled);
    }
    // The temporary buffers are freed on success and on failure alike.
    Free(block.points);
    Free(block.types);
    return status == kGdipOk;
}

namespace {

// Count left out: the path's point count; false (array untouched) when 0 or unreadable.
bool QueryCount(GpPath* path, int& count) {
    INT n = 0;
    if (GDIP_CALL(GdipGetPointCount, path, &n) != kGdipOk || n <= 0) return false;
    count = n;
    return true;
}

void CheckCount(int count) {
    // A negative count is fatal rather than a failed return; 0 passes and asks GDI+ for an empty
    // array.
    if (count < 0) FatalError("数组大小无效。");
}

}  // namespace

bool GdipPath::GetTypes(Bytes& types) const {
    int count = 0;
    // An empty or unreadable path gives false and leaves types as it was, because QueryCount fails
    // before the counted overload runs; the point getters below behave the same way.
    return QueryCount(Handle(), count) && GetTypes(types, count);
}

bool GdipPath::GetTypes(Bytes& types, int count) const {
    CheckCount(count);
    types.assign(static_cast<std::size_t>(count), 0);
    // types is first resized to exactly count bytes, and an empty buffer goes to GDI+ as null.
    return GDIP_CALL(GdipGetPathTypes, Handle(), types.empty() ? nullptr : types.data(), count) == kGdipOk;
}

bool GdipPath::GetPoints(std::vector<PointF>& points) const {
    int count = 0;
    return QueryCount(Handle(), count) && GetPoints(points, count);
}

bool GdipPath::GetPoints(std::vector<PointF>& points, int count) const {
    CheckCount(count);
    points.assign(static_cast<std::size_t>(count), PointF{});
    // points is refilled with count default points, then GDI+ writes into them.
    return GDIP_CALL(GdipGetPathPoints, Handle(), RecordsOf(std::span<PointF>(points)), count) == kGdipOk;
}

bool GdipPath::GetPointsI(std::vector<PointI>& points) const {
    int count = 0;
    return QueryCount(Handle(), count) && GetPointsI(points, count);
}

bool GdipPath::GetPointsI(std::vector<PointI>& points, int count) const {
    CheckCount(count);
    points.assign(static_cast<std::size_t>(count), PointI{});
    return GDIP_CALL(GdipGetPathPointsI, Handle(), RecordsOf(std::span<PointI>(points)), count) == kGdipOk;
}

// StartFigure begins a new figure without closing the current one, CloseFigure closes the current
// figure, and CloseFigures closes every open one.
bool GdipPath::StartFigure() { return GDIP_CALL(GdipStartPathFigure, Handle()) == kGdipOk; }
bool GdipPath::CloseFigure() { return GDIP_CALL(GdipClosePathFigure, Handle()) == kGdipOk; }
bool GdipPath::CloseFigures() { return GDIP_CALL(GdipClosePathFigures, Handle()) == kGdipOk; }
bool GdipPath::SetMarker() { return GDIP_CALL(GdipSetPathMarker, Handle()) == kGdipOk; }
bool GdipPath::ClearMarkers() { return GDIP_CALL(GdipClearPathMarkers, Handle()) == kGdipOk; }
// Reverse flips the order of the path's points in place.
bool GdipPath::Reverse() { return GDIP_CALL(GdipReversePath, Handle()) == kGdipOk; }

PointF GdipPath::GetLastPoint() const {
    PointF point;
    // The status is dropped, so a failure cannot be told apart from a real last point.
    GDIP_CALL(GdipGetPathLastPoint, Handle(), RecordOf(point));
    return point;
}

bool GdipPath::AddLine(float x1, float y1, float x2, float y2) {
    return GDIP_CALL(GdipAddPathLine, Handle(), x1, y1, x2, y2) == kGdipOk;
}
bool GdipPath::AddLineI(int x1, int y1, int x2, int y2) {
    return GDIP_CALL(GdipAddPathLineI, Handle(), x1, y1, x2, y2) == kGdipOk;
}
bool GdipPath::AddLine2(std::span<const PointF> points) {
    return GDIP_CALL(GdipAddPathLine2, Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipPath::AddLine2I(std::span<const PointI> points) {
    return GDIP_CALL(GdipAddPathLine2I, Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipPath::AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle) {
    return GDIP_CALL(GdipAddPathArc, Handle(), x, y, width, height, startAngle, sweepAngle) == kGdipOk;
}
bool GdipPath::AddArcI(int x, int y, int width, int height, float startAngle, float sweepAngle) {
    return GDIP_CALL(GdipAddPathArcI, Handle(), x, y, width, height, startAngle, sweepAngle) == kGdipOk;
}
bool GdipPath::AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    return GDIP_CALL(GdipAddPathBezier, Handle(), x1, y1, x2, y2, x3, y3, x4, y4) == kGdipOk;
}
bool GdipPath::AddBezierI(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return GDIP_CALL(GdipAddPathBezierI, Handle(), x1, y1, x2, y2, x3, y3, x4, y4) == kGdipOk;
}
bool GdipPath::AddBeziers(std::span<const PointF> points) {
    return GDIP_CALL(GdipAddPathBeziers, Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipPath::AddBeziersI(std::span<const PointI> points) {
    return GDIP_CALL(GdipAddPathBeziersI, Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipPath::AddCurve(std::span<const PointF> points) {
    return GDIP_CALL(GdipAddPathCurve, Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipPath::AddCurve2(std::span<const PointF> points, float tension) {
    // tension sets how far the cardinal curve bends; AddCurve uses GDI+'s default.
    return GDIP_CALL(GdipAddPathCurve2, Handle(), RecordsOf(points), CountOf(points), tension) == kGdipOk;
}
bool GdipPath::AddCurve3(std::span<const PointF> points, int offset, int segments, float tension) {
    // offset is the index of the first point drawn and segments the number of curve segments that
    // follow; every point still shapes the curve.
    return GDIP_CALL(GdipAddPathCurve3, Handle(), RecordsOf(points), CountOf(points), offset, segments, tension) ==
           kGdipOk;
}
bool GdipPath::AddCurveI(std::span<const PointI> points) {
    return GDIP_CALL(GdipAddPathCurveI, Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipPath::AddCurve2I(std::span<const PointI> points, float tension) {
    return GDIP_CALL(GdipAddPathCurve2I, Handle(), RecordsOf(points), CountOf(points), tension) == kGdipOk;
}
bool GdipPath::AddCurve3I(std::span<const PointI> points, int offset, int segments, float tension) {
    return GDIP_CALL(GdipAddPathCurve3I, Handle(), RecordsOf(points), CountOf(points), offset, segments, tension) ==
           kGdipOk;
}
bool GdipPath::AddClosedCurve(std::span<const PointF> points) {
    // A closed curve is added as a new closed figure through all the points.
    return GDIP_CALL(GdipAddPathClosedCurve, Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipPath::AddClosedCurve2(std::span<const PointF> points, float tension) {
    return GDIP_CALL(GdipAddPathClosedCurve2, Handle(), RecordsOf(points), CountOf(points), tension) == kGdipOk;
}
bool GdipPath::AddClosedCurveI(std::span<const PointI> points) {
    return GDIP_CALL(GdipAddPathClosedCurveI, Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipPath::AddClosedCurve2I(std::span<const PointI> points, float tension) {
    return GDIP_CALL(GdipAddPathClosedCurve2I, Handle(), RecordsOf(points), CountOf(points), tension) == kGdipOk;
}
bool GdipPath::AddRectangle(float x, float y, float width, float height) {
    return GDIP_CALL(GdipAddPathRectangle, Handle(), x, y, width, height) == kGdipOk;
}

bool GdipPath::AddRoundRect(float x, float y, float width, float height, int percent) {
    // percent is clamped to 1..100 and sets each corner arc's size as a share of the width and
    // height. Example: width 200, height 80 and percent 25 give cw 50 and ch 20.
    percent = percent < 1 ? 1 : (percent > 100 ? 100 : percent);
    const float right = x + width;
    const float bottom = y + height;
    // The products are computed in double and truncated by TruncToInt before becoming float, so
    // the corner sizes are whole numbers.
    const float cw = static_cast<float>(TruncToInt(static_cast<double>(width) * percent / 100.0));
    const float ch = static_cast<float>(TruncToInt(static_cast<double>(height) * percent / 100.0));
    // Only the closing call's status is the answer; the arcs' statuses are not looked at.
    GDIP_CALL(GdipAddPathArc, Handle(), right - cw, y, cw, ch, 270.0f, 90.0f);
    // After the top-right arc (270 to 360 degrees), this arc and the next two continue clockwise;
    // GDI+ joins each arc to the previous one with a line in the same figure, which draws the
    // right, bottom and left sides.
    GDIP_CALL(GdipAddPathArc, Handle(), right - cw, bottom - ch, cw, ch, 0.0f, 90.0f);
    GDIP_CALL(GdipAddPathArc, Handle(), x, bottom - ch, cw, ch, 90.0f, 90.0f);
    GDIP_CALL(GdipAddPathArc, Handle(), x, y, cw, ch, 180.0f, 90.0f);
    // Closing draws the top edge from the last arc's end back to the first arc's start and ends
    // the figure, so later Add calls start a new one.
    return GDIP_CALL(GdipClosePathFigure, Handle()) == kGdipOk;
}

// Each rectangle becomes its own closed figure.
bool GdipPath::AddRectangles(std::span<const RectF> rects) {
    return GDIP_CALL(GdipAddPathRectangles, Handle(), RecordsOf(rects), CountOf(rects)) == kGdipOk;
}
bool GdipPath::AddRectangleI(int x, int y, int width, int height) {
    return GDIP_CALL(GdipAddPathRectangleI, Handle(), x, y, width, height) == kGdipOk;
}
bool GdipPath::AddRectanglesI(std::span<const RectI> rects) {
    return GDIP_CALL(GdipAddPathRectanglesI, Handle(), RecordsOf(rects), CountOf(rects)) == kGdipOk;
}
bool GdipPath::AddEllipse(float x, float y, float width, float height) {
    return GDIP_CALL(GdipAddPathEllipse, Handle(), x, y, width, height) == kGdipOk;
}
bool GdipPath::AddEllipseI(int x, int y, int width, int height) {
    return GDIP_CALL(GdipAddPathEllipseI, Handle(), x, y, width, height) == kGdipOk;
}
bool GdipPath::AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle) {
    return GDIP_CALL(GdipAddPathPie, Handle(), x, y, width, height, startAngle, sweepAngle) == kGdipOk;
}
bool GdipPath::AddPieI(int x, int y, int width, int height, float startAngle, float sweepAngle) {
    return GDIP_CALL(GdipAddPathPieI, Handle(), x, y, width, height, startAngle, sweepAngle) == kGdipOk;
}
bool GdipPath::AddPolygon(std::span<const PointF> points) {
    // The polygon is closed back to its first point as its own figure.
    return GDIP_CALL(GdipAddPathPolygon, Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipPath::AddPolygonI(std::span<const PointI> points) {
    return GDIP_CALL(GdipAddPathPolygonI, Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipPath::AddPath(const GdipPath& other, bool connect) {
    // When connect is TRUE, the other path's first figure is joined to this path's current figure.
    return GDIP_CALL(GdipAddPathPath, Handle(), other.Handle(), connect ? TRUE : FALSE) == kGdipOk;
}

bool GdipPath::AddString(const Text& text, const GdipObject& family, int emSize, const RectF& layout, int style,
                         const GdipObject* format) {
    // The text is widened with AnsiToWide, and the wide overload does the work; AddStringI does
    // the same with an integer layout.
    return AddStringWide(AnsiToWide(text), family, emSize, layout, style, format);
}

bool GdipPath::AddStringWide(const Bytes& wide, const GdipObject& family, int emSize, const RectF& layout, int style,
                             const GdipObject* format) {
    // emSize is an integer here and goes to GDI+ as a float; family and format are turned into
    // font-family and string-format handles by NativeOf.
    return GDIP_CALL(GdipAddPathString, Handle(), WideChars(wide), WideLength(wide), NativeOf<GpFontFamily>(family),
                     style, static_cast<float>(emSize), reinterpret_cast<const Gdiplus::RectF*>(&layout),
                     NativeOf<GpStringFormat>(format)) == kGdipOk;
}

bool GdipPath::AddStringI(const Text& text, const GdipObject& family, int emSize, const RectI& layout, int style,
                          const GdipObject* format) {
    return AddStringIWide(AnsiToWide(text), family, emSize, layout, style, format);
}

bool GdipPath::AddStringIWide(const Bytes& wide, const GdipObject& family, int emSize, const RectI& layout, int style,
                              const GdipObject* format) {
    return GDIP_CALL(GdipAddPathStringI, Handle(), WideChars(wide), WideLength(wide), NativeOf<GpFontFamily>(family),
                     style, static_cast<float>(emSize), reinterpret_cast<const Gdiplus::Rect*>(&layout),
                     NativeOf<GpStringFormat>(format)) == kGdipOk;
}

bool GdipPath::Transform(const GdipMatrix* matrix) {
    return GDIP_CALL(GdipTransformPath, Handle(), MatrixOf(matrix)) == kGdipOk;
}
bool GdipPath::Flatten(const GdipMatrix* matrix, float flatness) {
    return GDIP_CALL(GdipFlattenPath, Handle(), MatrixOf(matrix), flatness) == kGdipOk;
}
bool GdipPath::Widen(const GdipPen& pen, const GdipMatrix* matrix, float flatness) {
    // Widen replaces the path with the outline the pen would stroke; flatness controls how closely
    // curves are approximated.
    return GDIP_CALL(GdipWidenPath, Handle(), pen.Handle(), MatrixOf(matrix), flatness) == kGdipOk;
}
bool GdipPath::WindingModeOutline(const GdipMatrix* matrix, float flatness) {
    // Replaces the path with the outline of its filled area under the winding rule.
    return GDIP_CALL(GdipWindingModeOutline, Handle(), MatrixOf(matrix), flatness) == kGdipOk;
}
bool GdipPath::Warp(std::span<const PointF> destination, const RectF& source, const GdipMatrix* matrix, int warpMode,
                    float flatness) {
    // The source rectangle is passed as four separate floats, and destination's size is the point
    // count.
    return GDIP_CALL(GdipWarpPath, Handle(), MatrixOf(matrix), RecordsOf(destination), CountOf(destination), source.x,
                     source.y, source.width, source.height, warpMode, flatness) == kGdipOk;
}

int GdipPath::GetPointCount() const {
    INT value = 0;
    // The status is dropped; 0 comes back when the call fails.
    GDIP_CALL(GdipGetPointCount, Handle(), &value);
    return value;
}

RectF GdipPath::GetWorldBounds(const GdipMatrix* matrix, const GdipPen* pen) const {
    RectF rect;
    // The status is dropped; a null pen gives the bounds without the pen's width.
    GDIP_CALL(GdipGetPathWorldBounds, Handle(), RecordOf(rect), MatrixOf(matrix), pen ? pen->Handle() : nullptr);
    return rect;
}

RectI GdipPath::GetWorldBoundsI(const GdipMatrix* matrix, const GdipPen* pen) const {
    RectI rect;
    GDIP_CALL(GdipGetPathWorldBoundsI, Handle(), RecordOf(rect), MatrixOf(matrix), pen ? pen->Handle() : nullptr);
    return rect;
}

bool GdipPath::IsVisiblePoint(float x, float y, const GdipObject* graphics) const {
    BOOL result = FALSE;
    const int status = GDIP_CALL(GdipIsVisiblePathPoint, Handle(), x, y, NativeOf<GpGraphics>(graphics), &result);
    // A failed call reads as not visible.
    return status == kGdipOk && result != FALSE;
}

bool GdipPath::IsVisiblePointI(int x, int y, const GdipObject* graphics) const {
    BOOL result = FALSE;
    const int status = GDIP_CALL(GdipIsVisiblePathPointI, Handle(), x, y, NativeOf<GpGraphics>(graphics), &result);
    return status == kGdipOk && result != FALSE;
}

bool GdipPath::IsOutlineVisiblePoint(float x, float y, const GdipPen& pen, const GdipObject* graphics) const {
    BOOL result = FALSE;
    const int status = GDIP_CALL(GdipIsOutlineVisiblePathPoint, Handle(), x, y, pen.Handle(),
                                 NativeOf<GpGraphics>(graphics), &result);
    // The point is tested against the outline the pen would draw; a failed call reads as not
    // visible.
    return status == kGdipOk && result != FALSE;
}

bool GdipPath::IsOutlineVisiblePointI(int x, int y, const GdipPen& pen, const GdipObject* graphics) const {
    BOOL result = FALSE;
    const int status = GDIP_CALL(GdipIsOutlineVisiblePathPointI, Handle(), x, y, pen.Handle(),
                                 NativeOf<GpGraphics>(graphics), &result);
    return status == kGdipOk && result != FALSE;
}
