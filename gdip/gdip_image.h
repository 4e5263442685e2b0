#pragma once
// A GDI+ image: how artwork becomes drawable (from bytes through the wrapper's own memory
// stream, or from a file), encoded back to bytes or files, and its size, format, frames,
// property items and palette. Image formats and encoders are named by braced upper-case GUID
// text, compared byte for byte.

#include <optional>
#include <vector>

#include "gdip/gdip_base.h"
#include "gdip/gdip_image_records.h"
#include "gdip/hglobal_stream.h"

// Image-format GUID texts of GDI+.
inline constexpr char kImageFormatPng[] = "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}";
inline constexpr char kImageFormatBmp[] = "{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}";
inline constexpr char kImageFormatIcon[] = "{B96B3CB5-0728-11D3-9D7B-0000F81EF32E}";
// The frame dimension of animations.
inline constexpr char kFrameDimensionTime[] = "{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}";

// 16 GUID bytes as braced upper-case text.
Text GuidToText(const GUID& guid);
// Braced GUID text to its 16 bytes; all zero when the text does not parse.
GUID TextToGuid(const Text& text);
// Replaces `encoders` by the installed encoders; answers their number (0, list untouched, when
// GDI+ cannot list them).
int ListImageEncoders(std::vector<EncoderInfo>& encoders);
// The class id text of the encoder for that format text; empty when none matches.
Text FindEncoderClsid(const Text& format);

class GdipImage : public GdipObject {
public:
    GdipImage() = default;
    GdipImage(GdipImage&& other) noexcept { TakeAll(other); }
    GdipImage& operator=(GdipImage&& other) noexcept {
        if (this != &other) {
            Dispose();
            TakeAll(other);
        }
        return *this;
    }
    ~GdipImage() override { Dispose(); }

    // Disposes of the image, then lets go of its memory stream.
    bool Dispose();
    bool LoadFromFile(const Text& fileName, bool colourManagement = false);
    bool LoadFromFileWide(const Bytes& fileName, bool colourManagement = false);
    // Copies the bytes into this wrapper's own stream (kept for the image's life) and decodes.
    bool LoadFromBytes(ByteView bytes, bool colourManagement = false);
    bool Clone(GdipImage& target) const;
    // Format omitted: the image's own raw format.
    bool SaveToFile(const Text& fileName, const std::optional<Text>& format = std::nullopt,
                    const EncoderParams* params = nullptr) const;
    // Format omitted: BMP.
    bool SaveToFileWide(const Bytes& fileName, const std::optional<Text>& format = std::nullopt,
                        const EncoderParams* params = nullptr) const;
    // The encoded image; empty when the save fails. Format omitted: the image's raw format.
    Bytes SaveToBytes(const std::optional<Text>& format = std::nullopt, const EncoderParams* params = nullptr) const;
    bool SaveAdd(const EncoderParams& params);
    bool SaveAddImage(const GdipObject& image, const EncoderParams& params);
    bool GetEncoderParameterList(const Text& format, EncoderParams& params) const;
    // The all-zero GUID text when the format cannot be read.
    Text GetRawFormat() const;
    RectF GetBounds(int& unit) const;
    SizeF GetDimension() const;
    int GetType() const;
    int GetWidth() const;
    int GetHeight() const;
    float GetHorizontalResolution() const;
    float GetVerticalResolution() const;
    int GetFlags() const;
    int GetPixelFormat() const;
    bool GetThumbnail(int width, int height, GdipImage& target) const;
    int GetFrameCount(const Text& dimension) const;
    bool GetFrameDimensionsList(std::vector<Text>& dimensions) const;
    bool SelectActiveFrame(const Text& dimension, int index);
    // One delay (hundredths of a second) per frame; false, list untouched, without that property.
    bool GetFrameDelays(std::vector<int>& delays) const;
    bool GetPropertyItem(int tag, PropertyItemRecord& item) const;
    bool SetPropertyItem(const PropertyItemRecord& item);
    bool RemovePropertyItem(int tag);
    int GetPropertyIdList(std::vector<int>& ids) const;
    bool RotateFlip(int type);
    bool GetPalette(PaletteRecord& palette) const;
    bool SetPalette(const PaletteRecord& palette);

protected:
    Gdiplus::GpImage* ImageHandle() const noexcept { return Typed<Gdiplus::GpImage>(); }
    // The memory stream the current image was decoded from (if any).
    HGlobalStream stream_;

private:
    void TakeAll(GdipImage& other) noexcept;
};
