/*
 * Wraps a GDI+ image handle: it loads images from files or from bytes held in the wrapper's own
 * memory stream, saves them through an encoder found by format GUID text, and reads or changes
 * metadata, frames and palette. GUIDs travel as braced text and are turned back into GUID structs
 * only at each GDI+ call. Encoder parameters, property items and palettes are repacked between the
 * wrapper's records and the flat buffers GDI+ reads or fills. Every buffer GDI+ fills is sized by
 * a preceding size query, and reads from it are clipped to that size.
 */
#include "gdip/gdip_image.h"

#include <algorithm>
#include <cstring>


namespace {

// Bytes of one value of a GDI+ encoder value type; 0 for types whose size is unknown.
std::size_t EncoderValueSize(int type) {
    // Each case gives the bytes of a single value, so a parameter of type 5 with 2 values needs 16
    // bytes of Value.
    switch (type) {
        case 1: case 2: case 7: return 1;
        case 3: return 2;
        case 4: return 4;
        case 5: case 6: return 8;
        case 8: return 16;
        default: return 0;
    }
}

// The parameters as GDI+'s block: count, then one 28-byte parameter per element; the values
// stay in the records' own arrays. Refuses (status 2) a count beyond the elements, or a value
// array shorter than its values, so GDI+ never reads past them.
bool MarshalParams(const EncoderParams& params, std::vector<std::uint8_t>& block) {
    // The header count comes from params.Count, not from the vector size, so callers may declare
    // fewer parameters than they store.
    if (!CountFits(params.Count, params.Params.size())) return false;
    // Every record is validated before anything is written. For example, type 4 with
    // NumberOfValues 3 needs 12 bytes, so an 8-byte Value is refused; a type with no known size is
    // always refused.
    for (const EncoderParam& param : params.Params) {
        const std::size_t size = EncoderValueSize(param.Type);
        if (param.NumberOfValues < 0 || size == 0 ||
            static_cast<std::size_t>(param.NumberOfValues) * size > param.Value.size()) {
            gdipLastStatus.store(kGdipInvalidParameter, std::memory_order_relaxed);
            return false;
        }
    }
    // Zero-filled so any field left unset reads as zero. The records are copied in with memcpy
    // because the byte vector gives no alignment for them.
    block.assign(sizeof(UINT) + params.Params.size() * sizeof(Gdiplus::EncoderParameter), 0);
    const UINT count = static_cast<UINT>(params.Count);
    std::memcpy(block.data(), &count, sizeof count);
    auto* out = reinterpret_cast<Gdiplus::EncoderParameter*>(block.data() + sizeof(UINT));
    for (const EncoderParam& param : params.Params) {
        Gdiplus::EncoderParameter p{};
        p.Guid = TextToGuid(param.Guid);
        p.NumberOfValues = static_cast<ULONG>(param.NumberOfValues);
        p.Type = static_cast<ULONG>(param.Type);
        // The value pointer aims into the caller's own vector, so the block is only usable while
        // params lives unchanged.
        p.Value = param.Value.empty() ? nullptr : const_cast<std::uint8_t*>(param.Value.data());
        std::memcpy(out++, &p, sizeof p);
    }
    return true;
}

// The block for GDI+ (null when no parameters were given); false when they were refused.
bool ParamsBlock(const EncoderParams* params, std::vector<std::uint8_t>& block, const Gdiplus::EncoderParameters*& out) {
    // Cleared first so a refusal never leaves a pointer into a stale block.
    out = nullptr;
    // No parameters is not an error: GDI+ then receives a null block and uses its defaults.
    if (!params) return true;
    if (!MarshalParams(*params, block)) return false;
    // The pointer aims into block, so block must outlive the GDI+ call it is passed to.
    out = reinterpret_cast<const Gdiplus::EncoderParameters*>(block.data());
    return true;
}

}  // namespace

Text GuidToText(const GUID& guid) {
    // 39 wide characters hold the 38 of a braced GUID plus the terminator.
    wchar_t text[39] = {};
    StringFromGUID2(guid, text, 39);
    return WideToAnsi(text);
}

GUID TextToGuid(const Text& text) {
    GUID guid{};
    const Bytes wide = AnsiToWide(text);
    // Both empty text and text that fails to parse yield the all-zero GUID, which matches no
    // encoder or format.
    if (wide.empty() || FAILED(CLSIDFromString(reinterpret_cast<LPCOLESTR>(wide.data()), &guid))) return GUID{};
    return guid;
}

int ListImageEncoders(std::vector<EncoderInfo>& encoders) {
    UINT count = 0, size = 0;
    if (GDIP_CALL(GdipGetImageEncodersSize, &count, &size) != kGdipOk) return 0;
    encoders.assign(count, EncoderInfo{});
    // The reported size covers the records followed by their strings and signatures; when it
    // cannot even hold the records, the count is returned with default-filled entries.
    if (count == 0 || size < count * sizeof(Gdiplus::ImageCodecInfo)) return static_cast<int>(count);
    // ImageCodecInfo records hold pointers, so the buffer keeps their alignment.
    std::vector<std::uint64_t> buffer((size + 7) / 8, 0);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    GDIP_CALL(GdipGetImageEncoders, count, size, codecs);
    for (UINT i = 0; i < count; ++i) {
        const Gdiplus::ImageCodecInfo& codec = codecs[i];
        EncoderInfo& info = encoders[i];
        // Strings and signature bytes point into buffer, so each is copied out before buffer is
        // freed on return.
        info.Clsid = GuidToText(codec.Clsid);
        info.FormatId = GuidToText(codec.FormatID);
        info.CodecName = WideToAnsi(codec.CodecName);
        info.DllName = WideToAnsi(codec.DllName);
        info.FormatDescription = WideToAnsi(codec.FormatDescription);
        info.FilenameExtension = WideToAnsi(codec.FilenameExtension);
        info.MimeType = WideToAnsi(codec.MimeType);
        info.Flags = static_cast<int>(codec.Flags);
        info.Version = static_cast<int>(codec.Version);
        info.SigCount = static_cast<int>(codec.SigCount);
        info.SigSize = static_cast<int>(codec.SigSize);
        // One signature and mask block holds SigCount patterns of SigSize bytes each, for example
        // 2 patterns of 8 bytes give 16 bytes.
        const std::size_t sigBytes = static_cast<std::size_t>(codec.SigCount) * codec.SigSize;
        if (codec.SigPattern) info.SigPattern.assign(codec.SigPattern, codec.SigPattern + sigBytes);
        if (codec.SigMask) info.SigMask.assign(codec.SigMask, codec.SigMask + sigBytes);
    }
    return static_cast<int>(count);
}

Text FindEncoderClsid(const Text& format) {
    std::vector<EncoderInfo> encoders;
    ListImageEncoders(encoders);
    for (const EncoderInfo& info : encoders) {
        // The comparison is exact text, so a format GUID must use the same braces and letter case
        // as GuidToText produces; the first matching encoder wins.
        if (info.FormatId == format) return info.Clsid;
    }
    return {};
}

void GdipImage::TakeAll(GdipImage& other) noexcept {
    // The memory stream moves with the image decoded from it.
    if (IStream* stream = other.stream_.GetStream()) {
        // The reference is added before the other side releases its own, so the stream's count
        // never falls to zero between the two calls.
        stream->AddRef();
        stream_.Attach(stream);
        other.stream_.Release();
    } else {
        // When the other image has no stream, this one drops its own so no unrelated stream stays
        // attached.
        stream_.Release();
    }
    TakeFrom(other);
}

bool GdipImage::Dispose() {
    // An empty wrapper answers false and leaves its stream untouched.
    if (IsEmpty()) return false;
    const int status = GDIP_CALL(GdipDisposeImage, ImageHandle());
    SetNative(nullptr);
    // The stream is let go only after the image is disposed, because GDI+ may read from it for as
    // long as the image exists.
    stream_.Release();
    return status == kGdipOk;
}

bool GdipImage::LoadFromFile(const Text& fileName, bool colourManagement) {
    return LoadFromFileWide(AnsiToWide(fileName), colourManagement);
}

bool GdipImage::LoadFromFileWide(const Bytes& fileName, bool colourManagement) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpImage* out = ImageHandle();
    const int status = colourManagement ? GDIP_CALL(GdipLoadImageFromFileICM, WideChars(fileName), &out)
                                        : GDIP_CALL(GdipLoadImageFromFile, WideChars(fileName), &out);
    // The handle is stored whatever the status, so a failed load leaves whatever GDI+ wrote to
    // out.
    SetNative(out);
    return status == kGdipOk;
}

bool GdipImage::LoadFromBytes(ByteView bytes, bool colourManagement) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    // The stream stays in stream_ after the call because the decoded image keeps reading from it.
    IStream* stream = stream_.CreateFromBytes(bytes);
    Gdiplus::GpImage* out = ImageHandle();
    const int status = colourManagement ? GDIP_CALL(GdipLoadImageFromStreamICM, stream, &out)
                                        : GDIP_CALL(GdipLoadImageFromStream, stream, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipImage::Clone(GdipImage& target) const {
    Gdiplus::GpImage* out = nullptr;
    const int status = GDIP_CALL(GdipCloneImage, ImageHandle(), &out);
    // The target takes the new handle; on failure out stays null.
    target.SetNative(out);
    return status == kGdipOk;
}

bool GdipImage::SaveToFile(const Text& fileName, const std::optional<Text>& format, const EncoderParams* params) const {
    const Bytes wide = AnsiToWide(fileName);
    // The raw format is filled in here, so the BMP default of the wide variant only applies when
    // it is called directly. For example, a PNG-loaded image saved with no format goes to the PNG
    // encoder.
    return SaveToFileWide(wide, format ? *format : GetRawFormat(), params);
}

bool GdipImage::SaveToFileWide(const Bytes& fileName, const std::optional<Text>& format,
                               const EncoderParams* params) const {
    // An unknown format yields an empty class id text and so the all-zero GUID; the GDI+ status
    // then decides the result.
    const GUID clsid = TextToGuid(FindEncoderClsid(format ? *format : Text(kImageFormatBmp)));
    std::vector<std::uint8_t> block;
    const Gdiplus::EncoderParameters* encoderParams = nullptr;
    if (!ParamsBlock(params, block, encoderParams)) return false;
    return GDIP_CALL(GdipSaveImageToFile, ImageHandle(), WideChars(fileName), &clsid, encoderParams) == kGdipOk;
}

Bytes GdipImage::SaveToBytes(const std::optional<Text>& format, const EncoderParams* params) const {
    const GUID clsid = TextToGuid(FindEncoderClsid(format ? *format : GetRawFormat()));
    std::vector<std::uint8_t> block;
    const Gdiplus::EncoderParameters* encoderParams = nullptr;
    // block must stay alive until after the save, since encoderParams points into it.
    if (!ParamsBlock(params, block, encoderParams)) return {};
    HGlobalStream target;
    // The encoder writes into this empty memory stream, and its bytes are read out only after a
    // successful save.
    IStream* stream = target.CreateFromBytes({});
    if (GDIP_CALL(GdipSaveImageToStream, ImageHandle(), stream, &clsid, encoderParams) != kGdipOk) return {};
    return target.GetBytes();
}

bool GdipImage::SaveAdd(const EncoderParams& params) {
    std::vector<std::uint8_t> block;
    const Gdiplus::EncoderParameters* encoderParams = nullptr;
    // params is a reference here, so GDI+ always receives a parameter block and never its
    // defaults.
    if (!ParamsBlock(&params, block, encoderParams)) return false;
    return GDIP_CALL(GdipSaveAdd, ImageHandle(), encoderParams) == kGdipOk;
}

bool GdipImage::SaveAddImage(const GdipObject& image, const EncoderParams& params) {
    std::vector<std::uint8_t> block;
    const Gdiplus::EncoderParameters* encoderParams = nullptr;
    if (!ParamsBlock(&params, block, encoderParams)) return false;
    return GDIP_CALL(GdipSaveAddImage, ImageHandle(), NativeOf<Gdiplus::GpImage>(image), encoderParams) == kGdipOk;
}

bool GdipImage::GetEncoderParameterList(const Text& format, EncoderParams& params) const {
    const GUID clsid = TextToGuid(FindEncoderClsid(format));
    UINT size = 0;
    if (GDIP_CALL(GdipGetEncoderParameterListSize, ImageHandle(), &clsid, &size) != kGdipOk) return false;
    // A list smaller than its count header cannot be read.
    if (size < sizeof(UINT)) return false;
    std::vector<std::uint64_t> buffer((size + 7) / 8, 0);
    auto* list = reinterpret_cast<Gdiplus::EncoderParameters*>(buffer.data());
    if (GDIP_CALL(GdipGetEncoderParameterList, ImageHandle(), &clsid, size, list) != kGdipOk) return false;
    // Never more parameters than the buffer holds.
    const std::size_t fits = (size - sizeof(UINT)) / sizeof(Gdiplus::EncoderParameter);
    const std::size_t count = std::min<std::size_t>(list->Count, fits);
    params.Count = static_cast<int>(count);
    params.Params.assign(count, EncoderParam{});
    for (std::size_t i = 0; i < count; ++i) {
        const Gdiplus::EncoderParameter& p = list->Parameter[i];
        EncoderParam& param = params.Params[i];
        param.Guid = GuidToText(p.Guid);
        param.NumberOfValues = static_cast<int>(p.NumberOfValues);
        param.Type = static_cast<int>(p.Type);
        const std::size_t valueSize = EncoderValueSize(param.Type);
        // Values are copied out of buffer before it is freed. A type with no known size keeps its
        // NumberOfValues but gets an empty Value.
        if (p.Value && valueSize > 0) {
            const auto* values = static_cast<const std::uint8_t*>(p.Value);
            param.Value.assign(values, values + static_cast<std::size_t>(p.NumberOfValues) * valueSize);
        }
    }
    return true;
}

Text GdipImage::GetRawFormat() const {
    GUID format{};
    // The status is not checked; on failure format stays zero and its text is returned.
    GDIP_CALL(GdipGetImageRawFormat, ImageHandle(), &format);
    return GuidToText(format);
}

RectF GdipImage::GetBounds(int& unit) const {
    RectF bounds;
    // unit is in and out: its value is passed in and GDI+ overwrites it with the unit of the
    // bounds.
    Gdiplus::Unit gpUnit = Gdiplus::Unit(unit);
    GDIP_CALL(GdipGetImageBounds, ImageHandle(), RecordOf(bounds), &gpUnit);
    unit = static_cast<int>(gpUnit);
    return bounds;
}

SizeF GdipImage::GetDimension() const {
    SizeF size;
    GDIP_CALL(GdipGetImageDimension, ImageHandle(), &size.width, &size.height);
    return size;
}

int GdipImage::GetType() const {
    Gdiplus::ImageType type = Gdiplus::ImageType(0);
    GDIP_CALL(GdipGetImageType, ImageHandle(), &type);
    return static_cast<int>(type);
}

int GdipImage::GetWidth() const {
    UINT width = 0;
    // Each getter starts from zero, so a failed call answers 0.
    GDIP_CALL(GdipGetImageWidth, ImageHandle(), &width);
    return static_cast<int>(width);
}

int GdipImage::GetHeight() const {
    UINT height = 0;
    GDIP_CALL(GdipGetImageHeight, ImageHandle(), &height);
    return static_cast<int>(height);
}

float GdipImage::GetHorizontalResolution() const {
    Gdiplus::REAL resolution = 0;
    GDIP_CALL(GdipGetImageHorizontalResolution, ImageHandle(), &resolution);
    return resolution;
}

float GdipImage::GetVerticalResolution() const {
    Gdiplus::REAL resolution = 0;
    GDIP_CALL(GdipGetImageVerticalResolution, ImageHandle(), &resolution);
    return resolution;
}

int GdipImage::GetFlags() const {
    UINT flags = 0;
    GDIP_CALL(GdipGetImageFlags, ImageHandle(), &flags);
    return static_cast<int>(flags);
}

int GdipImage::GetPixelFormat() const {
    Gdiplus::PixelFormat format = 0;
    GDIP_CALL(GdipGetImagePixelFormat, ImageHandle(), &format);
    return static_cast<int>(format);
}

bool GdipImage::GetThumbnail(int width, int height, GdipImage& target) const {
    Gdiplus::GpImage* out = nullptr;
    // Negative sizes turn into large unsigned values when cast. No abort callback or its data is
    // passed.
    const int status = GDIP_CALL(GdipGetImageThumbnail, ImageHandle(), static_cast<UINT>(width),
                                 static_cast<UINT>(height), &out, nullptr, nullptr);
    target.SetNative(out);
    return status == kGdipOk;
}

int GdipImage::GetFrameCount(const Text& dimension) const {
    const GUID guid = TextToGuid(dimension);
    UINT count = 0;
    GDIP_CALL(GdipImageGetFrameCount, ImageHandle(), &guid, &count);
    return static_cast<int>(count);
}

bool GdipImage::GetFrameDimensionsList(std::vector<Text>& dimensions) const {
    UINT count = 0;
    if (GDIP_CALL(GdipImageGetFrameDimensionsCount, ImageHandle(), &count) != kGdipOk) return false;
    dimensions.assign(count, Text{});
    std::vector<GUID> guids(count);
    GUID none{};
    const int status =
        GDIP_CALL(GdipImageGetFrameDimensionsList, ImageHandle(), guids.empty() ? &none : guids.data(), count);
    // The texts are filled even when the call failed, then as the all-zero GUID text.
    for (UINT i = 0; i < count; ++i) dimensions[i] = GuidToText(guids[i]);
    return status == kGdipOk;
}

bool GdipImage::SelectActiveFrame(const Text& dimension, int index) {
    const GUID guid = TextToGuid(dimension);
    return GDIP_CALL(GdipImageSelectActiveFrame, ImageHandle(), &guid, static_cast<UINT>(index)) == kGdipOk;
}

bool GdipImage::GetFrameDelays(std::vector<int>& delays) const {
    PropertyItemRecord item;
    if (!GetPropertyItem(0x5100, item)) return false;
    // A negative Length counts as 0, and the smaller of Length and the copied bytes is used, so
    // Length 10 with 12 bytes gives 2 delays.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(item.Length, 0)), item.Value.size()) / 4;
    delays.assign(n, 0);
    // Each delay is read as 4 bytes in host byte order.
    if (n > 0) std::memcpy(delays.data(), item.Value.data(), n * 4);
    return true;
}

bool GdipImage::GetPropertyItem(int tag, PropertyItemRecord& item) const {
    UINT size = 0;
    if (GDIP_CALL(GdipGetPropertyItemSize, ImageHandle(), static_cast<PROPID>(tag), &size) != kGdipOk) return false;
    // A size too small for the item header cannot hold an item.
    if (size < sizeof(Gdiplus::PropertyItem)) return false;
    // Zero-filled, so if the call fails the value pointer stays null and item.Value ends up empty.
    std::vector<std::uint64_t> buffer((size + 7) / 8, 0);
    auto* raw = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
    const int status = GDIP_CALL(GdipGetPropertyItem, ImageHandle(), static_cast<PROPID>(tag), size, raw);
    item.Id = static_cast<int>(raw->id);
    item.Type = raw->type;  // a 16-bit field: the bytes after it are padding
    // The value is where the item points; read only what lies inside the buffer.
    const auto* begin = reinterpret_cast<const std::uint8_t*>(buffer.data());
    const auto* end = begin + size;
    const auto* value = static_cast<const std::uint8_t*>(raw->value);
    item.Value.clear();
    // GDI+ normally places the value after the header in the same buffer; a pointer outside it is
    // ignored rather than read.
    if (value && value >= begin && value <= end) {
        const std::size_t n = std::min<std::size_t>(raw->length, static_cast<std::size_t>(end - value));
        item.Value.assign(value, value + n);
    }
    // Length reports the bytes actually copied, not the length GDI+ claimed.
    item.Length = static_cast<int>(item.Value.size());
    return status == kGdipOk;
}

bool GdipImage::SetPropertyItem(const PropertyItemRecord& item) {
    // Refuses a Length that the stored bytes cannot back.
    if (!CountFits(item.Length, item.Value.size())) return false;
    Gdiplus::PropertyItem raw{};
    raw.id = static_cast<PROPID>(item.Id);
    raw.length = static_cast<ULONG>(item.Length);
    raw.type = static_cast<WORD>(item.Type);
    // The value pointer aims into the caller's vector, so GDI+ reads it during this call only.
    raw.value = item.Value.empty() ? nullptr : const_cast<std::uint8_t*>(item.Value.data());
    return GDIP_CALL(GdipSetPropertyItem, ImageHandle(), &raw) == kGdipOk;
}

bool GdipImage::RemovePropertyItem(int tag) {
    return GDIP_CALL(GdipRemovePropertyItem, ImageHandle(), static_cast<PROPID>(tag)) == kGdipOk;
}

int GdipImage::GetPropertyIdList(std::vector<int>& ids) const {
    UINT count = 0;
    if (GDIP_CALL(GdipGetPropertyCount, ImageHandle(), &count) != kGdipOk) return 0;
    std::vector<PROPID> list(count, 0);
    ids.assign(count, 0);
    // A zero count skips the list call entirely.
    if (count > 0) {
        GDIP_CALL(GdipGetPropertyIdList, ImageHandle(), count, list.data());
        std::copy(list.begin(), list.end(), ids.begin());
    }
    return static_cast<int>(count);
}

bool GdipImage::RotateFlip(int type) { return GDIP_CALL(GdipImageRotateFlip, ImageHandle(), type) == kGdipOk; }

bool GdipImage::GetPalette(PaletteRecord& palette) const {
    INT size = 0;
    if (GDIP_CALL(GdipGetImagePaletteSize, ImageHandle(), &size) != kGdipOk) return false;
    if (size < 8) return false;
    // The block is read as 32-bit words: flags, count, then one colour per word. It is rounded up,
    // so 1030 bytes become 258 words.
    std::vector<std::uint32_t> block((static_cast<std::size_t>(size) + 3) / 4, 0);
    if (GDIP_CALL(GdipGetImagePalette, ImageHandle(), reinterpret_cast<Gdiplus::ColorPalette*>(block.data()), size) !=
        kGdipOk) {
        return false;
    }
    // Never more entries than the block holds.
    const std::size_t count = std::min<std::size_t>(block[1], block.size() - 2);
    palette.Flags = static_cast<int>(block[0]);
    palette.Count = static_cast<int>(count);
    palette.Entries.assign(block.begin() + 2, block.begin() + 2 + static_cast<long>(count));
    return true;
}

bool GdipImage::SetPalette(const PaletteRecord& palette) {
    const std::vector<std::uint32_t> block = PaletteBlock(palette);
    // An empty block marks records that cannot be packed; the invalid-parameter status is recorded
    // so a caller's status check sees why.
    if (block.empty()) {
        gdipLastStatus.store(kGdipInvalidParameter, std::memory_order_relaxed);
        return false;
    }
    return GDIP_CALL(GdipSetImagePalette, ImageHandle(), reinterpret_cast<const Gdiplus::ColorPalette*>(block.data())) ==
           kGdipOk;
}
