#pragma once
// A GDI+ font family. Destroying the wrapper deletes nothing: a family goes only by an explicit
// Delete (families that GDI+ lists belong to their collection).

#include "gdip/gdip_base.h"

class GdipFontCollection;

class GdipFontFamily : public GdipObject {
public:
    GdipFontFamily() = default;
    GdipFontFamily(GdipFontFamily&& other) noexcept { TakeFrom(other); }
    GdipFontFamily& operator=(GdipFontFamily&& other) noexcept {
        if (this != &other) {
            SetNative(nullptr);
            TakeFrom(other);
        }
        return *this;
    }
    ~GdipFontFamily() override = default;

    bool Delete();
    // From the collection's families; a never-created collection means the installed fonts.
    bool CreateFromName(const Text& name, const GdipObject* collection = nullptr);
    bool CreateFromNameWide(const Bytes& name, const GdipObject* collection = nullptr);
    bool GenericSansSerif();
    bool GenericSerif();
    bool GenericMonospace();
    bool Clone(GdipFontFamily& target) const;
    Text GetFamilyName() const;
    // The whole 32-unit name buffer, as GDI+ wrote it.
    Bytes GetFamilyNameWide() const;
    bool IsStyleAvailable(int style) const;
    // Metrics in design units.
    int GetEmHeight(int style) const;
    int GetCellAscent(int style) const;
    int GetCellDescent(int style) const;
    int GetLineSpacing(int style) const;

private:
    Gdiplus::GpFontFamily* Handle() const noexcept { return Typed<Gdiplus::GpFontFamily>(); }
};
