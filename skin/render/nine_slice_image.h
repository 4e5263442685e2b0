#pragma once
// NineSliceImage: a skin image of up to four states (normal, hover, pressed, disabled), each cut
// into nine slices at magenta marker pixels when it is loaded and drawn into a destination
// rectangle: corners at their natural size, edges and centre tiled between them. An image without
// markers is drawn whole at its natural size. It also carries two numbers other code reads as skin
// settings: the corner size (frame and shadow rounding) and the border width (shadow width and
// the inset of a layered form's rounded clip).
//
// Markers are opaque magenta pixels (ARGB 0xFFFF00FF) looked for only in pixel row 1 and pixel
// column 1: a marker in row 1 makes its whole column a divider, one in column 1 its whole row. The
// two markers nearest the middle of each axis count; divider columns and rows belong to no slice.
//
// The object is a value: copying it copies every state, its bytes, the destination rectangle and
// the sizes; nothing is shared between two images.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "gdip/gdip_base.h"
#include "platform/values.h"

class GdipGraphics;

// Slice positions in a state's slice list.
enum NineSlicePart : int {
    kSliceTopLeft = 0,
    kSliceBottomLeft = 1,
    kSliceTopRight = 2,
    kSliceBottomRight = 3,
    kSliceLeftEdge = 4,
    kSliceTopEdge = 5,
    kSliceRightEdge = 6,
    kSliceBottomEdge = 7,
    kSliceCentre = 8,
};
inline constexpr int kNineSliceCount = 9;

// The colour of marker pixels, as GDI+ reads them.
inline constexpr std::uint32_t kNineSliceMarker = 0xFFFF00FFu;

// One state: its slices in image pixels, its encoded image and whether it is drawn whole.
struct NineSliceState {
    // Nine slices in NineSlicePart order once cut; empty after a clear. A slice whose width or
    // height is not above 1e-7 is absent.
    std::vector<RectF> slices = std::vector<RectF>(kNineSliceCount);
    Bytes bytes;           // the encoded image (any format GDI+ decodes)
    bool whole = false;    // no markers: the image is drawn whole
};

struct NineSliceSize {
    int width = 0;
    int height = 0;
};

class NineSliceImage {
public:
    static constexpr int kDefaultCornerSize = 10;
    static constexpr int kDefaultBorderWidth = 3;

    NineSliceImage() = default;

    // Resets everything, then cuts the normal image (and each given other state; an omitted state
    // copies the normal one). True when the normal image was given, decoded and has a size; on
    // false the image is not loaded.
    bool Load(ByteView normal, std::optional<ByteView> hover = std::nullopt,
              std::optional<ByteView> pressed = std::nullopt, std::optional<ByteView> disabled = std::nullopt,
              std::optional<int> cornerSize = std::nullopt, std::optional<int> borderWidth = std::nullopt);

    NineSliceSize NormalSize() const noexcept { return sizes_[0]; }
    NineSliceSize HoverSize() const noexcept { return sizes_[1]; }
    NineSliceSize PressedSize() const noexcept { return sizes_[2]; }
    NineSliceSize DisabledSize() const noexcept { return sizes_[3]; }
    bool IsLoaded() const noexcept { return loaded_; }
    int BorderWidth() const noexcept { return borderWidth_; }
    int CornerSize() const noexcept { return cornerSize_; }

    // The rectangle the next draw fills, in the pixels of the graphics drawn into. Load resets it.
    void SetDestRect(int x, int y, int width, int height) noexcept;

    // Draws the state into the destination rectangle. A sliced state leaves the graphics'
    // smoothing mode at None (3); a whole image is drawn at its natural size and leaves it alone.
    void DrawState(GdipGraphics& graphics, const NineSliceState& state) const;
    void DrawNormal(GdipGraphics& graphics) const { DrawState(graphics, normal_); }
    void DrawHover(GdipGraphics& graphics) const { DrawState(graphics, hover_); }
    void DrawPressed(GdipGraphics& graphics) const { DrawState(graphics, pressed_); }
    void DrawDisabled(GdipGraphics& graphics) const { DrawState(graphics, disabled_); }

    // Cuts the image into the state (its slices replaced, its bytes a copy of these); answers
    // width | height << 16 of the image, 0 when the bytes do not decode.
    static std::uint32_t Slice(ByteView bytes, NineSliceState& state);

    // Not loaded, corner size and border width 0, every state without slices or bytes, the
    // destination rectangle and all sizes 0.
    void Clear();

    const NineSliceState& Normal() const noexcept { return normal_; }
    const NineSliceState& Hover() const noexcept { return hover_; }
    const NineSliceState& Pressed() const noexcept { return pressed_; }
    const NineSliceState& Disabled() const noexcept { return disabled_; }
    int DestX() const noexcept { return destX_; }
    int DestY() const noexcept { return destY_; }
    int DestWidth() const noexcept { return destWidth_; }
    int DestHeight() const noexcept { return destHeight_; }

private:
    bool loaded_ = false;
    int cornerSize_ = 0;
    int borderWidth_ = 0;
    NineSliceState normal_, hover_, pressed_, disabled_;
    int destX_ = 0, destY_ = 0, destWidth_ = 0, destHeight_ = 0;
    std::array<NineSliceSize, 4> sizes_{};
};
