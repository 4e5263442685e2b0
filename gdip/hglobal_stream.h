#pragma once
// A COM memory stream over a movable global block, the road by which image bytes reach GDI+
// and encoded images come back as bytes.
//
// The stream owns its block (delete-on-release): GDI+ keeps its own reference to a stream an
// image was loaded from and may keep reading it after this object lets go, so the block must
// live exactly as long as the last reference to the stream.

#include <windows.h>
#include <objidl.h>

#include <optional>

#include "platform/values.h"

class HGlobalStream {
public:
    HGlobalStream() = default;
    virtual ~HGlobalStream() { Release(); }
    HGlobalStream(const HGlobalStream&) = delete;
    HGlobalStream& operator=(const HGlobalStream&) = delete;

    // Replaces whatever this object held by a fresh stream holding `bytes`. With `size`, the
    // stream is that many bytes long: fewer bytes are copied, or the rest stays zero. Answers the
    // stream (this object keeps the reference), or null when it could not be made.
    virtual IStream* CreateFromBytes(ByteView bytes, std::optional<int> size = std::nullopt);
    // Gives up this object's reference to the stream; the block goes with the last reference.
    virtual void Release() noexcept;
    // The stream's length in bytes (0 without a stream).
    virtual int GetSize() const;
    // The stream, without a further reference.
    virtual IStream* GetStream() const noexcept { return stream_; }
    // The global block behind the stream (null without one); it belongs to the stream.
    virtual HGLOBAL GetHGlobal() const;
    // Takes over the caller's reference to a stream made elsewhere (which must own its block);
    // answers true when a global block stands behind it.
    virtual bool Attach(IStream* stream);
    // A copy of the stream's content, whatever its position (empty without a stream).
    virtual Bytes GetBytes() const;

private:
    IStream* stream_ = nullptr;
};
