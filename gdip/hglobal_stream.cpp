/*
 * Builds, wraps and reads back a COM memory stream whose content lives in a movable global block.
 * CreateFromBytes and Attach both drop any held stream through Release first, then keep one
 * reference in stream_. GetSize, GetHGlobal and GetBytes all read through that one stream, and
 * GetBytes combines the other two to copy out no more than the stream's length.
 */
#include "gdip/hglobal_stream.h"

#include <algorithm>
#include <cstring>

IStream* HGlobalStream::CreateFromBytes(ByteView bytes, std::optional<int> size) {
    Release();
    // A negative size is clamped to 0: size -5 gives n 0, so no block is made and the stream
    // starts empty. With size 10 and 4 bytes, n is 10, 4 bytes are copied and the other 6 stay
    // zero from GMEM_ZEROINIT.
    const std::size_t n = size ? static_cast<std::size_t>(std::max(*size, 0)) : bytes.size();

    HGLOBAL block = nullptr;
    if (n > 0) {
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n);
        if (!block) return nullptr;
        const std::size_t copy = std::min(n, bytes.size());
        if (copy > 0) {
            void* address = GlobalLock(block);
            if (!address) {
                GlobalFree(block);
                return nullptr;
            }
            std::memcpy(address, bytes.data(), copy);
            GlobalUnlock(block);
        }
    }
    // A null block makes the stream allocate an empty one of its own.
    IStream* stream = nullptr;
    // TRUE lets the stream free the block on its last release, but only once creation succeeded,
    // so on failure the block is still this code's to free.
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream)) || !stream) {
        if (block) GlobalFree(block);
        return nullptr;
    }
    // The stream takes its length from the block, which the system may have rounded up.
    ULARGE_INTEGER length;
    length.QuadPart = n;
    stream->SetSize(length);
    stream_ = stream;
    return stream_;
}

void HGlobalStream::Release() noexcept {
    if (!stream_) return;
    IStream* stream = stream_;
    stream_ = nullptr;
    stream->Release();
}

int HGlobalStream::GetSize() const {
    if (!stream_) return 0;
    STATSTG stat{};
    if (FAILED(stream_->Stat(&stat, STATFLAG_NONAME))) return 0;
    // Lengths above 0x7FFFFFFF are reported as 0x7FFFFFFF, so the int result never turns negative.
    return stat.cbSize.QuadPart > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(stat.cbSize.QuadPart);
}

HGLOBAL HGlobalStream::GetHGlobal() const {
    HGLOBAL block = nullptr;
    if (!stream_ || FAILED(GetHGlobalFromStream(stream_, &block))) return nullptr;
    return block;
}

bool HGlobalStream::Attach(IStream* stream) {
    Release();
    stream_ = stream;
    // The stream is kept even when no block stands behind it; the result only reports whether one
    // does.
    return GetHGlobal() != nullptr;
}

Bytes HGlobalStream::GetBytes() const {
    const HGLOBAL block = GetHGlobal();
    if (!block) return {};
    const std::size_t length = static_cast<std::size_t>(GetSize());
    // The block can be larger than the stream's length, and GetSize is capped, so the smaller of
    // the two bounds the copy.
    const std::size_t n = std::min(length, static_cast<std::size_t>(GlobalSize(block)));
    if (n == 0) return {};
    const void* address = GlobalLock(block);
    if (!address) return {};
    Bytes copy(static_cast<const std::uint8_t*>(address), static_cast<const std::uint8_t*>(address) + n);
    GlobalUnlock(block);
    return copy;
}
