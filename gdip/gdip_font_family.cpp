/*
 * Wraps GDI+ font families: by name within a collection, or the generic serif, sans-serif and
 * monospace families. The name is read as a fixed 32-unit wide buffer and converted to ANSI when
 * wanted; metrics come back in design units.
 */
#include "gdip/gdip_font_family.h"

#include <cstring>


bool GdipFontFamily::Delete() {
    // Empty: false with no GDI+ call; otherwise the handle is cleared whatever the status.
    if (IsEmpty()) return false;
    const int status = GDIP_CALL(GdipDeleteFontFamily, Handle());
    SetNative(nullptr);
    return status == kGdipOk;
}

bool GdipFontFamily::CreateFromName(const Text& name, const GdipObject* collection) {
    // The ANSI name is widened first, so both name paths meet in one GDI+ call.
    return CreateFromNameWide(AnsiToWide(name), collection);
}

bool GdipFontFamily::CreateFromNameWide(const Bytes& name, const GdipObject* collection) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpFontFamily* out = Handle();
    const int status = GDIP_CALL(GdipCreateFontFamilyFromName, WideChars(name),
                                 NativeOf<Gdiplus::GpFontCollection>(collection), &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipFontFamily::GenericSansSerif() {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpFontFamily* out = Handle();
    // GDI+ hands back its built-in generic family, so no name lookup can fail here.
    const int status = GDIP_CALL(GdipGetGenericFontFamilySansSerif, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipFontFamily::GenericSerif() {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpFontFamily* out = Handle();
    const int status = GDIP_CALL(GdipGetGenericFontFamilySerif, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipFontFamily::GenericMonospace() {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpFontFamily* out = Handle();
    const int status = GDIP_CALL(GdipGetGenericFontFamilyMonospace, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipFontFamily::Clone(GdipFontFamily& target) const {
    Gdiplus::GpFontFamily* out = nullptr;
    const int status = GDIP_CALL(GdipCloneFontFamily, Handle(), &out);
    target.SetNative(out);
    return status == kGdipOk;
}

Text GdipFontFamily::GetFamilyName() const {
    const Bytes wide = GetFamilyNameWide();
    // A terminating unit after the 32 GDI+ may fill.
    wchar_t name[LF_FACESIZE + 1] = {};
    // The wide bytes are always 32 units (64 bytes), which leaves the 33rd unit zero, so
    // WideToAnsi always finds a terminator.
    std::memcpy(name, wide.data(), wide.size());
    return WideToAnsi(name);
}

Bytes GdipFontFamily::GetFamilyNameWide() const {
    WCHAR name[LF_FACESIZE + 1] = {};
    // Language 0 is the neutral language; the status is ignored, so a failure leaves the zeroed
    // buffer.
    GDIP_CALL(GdipGetFamilyName, Handle(), name, static_cast<LANGID>(0));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name);
    // Only the first 32 units are returned, trailing zeros included; the extra unit exists only so
    // GDI+ can write a terminator.
    return Bytes(bytes, bytes + LF_FACESIZE * sizeof(WCHAR));
}

bool GdipFontFamily::IsStyleAvailable(int style) const {
    BOOL available = FALSE;
    GDIP_CALL(GdipIsStyleAvailable, Handle(), style, &available);
    return available != FALSE;
}

int GdipFontFamily::GetEmHeight(int style) const {
    UINT16 value = 0;
    // Answers 0 when the style is not available or the call fails.
    GDIP_CALL(GdipGetEmHeight, Handle(), style, &value);
    return value;
}

int GdipFontFamily::GetCellAscent(int style) const {
    UINT16 value = 0;
    GDIP_CALL(GdipGetCellAscent, Handle(), style, &value);
    return value;
}

int GdipFontFamily::GetCellDescent(int style) const {
    UINT16 value = 0;
    GDIP_CALL(GdipGetCellDescent, Handle(), style, &value);
    return value;
}

int GdipFontFamily::GetLineSpacing(int style) const {
    UINT16 value = 0;
    GDIP_CALL(GdipGetLineSpacing, Handle(), style, &value);
    return value;
}
