/*
 * Tests DrawSkinFace, which paints a SkinFace onto a GDI+ graphics opened over a bitmap surface,
 * by reading back pixels at chosen points. Each test builds a Canvas, draws one face of the
 * Images, Colour or IconText kind with its state flags, and then reads pixels through the Canvas,
 * which flushes the graphics first. Beyond pixels, the tests check that the clip is written back,
 * used or kept; that every GDI+ object and surface made during a call is gone when it returns; and
 * that a PointRecord holds a PointF's bytes.
 */
#include "skin/controls/skin_face_painter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gdip/gdip_bitmap.h"
#include "gdip/gdip_graphics.h"
#include "gdip/gdip_image.h"
#include "skin/form/text_measure.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/nine_slice_image.h"
#include "skin/render/surface.h"
#include "tests/controls/face_pixels.h"
#include "tests/controls/gdip_call_watch.h"
#include "tests/form/surface_pixels.h"
#include "tests/support/test_support.h"

namespace {

using control_test::GdipCallWatch;
using face_pixels::Argb;
using face_pixels::Over;
using surface_pixels::Alpha;
using surface_pixels::PixelAt;
using surface_pixels::SolidPng;

// Opaque colours as 0xAARRGGBB: alpha FF followed by the red, green and blue bytes; magenta marks
// only the cut lines of SkinPng.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kMagenta = 0xFFFF00FF;

// A colour without alpha, passed to Argb to build a pixel with a chosen alpha.
constexpr std::uint32_t kWhiteRgb = 0xFFFFFF;

// A surface with a graphics open on it.
struct Canvas {
    // Declared before graphics, so the surface is built first and destroyed last, and the graphics
    // never outlives the DC it draws on.
    Surface surface;
    GdipGraphics graphics;
    // A failed CreateFromHdc is recorded as a test failure, but the canvas is still built.
    Canvas(int width, int height) : surface(CreateBitmapDC(width, height)) {
        EXPECT_TRUE(graphics.CreateFromHdc(surface.get()));
    }
    std::uint32_t At(int x, int y) {
        // Pending GDI+ drawing may not have reached the DC bitmap yet; flushing first makes the
        // read see everything drawn so far.
        graphics.Flush();
        return PixelAt(surface.get(), x, y);
    }
    std::vector<std::uint32_t> All() {
        graphics.Flush();
        return surface_pixels::AllPixels(surface.get());
    }
};

// Draws a face at its own coordinates onto a fresh canvas (80 x 40 by default) and returns every
// pixel, so whole images can be compared with == and !=.
std::vector<std::uint32_t> Draw(const SkinFace& face, int width = 80, int height = 40) {
    Canvas canvas(width, height);
    DrawSkinFace(canvas.graphics, face);
    return canvas.All();
}

// Counts every pixel with any alpha at all, so a faint antialiased edge counts as much as solid
// ink.
int Opaque(const std::vector<std::uint32_t>& pixels) {
    int count = 0;
    for (std::uint32_t p : pixels)
        if (Alpha(p) != 0) ++count;
    return count;
}

// A 21 x 21 skin cut at columns and rows 6 and 14: red corners, green edges, blue centre.
Bytes SkinPng() {
    // band gives 0 for 0..5, 1 for 6..14 and 2 for 15..20; for example (3, 3) is red, (10, 3) is
    // green because only x is in the middle band, and (10, 10) is blue.
    const int n = 21;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(n * n));
    auto band = [](int v) { return v < 6 ? 0 : v > 14 ? 2 : 1; };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            std::uint32_t colour = kBlue;
            // The cut lines themselves take magenta before any band test, so the red corner tiles
            // are the 6 x 6 blocks 0..5 and 15..20.
            if (x == 6 || x == 14 || y == 6 || y == 14) {
                colour = kMagenta;
            } else if (band(x) != 1 && band(y) != 1) {
                colour = kRed;
            } else if (band(x) != 1 || band(y) != 1) {
                colour = kGreen;
            }
            pixels[static_cast<std::size_t>(y * n + x)] = colour;
        }
    }
    GdipBitmap bitmap;
    // Rows are n * 4 bytes apart for 32 bpp, matching the row-major y * n + x layout of pixels.
    EXPECT_TRUE(bitmap.CreateFromScan0(n, n, n * 4, kPixelFormat32bppArgb, pixels.data()));
    return bitmap.SaveToBytes(Text(kImageFormatPng));
}

}  // namespace

TEST(SkinFacePainter, AnImagesFaceIsDrawnTopLeftAndFittedIntoTheFace) {
    struct Case {
        const char* name;
        int imageWidth, imageHeight, faceWidth, faceHeight;
        int drawnWidth, drawnHeight;
    };
    // Traced for the square case: the 40 x 40 picture is fitted to 30 x 30, keeping its aspect
    // ratio, and placed at the face's left at x 4..33 rather than centred in the 100-wide face;
    // the small picture is not enlarged.
    const Case cases[] = {
        {"a wide picture is squeezed into the face", 200, 100, 100, 50, 100, 50},
        {"a square picture keeps square, not centred", 40, 40, 100, 30, 30, 30},
        {"a small picture keeps its size", 20, 10, 100, 30, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes png = SolidPng(c.imageWidth, c.imageHeight, kGreen);
        Canvas canvas(120, 60);
        DrawSkinFace(canvas.graphics, {.x = 4, .y = 3, .width = c.faceWidth, .height = c.faceHeight,
                                       .kind = FaceKind::Images, .normalImage = png});
        // Probes the middle of the drawn picture, a point 2 px inside its far corner, a point just
        // past its right edge, a point just below it, and a point above and left of the face's
        // origin.
        EXPECT_EQ(canvas.At(4 + c.drawnWidth / 2, 3 + c.drawnHeight / 2), kGreen);
        EXPECT_EQ(canvas.At(4 + c.drawnWidth - 2, 3 + c.drawnHeight - 2), kGreen);
        EXPECT_EQ(Alpha(canvas.At(4 + c.drawnWidth + 1, 3 + c.drawnHeight / 2)), 0);
        EXPECT_EQ(Alpha(canvas.At(4 + c.drawnWidth / 2, 3 + c.drawnHeight + 1)), 0);
        EXPECT_EQ(Alpha(canvas.At(2, 1)), 0);
    }
}

TEST(SkinFacePainter, AnImagesFaceShowsThePictureOfItsState) {
    const Bytes normal = SolidPng(10, 10, kRed);
    const Bytes hover = SolidPng(10, 10, kGreen);
    const Bytes pressed = SolidPng(10, 10, kBlue);
    const Bytes disabled = SolidPng(10, 10, 0xFF808080);
    struct Case {
        const char* name;
        int hovered, pressed, disabled, checked, checkedShowsPressed;
        std::uint32_t colour;
    };
    // The rows fix the precedence: disabled wins over pressed, and checked alone shows the hover
    // picture unless checkedShowsPressed is set.
    const Case cases[] = {
        {"normal", 0, 0, 0, 0, 0, kRed},
        {"hovered", 1, 0, 0, 0, 0, kGreen},
        {"pressed", 1, 1, 0, 0, 0, kBlue},
        {"pressed and disabled shows disabled", 0, 1, 1, 0, 0, 0xFF808080},
        {"checked looks hovered", 0, 0, 0, 1, 0, kGreen},
        {"checked that shows pressed", 0, 0, 0, 1, 1, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(20, 20);
        DrawSkinFace(canvas.graphics, {.width = 20, .height = 20, .kind = FaceKind::Images, .normalImage = normal,
                                       .hoverImage = hover, .pressedImage = pressed, .disabledImage = disabled,
                                       .hovered = c.hovered, .pressed = c.pressed, .disabled = c.disabled,
                                       .checked = c.checked, .checkedShowsPressed = c.checkedShowsPressed});
        EXPECT_EQ(canvas.At(5, 5), c.colour);
    }
}

TEST(SkinFacePainter, ASkinIsStretchedOverTheFaceWithItsCornersIntact) {
    NineSliceImage skin;
    ASSERT_TRUE(skin.Load(SkinPng()));
    Canvas canvas(70, 50);
    // The face covers x 5..64 and y 5..44, so each corner of the face should show a whole 6 px red
    // corner tile.
    DrawSkinFace(canvas.graphics, {.x = 5, .y = 5, .width = 60, .height = 40, .kind = FaceKind::Images,
                                   .skinMode = 1, .skin = &skin});
    // Corners at their natural size in each corner of the face.
    EXPECT_EQ(canvas.At(5, 5), kRed);
    EXPECT_EQ(canvas.At(9, 9), kRed);
    EXPECT_EQ(canvas.At(64, 44), kRed);
    // Four pixels in from the far corner (64, 44), still inside the 6 px corner tile, so the
    // corner is not stretched.
    EXPECT_EQ(canvas.At(60, 40), kRed);
    EXPECT_EQ(canvas.At(5, 44), kRed);
    EXPECT_EQ(canvas.At(64, 5), kRed);
    // Edges between them, the centre filled.
    EXPECT_EQ(canvas.At(35, 6), kGreen);
    EXPECT_EQ(canvas.At(6, 25), kGreen);
    EXPECT_EQ(canvas.At(63, 25), kGreen);
    EXPECT_EQ(canvas.At(35, 25), kBlue);
    EXPECT_EQ(Alpha(canvas.At(2, 2)), 0);
}

TEST(SkinFacePainter, AColourFaceShowsItsStatesAsOverlays) {
    // faceColour 0x0000FF gives a red tint (checked below), so the low byte of faceColour is
    // treated as red.
    const SkinFace resting{.width = 80, .height = 40, .faceColour = 0x0000FF, .kind = FaceKind::Colour};
    SkinFace hovered = resting;
    hovered.hovered = 1;
    SkinFace pressed = resting;
    pressed.pressed = 1;
    SkinFace disabled = resting;
    disabled.disabled = 1;
    SkinFace disabledPressed = disabled;
    disabledPressed.pressed = 1;
    SkinFace disabledHovered = disabled;
    disabledHovered.hovered = 1;
    SkinFace disabledChecked = disabled;
    disabledChecked.checked = 1;
    SkinFace disabledCheckedPressed = disabledChecked;
    disabledCheckedPressed.checkedShowsPressed = 1;

    const auto rest = Draw(resting);
    EXPECT_GT(Opaque(rest), 80 * 40 / 2);
    // Row 20, column 40 of the 80-wide pixel vector: the face's centre.
    const std::uint32_t centre = rest[20 * 80 + 40];
    // Tinted red by the face colour.
    EXPECT_GT(surface_pixels::Channel(centre, 16), surface_pixels::Channel(centre, 0));
    EXPECT_NE(Draw(hovered), rest);
    EXPECT_NE(Draw(pressed), rest);
    EXPECT_NE(Draw(disabled), rest);
    // Disabled: no pressed or hover overlay, unless checked shows pressed. (Hovered or checked,
    // the resting face only adds a tinted outline, so its inside stays as it was.)
    const auto still = Draw(disabled);
    // Only this centre pixel is compared where the face is hovered or checked, because those
    // states may change the outline.
    const int inside = 20 * 80 + 40;
    EXPECT_EQ(Draw(disabledPressed), still);
    EXPECT_EQ(Draw(disabledHovered)[inside], still[inside]);
    EXPECT_EQ(Draw(disabledChecked)[inside], still[inside]);
    EXPECT_NE(Draw(disabledCheckedPressed)[inside], still[inside]);
    // A hovered face without skin is the hover overlay alone: nothing of the resting outline.
    const auto hover = Draw(hovered);
    // Pixel 0 is the top-left corner, which the hover overlay leaves empty; (1, 1) of the resting
    // face is inked by its outline.
    EXPECT_EQ(Alpha(hover[0]), 0);
    EXPECT_NE(Alpha(Draw(resting)[1 * 80 + 1]), 0);
}

TEST(SkinFacePainter, TheIconTextFrameAndTheColourHoverOutlinesHaveTheirExactColours) {
    // Face colour 0x3366CC and accent 0x00CC00 as straight ARGB.
    constexpr std::uint32_t f = 0xCC6633, p = 0x00CC00;
    const Bytes icon = SolidPng(10, 10, kGreen);
    const SkinFace frame{.width = 80, .height = 40, .icon = icon, .faceColour = 0x3366CC, .highlight = 1,
                         .kind = FaceKind::IconText, .restingFrame = 1};
    SkinFace hoveredFrame = frame;
    hoveredFrame.hovered = 1;
    hoveredFrame.highlight = 0;   // the resting frame alone, with the tinted outline of a hovered face
    const SkinFace hover{.width = 80, .height = 40, .faceColour = 0x3366CC, .kind = FaceKind::Colour, .hovered = 1,
                         .accentColour = 0x00CC00};
    SkinFace hoverNoAccent = hover;
    hoverNoAccent.accentColour = 0xFFFFFF;
    const SkinFace resting{.width = 80, .height = 40, .faceColour = 0x3366CC, .kind = FaceKind::Colour};
    // Inside the frame: white 100 under the face colour at 60 (its gradient runs from 60 to 60).
    const std::uint32_t frameFill = Over(Over(0, Argb(100, kWhiteRgb)), Argb(60, f));
    struct Case {
        const char* name;
        SkinFace face;
        POINT at;
        std::uint32_t pixel;   // premultiplied
    };
    // (0, 0) is the rounded corner, (0, 20) is the outer outline halfway down the left edge, (1,
    // 20) is the next pixel in, and (10, 20) lies well inside the fill.
    const Case cases[] = {
        {"frame: the rounded corner stays empty", frame, {0, 0}, 0},
        {"frame: the outer outline is black at 80", frame, {0, 20}, Argb(80, 0)},
        {"frame: on the right as well", frame, {79, 20}, Argb(80, 0)},
        {"frame: the inner outline is white at 100 over the fill", frame, {1, 20}, Over(frameFill, Argb(100, kWhiteRgb))},
        {"frame: the fill", frame, {10, 20}, frameFill},
        {"hovered frame: the outer outline takes the face colour at 100", hoveredFrame, {0, 20},
         Over(Argb(80, 0), Argb(100, f))},
        {"colour hover: the corner-8 outline leaves the corner empty", hover, {0, 0}, 0},
        {"colour hover: black at 20 under the accent at 20", hover, {0, 20}, Over(Argb(20, 0), Argb(20, p))},
        {"colour hover: without accent black at 20 alone", hoverNoAccent, {0, 20}, Argb(20, 0)},
        {"colour hover: the second outline is black at 120", hover, {1, 20}, Argb(120, 0)},
        {"colour resting: the outer outline is black at 100", resting, {0, 20}, Argb(100, 0)},
        {"colour resting: its corner stays empty", resting, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(80, 40);
        DrawSkinFace(canvas.graphics, c.face);
        EXPECT_TRUE(surface_pixels::Near(canvas.At(c.at.x, c.at.y), c.pixel));
    }
}

TEST(SkinFacePainter, WithASkinEveryLookTakesTheStatePictureItsStateAsksFor) {
    // One picture per state, the face's size, so each covers the face whole.
    constexpr std::uint32_t kGrey = 0xFF808080;
    NineSliceImage skin;
    // The four pictures are given in normal, hover, pressed and disabled order, as the expected
    // colours in the table show.
    ASSERT_TRUE(skin.Load(SolidPng(80, 40, kRed), ByteView(SolidPng(80, 40, kGreen)),
                          ByteView(SolidPng(80, 40, kBlue)), ByteView(SolidPng(80, 40, kGrey))));
    const Bytes icon = SolidPng(10, 10, kMagenta);
    struct Case {
        const char* name;
        FaceKind kind;
        int hovered, pressed, disabled, checked, checkedShowsPressed;
        int restingFrame, highlight, withIcon;
        std::uint32_t pixel;   // 0: nothing drawn there
    };
    // IconText rows: the skin shows only with a resting frame, or when hovered or pressed with
    // highlight, and only when there is an icon.
    const Case cases[] = {
        {"colour resting", FaceKind::Colour, 0, 0, 0, 0, 0, 0, 0, 0, kRed},
        {"colour hovered", FaceKind::Colour, 1, 0, 0, 0, 0, 0, 0, 0, kGreen},
        {"colour pressed", FaceKind::Colour, 1, 1, 0, 0, 0, 0, 0, 0, kBlue},
        {"colour disabled", FaceKind::Colour, 0, 0, 1, 0, 0, 0, 0, 0, kGrey},
        {"colour disabled and pressed", FaceKind::Colour, 1, 1, 1, 0, 0, 0, 0, 0, kGrey},
        {"colour checked looks hovered", FaceKind::Colour, 0, 0, 0, 1, 0, 0, 0, 0, kGreen},
        {"colour checked shows pressed even disabled", FaceKind::Colour, 0, 0, 1, 1, 1, 0, 0, 0, kBlue},
        {"icon text with a resting frame", FaceKind::IconText, 0, 0, 0, 0, 0, 1, 1, 1, kRed},
        {"icon text with a resting frame, disabled", FaceKind::IconText, 0, 0, 1, 0, 0, 1, 1, 1, kGrey},
        {"icon text without a resting frame", FaceKind::IconText, 0, 0, 0, 0, 0, 0, 1, 1, 0},
        {"icon text hovered with highlight", FaceKind::IconText, 1, 0, 0, 0, 0, 0, 1, 1, kGreen},
        {"icon text pressed with highlight", FaceKind::IconText, 1, 1, 0, 0, 0, 0, 1, 1, kBlue},
        {"icon text hovered without highlight", FaceKind::IconText, 1, 0, 0, 0, 0, 0, 0, 1, 0},
        {"icon text without icon", FaceKind::IconText, 1, 0, 0, 0, 0, 1, 1, 0, 0},
        {"images resting", FaceKind::Images, 0, 0, 0, 0, 0, 0, 0, 0, kRed},
        {"images hovered", FaceKind::Images, 1, 0, 0, 0, 0, 0, 0, 0, kGreen},
        {"images pressed", FaceKind::Images, 1, 1, 0, 0, 0, 0, 0, 0, kBlue},
        {"images disabled and pressed", FaceKind::Images, 0, 1, 1, 0, 0, 0, 0, 0, kGrey},
        {"images checked", FaceKind::Images, 0, 0, 0, 1, 0, 0, 0, 0, kGreen},
        {"images checked shows pressed", FaceKind::Images, 0, 0, 0, 1, 1, 0, 0, 0, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(80, 40);
        // withIcon chooses between the icon bytes and an empty ByteView.
        DrawSkinFace(canvas.graphics, {.width = 80, .height = 40, .icon = c.withIcon ? ByteView(icon) : ByteView(),
                                       .highlight = c.highlight, .kind = c.kind, .hovered = c.hovered,
                                       .pressed = c.pressed, .disabled = c.disabled, .skinMode = 1, .skin = &skin,
                                       .restingFrame = c.restingFrame, .checked = c.checked,
                                       .checkedShowsPressed = c.checkedShowsPressed});
        // (5, 5) lies outside the centred 11 x 11 icon at 35..45, so it shows the skin alone.
        EXPECT_EQ(canvas.At(5, 5), c.pixel);
    }
}

TEST(SkinFacePainter, AnIconTextFaceWithoutIconIsACaptionOnlyThatTurnsBlueWhenHovered) {
    const SkinFace plain{.width = 80, .height = 24, .caption = "安装", .textColour = 0x000000,
                         .kind = FaceKind::IconText};
    // With neither caption nor icon, nothing is drawn, even when hovered with a highlight and a
    // resting frame.
    EXPECT_EQ(Opaque(Draw({.width = 80, .height = 24, .highlight = 1, .kind = FaceKind::IconText, .hovered = 1,
                           .restingFrame = 1})),
              0);
    const auto rest = Draw(plain, 80, 24);
    ASSERT_GT(Opaque(rest), 0);
    // No frame: the corners stay empty.
    EXPECT_EQ(Alpha(rest[0]), 0);
    SkinFace hovered = plain;
    hovered.hovered = 1;
    const auto blue = Draw(hovered, 80, 24);
    int bluish = 0;
    for (std::uint32_t p : blue)
        if (Alpha(p) != 0 && surface_pixels::Channel(p, 0) > surface_pixels::Channel(p, 16) + 40) ++bluish;
    EXPECT_GT(bluish, 0);
    // Underlined only with highlight: more ink (Wine's GDI+ draws no underlines).
    SkinFace underlined = hovered;
    underlined.highlight = 1;
    if (!RunningUnderWine()) {
        EXPECT_GT(Opaque(Draw(underlined, 80, 24)), Opaque(blue));
    }
}

TEST(SkinFacePainter, AnIconWithoutCaptionIsCentredOnePixelLarger) {
    const Bytes icon = SolidPng(10, 10, kGreen);
    Canvas canvas(40, 30);
    DrawSkinFace(canvas.graphics, {.width = 40, .height = 30, .icon = icon, .kind = FaceKind::IconText});
    // left = (40 - 10) / 2 = 15, top = (30 - 10) / 2 = 10, drawn 11 x 11.
    EXPECT_EQ(canvas.At(20, 15), kGreen);
    // (15, 10) is the drawn icon's top-left pixel and (25, 15) its eleventh column, which a 10 px
    // draw would not reach.
    EXPECT_NE(Alpha(canvas.At(15, 10)), 0);
    EXPECT_NE(Alpha(canvas.At(25, 15)), 0);
    // The probes sit two pixels outside the 15..25 span on each side, leaving room for an
    // antialiased edge.
    EXPECT_EQ(Alpha(canvas.At(13, 15)), 0);
    EXPECT_EQ(Alpha(canvas.At(27, 15)), 0);
    EXPECT_EQ(Alpha(canvas.At(20, 7)), 0);
}

TEST(SkinFacePainter, ACaptionTooWideForTheFacePushesTheIconToTheLeftEdge) {
    const Bytes icon = SolidPng(16, 16, kGreen);
    Canvas wide(60, 30);
    DrawSkinFace(wide.graphics, {.width = 60, .height = 30, .caption = "一段很长很长很长的标题", .icon = icon,
                                 .kind = FaceKind::Colour});
    // The icon at x + 3, centred vertically: (30 - 16) / 2 = 7.
    EXPECT_EQ(wide.At(4, 10), kGreen);
    EXPECT_EQ(wide.At(18, 22), kGreen);

    Canvas narrow(120, 30);
    DrawSkinFace(narrow.graphics, {.width = 120, .height = 30, .caption = "a", .icon = icon, .kind = FaceKind::IconText});
    // A short caption: icon and caption centred together, well right of x + 3.
    EXPECT_EQ(Alpha(narrow.At(4, 15)), 0);
    // Either probe passes, because the centred position depends on the measured width of "a".
    EXPECT_EQ(narrow.At(60, 15) == kGreen || narrow.At(52, 15) == kGreen, true);
}

TEST(SkinFacePainter, AMultiLineFaceSetsTheIconCentredAboveTheCaption) {
    const Bytes icon = SolidPng(16, 16, kGreen);
    Canvas canvas(60, 60);
    DrawSkinFace(canvas.graphics, {.width = 60, .height = 60, .caption = "确定", .icon = icon,
                                   .kind = FaceKind::Colour, .multiLine = 1});
    // Measured with the same font name and size the painter is expected to use, so the expected
    // top follows the real caption height.
    const int th = MeasureTextSize("确定", "宋体", 12, 0, 60, 60).height;
    // The icon, a 4 px gap and the caption are centred together; for a caption 12 px high, top =
    // (60 - 16 - 12 - 4) / 2 = 14.
    const int top = (60 - 16 - th - 4) / 2;
    // left = (60 - 16) / 2 = 22.
    EXPECT_EQ(canvas.At(22, top), kGreen);
    // 22 + 15 = 37 is the icon's last column and top + 15 its last row.
    EXPECT_EQ(canvas.At(37, top + 15), kGreen);
    // Columns 20 and 39 lie just left of 22 and just right of 37, outside the icon.
    EXPECT_NE(canvas.At(20, top + 8), kGreen);
    EXPECT_NE(canvas.At(39, top + 8), kGreen);
}

TEST(SkinFacePainter, TheClipIsWrittenBackWhenOmittedUsedWhenGivenAndClearedAfterwards) {
    Canvas canvas(60, 40);
    std::optional<RECT> clip;
    // Without a given clip, the face rectangle is written back with right = x + width + 1 = 23 and
    // bottom = y + height + 1 = 14.
    DrawSkinFace(canvas.graphics, {.x = 2, .y = 3, .width = 20, .height = 10, .kind = FaceKind::Colour}, &clip);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->left, 2);
    EXPECT_EQ(clip->top, 3);
    EXPECT_EQ(clip->right, 23);
    EXPECT_EQ(clip->bottom, 14);
    EXPECT_FALSE(canvas.graphics.IsClipEmpty());
    EXPECT_GT(canvas.graphics.GetClipBounds().width, 1000.0f);   // cleared, not restored

    // A given clip is used as it is: nothing is drawn outside it.
    Canvas given(60, 40);
    // A given clip is left unchanged and limits drawing to columns 0..9 of a face that is 60 wide.
    std::optional<RECT> left = RECT{0, 0, 10, 40};
    DrawSkinFace(given.graphics, {.width = 60, .height = 40, .faceColour = 0xFF, .kind = FaceKind::Colour}, &left);
    EXPECT_EQ(left->right, 10);
    EXPECT_NE(Alpha(given.At(5, 20)), 0);
    EXPECT_EQ(Alpha(given.At(30, 20)), 0);

    // With no clip the caller's clip stays.
    Canvas own(60, 40);
    // noClip keeps this 10 x 10 clip, so nothing appears at (30, 20) even though the face covers
    // it.
    own.graphics.SetClipRect(0, 0, 10, 10);
    DrawSkinFace(own.graphics, {.width = 60, .height = 40, .kind = FaceKind::Colour, .noClip = 1});
    EXPECT_NEAR(own.graphics.GetClipBounds().width, 10.0f, 0.01f);
    EXPECT_EQ(Alpha(own.At(30, 20)), 0);
}

TEST(SkinFacePainter, EveryGdipObjectMadeForAFaceIsReleasedWithinTheCall) {
    const Bytes icon = SolidPng(16, 16, kGreen);
    const Bytes picture = SolidPng(30, 20, kRed);
    NineSliceImage skin;
    ASSERT_TRUE(skin.Load(SkinPng()));
    // Every look and branch that makes objects: recipes, captions plain and glowing, icons single
    // and multi-line, pictures, skins, a caption over pictures.
    const SkinFace faces[] = {
        {.width = 60, .height = 30, .caption = "确定", .icon = icon, .kind = FaceKind::Colour, .hovered = 1, .glow = 1},
        {.width = 60, .height = 30, .caption = "确定", .kind = FaceKind::Colour, .pressed = 1},
        {.width = 60, .height = 30, .caption = "确定", .kind = FaceKind::Colour, .disabled = 1},
        {.width = 60, .height = 60, .caption = "确定", .icon = icon, .highlight = 1, .kind = FaceKind::IconText,
         .hovered = 1, .multiLine = 1, .restingFrame = 1},
        {.width = 60, .height = 30, .icon = icon, .highlight = 1, .kind = FaceKind::IconText, .pressed = 1},
        {.width = 60, .height = 30, .caption = "确定", .kind = FaceKind::Images, .normalImage = picture,
         .captionOnImages = 1},
        {.width = 60, .height = 30, .caption = "确定", .kind = FaceKind::Images, .skinMode = 1, .skin = &skin,
         .glow = 1, .captionOnImages = 1},
        {.width = 60, .height = 30, .caption = "确定", .icon = icon, .kind = FaceKind::Colour, .skinMode = 1,
         .skin = &skin},
    };
    Canvas canvas(60, 60);
    // Taken before drawing, so any surface left alive by the calls shows up as a changed count.
    const int surfaces = LiveSurfaceCount();
    // Started after the Canvas is built, so the canvas's own graphics is not counted as made by
    // the painter.
    GdipCallWatch objects;
    for (const SkinFace& face : faces) DrawSkinFace(canvas.graphics, face);
    EXPECT_EQ(objects.Unreleased(), (std::map<std::string, int>{}));
    EXPECT_TRUE(objects.UnknownMakers().empty());
    // Each object kind must be made at least once, which shows that the faces above really reach
    // the branches that make them.
    for (const char* kind : {"path", "pen", "brush", "font", "string format", "image"}) {
        SCOPED_TRACE(kind);
        EXPECT_GT(objects.Made(kind), 0);
    }
    EXPECT_EQ(LiveSurfaceCount(), surfaces);
}

TEST(SkinFacePainter, APointRecordIsTheEightBytesOfAGdipPoint) {
    // Callers pass the bit patterns of float coordinates; the record reads back as the point.
    const float x = 12.5f, y = -3.25f;
    // The floats travel as their raw bit patterns, so 12.5f and -3.25f must come back exactly, not
    // converted as numbers.
    const PointRecord record = MakePointRecord(std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(y));
    // bit_cast needs equal sizes; this compile-time check fails the build before any test runs if
    // the record differs from a PointF.
    static_assert(sizeof record == sizeof(PointF));
    const auto point = std::bit_cast<PointF>(record);
    EXPECT_EQ(point.x, x);
    EXPECT_EQ(point.y, y);
}
