/*
 * Draws check box faces onto fresh 80 x 26 surfaces and reads back pixels. The glyph face is
 * checked per state, per animation frame, for caption position and for the focus rectangle. The
 * drawn face is checked for its box, mark and hover ring, and for its per-state images.
 * TintCheckMark is checked against the embedded mark image. Every glyph test loads the glyph strip
 * first, and every read flushes the graphics before reading the surface.
 */
#include "skin/controls/check_box_faces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_image.h"
#include "resources/embedded.h"
#include "skin/controls/check_box_glyph_strip.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/surface.h"
#include "tests/controls/check_box_pixels.h"
#include "tests/form/surface_pixels.h"

namespace {

using namespace check_box_pixels;
using surface_pixels::Alpha;
using surface_pixels::PixelAt;
using surface_pixels::SolidPng;

// An 80 x 26 surface (glyphs sit at y 5, their column 0 at x -1) with a graphics on it.
struct Canvas {
    // A new surface and graphics per Canvas, so no test case sees another's drawing.
    Surface surface{CreateBitmapDC(80, 26)};
    GdipGraphics graphics;
    Canvas() { EXPECT_TRUE(graphics.CreateFromHdc(surface.get())); }
    std::uint32_t At(int x, int y) {
        // GDI+ may hold drawing until flushed; reading the DC first could miss pixels.
        graphics.Flush();
        return PixelAt(surface.get(), x, y);
    }
    std::vector<std::uint32_t> All() {
        graphics.Flush();
        return surface_pixels::AllPixels(surface.get());
    }
};

class CheckBoxFaces : public testing::Test {
protected:
    // The glyph face draws from the loaded glyph strip, so it is loaded before each test.
    void SetUp() override { LoadGlyphStrip(); }
};

// Red text, so the caption tells apart from the glyphs.
CheckBoxCaption RedCaption(const Text& text) {
    // 0x0000FF is red in COLORREF's 0x00BBGGRR order, the same red that IsReddish looks for.
    return CheckBoxCaption{.text = text, .textColour = 0x0000FF};
}

// The leftmost column that holds a reddish pixel.
int FirstCaptionColumn(Canvas& canvas) {
    // Scans columns left to right and each column top to bottom; -1 means no reddish pixel at all.
    for (int x = 0; x < 80; ++x)
        for (int y = 0; y < 26; ++y)
            if (IsReddish(canvas.At(x, y))) return x;
    return -1;
}

}  // namespace

TEST_F(CheckBoxFaces, TheGlyphFaceDrawsTheBoxAndMarkOfEachState) {
    for (const GlyphLook& look : kGlyphLooks) {
        SCOPED_TRACE(look.name);
        Canvas canvas;
        DrawCheckBoxGlyphFace(canvas.graphics, {.width = 80,
                                                .height = 26,
                                                .hovered = look.hovered,
                                                .checked = look.checked,
                                                .pressed = look.pressed,
                                                .disabled = look.disabled});
        ExpectGlyphLook(canvas.surface.get(), look);
    }
}

TEST_F(CheckBoxFaces, WhileAnimatingTheMarkIsTheFramesGlyphOverTheNormalBox) {
    // Each frame is drawn hovered with animate on, so any box difference comes from the animation
    // path, not from hover.
    auto draw = [](CheckMarkFrame frame, int checked) {
        Canvas canvas;
        DrawCheckBoxGlyphFace(canvas.graphics,
                              {.width = 80, .height = 26, .hovered = 1, .checked = checked, .animate = 1, .markFrame = frame});
        return canvas.All();
    };
    const auto none = draw(CheckMarkFrame::None, 0);
    const auto small = draw(CheckMarkFrame::Small, 1);
    const auto half = draw(CheckMarkFrame::Small, 0);
    const auto normal = draw(CheckMarkFrame::Normal, 1);
    const auto large = draw(CheckMarkFrame::Large, 1);
    // Green pixels must grow with the frame: None has none, Small unchecked fewer than Small
    // checked, then Normal, then Large.
    EXPECT_EQ(GreenCount(none), 0);
    EXPECT_GT(GreenCount(half), 0);
    EXPECT_LT(GreenCount(half), GreenCount(small));
    EXPECT_LT(GreenCount(small), GreenCount(normal));
    EXPECT_LT(GreenCount(normal), GreenCount(large));
    // The box under the animated mark is the normal one even while hovered.
    EXPECT_TRUE(LooksLike(none[kBoxPoint.y * 80 + kBoxPoint.x], kNormalBox));
    EXPECT_TRUE(IsGreen(large[kLargeMarkPoint.y * 80 + kLargeMarkPoint.x]));
    EXPECT_FALSE(IsGreen(normal[kLargeMarkPoint.y * 80 + kLargeMarkPoint.x]));
}

TEST_F(CheckBoxFaces, TheGlyphCaptionStartsTwoPixelsLeftOfTheGlyphsRightEdge) {
    Canvas canvas;
    DrawCheckBoxGlyphFace(canvas.graphics, {.width = 80, .height = 26, .caption = RedCaption("H")});
    const int first = FirstCaptionColumn(canvas);
    // With the glyph's column 0 at x -1, the caption's first red column must fall between 18 and
    // 21.
    EXPECT_GE(first, 18);
    EXPECT_LE(first, 21);
}

TEST_F(CheckBoxFaces, TheDottedFocusRectangleNeedsBothTheFocusAndTheFlag) {
    // Counts dark, mostly opaque pixels that are not caption red, which is where the focus
    // rectangle's dots show.
    auto darkCount = [](int focused, int flag) {
        Canvas canvas;
        DrawCheckBoxGlyphFace(canvas.graphics, {.width = 80,
                                                .height = 26,
                                                .caption = RedCaption("HHH"),
                                                .focused = focused,
                                                .focusRectangle = flag});
        int n = 0;
        for (std::uint32_t p : canvas.All())
            if (Alpha(p) > 100 && (p & 0xFFFFFF) < 0x202020 && !IsReddish(p)) ++n;
        return n;
    };
    const int plain = darkCount(0, 0);
    // Both focus and flag must add over 10 such pixels; either alone must add none.
    EXPECT_GT(darkCount(1, 1), plain + 10);
    EXPECT_EQ(darkCount(1, 0), plain);
    EXPECT_EQ(darkCount(0, 1), plain);
}

TEST_F(CheckBoxFaces, TheDrawnBoxShowsTheTintedMarkWhenCheckedAndTheAccentRingWhenHovered) {
    struct Case {
        const char* name;
        int checked, hovered, disabled;
        bool mark, ring;
    };
    const Case cases[] = {
        {"unchecked", 0, 0, 0, false, false},  {"checked", 1, 0, 0, true, false},
        {"hovered", 0, 1, 0, false, true},     {"checked hovered", 1, 1, 0, true, true},
        {"hovered disabled", 0, 1, 1, false, false},
    };
    // The box is (2, 7, 12, 12); its mark's darkest stroke crosses (7, 15); the ring lies left of the box.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        DrawCheckBoxDrawnFace(canvas.graphics,
                              {.width = 80, .height = 26, .hovered = c.hovered, .checked = c.checked, .disabled = c.disabled});
        const std::uint32_t mark = canvas.At(7, 15);
        // A checked mark makes this pixel darker than 0x404040; unchecked leaves it lighter.
        EXPECT_EQ((mark & 0xFFFFFF) < 0x404040, c.mark) << std::hex << mark;
        // Hover draws the ring at (0, 13), but a disabled box gets no ring even while hovered.
        EXPECT_EQ(Alpha(canvas.At(0, 13)) > 0, c.ring);
        // The white box is always there.
        EXPECT_GT(Alpha(canvas.At(12, 9)), 200);
    }
}

TEST_F(CheckBoxFaces, TheDrawnFaceWithStateImagesShowsOnlyTheImageOfTheState) {
    // Ten-pixel squares, one colour each; drawn at (0, 8).
    const std::uint32_t colours[8] = {0xFF110000, 0xFF220000, 0xFF330000, 0xFF440000,
                                      0xFF000011, 0xFF000022, 0xFF000033, 0xFF000044};
    std::vector<Bytes> png;
    for (std::uint32_t c : colours) png.push_back(SolidPng(10, 10, c));
    struct Case {
        const char* name;
        int checked, hovered, pressed, disabled;
        std::uint32_t shows;
    };
    const Case cases[] = {
        {"checked", 1, 0, 0, 0, colours[0]},          {"checked hover", 1, 1, 0, 0, colours[1]},
        {"checked pressed", 1, 0, 1, 0, colours[2]},  {"checked disabled", 1, 0, 0, 1, colours[3]},
        {"unchecked", 0, 0, 0, 0, colours[4]},        {"unchecked hover", 0, 1, 0, 0, colours[5]},
        {"unchecked pressed", 0, 0, 1, 0, colours[6]}, {"unchecked disabled", 0, 0, 0, 1, colours[7]},
        // A disabled box shows its disabled picture also under the mouse.
        {"unchecked disabled hover", 0, 1, 0, 1, colours[7]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        DrawCheckBoxDrawnFace(canvas.graphics, {.width = 80,
                                                .height = 26,
                                                .caption = RedCaption("H"),
                                                .hovered = c.hovered,
                                                .checked = c.checked,
                                                .pressed = c.pressed,
                                                .disabled = c.disabled,
                                                .stateImages = 1,
                                                .checkedNormal = png[0],
                                                .checkedHover = png[1],
                                                .checkedPressed = png[2],
                                                .checkedDisabled = png[3],
                                                .uncheckedNormal = png[4],
                                                .uncheckedHover = png[5],
                                                .uncheckedPressed = png[6],
                                                .uncheckedDisabled = png[7]});
        EXPECT_EQ(canvas.At(0, 8), c.shows);
        // (0, 8) and (9, 17) are opposite corners of the 10 x 10 image and (0, 18) is just below
        // it; they must hold its exact colour and nothing.
        EXPECT_EQ(canvas.At(9, 17), c.shows);
        EXPECT_EQ(canvas.At(0, 18), 0u);
        // The caption starts right of the picture (x + width + 2), not where the box would be.
        const int first = FirstCaptionColumn(canvas);
        // Caption start is x + width + 2 = 0 + 10 + 2 = 12; up to 15 is accepted.
        EXPECT_GE(first, 12);
        EXPECT_LE(first, 15);
    }
}

// Tinting with white leaves pure white pixels unchanged. Every other pixel keeps its RGB and gets
// alpha 255 - grey, where grey is the mean of its channels: 0xFF303030 has grey 48 and becomes
// 0xCF303030.
TEST(TintCheckMark, WhiteKeepsTheColoursAndTurnsDarknessIntoAlpha) {
    GdipBitmap original;
    ASSERT_TRUE(original.CreateFromBytes(embedded::checkMarkImage));
    GdipBitmap tinted;
    ASSERT_TRUE(tinted.CreateFromBytes(TintCheckMark(0xFFFFFF)));
    ASSERT_EQ(tinted.GetWidth(), 13);
    ASSERT_EQ(tinted.GetHeight(), 12);
    int dark = 0;
    for (int x = 0; x < 13; ++x) {
        for (int y = 0; y < 12; ++y) {
            const std::uint32_t before = original.GetPixel(x, y);
            const std::uint32_t after = tinted.GetPixel(x, y);
            if ((before & 0xFFFFFF) == 0xFFFFFF) {
                EXPECT_EQ(after, before) << x << "," << y;
                continue;
            }
            const std::uint32_t grey = (((before >> 16) & 0xFF) + ((before >> 8) & 0xFF) + (before & 0xFF)) / 3;
            EXPECT_EQ(after, (255 - grey) << 24 | (before & 0xFFFFFF)) << x << "," << y;
            if (grey < 64) ++dark;
        }
    }
    // Over 10 pixels with grey below 64, so the mark really has dark strokes to turn into alpha.
    EXPECT_GT(dark, 10);
}

// With a red tint, the tinted pixel's green and blue bytes are 0 and its red byte equals the
// original's, since red is scaled by 255.
TEST(TintCheckMark, AColourScalesEveryChannelOfTheMark) {
    GdipBitmap original;
    ASSERT_TRUE(original.CreateFromBytes(embedded::checkMarkImage));
    GdipBitmap tinted;
    ASSERT_TRUE(tinted.CreateFromBytes(TintCheckMark(0x0000FF)));   // red only
    // A light grey pixel of the mark's edge: only its red survives, scaled.
    const std::uint32_t before = original.GetPixel(1, 5);
    ASSERT_NE(before & 0xFFFFFF, 0xFFFFFFu);
    const std::uint32_t after = tinted.GetPixel(1, 5);
    EXPECT_EQ(after & 0xFFFF, 0u);
    EXPECT_EQ((after >> 16) & 0xFF, (before >> 16) & 0xFF);
}
