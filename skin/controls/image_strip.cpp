/*
 * Cuts a strip image into separate PNG entries and keeps their sizes in a 1-based list. Load
 * resets the strip and hands over to Cut, which scans pixel row 2 for separator columns.
 * CutHorizontal and CutVertical share CutFixed for equal frames. All of them pass each piece
 * through CutOut, which checks the rectangle, clones it as ARGB and encodes it. Add keeps the
 * caller's bytes as they are, and every indexed accessor goes through Entry for its range check.
 */
#include "skin/controls/image_strip.h"

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_pen.h"
#include "skin/render/geometry.h"

namespace {

// Opaque magenta in ARGB, the same colour as the default separator 0xFF00FF.
constexpr std::uint32_t kMarkerArgb = 0xFFFF00FFu;

// Magenta lines just above and below the middle row and just left and right of the middle column:
// they cross pixel row 1 and column 1, where a nine-slice image looks for its markers.
void DrawNineSliceMarkers(GdipBitmap& frame, int width, int height) {
    GdipGraphics graphics;
    if (!graphics.CreateFromImage(frame)) return;
    GdipPen pen;
    if (pen.Create(kMarkerArgb, 1.0f)) {
        const float fw = static_cast<float>(width);
        const float fh = static_cast<float>(height);
        // For a 21x16 frame, these lines fall at y = 7 and y = 9, and at x = 9.5 and x = 11.5.
        graphics.DrawLine(pen, 0, fh / 2 - 1, fw, fh / 2 - 1);
        graphics.DrawLine(pen, 0, fh / 2 + 1, fw, fh / 2 + 1);
        graphics.DrawLine(pen, fw / 2 - 1, 0, fw / 2 - 1, fh);
        graphics.DrawLine(pen, fw / 2 + 1, 0, fw / 2 + 1, fh);
    }
    pen.Delete();
    graphics.Delete();
}

// The rectangle of the strip cloned as 32-bit ARGB and encoded as PNG; empty bytes for an empty
// rectangle or one that reaches outside the strip.
ImageStripEntry CutOut(const GdipBitmap& strip, int stripWidth, int stripHeight, int x, int y, int width,
                       int height, bool addMarkers) {
    ImageStripEntry entry{{}, width, height};
    // A piece that reaches past the strip keeps its requested width and height but gets no bytes.
    // Example: a 10-wide frame at x = 120 in a 125-wide strip.
    if (width < 1 || height < 1 || x < 0 || y < 0 || x + width > stripWidth || y + height > stripHeight)
        return entry;
    GdipBitmap frame;
    const RectF area{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                     static_cast<float>(height)};
    // A failed clone also leaves the entry with its size and no bytes.
    if (!strip.CloneArea(area, kPixelFormat32bppArgb, frame)) return entry;
    if (addMarkers) DrawNineSliceMarkers(frame, width, height);
    entry.bytes = frame.SaveToBytes(Text(kImageFormatPng));
    return entry;
}

}  // namespace

int ImageStrip::Load(ByteView bytes, std::uint32_t separatorColour) {
    totalWidth_ = 0;
    height_ = 0;
    entries_.clear();
    // The separator must be stored before Cut runs, because Cut reads it.
    separator_ = separatorColour;
    return Cut(bytes);
}

int ImageStrip::Cut(ByteView bytes) {
    if (bytes.empty()) return 0;
    GdipBitmap strip;
    int w = 0, h = 0;
    // An undecodable strip leaves w and h at 0. The loop is then skipped, and one entry of 0 x 0
    // with no bytes is appended.
    if (strip.CreateFromBytes(bytes)) {
        w = strip.GetWidth();
        h = strip.GetHeight();
    }
    totalWidth_ = w;
    height_ = h;
    // Only an opaque pixel of exactly the separator colour separates.
    const std::uint32_t key = RgbToArgb(separator_, 255);
    int start = 0;
    // The scan starts at column 1, so column 0 always belongs to the first image. In a 131-wide
    // strip, separators at columns 21, 43, 65, 87 and 109 give six images, each 21 wide.
    for (int x = 1; x < w; ++x) {
        if (strip.GetPixel(x, 2) == key) {
            // Two adjacent separators produce a zero-width entry with no bytes.
            entries_.push_back(CutOut(strip, w, h, start, 0, x - start, h, false));
            start = x + 1;
        }
    }
    // The piece after the last separator is always appended; it is empty when the last column is a
    // separator.
    entries_.push_back(CutOut(strip, w, h, start, 0, w - start, h, false));
    return Count();
}

int ImageStrip::CutFixed(ByteView bytes, int frameSize, bool horizontal, bool addMarkers) {
    entries_.clear();
    GdipBitmap strip;
    int w = 0, h = 0;
    if (!bytes.empty() && strip.CreateFromBytes(bytes)) {
        w = strip.GetWidth();
        h = strip.GetHeight();
    }
    // The strip's size is recorded even when the frame size then stops the cut.
    totalWidth_ = w;
    height_ = h;
    // A frame below one pixel would never advance.
    if (frameSize < 1) return 0;
    if (horizontal) {
        for (int x = 0; x < w; x += frameSize) entries_.push_back(CutOut(strip, w, h, x, 0, frameSize, h, addMarkers));
    } else {
        for (int y = 0; y < h; y += frameSize) entries_.push_back(CutOut(strip, w, h, 0, y, w, frameSize, addMarkers));
    }
    return Count();
}

int ImageStrip::CutHorizontal(ByteView bytes, int frameWidth, bool addMarkers) {
    return CutFixed(bytes, frameWidth, true, addMarkers);
}

int ImageStrip::CutVertical(ByteView bytes, int frameHeight, bool addMarkers) {
    return CutFixed(bytes, frameHeight, false, addMarkers);
}

int ImageStrip::Add(ByteView bytes) {
    if (bytes.empty()) return 0;
    ImageStripEntry entry{Bytes(bytes.begin(), bytes.end()), 0, 0};
    GdipBitmap image;
    if (image.CreateFromBytes(bytes)) {
        entry.width = image.GetWidth();
        entry.height = image.GetHeight();
    }
    // Add grows only the total width; the height is left as it was.
    totalWidth_ += entry.width;
    entries_.push_back(std::move(entry));
    return Count();
}

bool ImageStrip::Remove(int index) {
    const ImageStripEntry* entry = Entry(index);
    if (!entry) return false;
    totalWidth_ -= entry->width;
    height_ -= entry->height;
    // Indices are 1-based, so entry n sits at vector position n - 1.
    entries_.erase(entries_.begin() + (index - 1));
    return true;
}

const ImageStripEntry* ImageStrip::Entry(int index) const noexcept {
    if (index < 1 || index > Count()) return nullptr;
    return &entries_[static_cast<std::size_t>(index - 1)];
}

Bytes ImageStrip::ImageBytes(int index) const {
    const ImageStripEntry* entry = Entry(index);
    return entry ? entry->bytes : Bytes{};
}

int ImageStrip::ImageWidth(int index) const noexcept {
    const ImageStripEntry* entry = Entry(index);
    return entry ? entry->width : 0;
}

int ImageStrip::ImageHeight(int index) const noexcept {
    const ImageStripEntry* entry = Entry(index);
    return entry ? entry->height : 0;
}

void ImageStrip::Clear() {
    totalWidth_ = 0;
    height_ = 0;
    entries_.clear();
    // Clear restores the default separator, whereas a newly made strip starts with separator 0.
    separator_ = kDefaultSeparator;
}
