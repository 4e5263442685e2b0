/*
 * Wraps one GDI+ region handle; each method hands Handle() to a flat GDI+ call and reports the
 * status as a bool or returns what was read. The create functions share one macro that asserts the
 * wrapper is empty and stores the handle GDI+ wrote, so a region must be deleted before it is
 * created into again. The yes/no tests go through Answer, which folds a failed call and a FALSE
 * result into one false. The scan readers take a count first, size the vector, then let GDI+ fill
 * it and report how many rectangles it wrote.
 */
#include "gdip/gdip_region.h"

#include "gdip/gdip_path.h"

using Gdiplus::GpGraphics;
using Gdiplus::GpRegion;

// Answers false without a GDI+ call when nothing is held; the handle is cleared even when deletion
// fails.
bool GdipRegion::Delete() {
    if (IsEmpty()) return false;
    const int status = GDIP_CALL(GdipDeleteRegion, Handle());
    SetNative(nullptr);
    return status == kGdipOk;
}

// The macro is used as a whole function body: the call expression names `out`, which exists only
// inside the expansion, and the macro ends in the return, so nothing may follow it.
#define GDIP_REGION_CREATE(call)                                                                     \
    assert(IsEmpty() && "release a GDI+ wrapper before creating into it again");              \
    GpRegion* out = Handle();                                                                        \
    const int status = call;                                                                         \
    SetNative(out);                                                                                  \
    return status == kGdipOk;

bool GdipRegion::Create() { GDIP_REGION_CREATE(GDIP_CALL(GdipCreateRegion, &out)) }
bool GdipRegion::CreateRect(const RectF& rect) { GDIP_REGION_CREATE(GDIP_CALL(GdipCreateRegionRect, RecordOf(rect), &out)) }
bool GdipRegion::CreateRectI(const RectI& rect) { GDIP_REGION_CREATE(GDIP_CALL(GdipCreateRegionRectI, RecordOf(rect), &out)) }
bool GdipRegion::CreatePath(const GdipPath& path) { GDIP_REGION_CREATE(GDIP_CALL(GdipCreateRegionPath, path.Handle(), &out)) }
bool GdipRegion::CreateHrgn(HRGN region) { GDIP_REGION_CREATE(GDIP_CALL(GdipCreateRegionHrgn, region, &out)) }

// CountFits checks size against the array's length before anything is created, and when it fails
// this answers false without touching the wrapper; an empty array is passed as null.
bool GdipRegion::CreateRgnData(const Bytes& data, int size) {
    if (!CountFits(size, data.size())) return false;
    GDIP_REGION_CREATE(GDIP_CALL(GdipCreateRegionRgnData, data.empty() ? nullptr : data.data(), size, &out))
}

// The target takes out whatever the status, so it holds null after a failed clone.
bool GdipRegion::Clone(GdipRegion& target) const {
    GpRegion* out = nullptr;
    const int status = GDIP_CALL(GdipCloneRegion, Handle(), &out);
    target.SetNative(out);
    return status == kGdipOk;
}

bool GdipRegion::SetInfinite() { return GDIP_CALL(GdipSetInfinite, Handle()) == kGdipOk; }
bool GdipRegion::SetEmpty() { return GDIP_CALL(GdipSetEmpty, Handle()) == kGdipOk; }

bool GdipRegion::CombineRect(const RectF& rect, int mode) {
    return GDIP_CALL(GdipCombineRegionRect, Handle(), RecordOf(rect), mode) == kGdipOk;
}
bool GdipRegion::CombineRectI(const RectI& rect, int mode) {
    return GDIP_CALL(GdipCombineRegionRectI, Handle(), RecordOf(rect), mode) == kGdipOk;
}
bool GdipRegion::CombineRegion(const GdipRegion& other, int mode) {
    return GDIP_CALL(GdipCombineRegionRegion, Handle(), other.Handle(), mode) == kGdipOk;
}
bool GdipRegion::CombinePath(const GdipPath& path, int mode) {
    return GDIP_CALL(GdipCombineRegionPath, Handle(), path.Handle(), mode) == kGdipOk;
}
bool GdipRegion::Translate(float dx, float dy) { return GDIP_CALL(GdipTranslateRegion, Handle(), dx, dy) == kGdipOk; }
bool GdipRegion::TranslateI(int dx, int dy) { return GDIP_CALL(GdipTranslateRegionI, Handle(), dx, dy) == kGdipOk; }
bool GdipRegion::Transform(const GdipMatrix* matrix) {
    return GDIP_CALL(GdipTransformRegion, Handle(), MatrixOf(matrix)) == kGdipOk;
}

// The status is not checked, so on failure the rectangle comes back as it was constructed.
RectF GdipRegion::GetBounds(const GdipObject* graphics) const {
    RectF rect;
    GDIP_CALL(GdipGetRegionBounds, Handle(), NativeOf<GpGraphics>(graphics), RecordOf(rect));
    return rect;
}

RectI GdipRegion::GetBoundsI(const GdipObject* graphics) const {
    RectI rect;
    GDIP_CALL(GdipGetRegionBoundsI, Handle(), NativeOf<GpGraphics>(graphics), RecordOf(rect));
    return rect;
}

int GdipRegion::GetDataSize() const {
    UINT value = 0;
    GDIP_CALL(GdipGetRegionDataSize, Handle(), &value);
    return static_cast<int>(value);
}

// A negative size ends the program through FatalError, and a size of 0 hands GDI+ a null buffer;
// `written`, when given, receives GDI+'s count of bytes written.
Bytes GdipRegion::GetData(int size, UINT* written) const {
    if (size < 0) FatalError("数组大小无效。");
    Bytes data(static_cast<std::size_t>(size), 0);
    GDIP_CALL(GdipGetRegionData, Handle(), data.empty() ? nullptr : data.data(), static_cast<UINT>(size), written);
    return data;
}

HRGN GdipRegion::GetHRgn(const GdipObject* graphics) const {
    HRGN region = nullptr;
    GDIP_CALL(GdipGetRegionHRgn, Handle(), NativeOf<GpGraphics>(graphics), &region);
    return region;
}

namespace {
// The status is taken first: GDI+ writes the BOOL during that call.
bool Answer(int status, const BOOL& result) { return status == kGdipOk && result != FALSE; }
}  // namespace

// Answers false both when the call fails and when GDI+ reports a non-empty region, so callers
// cannot tell the two apart.
bool GdipRegion::IsEmptyRegion(const GdipObject* graphics) const {
    BOOL result = FALSE;
    return Answer(GDIP_CALL(GdipIsEmptyRegion, Handle(), NativeOf<GpGraphics>(graphics), &result), result);
}

bool GdipRegion::IsInfinite(const GdipObject* graphics) const {
    BOOL result = FALSE;
    return Answer(GDIP_CALL(GdipIsInfiniteRegion, Handle(), NativeOf<GpGraphics>(graphics), &result), result);
}

bool GdipRegion::IsEqual(const GdipRegion& other, const GdipObject* graphics) const {
    BOOL result = FALSE;
    return Answer(GDIP_CALL(GdipIsEqualRegion, Handle(), other.Handle(), NativeOf<GpGraphics>(graphics), &result),
                  result);
}

bool GdipRegion::IsVisiblePoint(const PointF& point, const GdipObject* graphics) const {
    BOOL result = FALSE;
    return Answer(
        GDIP_CALL(GdipIsVisibleRegionPoint, Handle(), point.x, point.y, NativeOf<GpGraphics>(graphics), &result),
        result);
}

bool GdipRegion::IsVisiblePointI(const PointI& point, const GdipObject* graphics) const {
    BOOL result = FALSE;
    return Answer(
        GDIP_CALL(GdipIsVisibleRegionPointI, Handle(), point.x, point.y, NativeOf<GpGraphics>(graphics), &result),
        result);
}

bool GdipRegion::IsVisibleRect(const RectF& rect, const GdipObject* graphics) const {
    BOOL result = FALSE;
    return Answer(GDIP_CALL(GdipIsVisibleRegionRect, Handle(), rect.x, rect.y, rect.width, rect.height,
                            NativeOf<GpGraphics>(graphics), &result),
                  result);
}

bool GdipRegion::IsVisibleRectI(const RectI& rect, const GdipObject* graphics) const {
    BOOL result = FALSE;
    return Answer(GDIP_CALL(GdipIsVisibleRegionRectI, Handle(), rect.x, rect.y, rect.width, rect.height,
                            NativeOf<GpGraphics>(graphics), &result),
                  result);
}

// Answers 0 when the count cannot be read.
int GdipRegion::GetScansCount(const GdipMatrix* matrix) const {
    UINT value = 0;
    GDIP_CALL(GdipGetRegionScansCount, Handle(), &value, MatrixOf(matrix));
    return static_cast<int>(value);
}

// The count is read with the same matrix as the rectangles, so both describe one transformed
// region. `filled` goes in as the buffer's capacity and comes back as what GDI+ reports: for a
// count of 3, three default rectangles are allocated and the reported number is answered.
int GdipRegion::GetScans(const GdipMatrix* matrix, std::vector<RectF>& rects) const {
    UINT count = 0;
    if (GDIP_CALL(GdipGetRegionScansCount, Handle(), &count, MatrixOf(matrix)) != kGdipOk) return 0;
    rects.assign(count, RectF{});
    INT filled = static_cast<INT>(count);
    GDIP_CALL(GdipGetRegionScans, Handle(), RecordsOf(std::span<RectF>(rects)), &filled, MatrixOf(matrix));
    return filled;
}

// The integer twin of GetScans, with the same in/out count.
int GdipRegion::GetScansI(const GdipMatrix* matrix, std::vector<RectI>& rects) const {
    UINT count = 0;
    if (GDIP_CALL(GdipGetRegionScansCount, Handle(), &count, MatrixOf(matrix)) != kGdipOk) return 0;
    rects.assign(count, RectI{});
    INT filled = static_cast<INT>(count);
    GDIP_CALL(GdipGetRegionScansI, Handle(), RecordsOf(std::span<RectI>(rects)), &filled, MatrixOf(matrix));
    return filled;
}
