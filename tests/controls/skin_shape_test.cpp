/*
 * Puts a SkinShape on a shown form, paints it and reads back the premultiplied ARGB pixels of the
 * surface the form keeps for that control. The ShapeOnForm fixture pins every shape to 60 x 40 at
 * (10, 10), so all probe coordinates refer to the same surface. Make creates and refreshes the
 * shape, and At and CountBlueOnRow read the result. Tests that build a second shape in one fixture
 * call Destroy first, because a second Create on a live shape keeps its id and its first settings.
 */
#include "skin/controls/skin_shape.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "skin/render/surface.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/no_leaks.h"

namespace {

using namespace control_test;
using surface_pixels::Alpha;
using surface_pixels::Channel;
using surface_pixels::Near;

// Colours go in with red in the low byte, but pixels come back with red at bits 16..23, so a red
// fill reads 0xFFFF0000.
constexpr std::int32_t kRedBgr = 0x0000FF;
constexpr std::int32_t kBlueBgr = 0xFF0000;

// Channel extracts the byte at the given bit shift of an ARGB pixel: 16 for red, 8 for green, 0
// for blue.
int Red(std::uint32_t p) {
    return Channel(p, 16);
}
int Green(std::uint32_t p) {
    return Channel(p, 8);
}
int Blue(std::uint32_t p) {
    return Channel(p, 0);
}

// A 60 x 40 shape at (10, 10) of a shown form, painted and presented.
class ShapeOnForm : public testing::Test {
protected:
    // Position and size are overwritten so no caller can move the probes off the 60 x 40 surface.
    // The Refresh makes sure the surface has been painted before any pixel is read.
    int Make(ShapeOptions options) {
        options.left = 10;
        options.top = 10;
        options.width = 60;
        options.height = 40;
        const int id = shape.Create(f.window, options);
        EXPECT_GE(id, 1);
        shape.Refresh();
        return id;
    }
    // Coordinates are local to the shape's own surface (0..59, 0..39), not to the form.
    std::uint32_t At(int x, int y) { return PixelAt(f.Record().controls(shape.GetId())->surface.get(), x, y); }
    // The alpha, blue and red thresholds accept antialiased outline pixels but reject red fill and
    // empty pixels; a solid one-pixel rectangle outline yields at least 58 of the 60.
    int CountBlueOnRow(int y) {
        int n = 0;
        for (int x = 0; x < 60; ++x) {
            const std::uint32_t p = At(x, y);
            if (Alpha(p) > 150 && Blue(p) > 150 && Red(p) < 100) ++n;
        }
        return n;
    }

    // Declared first so it is destroyed last, after the control and the form, whose objects it
    // must see released.
    NoLeaks noLeaks_;   // checked after the form and the control are gone
    ShownForm f;
    SkinShape shape;
};

// A point of the surface and what it must show.
enum class Shows { Fill, Border, Nothing, FillOrBorder };

struct Probe {
    int x, y;
    Shows shows;
};

// Each kind comes with its own probes, because lines and curves touch different edge points.
struct KindCase {
    const char* name;
    ShapeKind kind;
    std::vector<Probe> probes;
};

// Red fill at alpha 255, blue one-pixel outline: each kind read at its edges and inside.
const KindCase kKinds[] = {
    {"Rectangle", ShapeKind::Rectangle, {{30, 20, Shows::Fill}, {0, 20, Shows::Border}, {59, 20, Shows::Border},
                                         {30, 0, Shows::Border}, {30, 39, Shows::Border}, {1, 1, Shows::Fill}}},
    {"RoundedRectangle", ShapeKind::RoundedRectangle, {{30, 20, Shows::Fill}, {0, 20, Shows::Border},
                                                        {30, 0, Shows::Border}, {0, 0, Shows::Nothing}}},
    {"Ellipse", ShapeKind::Ellipse, {{30, 20, Shows::Fill}, {0, 19, Shows::Border}, {30, 0, Shows::Border},
                                     {2, 2, Shows::Nothing}, {57, 37, Shows::Nothing}}},
    // Lines enclose nothing: no fill at all.
    {"HorizontalLine", ShapeKind::HorizontalLine, {{30, 0, Shows::Border}, {30, 20, Shows::Nothing},
                                                    {30, 3, Shows::Nothing}}},
    {"VerticalLine", ShapeKind::VerticalLine, {{0, 20, Shows::Border}, {30, 20, Shows::Nothing},
                                                {3, 20, Shows::Nothing}}},
};

}  // namespace

// The loop reuses the fixture's single shape; the Destroy at the end lets the next Make apply the
// next kind instead of keeping the first one.
TEST_F(ShapeOnForm, EachKindIsFilledAndOutlinedAtItsEdges) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        Make({.kind = c.kind, .borderColour = kBlueBgr, .fillColour = kRedBgr, .fillAlpha = 255});
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            const std::uint32_t pixel = At(p.x, p.y);
            switch (p.shows) {
            case Shows::Fill: EXPECT_EQ(pixel, 0xFFFF0000u); break;
            // Border probes use loose bounds because the outline may be blended with the fill or
            // antialiased.
            case Shows::Border:
                EXPECT_GT(Blue(pixel), 150);
                EXPECT_LT(Red(pixel), 110);
                break;
            case Shows::Nothing: EXPECT_EQ(Alpha(pixel), 0); break;
            case Shows::FillOrBorder: EXPECT_GT(Alpha(pixel), 0); break;
            }
        }
        shape.Destroy();
    }
}

// At alpha 128 the premultiplied red channel is also about 0x80, which gives 0x80800000 within a
// tolerance of 2.
TEST_F(ShapeOnForm, TheFillAlphaAndTheBorderAlphaShowInThePicture) {
    Make({.kind = ShapeKind::Rectangle, .borderColour = kBlueBgr, .fillColour = kRedBgr, .fillAlpha = 128});
    // Half-transparent red, premultiplied.
    EXPECT_TRUE(Near(At(30, 20), 0x80800000u, 2));
    // The outline at alpha 250 over the half-transparent fill.
    EXPECT_GE(Alpha(At(0, 20)), 249);
    // Composed over the form's white background.
    const std::uint32_t onForm = PixelAt(f.Kept(), 40, 30);
    // Over white, red stays 255 while green becomes 255 × (1 − 128/255) ≈ 127.
    EXPECT_EQ(Red(onForm), 255);
    EXPECT_NEAR(Green(onForm), 127, 2);
}

// With no options the shape is rounded, outlined in opaque near-black and unfilled: the centre
// (100, 80) and the clipped corner (0, 0) stay fully transparent.
TEST_F(ShapeOnForm, AllDefaultsGiveARoundedOutlineInBlackWithoutFill) {
    const int id = shape.Create(f.window);
    ASSERT_GE(id, 1);
    EXPECT_EQ(shape.GetRect().right, 200);
    EXPECT_EQ(shape.GetRect().bottom, 160);
    EXPECT_EQ(shape.Kind(), ShapeKind::RoundedRectangle);
    shape.Refresh();
    HDC s = f.Record().controls(id)->surface.get();
    const std::uint32_t edge = PixelAt(s, 0, 80);
    EXPECT_GE(Alpha(edge), 240);
    EXPECT_LT(Red(edge) + Green(edge) + Blue(edge), 30);
    EXPECT_EQ(PixelAt(s, 100, 80), 0u);
    EXPECT_EQ(PixelAt(s, 0, 0), 0u);
}

TEST_F(ShapeOnForm, BorderStyleNoneFillsWithoutOutline) {
    Make({.kind = ShapeKind::Rectangle, .borderColour = kBlueBgr, .borderStyle = ShapeBorderStyle::None,
          .fillColour = kRedBgr, .fillAlpha = 255});
    EXPECT_EQ(CountBlueOnRow(0), 0);
    EXPECT_EQ(At(30, 20), 0xFFFF0000u);
    EXPECT_LT(Blue(At(0, 20)), 10);
}

// The dashed count must exceed 10 so that dashes are actually drawn, and must fall at least 8
// below the solid count so that gaps exist.
TEST_F(ShapeOnForm, ADashedOutlineLeavesGapsThatASolidOneDoesNot) {
    Make({.kind = ShapeKind::Rectangle, .borderColour = kBlueBgr, .borderWidth = 1});
    const int solid = CountBlueOnRow(0);
    EXPECT_GE(solid, 58);
    shape.Destroy();
    Make({.kind = ShapeKind::Rectangle, .borderColour = kBlueBgr, .borderStyle = ShapeBorderStyle::Dash});
    const int dashed = CountBlueOnRow(0);
    EXPECT_GT(dashed, 10);
    EXPECT_LT(dashed, solid - 8);
}

TEST_F(ShapeOnForm, TheEtchedStylesDrawADarkAndALightOutline) {
    struct Case {
        ShapeBorderStyle style;
        bool darkOutside;
    };
    // Which of columns 0 and 1 is dark is found from the red channel rather than assumed, and then
    // compared with the case's expected order.
    for (const Case c : {Case{ShapeBorderStyle::EtchedDarkOuter, true}, Case{ShapeBorderStyle::EtchedLightOuter, false}}) {
        SCOPED_TRACE(ToInt(c.style));
        // The border colour is not used by these styles.
        Make({.kind = ShapeKind::Rectangle, .borderColour = kRedBgr, .borderStyle = c.style});
        const std::uint32_t outer = At(0, 20);
        const std::uint32_t inner = At(1, 20);
        // Premultiplied: white at 150 reads 150 in every channel, black at 80 reads 0.
        const std::uint32_t dark = Red(outer) < 40 ? outer : inner;
        const std::uint32_t light = dark == outer ? inner : outer;
        EXPECT_EQ(dark == outer, c.darkOutside);
        EXPECT_GT(Alpha(dark), 40);
        EXPECT_LT(Red(dark), 40);
        EXPECT_GT(Red(light), 100);
        EXPECT_EQ(Red(light), Blue(light));
        EXPECT_EQ(At(30, 20), 0u);
        shape.Destroy();
    }
}

// The fill colour is left at its default here, so the interior at (30, 20) must stay transparent
// with either shadow style.
TEST_F(ShapeOnForm, AnOuterShadowLiesOutsideTheOutlineAndAnInnerOneInside) {
    // Outer: the outline is inset by the shadow size; the shadow spreads outside it.
    Make({.kind = ShapeKind::Rectangle, .borderColour = kBlueBgr, .borderStyle = ShapeBorderStyle::OuterShadow,
          .shadowColour = 0x000000});
    EXPECT_EQ(shape.ShadowSize(), SkinShape::kShadowSize);
    EXPECT_GT(Blue(At(6, 20)), 150);   // the outline at x = t
    EXPECT_GT(Alpha(At(4, 20)), 0);    // shadow outside
    EXPECT_EQ(Alpha(At(30, 20)), 0);   // nothing inside
    shape.Destroy();

    // Inner: the outline runs along (0, 0, W - t, H - t); the shadow shows only inside it.
    Make({.kind = ShapeKind::Rectangle, .borderColour = kBlueBgr, .borderStyle = ShapeBorderStyle::InnerShadow,
          .shadowColour = 0x000000});
    EXPECT_GT(Blue(At(54, 20)), 150);
    EXPECT_GT(Alpha(At(2, 20)), 0);
    EXPECT_EQ(Alpha(At(57, 20)), 0);
    EXPECT_EQ(Alpha(At(30, 20)), 0);
}

// SetGradient without the redraw flag only stores the gradient, so the surface stays blank until
// Refresh; passing 1 repaints at once.
TEST_F(ShapeOnForm, AGradientRunsInItsDirectionAndIsKeptUntilTheNextRedraw) {
    Make({.kind = ShapeKind::Rectangle, .borderStyle = ShapeBorderStyle::None});
    shape.SetGradient(GradientDirection::TopToBottom, kRedBgr, 255, kBlueBgr, 255);
    EXPECT_EQ(shape.GradientOn(), 1);
    // Not repainted yet.
    EXPECT_EQ(At(30, 2), 0u);
    shape.Refresh();
    EXPECT_GT(Red(At(30, 2)), 220);
    EXPECT_GT(Blue(At(30, 37)), 200);

    // For LeftRightCentre, colour 1 sits at both ends, so (30, 20) should be roughly half red and
    // half blue, within 20 of 128.
    shape.SetGradient(GradientDirection::LeftRightCentre, kRedBgr, 255, kBlueBgr, 255, /*redraw=*/1);
    // Colour 1 at both ends, an even mix in the middle.
    EXPECT_GT(Red(At(1, 20)), 220);
    EXPECT_GT(Red(At(58, 20)), 220);
    EXPECT_NEAR(Red(At(30, 20)), 128, 20);
    EXPECT_NEAR(Blue(At(30, 20)), 128, 20);

    // An unknown direction leaves the shape unfilled.
    shape.SetGradient(static_cast<GradientDirection>(7), kRedBgr, 255, kBlueBgr, 255, 1);
    EXPECT_EQ(At(30, 20), 0u);
}

// An 80 x 80 opaque green picture stretched into an ellipse shows unchanged at the centre, while
// the corner (1, 1) lies outside the ellipse and stays clear.
TEST_F(ShapeOnForm, ThePictureAndTheBackgroundAreDrawnInsideTheShape) {
    Make({.image = surface_pixels::SolidPng(80, 80, 0xFF00FF00), .imageLayout = ImageLayout::Stretch,
          .kind = ShapeKind::Ellipse, .borderStyle = ShapeBorderStyle::None});
    EXPECT_EQ(At(30, 20), 0xFF00FF00u);
    EXPECT_EQ(At(1, 1), 0u);
}

// A Create on a window that is not a form returns 0 and leaves the id at 0. A Create on a live
// shape returns the existing id and ignores the new kind.
TEST_F(ShapeOnForm, CreateOnAWindowThatIsNoFormAnswers0AndASecondCreateKeepsTheId) {
    SkinShape other;
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(other.Create(plain), 0);
    EXPECT_EQ(other.GetId(), 0);
    DestroyWindow(plain);
    const int id = Make({.kind = ShapeKind::Ellipse});
    EXPECT_EQ(shape.Create(f.window, {.kind = ShapeKind::Rectangle}), id);
    EXPECT_EQ(shape.Kind(), ShapeKind::Ellipse);
}

// The baseline counts are taken before Make, so every surface and GDI object made by five repaints
// with a shadow and a gradient must be released by Destroy, which also resets the settings to zero
// or None.
TEST_F(ShapeOnForm, DestructionClearsTheSettingsAndRepaintsLeakNothing) {
    const int surfaces = LiveSurfaceCount();
    const int objects = LiveGdiObjectCount();
    Make({.kind = ShapeKind::RoundedRectangle, .borderStyle = ShapeBorderStyle::OuterShadow, .fillColour = 0,
          .fillAlpha = 40});
    shape.SetGradient(GradientDirection::TopBottomCentre, 0, 255, kBlueBgr, 255);
    for (int i = 0; i < 5; ++i) shape.Refresh();
    shape.Destroy();
    EXPECT_EQ(shape.GetId(), 0);
    EXPECT_EQ(shape.ShadowSize(), 0);
    EXPECT_EQ(shape.GradientOn(), 0);
    EXPECT_EQ(shape.BorderStyle(), ShapeBorderStyle::None);
    EXPECT_EQ(LiveSurfaceCount(), surfaces);
    EXPECT_EQ(LiveGdiObjectCount(), objects);
}
