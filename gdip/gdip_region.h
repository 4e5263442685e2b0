#pragma once
// GdipRegion: one GDI+ region (fills, clips, measured character ranges).
// Combine modes are GDI+'s (0 replace, 1 intersect, 2 union, 3 xor, 4 exclude, 5 complement);
// the combine operations intersect when the mode is left out.

#include <vector>

#include "gdip/gdip_base.h"
#include "gdip/gdip_matrix.h"

class GdipPath;

class GdipRegion : public GdipObject {
public:
    GDIP_WRAPPER_MOVES(GdipRegion, Delete)

    bool Delete();
    bool Create();
    bool CreateRect(const RectF& rect);
    bool CreateRectI(const RectI& rect);
    bool CreatePath(const GdipPath& path);
    bool CreateHrgn(HRGN region);
    // `size` bytes of GDI+ region data; it must not exceed the array.
    bool CreateRgnData(const Bytes& data, int size);
    // The copy goes to the target, also after a failure (then null); a region it held is kept.
    bool Clone(GdipRegion& target) const;
    bool SetInfinite();
    bool SetEmpty();
    bool CombineRect(const RectF& rect, int mode = 1);
    bool CombineRectI(const RectI& rect, int mode = 1);
    bool CombineRegion(const GdipRegion& other, int mode = 1);
    bool CombinePath(const GdipPath& path, int mode = 1);
    bool Translate(float dx, float dy);
    bool TranslateI(int dx, int dy);
    bool Transform(const GdipMatrix* matrix);
    RectF GetBounds(const GdipObject* graphics) const;
    RectI GetBoundsI(const GdipObject* graphics) const;
    int GetDataSize() const;
    // `size` zero bytes filled by GDI+ (also answered when the call fails).
    Bytes GetData(int size, UINT* written = nullptr) const;
    // A new GDI region the caller deletes; null when the call fails.
    HRGN GetHRgn(const GdipObject* graphics) const;
    // GDI+'s test of the region's area (IsEmpty() is the wrapper's own: no region held).
    bool IsEmptyRegion(const GdipObject* graphics) const;
    bool IsInfinite(const GdipObject* graphics) const;
    bool IsEqual(const GdipRegion& other, const GdipObject* graphics) const;
    bool IsVisiblePoint(const PointF& point, const GdipObject* graphics = nullptr) const;
    bool IsVisiblePointI(const PointI& point, const GdipObject* graphics = nullptr) const;
    bool IsVisibleRect(const RectF& rect, const GdipObject* graphics = nullptr) const;
    bool IsVisibleRectI(const RectI& rect, const GdipObject* graphics = nullptr) const;
    int GetScansCount(const GdipMatrix* matrix) const;
    // Replaces the array by the scan rectangles; answers their number (0, array untouched,
    // when the count cannot be read).
    int GetScans(const GdipMatrix* matrix, std::vector<RectF>& rects) const;
    int GetScansI(const GdipMatrix* matrix, std::vector<RectI>& rects) const;

    Gdiplus::GpRegion* Handle() const noexcept { return Typed<Gdiplus::GpRegion>(); }
};
