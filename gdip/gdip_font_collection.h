#pragma once
// A GDI+ font collection. Nothing creates one: a never-created collection hands GDI+ a null
// collection, which GDI+ reads as the installed fonts. Destroying the wrapper deletes nothing.

#include <vector>

#include "gdip/gdip_base.h"
#include "gdip/gdip_font_family.h"

class GdipFontCollection : public GdipObject {
public:
    GdipFontCollection() = default;
    GdipFontCollection(GdipFontCollection&& other) noexcept { TakeFrom(other); }
    GdipFontCollection& operator=(GdipFontCollection&& other) noexcept {
        if (this != &other) {
            SetNative(nullptr);
            TakeFrom(other);
        }
        return *this;
    }
    ~GdipFontCollection() override = default;

    int GetFamilyCount() const;
    // Replaces `families` by `wanted` wrappers holding the collection's first families (empty
    // beyond those found); answers the number GDI+ found. Below 1 wanted: status 2, answers 0.
    int GetFamilyList(int wanted, std::vector<GdipFontFamily>& families) const;

private:
    Gdiplus::GpFontCollection* Handle() const noexcept { return Typed<Gdiplus::GpFontCollection>(); }
};
