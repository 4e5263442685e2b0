#pragma once
// GDI+ image attributes: colour adjustments applied when an image is drawn. A never-created
// wrapper passed to a drawing call stands for no attributes.

#include <array>
#include <span>

#include "gdip/gdip_base.h"
#include "gdip/gdip_image_records.h"

// One entry of a remap table: a colour and the colour it becomes (ARGB).
struct ColorMapRecord {
    std::uint32_t OldColor = 0;
    std::uint32_t NewColor = 0;
};

// 5 x 5 floats, row after row: GDI+'s colour-matrix layout.
using ColorMatrix25 = std::array<float, 25>;

class GdipImageAttributes : public GdipObject {
public:
    GDIP_WRAPPER_MOVES(GdipImageAttributes, Dispose)

    bool Dispose();
    bool Create();
    bool Clone(GdipImageAttributes& target) const;
    bool SetToIdentity(int type);
    bool Reset(int type = 0);
    bool SetThreshold(float threshold, int type = 0);
    bool ClearThreshold(int type = 0);
    bool SetNoOp(int type = 0);
    bool ClearNoOp(int type = 0);
    bool SetGamma(float gamma, int type = 0);
    bool ClearGamma(int type = 0);
    bool SetColorKeys(std::uint32_t low, std::uint32_t high, int type = 0);
    bool ClearColorKeys(int type = 0);
    bool SetOutputChannel(int channelFlags, int type = 0);
    bool ClearOutputChannel(int type = 0);
    bool SetOutputChannelColorProfile(const Text& fileName, int type = 0);
    bool ClearOutputChannelColorProfile(int type = 0);
    bool SetRemapTable(std::span<const ColorMapRecord> table, int type = 0);
    bool ClearRemapTable(int type = 0);
    bool SetWrapMode(int wrapMode, std::uint32_t colour = 0);
    // GDI+ adjusts the palette in place; flags, count and entries come back into the record.
    bool GetAdjustedPalette(PaletteRecord& palette, int type = 0) const;
    // The grey matrix is read by GDI+ only with its alternate-grey flag (2).
    bool SetColorMatrix(const ColorMatrix25& colour, const ColorMatrix25* grey = nullptr, int flags = 0,
                        int type = 0);
    bool ClearColorMatrix(int type = 0);

private:
    Gdiplus::GpImageAttributes* Handle() const noexcept { return Typed<Gdiplus::GpImageAttributes>(); }
};
