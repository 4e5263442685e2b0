/*
 * Wraps one GDI+ matrix handle. Create builds the identity or a given affine matrix, the transform
 * methods update it in place with an order argument, and Delete releases it. Each method compares
 * the GDI+ status with kGdipOk.
 */
#include "gdip/gdip_matrix.h"

using Gdiplus::GpMatrix;

bool GdipMatrix::Delete() {
    // An empty wrapper returns false; otherwise the handle is cleared even if the delete fails.
    if (IsEmpty()) return false;
    const int status = GDIP_CALL(GdipDeleteMatrix, Handle());
    SetNative(nullptr);
    return status == kGdipOk;
}

bool GdipMatrix::Create() {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpMatrix* out = Handle();
    const int status = GDIP_CALL(GdipCreateMatrix, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipMatrix::Create(float m11, float m12, float m21, float m22, float dx, float dy) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpMatrix* out = Handle();
    const int status = GDIP_CALL(GdipCreateMatrix2, m11, m12, m21, m22, dx, dy, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipMatrix::Clone(GdipMatrix& target) const {
    GpMatrix* out = nullptr;
    const int status = GDIP_CALL(GdipCloneMatrix, Handle(), &out);
    // The target takes the returned handle, which is null when GDI+ wrote none.
    target.SetNative(out);
    return status == kGdipOk;
}

std::array<float, 6> GdipMatrix::GetElements() const {
    std::array<float, 6> elements{};
    if (GDIP_CALL(GdipGetMatrixElements, Handle(), elements.data()) != kGdipOk) elements.fill(0);
    return elements;
}

bool GdipMatrix::Translate(float dx, float dy, int order) {
    return GDIP_CALL(GdipTranslateMatrix, Handle(), dx, dy, order) == kGdipOk;
}

bool GdipMatrix::Rotate(float angle, int order) {
    return GDIP_CALL(GdipRotateMatrix, Handle(), angle, order) == kGdipOk;
}

bool GdipMatrix::Scale(float sx, float sy, int order) {
    return GDIP_CALL(GdipScaleMatrix, Handle(), sx, sy, order) == kGdipOk;
}

bool GdipMatrix::TransformPoints(std::span<PointF> points) const {
    // The points are transformed in place, with the span's size cast to INT as the count.
    return GDIP_CALL(GdipTransformMatrixPoints, Handle(), RecordsOf(points), static_cast<INT>(points.size())) ==
           kGdipOk;
}

bool GdipMatrix::IsIdentity() const {
    BOOL result = FALSE;
    const int status = GDIP_CALL(GdipIsMatrixIdentity, Handle(), &result);
    // A failed call reads as not identity.
    return status == kGdipOk && result != FALSE;
}
