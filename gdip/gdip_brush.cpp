/*
 * Wraps the GDI+ flat brush functions for solid, texture, linear-gradient and path-gradient
 * brushes, each holding one native handle set through SetNative. Create methods share one shape:
 * assert the wrapper is empty, call a flat constructor, store whatever handle came back, and
 * report whether the status was kGdipOk. Two macros generate the transform, wrap-mode, rectangle,
 * gamma and blend methods by pasting a Kind word into the flat function names, so the brush kinds
 * that expand them get identical bodies. Getters that return a plain value ignore the status and
 * yield zero or a default value when GDI+ fails.
 */
#include "gdip/gdip_brush.h"

#include "gdip/gdip_image.h"
#include "gdip/gdip_path.h"

using Gdiplus::GpBrush;
using Gdiplus::GpImage;
using Gdiplus::GpImageAttributes;
using Gdiplus::GpLineGradient;
using Gdiplus::GpMatrix;
using Gdiplus::GpPath;
using Gdiplus::GpPathGradient;
using Gdiplus::GpSolidFill;
using Gdiplus::GpTexture;

namespace {

// The value is read inside the body, after both arguments are evaluated. A by-value parameter
// could be copied before the GDI+ call in the other argument writes it, because C++ leaves the
// order of argument evaluation unspecified.
template <class T>
T ReadValue(int status, const T& value) {  // by reference: GDI+ writes it during the call
    // On failure the caller gets a value-initialized T, so a failed GetRect or GetCenterPoint
    // cannot pass on a half-written record.
    return status == kGdipOk ? value : T{};
}

}  // namespace

// ---- GdipBrush -------------------------------------------------------------------------------

bool GdipBrush::Delete() {
    // An empty wrapper reports false without calling GDI+, so a second Delete is harmless and
    // returns false.
    if (IsEmpty()) return false;
    const int status = GDIP_CALL(GdipDeleteBrush, BrushHandle());
    // The handle is cleared even when GDI+ reports a failed delete, so the wrapper never retries
    // on a handle whose state is unknown.
    SetNative(nullptr);
    return status == kGdipOk;
}

bool GdipBrush::Clone(GdipBrush& target) const {
    GpBrush* out = nullptr;
    // The out pointer starts null, and the target is overwritten even when cloning fails, leaving
    // it holding null or whatever GDI+ wrote.
    const int status = GDIP_CALL(GdipCloneBrush, BrushHandle(), &out);
    target.SetNative(out);
    return status == kGdipOk;
}

int GdipBrush::GetType() const {
    Gdiplus::GpBrushType value{};
    // The status is ignored; a failed read leaves the value-initialized enum, 0, which is also the
    // solid-colour type, so a failure reads as a solid brush.
    GDIP_CALL(GdipGetBrushType, BrushHandle(), &value);
    return static_cast<int>(value);
}

// ---- GdipSolidBrush --------------------------------------------------------------------------

bool GdipSolidBrush::Create(std::uint32_t argb) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpSolidFill* out = Handle();
    // The out pointer starts from the current handle, so a failing call that does not write it
    // leaves SetNative storing the same handle back.
    const int status = GDIP_CALL(GdipCreateSolidFill, argb, &out);
    SetNative(out);
    return status == kGdipOk;
}

// Changes the fill colour of an existing solid brush; it does not create one, so Create must have
// succeeded first.
bool GdipSolidBrush::SetColor(std::uint32_t argb) { return GDIP_CALL(GdipSetSolidFillColor, Handle(), argb) == kGdipOk; }

std::uint32_t GdipSolidBrush::GetColor() const {
    Gdiplus::ARGB value = 0;
    // A failed read returns 0, the same as fully transparent black.
    GDIP_CALL(GdipGetSolidFillColor, Handle(), &value);
    return value;
}

// ---- Transform operations shared by the texture and gradient brushes -------------------------
// `Kind` is the word of the flat functions: Texture, Line or PathGradient.
#define GDIP_BRUSH_TRANSFORMS(Class, Kind)                                                                \
    bool Class::GetTransform(GdipMatrix& target) const {                                                  \
        GpMatrix* matrix = nullptr;                                                                       \
        GDIP_CALL(GdipCreateMatrix, &matrix);                                                             \
        const int status = GDIP_CALL(GdipGet##Kind##Transform, Handle(), matrix);                         \
        assert(target.IsEmpty() && "release a matrix before reading a transform into it");               \
        target.SetNative(matrix);                                                                         \
        return status == kGdipOk;                                                                         \
    }                                                                                                     \
    bool Class::SetTransform(const GdipMatrix& matrix) {                                                  \
        return GDIP_CALL(GdipSet##Kind##Transform, Handle(), matrix.Handle()) == kGdipOk;                 \
    }                                                                                                     \
    bool Class::ResetTransform() { return GDIP_CALL(GdipReset##Kind##Transform, Handle()) == kGdipOk; }   \
    bool Class::MultiplyTransform(const GdipMatrix& matrix, int order) {                                  \
        return GDIP_CALL(GdipMultiply##Kind##Transform, Handle(), matrix.Handle(), order) == kGdipOk;     \
    }                                                                                                     \
    bool Class::TranslateTransform(float dx, float dy, int order) {                                       \
        return GDIP_CALL(GdipTranslate##Kind##Transform, Handle(), dx, dy, order) == kGdipOk;             \
    }                                                                                                     \
    bool Class::ScaleTransform(float sx, float sy, int order) {                                           \
        return GDIP_CALL(GdipScale##Kind##Transform, Handle(), sx, sy, order) == kGdipOk;                 \
    }                                                                                                     \
    bool Class::RotateTransform(float angle, int order) {                                                 \
        return GDIP_CALL(GdipRotate##Kind##Transform, Handle(), angle, order) == kGdipOk;                 \
    }                                                                                                     \
    bool Class::ScaleAt(float sx, float sy, const PointF& centre, int order) {                            \
        return TransformAboutPoint(                                                                       \
            centre, order,                                                                                \
            [&](float dx, float dy, int o) { return GDIP_CALL(GdipTranslate##Kind##Transform, Handle(), dx, dy, o); }, \
            [&](int o) { return GDIP_CALL(GdipScale##Kind##Transform, Handle(), sx, sy, o); });           \
    }                                                                                                     \
    bool Class::RotateAt(float angle, const PointF& centre, int order) {                                  \
        return TransformAboutPoint(                                                                       \
            centre, order,                                                                                \
            [&](float dx, float dy, int o) { return GDIP_CALL(GdipTranslate##Kind##Transform, Handle(), dx, dy, o); }, \
            [&](int o) { return GDIP_CALL(GdipRotate##Kind##Transform, Handle(), angle, o); });           \
    }                                                                                                     \
    int Class::GetWrapMode() const {                                                                      \
        Gdiplus::GpWrapMode value{};                                                                      \
        GDIP_CALL(GdipGet##Kind##WrapMode, Handle(), &value);                                             \
        return static_cast<int>(value);                                                                   \
    }                                                                                                     \
    bool Class::SetWrapMode(int wrapMode) {                                                               \
        return GDIP_CALL(GdipSet##Kind##WrapMode, Handle(), wrapMode) == kGdipOk;                         \
    }

// ---- Rectangle, gamma and blend operations shared by the two gradient brushes -------------------
// `Kind` is the word of the flat functions: Line or PathGradient.
#define GDIP_GRADIENT_BLENDS(Class, Kind)                                                                   \
    RectF Class::GetRect() const {                                                                          \
        RectF rect;                                                                                         \
        return ReadValue(GDIP_CALL(GdipGet##Kind##Rect, Handle(), RecordOf(rect)), rect);                   \
    }                                                                                                       \
    RectI Class::GetRectI() const {                                                                         \
        RectI rect;                                                                                         \
        return ReadValue(GDIP_CALL(GdipGet##Kind##RectI, Handle(), RecordOf(rect)), rect);                  \
    }                                                                                                       \
    bool Class::SetGammaCorrection(bool on) {                                                               \
        return GDIP_CALL(GdipSet##Kind##GammaCorrection, Handle(), on ? TRUE : FALSE) == kGdipOk;           \
    }                                                                                                       \
    int Class::GetGammaCorrection() const {                                                                 \
        BOOL value = FALSE;                                                                                 \
        GDIP_CALL(GdipGet##Kind##GammaCorrection, Handle(), &value);                                        \
        return value;                                                                                       \
    }                                                                                                       \
    bool Class::SetBlend(std::span<const float> factors, std::span<const float> positions) {                \
        if (!CountFits(static_cast<long long>(factors.size()), positions.size())) return false;             \
        return GDIP_CALL(GdipSet##Kind##Blend, Handle(), DataOrNull(factors), DataOrNull(positions),         \
                         static_cast<INT>(factors.size())) == kGdipOk;                                      \
    }                                                                                                       \
    int Class::GetBlend(std::vector<float>& factors, std::vector<float>& positions) const {                 \
        return ReadBlendArrays(                                                                             \
            factors, positions, [&](INT* n) { return GDIP_CALL(GdipGet##Kind##BlendCount, Handle(), n); },  \
            [&](float* f, float* p, INT n) { return GDIP_CALL(GdipGet##Kind##Blend, Handle(), f, p, n); }); \
    }                                                                                                       \
    int Class::GetBlendCount() const {                                                                      \
        INT value = 0;                                                                                      \
        GDIP_CALL(GdipGet##Kind##BlendCount, Handle(), &value);                                             \
        return value;                                                                                       \
    }                                                                                                       \
    bool Class::SetPresetBlend(std::span<const std::uint32_t> colors, std::span<const float> positions) {   \
        if (!CountFits(static_cast<long long>(colors.size()), positions.size())) return false;              \
        return GDIP_CALL(GdipSet##Kind##PresetBlend, Handle(),                                              \
                         reinterpret_cast<const Gdiplus::ARGB*>(DataOrNull(colors)), DataOrNull(positions), \
                         static_cast<INT>(colors.size())) == kGdipOk;                                       \
    }                                                                                                       \
    int Class::GetPresetBlend(std::vector<std::uint32_t>& colors, std::vector<float>& positions) const {    \
        return ReadBlendArrays(                                                                             \
            colors, positions, [&](INT* n) { return GDIP_CALL(GdipGet##Kind##PresetBlendCount, Handle(), n); }, \
            [&](std::uint32_t* c, float* p, INT n) {                                                        \
                return GDIP_CALL(GdipGet##Kind##PresetBlend, Handle(), reinterpret_cast<Gdiplus::ARGB*>(c), p, n); \
            });                                                                                             \
    }                                                                                                       \
    bool Class::SetSigmaBlend(float focus, float scale) {                                                   \
        return GDIP_CALL(GdipSet##Kind##SigmaBlend, Handle(), focus, scale) == kGdipOk;                     \
    }                                                                                                       \
    bool Class::SetLinearBlend(float focus, float scale) {                                                  \
        return GDIP_CALL(GdipSet##Kind##LinearBlend, Handle(), focus, scale) == kGdipOk;                    \
    }

// ---- GdipTextureBrush ------------------------------------------------------------------------

bool GdipTextureBrush::Create(const GdipObject& image, int wrapMode) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpTexture* out = Handle();
    // The image is reached through NativeOf as a GpImage, so any wrapper holding an image or
    // bitmap handle works; the wrap mode sets how the texture repeats beyond the image's edges.
    const int status = GDIP_CALL(GdipCreateTexture, NativeOf<GpImage>(image), wrapMode, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipTextureBrush::CreateWithRect(const GdipObject& image, float x, float y, float width, float height,
                                      int wrapMode) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpTexture* out = Handle();
    const int status = GDIP_CALL(GdipCreateTexture2, NativeOf<GpImage>(image), wrapMode, x, y, width, height, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipTextureBrush::CreateWithRectI(const GdipObject& image, int x, int y, int width, int height, int wrapMode) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpTexture* out = Handle();
    const int status = GDIP_CALL(GdipCreateTexture2I, NativeOf<GpImage>(image), wrapMode, x, y, width, height, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipTextureBrush::CreateWithAttributes(const GdipObject& image, float x, float y, float width, float height,
                                            const GdipObject* attributes) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpTexture* out = Handle();
    // These attribute variants take no wrap mode argument, and the attributes object is passed by
    // pointer while the image is passed by reference.
    const int status = GDIP_CALL(GdipCreateTextureIA, NativeOf<GpImage>(image), NativeOf<GpImageAttributes>(attributes),
                                 x, y, width, height, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipTextureBrush::CreateWithAttributesI(const GdipObject& image, int x, int y, int width, int height,
                                             const GdipObject* attributes) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpTexture* out = Handle();
    const int status = GDIP_CALL(GdipCreateTextureIAI, NativeOf<GpImage>(image),
                                 NativeOf<GpImageAttributes>(attributes), x, y, width, height, &out);
    SetNative(out);
    return status == kGdipOk;
}

// Expands the shared transform and wrap-mode methods for the texture brush. Each generated
// GetTransform makes a new matrix without checking that creation, reads the brush transform into
// it, asserts the target is empty, and hands the matrix over even when the read fails. ScaleAt and
// RotateAt give TransformAboutPoint one lambda that translates and one that scales or rotates,
// each taking the order it is handed. A failed GetWrapMode returns 0, the tiling mode.
GDIP_BRUSH_TRANSFORMS(GdipTextureBrush, Texture)

bool GdipTextureBrush::GetImage(GdipImage& target) const {
    GpImage* out = nullptr;
    // The target is overwritten even when the read fails, leaving it holding null.
    const int status = GDIP_CALL(GdipGetTextureImage, Handle(), &out);
    target.SetNative(out);
    return status == kGdipOk;
}

// ---- GdipLinearGradientBrush -----------------------------------------------------------------

bool GdipLinearGradientBrush::Create(const PointF& start, const PointF& end, std::uint32_t startColor,
                                     std::uint32_t endColor) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpLineGradient* out = Handle();
    // The trailing 0 before the out pointer is the wrap mode argument of the flat constructor, so
    // every gradient made here starts in tiling mode; SetWrapMode changes it afterwards.
    const int status = GDIP_CALL(GdipCreateLineBrush, RecordOf(start), RecordOf(end), startColor, endColor, 0, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipLinearGradientBrush::CreateI(const PointI& start, const PointI& end, std::uint32_t startColor,
                                      std::uint32_t endColor) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpLineGradient* out = Handle();
    const int status = GDIP_CALL(GdipCreateLineBrushI, RecordOf(start), RecordOf(end), startColor, endColor, 0, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipLinearGradientBrush::CreateFromRect(const RectF& rect, std::uint32_t startColor, std::uint32_t endColor,
                                             int mode) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpLineGradient* out = Handle();
    // The mode picks the direction the gradient runs across the rectangle: horizontal, vertical or
    // one of the diagonals.
    const int status = GDIP_CALL(GdipCreateLineBrushFromRect, RecordOf(rect), startColor, endColor, mode, 0, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipLinearGradientBrush::CreateFromRectI(const RectI& rect, std::uint32_t startColor, std::uint32_t endColor,
                                              int mode) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpLineGradient* out = Handle();
    const int status = GDIP_CALL(GdipCreateLineBrushFromRectI, RecordOf(rect), startColor, endColor, mode, 0, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipLinearGradientBrush::CreateFromRectWithAngle(const RectF& rect, std::uint32_t startColor,
                                                      std::uint32_t endColor, float angle, bool angleScalable) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpLineGradient* out = Handle();
    // The angle sets the gradient direction in degrees; angleScalable becomes the BOOL flag that
    // lets the angle stretch with the rectangle's proportions.
    const int status = GDIP_CALL(GdipCreateLineBrushFromRectWithAngle, RecordOf(rect), startColor, endColor, angle,
                                 angleScalable ? TRUE : FALSE, 0, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipLinearGradientBrush::CreateFromRectWithAngleI(const RectI& rect, std::uint32_t startColor,
                                                       std::uint32_t endColor, float angle, bool angleScalable) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpLineGradient* out = Handle();
    const int status = GDIP_CALL(GdipCreateLineBrushFromRectWithAngleI, RecordOf(rect), startColor, endColor, angle,
                                 angleScalable ? TRUE : FALSE, 0, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipLinearGradientBrush::GetColors(std::uint32_t& startColor, std::uint32_t& endColor) const {
    // GDI+ writes the start and end colours into this two-element array in that order.
    Gdiplus::ARGB colors[2] = {0, 0};
    const int status = GDIP_CALL(GdipGetLineColors, Handle(), colors);
    // Both outputs are assigned even when the read fails; they then hold the zeros set above
    // unless GDI+ wrote something.
    startColor = colors[0];
    endColor = colors[1];
    return status == kGdipOk;
}

bool GdipLinearGradientBrush::SetColors(std::uint32_t startColor, std::uint32_t endColor) {
    return GDIP_CALL(GdipSetLineColors, Handle(), startColor, endColor) == kGdipOk;
}

// Expands the rectangle, gamma and blend methods for the linear gradient. SetBlend and
// SetPresetBlend check the two spans' sizes with CountFits before calling GDI+ and pass the first
// span's size as the count, with DataOrNull giving null for an empty span. GetBlend and
// GetPresetBlend hand ReadBlendArrays a lambda that asks GDI+ for the count and one that fills the
// arrays, so callers pass empty vectors. The colour spans are reinterpreted as GDI+ ARGB arrays,
// both being 32-bit unsigned values.
GDIP_GRADIENT_BLENDS(GdipLinearGradientBrush, Line)
GDIP_BRUSH_TRANSFORMS(GdipLinearGradientBrush, Line)

// ---- GdipPathGradientBrush -------------------------------------------------------------------

bool GdipPathGradientBrush::Create(std::span<const PointF> points, int wrapMode) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpPathGradient* out = Handle();
    // The points form the outline of the gradient, with their count taken from the span; RecordsOf
    // views the wrapper points as GDI+ point records without copying them one by one.
    const int status =
        GDIP_CALL(GdipCreatePathGradient, RecordsOf(points), static_cast<INT>(points.size()), wrapMode, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipPathGradientBrush::CreateI(std::span<const PointI> points, int wrapMode) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpPathGradient* out = Handle();
    const int status =
        GDIP_CALL(GdipCreatePathGradientI, RecordsOf(points), static_cast<INT>(points.size()), wrapMode, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipPathGradientBrush::CreateFromPath(const GdipPath& path) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpPathGradient* out = Handle();
    // The brush takes its outline from the path given; the path wrapper must hold a handle.
    const int status = GDIP_CALL(GdipCreatePathGradientFromPath, path.Handle(), &out);
    SetNative(out);
    return status == kGdipOk;
}

std::uint32_t GdipPathGradientBrush::GetCenterColor() const {
    Gdiplus::ARGB value = 0;
    // The status is ignored; a failed read returns 0.
    GDIP_CALL(GdipGetPathGradientCenterColor, Handle(), &value);
    return value;
}

bool GdipPathGradientBrush::SetCenterColor(std::uint32_t argb) {
    return GDIP_CALL(GdipSetPathGradientCenterColor, Handle(), argb) == kGdipOk;
}

int GdipPathGradientBrush::GetPointCount() const {
    INT value = 0;
    // A failed read leaves 0, indistinguishable from a brush with no points.
    GDIP_CALL(GdipGetPathGradientPointCount, Handle(), &value);
    return value;
}

int GdipPathGradientBrush::GetSurroundColorCount() const {
    INT value = 0;
    // A failed read leaves 0.
    GDIP_CALL(GdipGetPathGradientSurroundColorCount, Handle(), &value);
    return value;
}

bool GdipPathGradientBrush::GetSurroundColors(std::span<std::uint32_t> colors, int& count) const {
    // The caller's count is checked against the span's size before GDI+ receives the buffer, so
    // GDI+ cannot be told the buffer is larger than it is.
    if (!CountFits(count, colors.size())) return false;
    INT n = count;
    const int status = GDIP_CALL(GdipGetPathGradientSurroundColorsWithCount, Handle(),
                                 reinterpret_cast<Gdiplus::ARGB*>(DataOrNull(colors)), &n);
    // The count is in-out: GDI+ writes back the number of colours it handled, and the caller's
    // value is updated even when the call fails.
    count = n;
    return status == kGdipOk;
}

bool GdipPathGradientBrush::SetSurroundColors(std::span<const std::uint32_t> colors) {
    // Uses the whole span as the count and discards the count GDI+ writes back.
    int count = static_cast<int>(colors.size());
    return SetSurroundColors(colors, count);
}

bool GdipPathGradientBrush::SetSurroundColors(std::span<const std::uint32_t> colors, int& count) {
    // The same in-out count rule as GetSurroundColors applies; GDI+ may write back a count
    // different from the one passed in.
    if (!CountFits(count, colors.size())) return false;
    INT n = count;
    const int status = GDIP_CALL(GdipSetPathGradientSurroundColorsWithCount, Handle(),
                                 reinterpret_cast<const Gdiplus::ARGB*>(DataOrNull(colors)), &n);
    count = n;
    return status == kGdipOk;
}

bool GdipPathGradientBrush::GetPath(GdipPath& target) const {
    GpPath* path = nullptr;
    // A new path is created with fill mode 0 and its creation is not checked; the outline is
    // copied into it, and the target receives it even when the copy fails.
    GDIP_CALL(GdipCreatePath, 0, &path);
    const int status = GDIP_CALL(GdipGetPathGradientPath, Handle(), path);
    assert(target.IsEmpty() && "release a path before reading an outline into it");
    target.SetNative(path);
    return status == kGdipOk;
}

bool GdipPathGradientBrush::GetPathInto(GdipPath& path) const {
    // Writes the outline into a path the caller already holds, so no new path is created and the
    // target's handle is kept.
    return GDIP_CALL(GdipGetPathGradientPath, Handle(), path.Handle()) == kGdipOk;
}

PointF GdipPathGradientBrush::GetCenterPoint() const {
    PointF point;
    // A failed read returns a value-initialized point rather than a half-written one.
    return ReadValue(GDIP_CALL(GdipGetPathGradientCenterPoint, Handle(), RecordOf(point)), point);
}

PointI GdipPathGradientBrush::GetCenterPointI() const {
    PointI point;
    // Same rule as the float version, with integer coordinates.
    return ReadValue(GDIP_CALL(GdipGetPathGradientCenterPointI, Handle(), RecordOf(point)), point);
}

bool GdipPathGradientBrush::SetCenterPoint(const PointF& centre) {
    // Moves the point where the centre colour is strongest; it may lie outside the outline.
    return GDIP_CALL(GdipSetPathGradientCenterPoint, Handle(), RecordOf(centre)) == kGdipOk;
}

bool GdipPathGradientBrush::SetCenterPointI(const PointI& centre) {
    return GDIP_CALL(GdipSetPathGradientCenterPointI, Handle(), RecordOf(centre)) == kGdipOk;
}

int GdipPathGradientBrush::GetPresetBlendCount() const {
    INT value = 0;
    // Only the count of the preset colour table is read here; GetPresetBlend, from the blend
    // macro, reads the table itself.
    GDIP_CALL(GdipGetPathGradientPresetBlendCount, Handle(), &value);
    return value;
}

bool GdipPathGradientBrush::GetFocusScales(float& xScale, float& yScale) const {
    // GDI+ writes both outputs directly, so on failure they hold whatever it left, not a fixed
    // default.
    return GDIP_CALL(GdipGetPathGradientFocusScales, Handle(), &xScale, &yScale) == kGdipOk;
}

bool GdipPathGradientBrush::SetFocusScales(float xScale, float yScale) {
    // The scales shrink the outline around the centre to set how far the centre colour spreads
    // before blending starts.
    return GDIP_CALL(GdipSetPathGradientFocusScales, Handle(), xScale, yScale) == kGdipOk;
}

// Expands the same rectangle, gamma, blend and transform bodies for the path gradient, so a change
// to either macro applies to every brush kind that expands it.
GDIP_GRADIENT_BLENDS(GdipPathGradientBrush, PathGradient)
GDIP_BRUSH_TRANSFORMS(GdipPathGradientBrush, PathGradient)
