// GdipGraphics: text, images, clipping and saved states.
#include <algorithm>

#include "gdip/gdip_graphics.h"
#include "gdip/gdip_path.h"
#include "gdip/gdip_region.h"

namespace {

using Gdiplus::GpBrush;
using Gdiplus::GpFont;
using Gdiplus::GpImage;
using Gdiplus::GpImageAttributes;
using Gdiplus::GpStringFormat;

// Each text call that takes an optional format goes through this helper, so a null pointer and a
// never-created wrapper reach GDI+ the same way in drawing, measuring and character-range calls.
GpStringFormat* FormatOf(const GdipObject* format) { return NativeOf<GpStringFormat>(format); }

}  // namespace

bool GdipGraphics::DrawString(const Text& text, const GdipObject& font, const GdipObject& brush, const RectF& layout,
                              const GdipObject* format) {
    // The ANSI text is widened once and then forwarded, so the ANSI and UTF-16 entry points share
    // one GDI+ call and report their status the same way.
    return DrawStringWide(AnsiToWide(text), font, brush, layout, format);
}

bool GdipGraphics::DrawStringWide(const Bytes& text, const GdipObject& font, const GdipObject& brush,
                                  const RectF& layout, const GdipObject* format) {
    // The UTF-16 buffer is passed with an explicit character count, so GDI+ draws exactly that
    // many characters and does not look for a terminator.
    return GDIP_CALL(GdipDrawString, Handle(), WideChars(text), WideLength(text), NativeOf<GpFont>(font),
                     RecordOf(layout), FormatOf(format), NativeOf<GpBrush>(brush)) == kGdipOk;
}

bool GdipGraphics::MeasureString(const Text& text, const GdipObject& font, const RectF& layout,
                                 const GdipObject* format, RectF& box) {
    return MeasureStringWide(AnsiToWide(text), font, layout, format, box);
}

bool GdipGraphics::MeasureStringWide(const Bytes& text, const GdipObject& font, const RectF& layout,
                                     const GdipObject* format, RectF& box) {
    // The last two null arguments decline GDI+'s optional outputs for the number of characters
    // fitted and lines filled; only the bounding box is written.
    return GDIP_CALL(GdipMeasureString, Handle(), WideChars(text), WideLength(text), NativeOf<GpFont>(font),
                     RecordOf(layout), FormatOf(format), RecordOf(box), nullptr, nullptr) == kGdipOk;
}

bool GdipGraphics::MeasureCharacterRanges(const Text& text, const GdipObject& font, const RectF& layout,
                                          const GdipObject* format, int count, std::vector<GdipRegion>& regions) {
    // The count is checked before the text is widened, so a bad count costs no conversion; the
    // wide variant repeats the check for callers that reach it directly.
    if (count < 1) {
        gdipLastStatus.store(kGdipInvalidParameter, std::memory_order_relaxed);
        return false;
    }
    return MeasureCharacterRangesWide(AnsiToWide(text), font, layout, format, count, regions);
}

bool GdipGraphics::MeasureCharacterRangesWide(const Bytes& text, const GdipObject& font, const RectF& layout,
                                              const GdipObject* format, int count,
                                              std::vector<GdipRegion>& regions) {
    if (count < 1) {
        gdipLastStatus.store(kGdipInvalidParameter, std::memory_order_relaxed);
        return false;
    }
    // Wrappers own the new regions, so a failure deletes what was made; the failure's own
    // status is what the caller finds afterwards.
    std::vector<GdipRegion> made(static_cast<std::size_t>(count));
    // GDI+ wants one contiguous array of raw region handles, while `made` owns the same handles;
    // index i of both refers to one region. For count 3, handles ends up as {r0, r1, r2}.
    std::vector<Gdiplus::GpRegion*> handles(made.size(), nullptr);
    int status = kGdipOk;
    // Creation stops at the first failure. Each handle produced before then, and the one from the
    // failed call, is handed to a wrapper, so clearing `made` reaches all of them.
    for (std::size_t i = 0; i < made.size() && status == kGdipOk; ++i) {
        Gdiplus::GpRegion* region = nullptr;
        status = GDIP_CALL(GdipCreateRegion, &region);
        made[i].SetNative(region);
        handles[i] = region;
    }
    // Measuring runs only when every region exists, because GDI+ writes one result into each of
    // the count handles.
    if (status == kGdipOk) {
        // The layout is dereferenced here because this entry point takes the rectangle by
        // reference instead of by pointer.
        status = GDIP_CALL(GdipMeasureCharacterRanges, Handle(), WideChars(text), WideLength(text),
                           NativeOf<GpFont>(font), *RecordOf(layout), FormatOf(format), count, handles.data());
    }
    // The status is stored after `made.clear()`, so deleting the partly built regions cannot leave
    // a different status in its place.
    if (status != kGdipOk) {
        made.clear();
        gdipLastStatus.store(status, std::memory_order_relaxed);
        return false;
    }
    // `regions` changes only on this success path; its earlier regions are destroyed by the move
    // assignment.
    regions = std::move(made);
    return true;
}

bool GdipGraphics::DrawDriverString(const Text& text, const GdipObject& font, const GdipObject& brush,
                                    std::span<PointF> positions, int options, const GdipMatrix* matrix) {
    return DrawDriverStringWide(AnsiToWide(text), font, brush, positions, options, matrix);
}

bool GdipGraphics::DrawDriverStringWide(const Bytes& text, const GdipObject& font, const GdipObject& brush,
                                        std::span<PointF> positions, int options, const GdipMatrix* matrix) {
    // GDI+ reads one position per character (unless told the positions are realised).
    const int length = WideLength(text);
    // The call is refused before GDI+ sees it unless CountFits accepts the character count against
    // the number of positions supplied.
    if (!CountFits(length, positions.size())) return false;
    // GDI+ takes the characters as UINT16, which matches the 16-bit wchar_t buffer that WideChars
    // points to on Windows.
    return GDIP_CALL(GdipDrawDriverString, Handle(), reinterpret_cast<const UINT16*>(WideChars(text)), length,
                     NativeOf<GpFont>(font), NativeOf<GpBrush>(brush), RecordsOf(positions), options,
                     MatrixOf(matrix)) == kGdipOk;
}

bool GdipGraphics::SetTextContrast(int contrast) {
    return GDIP_CALL(GdipSetTextContrast, Handle(), static_cast<UINT>(contrast)) == kGdipOk;
}

int GdipGraphics::GetTextContrast() const {
    // Starting at 0 makes a failed query return 0 and not an uninitialised value.
    UINT contrast = 0;
    GDIP_CALL(GdipGetTextContrast, Handle(), &contrast);
    return static_cast<int>(contrast);
}

bool GdipGraphics::DrawImage(const GdipObject& image, float x, float y) {
    return GDIP_CALL(GdipDrawImage, Handle(), NativeOf<GpImage>(image), x, y) == kGdipOk;
}

bool GdipGraphics::DrawImageI(const GdipObject& image, int x, int y) {
    return GDIP_CALL(GdipDrawImageI, Handle(), NativeOf<GpImage>(image), x, y) == kGdipOk;
}

bool GdipGraphics::DrawCachedBitmap(const GdipObject& cachedBitmap, float x, float y) {
    // The cached-bitmap call takes whole-pixel positions. With truncation toward zero, 2.9 becomes
    // 2 and -2.9 becomes -2.
    return GDIP_CALL(GdipDrawCachedBitmap, Handle(), NativeOf<Gdiplus::GpCachedBitmap>(cachedBitmap), TruncToInt(x),
                     TruncToInt(y)) == kGdipOk;
}

bool GdipGraphics::DrawImageRect(const GdipObject& image, float x, float y, float width, float height, int unit) {
    // The image's own width and height form a source rectangle covering the whole image. A 640×480
    // image drawn into 100×50 uses source (0, 0, 640, 480). If either query fails, that side stays
    // 0.
    UINT w = 0, h = 0;
    GDIP_CALL(GdipGetImageWidth, NativeOf<GpImage>(image), &w);
    GDIP_CALL(GdipGetImageHeight, NativeOf<GpImage>(image), &h);
    // The three trailing nulls are the image attributes, the abort callback and that callback's
    // data; none is used here.
    return GDIP_CALL(GdipDrawImageRectRect, Handle(), NativeOf<GpImage>(image), x, y, width, height, 0.0f, 0.0f,
                     static_cast<float>(w), static_cast<float>(h), unit, nullptr, nullptr, nullptr) == kGdipOk;
}

bool GdipGraphics::DrawImageRectI(const GdipObject& image, int x, int y, int width, int height, int unit) {
    UINT w = 0, h = 0;
    GDIP_CALL(GdipGetImageWidth, NativeOf<GpImage>(image), &w);
    GDIP_CALL(GdipGetImageHeight, NativeOf<GpImage>(image), &h);
    // The unsigned image size is cast to INT for the integer entry point.
    return GDIP_CALL(GdipDrawImageRectRectI, Handle(), NativeOf<GpImage>(image), x, y, width, height, 0, 0,
                     static_cast<INT>(w), static_cast<INT>(h), unit, nullptr, nullptr, nullptr) == kGdipOk;
}

bool GdipGraphics::DrawImagePoints(const GdipObject& image, float x1, float y1, float x2, float y2, float x3,
                                   float y3) {
    // The three points are the upper-left, upper-right and lower-left corners; GDI+ derives the
    // fourth corner, so the count is always 3.
    PointF points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    return GDIP_CALL(GdipDrawImagePoints, Handle(), NativeOf<GpImage>(image), RecordsOf(std::span<PointF>(points)),
                     3) == kGdipOk;
}

bool GdipGraphics::DrawImagePointsI(const GdipObject& image, int x1, int y1, int x2, int y2, int x3, int y3) {
    PointI points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    return GDIP_CALL(GdipDrawImagePointsI, Handle(), NativeOf<GpImage>(image), RecordsOf(std::span<PointI>(points)),
                     3) == kGdipOk;
}

bool GdipGraphics::DrawImagePointRect(const GdipObject& image, float x, float y, float srcX, float srcY,
                                      float srcWidth, float srcHeight, int unit) {
    return GDIP_CALL(GdipDrawImagePointRect, Handle(), NativeOf<GpImage>(image), x, y, srcX, srcY, srcWidth,
                     srcHeight, unit) == kGdipOk;
}

bool GdipGraphics::DrawImagePointRectI(const GdipObject& image, int x, int y, int srcX, int srcY, int srcWidth,
                                       int srcHeight, int unit) {
    return GDIP_CALL(GdipDrawImagePointRectI, Handle(), NativeOf<GpImage>(image), x, y, srcX, srcY, srcWidth,
                     srcHeight, unit) == kGdipOk;
}

void GdipGraphics::DrawImageWithOpacity(const GdipObject& image, float x, float y, float width, float height,
                                        float srcX, float srcY, float srcWidth, float srcHeight, float opacity) {
    // The attributes are created only once and then shared by every later call. Each call
    // overwrites the colour matrix, so no opacity carries over from a previous draw.
    if (opacityAttributes_.IsEmpty()) {
        // The member wrapper owns them from here on; this operation stores no status.
        GpImageAttributes* made = nullptr;
        if (GDIP_CALL_VALUE(GdipCreateImageAttributes, &made) == Gdiplus::Ok) opacityAttributes_.SetNative(made);
    }
    // Red, green and blue kept, alpha scaled.
    ColorMatrix25 matrix{};
    // The 5×5 matrix is stored row by row, so indices 0, 6, 12, 18 and 24 form the diagonal.
    // Setting four of them to 1 passes red, green, blue and the constant term through unchanged.
    matrix[0] = matrix[6] = matrix[12] = matrix[24] = 1.0f;
    // The alpha entry on the diagonal scales each pixel's alpha. With opacity 0.5, a pixel of
    // alpha 200 is drawn with alpha 100.
    matrix[18] = opacity;
    auto* attributes = static_cast<GpImageAttributes*>(opacityAttributes_.GetNative());
    // The matrix is set on every call because the shared attributes still hold whatever opacity
    // the previous call used.
    GDIP_CALL_VALUE(GdipSetImageAttributesColorMatrix, attributes, 1, TRUE,
                    reinterpret_cast<const Gdiplus::ColorMatrix*>(matrix.data()), nullptr, 0);
    // The unit is fixed here and not taken from a parameter, and the drawing status is discarded.
    GDIP_CALL_VALUE(GdipDrawImageRectRect, Handle(), NativeOf<GpImage>(image), x, y, width, height, srcX, srcY,
                    srcWidth, srcHeight, 2, attributes, nullptr, nullptr);
}

bool GdipGraphics::DrawImageRectRect(const GdipObject& image, float x, float y, float width, float height, float srcX,
                                     float srcY, float srcWidth, float srcHeight, int unit,
                                     const GdipObject* attributes) {
    // A null attributes pointer becomes a null native handle, so the image is drawn without colour
    // adjustment.
    return GDIP_CALL(GdipDrawImageRectRect, Handle(), NativeOf<GpImage>(image), x, y, width, height, srcX, srcY,
                     srcWidth, srcHeight, unit, NativeOf<GpImageAttributes>(attributes), nullptr, nullptr) == kGdipOk;
}

bool GdipGraphics::DrawImageRectRectI(const GdipObject& image, int x, int y, int width, int height, int srcX,
                                      int srcY, int srcWidth, int srcHeight, int unit, const GdipObject* attributes) {
    return GDIP_CALL(GdipDrawImageRectRectI, Handle(), NativeOf<GpImage>(image), x, y, width, height, srcX, srcY,
                     srcWidth, srcHeight, unit, NativeOf<GpImageAttributes>(attributes), nullptr, nullptr) == kGdipOk;
}

bool GdipGraphics::DrawImagePointsRect(const GdipObject& image, float x1, float y1, float x2, float y2, float x3,
                                       float y3, float srcX, float srcY, float srcWidth, float srcHeight, int unit,
                                       const GdipObject* attributes) {
    PointF points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    return GDIP_CALL(GdipDrawImagePointsRect, Handle(), NativeOf<GpImage>(image), RecordsOf(std::span<PointF>(points)),
                     3, srcX, srcY, srcWidth, srcHeight, unit, NativeOf<GpImageAttributes>(attributes), nullptr,
                     nullptr) == kGdipOk;
}

bool GdipGraphics::DrawImagePointsRectI(const GdipObject& image, int x1, int y1, int x2, int y2, int x3, int y3,
                                        int srcX, int srcY, int srcWidth, int srcHeight, int unit,
                                        const GdipObject* attributes) {
    PointI points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    return GDIP_CALL(GdipDrawImagePointsRectI, Handle(), NativeOf<GpImage>(image),
                     RecordsOf(std::span<PointI>(points)), 3, srcX, srcY, srcWidth, srcHeight, unit,
                     NativeOf<GpImageAttributes>(attributes), nullptr, nullptr) == kGdipOk;
}

bool GdipGraphics::SetClipGraphics(const GdipGraphics& other, int combineMode) {
    // This graphics takes its clip from `other` and combines it with its own clip according to
    // combineMode.
    return GDIP_CALL(GdipSetClipGraphics, Handle(), other.Handle(), combineMode) == kGdipOk;
}

bool GdipGraphics::SetClipPath(const GdipPath& path, int combineMode) {
    return GDIP_CALL(GdipSetClipPath, Handle(), NativeOf<Gdiplus::GpPath>(path), combineMode) == kGdipOk;
}

bool GdipGraphics::SetClipRect(float x, float y, float width, float height, int combineMode) {
    return GDIP_CALL(GdipSetClipRect, Handle(), x, y, width, height, combineMode) == kGdipOk;
}

bool GdipGraphics::SetClipRectI(int x, int y, int width, int height, int combineMode) {
    return GDIP_CALL(GdipSetClipRectI, Handle(), x, y, width, height, combineMode) == kGdipOk;
}

bool GdipGraphics::SetClipRegion(const GdipRegion& region, int combineMode) {
    return GDIP_CALL(GdipSetClipRegion, Handle(), NativeOf<Gdiplus::GpRegion>(region), combineMode) == kGdipOk;
}

bool GdipGraphics::SetClipHrgn(HRGN region, int combineMode) {
    return GDIP_CALL(GdipSetClipHrgn, Handle(), region, combineMode) == kGdipOk;
}

bool GdipGraphics::ResetClip() { return GDIP_CALL(GdipResetClip, Handle()) == kGdipOk; }

bool GdipGraphics::TranslateClip(float dx, float dy) { return GDIP_CALL(GdipTranslateClip, Handle(), dx, dy) == kGdipOk; }

bool GdipGraphics::TranslateClipI(int dx, int dy) { return GDIP_CALL(GdipTranslateClipI, Handle(), dx, dy) == kGdipOk; }

bool GdipGraphics::GetClip(GdipRegion& target) const {
    Gdiplus::GpRegion* region = nullptr;
    // The region handed to `target` is the one created here, even when GdipGetClip fails. In that
    // case the result is false, but `target` still changes.
    GDIP_CALL(GdipCreateRegion, &region);
    const int status = GDIP_CALL(GdipGetClip, Handle(), region);
    target.SetNative(region);
    return status == kGdipOk;
}

RectF GdipGraphics::GetClipBounds() const {
    RectF bounds;
    GDIP_CALL(GdipGetClipBounds, Handle(), RecordOf(bounds));
    return bounds;
}

RectI GdipGraphics::GetClipBoundsI() const {
    RectI bounds;
    GDIP_CALL(GdipGetClipBoundsI, Handle(), RecordOf(bounds));
    return bounds;
}

RectF GdipGraphics::GetVisibleClipBounds() const {
    // The visible clip bounds differ from the clip bounds: they cover only the part of the clip
    // that also lies inside the device's visible area.
    RectF bounds;
    GDIP_CALL(GdipGetVisibleClipBounds, Handle(), RecordOf(bounds));
    return bounds;
}

RectI GdipGraphics::GetVisibleClipBoundsI() const {
    RectI bounds;
    GDIP_CALL(GdipGetVisibleClipBoundsI, Handle(), RecordOf(bounds));
    return bounds;
}

bool GdipGraphics::IsClipEmpty() const {
    // Starting at FALSE means a failed query answers false. For IsClipEmpty, that reads as a
    // non-empty clip.
    BOOL result = FALSE;
    GDIP_CALL(GdipIsClipEmpty, Handle(), &result);
    return result != FALSE;
}

bool GdipGraphics::IsVisibleClipEmpty() const {
    BOOL result = FALSE;
    GDIP_CALL(GdipIsVisibleClipEmpty, Handle(), &result);
    return result != FALSE;
}

// The point is given in world coordinates and tested against the visible clip.
bool GdipGraphics::IsVisiblePoint(float x, float y) const {
    BOOL result = FALSE;
    GDIP_CALL(GdipIsVisiblePoint, Handle(), x, y, &result);
    return result != FALSE;
}

bool GdipGraphics::IsVisiblePointI(int x, int y) const {
    BOOL result = FALSE;
    GDIP_CALL(GdipIsVisiblePointI, Handle(), x, y, &result);
    return result != FALSE;
}

bool GdipGraphics::IsVisibleRect(float x, float y, float width, float height) const {
    BOOL result = FALSE;
    GDIP_CALL(GdipIsVisibleRect, Handle(), x, y, width, height, &result);
    return result != FALSE;
}

bool GdipGraphics::IsVisibleRectI(int x, int y, int width, int height) const {
    BOOL result = FALSE;
    GDIP_CALL(GdipIsVisibleRectI, Handle(), x, y, width, height, &result);
    return result != FALSE;
}

unsigned GdipGraphics::Save() {
    // A failed save returns 0. The returned value must go back to Restore on this same graphics,
    // and restoring a state discards any states saved after it.
    Gdiplus::GraphicsState state = 0;
    GDIP_CALL(GdipSaveGraphics, Handle(), &state);
    return state;
}

bool GdipGraphics::Restore(unsigned state) { return GDIP_CALL(GdipRestoreGraphics, Handle(), state) == kGdipOk; }

// Drawing inside the container maps the source rectangle, measured in `unit`, onto the destination
// rectangle. The container lasts until EndContainer receives the returned value.
unsigned GdipGraphics::BeginContainer(const RectF& destination, const RectF& source, int unit) {
    Gdiplus::GraphicsContainer state = 0;
    GDIP_CALL(GdipBeginContainer, Handle(), RecordOf(destination), RecordOf(source), unit, &state);
    return state;
}

unsigned GdipGraphics::BeginContainerI(const RectI& destination, const RectI& source, int unit) {
    Gdiplus::GraphicsContainer state = 0;
    GDIP_CALL(GdipBeginContainerI, Handle(), RecordOf(destination), RecordOf(source), unit, &state);
    return state;
}

unsigned GdipGraphics::BeginContainer2() {
    Gdiplus::GraphicsContainer state = 0;
    // This form opens a container without any rectangle mapping.
    GDIP_CALL(GdipBeginContainer2, Handle(), &state);
    return state;
}

bool GdipGraphics::EndContainer(unsigned state) { return GDIP_CALL(GdipEndContainer, Handle(), state) == kGdipOk; }

bool GdipGraphics::Comment(const Bytes& data) {
    // The size is narrowed to UINT for GDI+. Empty data is sent as a null pointer with length 0,
    // not as a pointer into an empty buffer.
    return GDIP_CALL(GdipComment, Handle(), static_cast<UINT>(data.size()), data.empty() ? nullptr : data.data()) ==
           kGdipOk;
}
