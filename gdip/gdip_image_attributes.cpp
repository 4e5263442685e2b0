/*
 * Wraps one GDI+ image-attributes handle held by the GdipObject base: Create or Clone fills it,
 * and Dispose releases it. Each Set and Clear method forwards one adjustment for the given
 * colour-adjust type with an enable flag of TRUE or FALSE, and reports success as a GDI+ status of
 * kGdipOk. PaletteBlock builds the contiguous flags-count-entries buffer that GetAdjustedPalette
 * hands to GDI+ and then reads back.
 */
#include "gdip/gdip_image_attributes.h"

#include <algorithm>

// The remap table, colour matrices and palette buffer reach GDI+ through reinterpret_cast, which
// relies on these records having the same size as the GDI+ structures.
static_assert(sizeof(ColorMapRecord) == sizeof(Gdiplus::ColorMap));
static_assert(sizeof(ColorMatrix25) == sizeof(Gdiplus::ColorMatrix));

std::vector<std::uint32_t> PaletteBlock(const PaletteRecord& palette) {
    // A negative Count, or one larger than Entries, yields an empty vector, which the caller takes
    // as rejection; Count 0 still gives a two-element block. Example: Count 3 with five entries
    // gives {Flags, 3, e0, e1, e2}.
    if (palette.Count < 0 || static_cast<std::size_t>(palette.Count) > palette.Entries.size()) return {};
    std::vector<std::uint32_t> block;
    block.reserve(2 + static_cast<std::size_t>(palette.Count));
    block.push_back(static_cast<std::uint32_t>(palette.Flags));
    block.push_back(static_cast<std::uint32_t>(palette.Count));
    block.insert(block.end(), palette.Entries.begin(), palette.Entries.begin() + palette.Count);
    return block;
}

bool GdipImageAttributes::Dispose() {
    // An empty wrapper returns false without calling GDI+; otherwise the handle is dropped even
    // when the dispose call fails, so a second Dispose does nothing.
    if (IsEmpty()) return false;
    const int status = GDIP_CALL(GdipDisposeImageAttributes, Handle());
    SetNative(nullptr);
    return status == kGdipOk;
}

bool GdipImageAttributes::Create() {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpImageAttributes* out = Handle();
    const int status = GDIP_CALL(GdipCreateImageAttributes, &out);
    // Whatever GDI+ left in out is stored, whatever the status.
    SetNative(out);
    return status == kGdipOk;
}

bool GdipImageAttributes::Clone(GdipImageAttributes& target) const {
    Gdiplus::GpImageAttributes* out = nullptr;
    const int status = GDIP_CALL(GdipCloneImageAttributes, Handle(), &out);
    // The target takes the returned handle, which stays null if GDI+ wrote none.
    target.SetNative(out);
    return status == kGdipOk;
}

bool GdipImageAttributes::SetToIdentity(int type) {
    return GDIP_CALL(GdipSetImageAttributesToIdentity, Handle(), type) == kGdipOk;
}

bool GdipImageAttributes::Reset(int type) { return GDIP_CALL(GdipResetImageAttributes, Handle(), type) == kGdipOk; }

bool GdipImageAttributes::SetThreshold(float threshold, int type) {
    return GDIP_CALL(GdipSetImageAttributesThreshold, Handle(), type, TRUE, threshold) == kGdipOk;
}

bool GdipImageAttributes::ClearThreshold(int type) {
    // With the enable flag FALSE, the threshold for that type is switched off; the 0.0f only fills
    // the argument slot, as do the zero values in the other Clear methods.
    return GDIP_CALL(GdipSetImageAttributesThreshold, Handle(), type, FALSE, 0.0f) == kGdipOk;
}

bool GdipImageAttributes::SetNoOp(int type) {
    return GDIP_CALL(GdipSetImageAttributesNoOp, Handle(), type, TRUE) == kGdipOk;
}

bool GdipImageAttributes::ClearNoOp(int type) {
    return GDIP_CALL(GdipSetImageAttributesNoOp, Handle(), type, FALSE) == kGdipOk;
}

bool GdipImageAttributes::SetGamma(float gamma, int type) {
    return GDIP_CALL(GdipSetImageAttributesGamma, Handle(), type, TRUE, gamma) == kGdipOk;
}

bool GdipImageAttributes::ClearGamma(int type) {
    return GDIP_CALL(GdipSetImageAttributesGamma, Handle(), type, FALSE, 0.0f) == kGdipOk;
}

bool GdipImageAttributes::SetColorKeys(std::uint32_t low, std::uint32_t high, int type) {
    return GDIP_CALL(GdipSetImageAttributesColorKeys, Handle(), type, TRUE, low, high) == kGdipOk;
}

bool GdipImageAttributes::ClearColorKeys(int type) {
    return GDIP_CALL(GdipSetImageAttributesColorKeys, Handle(), type, FALSE, 0u, 0u) == kGdipOk;
}

bool GdipImageAttributes::SetOutputChannel(int channelFlags, int type) {
    return GDIP_CALL(GdipSetImageAttributesOutputChannel, Handle(), type, TRUE, channelFlags) == kGdipOk;
}

bool GdipImageAttributes::ClearOutputChannel(int type) {
    return GDIP_CALL(GdipSetImageAttributesOutputChannel, Handle(), type, FALSE, 0) == kGdipOk;
}

bool GdipImageAttributes::SetOutputChannelColorProfile(const Text& fileName, int type) {
    // name owns the wide copy of the file name and outlives the call, because WideChars points
    // into it.
    const Bytes name = AnsiToWide(fileName);
    return GDIP_CALL(GdipSetImageAttributesOutputChannelColorProfile, Handle(), type, TRUE, WideChars(name)) ==
           kGdipOk;
}

bool GdipImageAttributes::ClearOutputChannelColorProfile(int type) {
    return GDIP_CALL(GdipSetImageAttributesOutputChannelColorProfile, Handle(), type, FALSE, L"") == kGdipOk;
}

bool GdipImageAttributes::SetRemapTable(std::span<const ColorMapRecord> table, int type) {
    // An empty span goes to GDI+ as a null pointer with count 0.
    return GDIP_CALL(GdipSetImageAttributesRemapTable, Handle(), type, TRUE, static_cast<UINT>(table.size()),
                     table.empty() ? nullptr : reinterpret_cast<const Gdiplus::ColorMap*>(table.data())) == kGdipOk;
}

bool GdipImageAttributes::ClearRemapTable(int type) {
    return GDIP_CALL(GdipSetImageAttributesRemapTable, Handle(), type, FALSE, 0u, nullptr) == kGdipOk;
}

bool GdipImageAttributes::SetWrapMode(int wrapMode, std::uint32_t colour) {
    // No type is taken here; the last argument, FALSE, is GDI+'s clamp flag, and colour is the
    // border colour used by clamping wrap modes.
    return GDIP_CALL(GdipSetImageAttributesWrapMode, Handle(), wrapMode, colour, FALSE) == kGdipOk;
}

bool GdipImageAttributes::GetAdjustedPalette(PaletteRecord& palette, int type) const {
    std::vector<std::uint32_t> block = PaletteBlock(palette);
    if (block.empty()) {
        // A rejected record never reaches GDI+; the failure is reported through gdipLastStatus as
        // an invalid parameter.
        gdipLastStatus.store(kGdipInvalidParameter, std::memory_order_relaxed);
        return false;
    }
    // The block has GDI+'s palette layout (flags, count, entries), so GDI+ reads and rewrites it
    // in place.
    auto* colours = reinterpret_cast<Gdiplus::ColorPalette*>(block.data());
    const int status = GDIP_CALL(GdipGetImageAttributesAdjustedPalette, Handle(), colours, type);
    // GDI+ may not enlarge the palette; never read past the block.
    const std::size_t count = std::min<std::size_t>(block[1], block.size() - 2);
    // The block is read back even when the call fails, so a block GDI+ left untouched returns the
    // record's own values. Example: Count 3 with five entries gives count min(3, 3) = 3; Entries
    // keeps size 5, and only its first three are overwritten.
    palette.Flags = static_cast<int>(block[0]);
    palette.Count = static_cast<int>(count);
    palette.Entries.resize(std::max(palette.Entries.size(), count));
    std::copy(block.begin() + 2, block.begin() + 2 + static_cast<long>(count), palette.Entries.begin());
    return status == kGdipOk;
}

bool GdipImageAttributes::SetColorMatrix(const ColorMatrix25& colour, const ColorMatrix25* grey, int flags, int type) {
    return GDIP_CALL(GdipSetImageAttributesColorMatrix, Handle(), type, TRUE,
                     reinterpret_cast<const Gdiplus::ColorMatrix*>(colour.data()),
                     grey ? reinterpret_cast<const Gdiplus::ColorMatrix*>(grey->data()) : nullptr, flags) == kGdipOk;
}

bool GdipImageAttributes::ClearColorMatrix(int type) {
    return GDIP_CALL(GdipSetImageAttributesColorMatrix, Handle(), type, FALSE, nullptr, nullptr, 0) == kGdipOk;
}
