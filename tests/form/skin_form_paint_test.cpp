// The form's background layer ("Fcsx_bjcj") as painted: frame shapes, fill, background image
// placement, skin, background layers, border lines, title and icon; and the control hit test.

#include "skin/form/skin_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gdip/gdip_graphics.h"
#include "gdip/gdip_string_format.h"
#include "resources/embedded.h"
#include "skin/form/form_compositor.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/text_measure.h"
#include "skin/render/surface.h"
#include "skin/render/text_glow.h"
#include "skin/render/window_property.h"
#include "tests/form/form_test_helpers.h"
#include "tests/form/surface_pixels.h"
#include "tests/support/frame_recorder.h"

using namespace surface_pixels;

namespace {

using namespace form_test;

// Tests that build a SkinForm on a window, redraw it and read back the background layer surface it
// stores as a window property. They check pixels for the fill, image placement, skin clipping,
// border lines, background layers, title and icon. Most tests create a FormWindow with chosen
// options, call MeasureTitle when a caption rectangle is needed, then Redraw, and fetch the layer
// through LayerOf. Expected values are exact or come from the local blend helpers within a
// tolerance. Other tests put control records straight into formRegistry to drive control redraws
// and ControlAtPoint. kClear is an untouched, fully transparent layer pixel.
constexpr std::uint32_t kClear = 0;

// Makes an owned byte vector from an embedded resource view, because FormWindow options and
// GdipBitmap::CreateFromBytes take Bytes.
Bytes ToBytes(ByteView view) {
    return Bytes(view.begin(), view.end());
}

// The form may swap in a new surface on a rebuild, so tests read the handle again after each call
// and compare handles to tell a kept layer from a rebuilt one.
HDC LayerOf(HWND window) {
    return ReadWindowHandleProperty<HDC>(window, kBackgroundLayerProperty);
}

// ---- Fill, frame and background image ----

TEST(SkinFormRedraw, ABareFormHasAFullyTransparentBackgroundLayer) {
    // No colour, image, skin or title is given, so each of the 120 × 80 pixels must still be
    // kClear after a redraw.
    FormWindow f({.width = 120, .height = 80, .visible = 0});
    f.form.Redraw();
    HDC layer = LayerOf(f.window);
    ASSERT_NE(layer, nullptr);
    // The stored property and BackgroundSurface must name the same surface.
    EXPECT_EQ(layer, f.form.BackgroundSurface());
    const std::vector<std::uint32_t> pixels = AllPixels(layer);
    ASSERT_EQ(pixels.size(), 120u * 80u);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == kClear; }));
}

// The live surface count is taken before the refresh. It must be the same after two redraws, so
// the rebuild has freed the layer and title snapshot it replaced.
TEST(SkinFormRedraw, RedrawsClearTheFullPaintFlagAndLeaveNoSurfaceBehind) {
    FormWindow f({.width = 120, .height = 80, .visible = 0});
    const int live = LiveSurfaceCount();
    // The Refresh control message is what sets the full-paint flag that the first Redraw clears.
    SendMessageA(f.window, ToMessage(ControlMessage::Refresh), 0, 0);
    ASSERT_EQ(f.form.FullPaint(), 1);
    f.form.Redraw();
    f.form.Redraw();
    EXPECT_EQ(f.form.FullPaint(), 0);
    EXPECT_EQ(LiveSurfaceCount(), live) << "old layer and old title snapshot released";
}

// The fill 0xFF0000 is a COLORREF (0x00BBGGRR), so the layer is blue; the green mark stands in for
// any pixel the form would overwrite.
TEST(SkinFormRedraw, ARedrawWithTheLooksUnchangedKeepsTheLayerAsItIs) {
    FormWindow f({.width = 120, .height = 80, .visible = 0, .backgroundColour = 0xFF0000});
    f.form.Redraw();
    HDC layer = LayerOf(f.window);
    ASSERT_NE(layer, nullptr);
    // A mark drawn into the layer survives a redraw that has nothing new to paint.
    SetPixel(layer, 5, 5, RGB(0, 255, 0));
    const int live = LiveSurfaceCount();
    f.form.Redraw();
    EXPECT_EQ(LayerOf(f.window), layer);
    // The mark must come back exactly as SetPixel wrote it, with a zero alpha byte, which shows no
    // pixel was repainted.
    EXPECT_EQ(PixelAt(layer, 5, 5), 0x0000FF00u);
    EXPECT_EQ(LiveSurfaceCount(), live);
}

// Each case starts from a freshly drawn blue layer, puts a mark at its probe point, applies one
// change and expects the probe to show the new look. That proves the change forced a rebuild and
// the old content was not reused.
TEST(SkinFormRedraw, EachChangedLookRebuildsTheLayer) {
    // ARGB constants: COLORREF 0xFF0000 shows as kBlue, while 0x00FF00 is green in both byte
    // orders.
    constexpr std::uint32_t kBlue = 0xFF0000FF;
    constexpr std::uint32_t kGreen = 0xFF00FF00;
    constexpr std::uint32_t kRed = 0xFFFF0000;
    // A 10 × 10 opaque red image shared by the two layer cases.
    const Bytes redSquare = SolidPng(10, 10, kRed);
    struct Change {
        const char* what;
        std::function<void(SkinForm&, HWND)> apply;
        int x, y;
        std::uint32_t expected;
    };
    // A case named "alpha" expects 0 because a background alpha of 0 leaves the whole layer clear.
    // The "a layer added" case passes a trailing 1 and has no Redraw of its own, so that add must
    // repaint by itself.
    const std::vector<Change> changes = {
        {"colour", [](SkinForm& form, HWND) { form.SetBackgroundImage(0x00FF00); }, 60, 40, kGreen},
        {"alpha", [](SkinForm& form, HWND) { form.SetBackgroundImage(std::nullopt, 0); }, 60, 40, 0u},
        {"image", [](SkinForm& form, HWND) { form.SetBackgroundImage(std::nullopt, std::nullopt, SolidPng(120, 80, kGreen)); },
         60, 40, kGreen},
        {"a layer added", [&](SkinForm& form, HWND) { form.AddBackgroundLayer(redSquare, 50, 30, 10, 10, 255, 1); }, 55, 35,
         kRed},
        {"a layer moved",
         [&](SkinForm& form, HWND) {
             // The layer starts at (0, 0), away from the probe.
             form.AddBackgroundLayer(redSquare, 0, 0, 10, 10);
             // This redraw settles the added layer first, so the move that follows is the only
             // change left to show.
             form.Redraw();
             // Moving layer 1 to (50, 30) puts its red square over the probe at (55, 35) without
             // any further Redraw.
             form.SetBackgroundLayer(1, 50, 30);
         },
         55, 35, kRed},
        {"a layer stored by someone else",
         [](SkinForm& form, HWND window) {
             // A red surface put under the property from outside: the redraw must see that the
             // stored layer is not its own and paint the blue fill again.
             StoreSurfaceProperty(window, kBackgroundLayerProperty, Surface(FilledSurface(120, 80, kRed)));
             form.Redraw();
         },
         60, 40, kBlue},
        {"size", [](SkinForm& form, HWND) { form.MoveResize(std::nullopt, std::nullopt, 160, 80); form.Redraw(); }, 150,
         40, kBlue},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // showTitle 0 keeps title ink away from every probe point.
        FormWindow f({.width = 120, .height = 80, .visible = 0, .backgroundColour = 0xFF0000, .showTitle = 0});
        f.form.Redraw();
        // A mark the unchanged layer would keep; each case's expected pixel must replace it.
        SetPixel(LayerOf(f.window), change.x, change.y, RGB(0, 200, 0));
        change.apply(f.form, f.window);
        EXPECT_PIXEL(LayerOf(f.window), change.x, change.y, change.expected);
    }
}

// At 800 × 500 the 746 × 468 picture leaves a strip of the fill colour 0xECECEC to its right and
// below it. Round corners on a layered form clear the outermost corner pixels.
TEST(SkinFormRedraw, TheInstallersFormHasRoundClearCornersItsImageAndItsColourBeyondTheImage) {
    // Larger than the 746x468 picture, so the colour shows right of and below it.
    const Bytes picture = ToBytes(embedded::windowBackground);
    FormWindow f({.x = 50,
                  .y = 50,
                  .width = 800,
                  .height = 500,
                  .visible = 0,
                  .frameImage = picture,
                  .backgroundColour = 0xECECEC,
                  .border = 1,
                  .roundCorners = 1});
    f.form.Redraw();
    // The composed surface is the caller's to free, as the DeleteSurface at the end does.
    HDC composed = ComposeWindowSurface(f.window);
    ASSERT_NE(composed, nullptr);

    // (1, 1) lies one pixel in diagonally and must still be clear, so the rounding cuts more than
    // the single corner pixel.
    for (const auto& [x, y] : {std::pair{0, 0}, {799, 0}, {0, 499}, {799, 499}, {1, 1}}) {
        EXPECT_EQ(Alpha(PixelAt(composed, x, y)), 0) << "corner " << x << "," << y;
    }
    // These three points lie beyond x = 745 or y = 467, so only the fill can show there.
    EXPECT_PIXEL(composed, 770, 100, 0xFFECECEC);
    EXPECT_PIXEL(composed, 400, 480, 0xFFECECEC);
    EXPECT_PIXEL(composed, 790, 490, 0xFFECECEC);

    // Decoding the same bytes gives the exact source colours. Only opaque source pixels are
    // compared, so no blend with the fill can change them.
    GdipBitmap decoded;
    ASSERT_TRUE(decoded.CreateFromBytes(picture));
    for (const auto& [x, y] : {std::pair{100, 100}, {372, 230}, {700, 400}, {20, 300}}) {
        const std::uint32_t source = decoded.GetPixel(x, y);
        ASSERT_EQ(source >> 24, 0xFFu) << "the picture is opaque there";
        EXPECT_PIXEL(composed, x, y, source);
    }
    DeleteSurface(composed);
}

// A skin image drawn whole (no slice markers) with the given border width and corner size.
NineSliceImage SolidSkin(std::uint32_t argb, int size, int corner, int border) {
    // The slice-marker arguments are left as nullopt, so the whole image serves as the skin. A
    // failed load marks the calling test as failed, but the helper still returns the skin.
    NineSliceImage skin;
    EXPECT_TRUE(skin.Load(SolidPng(size, size, argb), std::nullopt, std::nullopt, std::nullopt, corner, border));
    return skin;
}

// With border 3 and corner 10 on 200 × 150, the frame is (2, 2) to (196, 146) inclusive. Its
// corners are rounded, so (2, 2) itself falls outside. FrameInset reports the skin's border width.
TEST(SkinFormRedraw, ASkinnedLayeredFormIsClippedToItsRoundedFrameAndClearOutside) {
    // Border width 3 and corner 10: the frame is the rounded rectangle (2, 2, W - 5, H - 5).
    const NineSliceImage skin = SolidSkin(0xFF00FF00, 12, 10, 3);
    FormWindow f({.width = 200, .height = 150, .visible = 0, .backgroundColour = 0x0000FF, .skin = &skin});
    ASSERT_EQ(f.form.FrameInset(), 3);
    f.form.Redraw();
    HDC layer = LayerOf(f.window);
    const std::uint32_t red = 0xFFFF0000;
    const std::uint32_t green = 0xFF00FF00;
    // Inside: the fill, and the skin where it lies.
    EXPECT_PIXEL(layer, 100, 75, red);
    // These four points are the first and last inside pixels on each edge of the frame, and they
    // still hold the fill.
    EXPECT_PIXEL(layer, 2, 75, red);
    EXPECT_PIXEL(layer, 196, 75, red);
    EXPECT_PIXEL(layer, 100, 2, red);
    EXPECT_PIXEL(layer, 100, 146, red);
    // (8, 8) is inside the rounded frame and within the skin's corner, so the skin's green covers
    // the fill there.
    EXPECT_PIXEL(layer, 8, 8, green);
    // Outside the frame everything is clear, the skin's own pixels included.
    for (const auto& [x, y] : {std::pair{1, 75}, {197, 75}, {100, 1}, {100, 147}, {2, 2}, {1, 8}, {8, 1}, {199, 149}}) {
        EXPECT_EQ(PixelAt(layer, x, y), kClear) << x << "," << y;
    }
}

// With layered 0 nothing is clipped: the skin reaches the form's own corner, and the centre keeps
// the blue fill. NearRgb leaves room for small colour differences.
TEST(SkinFormRedraw, APlainFormShowsItsSkinOverItsFill) {
    const NineSliceImage skin = SolidSkin(0xFF00FF00, 12, 4, 3);
    FormWindow f({.width = 100, .height = 60, .visible = 0, .backgroundColour = 0x0000FF, .layered = 0, .skin = &skin});
    f.form.Redraw();
    HDC layer = LayerOf(f.window);
    EXPECT_TRUE(NearRgb(PixelAt(layer, 0, 0), 0x00FF00)) << "a plain form's frame is the whole form";
    EXPECT_TRUE(NearRgb(PixelAt(layer, 6, 6), 0x00FF00));
    EXPECT_TRUE(NearRgb(PixelAt(layer, 50, 30), 0xFF0000));
}

// One placement row: layered and layout go into FormWindow's options, and left..bottom is the
// inclusive rectangle expected red.
struct PlacementCase {
    const char* name;
    int layered;
    int layout;
    int left, top, right, bottom;   // the red area, edges included
};

// Worked numbers for the 100 × 50 picture on 301 × 200. Top-right starts at 301 − 100 = 201.
// Centred starts at (301 − 100) / 2 = 100.5, which truncates to 100, and at (200 − 50) / 2 = 75.
// It ends at 199, 124. A layered form draws layout 4 like layout 0.
TEST(SkinFormRedraw, BackgroundImagePlacementByLayout) {
    // A 100x50 picture on a 301x200 form.
    const Bytes picture = SolidPng(100, 50, 0xFFFF0000);
    const PlacementCase cases[] = {
        {"layered 0: natural size at the corner", 1, 0, 0, 0, 99, 49},
        {"layered 1: top-right", 1, 1, 201, 0, 300, 49},
        {"layered 2: centred, halves truncated", 1, 2, 100, 75, 199, 124},
        {"layered 3: stretched", 1, 3, 0, 0, 300, 199},
        {"layered 4: as layout 0", 1, 4, 0, 0, 99, 49},
        {"plain 2: centred", 0, 2, 100, 75, 199, 124},
        {"plain 3: stretched", 0, 3, 0, 0, 300, 199},
    };
    // Each case checks both corners and the centre of the red area, then the pixel just beyond
    // each edge. An edge check is skipped where the area touches the form's border.
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        FormWindow f({.width = 301, .height = 200, .visible = 0, .frameImage = picture, .backgroundLayout = c.layout,
                      .layered = c.layered});
        f.form.Redraw();
        HDC layer = LayerOf(f.window);
        const auto isRed = [&](int x, int y) { return NearRgb(PixelAt(layer, x, y), 0xFF0000); };
        EXPECT_TRUE(isRed(c.left, c.top));
        EXPECT_TRUE(isRed(c.right, c.bottom));
        EXPECT_TRUE(isRed((c.left + c.right) / 2, (c.top + c.bottom) / 2));
        if (c.left > 0) {
            EXPECT_FALSE(isRed(c.left - 1, c.top));
        }
        if (c.top > 0) {
            EXPECT_FALSE(isRed(c.left, c.top - 1));
        }
        if (c.right < 300) {
            EXPECT_FALSE(isRed(c.right + 1, c.bottom));
        }
        if (c.bottom < 199) {
            EXPECT_FALSE(isRed(c.right, c.bottom + 1));
        }
    }
}

TEST(SkinFormRedraw, ThePlainFormTilesItsPictureForLayoutFour) {
    // Red left half, blue right half: the tile's seams show where it repeats.
    GdipBitmap tile;
    ASSERT_TRUE(tile.CreateBlank(40, 30));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) tile.SetPixel(x, y, x < 20 ? 0xFFFF0000 : 0xFF0000FF);
    // Encoded to PNG so it can be passed as the form's frame image.
    const Bytes png = tile.SaveToBytes(Text(kImageFormatPng));
    FormWindow f({.width = 130, .height = 70, .visible = 0, .frameImage = png, .backgroundLayout = 4, .layered = 0});
    f.form.Redraw();
    HDC layer = LayerOf(f.window);
    // 5, 45, 85 and 125 fall in the red half of tiles 1 to 4; the fourth tile is cut off at x =
    // 130.
    for (const int x : {5, 45, 85, 125}) EXPECT_TRUE(NearRgb(PixelAt(layer, x, 10), 0xFF0000)) << x;
    for (const int x : {25, 65, 105}) EXPECT_TRUE(NearRgb(PixelAt(layer, x, 10), 0x0000FF)) << x;
    // y = 40 lies in rows 30–59, the second row of tiles, so the picture repeats down as well as
    // across.
    EXPECT_TRUE(NearRgb(PixelAt(layer, 45, 40), 0xFF0000)) << "second row of tiles";
}

// src at constant alpha a over dst, every channel alpha included (a blend without source alpha).
std::uint32_t ConstantBlend(std::uint32_t src, std::uint32_t dst, int a) {
    // Each of the four bytes is blended as (s·a + d·(255 − a) + 127) / 255, which rounds to
    // nearest. Example: 0xFFFF0000 over 0x80000080 at 128 gives alpha 49023 / 255 → 192, red 32767
    // / 255 → 128, blue 16383 / 255 → 64, so 0xC0800040.
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= static_cast<std::uint32_t>((Channel(src, shift) * a + Channel(dst, shift) * (255 - a) + 127) / 255)
               << shift;
    }
    return out;
}

// Checked both at half alpha and at 0. At alpha 0 the layer must be entirely kClear, whatever the
// form has to draw.
TEST(SkinFormRedraw, ALayeredFormLaysItsFillImageSkinAndLayersDownAtTheBackgroundAlpha) {
    // Alpha 128: the blue fill at 128; the red picture laid over it at 128 (its own alpha unused);
    // skin and layers drawn over that and the result laid over it again at 128. Alpha 0 shows
    // none of them.
    const Bytes picture = SolidPng(40, 40, 0xFFFF0000);
    const Bytes layerImage = SolidPng(10, 10, 0xFF00FF00);
    const NineSliceImage skin = SolidSkin(0xFFFFFF00, 6, 0, 1);
    for (const int alpha : {128, 0}) {
        SCOPED_TRACE(alpha);
        FormWindow f({.width = 100, .height = 60, .visible = 0, .frameImage = picture, .backgroundColour = 0xFF0000,
                      .backgroundAlpha = alpha, .skin = &skin});
        // A green 10 × 10 layer at (60, 30); the probe (65, 35) lies inside it.
        f.form.AddBackgroundLayer(layerImage, 60, 30, 10, 10);
        f.form.Redraw();
        HDC layer = LayerOf(f.window);
        if (alpha == 0) {
            const std::vector<std::uint32_t> pixels = AllPixels(layer);
            EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == kClear; }));
            continue;
        }
        // The blue fill at alpha 128, with its blue channel equal to its alpha, as a premultiplied
        // pixel.
        const std::uint32_t fill = 0x80000080;
        const std::uint32_t onPicture = ConstantBlend(0xFFFF0000, fill, 128);
        // (80, 10) is right of the 40 × 40 picture and outside the layer, so only the fill shows.
        EXPECT_TRUE(Near(PixelAt(layer, 80, 10), fill, 3));
        EXPECT_TRUE(Near(PixelAt(layer, 20, 20), onPicture, 3));
        EXPECT_TRUE(Near(PixelAt(layer, 0, 20), fill, 3)) << "the picture starts at the skin's inset";
        EXPECT_TRUE(Near(PixelAt(layer, 65, 35), ConstantBlend(0xFF00FF00, fill, 128), 3));
        // (3, 3) is within the yellow skin's drawn edge, so the skin is blended at 128 over the
        // picture-on-fill result.
        EXPECT_TRUE(Near(PixelAt(layer, 3, 3), ConstantBlend(0xFFFFFF00, onPicture, 128), 3));
    }
}

// ---- Border lines ----

// src over dst with the source colour at constant alpha a (straight colours, opaque result).
std::uint32_t Over(std::uint32_t dst, std::uint32_t srcRgb, int a) {
    // Only the three colour bytes are blended and the result is forced opaque. Example: grey 0x40
    // under black at 80 gives (64·175 + 127) / 255 → 44. Red at 220 over that gives red (56100 +
    // 1540 + 127) / 255 → 226, and 6 for green and blue.
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = Channel(dst, shift);
        const int s = Channel(srcRgb, shift);
        out |= static_cast<std::uint32_t>((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

TEST(SkinFormRedraw, ThePlainFormsBorderIsAnOuterLineAndAWhiteInnerLine) {
    // Fill grey, border colour red: the outer line is black at 80 then red at 220, the inner line
    // white at 100; with round corners the outer line leaves the corner pixel to the fill.
    const std::uint32_t grey = 0xFF404040;
    // Here the border colour 0x0000FF is COLORREF red, which is ARGB 0xFF0000 as passed to Over.
    const std::uint32_t outer = Over(Over(grey, 0x000000, 80), 0xFF0000, 220);
    const std::uint32_t inner = Over(grey, 0xFFFFFF, 100);
    for (const int round : {0, 1}) {
        SCOPED_TRACE(round ? "round" : "square");
        FormWindow f({.width = 120,
                      .height = 80,
                      .visible = 0,
                      .backgroundColour = 0x404040,
                      .layered = 0,
                      .border = 1,
                      .borderColour = 0x0000FF,
                      .roundCorners = round});
        f.form.Redraw();
        HDC layer = LayerOf(f.window);
        // Only colour is compared on the plain form: the alpha byte is forced to opaque before
        // each check.
        const auto rgb = [&](int x, int y) { return PixelAt(layer, x, y) | 0xFF000000u; };
        // The outer line lies on row 0, row 79, column 0 and column 119. The inner white line runs
        // one pixel inside it, and the fill starts at two pixels in.
        EXPECT_TRUE(Near(rgb(60, 0), outer, 3));
        EXPECT_TRUE(Near(rgb(60, 79), outer, 3));
        EXPECT_TRUE(Near(rgb(0, 40), outer, 3));
        EXPECT_TRUE(Near(rgb(119, 40), outer, 3));
        EXPECT_TRUE(Near(rgb(60, 1), inner, 3));
        EXPECT_TRUE(Near(rgb(1, 40), inner, 3));
        EXPECT_TRUE(Near(rgb(118, 40), inner, 3));
        EXPECT_TRUE(Near(rgb(60, 78), inner, 3));
        EXPECT_TRUE(Near(rgb(60, 2), grey, 1));
        EXPECT_TRUE(Near(rgb(60, 40), grey, 1));
        // With rounding, (0, 0) keeps the fill instead of the outer line; with square corners it
        // carries the line.
        if (round) {
            EXPECT_TRUE(Near(rgb(0, 0), grey, 1)) << "the rounded outer line leaves the corner";
        } else {
            EXPECT_TRUE(Near(rgb(0, 0), outer, 3));
        }
    }
}

TEST(SkinFormRedraw, TheLayeredFormsBorderStaysInsideItsClearCorners) {
    FormWindow f({.width = 120, .height = 80, .visible = 0, .backgroundColour = 0x404040, .border = 1,
                  .borderColour = 0x0000FF, .roundCorners = 1});
    f.form.Redraw();
    HDC layer = LayerOf(f.window);
    // The layered form's round corners stay clear, so the border is drawn one pixel in. Its blend
    // weights (black 100, then red 150) differ from the plain form's, hence the wider tolerance.
    EXPECT_EQ(PixelAt(layer, 0, 0), kClear);
    EXPECT_EQ(PixelAt(layer, 119, 79), kClear);
    // The main line one pixel in: red over black over the grey fill.
    const std::uint32_t mainLine = Over(Over(0xFF404040, 0, 100), 0xFF0000, 150);
    EXPECT_TRUE(Near(PixelAt(layer, 60, 1) | 0xFF000000u, mainLine, 6));
    EXPECT_PIXEL(layer, 60, 40, 0xFF404040);
}

// ---- Background layers ----

TEST(SkinFormBackgroundLayers, LayersAreCountedPlacedMovedAndBlendedAtTheirAlpha) {
    // With no fill the layer is clear wherever no background layer is drawn.
    FormWindow f({.width = 200, .height = 100, .visible = 0});
    const Bytes green = SolidPng(20, 20, 0xFF00FF00);
    const Bytes blue = SolidPng(20, 20, 0xFF0000FF);
    // AddBackgroundLayer returns the new count, which is also the new layer's 1-based index. Layer
    // n is BackgroundLayers()[n − 1].
    EXPECT_EQ(f.form.AddBackgroundLayer(green, 10, 10, 20, 20, std::nullopt, 1), 1);
    EXPECT_EQ(f.form.AddBackgroundLayer(blue, 50, 10), 2);
    ASSERT_EQ(f.form.BackgroundLayers().size(), 2u);
    // The second add gives no size, alpha or kind, so it takes the form's 200 × 100, alpha 255 and
    // the Image kind.
    EXPECT_EQ(f.form.BackgroundLayers()[1].width, 200) << "the form's width by default";
    EXPECT_EQ(f.form.BackgroundLayers()[1].height, 100);
    EXPECT_EQ(f.form.BackgroundLayers()[1].alpha, 255);
    EXPECT_EQ(f.form.BackgroundLayers()[1].kind, BackgroundLayerKind::Image);

    f.form.Redraw();
    HDC layer = LayerOf(f.window);
    EXPECT_PIXEL(layer, 15, 15, 0xFF00FF00);
    EXPECT_PIXEL(layer, 55, 15, 0xFF0000FF);
    EXPECT_EQ(PixelAt(layer, 5, 5), kClear);

    // A bad index changes nothing.
    EXPECT_EQ(f.form.SetBackgroundLayer(0, 100), 0);
    EXPECT_EQ(f.form.SetBackgroundLayer(3, 100), 0);
    EXPECT_EQ(f.form.BackgroundLayers()[0].x, 10);

    // Moving layer 1 (the default index) repaints at once.
    EXPECT_EQ(f.form.SetBackgroundLayer(std::nullopt, 120), 1);
    layer = LayerOf(f.window);
    EXPECT_EQ(f.form.BackgroundLayers()[0].x, 120);
    EXPECT_EQ(f.form.BackgroundLayers()[0].y, 10);
    EXPECT_PIXEL(layer, 125, 15, 0xFF00FF00);
    EXPECT_EQ(PixelAt(layer, 15, 15), kClear);

    // A surface layer: a smaller area is stretched to its place, at its alpha.
    HDC red = CreateBitmapDC(10, 10);
    {
        const SurfaceBits s = BitsOf(red);
        std::fill(s.bits, s.bits + 100, 0xFFFF0000u);
    }
    // The red lands in the 20 × 20 area at (0, 60) at alpha 128, giving premultiplied 0x80800000.
    // (21, 70) is just right of that area and stays clear.
    EXPECT_EQ(f.form.AddBackgroundLayerImage(red, 10, 10, 0, 60, 20, 20, 128, 1), 3);
    layer = LayerOf(f.window);
    EXPECT_PIXEL(layer, 1, 61, 0x80800000);
    EXPECT_PIXEL(layer, 18, 78, 0x80800000);
    EXPECT_EQ(PixelAt(layer, 21, 70), kClear);
    f.form.Redraw();   // the form never releases the caller's surface
    // The test frees its own surface, after the redraw has used it.
    DeleteSurface(red);
}

TEST(SkinFormBackgroundLayers, AnImageLayerThatDoesNotLoadStaysAndDrawsNothing) {
    FormWindow f({.width = 60, .height = 40, .visible = 0});
    const Bytes junk{1, 2, 3, 4};
    // Four junk bytes do not decode, yet the add still returns 1. With the trailing 1 it repaints
    // at once, and the repainted layer has no ink.
    EXPECT_EQ(f.form.AddBackgroundLayer(junk, 0, 0, std::nullopt, std::nullopt, std::nullopt, 1), 1);
    const std::vector<std::uint32_t> pixels = AllPixels(LayerOf(f.window));
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == kClear; }));
}

TEST(SkinFormBackgroundLayers, TheListIsEmptiedWhenTheWindowGoes) {
    SkinForm form;
    // A form made with Create rather than FormWindow, so the test can destroy the window itself.
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    form.AddBackgroundLayer(SolidPng(4, 4, 0xFF00FF00), 0, 0);
    DestroyWindow(window);
    // Destroying the window must leave the layer list empty, even though the SkinForm object is
    // still alive.
    EXPECT_TRUE(form.BackgroundLayers().empty());
}

// ---- Redrawing the controls ----

class RedrawRecorder : public SkinElement {
public:
    // Keeps the three arguments of every call, so a test can count calls and check the values
    // passed.
    void Redraw(std::int32_t mode, std::int32_t second, std::int32_t third) override {
        calls.push_back({mode, second, third});
    }
    std::vector<std::vector<std::int32_t>> calls;
};

TEST(SkinFormRedraw, WithControlsOnlyVisibleControlsRepaint) {
    FormWindow f({.width = 100, .height = 60, .visible = 0});
    // The test reaches into the registry's record for this window to add controls without creating
    // real ones.
    FormRecord& record = *formRegistry.Find(f.window);
    RedrawRecorder shown, hidden;
    for (RedrawRecorder* control : {&shown, &hidden}) {
        auto slot = std::make_unique<ControlRecord>();
        // Ids follow append order from 1, matching the position in the controls list.
        slot->id = static_cast<std::int32_t>(record.controls.Size() + 1);
        slot->visible = control == &shown ? 1 : 0;
        record.controls.Append(std::move(slot));
        // Every entry-point kind gets one entry per control, so each kind's list stays
        // index-aligned with the controls list. Only the Redraw kind holds the recorder's thunk;
        // the others hold 0.
        for (int kind = 0; kind < kControlEntryKinds; ++kind)
            record.entryPoints[kind].Append(kind == static_cast<int>(ControlEntry::Redraw) ? control->MakeRedrawThunk() : 0);
    }
    // With the second argument 0 no control is redrawn, even the visible one.
    f.form.Redraw(0, 0);
    EXPECT_TRUE(shown.calls.empty());
    // With the second argument 1 only the visible control is called, once, with (0, 0, 0); the
    // hidden one gets no call.
    f.form.Redraw(0, 1);
    ASSERT_EQ(shown.calls.size(), 1u);
    EXPECT_EQ(shown.calls[0], (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_TRUE(hidden.calls.empty());
}

// ---- Control hit test ----

struct HitCase {
    int x, y, id;
};

// Appends through AppendControl with no element, then sets the container id and the disabled flag.
// It returns the slot so a test can change it afterwards.
ControlRecord& AddControl(FormRecord& record, RECT rect, int container = 0, int disabled = 0, int visible = 1) {
    ControlRecord& slot = AppendControl(record, rect, nullptr, visible);
    slot.containerId = container;
    slot.disabled = disabled;
    return slot;
}

// Controls are looked up topmost first, the later-added one winning, and both right and bottom
// edges count as inside: (90, 90) still hits 3. Hidden, disabled and free slots are passed over. A
// control in a container counts only if its container is enabled and the point is inside it too.
TEST(SkinFormControlAtPoint, TheTopmostEnabledVisibleControlWhoseContainersAllowIt) {
    FormWindow f({.width = 200, .height = 100, .visible = 0});
    FormRecord& record = *formRegistry.Find(f.window);
    AddControl(record, {100, 10, 190, 90});                      // 1: lies under the container
    AddControl(record, {10, 10, 60, 60});                        // 2
    AddControl(record, {40, 40, 90, 90});                        // 3: over 2
    ControlRecord& container = AddControl(record, {100, 10, 190, 90}, 0, 1);   // 4: disabled container
    AddControl(record, {110, 20, 195, 60}, 4);                   // 5: in 4, reaching past it
    AddControl(record, {20, 70, 30, 80}, 0, 0, 0);               // 6: hidden
    // Marked free after it is appended, so the slot exists but must not be picked.
    AddControl(record, {20, 70, 30, 80}).free = 1;               // 7: a free slot

    // (120, 30) lies in 1, 4 and 5. 4 is disabled, 5 sits in disabled 4, so 1 is chosen. (192, 30)
    // lies in 5 only, past its container's 190 and past 1, so no control is found.
    const HitCase cases[] = {
        {50, 50, 3},   {20, 20, 2},  {10, 10, 2},  {60, 60, 3},   {90, 90, 3},
        {120, 30, 1},  // 5's container is disabled: the next candidate below
        {192, 30, 0},  // in 5 but outside its container; nothing else there
        {95, 50, 0},   {25, 75, 0},  {1, 1, 0},    {-5, 20, 0},
    };
    for (const HitCase& c : cases) EXPECT_EQ(f.form.ControlAtPoint(c.x, c.y), c.id) << c.x << "," << c.y;

    // Once the container is enabled, (120, 30) goes to 5, and (150, 80), below 5's bottom of 60,
    // goes to 4.
    container.disabled = 0;
    EXPECT_EQ(f.form.ControlAtPoint(120, 30), 5);
    EXPECT_EQ(f.form.ControlAtPoint(192, 30), 0);
    EXPECT_EQ(f.form.ControlAtPoint(150, 80), 4);
}

TEST(SkinFormControlAtPoint, FrameAndSizingCornersHaveNoControl) {
    // A resizable form with border 1 gets a frame inset of 2.
    FormWindow f({.width = 200, .height = 100, .visible = 0, .resizable = 1, .border = 1});
    ASSERT_EQ(f.form.FrameInset(), 2);
    FormRecord& record = *formRegistry.Find(f.window);
    // The control covers the whole form, so every 0 below comes from the frame and corner rules,
    // not from missing the control.
    AddControl(record, {0, 0, 200, 100});
    EXPECT_EQ(f.form.ControlAtPoint(100, 50), 1);
    // With inset 2, x must exceed 3 and stay below 200 − 2 − 1 = 197. y must stay below 100 − 2 −
    // 1 = 97.
    EXPECT_EQ(f.form.ControlAtPoint(3, 3) , 0) << "x must lie beyond inset + 1";
    EXPECT_EQ(f.form.ControlAtPoint(4, 4), 1);
    EXPECT_EQ(f.form.ControlAtPoint(197, 50), 0) << "x must lie before width - inset - 1";
    EXPECT_EQ(f.form.ControlAtPoint(196, 50), 1);
    EXPECT_EQ(f.form.ControlAtPoint(100, 97), 0) << "y must lie before height - inset - 1";
    // Points such as (194, 94) and (6, 94) are refused as sizing corners, while (7, 93) is already
    // clear of the bottom-left one.
    EXPECT_EQ(f.form.ControlAtPoint(194, 94), 0) << "bottom-right sizing corner";
    EXPECT_EQ(f.form.ControlAtPoint(6, 94), 0) << "bottom-left sizing corner";
    EXPECT_EQ(f.form.ControlAtPoint(7, 93), 1);
}

TEST(SkinFormControlAtPoint, AFormWithoutWindowHasNoControls) {
    SkinForm form;
    // Without Create there is no window and no registry record, so the lookup returns 0.
    EXPECT_EQ(form.ControlAtPoint(5, 5), 0);
}

// ---- Title and icon ----

const Text kShortTitle = "Vero 标题";

// Worked rows: with inset 5 the caption starts at (8, 8), and with inset 1 at (6, 6). An icon
// moves the left edge 20 further in each row. The bottom is top + TitleSize + 3, and MeasureTitle
// returns that same bottom. The width is the measured width of the title.
TEST(SkinFormTitle, CaptionRectangleTable) {
    struct Case {
        const char* name;
        int border;   // skin border width, the frame inset
        bool icon;
        int left, top;
    };
    const Case cases[] = {
        {"inset 5 with icon", 5, true, 28, 8},
        {"inset 5 without icon", 5, false, 8, 8},
        {"inset 1 with icon", 1, true, 26, 6},
        {"inset 1 without icon", 1, false, 6, 6},
    };
    // The icon must be a decodable image to move the caption; an empty byte vector means no icon.
    const Bytes icon = SolidPng(17, 17, 0xFFFF0000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NineSliceImage skin = SolidSkin(0xFF00FF00, 12, 4, c.border);
        FormWindow f({.width = 300, .height = 120, .visible = 0, .title = kShortTitle, .skin = &skin,
                      .iconImage = c.icon ? icon : Bytes{}});
        ASSERT_EQ(f.form.FrameInset(), c.border);
        const int bottom = f.form.MeasureTitle();
        const RECT caption = f.form.CaptionRect();
        EXPECT_EQ(caption.left, c.left);
        EXPECT_EQ(caption.top, c.top);
        EXPECT_EQ(caption.bottom, c.top + f.form.TitleSize() + 3);
        EXPECT_EQ(bottom, caption.bottom);
        EXPECT_EQ(caption.right - caption.left,
                  MeasureTextWidth(kShortTitle, f.form.TitleFace(), f.form.TitleSize(), f.form.TitleStyle()));
    }
}

TEST(SkinFormTitle, ALongTitleEndsAHundredPixelsBeforeTheFormsRightEdge) {
    // Sixty W's measure well over 200 pixels, so the width cap decides where the caption ends.
    const Text title(60, 'W');
    FormWindow f({.width = 300, .height = 100, .visible = 0, .title = title});
    ASSERT_GT(MeasureTextWidth(title, f.form.TitleFace(), f.form.TitleSize(), f.form.TitleStyle()), 200);
    f.form.MeasureTitle();
    // The right edge stops at the form's width − 100, here 300 − 100 = 200.
    EXPECT_EQ(f.form.CaptionRect().right, 200);
}

// The title as the form draws it: the title font, the caption box (3 pixels higher for
// "微软雅黑"), with glow or plain at alpha 254, on a clear surface of the form's size.
HDC ExpectedTitle(const SkinForm& form, const Text& text, int width, int height, bool raised) {
    // Draws the title independently of the form, with the same font, format, box and colours, so
    // the form's layer can be compared pixel for pixel. The box width is the smaller of the
    // measured text width and width − 100, and its height is TitleSize + 6.
    HDC surface = CreateBitmapDC(width, height);
    GdipGraphics g;
    EXPECT_TRUE(g.CreateFromHdc(surface));
    g.SetTextRenderingHint(3);
    GdipStringFormat format;
    {
        // The generic typographic format serves as the base, and the flag and trimming values
        // follow it.
        GdipStringFormat generic;
        generic.CreateGenericTypographic();
        generic.Clone(format);
    }
    format.SetFlags(format.GetFlags() | 0x1000);
    format.SetTrimming(3);
    const RECT caption = form.CaptionRect();
    const float boxWidth =
        static_cast<float>(std::min(MeasureTextWidth(text, form.TitleFace(), form.TitleSize(), form.TitleStyle()),
                                    width - 100));
    const RectF box{static_cast<float>(caption.left), static_cast<float>(caption.top - (raised ? 3 : 0)), boxWidth,
                    static_cast<float>(form.TitleSize() + 6)};
    TextGlowOptions options;
    options.face = form.TitleFace();
    options.style = form.TitleStyle();
    options.size = static_cast<float>(form.TitleSize());
    options.format = &format;
    DrawTextWithShadow(g, text, box, static_cast<std::uint32_t>(form.TitleColour()),
                       static_cast<std::uint32_t>(form.TitleShadowColour()), options);
    g.Delete();
    // GdiFlush makes pending GDI drawing land in the bits before the caller reads the pixels.
    GdiFlush();
    return surface;
}

int DifferingPixels(HDC a, HDC b) {
    const std::vector<std::uint32_t> pa = AllPixels(a), pb = AllPixels(b);
    // −1 marks surfaces of different sizes; otherwise the count of unequal pixels is returned, 0
    // meaning identical.
    if (pa.size() != pb.size()) return -1;
    int differ = 0;
    for (std::size_t i = 0; i < pa.size(); ++i) differ += pa[i] != pb[i] ? 1 : 0;
    return differ;
}

TEST(SkinFormTitle, TheTitleIsDrawnWithItsGlowIntoTheLayerInItsCaptionBox) {
    FormWindow f({.width = 300, .height = 60, .visible = 0, .title = kShortTitle});
    // The glow is on by default, which is what the white-on-glow pixel count relies on.
    ASSERT_EQ(f.form.TitleShadow(), 1);
    f.form.MeasureTitle();
    f.form.Redraw();
    HDC layer = LayerOf(f.window);
    int inked = 0, nearlyOpaqueWhite = 0;
    for (const std::uint32_t p : AllPixels(layer)) {
        inked += p != 0 ? 1 : 0;
        nearlyOpaqueWhite += (Alpha(p) >= 254 && Channel(p, 0) >= 250 && Channel(p, 16) >= 250) ? 1 : 0;
    }
    EXPECT_GT(inked, 50);
    EXPECT_GT(nearlyOpaqueWhite, 5) << "white text at alpha 254 on its glow";

    // The default title face depends on the machine, so whether the 3-pixel raise applies is read
    // from the form at run time.
    const bool raised = f.form.TitleFace() == "微软雅黑";
    HDC expected = ExpectedTitle(f.form, kShortTitle, 300, 60, raised);
    EXPECT_EQ(DifferingPixels(layer, expected), 0);
    if (raised) {
        HDC unraised = ExpectedTitle(f.form, kShortTitle, 300, 60, false);
        // Comparing against the unraised drawing as well shows that the raise really moves pixels.
        EXPECT_GT(DifferingPixels(layer, unraised), 0) << "the face sits 3 pixels higher";
        DeleteSurface(unraised);
    }
    DeleteSurface(expected);

    // Nothing outside the caption row.
    const RECT caption = f.form.CaptionRect();
    // The title box reaches caption.bottom + 3, and the check starts 6 rows below the caption.
    // Every row from there down must be clear, so the glow ink stays close to the caption row.
    for (int y = caption.bottom + 6; y < 60; ++y)
        for (int x = 0; x < 300; ++x) ASSERT_EQ(PixelAt(layer, x, y), kClear) << x << "," << y;
}

TEST(SkinFormTitle, OnlyMicrosoftYaHeiIsRaisedThreePixels) {
    // The test needs that face installed and is skipped without it.
    if (!FontExists("微软雅黑")) GTEST_SKIP() << "no \"微软雅黑\" face here";
    FormWindow f({.width = 300, .height = 60, .visible = 0, .title = kShortTitle});
    for (const Text& face : {Text("微软雅黑"), Text("宋体")}) {
        SCOPED_TRACE(face);
        // The same form is reused. Each face change is followed by MeasureTitle and Redraw, so the
        // caption box reflects the new face before comparing.
        f.form.SetTitleFont(face);
        ASSERT_EQ(f.form.TitleFace(), face);
        f.form.MeasureTitle();
        f.form.Redraw();
        HDC expected = ExpectedTitle(f.form, kShortTitle, 300, 60, face == "微软雅黑");
        EXPECT_EQ(DifferingPixels(LayerOf(f.window), expected), 0);
        DeleteSurface(expected);
    }
}

TEST(SkinFormTitle, WithoutGlowTheTitleIsPlainTextAtAlpha254) {
    FormWindow f({.width = 300, .height = 60, .visible = 0, .title = kShortTitle});
    // Colour 0x00FFFF is COLORREF yellow, and the last argument 0 turns the glow off.
    f.form.SetTitleFont(std::nullopt, 0x00FFFF, std::nullopt, std::nullopt, 0);
    ASSERT_EQ(f.form.TitleShadow(), 0);
    f.form.MeasureTitle();
    f.form.Redraw();
    int maxAlpha = 0, inked = 0;
    for (const std::uint32_t p : AllPixels(LayerOf(f.window))) {
        maxAlpha = std::max(maxAlpha, Alpha(p));
        inked += p != 0 ? 1 : 0;
        // Yellow (red and green) only: no grey glow anywhere.
        if (p != 0) {
            // Channel 0 is blue in ARGB. Yellow text has none, so any blue above 1 would be grey
            // glow.
            ASSERT_LE(Channel(p, 0), 1) << std::hex << p;
        }
    }
    EXPECT_GT(inked, 20);
    // The strongest pixel must have alpha exactly 254, not 255.
    EXPECT_EQ(maxAlpha, 254);
}

TEST(SkinFormTitle, ANewCaptionRepaintsOnlyTheCaptionArea) {
    FormWindow f({.width = 300, .height = 60, .visible = 0, .title = "AAAA", .backgroundColour = 0x202020});
    f.form.MeasureTitle();
    f.form.Redraw();
    HDC layer = LayerOf(f.window);
    const std::vector<std::uint32_t> before = AllPixels(layer);
    // Setting the caption repaints the title into the existing layer.
    f.form.Caption(Text("BBBB"));   // WM_SETTEXT
    EXPECT_EQ(LayerOf(f.window), layer) << "drawn into the same layer";
    const std::vector<std::uint32_t> after = AllPixels(layer);

    // The same caption drawn by a full redraw.
    f.form.Redraw();
    const std::vector<std::uint32_t> full = AllPixels(LayerOf(f.window));
    const RECT c = f.form.CaptionRect();
    int changed = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 300; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * 300 + x);
            const bool inCaption = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
            if (inCaption) {
                // Inside the caption rectangle the partial repaint must match what a full redraw
                // draws. More than 10 pixels must have changed from the old title.
                ASSERT_EQ(after[i], full[i]) << x << "," << y;
                changed += after[i] != before[i] ? 1 : 0;
            }
        }
    }
    EXPECT_GT(changed, 10);
}

TEST(SkinFormTitle, ANewCaptionWithoutABackgroundLayerStillPresentsTheForm) {
    FormWindow f({.width = 300, .height = 60, .title = "AAAA"});
    // This form is shown, so the test waits up to 10000 for the first show to finish before
    // touching the layer.
    ASSERT_TRUE(PumpMessagesUntil([&] { return ReadWindowProperty(f.window, kFirstShowDoneProperty) == 1; }, 10000));
    // Taking the property leaves the form with no background layer to draw the new title into.
    const Surface layer = TakeSurfaceProperty(f.window, kBackgroundLayerProperty);
    ASSERT_TRUE(layer);
    FrameRecorder recorder;
    f.form.Caption(Text("BBBB"));   // WM_SETTEXT: nothing to draw the title into
    // Even with no layer, exactly one frame is presented for the window after the caption change.
    EXPECT_EQ(recorder.FramesOf(f.window).size(), 1u);
}

TEST(SkinFormTitle, AFormWithoutShowTitleDrawsNoTitle) {
    // With showTitle 0 the title is set but neither drawn nor inked.
    FormWindow f({.width = 300, .height = 60, .visible = 0, .title = kShortTitle, .showTitle = 0});
    f.form.MeasureTitle();
    f.form.Redraw();
    const std::vector<std::uint32_t> pixels = AllPixels(LayerOf(f.window));
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == kClear; }));
}

TEST(SkinFormTitle, TheIconIsDrawnSeventeenPixelsSquareLeftOfTheCaption) {
    // Inset 0: x = 3; caption 6..22; the glow puts the icon at 6 + (16 - 17) / 2 = 5.5 -> 5, and
    // without it one pixel higher.
    const Bytes icon = SolidPng(17, 17, 0xFFFF0000);
    for (const int glow : {1, 0}) {
        SCOPED_TRACE(glow ? "glow" : "no glow");
        FormWindow f({.width = 300, .height = 60, .visible = 0, .title = kShortTitle, .iconImage = icon});
        // Title size 13 makes MeasureTitle return 22 here. The glow flag alone decides whether the
        // icon sits at row 5 or row 4.
        f.form.SetTitleFont(std::nullopt, std::nullopt, 13, std::nullopt, glow);
        ASSERT_EQ(f.form.MeasureTitle(), 22);
        f.form.Redraw();
        HDC layer = LayerOf(f.window);
        const int top = glow ? 5 : 4;
        // Three diagonal probes inside the 17 × 17 icon must be opaque red. The clear probes on
        // each side and above and below bound its extent.
        EXPECT_PIXEL(layer, 4, top + 1, 0xFFFF0000);
        EXPECT_PIXEL(layer, 11, top + 8, 0xFFFF0000);
        EXPECT_PIXEL(layer, 18, top + 15, 0xFFFF0000);
        EXPECT_EQ(PixelAt(layer, 1, top + 8), kClear);
        EXPECT_EQ(PixelAt(layer, 21, top + 8), kClear);
        EXPECT_EQ(PixelAt(layer, 11, top - 2), kClear);
        EXPECT_EQ(PixelAt(layer, 11, top + 19), kClear);
    }
}

TEST(SkinFormTitle, IconBytesThatDoNotDecodeDrawNothing) {
    // The icon bytes do not decode, and showTitle 0 removes the title too, so the layer must stay
    // fully clear.
    FormWindow f({.width = 100, .height = 40, .visible = 0, .showTitle = 0, .iconImage = Bytes{9, 9, 9}});
    f.form.MeasureTitle();
    f.form.Redraw();
    const std::vector<std::uint32_t> pixels = AllPixels(LayerOf(f.window));
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == kClear; }));
}

// ---- Stored composed surface ----

TEST(SkinFormPaintFromSurface, CopiesTheClientAreaIntoTheKeptComposedSurface) {
    FormWindow f({.width = 40, .height = 30, .visible = 0});
    // Composing once creates the kept copy under kComposedSurfaceProperty. The returned surface is
    // freed straight away.
    DeleteSurface(ComposeWindowSurface(f.window));   // makes the kept copy
    HDC kept = ReadWindowHandleProperty<HDC>(f.window, kComposedSurfaceProperty);
    ASSERT_NE(kept, nullptr);
    // A source of the form's 40 × 30 size filled through its bits with one opaque colour.
    HDC source = CreateBitmapDC(40, 30);
    {
        const SurfaceBits s = BitsOf(source);
        std::fill(s.bits, s.bits + 40 * 30, 0xFF123456u);
    }
    f.form.PaintFromSurface(source);
    // Both opposite corners of the kept surface must carry the source colour, so the whole client
    // area was copied.
    EXPECT_EQ(PixelAt(kept, 0, 0), 0xFF123456u);
    EXPECT_EQ(PixelAt(kept, 39, 29), 0xFF123456u);
    DeleteSurface(source);
}

}  // namespace
