#pragma once
// Records the image, bitmap and image-attributes wrappers exchange with their callers.

#include <cstdint>
#include <vector>

#include "platform/values.h"

// One installed image encoder, as GDI+ lists it (GUIDs as braced upper-case text).
struct EncoderInfo {
    Text Clsid;
    Text FormatId;
    Text CodecName;
    Text DllName;
    Text FormatDescription;
    Text FilenameExtension;
    Text MimeType;
    int Flags = 0;
    int Version = 0;
    int SigCount = 0;
    int SigSize = 0;
    Bytes SigPattern;
    Bytes SigMask;
};

// One encoder parameter: its GUID text, how many values of which GDI+ value type, the values.
struct EncoderParam {
    Text Guid;
    int NumberOfValues = 0;
    int Type = 0;
    Bytes Value;
};

// `Count` of the parameters go to GDI+ (it must not exceed the list).
struct EncoderParams {
    int Count = 0;
    std::vector<EncoderParam> Params;
};

struct PropertyItemRecord {
    int Id = 0;
    int Length = 0;
    int Type = 0;
    Bytes Value;
};

struct PaletteRecord {
    int Flags = 0;
    int Count = 0;
    std::vector<std::uint32_t> Entries;
};

struct SizeF {
    float width = 0;
    float height = 0;
};

// GDI+'s bitmap-data layout, filled by a lock.
struct BitmapDataRecord {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::int32_t Stride = 0;
    std::int32_t PixelFormat = 0;
    void* Scan0 = nullptr;
    std::uintptr_t Reserved = 0;
};

// A palette as GDI+'s block (flags, count, entries); empty when `Count` is negative or exceeds
// the entries, so GDI+ never reads past them.
std::vector<std::uint32_t> PaletteBlock(const PaletteRecord& palette);
