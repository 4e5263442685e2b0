/*
 * Wraps a GDI+ drawing context made from a window, a device context (optionally with a device
 * handle) or an image, and routes every setting, transform and drawing call through it. Getters
 * value-initialize their result, so a failed call answers the enumeration's zero value or 0.0;
 * setters and drawing calls answer whether GDI+ reported success. Point and rectangle arrays are
 * passed as spans, whose records go straight to GDI+ with their count narrowed to INT. Between
 * GetDc and ReleaseDc the context is busy for GDI+ drawing, so the two must be paired before
 * drawing again.
 */
#include "gdip/gdip_graphics.h"

#include "gdip/gdip_path.h"
#include "gdip/gdip_pen.h"
#include "gdip/gdip_region.h"

using Gdiplus::GpBrush;
using Gdiplus::GpGraphics;
using Gdiplus::GpImage;
using Gdiplus::GpMatrix;

namespace {

template <class T>
INT CountOf(std::span<T> items) {
    return static_cast<INT>(items.size());
}

}  // namespace

// ---- Creation, settings and transforms ---------------------------------------------------------

bool GdipGraphics::Delete() {
    // Empty: false without a GDI+ call; the handle is cleared even when the delete fails.
    if (IsEmpty()) return false;
    const int status = GDIP_CALL(GdipDeleteGraphics, Handle());
    SetNative(nullptr);
    return status == kGdipOk;
}

// The status is discarded; intention 0 queues pending operations, while 1 waits for them to
// finish.
void GdipGraphics::Flush(int intention) { GDIP_CALL_VALUE(GdipFlush, Handle(), intention); }

bool GdipGraphics::CreateFromHwnd(HWND window, int useIcm) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpGraphics* out = Handle();
    const int status =
        useIcm != 0 ? GDIP_CALL(GdipCreateFromHWNDICM, window, &out) : GDIP_CALL(GdipCreateFromHWND, window, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipGraphics::CreateFromHdc(HDC dc) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpGraphics* out = Handle();
    const int status = GDIP_CALL(GdipCreateFromHDC, dc, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipGraphics::CreateFromHdc(HDC dc, HANDLE device) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpGraphics* out = Handle();
    // The extra handle names the device GDI+ should use, such as a printer, alongside the DC.
    const int status = GDIP_CALL(GdipCreateFromHDC2, dc, device, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipGraphics::CreateFromImage(const GdipObject& image) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpGraphics* out = Handle();
    // The context draws into the image itself; GDI+ refuses images it cannot draw into, and the
    // wrapper then stores what came back.
    const int status = GDIP_CALL(GdipGetImageGraphicsContext, NativeOf<GpImage>(image), &out);
    SetNative(out);
    return status == kGdipOk;
}

HDC GdipGraphics::GetDc() {
    HDC dc = nullptr;
    // Answers null when GDI+ fails, as when a DC is already out; a returned DC must go back
    // through ReleaseDc.
    GDIP_CALL(GdipGetDC, Handle(), &dc);
    return dc;
}

bool GdipGraphics::ReleaseDc(HDC dc) { return GDIP_CALL(GdipReleaseDC, Handle(), dc) == kGdipOk; }

int GdipGraphics::GetCompositingMode() const {
    // Value-initialized, so a failed query answers mode 0.
    Gdiplus::CompositingMode value{};
    GDIP_CALL(GdipGetCompositingMode, Handle(), &value);
    return static_cast<int>(value);
}

bool GdipGraphics::SetCompositingMode(int mode) { return GDIP_CALL(GdipSetCompositingMode, Handle(), mode) == kGdipOk; }

bool GdipGraphics::GetRenderingOrigin(int& x, int& y) const {
    INT ox = 0, oy = 0;
    // Unlike the other getters, a failure leaves x and y untouched and answers false.
    if (GDIP_CALL(GdipGetRenderingOrigin, Handle(), &ox, &oy) != kGdipOk) return false;
    x = ox;
    y = oy;
    return true;
}

bool GdipGraphics::SetRenderingOrigin(int x, int y) { return GDIP_CALL(GdipSetRenderingOrigin, Handle(), x, y) == kGdipOk; }

int GdipGraphics::GetCompositingQuality() const {
    Gdiplus::CompositingQuality value{};
    GDIP_CALL(GdipGetCompositingQuality, Handle(), &value);
    return static_cast<int>(value);
}

bool GdipGraphics::SetCompositingQuality(int quality) {
    return GDIP_CALL(GdipSetCompositingQuality, Handle(), quality) == kGdipOk;
}

bool GdipGraphics::SetSmoothingMode(int mode) { return GDIP_CALL(GdipSetSmoothingMode, Handle(), mode) == kGdipOk; }

int GdipGraphics::GetSmoothingMode() const {
    Gdiplus::SmoothingMode value{};
    GDIP_CALL(GdipGetSmoothingMode, Handle(), &value);
    return static_cast<int>(value);
}

bool GdipGraphics::SetTextRenderingHint(int hint) {
    return GDIP_CALL(GdipSetTextRenderingHint, Handle(), hint) == kGdipOk;
}

int GdipGraphics::GetTextRenderingHint() const {
    Gdiplus::TextRenderingHint value{};
    GDIP_CALL(GdipGetTextRenderingHint, Handle(), &value);
    return static_cast<int>(value);
}

bool GdipGraphics::SetInterpolationMode(int mode) {
    return GDIP_CALL(GdipSetInterpolationMode, Handle(), mode) == kGdipOk;
}

int GdipGraphics::GetInterpolationMode() const {
    Gdiplus::InterpolationMode value{};
    GDIP_CALL(GdipGetInterpolationMode, Handle(), &value);
    return static_cast<int>(value);
}

bool GdipGraphics::SetPixelOffsetMode(int mode) { return GDIP_CALL(GdipSetPixelOffsetMode, Handle(), mode) == kGdipOk; }

int GdipGraphics::GetPixelOffsetMode() const {
    Gdiplus::PixelOffsetMode value{};
    GDIP_CALL(GdipGetPixelOffsetMode, Handle(), &value);
    return static_cast<int>(value);
}

bool GdipGraphics::SetWorldTransform(const GdipMatrix& matrix) {
    return GDIP_CALL(GdipSetWorldTransform, Handle(), matrix.Handle()) == kGdipOk;
}

bool GdipGraphics::GetWorldTransform(GdipMatrix& target) const {
    GpMatrix* matrix = nullptr;
    // Each read makes a fresh identity matrix and fills it with the world transform.
    GDIP_CALL(GdipCreateMatrix, &matrix);
    const int status = GDIP_CALL(GdipGetWorldTransform, Handle(), matrix);
    assert(target.IsEmpty() && "release a matrix before reading a transform into it");
    // The target takes the new matrix even when the read fails, then holding the identity; it must
    // not hold a matrix beforehand.
    target.SetNative(matrix);
    return status == kGdipOk;
}

bool GdipGraphics::ResetWorldTransform() { return GDIP_CALL(GdipResetWorldTransform, Handle()) == kGdipOk; }

bool GdipGraphics::MultiplyWorldTransform(const GdipMatrix& matrix, int order) {
    // The order value is passed through unchanged: 0 prepends the matrix, 1 appends it.
    return GDIP_CALL(GdipMultiplyWorldTransform, Handle(), matrix.Handle(), order) == kGdipOk;
}

bool GdipGraphics::TranslateWorldTransform(float dx, float dy, int order) {
    return GDIP_CALL(GdipTranslateWorldTransform, Handle(), dx, dy, order) == kGdipOk;
}

bool GdipGraphics::ScaleWorldTransform(float sx, float sy, int order) {
    return GDIP_CALL(GdipScaleWorldTransform, Handle(), sx, sy, order) == kGdipOk;
}

bool GdipGraphics::ScaleAt(float sx, float sy, const PointF& centre, int order) {
    // The shared helper drives the two lambdas, which translate and scale this context's world
    // transform with the orders it passes and return the raw GDI+ status.
    return TransformAboutPoint(
        centre, order,
        [&](float dx, float dy, int o) { return GDIP_CALL(GdipTranslateWorldTransform, Handle(), dx, dy, o); },
        [&](int o) { return GDIP_CALL(GdipScaleWorldTransform, Handle(), sx, sy, o); });
}

bool GdipGraphics::RotateWorldTransform(float angle, int order) {
    return GDIP_CALL(GdipRotateWorldTransform, Handle(), angle, order) == kGdipOk;
}

bool GdipGraphics::RotateAt(float angle, const PointF& centre, int order) {
    return TransformAboutPoint(
        centre, order,
        [&](float dx, float dy, int o) { return GDIP_CALL(GdipTranslateWorldTransform, Handle(), dx, dy, o); },
        [&](int o) { return GDIP_CALL(GdipRotateWorldTransform, Handle(), angle, o); });
}

// The unit that page coordinates are measured in; together with the page scale it maps page space
// to device space.
bool GdipGraphics::SetPageUnit(int unit) { return GDIP_CALL(GdipSetPageUnit, Handle(), unit) == kGdipOk; }

int GdipGraphics::GetPageUnit() const {
    Gdiplus::GpUnit value{};
    GDIP_CALL(GdipGetPageUnit, Handle(), &value);
    return static_cast<int>(value);
}

bool GdipGraphics::SetPageScale(float scale) { return GDIP_CALL(GdipSetPageScale, Handle(), scale) == kGdipOk; }

float GdipGraphics::GetPageScale() const {
    Gdiplus::REAL value = 0;
    GDIP_CALL(GdipGetPageScale, Handle(), &value);
    return value;
}

float GdipGraphics::GetDpiX() const {
    // Answers 0 when the call fails; a window context reports the display's DPI.
    Gdiplus::REAL value = 0;
    GDIP_CALL(GdipGetDpiX, Handle(), &value);
    return value;
}

float GdipGraphics::GetDpiY() const {
    Gdiplus::REAL value = 0;
    GDIP_CALL(GdipGetDpiY, Handle(), &value);
    return value;
}

bool GdipGraphics::TransformPoints(int destinationSpace, int sourceSpace, std::span<PointF> points) const {
    // Converts the points in place from sourceSpace to destinationSpace (0 world, 1 page, 2
    // device); the destination comes first.
    return GDIP_CALL(GdipTransformPoints, Handle(), destinationSpace, sourceSpace, RecordsOf(points),
                     CountOf(points)) == kGdipOk;
}

bool GdipGraphics::TransformPointsI(int destinationSpace, int sourceSpace, std::span<PointI> points) const {
    return GDIP_CALL(GdipTransformPointsI, Handle(), destinationSpace, sourceSpace, RecordsOf(points),
                     CountOf(points)) == kGdipOk;
}

std::uint32_t GdipGraphics::GetNearestColor(std::uint32_t argb) const {
    // GDI+ reads and rewrites the colour in place; on failure the input colour comes back
    // unchanged.
    Gdiplus::ARGB colour = argb;
    GDIP_CALL(GdipGetNearestColor, Handle(), &colour);
    return colour;
}

// ---- Lines, shapes, fills and clear -------------------------------------------------------------

bool GdipGraphics::DrawLine(const GdipPen& pen, float x1, float y1, float x2, float y2) {
    return GDIP_CALL(GdipDrawLine, Handle(), pen.Handle(), x1, y1, x2, y2) == kGdipOk;
}
bool GdipGraphics::DrawLineI(const GdipPen& pen, int x1, int y1, int x2, int y2) {
    return GDIP_CALL(GdipDrawLineI, Handle(), pen.Handle(), x1, y1, x2, y2) == kGdipOk;
}
bool GdipGraphics::DrawLines(const GdipPen& pen, std::span<PointF> points) {
    // Draws one connected polyline through the points in order, not separate segments.
    return GDIP_CALL(GdipDrawLines, Handle(), pen.Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipGraphics::DrawLinesI(const GdipPen& pen, std::span<PointI> points) {
    return GDIP_CALL(GdipDrawLinesI, Handle(), pen.Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipGraphics::DrawArc(const GdipPen& pen, float x, float y, float width, float height, float startAngle,
                           float sweepAngle) {
    return GDIP_CALL(GdipDrawArc, Handle(), pen.Handle(), x, y, width, height, startAngle, sweepAngle) == kGdipOk;
}
bool GdipGraphics::DrawArcI(const GdipPen& pen, int x, int y, int width, int height, float startAngle,
                            float sweepAngle) {
    return GDIP_CALL(GdipDrawArcI, Handle(), pen.Handle(), x, y, width, height, startAngle, sweepAngle) == kGdipOk;
}
bool GdipGraphics::DrawBezier(const GdipPen& pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                              float y4) {
    return GDIP_CALL(GdipDrawBezier, Handle(), pen.Handle(), x1, y1, x2, y2, x3, y3, x4, y4) == kGdipOk;
}
bool GdipGraphics::DrawBezierI(const GdipPen& pen, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return GDIP_CALL(GdipDrawBezierI, Handle(), pen.Handle(), x1, y1, x2, y2, x3, y3, x4, y4) == kGdipOk;
}
bool GdipGraphics::DrawBeziers(const GdipPen& pen, std::span<PointF> points) {
    // GDI+ wants 1 + 3n points: 4 points give one Bézier, 7 give two sharing the fourth point.
    return GDIP_CALL(GdipDrawBeziers, Handle(), pen.Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipGraphics::DrawBeziersI(const GdipPen& pen, std::span<PointI> points) {
    return GDIP_CALL(GdipDrawBeziersI, Handle(), pen.Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipGraphics::DrawRectangle(const GdipPen& pen, float x, float y, float width, float height) {
    return GDIP_CALL(GdipDrawRectangle, Handle(), pen.Handle(), x, y, width, height) == kGdipOk;
}
bool GdipGraphics::DrawRectangleI(const GdipPen& pen, int x, int y, int width, int height) {
    return GDIP_CALL(GdipDrawRectangleI, Handle(), pen.Handle(), x, y, width, height) == kGdipOk;
}
bool GdipGraphics::DrawRectangles(const GdipPen& pen, std::span<RectF> rects) {
    // Each rectangle is outlined separately with the same pen.
    return GDIP_CALL(GdipDrawRectangles, Handle(), pen.Handle(), RecordsOf(rects), CountOf(rects)) == kGdipOk;
}
bool GdipGraphics::DrawRectanglesI(const GdipPen& pen, std::span<RectI> rects) {
    return GDIP_CALL(GdipDrawRectanglesI, Handle(), pen.Handle(), RecordsOf(rects), CountOf(rects)) == kGdipOk;
}
bool GdipGraphics::DrawEllipse(const GdipPen& pen, float x, float y, float width, float height) {
    return GDIP_CALL(GdipDrawEllipse, Handle(), pen.Handle(), x, y, width, height) == kGdipOk;
}
bool GdipGraphics::DrawEllipseI(const GdipPen& pen, int x, int y, int width, int height) {
    return GDIP_CALL(GdipDrawEllipseI, Handle(), pen.Handle(), x, y, width, height) == kGdipOk;
}
bool GdipGraphics::DrawPie(const GdipPen& pen, float x, float y, float width, float height, float startAngle,
                           float sweepAngle) {
    return GDIP_CALL(GdipDrawPie, Handle(), pen.Handle(), x, y, width, height, startAngle, sweepAngle) == kGdipOk;
}
bool GdipGraphics::DrawPieI(const GdipPen& pen, int x, int y, int width, int height, float startAngle,
                            float sweepAngle) {
    return GDIP_CALL(GdipDrawPieI, Handle(), pen.Handle(), x, y, width, height, startAngle, sweepAngle) == kGdipOk;
}
bool GdipGraphics::DrawPolygon(const GdipPen& pen, std::span<PointF> points) {
    return GDIP_CALL(GdipDrawPolygon, Handle(), pen.Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipGraphics::DrawPolygonI(const GdipPen& pen, std::span<PointI> points) {
    return GDIP_CALL(GdipDrawPolygonI, Handle(), pen.Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipGraphics::DrawPath(const GdipPen& pen, const GdipPath& path) {
    // The pen follows every figure of the path, with its own transform, as GDI+ stores it.
    return GDIP_CALL(GdipDrawPath, Handle(), pen.Handle(), path.Handle()) == kGdipOk;
}
bool GdipGraphics::DrawCurve(const GdipPen& pen, std::span<PointF> points) {
    return GDIP_CALL(GdipDrawCurve, Handle(), pen.Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipGraphics::DrawCurveI(const GdipPen& pen, std::span<PointI> points) {
    return GDIP_CALL(GdipDrawCurveI, Handle(), pen.Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipGraphics::DrawCurve2(const GdipPen& pen, std::span<PointF> points, float tension) {
    // Tension 0 gives straight segments; larger values bend the curve through the points more.
    return GDIP_CALL(GdipDrawCurve2, Handle(), pen.Handle(), RecordsOf(points), CountOf(points), tension) == kGdipOk;
}
bool GdipGraphics::DrawCurve2I(const GdipPen& pen, std::span<PointI> points, float tension) {
    return GDIP_CALL(GdipDrawCurve2I, Handle(), pen.Handle(), RecordsOf(points), CountOf(points), tension) == kGdipOk;
}
bool GdipGraphics::DrawCurve3(const GdipPen& pen, std::span<PointF> points, int offset, int segments, float tension) {
    // Draws only `segments` segments starting at point `offset`: with 5 points, offset 1 and 2
    // segments, the curve runs from point 1 to point 3, the others shaping its ends.
    return GDIP_CALL(GdipDrawCurve3, Handle(), pen.Handle(), RecordsOf(points), CountOf(points), offset, segments,
                     tension) == kGdipOk;
}
bool GdipGraphics::DrawCurve3I(const GdipPen& pen, std::span<PointI> points, int offset, int segments,
                               float tension) {
    return GDIP_CALL(GdipDrawCurve3I, Handle(), pen.Handle(), RecordsOf(points), CountOf(points), offset, segments,
                     tension) == kGdipOk;
}
bool GdipGraphics::DrawClosedCurve(const GdipPen& pen, std::span<PointF> points) {
    // Joins the last point back to the first, making a closed cardinal spline.
    return GDIP_CALL(GdipDrawClosedCurve, Handle(), pen.Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipGraphics::DrawClosedCurveI(const GdipPen& pen, std::span<PointI> points) {
    return GDIP_CALL(GdipDrawClosedCurveI, Handle(), pen.Handle(), RecordsOf(points), CountOf(points)) == kGdipOk;
}
bool GdipGraphics::DrawClosedCurve2(const GdipPen& pen, std::span<PointF> points, float tension) {
    return GDIP_CALL(GdipDrawClosedCurve2, Handle(), pen.Handle(), RecordsOf(points), CountOf(points), tension) ==
           kGdipOk;
}
bool GdipGraphics::DrawClosedCurve2I(const GdipPen& pen, std::span<PointI> points, float tension) {
    return GDIP_CALL(GdipDrawClosedCurve2I, Handle(), pen.Handle(), RecordsOf(points), CountOf(points), tension) ==
           kGdipOk;
}

// Fills the whole surface with one ARGB colour, with no brush involved.
bool GdipGraphics::Clear(std::uint32_t argb) { return GDIP_CALL(GdipGraphicsClear, Handle(), argb) == kGdipOk; }

bool GdipGraphics::FillRectangle(const GdipObject& brush, float x, float y, float width, float height) {
    // The brush is any wrapper holding a GDI+ brush, so a GdipBrush of unknown kind works as well
    // as a concrete one.
    return GDIP_CALL(GdipFillRectangle, Handle(), NativeOf<GpBrush>(brush), x, y, width, height) == kGdipOk;
}
bool GdipGraphics::FillRectangleRect(const GdipObject& brush, const RectF& rect) {
    // Only unpacks the rectangle, so it shares FillRectangle's result and rules.
    return FillRectangle(brush, rect.x, rect.y, rect.width, rect.height);
}
bool GdipGraphics::FillRectangleI(const GdipObject& brush, int x, int y, int width, int height) {
    return GDIP_CALL(GdipFillRectangleI, Handle(), NativeOf<GpBrush>(brush), x, y, width, height) == kGdipOk;
}
bool GdipGraphics::FillRectangles(const GdipObject& brush, std::span<RectF> rects) {
    return GDIP_CALL(GdipFillRectangles, Handle(), NativeOf<GpBrush>(brush), RecordsOf(rects), CountOf(rects)) ==
           kGdipOk;
}
bool GdipGraphics::FillRectanglesI(const GdipObject& brush, std::span<RectI> rects) {
    return GDIP_CALL(GdipFillRectanglesI, Handle(), NativeOf<GpBrush>(brush), RecordsOf(rects), CountOf(rects)) ==
           kGdipOk;
}
bool GdipGraphics::FillPolygon(const GdipObject& brush, std::span<PointF> points, int fillMode) {
    // fillMode 0 is alternate and 1 is winding; they differ only where the outline crosses itself.
    return GDIP_CALL(GdipFillPolygon, Handle(), NativeOf<GpBrush>(brush), RecordsOf(points), CountOf(points),
                     fillMode) == kGdipOk;
}
bool GdipGraphics::FillPolygonI(const GdipObject& brush, std::span<PointI> points, int fillMode) {
    return GDIP_CALL(GdipFillPolygonI, Handle(), NativeOf<GpBrush>(brush), RecordsOf(points), CountOf(points),
                     fillMode) == kGdipOk;
}
bool GdipGraphics::FillEllipse(const GdipObject& brush, float x, float y, float width, float height) {
    return GDIP_CALL(GdipFillEllipse, Handle(), NativeOf<GpBrush>(brush), x, y, width, height) == kGdipOk;
}
bool GdipGraphics::FillEllipseI(const GdipObject& brush, int x, int y, int width, int height) {
    return GDIP_CALL(GdipFillEllipseI, Handle(), NativeOf<GpBrush>(brush), x, y, width, height) == kGdipOk;
}
bool GdipGraphics::FillPie(const GdipObject& brush, float x, float y, float width, float height, float startAngle,
                           float sweepAngle) {
    return GDIP_CALL(GdipFillPie, Handle(), NativeOf<GpBrush>(brush), x, y, width, height, startAngle, sweepAngle) ==
           kGdipOk;
}
bool GdipGraphics::FillPieI(const GdipObject& brush, int x, int y, int width, int height, float startAngle,
                            float sweepAngle) {
    return GDIP_CALL(GdipFillPieI, Handle(), NativeOf<GpBrush>(brush), x, y, width, height, startAngle, sweepAngle) ==
           kGdipOk;
}
bool GdipGraphics::FillPath(const GdipObject& brush, const GdipPath& path) {
    return GDIP_CALL(GdipFillPath, Handle(), NativeOf<GpBrush>(brush), path.Handle()) == kGdipOk;
}
bool GdipGraphics::FillClosedCurve(const GdipObject& brush, std::span<PointF> points) {
    // Uses GDI+'s default tension and fill mode; the Curve2 variants take both.
    return GDIP_CALL(GdipFillClosedCurve, Handle(), NativeOf<GpBrush>(brush), RecordsOf(points), CountOf(points)) ==
           kGdipOk;
}
bool GdipGraphics::FillClosedCurve2(const GdipObject& brush, std::span<PointF> points, float tension, int fillMode) {
    return GDIP_CALL(GdipFillClosedCurve2, Handle(), NativeOf<GpBrush>(brush), RecordsOf(points), CountOf(points),
                     tension, fillMode) == kGdipOk;
}
bool GdipGraphics::FillClosedCurveI(const GdipObject& brush, std::span<PointI> points) {
    return GDIP_CALL(GdipFillClosedCurveI, Handle(), NativeOf<GpBrush>(brush), RecordsOf(points), CountOf(points)) ==
           kGdipOk;
}
bool GdipGraphics::FillClosedCurve2I(const GdipObject& brush, std::span<PointI> points, float tension, int fillMode) {
    return GDIP_CALL(GdipFillClosedCurve2I, Handle(), NativeOf<GpBrush>(brush), RecordsOf(points), CountOf(points),
                     tension, fillMode) == kGdipOk;
}
bool GdipGraphics::FillRegion(const GdipObject& brush, const GdipRegion& region) {
    // Fills exactly the area the region covers, in the context's world space.
    return GDIP_CALL(GdipFillRegion, Handle(), NativeOf<GpBrush>(brush), region.Handle()) == kGdipOk;
}
