/*
 * Cuts a marked image into up to nine slices and draws them over a destination rectangle. Load
 * keeps each state's image bytes and slice rectangles through Slice, and a state that is not given
 * reuses the normal state's. SetDestRect sets the target, and DrawState decodes the bytes again on
 * each call. It copies the corners 1:1 and fills the edges and the centre with tiled texture
 * brushes. Divider columns are pixels equal to kNineSliceMarker in row 1, and divider rows are
 * such pixels in column 1.
 */
#include "skin/render/nine_slice_image.h"

#include <algorithm>

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_brush.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_modes.h"

namespace {

// A slice whose width or height is at or below this counts as absent; slices that were never set
// stay zero-sized and are skipped.
constexpr float kAbsentExtent = 1e-7f;

bool Present(const RectF& slice) noexcept {
    return slice.width > kAbsentExtent && slice.height > kAbsentExtent;
}

// The two dividers of one axis. `probe(i)` tells whether position i holds a marker; `size` is the
// axis length. Probes go outward from the middle, the lower side first in each step; the first two
// hits end the scan. Position 0 is never probed. Answers {low, high}, both `size` without a hit and
// both the one position with a single hit.
template <class Probe>
std::pair<int, int> FindDividers(int size, Probe probe) {
    // Example: size 10 gives middle 5 and 5 steps, probing 5, 6, 4, 7, 3, 8, 2, 9, 1; position 10
    // is past size - 1 and is skipped.
    const int middle = size / 2;
    const int steps = std::max(middle, size - middle);
    int low = -1, high = -1;
    for (int k = 1; k <= steps; ++k) {
        const int down = middle - k + 1;
        if (down >= 1 && probe(down)) {
            // The first lower hit becomes low, and a second lower hit goes to high; the final min
            // and max put the pair in order.
            if (low < 0) low = down;
            else high = down;
            if (low >= 0 && high >= 0) break;
        }
        const int up = middle + k;
        if (up <= size - 1 && probe(up)) {
            if (high < 0) high = up;
            else low = up;
            if (low >= 0 && high >= 0) break;
        }
    }
    // Example: markers at 3 and 7 in size 10: step 2 finds 7 as high, step 3 finds 3 as low, and
    // the result is {3, 7}.
    if (low >= 0 && high >= 0) return {std::min(low, high), std::max(low, high)};
    if (low >= 0) return {low, low};
    if (high >= 0) return {high, high};
    // {size, size} is how Slice recognises an axis with no marker.
    return {size, size};
}

RectF MakeSlice(int x, int y, int width, int height) {
    return RectF{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace

std::uint32_t NineSliceImage::Slice(ByteView bytes, NineSliceState& state) {
    // The bytes are kept so that DrawState can decode them on every draw.
    state.slices.assign(kNineSliceCount, RectF{});
    state.bytes.assign(bytes.begin(), bytes.end());

    GdipBitmap bitmap;
    int w = 0, h = 0;
    // Bytes that cannot be decoded leave w and h at 0. FindDividers then probes nothing and
    // answers {0, 0}, so the state is marked whole and Load refuses the zero size.
    if (!bytes.empty() && bitmap.CreateFromBytes(bytes)) {
        w = bitmap.GetWidth();
        h = bitmap.GetHeight();
    }

    const auto [left, right] = FindDividers(w, [&](int x) { return bitmap.GetPixel(x, 1) == kNineSliceMarker; });
    const auto [top, bottom] = FindDividers(h, [&](int y) { return bitmap.GetPixel(1, y) == kNineSliceMarker; });

    // With no marker on either axis, the image is drawn whole, at its own size.
    if (left == w && right == w && top == h && bottom == h) {
        state.whole = true;
    } else {
        // The divider pixels are left out: slices start at a divider + 1.
        const bool rowMarked = left < w;
        const bool columnMarked = top < h;
        auto& s = state.slices;
        // Example: a 20x20 image with dividers 5 and 14 on both axes gives the top-left slice
        // (0,0,5,5), the top edge (6,0,8,5), the centre (6,6,8,8) and the bottom-right slice
        // (15,15,5,5).
        s[kSliceTopLeft] = MakeSlice(0, 0, left, top);
        if (columnMarked) s[kSliceBottomLeft] = MakeSlice(0, bottom + 1, left, h - bottom - 1);
        if (rowMarked) s[kSliceTopRight] = MakeSlice(right + 1, 0, w - right - 1, top);
        if (rowMarked && columnMarked) s[kSliceBottomRight] = MakeSlice(right + 1, bottom + 1, w - right - 1, h - bottom - 1);
        if (top != bottom) s[kSliceLeftEdge] = MakeSlice(0, top + 1, left, bottom - top - 1);
        if (left != right) s[kSliceTopEdge] = MakeSlice(left + 1, 0, right - left - 1, top);
        if (top != bottom && rowMarked) s[kSliceRightEdge] = MakeSlice(right + 1, top + 1, w - right - 1, bottom - top - 1);
        if (left != right && columnMarked) s[kSliceBottomEdge] = MakeSlice(left + 1, bottom + 1, right - left - 1, h - bottom - 1);
        if (left != right && top != bottom) s[kSliceCentre] = MakeSlice(left + 1, top + 1, right - left - 1, bottom - top - 1);
    }
    // Width in the low 16 bits, height in the high 16 bits: 20x30 packs to 0x001E0014.
    return static_cast<std::uint32_t>(w) | static_cast<std::uint32_t>(h) << 16;
}

bool NineSliceImage::Load(ByteView normal, std::optional<ByteView> hover, std::optional<ByteView> pressed,
                          std::optional<ByteView> disabled, std::optional<int> cornerSize,
                          std::optional<int> borderWidth) {
    // Clearing first means a refused load leaves no earlier state and leaves loaded_ false.
    Clear();
    if (normal.empty()) return false;
    cornerSize_ = cornerSize.value_or(kDefaultCornerSize);
    borderWidth_ = borderWidth.value_or(kDefaultBorderWidth);

    // Sizes travel as two signed 16-bit halves of one number.
    const auto sizeOf = [](std::uint32_t packed) {
        // This reverses Slice's packing, with each half read as signed.
        return NineSliceSize{static_cast<std::int16_t>(packed & 0xFFFF), static_cast<std::int16_t>(packed >> 16)};
    };
    sizes_[0] = sizeOf(Slice(normal, normal_));
    // An undecodable normal image gives a zero size, and the load is refused.
    if (sizes_[0].width == 0 || sizes_[0].height == 0) return false;

    const std::optional<ByteView>* given[] = {&hover, &pressed, &disabled};
    NineSliceState* states[] = {&hover_, &pressed_, &disabled_};
    for (int i = 0; i < 3; ++i) {
        if (given[i]->has_value()) {
            sizes_[i + 1] = sizeOf(Slice(**given[i], *states[i]));
        } else {
            *states[i] = normal_;
            sizes_[i + 1] = sizes_[0];
        }
    }
    // Set only after every state has been cut.
    loaded_ = true;
    return true;
}

void NineSliceImage::SetDestRect(int x, int y, int width, int height) noexcept {
    destX_ = x;
    destY_ = y;
    destWidth_ = width;
    destHeight_ = height;
}

void NineSliceImage::DrawState(GdipGraphics& graphics, const NineSliceState& state) const {
    // A cleared state, or one whose load was refused before it was cut, draws nothing.
    if (!state.whole && state.slices.size() != kNineSliceCount) return;

    // Decoded on every draw: no decoded bitmap outlives the call.
    GdipBitmap bitmap;
    if (state.bytes.empty() || !bitmap.CreateFromBytes(state.bytes)) return;

    const float dx = static_cast<float>(destX_);
    const float dy = static_cast<float>(destY_);
    // A whole image keeps its natural size; the destination width and height are ignored.
    if (state.whole) {
        graphics.DrawImageRect(bitmap, dx, dy, static_cast<float>(bitmap.GetWidth()),
                               static_cast<float>(bitmap.GetHeight()), gdip_mode::kUnitPixel);
        return;
    }

    // Turns antialiasing off on the caller's graphics for these fills; it is not restored
    // afterwards.
    graphics.SetSmoothingMode(gdip_mode::kSmoothingNone);
    const float dw = static_cast<float>(destWidth_);
    const float dh = static_cast<float>(destHeight_);
    const auto& s = state.slices;
    const auto w = [&](int i) { return s[i].width; };
    const auto h = [&](int i) { return s[i].height; };

    // Destinations in slice order; corners 1:1, edges and centre tiled from their top-left corner.
    const RectF destinations[kNineSliceCount] = {
        {dx, dy, w(0), h(0)},
        {dx, dy + dh - h(1), w(1), h(1)},
        {dx + dw - w(2), dy, w(2), h(2)},
        {dx + dw - w(3), dy + dh - h(3), w(3), h(3)},
        {dx, dy + h(0), w(4), dh - h(0) - h(1)},
        {dx + w(0), dy, dw - w(0) - w(2), h(5)},
        {dx + dw - w(6), dy + h(2), w(6), dh - h(2) - h(3)},
        {dx + w(0), dy + dh - h(7), dw - w(1) - w(3), h(7)},
        {dx + w(0), dy + h(0), dw - w(0) - w(2), dh - h(0) - h(1)},
    };
    // Example: destination (0,0,100,50) with 5-pixel corners and edges places the top edge at
    // (5,0,90,5) and the centre at (5,5,90,40).
    for (int i = 0; i < kNineSliceCount; ++i) {
        if (!Present(s[i])) continue;
        const RectF& to = destinations[i];
        // Indices up to kSliceBottomRight are the four corners, copied at their source size.
        if (i <= kSliceBottomRight) {
            graphics.DrawImageRectRect(bitmap, to.x, to.y, to.width, to.height, s[i].x, s[i].y, s[i].width,
                                       s[i].height, gdip_mode::kUnitPixel, nullptr);
        } else {
            GdipTextureBrush brush;
            // If a brush fails, only that slice is skipped.
            if (!brush.CreateWithRect(bitmap, s[i].x, s[i].y, s[i].width, s[i].height, gdip_mode::kWrapTile)) continue;
            // Shifting the brush starts the tile pattern at the destination's top-left corner
            // instead of the graphics origin.
            brush.TranslateTransform(to.x, to.y, 0);
            graphics.FillRectangle(brush, to.x, to.y, to.width, to.height);
        }
    }
}

void NineSliceImage::Clear() {
    loaded_ = false;
    cornerSize_ = 0;
    borderWidth_ = 0;
    for (NineSliceState* state : {&normal_, &hover_, &pressed_, &disabled_}) {
        state->slices.clear();
        state->bytes.clear();
        state->whole = false;
    }
    destX_ = destY_ = destWidth_ = destHeight_ = 0;
    // Zeroes the four state sizes that Load records.
    sizes_ = {};
}
