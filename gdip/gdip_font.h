#pragma once
// A GDI+ font, made from a face name and size for every text the interface measures or draws.

#include "gdip/gdip_base.h"

class GdipFontFamily;

class GdipFont : public GdipObject {
public:
    GDIP_WRAPPER_MOVES(GdipFont, Delete)

    bool Delete();
    bool Create(const GdipObject& family, float emSize, int style = 0, int unit = 0);
    // From the system's default GUI font (answers false, with no GDI+ call, when it cannot be read).
    bool CreateFromDefaultGuiFont();
    // From an installed face: true only when the face exists and gives a font of that style
    // and unit. The family it is made through is deleted again.
    bool CreateByName(const Text& familyName, float emSize, int style = 0, int unit = 0);
    bool CreateByNameWide(const Bytes& familyName, float emSize, int style = 0, int unit = 0);
    bool CreateFromDC(HDC dc);
    // From a GDI font (null: the device context's own font).
    bool CreateFromHfont(HDC dc, HFONT font);
    // A null record makes the font from the device context instead.
    bool CreateFromLogfontA(HDC dc, const LOGFONTA* logfont);
    bool CreateFromLogfontW(HDC dc, const LOGFONTW* logfont);
    bool Clone(GdipFont& target) const;
    bool GetLogFontA(const GdipObject* graphics, LOGFONTA& logfont) const;
    bool GetLogFontW(const GdipObject* graphics, LOGFONTW& logfont) const;
    bool GetFamily(GdipFontFamily& target) const;
    int GetStyle() const;
    float GetSize() const;
    int GetUnit() const;
    float GetHeight(const GdipObject* graphics) const;
    float GetHeightGivenDpi(float dpi) const;

private:
    Gdiplus::GpFont* Handle() const noexcept { return Typed<Gdiplus::GpFont>(); }
    bool CreateThroughFamily(GdipFontFamily& family, bool familyMade, float emSize, int style, int unit);
};
