/*
 * Lists a collection's families as GdipFontFamily wrappers; a never-created collection stands for
 * the installed fonts.
 */
#include "gdip/gdip_font_collection.h"

int GdipFontCollection::GetFamilyCount() const {
    INT count = 0;
    GDIP_CALL(GdipGetFontCollectionFamilyCount, Handle(), &count);
    return count;
}

int GdipFontCollection::GetFamilyList(int wanted, std::vector<GdipFontFamily>& families) const {
    // Below 1 is rejected before sizing any vector, with the invalid-parameter status stored and
    // no GDI+ call.
    if (wanted < 1) {
        gdipLastStatus.store(kGdipInvalidParameter, std::memory_order_relaxed);
        return 0;
    }
    std::vector<Gdiplus::GpFontFamily*> handles(static_cast<std::size_t>(wanted), nullptr);
    families.clear();
    families.resize(static_cast<std::size_t>(wanted));
    INT found = 0;
    if (GDIP_CALL(GdipGetFontCollectionFamilyList, Handle(), wanted, handles.data(), &found) != kGdipOk) return found;
    // Slots beyond `found` stay null, because the handle array starts zero-filled.
    for (std::size_t i = 0; i < handles.size(); ++i) families[i].SetNative(handles[i]);
    return found;
}
