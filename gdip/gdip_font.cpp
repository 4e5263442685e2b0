/*
 * Turns GDI+ fonts into owned wrapper objects, built from a font family, a face name, a GDI font,
 * a LOGFONT record or a device context. Each create path hands the wrapper's current handle to
 * GDI+ as the output slot and stores whatever comes back, so the result is the GDI+ status. The
 * by-name paths build a temporary family through the installed-fonts collection and delete it once
 * the font exists. The getters ignore the GDI+ status and answer their zero default when the call
 * fails.
 */
#include "gdip/gdip_font.h"

#include "gdip/gdip_font_collection.h"
#include "gdip/gdip_font_family.h"

bool GdipFont::Delete() {
    // An empty wrapper answers false and makes no GDI+ call.
    if (IsEmpty()) return false;
    const int status = GDIP_CALL(GdipDeleteFont, Handle());
    // The handle is cleared even when GDI+ reports a failure, so a second Delete never retries the
    // same handle.
    SetNative(nullptr);
    return status == kGdipOk;
}

bool GdipFont::Create(const GdipObject& family, float emSize, int style, int unit) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpFont* out = Handle();
    const int status =
        GDIP_CALL(GdipCreateFont, NativeOf<Gdiplus::GpFontFamily>(family), emSize, style, unit, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipFont::CreateFromDefaultGuiFont() {
    LOGFONTA logfont{};
    // A failed read of the stock GUI font returns before the emptiness check, so nothing is
    // created or asserted on that path.
    if (GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof logfont, &logfont) == 0) return false;
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    const HDC screen = GetDC(nullptr);
    Gdiplus::GpFont* out = Handle();
    const int status = GDIP_CALL(GdipCreateFontFromLogfontA, screen, &logfont, &out);
    // The screen DC is released right after the single GDI+ call, whatever the status, so no path
    // keeps it.
    ReleaseDC(nullptr, screen);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipFont::CreateThroughFamily(GdipFontFamily& family, bool familyMade, float emSize, int style, int unit) {
    const bool made = Create(family, emSize, style, unit);
    // Only a family that was actually made is deleted, and only after Create has used its handle;
    // the family wrapper's destructor deletes nothing, so skipping this would keep the family
    // alive. Create still runs when the family failed, and its status decides the result.
    if (familyMade) family.Delete();
    return made;
}

bool GdipFont::CreateByName(const Text& familyName, float emSize, int style, int unit) {
    GdipFontFamily family;
    bool familyMade;
    {
        // The inner scope ends the collection before the font is made; being never created, it
        // passes a null collection.
        const GdipFontCollection installed;  // never created: the installed fonts
        familyMade = family.CreateFromName(familyName, &installed);
    }
    return CreateThroughFamily(family, familyMade, emSize, style, unit);
}

bool GdipFont::CreateByNameWide(const Bytes& familyName, float emSize, int style, int unit) {
    GdipFontFamily family;
    bool familyMade;
    {
        const GdipFontCollection installed;
        familyMade = family.CreateFromNameWide(familyName, &installed);
    }
    return CreateThroughFamily(family, familyMade, emSize, style, unit);
}

bool GdipFont::CreateFromDC(HDC dc) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpFont* out = Handle();
    const int status = GDIP_CALL(GdipCreateFontFromDC, dc, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipFont::CreateFromHfont(HDC dc, HFONT font) {
    LOGFONTA logfont{};
    // A null HFONT, or one GetObjectA cannot read, falls back to the font already selected into
    // the device context.
    if (font && GetObjectA(font, sizeof logfont, &logfont) != 0) return CreateFromLogfontA(dc, &logfont);
    return CreateFromDC(dc);
}

bool GdipFont::CreateFromLogfontA(HDC dc, const LOGFONTA* logfont) {
    if (!logfont) return CreateFromDC(dc);
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpFont* out = Handle();
    const int status = GDIP_CALL(GdipCreateFontFromLogfontA, dc, logfont, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipFont::CreateFromLogfontW(HDC dc, const LOGFONTW* logfont) {
    if (!logfont) return CreateFromDC(dc);
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpFont* out = Handle();
    const int status = GDIP_CALL(GdipCreateFontFromLogfontW, dc, logfont, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipFont::Clone(GdipFont& target) const {
    // The target receives the result even on failure, then null; Clone does not delete a handle
    // the target held.
    Gdiplus::GpFont* out = nullptr;
    const int status = GDIP_CALL(GdipCloneFont, Handle(), &out);
    target.SetNative(out);
    return status == kGdipOk;
}

bool GdipFont::GetLogFontA(const GdipObject* graphics, LOGFONTA& logfont) const {
    return GDIP_CALL(GdipGetLogFontA, Handle(), NativeOf<Gdiplus::GpGraphics>(graphics), &logfont) == kGdipOk;
}

bool GdipFont::GetLogFontW(const GdipObject* graphics, LOGFONTW& logfont) const {
    return GDIP_CALL(GdipGetLogFontW, Handle(), NativeOf<Gdiplus::GpGraphics>(graphics), &logfont) == kGdipOk;
}

bool GdipFont::GetFamily(GdipFontFamily& target) const {
    Gdiplus::GpFontFamily* out = nullptr;
    const int status = GDIP_CALL(GdipGetFamily, Handle(), &out);
    target.SetNative(out);
    return status == kGdipOk;
}

int GdipFont::GetStyle() const {
    // Returns 0 when GDI+ fails, since the status is not checked.
    INT style = 0;
    GDIP_CALL(GdipGetFontStyle, Handle(), &style);
    return style;
}

float GdipFont::GetSize() const {
    Gdiplus::REAL size = 0;
    GDIP_CALL(GdipGetFontSize, Handle(), &size);
    return size;
}

int GdipFont::GetUnit() const {
    Gdiplus::Unit unit = Gdiplus::Unit(0);
    GDIP_CALL(GdipGetFontUnit, Handle(), &unit);
    return static_cast<int>(unit);
}

float GdipFont::GetHeight(const GdipObject* graphics) const {
    Gdiplus::REAL height = 0;
    // The height depends on the graphics' DPI, so the same font gives different heights on
    // different surfaces.
    GDIP_CALL(GdipGetFontHeight, Handle(), NativeOf<Gdiplus::GpGraphics>(graphics), &height);
    return height;
}

float GdipFont::GetHeightGivenDpi(float dpi) const {
    Gdiplus::REAL height = 0;
    GDIP_CALL(GdipGetFontHeightGivenDPI, Handle(), dpi, &height);
    return height;
}
