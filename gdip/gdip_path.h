#pragma once
// GdipPath: one GDI+ path: outlines, rounded rectangles and shapes that the graphics draws,
// fills and clips with, and that gradients and regions take as their outline.

#include <vector>

#include "gdip/gdip_base.h"
#include "gdip/gdip_matrix.h"

class GdipPen;

// What GdipPath::GetData fills: the points and their GDI+ point types.
struct PathData {
    int count = 0;
    std::vector<PointF> points;
    Bytes types;
};

class GdipPath : public GdipObject {
public:
    GDIP_WRAPPER_MOVES(GdipPath, Delete)

    bool Delete();
    bool Create(int fillMode = 0);
    // The type array must hold a type for every point.
    bool Create2(std::span<const PointF> points, ByteView types, int fillMode = 0);
    bool Create2I(std::span<const PointI> points, ByteView types, int fillMode = 0);
    // The copy goes to the target, also after a failure (then null); a path it held is kept.
    bool Clone(GdipPath& target) const;
    bool Reset();
    int GetFillMode() const;
    bool SetFillMode(int fillMode);
    bool GetData(PathData& data) const;
    // Count left out: the path's point count (false when it is 0 or cannot be read, the
    // array untouched). A given count is used as it is; a negative one is fatal.
    bool GetTypes(Bytes& types) const;
    bool GetTypes(Bytes& types, int count) const;
    bool GetPoints(std::vector<PointF>& points) const;
    bool GetPoints(std::vector<PointF>& points, int count) const;
    bool GetPointsI(std::vector<PointI>& points) const;
    bool GetPointsI(std::vector<PointI>& points, int count) const;
    bool StartFigure();
    bool CloseFigure();
    bool CloseFigures();
    bool SetMarker();
    bool ClearMarkers();
    bool Reverse();
    PointF GetLastPoint() const;
    bool AddLine(float x1, float y1, float x2, float y2);
    bool AddLineI(int x1, int y1, int x2, int y2);
    bool AddLine2(std::span<const PointF> points);
    bool AddLine2I(std::span<const PointI> points);
    bool AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
    bool AddArcI(int x, int y, int width, int height, float startAngle, float sweepAngle);
    bool AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    bool AddBezierI(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    bool AddBeziers(std::span<const PointF> points);
    bool AddBeziersI(std::span<const PointI> points);
    bool AddCurve(std::span<const PointF> points);
    bool AddCurve2(std::span<const PointF> points, float tension);
    bool AddCurve3(std::span<const PointF> points, int offset, int segments, float tension);
    bool AddCurveI(std::span<const PointI> points);
    bool AddCurve2I(std::span<const PointI> points, float tension);
    bool AddCurve3I(std::span<const PointI> points, int offset, int segments, float tension);
    bool AddClosedCurve(std::span<const PointF> points);
    bool AddClosedCurve2(std::span<const PointF> points, float tension);
    bool AddClosedCurveI(std::span<const PointI> points);
    bool AddClosedCurve2I(std::span<const PointI> points, float tension);
    bool AddRectangle(float x, float y, float width, float height);
    // A closed rounded rectangle whose corner boxes are `percent` (clamped to 1..100) of the
    // width and height; answers the closing call's success.
    bool AddRoundRect(float x, float y, float width, float height, int percent);
    bool AddRectangles(std::span<const RectF> rects);
    bool AddRectangleI(int x, int y, int width, int height);
    bool AddRectanglesI(std::span<const RectI> rects);
    bool AddEllipse(float x, float y, float width, float height);
    bool AddEllipseI(int x, int y, int width, int height);
    bool AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle);
    bool AddPieI(int x, int y, int width, int height, float startAngle, float sweepAngle);
    bool AddPolygon(std::span<const PointF> points);
    bool AddPolygonI(std::span<const PointI> points);
    bool AddPath(const GdipPath& other, bool connect = false);
    // Text in the ANSI code page; `family` holds a GDI+ font family, `format` a string format
    // (null = GDI+'s default).
    bool AddString(const Text& text, const GdipObject& family, int emSize, const RectF& layout, int style = 0,
                   const GdipObject* format = nullptr);
    bool AddStringWide(const Bytes& wide, const GdipObject& family, int emSize, const RectF& layout, int style = 0,
                       const GdipObject* format = nullptr);
    bool AddStringI(const Text& text, const GdipObject& family, int emSize, const RectI& layout, int style = 0,
                    const GdipObject* format = nullptr);
    bool AddStringIWide(const Bytes& wide, const GdipObject& family, int emSize, const RectI& layout, int style = 0,
                        const GdipObject* format = nullptr);
    bool Transform(const GdipMatrix* matrix);
    bool Flatten(const GdipMatrix* matrix = nullptr, float flatness = 0.25f);
    bool Widen(const GdipPen& pen, const GdipMatrix* matrix = nullptr, float flatness = 0.25f);
    bool WindingModeOutline(const GdipMatrix* matrix = nullptr, float flatness = 0.25f);
    bool Warp(std::span<const PointF> destination, const RectF& source, const GdipMatrix* matrix = nullptr,
              int warpMode = 0, float flatness = 0.25f);
    int GetPointCount() const;
    RectF GetWorldBounds(const GdipMatrix* matrix = nullptr, const GdipPen* pen = nullptr) const;
    RectI GetWorldBoundsI(const GdipMatrix* matrix = nullptr, const GdipPen* pen = nullptr) const;
    bool IsVisiblePoint(float x, float y, const GdipObject* graphics = nullptr) const;
    bool IsVisiblePointI(int x, int y, const GdipObject* graphics = nullptr) const;
    bool IsOutlineVisiblePoint(float x, float y, const GdipPen& pen, const GdipObject* graphics = nullptr) const;
    bool IsOutlineVisiblePointI(int x, int y, const GdipPen& pen, const GdipObject* graphics = nullptr) const;

    Gdiplus::GpPath* Handle() const noexcept { return Typed<Gdiplus::GpPath>(); }
};
