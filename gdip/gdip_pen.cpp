/*
 * Wraps one GDI+ pen handle. Each method passes Handle() straight to one flat GDI+ call and either
 * turns its status into a bool or returns the value it read. Creation asserts that the wrapper is
 * empty and then stores whatever handle GDI+ wrote. Delete releases the handle and clears it, so
 * the same wrapper can be created into again. Getters ignore the status and answer their
 * zero-initialised value when the read fails, and the two array getters read a count first, size
 * the vector to it, then let GDI+ fill it.
 */
#include "gdip/gdip_pen.h"

using Gdiplus::GpBrush;
using Gdiplus::GpMatrix;
using Gdiplus::GpPen;

// When no pen is held this answers false without a GDI+ call; otherwise the handle is cleared even
// if the delete fails, so a second Delete is a no-op that answers false.
bool GdipPen::Delete() {
    if (IsEmpty()) return false;
    const int status = GDIP_CALL(GdipDeletePen, Handle());
    SetNative(nullptr);
    return status == kGdipOk;
}

// The out pointer starts from Handle(), which the assertion requires to be null, and SetNative
// stores whatever GDI+ wrote, also when the status reports a failure.
bool GdipPen::Create(std::uint32_t argb, float width, int unit) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpPen* out = Handle();
    const int status = GDIP_CALL(GdipCreatePen1, argb, width, unit, &out);
    SetNative(out);
    return status == kGdipOk;
}

// Follows the same pattern as Create, but the colour comes from the brush's native handle; width
// and unit go through unchanged.
bool GdipPen::CreateFromBrush(const GdipObject& brush, float width, int unit) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GpPen* out = Handle();
    const int status = GDIP_CALL(GdipCreatePen2, NativeOf<GpBrush>(brush), width, unit, &out);
    SetNative(out);
    return status == kGdipOk;
}

// The target gets out even when cloning fails, so it then holds null; no Delete is called on what
// it held before.
bool GdipPen::Clone(GdipPen& target) const {
    GpPen* out = nullptr;
    const int status = GDIP_CALL(GdipClonePen, Handle(), &out);
    target.SetNative(out);
    return status == kGdipOk;
}

// Answers 0 when the width cannot be read, since the status is not checked.
float GdipPen::GetWidth() const {
    Gdiplus::REAL value = 0;
    GDIP_CALL(GdipGetPenWidth, Handle(), &value);
    return value;
}

bool GdipPen::SetWidth(float width) { return GDIP_CALL(GdipSetPenWidth, Handle(), width) == kGdipOk; }

int GdipPen::GetUnit() const {
    Gdiplus::GpUnit value{};
    GDIP_CALL(GdipGetPenUnit, Handle(), &value);
    return static_cast<int>(value);
}

// Negative values are truncated toward zero as well, so -0.5 becomes unit 0.
bool GdipPen::SetUnit(float unit) { return GDIP_CALL(GdipSetPenUnit, Handle(), TruncToInt(unit)) == kGdipOk; }

// Sets all three caps in one GDI+ call; SetLineCapAlt forwards here unchanged.
bool GdipPen::SetLineCap(int startCap, int endCap, int dashCap) {
    return GDIP_CALL(GdipSetPenLineCap197819, Handle(), startCap, endCap, dashCap) == kGdipOk;
}

bool GdipPen::SetLineCapAlt(int startCap, int endCap, int dashCap) { return SetLineCap(startCap, endCap, dashCap); }

bool GdipPen::SetStartCap(int cap) { return GDIP_CALL(GdipSetPenStartCap, Handle(), cap) == kGdipOk; }
bool GdipPen::SetEndCap(int cap) { return GDIP_CALL(GdipSetPenEndCap, Handle(), cap) == kGdipOk; }
bool GdipPen::SetDashCap(int dashCap) { return GDIP_CALL(GdipSetPenDashCap197819, Handle(), dashCap) == kGdipOk; }

// As in the other cap, join and mode getters, the enum GDI+ writes is widened to int, and it stays
// at its zero value when the read fails.
int GdipPen::GetStartCap() const {
    Gdiplus::GpLineCap value{};
    GDIP_CALL(GdipGetPenStartCap, Handle(), &value);
    return static_cast<int>(value);
}

int GdipPen::GetEndCap() const {
    Gdiplus::GpLineCap value{};
    GDIP_CALL(GdipGetPenEndCap, Handle(), &value);
    return static_cast<int>(value);
}

int GdipPen::GetDashCap() const {
    Gdiplus::GpDashCap value{};
    GDIP_CALL(GdipGetPenDashCap197819, Handle(), &value);
    return static_cast<int>(value);
}

int GdipPen::GetDashCapAlt() const { return GetDashCap(); }

bool GdipPen::SetLineJoin(int join) { return GDIP_CALL(GdipSetPenLineJoin, Handle(), join) == kGdipOk; }

int GdipPen::GetLineJoin() const {
    Gdiplus::GpLineJoin value{};
    GDIP_CALL(GdipGetPenLineJoin, Handle(), &value);
    return static_cast<int>(value);
}

bool GdipPen::SetMiterLimit(float limit) { return GDIP_CALL(GdipSetPenMiterLimit, Handle(), limit) == kGdipOk; }

float GdipPen::GetMiterLimit() const {
    Gdiplus::REAL value = 0;
    GDIP_CALL(GdipGetPenMiterLimit, Handle(), &value);
    return value;
}

bool GdipPen::SetMode(int alignment) { return GDIP_CALL(GdipSetPenMode, Handle(), alignment) == kGdipOk; }

int GdipPen::GetMode() const {
    Gdiplus::GpPenAlignment value{};
    GDIP_CALL(GdipGetPenMode, Handle(), &value);
    return static_cast<int>(value);
}

bool GdipPen::SetTransform(const GdipMatrix& matrix) {
    return GDIP_CALL(GdipSetPenTransform, Handle(), matrix.Handle()) == kGdipOk;
}

// A fresh GDI+ matrix is created first and receives the pen's transform; it goes to the target
// whatever the read status, and the assertion demands that the target held nothing.
bool GdipPen::GetTransform(GdipMatrix& target) const {
    GpMatrix* matrix = nullptr;
    GDIP_CALL(GdipCreateMatrix, &matrix);
    const int status = GDIP_CALL(GdipGetPenTransform, Handle(), matrix);
    assert(target.IsEmpty() && "release a matrix before reading a transform into it");
    target.SetNative(matrix);
    return status == kGdipOk;
}

bool GdipPen::ResetTransform() { return GDIP_CALL(GdipResetPenTransform, Handle()) == kGdipOk; }

bool GdipPen::MultiplyTransform(const GdipMatrix& matrix, int order) {
    return GDIP_CALL(GdipMultiplyPenTransform, Handle(), matrix.Handle(), order) == kGdipOk;
}

bool GdipPen::RotateTransform(float angle, int order) {
    return GDIP_CALL(GdipRotatePenTransform, Handle(), angle, order) == kGdipOk;
}

// TransformAboutPoint gets the centre, the order and two callbacks: one translates the pen's
// transform and one rotates it, each passing on the order it is handed and answering a raw GDI+
// status.
bool GdipPen::RotateAt(float angle, const PointF& centre, int order) {
    return TransformAboutPoint(
        centre, order, [&](float dx, float dy, int o) { return GDIP_CALL(GdipTranslatePenTransform, Handle(), dx, dy, o); },
        [&](int o) { return GDIP_CALL(GdipRotatePenTransform, Handle(), angle, o); });
}

bool GdipPen::ScaleTransform(float sx, float sy, int order) {
    return GDIP_CALL(GdipScalePenTransform, Handle(), sx, sy, order) == kGdipOk;
}

// Uses the same scheme as RotateAt, with a scaling step in place of the rotation.
bool GdipPen::ScaleAt(float sx, float sy, const PointF& centre, int order) {
    return TransformAboutPoint(
        centre, order, [&](float dx, float dy, int o) { return GDIP_CALL(GdipTranslatePenTransform, Handle(), dx, dy, o); },
        [&](int o) { return GDIP_CALL(GdipScalePenTransform, Handle(), sx, sy, o); });
}

bool GdipPen::TranslateTransform(float dx, float dy, int order) {
    return GDIP_CALL(GdipTranslatePenTransform, Handle(), dx, dy, order) == kGdipOk;
}

std::uint32_t GdipPen::GetColor() const {
    Gdiplus::ARGB value = 0;
    GDIP_CALL(GdipGetPenColor, Handle(), &value);
    return value;
}

bool GdipPen::SetColor(std::uint32_t argb) { return GDIP_CALL(GdipSetPenColor, Handle(), argb) == kGdipOk; }

bool GdipPen::SetBrushFill(const GdipObject& brush) {
    return GDIP_CALL(GdipSetPenBrushFill, Handle(), NativeOf<GpBrush>(brush)) == kGdipOk;
}

// The target takes the brush handle even when the read fails, and then holds null.
bool GdipPen::GetBrushFill(GdipObject& target) const {
    GpBrush* out = nullptr;
    const int status = GDIP_CALL(GdipGetPenBrushFill, Handle(), &out);
    target.SetNative(out);
    return status == kGdipOk;
}

int GdipPen::GetFillType() const {
    Gdiplus::GpPenType value{};
    GDIP_CALL(GdipGetPenFillType, Handle(), &value);
    return static_cast<int>(value);
}

bool GdipPen::SetDashStyle(int style) { return GDIP_CALL(GdipSetPenDashStyle, Handle(), style) == kGdipOk; }

int GdipPen::GetDashStyle() const {
    Gdiplus::GpDashStyle value{};
    GDIP_CALL(GdipGetPenDashStyle, Handle(), &value);
    return static_cast<int>(value);
}

float GdipPen::GetDashOffset() const {
    Gdiplus::REAL value = 0;
    GDIP_CALL(GdipGetPenDashOffset, Handle(), &value);
    return value;
}

bool GdipPen::SetDashOffset(float offset) { return GDIP_CALL(GdipSetPenDashOffset, Handle(), offset) == kGdipOk; }

// The count is read first, and a failure there answers 0 with the vector untouched; a negative
// count sizes the vector to 0. For a pen with dashes {3, 1}, the vector becomes two zeros, GDI+
// fills them, and 2 is answered.
int GdipPen::GetDashArray(std::vector<float>& dashes) const {
    INT count = 0;
    if (GDIP_CALL(GdipGetPenDashCount, Handle(), &count) != kGdipOk) return 0;
    dashes.assign(count > 0 ? static_cast<std::size_t>(count) : 0, 0.0f);
    GDIP_CALL(GdipGetPenDashArray, Handle(), DataOrNull(std::span<float>(dashes)), count);
    return count;
}

// The span is passed without copying, and its size is narrowed to INT as the count.
bool GdipPen::SetDashArray(std::span<const float> dashes) {
    return GDIP_CALL(GdipSetPenDashArray, Handle(), DataOrNull(dashes), static_cast<INT>(dashes.size())) == kGdipOk;
}

bool GdipPen::SetCompoundArray(std::span<const float> values) {
    return GDIP_CALL(GdipSetPenCompoundArray, Handle(), DataOrNull(values), static_cast<INT>(values.size())) ==
           kGdipOk;
}

// Uses the same two-step read as GetDashArray, here for the compound array's values.
int GdipPen::GetCompoundArray(std::vector<float>& values) const {
    INT count = 0;
    if (GDIP_CALL(GdipGetPenCompoundCount, Handle(), &count) != kGdipOk) return 0;
    values.assign(count > 0 ? static_cast<std::size_t>(count) : 0, 0.0f);
    GDIP_CALL(GdipGetPenCompoundArray, Handle(), DataOrNull(std::span<float>(values)), count);
    return count;
}
