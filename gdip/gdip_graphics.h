#pragma once
// GdipGraphics: one GDI+ graphics, the surface every part of the user interface draws on:
// made on a device context, a window or an image, given its quality settings, drawn with and
// deleted. Creation, settings, transforms, lines, shapes, fills and clear live in
// gdip_graphics.cpp; text, images, clipping and state in their own source file.

#include "gdip/gdip_base.h"
#include "gdip/gdip_matrix.h"

class GdipPen;
class GdipPath;
class GdipRegion;

class GdipGraphics : public GdipObject {
public:
    GDIP_WRAPPER_MOVES(GdipGraphics, Delete)

    Gdiplus::GpGraphics* Handle() const noexcept { return Typed<Gdiplus::GpGraphics>(); }

    // ---- Creation, settings and transforms ----
    bool Delete();
    // No result; the status is not stored.
    void Flush(int intention = 0);
    // A non-zero `useIcm` takes the colour-managed variant.
    bool CreateFromHwnd(HWND window, int useIcm = 0);
    // Without a device: GdipCreateFromHDC. With one (even null): GdipCreateFromHDC2.
    bool CreateFromHdc(HDC dc);
    bool CreateFromHdc(HDC dc, HANDLE device);
    // `image` holds a GDI+ image or bitmap; the graphics draws into it until deleted.
    bool CreateFromImage(const GdipObject& image);
    HDC GetDc();
    bool ReleaseDc(HDC dc);
    int GetCompositingMode() const;
    bool SetCompositingMode(int mode);
    bool GetRenderingOrigin(int& x, int& y) const;
    bool SetRenderingOrigin(int x, int y);
    int GetCompositingQuality() const;
    bool SetCompositingQuality(int quality);
    bool SetSmoothingMode(int mode);
    int GetSmoothingMode() const;
    bool SetTextRenderingHint(int hint);
    int GetTextRenderingHint() const;
    bool SetInterpolationMode(int mode);
    int GetInterpolationMode() const;
    bool SetPixelOffsetMode(int mode);
    int GetPixelOffsetMode() const;
    bool SetWorldTransform(const GdipMatrix& matrix);
    // A new matrix with the world transform goes to the target (a matrix it held is kept).
    bool GetWorldTransform(GdipMatrix& target) const;
    bool ResetWorldTransform();
    bool MultiplyWorldTransform(const GdipMatrix& matrix, int order = 0);
    bool TranslateWorldTransform(float dx, float dy, int order = 0);
    bool ScaleWorldTransform(float sx, float sy, int order = 0);
    bool ScaleAt(float sx, float sy, const PointF& centre, int order = 0);
    bool RotateWorldTransform(float angle, int order = 0);
    bool RotateAt(float angle, const PointF& centre, int order = 0);
    bool SetPageUnit(int unit);
    int GetPageUnit() const;
    bool SetPageScale(float scale);
    float GetPageScale() const;
    float GetDpiX() const;
    float GetDpiY() const;
    // The points come back transformed in the caller's records.
    bool TransformPoints(int destinationSpace, int sourceSpace, std::span<PointF> points) const;
    bool TransformPointsI(int destinationSpace, int sourceSpace, std::span<PointI> points) const;
    std::uint32_t GetNearestColor(std::uint32_t argb) const;

    // ---- Lines, shapes, fills and clear ----
    // Brushes are any brush wrapper. Array counts are the arrays' sizes.
    bool DrawLine(const GdipPen& pen, float x1, float y1, float x2, float y2);
    bool DrawLineI(const GdipPen& pen, int x1, int y1, int x2, int y2);
    bool DrawLines(const GdipPen& pen, std::span<PointF> points);
    bool DrawLinesI(const GdipPen& pen, std::span<PointI> points);
    bool DrawArc(const GdipPen& pen, float x, float y, float width, float height, float startAngle, float sweepAngle);
    bool DrawArcI(const GdipPen& pen, int x, int y, int width, int height, float startAngle, float sweepAngle);
    bool DrawBezier(const GdipPen& pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    bool DrawBezierI(const GdipPen& pen, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    bool DrawBeziers(const GdipPen& pen, std::span<PointF> points);
    bool DrawBeziersI(const GdipPen& pen, std::span<PointI> points);
    bool DrawRectangle(const GdipPen& pen, float x, float y, float width, float height);
    bool DrawRectangleI(const GdipPen& pen, int x, int y, int width, int height);
    bool DrawRectangles(const GdipPen& pen, std::span<RectF> rects);
    bool DrawRectanglesI(const GdipPen& pen, std::span<RectI> rects);
    bool DrawEllipse(const GdipPen& pen, float x, float y, float width, float height);
    bool DrawEllipseI(const GdipPen& pen, int x, int y, int width, int height);
    bool DrawPie(const GdipPen& pen, float x, float y, float width, float height, float startAngle, float sweepAngle);
    bool DrawPieI(const GdipPen& pen, int x, int y, int width, int height, float startAngle, float sweepAngle);
    bool DrawPolygon(const GdipPen& pen, std::span<PointF> points);
    bool DrawPolygonI(const GdipPen& pen, std::span<PointI> points);
    bool DrawPath(const GdipPen& pen, const GdipPath& path);
    bool DrawCurve(const GdipPen& pen, std::span<PointF> points);
    bool DrawCurveI(const GdipPen& pen, std::span<PointI> points);
    bool DrawCurve2(const GdipPen& pen, std::span<PointF> points, float tension);
    bool DrawCurve2I(const GdipPen& pen, std::span<PointI> points, float tension);
    bool DrawCurve3(const GdipPen& pen, std::span<PointF> points, int offset, int segments, float tension);
    bool DrawCurve3I(const GdipPen& pen, std::span<PointI> points, int offset, int segments, float tension);
    bool DrawClosedCurve(const GdipPen& pen, std::span<PointF> points);
    bool DrawClosedCurveI(const GdipPen& pen, std::span<PointI> points);
    bool DrawClosedCurve2(const GdipPen& pen, std::span<PointF> points, float tension);
    bool DrawClosedCurve2I(const GdipPen& pen, std::span<PointI> points, float tension);
    // Every pixel inside the clip, alpha included, becomes the colour (0 = transparent).
    bool Clear(std::uint32_t argb = 0);
    bool FillRectangle(const GdipObject& brush, float x, float y, float width, float height);
    bool FillRectangleRect(const GdipObject& brush, const RectF& rect);
    bool FillRectangleI(const GdipObject& brush, int x, int y, int width, int height);
    bool FillRectangles(const GdipObject& brush, std::span<RectF> rects);
    bool FillRectanglesI(const GdipObject& brush, std::span<RectI> rects);
    // Fill mode 0 (alternate) when left out, 1 winding.
    bool FillPolygon(const GdipObject& brush, std::span<PointF> points, int fillMode = 0);
    bool FillPolygonI(const GdipObject& brush, std::span<PointI> points, int fillMode = 0);
    bool FillEllipse(const GdipObject& brush, float x, float y, float width, float height);
    bool FillEllipseI(const GdipObject& brush, int x, int y, int width, int height);
    bool FillPie(const GdipObject& brush, float x, float y, float width, float height, float startAngle,
                 float sweepAngle);
    bool FillPieI(const GdipObject& brush, int x, int y, int width, int height, float startAngle, float sweepAngle);
    bool FillPath(const GdipObject& brush, const GdipPath& path);
    bool FillClosedCurve(const GdipObject& brush, std::span<PointF> points);
    bool FillClosedCurve2(const GdipObject& brush, std::span<PointF> points, float tension, int fillMode = 0);
    bool FillClosedCurveI(const GdipObject& brush, std::span<PointI> points);
    bool FillClosedCurve2I(const GdipObject& brush, std::span<PointI> points, float tension, int fillMode = 0);
    bool FillRegion(const GdipObject& brush, const GdipRegion& region);

    // ---- Text, images, clipping and state (gdip_graphics_text.cpp) ----
    // (declared below this line by the text and image half of the class)

private:
    // Image attributes used only by the image half when drawing with an opacity.
    Gdiplus::GpImageAttributes* imageAttributes_ = nullptr;
};
