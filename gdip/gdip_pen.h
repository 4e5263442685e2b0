#pragma once
// GdipPen: one GDI+ pen, the outline tool of the graphics' Draw operations.

#include <vector>

#include "gdip/gdip_base.h"
#include "gdip/gdip_matrix.h"

class GdipBrush;

class GdipPen : public GdipObject {
public:
    GDIP_WRAPPER_MOVES(GdipPen, Delete)

    bool Delete();
    // Unit passed unchanged: 0 (world) when left out.
    bool Create(std::uint32_t argb, float width, int unit = 0);
    bool CreateFromBrush(const GdipObject& brush, float width, int unit = 0);
    bool Clone(GdipPen& target) const;
    float GetWidth() const;
    bool SetWidth(float width);
    int GetUnit() const;
    // The unit truncated toward zero (2.9 -> pixel).
    bool SetUnit(float unit);
    bool SetLineCap(int startCap, int endCap, int dashCap);
    bool SetLineCapAlt(int startCap, int endCap, int dashCap);
    bool SetStartCap(int cap);
    bool SetEndCap(int cap);
    bool SetDashCap(int dashCap);
    int GetStartCap() const;
    int GetEndCap() const;
    int GetDashCap() const;
    int GetDashCapAlt() const;
    bool SetLineJoin(int join);
    int GetLineJoin() const;
    bool SetMiterLimit(float limit);
    float GetMiterLimit() const;
    bool SetMode(int alignment);
    int GetMode() const;
    bool SetTransform(const GdipMatrix& matrix);
    // A new matrix with the pen's transform goes to the target (a matrix it held is kept).
    bool GetTransform(GdipMatrix& target) const;
    bool ResetTransform();
    bool MultiplyTransform(const GdipMatrix& matrix, int order = 0);
    bool RotateTransform(float angle, int order = 0);
    bool RotateAt(float angle, const PointF& centre, int order = 0);
    bool ScaleTransform(float sx, float sy, int order = 0);
    bool ScaleAt(float sx, float sy, const PointF& centre, int order = 0);
    bool TranslateTransform(float dx, float dy, int order = 0);
    std::uint32_t GetColor() const;
    bool SetColor(std::uint32_t argb);
    bool SetBrushFill(const GdipObject& brush);
    // The target takes the new brush GDI+ hands back (a brush it held is kept). Its kind is
    // whatever the pen fills with, so only a GdipBrush takes it: a texture must not land in a
    // solid brush's wrapper.
    bool GetBrushFill(GdipBrush& target) const;
    template <class Brush>
        requires(!std::is_same_v<Brush, GdipBrush>)
    bool GetBrushFill(Brush& target) const = delete;
    int GetFillType() const;
    bool SetDashStyle(int style);
    int GetDashStyle() const;
    float GetDashOffset() const;
    bool SetDashOffset(float offset);
    // Replace the array by the pen's dashes; answer their number (0 when it cannot be read).
    int GetDashArray(std::vector<float>& dashes) const;
    bool SetDashArray(std::span<const float> dashes);
    bool SetCompoundArray(std::span<const float> values);
    int GetCompoundArray(std::vector<float>& values) const;

    Gdiplus::GpPen* Handle() const noexcept { return Typed<Gdiplus::GpPen>(); }
};
