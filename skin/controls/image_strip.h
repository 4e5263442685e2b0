#pragma once
// ImageStrip: one strip image turned into an ordered, 1-based list of separate images, each kept
// as encoded bytes with its width and height. Strips are cut at separator columns (one-pixel
// columns in the strip's separator colour, looked for in pixel row 2; column 0 always belongs to
// the first image), or in frames of one width or height, or built image by image. Cut images are
// cloned out as 32-bit ARGB and re-encoded as PNG: separator pixels never reach an image and no
// pixel is changed or made transparent.
//
// The strip is a value: copying it copies every entry and its bytes.

#include <cstdint>
#include <vector>

#include "platform/values.h"

struct ImageStripEntry {
    Bytes bytes;  // PNG for cut images; the caller's bytes unchanged for Add
    int width = 0;
    int height = 0;
};

class ImageStrip {
public:
    // Windows colour 0x00BBGGRR of separator columns when a load names none.
    static constexpr std::uint32_t kDefaultSeparator = 0xFF00FF;

    // Empties the strip, keeps the separator colour and cuts the bytes at it; answers the count
    // (0 for empty bytes).
    int Load(ByteView bytes, std::uint32_t separatorColour = kDefaultSeparator);
    // Appends the images between separator columns (earlier entries stay); total width and height
    // become the strip's size. Answers the count; 0, nothing changed, for empty bytes.
    int Cut(ByteView bytes);
    // Empties the strip, then cuts frames of `frameWidth` from left to right (a last frame that
    // reaches past the edge is an entry with empty bytes). With `addMarkers`, each frame gets
    // magenta nine-slice markers through its middle. A frame width below 1 cuts nothing.
    int CutHorizontal(ByteView bytes, int frameWidth, bool addMarkers = false);
    // The same from top to bottom in frames of `frameHeight`.
    int CutVertical(ByteView bytes, int frameHeight, bool addMarkers = false);
    // Appends the bytes unchanged with the image's size (0 x 0 when they do not decode); the total
    // width grows by the image width. Answers the new count; 0, nothing changed, for empty bytes.
    int Add(ByteView bytes);
    // Drops entry `index`: the count, the total width and the height shrink by one entry. False for
    // an index out of range.
    bool Remove(int index);

    // A copy of entry `index`'s bytes; empty out of range.
    Bytes ImageBytes(int index) const;
    int Count() const noexcept { return static_cast<int>(entries_.size()); }
    int Width() const noexcept { return totalWidth_; }
    int Height() const noexcept { return height_; }
    // 0 out of range.
    int ImageWidth(int index) const noexcept;
    int ImageHeight(int index) const noexcept;
    std::uint32_t SeparatorColour() const noexcept { return separator_; }

    // Empty, with the default separator colour.
    void Clear();

private:
    const ImageStripEntry* Entry(int index) const noexcept;
    int CutFixed(ByteView bytes, int frameSize, bool horizontal, bool addMarkers);

    int totalWidth_ = 0;
    int height_ = 0;
    std::vector<ImageStripEntry> entries_;
    std::uint32_t separator_ = 0;
};
