#pragma once
// GdipMatrix: one GDI+ matrix. The operations that take or hand back a transform take this
// type only, so a matrix is always released with the matrix delete function.

#include <array>

#include "gdip/gdip_base.h"

class GdipMatrix : public GdipObject {
public:
    GDIP_WRAPPER_MOVES(GdipMatrix, Delete)

    bool Delete();
    // The identity matrix.
    bool Create();
    // The matrix [m11 m12; m21 m22; dx dy].
    bool Create(float m11, float m12, float m21, float m22, float dx, float dy);
    bool Clone(GdipMatrix& target) const;
    // m11, m12, m21, m22, dx, dy; all 0 when the call fails.
    std::array<float, 6> GetElements() const;
    bool Translate(float dx, float dy, int order = 0);
    bool Rotate(float angle, int order = 0);
    bool Scale(float sx, float sy, int order = 0);
    bool TransformPoints(std::span<PointF> points) const;
    bool IsIdentity() const;

    Gdiplus::GpMatrix* Handle() const noexcept { return Typed<Gdiplus::GpMatrix>(); }
};

// The matrix handle of an optional matrix argument (null = no matrix).
inline Gdiplus::GpMatrix* MatrixOf(const GdipMatrix* matrix) noexcept {
    return matrix ? matrix->Handle() : nullptr;
}
