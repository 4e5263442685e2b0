#pragma once
// GdipGraphics: one GDI+ graphics, the surface every part of the user interface draws on:
// made on a device context, a window or an image, given its quality settings, drawn with and
// deleted. Creation, settings, transforms, lines, shapes, fills and clear live in
// gdip_graphics.cpp; text, images, clipping and state in their own source file.

#include "gdip/gdip_base.h"
#include "gdip/gdip_matrix.h"
#include "gdip/gdip_image_attributes.h"
#include "gdip/gdip_region.h"

#include <vector>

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
    // Leaves x and y as they were when the call fails.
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
    // Fonts are GdipFont, formats GdipStringFormat (null or never created: GDI+'s default
    // format), images GdipImage or GdipBitmap, attributes GdipImageAttributes (null or never
    // created: none). ANSI text reaches GDI+ as UTF-16; empty text is a null string of length 0.
    bool DrawString(const Text& text, const GdipObject& font, const GdipObject& brush, const RectF& layout,
                    const GdipObject* format = nullptr);
    bool DrawStringWide(const Bytes& text, const GdipObject& font, const GdipObject& brush, const RectF& layout,
                        const GdipObject* format = nullptr);
    // GDI+ writes the bounding box of the laid-out text into `box`.
    bool MeasureString(const Text& text, const GdipObject& font, const RectF& layout, const GdipObject* format,
                       RectF& box);
    bool MeasureStringWide(const Bytes& text, const GdipObject& font, const RectF& layout, const GdipObject* format,
                           RectF& box);
    // One region per range set on the format. On success `regions` is replaced by `count` new
    // regions; on failure it is untouched and no region made here is left behind. Count below
    // 1: status 2, no GDI+ call.
    bool MeasureCharacterRanges(const Text& text, const GdipObject& font, const RectF& layout,
                                const GdipObject* format, int count, std::vector<GdipRegion>& regions);
    bool MeasureCharacterRangesWide(const Bytes& text, const GdipObject& font, const RectF& layout,
                                    const GdipObject* format, int count, std::vector<GdipRegion>& regions);
    // One position per character; positions come back in the caller's records.
    bool DrawDriverString(const Text& text, const GdipObject& font, const GdipObject& brush,
                          std::span<PointF> positions, int options = 1, const GdipMatrix* matrix = nullptr);
    bool DrawDriverStringWide(const Bytes& text, const GdipObject& font, const GdipObject& brush,
                              std::span<PointF> positions, int options = 1, const GdipMatrix* matrix = nullptr);
    bool SetTextContrast(int contrast);
    int GetTextContrast() const;
    // The whole image at its natural size, upper-left corner at x, y.
    bool DrawImage(const GdipObject& image, float x, float y);
    bool DrawImageI(const GdipObject& image, int x, int y);
    // x and y are truncated toward zero.
    bool DrawCachedBitmap(const GdipObject& cachedBitmap, float x, float y);
    // The whole image stretched into the rectangle.
    bool DrawImageRect(const GdipObject& image, float x, float y, float width, float height, int unit = 2);
    bool DrawImageRectI(const GdipObject& image, int x, int y, int width, int height, int unit = 2);
    // The image onto the parallelogram of its upper-left, upper-right and lower-left corners.
    bool DrawImagePoints(const GdipObject& image, float x1, float y1, float x2, float y2, float x3, float y3);
    bool DrawImagePointsI(const GdipObject& image, int x1, int y1, int x2, int y2, int x3, int y3);
    // The source rectangle at natural size at x, y.
    bool DrawImagePointRect(const GdipObject& image, float x, float y, float srcX, float srcY, float srcWidth,
                            float srcHeight, int unit = 2);
    bool DrawImagePointRectI(const GdipObject& image, int x, int y, int srcX, int srcY, int srcWidth, int srcHeight,
                             int unit = 2);
    // The source part drawn into the destination with its alpha multiplied by `opacity`
    // (0 invisible, 1 unchanged). Reports nothing.
    void DrawImageWithOpacity(const GdipObject& image, float x, float y, float width, float height, float srcX,
                              float srcY, float srcWidth, float srcHeight, float opacity = 0);
    bool DrawImageRectRect(const GdipObject& image, float x, float y, float width, float height, float srcX,
                           float srcY, float srcWidth, float srcHeight, int unit = 2,
                           const GdipObject* attributes = nullptr);
    bool DrawImageRectRectI(const GdipObject& image, int x, int y, int width, int height, int srcX, int srcY,
                            int srcWidth, int srcHeight, int unit = 2, const GdipObject* attributes = nullptr);
    bool DrawImagePointsRect(const GdipObject& image, float x1, float y1, float x2, float y2, float x3, float y3,
                             float srcX, float srcY, float srcWidth, float srcHeight, int unit = 2,
                             const GdipObject* attributes = nullptr);
    bool DrawImagePointsRectI(const GdipObject& image, int x1, int y1, int x2, int y2, int x3, int y3, int srcX,
                              int srcY, int srcWidth, int srcHeight, int unit = 2,
                              const GdipObject* attributes = nullptr);
    // Combine mode 0 (replace) when left out.
    bool SetClipGraphics(const GdipGraphics& other, int combineMode = 0);
    bool SetClipPath(const GdipPath& path, int combineMode = 0);
    bool SetClipRect(float x, float y, float width, float height, int combineMode = 0);
    bool SetClipRectI(int x, int y, int width, int height, int combineMode = 0);
    bool SetClipRegion(const GdipRegion& region, int combineMode = 0);
    bool SetClipHrgn(HRGN region, int combineMode = 0);
    bool ResetClip();
    bool TranslateClip(float dx, float dy);
    bool TranslateClipI(int dx, int dy);
    // A new region holding the clip goes to the target (a region it held is kept).
    bool GetClip(GdipRegion& target) const;
    // All zero when GDI+ writes nothing.
    RectF GetClipBounds() const;
    RectI GetClipBoundsI() const;
    RectF GetVisibleClipBounds() const;
    RectI GetVisibleClipBoundsI() const;
    bool IsClipEmpty() const;
    bool IsVisibleClipEmpty() const;
    bool IsVisiblePoint(float x, float y) const;
    bool IsVisiblePointI(int x, int y) const;
    bool IsVisibleRect(float x, float y, float width, float height) const;
    bool IsVisibleRectI(int x, int y, int width, int height) const;
    // States and containers are valid for this graphics until restored or ended.
    unsigned Save();
    bool Restore(unsigned state);
    unsigned BeginContainer(const RectF& destination, const RectF& source, int unit = 0);
    unsigned BeginContainerI(const RectI& destination, const RectI& source, int unit = 0);
    unsigned BeginContainer2();
    bool EndContainer(unsigned state);
    bool Comment(const Bytes& data);

private:
    // Made on the first opacity drawing and released with the wrapper.
    GdipImageAttributes opacityAttributes_;
};
