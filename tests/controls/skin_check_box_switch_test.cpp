/*
 * Tests the switch look of the check box. The fixture counts presents through the global present
 * observer; Make creates a switch at (10, 10) and paints it, and Click forwards a button down and
 * up to it. Is() sorts a pixel into a rough colour class, so the checks hold without exact
 * colours: track and knob geometry, the colour and caption for each state, the disabled track,
 * caller colours and pictures, which repaints present, and the cursor.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

#include "skin/controls/skin_check_box.h"
#include "skin/form/form_support.h"
#include "tests/controls/check_box_pixels.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/no_leaks.h"
#include "tests/controls/test_control.h"

namespace {

using namespace control_test;
using check_box_pixels::Rgba;
using check_box_pixels::Straight;
using surface_pixels::SolidPng;

// A plain global because the observer is a plain function pointer; SetUp sets it back to 0.
int presents = 0;
void CountPresent(HWND, int) {
    ++presents;
}

enum class Hue { Green, Red, Grey, Light };

// Which colour a pixel of the switch mostly is.
bool Is(std::uint32_t pixel, Hue hue) {
    // Pixels with alpha under 150 belong to no class, so edges blended with transparency never
    // match. Green and red mean that channel beats both others by more than 40; grey means the
    // channels lie within 16 of each other with red under 200, so light pixels are not grey; light
    // means every channel is above 180.
    const Rgba s = Straight(pixel);
    if (s.a < 150) return false;
    switch (hue) {
    case Hue::Green: return s.g > s.r + 40 && s.g > s.b + 40;
    case Hue::Red: return s.r > s.g + 40 && s.r > s.b + 40;
    case Hue::Grey: return std::abs(s.r - s.g) < 16 && std::abs(s.g - s.b) < 16 && s.r < 200;
    case Hue::Light: return s.r > 180 && s.g > 180 && s.b > 180;
    }
    return false;
}

// A 65 x 26 switch at (10, 10) of a shown form, painted once; presents counted.
class SwitchOnForm : public testing::Test {
protected:
    void SetUp() override {
        presents = 0;
        // The previous observer is kept for TearDown to put back.
        previous_ = SetControlPresentObserver(&CountPresent);
    }
    void TearDown() override { SetControlPresentObserver(previous_); }

    // The position is forced to (10, 10) whatever the options say; ASSERT_GE stops a test whose
    // switch was not created.
    void Make(SwitchOptions options = {}) {
        options.left = 10;
        options.top = 10;
        id = box.CreateSwitch(f.window, options);
        ASSERT_GE(id, 1);
        box.Refresh();
    }
    void Click() {
        // (20, 20) lies inside the switch; the button-up carries no MK_LBUTTON, as a real release
        // does.
        ForwardToControl(id, f.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
        ForwardToControl(id, f.window, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    }
    // Coordinates are relative to the control's own surface, not to the form.
    std::uint32_t At(int x, int y) { return PixelAt(f.Record().controls(id)->surface.get(), x, y); }

    NoLeaks noLeaks_;   // checked after the form and the control are gone
    ShownForm f;
    SkinCheckBox box;
    int id = 0;
    ControlPresentObserver previous_ = nullptr;
};

// Points of a 65 x 26 switch: the track's right and left ends, away from caption and knob, and
// the knob's centre at either end.
constexpr POINT kTrackRight{57, 13};
// 8 lies inside the track (5..60) but left of the off knob, which starts at 39; kKnobLeft and
// kKnobRight are the centres of the knob's two places, 26 / 2 = 13 and (39 + 65) / 2 = 52, at
// mid-height 13.
constexpr POINT kTrackLeft{8, 13};
constexpr POINT kKnobLeft{13, 13};
constexpr POINT kKnobRight{52, 13};

}  // namespace

// In the 65 x 26 switch the track is inset 5 on each side and 4 above and below. The knob is 26
// wide, as wide as the switch is tall: off it sits at 39..65, on at 0..26.
TEST_F(SwitchOnForm, ItsTrackAndKnobFollowItsSizeAndState) {
    Make();
    const RECT track = box.TrackRect();
    EXPECT_EQ(track.left, 5);
    EXPECT_EQ(track.top, 4);
    EXPECT_EQ(track.right, 60);
    EXPECT_EQ(track.bottom, 22);
    EXPECT_EQ(box.KnobRect().left, 39);
    EXPECT_EQ(box.KnobRect().right, 65);
    Click();
    EXPECT_EQ(box.Checked(), 1);
    EXPECT_EQ(box.KnobRect().left, 0);
    EXPECT_EQ(box.KnobRect().right, 26);
    EXPECT_EQ(box.KnobRect().bottom, 26);
}

TEST_F(SwitchOnForm, OffIsARedTrackWithTheKnobRightAndOnAGreenOneWithTheKnobLeft) {
    Make();
    EXPECT_TRUE(box.IsSwitch());
    EXPECT_TRUE(Is(At(kTrackLeft.x, kTrackLeft.y), Hue::Red));
    EXPECT_TRUE(Is(At(kKnobRight.x, kKnobRight.y), Hue::Light));
    EXPECT_FALSE(Is(At(kKnobLeft.x, kKnobLeft.y), Hue::Light));

    presents = 0;
    Click();
    // The knob jumps at once, and the new picture is presented.
    EXPECT_GT(presents, 0);
    // AnimationTimer 0 shows no animation runs; the knob is already at its new place.
    EXPECT_EQ(box.AnimationTimer(), 0u);
    EXPECT_TRUE(Is(At(kTrackRight.x, kTrackRight.y), Hue::Green));
    EXPECT_TRUE(Is(At(kKnobLeft.x, kKnobLeft.y), Hue::Light));
    EXPECT_FALSE(Is(At(kKnobRight.x, kKnobRight.y), Hue::Light));
    // The form's kept picture is offset by the switch's position (10, 10).
    EXPECT_TRUE(Is(PixelAt(f.Kept(), 10 + kTrackRight.x, 10 + kTrackRight.y), Hue::Green));
}

TEST_F(SwitchOnForm, TheCaptionOfTheStateStandsBesideTheKnobInWhite) {
    Make();
    // Counts the columns in [from, to) that have a light pixel somewhere in rows 8..18; the break
    // makes each column count once.
    auto lightColumns = [&](int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
            for (int y = 8; y < 19; ++y)
                if (Is(At(x, y), Hue::Light)) {
                    ++n;
                    break;
                }
        return n;
    };
    // Off: "关闭" left of the knob; on: "开启" right of it.
    EXPECT_GT(lightColumns(12, 36), 8);
    Click();
    EXPECT_GT(lightColumns(28, 50), 8);
    EXPECT_EQ(box.GetFontSettings().colour, 0xFFFFFF);
}

TEST_F(SwitchOnForm, ADisabledSwitchHasAGreyTrack) {
    Make();
    box.Disabled(1);
    EXPECT_TRUE(Is(At(kTrackLeft.x, kTrackLeft.y), Hue::Grey));
}

TEST_F(SwitchOnForm, TheColoursAreTheCallers) {
    // The values are read with red in the low byte, as a COLORREF: offColour 0x00CC00 shows green,
    // and onColour 0xFF0000 shows blue.
    Make({.onColour = 0xFF0000, .offColour = 0x00CC00});
    EXPECT_TRUE(Is(At(kTrackLeft.x, kTrackLeft.y), Hue::Green));
    Click();
    const Rgba s = Straight(At(kTrackRight.x, kTrackRight.y));
    EXPECT_GT(s.b, s.r + 40);
}

TEST_F(SwitchOnForm, WithBothPicturesOnlyThePictureOfTheStateIsShown) {
    // With both pictures the state's picture covers track and knob alike, so every point reads its
    // exact colour.
    Make({.onImage = SolidPng(65, 26, kBlue), .offImage = SolidPng(65, 26, kGreen)});
    EXPECT_EQ(At(kKnobRight.x, kKnobRight.y), kGreen);
    EXPECT_EQ(At(kTrackLeft.x, kTrackLeft.y), kGreen);
    Click();
    EXPECT_EQ(At(kKnobLeft.x, kKnobLeft.y), kBlue);
    EXPECT_EQ(At(kTrackRight.x, kTrackRight.y), kBlue);
}

TEST_F(SwitchOnForm, WithOnlyOnePictureItIsDrawnAsWithout) {
    // One picture alone is ignored: the track keeps its default red and green.
    Make({.onImage = SolidPng(65, 26, kBlue)});
    EXPECT_TRUE(Is(At(kTrackLeft.x, kTrackLeft.y), Hue::Red));
    Click();
    EXPECT_TRUE(Is(At(kTrackRight.x, kTrackRight.y), Hue::Green));
}

TEST_F(SwitchOnForm, OnlyAFullRepaintPresents) {
    Make();
    presents = 0;
    // Redraw and hover changes repaint without presenting; only Refresh presents, exactly once.
    box.Redraw();
    ForwardToControl(id, f.window, WM_MOUSEHOVER, 0, 0);
    ForwardToControl(id, f.window, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(presents, 0);
    box.Refresh();
    EXPECT_EQ(presents, 1);
}

TEST_F(SwitchOnForm, ItShowsTheHandCursor) {
    Make();
    // LoadCursorA with no instance answers the shared system cursor, so the handles can be
    // compared directly.
    EXPECT_EQ(box.Cursor(), LoadCursorA(nullptr, IDC_HAND));
}
