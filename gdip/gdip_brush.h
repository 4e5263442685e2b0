#pragma once
// Brushes: GdipBrush (the shared base, and the wrapper for a brush of any kind that GDI+ hands
// back, as from a pen's fill or a clone), the solid and texture brushes, and the two gradient
// brushes. A concrete wrapper's handle is both the GDI+ brush and that kind's handle (solid fill,
// texture, line or path gradient), so a brush of unknown kind goes only into a GdipBrush.

#include <vector>

#include "gdip/gdip_base.h"
#include "gdip/gdip_matrix.h"

class GdipImage;
class GdipPath;

// Transform and wrap-mode operations of the texture and gradient brushes, on the brush's own
// transform; `order` 0 prepends.
#define GDIP_BRUSH_TRANSFORM_MEMBERS()                                     \
    int GetWrapMode() const;                                               \
    bool SetWrapMode(int wrapMode);                                        \
    bool GetTransform(GdipMatrix& target) const;                           \
    bool SetTransform(const GdipMatrix& matrix);                           \
    bool ResetTransform();                                                 \
    bool MultiplyTransform(const GdipMatrix& matrix, int order = 0);       \
    bool TranslateTransform(float dx, float dy, int order = 0);            \
    bool ScaleTransform(float sx, float sy, int order = 0);                \
    bool ScaleAt(float sx, float sy, const PointF& centre, int order = 0); \
    bool RotateTransform(float angle, int order = 0);                      \
    bool RotateAt(float angle, const PointF& centre, int order = 0);

// Rectangle, gamma and blend operations of the two gradient brushes. For SetBlend and
// SetPresetBlend the position array must hold at least as many values as the other array.
#define GDIP_GRADIENT_BLEND_MEMBERS()                                                             \
    RectF GetRect() const;                                                                        \
    RectI GetRectI() const;                                                                       \
    bool SetGammaCorrection(bool on);                                                             \
    int GetGammaCorrection() const;                                                               \
    bool SetBlend(std::span<const float> factors, std::span<const float> positions);              \
    int GetBlend(std::vector<float>& factors, std::vector<float>& positions) const;               \
    int GetBlendCount() const;                                                                    \
    bool SetPresetBlend(std::span<const std::uint32_t> colors, std::span<const float> positions); \
    int GetPresetBlend(std::vector<std::uint32_t>& colors, std::vector<float>& positions) const;  \
    bool SetSigmaBlend(float focus, float scale);                                                 \
    bool SetLinearBlend(float focus, float scale);

class GdipBrush : public GdipObject {
public:
    GdipBrush() = default;
    GdipBrush(GdipBrush&& other) noexcept { TakeFrom(other); }
    GdipBrush& operator=(GdipBrush&& other) noexcept {
        if (this != &other) {
            Delete();
            TakeFrom(other);
        }
        return *this;
    }
    ~GdipBrush() override { Delete(); }

    bool Delete();
    // The copy goes to the target (a GdipBrush, or a wrapper of the source's own kind), also
    // after a failure (then null); a brush it held is kept.
    bool Clone(GdipBrush& target) const;
    // GDI+ brush type; 0 when the call fails.
    int GetType() const;

    Gdiplus::GpBrush* BrushHandle() const noexcept { return Typed<Gdiplus::GpBrush>(); }
};

class GdipSolidBrush : public GdipBrush {
public:
    GdipSolidBrush() = default;
    GdipSolidBrush(GdipSolidBrush&&) noexcept = default;
    GdipSolidBrush& operator=(GdipSolidBrush&&) noexcept = default;

    bool Create(std::uint32_t argb);
    bool SetColor(std::uint32_t argb);
    std::uint32_t GetColor() const;

    Gdiplus::GpSolidFill* Handle() const noexcept { return Typed<Gdiplus::GpSolidFill>(); }
};

// The image argument is any wrapper holding a GDI+ image (an image or a bitmap).
class GdipTextureBrush : public GdipBrush {
public:
    GdipTextureBrush() = default;
    GdipTextureBrush(GdipTextureBrush&&) noexcept = default;
    GdipTextureBrush& operator=(GdipTextureBrush&&) noexcept = default;

    bool Create(const GdipObject& image, int wrapMode = 0);
    bool CreateWithRect(const GdipObject& image, float x, float y, float width, float height, int wrapMode = 0);
    bool CreateWithRectI(const GdipObject& image, int x, int y, int width, int height, int wrapMode = 0);
    bool CreateWithAttributes(const GdipObject& image, float x, float y, float width, float height,
                              const GdipObject* attributes = nullptr);
    bool CreateWithAttributesI(const GdipObject& image, int x, int y, int width, int height,
                               const GdipObject* attributes = nullptr);
    GDIP_BRUSH_TRANSFORM_MEMBERS()
    // The target takes the texture's image (a new handle; an image it held is kept).
    bool GetImage(GdipImage& target) const;

    Gdiplus::GpTexture* Handle() const noexcept { return Typed<Gdiplus::GpTexture>(); }
};

class GdipLinearGradientBrush : public GdipBrush {
public:
    GdipLinearGradientBrush() = default;
    GdipLinearGradientBrush(GdipLinearGradientBrush&&) noexcept = default;
    GdipLinearGradientBrush& operator=(GdipLinearGradientBrush&&) noexcept = default;

    // Every create makes a tiling gradient (wrap mode 0).
    bool Create(const PointF& start, const PointF& end, std::uint32_t startColor, std::uint32_t endColor);
    bool CreateI(const PointI& start, const PointI& end, std::uint32_t startColor, std::uint32_t endColor);
    bool CreateFromRect(const RectF& rect, std::uint32_t startColor, std::uint32_t endColor, int mode = 0);
    bool CreateFromRectI(const RectI& rect, std::uint32_t startColor, std::uint32_t endColor, int mode = 0);
    bool CreateFromRectWithAngle(const RectF& rect, std::uint32_t startColor, std::uint32_t endColor, float angle,
                                 bool angleScalable = false);
    bool CreateFromRectWithAngleI(const RectI& rect, std::uint32_t startColor, std::uint32_t endColor, float angle,
                                  bool angleScalable = false);
    bool GetColors(std::uint32_t& startColor, std::uint32_t& endColor) const;
    bool SetColors(std::uint32_t startColor, std::uint32_t endColor);
    GDIP_GRADIENT_BLEND_MEMBERS()
    GDIP_BRUSH_TRANSFORM_MEMBERS()

    Gdiplus::GpLineGradient* Handle() const noexcept { return Typed<Gdiplus::GpLineGradient>(); }
};

class GdipPathGradientBrush : public GdipBrush {
public:
    GdipPathGradientBrush() = default;
    GdipPathGradientBrush(GdipPathGradientBrush&&) noexcept = default;
    GdipPathGradientBrush& operator=(GdipPathGradientBrush&&) noexcept = default;

    // Wrap mode 4 (clamp) when left out.
    bool Create(std::span<const PointF> points, int wrapMode = 4);
    bool CreateI(std::span<const PointI> points, int wrapMode = 4);
    bool CreateFromPath(const GdipPath& path);
    std::uint32_t GetCenterColor() const;
    bool SetCenterColor(std::uint32_t argb);
    int GetPointCount() const;
    int GetSurroundColorCount() const;
    // GDI+ reads `count` and writes back how many it filled; count must fit the array.
    bool GetSurroundColors(std::span<std::uint32_t> colors, int& count) const;
    // Count left out: the array's size, written back to the caller's count when given.
    bool SetSurroundColors(std::span<const std::uint32_t> colors);
    bool SetSurroundColors(std::span<const std::uint32_t> colors, int& count);
    // A new path with the brush's outline goes to the target (a path it held is kept).
    bool GetPath(GdipPath& target) const;
    // Fills the path the wrapper already holds.
    bool GetPathInto(GdipPath& path) const;
    PointF GetCenterPoint() const;
    PointI GetCenterPointI() const;
    bool SetCenterPoint(const PointF& centre);
    bool SetCenterPointI(const PointI& centre);
    GDIP_GRADIENT_BLEND_MEMBERS()
    int GetPresetBlendCount() const;
    bool GetFocusScales(float& xScale, float& yScale) const;
    bool SetFocusScales(float xScale, float yScale);
    GDIP_BRUSH_TRANSFORM_MEMBERS()

    Gdiplus::GpPathGradient* Handle() const noexcept { return Typed<Gdiplus::GpPathGradient>(); }
};

#undef GDIP_BRUSH_TRANSFORM_MEMBERS
#undef GDIP_GRADIENT_BLEND_MEMBERS
