// Every embedded image decodes through GDI+ with its stated size and format, and every strip cuts
// at its separator colour into the frames the skin layer expects.
#include <windows.h>
#include <objidl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system_library.h"
#include "resources/embedded.h"
#include "skin/controls/image_strip.h"

namespace {

// The few GDI+ flat functions this test needs, bound from the system folder.
struct GpImage;
using GpStatus = int;
using ARGB = DWORD;
// Laid out as GDI+'s startup input: version 1, no debug callback, with the background thread and
// external codecs left on.
struct StartupInput {
    UINT32 version = 1;
    void* debugCallback = nullptr;
    BOOL suppressBackgroundThread = FALSE;
    BOOL suppressExternalCodecs = FALSE;
};
using StartupFn = GpStatus(WINAPI*)(ULONG_PTR*, const StartupInput*, void*);
using FromStreamFn = GpStatus(WINAPI*)(IStream*, GpImage**);
using SizeFn = GpStatus(WINAPI*)(GpImage*, UINT*);
using RawFormatFn = GpStatus(WINAPI*)(GpImage*, GUID*);
using PixelFormatFn = GpStatus(WINAPI*)(GpImage*, INT*);
using GetPixelFn = GpStatus(WINAPI*)(GpImage*, INT, INT, ARGB*);
using DisposeFn = GpStatus(WINAPI*)(GpImage*);
using StreamOnHGlobalFn = HRESULT(WINAPI*)(HGLOBAL, BOOL, IStream**);

// Looks up the named export through BindSystemFunction and casts it to Fn by way of void*; the
// accessors below call it each time they run rather than caching the result.
template <class Fn>
Fn Bind(const char* dll, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(BindSystemFunction(dll, name)));
}

// The raw-format GUIDs that GdipGetImageRawFormat reports for PNG and JPEG.
constexpr GUID kPngFormat = {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr GUID kJpegFormat = {0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
// The bit that any GDI+ pixel format carrying alpha sets.
constexpr INT kPixelFormatAlpha = 0x00040000;

// The static lambda runs GdiplusStartup once per process and keeps the token for its lifetime.
// ASSERT_NE only returns from this helper, so callers carry on even when startup failed.
void StartGdiplusOnce() {
    static ULONG_PTR token = [] {
        ULONG_PTR t = 0;
        StartupInput input;
        Bind<StartupFn>("gdiplus.dll", "GdiplusStartup")(&t, &input, nullptr);
        return t;
    }();
    ASSERT_NE(token, 0u);
}

// A decoded image over its own stream (the stream deletes its memory when released).
class Picture {
public:
    // Copies the bytes into moveable global memory and wraps them in a stream that frees that
    // memory when released. If the stream fails, the memory is freed here; if decoding fails,
    // image_ stays null and Loaded reports false.
    explicit Picture(ByteView bytes) {
        StartGdiplusOnce();
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (!memory) return;
        std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
        GlobalUnlock(memory);
        if (FAILED(Bind<StreamOnHGlobalFn>("ole32.dll", "CreateStreamOnHGlobal")(memory, TRUE, &stream_))) {
            GlobalFree(memory);
            return;
        }
        if (Bind<FromStreamFn>("gdiplus.dll", "GdipCreateBitmapFromStream")(stream_, &image_) != 0) image_ = nullptr;
    }
    // Disposes of the image before releasing the stream it was decoded from.
    ~Picture() {
        if (image_) Bind<DisposeFn>("gdiplus.dll", "GdipDisposeImage")(image_);
        if (stream_) stream_->Release();
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Loaded() const { return image_ != nullptr; }
    // Each reader returns its zero-initialised value when the call fails.
    UINT Width() const {
        UINT w = 0;
        Bind<SizeFn>("gdiplus.dll", "GdipGetImageWidth")(image_, &w);
        return w;
    }
    UINT Height() const {
        UINT h = 0;
        Bind<SizeFn>("gdiplus.dll", "GdipGetImageHeight")(image_, &h);
        return h;
    }
    GUID RawFormat() const {
        GUID g{};
        Bind<RawFormatFn>("gdiplus.dll", "GdipGetImageRawFormat")(image_, &g);
        return g;
    }
    bool HasAlpha() const {
        INT format = 0;
        Bind<PixelFormatFn>("gdiplus.dll", "GdipGetImagePixelFormat")(image_, &format);
        return (format & kPixelFormatAlpha) != 0;
    }
    // Colour comes as 0xAARRGGBB, so shifting right by 24 leaves the alpha.
    ARGB Pixel(int x, int y) const {
        ARGB colour = 0;
        Bind<GetPixelFn>("gdiplus.dll", "GdipBitmapGetPixel")(image_, x, y, &colour);
        return colour;
    }

private:
    IStream* stream_ = nullptr;
    GpImage* image_ = nullptr;
};

// Frame widths of a strip cut by the skin layer's own ImageStrip at opaque columns of `key`
// (0x00RRGGBB).
std::vector<int> CutWidths(ByteView bytes, DWORD key) {
    StartGdiplusOnce();
    ImageStrip strip;
    // Swaps the outer bytes: 0x123456 becomes 0x563412, while symmetric keys such as 0x7F007F stay
    // the same.
    const DWORD colour = (key & 0xFF) << 16 | (key & 0xFF00) | (key >> 16 & 0xFF);  // as 0x00BBGGRR
    strip.Load(bytes, colour);
    std::vector<int> widths;
    // ImageStrip numbers its frames from 1 to Count inclusive.
    for (int i = 1; i <= strip.Count(); ++i) widths.push_back(strip.ImageWidth(i));
    return widths;
}

// Expands (count, width) runs in order: {{3, 13}} gives {13, 13, 13}.
std::vector<int> Repeat(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> widths;
    for (const auto& [count, width] : runs) widths.insert(widths.end(), count, width);
    return widths;
}

// One row per embedded image: its decoded size, PNG or JPEG container, and whether translucency
// must be present.
struct ImageCase {
    const char* name;
    const ByteView* bytes;
    UINT width;
    UINT height;
    bool jpeg;
    bool alpha;  // must carry translucent pixels
};

const ImageCase kImages[] = {
    {"windowBackground", &embedded::windowBackground, 746, 468, false, false},
    {"installFaceNormal", &embedded::installFaceNormal, 253, 62, false, true},
    {"installFaceHover", &embedded::installFaceHover, 253, 62, true, false},
    {"installFacePressed", &embedded::installFacePressed, 253, 62, true, false},
    {"installFaceDisabled", &embedded::installFaceDisabled, 253, 62, true, false},
    {"finishFaceA", &embedded::finishFaceA, 253, 62, false, true},
    {"finishFaceB", &embedded::finishFaceB, 253, 62, false, true},
    {"finishFaceC", &embedded::finishFaceC, 253, 62, false, true},
    {"titleButtonStrip0", &embedded::titleButtonStrip0, 925, 20, false, true},
    {"titleButtonStrip1", &embedded::titleButtonStrip1, 554, 20, false, true},
    {"checkBoxGlyphs", &embedded::checkBoxGlyphs, 131, 16, false, true},
    {"checkMarkImage", &embedded::checkMarkImage, 13, 12, false, false},
    {"messageBoxButtonSkin", &embedded::messageBoxButtonSkin, 41, 24, false, true},
    {"messageBoxIcons", &embedded::messageBoxIcons, 191, 57, false, true},
    {"progressGlow1", &embedded::progressGlow1, 90, 24, false, true},
    {"progressGlow2", &embedded::progressGlow2, 161, 28, false, true},
    {"progressGlow3", &embedded::progressGlow3, 126, 23, false, true},
    {"closeLineImage", &embedded::closeLineImage, 481, 7, false, true},
};

class EmbeddedImage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(EmbeddedImage, DecodesWithItsSizeAndFormat) {
    const ImageCase& c = GetParam();
    Picture picture(*c.bytes);
    ASSERT_TRUE(picture.Loaded()) << c.name;
    EXPECT_EQ(picture.Width(), c.width) << c.name;
    EXPECT_EQ(picture.Height(), c.height) << c.name;
    const GUID format = picture.RawFormat();
    EXPECT_TRUE(IsEqualGUID(format, c.jpeg ? kJpegFormat : kPngFormat)) << c.name;
    if (c.alpha) {
        EXPECT_TRUE(picture.HasAlpha()) << c.name;
        // Transparent somewhere, and not transparent everywhere.
        bool clear = false, solid = false;
        // Every pixel is visited, so a single translucent pixel anywhere is enough to set clear.
        for (UINT y = 0; y < c.height; y += 1)
            for (UINT x = 0; x < c.width; x += 1) {
                const ARGB alpha = picture.Pixel(static_cast<int>(x), static_cast<int>(y)) >> 24;
                clear = clear || alpha < 255;
                solid = solid || alpha > 100;
            }
        EXPECT_TRUE(clear && solid) << c.name;
    }
}

// The name generator uses each case's image name as its test name.
INSTANTIATE_TEST_SUITE_P(All, EmbeddedImage, ::testing::ValuesIn(kImages),
                         [](const auto& info) { return std::string(info.param.name); });

struct StripCase {
    const char* name;
    const ByteView* bytes;
    DWORD key;
    // Expected frame widths from left to right. The widths plus one column per gap add up to the
    // image width: for titleButtonStrip0, 26 * 28 + 4 * 42 + 29 = 925.
    std::vector<int> widths;
};

class EmbeddedStrip : public ::testing::TestWithParam<StripCase> {};

TEST_P(EmbeddedStrip, CutsIntoTheExpectedFrames) {
    const StripCase& c = GetParam();
    Picture strip(*c.bytes);
    // Decoding first makes a broken image fail on its own before the cut is compared.
    ASSERT_TRUE(strip.Loaded()) << c.name;
    EXPECT_EQ(CutWidths(*c.bytes, c.key), c.widths) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    All, EmbeddedStrip,
    ::testing::Values(StripCase{"titleButtonStrip0", &embedded::titleButtonStrip0, 0x7F007F, Repeat({{26, 28}, {4, 42}})},
                      StripCase{"titleButtonStrip1", &embedded::titleButtonStrip1, 0xFF00FF, Repeat({{3, 39}, {15, 28}})},
                      StripCase{"checkBoxGlyphs", &embedded::checkBoxGlyphs, 0xFF00FF, Repeat({{6, 21}})},
                      StripCase{"messageBoxButtonSkin", &embedded::messageBoxButtonSkin, 0x7F007F, Repeat({{3, 13}})},
                      StripCase{"messageBoxIcons", &embedded::messageBoxIcons, 0xFF00FF, Repeat({{4, 47}})}),
    [](const auto& info) { return std::string(info.param.name); });

// Cut with the other strip's key colour, a title strip is one frame: the keys are not mixed up.
TEST(EmbeddedStrip, TitleStripsUseOnlyTheirOwnKey) {
    // A single frame the full image width means that no column matched the other key.
    EXPECT_EQ(CutWidths(embedded::titleButtonStrip0, 0xFF00FF), std::vector<int>{925});
    EXPECT_EQ(CutWidths(embedded::titleButtonStrip1, 0x7F007F), std::vector<int>{554});
}

// Each 13x24 message-box button face carries two magenta markers in row 1 and two in column 1
// (pixels of row 0 or column 0 are never looked at), so it slices into nine parts.
TEST(MessageBoxButtonSkin, EachFaceHasNineSliceMarkers) {
    Picture strip(embedded::messageBoxButtonSkin);
    ASSERT_TRUE(strip.Loaded());
    for (int face = 0; face < 3; ++face) {
        // Faces are 13 wide with one separator column after each, hence the step of 14.
        const int left = face * 14;
        std::vector<int> columns, rows;
        for (int x = 1; x < 13; ++x)
            if (strip.Pixel(left + x, 1) == 0xFFFF00FFu) columns.push_back(x);
        for (int y = 1; y < 24; ++y)
            if (strip.Pixel(left + 1, y) == 0xFFFF00FFu) rows.push_back(y);
        EXPECT_EQ(columns, (std::vector<int>{5, 7})) << "face " << face;
        EXPECT_EQ(rows, (std::vector<int>{10, 13})) << "face " << face;
        // Markers are whole columns and rows, as the artwork convention asks.
        for (int y = 0; y < 24; ++y) EXPECT_EQ(strip.Pixel(left + 5, y), 0xFFFF00FFu);
        for (int x = 0; x < 13; ++x) EXPECT_EQ(strip.Pixel(left + x, 13), 0xFFFF00FFu);
    }
}

// The check mark is recoloured by keeping pure white and tinting everything else.
TEST(CheckMarkImage, IsADarkMarkOnPureWhite) {
    Picture mark(embedded::checkMarkImage);
    ASSERT_TRUE(mark.Loaded());
    // The opposite corners (0,0) and (12,11) of the 13x12 mark are opaque pure white.
    EXPECT_EQ(mark.Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(mark.Pixel(12, 11), 0xFFFFFFFFu);
    int dark = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 13; ++x) {
            const ARGB c = mark.Pixel(x, y);
            // Dark means red, green and blue are all below 0x60.
            if (((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60) ++dark;
        }
    EXPECT_GE(dark, 10);
}

// Share of pixels whose colour differs clearly between two same-sized images.
double DifferingShare(const Picture& a, const Picture& b) {
    // Samples every second column and row, about a quarter of the pixels; b is read at a's
    // coordinates, so it must be at least as large as a.
    int differing = 0, total = 0;
    for (UINT y = 0; y < a.Height(); y += 2)
        for (UINT x = 0; x < a.Width(); x += 2) {
            const ARGB p = a.Pixel(static_cast<int>(x), static_cast<int>(y));
            const ARGB q = b.Pixel(static_cast<int>(x), static_cast<int>(y));
            int delta = 0;
            // The largest difference across all four bytes, alpha included, decides; a gap over 24
            // in any one channel marks the pixel as differing.
            for (int shift = 0; shift < 32; shift += 8)
                delta = std::max(delta, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
            differing += delta > 24;
            ++total;
        }
    return static_cast<double>(differing) / total;
}

TEST(ButtonFaces, StatesDifferVisibly) {
    const ByteView* install[] = {&embedded::installFaceNormal, &embedded::installFaceHover,
                                 &embedded::installFacePressed, &embedded::installFaceDisabled};
    const ByteView* finish[] = {&embedded::finishFaceA, &embedded::finishFaceB, &embedded::finishFaceC};
    // Faces are compared only within their own set: 6 pairs for the four install states and 3 for
    // the three finish faces.
    for (const auto& set : {std::vector<const ByteView*>(std::begin(install), std::end(install)),
                            std::vector<const ByteView*>(std::begin(finish), std::end(finish))}) {
        for (std::size_t i = 0; i < set.size(); ++i)
            for (std::size_t j = i + 1; j < set.size(); ++j) {
                Picture a(*set[i]);
                Picture b(*set[j]);
                // More than 15% of the sampled pixels must differ for every pair.
                EXPECT_GT(DifferingShare(a, b), 0.15) << "states " << i << " and " << j;
            }
    }
}

}  // namespace
