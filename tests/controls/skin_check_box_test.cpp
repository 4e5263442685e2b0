/*
 * Tests the check box in its standard glyph look, its picture and nine-slice skin faces, and its
 * drawn icon face. The fixture loads the glyph strip, records the test thread and counts presents,
 * noting any made on another thread. Click sends what the form sends: button down, button up and
 * the release notice. Tick calls the timer thunk; RunMark steps the check or uncheck mark
 * animation frame by frame; RunFadeToItsEnd drives OnAnimationTimer directly. Further tests cover
 * tooltips, teardown with the form, creation on a window that is no form, toggling from a worker
 * thread, and leaks of surfaces, GDI and GDI+ objects.
 */
#include "skin/controls/skin_check_box.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "skin/form/form_support.h"
#include "skin/render/surface.h"
#include "tests/controls/check_box_pixels.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/face_pixels.h"
#include "tests/controls/gdip_call_watch.h"
#include "tests/controls/no_leaks.h"
#include "tests/controls/test_control.h"
#include "tests/controls/tool_info.h"
#include "tests/support/worker_call.h"

namespace {

using namespace control_test;
using namespace check_box_pixels;
using surface_pixels::SolidPng;

// The click handler is called with four 32-bit arguments under __stdcall; it only counts the calls
// and answers 1.
int clicks = 0;
std::int32_t __stdcall CountClick(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
    ++clicks;
    return 1;
}

// Atomic because a worker thread may reach the observer; presentsOffThread counts presents made
// away from uiThread.
std::atomic<int> presents{0};
std::atomic<int> presentsOffThread{0};
DWORD uiThread = 0;
void RecordPresent(HWND, int) {
    ++presents;
    if (GetCurrentThreadId() != uiThread) ++presentsOffThread;
}

// A standard check box (glyph face) of 80 x 26 at (10, 10) of a shown form, painted once.
class CheckBoxOnForm : public testing::Test {
protected:
    void SetUp() override {
        // The glyph strip is loaded before any standard box is created, since the glyph face draws
        // from it.
        LoadGlyphStrip();
        uiThread = GetCurrentThreadId();
        presents = 0;
        presentsOffThread = 0;
        previous_ = SetControlPresentObserver(&RecordPresent);
    }
    void TearDown() override { SetControlPresentObserver(previous_); }

    // EXPECT_GE rather than ASSERT_GE, because gtest's ASSERT macros only work in functions that
    // return void.
    int MakeStandard(CheckBoxStandardOptions options = {}) {
        options.left = 10;
        options.top = 10;
        options.height = 26;
        id = box.CreateStandard(f.window, options);
        EXPECT_GE(id, 1);
        box.Refresh();
        return id;
    }
    // Every message carries (20, 20), a point inside the 80 x 26 box.
    LRESULT Send(UINT message, WPARAM wParam = 0) {
        return ForwardToControl(id, f.window, message, wParam, MAKELPARAM(20, 20));
    }
    // A click as the form delivers it: button down, button up, then the release notice.
    void Click() {
        Send(WM_LBUTTONDOWN, MK_LBUTTON);
        Send(WM_LBUTTONUP);
        Send(ToMessage(ControlMessage::ClickReleased));
    }
    // A tick as the timer's message delivers it: through the control's timer entry point.
    void Tick(UINT_PTR timer) {
        ASSERT_NE(timer, 0u);
        ThunkAs<TIMERPROC>(box.GetTimerThunk())(nullptr, WM_TIMER, timer, GetTickCount());
    }
    // Every frame the running mark animation shows until its timer stops.
    std::vector<CheckMarkFrame> RunMark() {
        std::vector<CheckMarkFrame> frames;
        for (int i = 0; i < 10; ++i) {
            // The check timer is preferred; the loop stops once neither timer runs, or after 10
            // ticks at most.
            const UINT_PTR timer = box.CheckTimer() != 0 ? box.CheckTimer() : box.UncheckTimer();
            if (timer == 0) break;
            Tick(timer);
            // The frame is recorded after every tick, including the one that stops the timer, so a
            // run ends with its final frame.
            frames.push_back(box.MarkFrame());
        }
        return frames;
    }
    // Ticks the running fade through the control's timer handler until its timer stops. A fade
    // has about ten frames; one still running after many times that never ends, and fails naming `fade`.
    testing::AssertionResult RunFadeToItsEnd(const char* fade) {
        // About 300 ticks is many times the roughly ten frames of a fade, so reaching it means the
        // fade would never end.
        constexpr int kMostTicks = 300;
        for (int tick = 0; tick < kMostTicks && box.AnimationTimer() != 0; ++tick)
            box.OnAnimationTimer(nullptr, WM_TIMER, box.AnimationTimer(), 0);
        if (box.AnimationTimer() == 0) return testing::AssertionSuccess();
        return testing::AssertionFailure() << fade << " still ran after " << kMostTicks << " ticks of its timer";
    }
    HDC Surface() { return f.Record().controls(id)->surface.get(); }

    NoLeaks noLeaks_;   // checked after the form and the control are gone
    ShownForm f;
    SkinCheckBox box;
    int id = 0;
    ControlPresentObserver previous_ = nullptr;
};

}  // namespace

// Checked becomes 1 and IsPressed falls back to 0 on release; the handler count stays 0 because
// the box raises no Click itself.
TEST_F(CheckBoxOnForm, AClickTogglesTheStateOnceAndTheBoxRaisesNoClickOfItsOwn) {
    MakeStandard();
    clicks = 0;
    box.SetClickHandler(reinterpret_cast<CodeAddress>(&CountClick));
    Click();
    EXPECT_EQ(box.Checked(), 1);
    // The form raises Click once for the control; the box adds none.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(box.IsPressed(), 0);
    Click();
    EXPECT_EQ(box.Checked(), 0);
}

// Both a mouse leave and a focus loss between down and up clear the press, so the release neither
// toggles nor starts a mark timer.
TEST_F(CheckBoxOnForm, AButtonDownWhoseReleaseComesAfterTheMouseLeftChangesNothing) {
    MakeStandard();
    for (UINT lost : {static_cast<UINT>(WM_MOUSELEAVE), static_cast<UINT>(WM_KILLFOCUS)}) {
        SCOPED_TRACE(lost);
        Send(WM_LBUTTONDOWN, MK_LBUTTON);
        EXPECT_EQ(box.IsPressed(), 1);
        Send(lost);
        Send(WM_LBUTTONUP);
        EXPECT_EQ(box.Checked(), 0);
        EXPECT_EQ(box.CheckTimer(), 0u);
    }
}

// Checking shows Small at once, then Normal, Large and Normal, and the timer stops; unchecking
// shows Large at once, then Normal, Small and None.
TEST_F(CheckBoxOnForm, TheCheckMarkPopsInAndTheUncheckMarkShrinksAwayThenTheirTimersStop) {
    MakeStandard();
    Click();
    EXPECT_EQ(box.MarkFrame(), CheckMarkFrame::Small);
    EXPECT_NE(box.CheckTimer(), 0u);
    EXPECT_EQ(box.UncheckTimer(), 0u);
    // Small (at once), normal, large, normal.
    Tick(box.CheckTimer());
    Tick(box.CheckTimer());
    EXPECT_EQ(box.MarkFrame(), CheckMarkFrame::Large);
    EXPECT_TRUE(IsGreen(PixelAt(Surface(), kLargeMarkPoint.x, kLargeMarkPoint.y)));
    Tick(box.CheckTimer());
    EXPECT_EQ(box.MarkFrame(), CheckMarkFrame::Normal);
    EXPECT_EQ(box.CheckTimer(), 0u);
    ExpectGlyphLook(Surface(), kGlyphLooks[1]);   // checked, the normal box and mark
    EXPECT_TRUE(IsGreen(PixelAt(f.Kept(), 10 + kMarkPoint.x, 10 + kMarkPoint.y)));

    Click();
    EXPECT_EQ(box.MarkFrame(), CheckMarkFrame::Large);
    EXPECT_NE(box.UncheckTimer(), 0u);
    EXPECT_EQ(RunMark(), (std::vector{CheckMarkFrame::Normal, CheckMarkFrame::Small, CheckMarkFrame::None}));
    EXPECT_EQ(box.UncheckTimer(), 0u);
    ExpectGlyphLook(Surface(), kGlyphLooks[0]);
    EXPECT_FALSE(IsGreen(PixelAt(f.Kept(), 10 + kMarkPoint.x, 10 + kMarkPoint.y)));
}

TEST_F(CheckBoxOnForm, TheRealTimerRunsTheMarkToItsLastFrameAndStops) {
    MakeStandard();
    Click();
    // Real timer messages run the mark to its end; the following 200 ms with no new present show
    // the timer was killed, not merely idle.
    PumpMessagesUntil([&] { return box.CheckTimer() == 0; }, 10000);
    EXPECT_EQ(box.CheckTimer(), 0u);
    EXPECT_EQ(box.MarkFrame(), CheckMarkFrame::Normal);
    const int before = presents;
    PumpFor(200);
    EXPECT_EQ(presents.load(), before);
}

TEST_F(CheckBoxOnForm, StartingOneMarkAnimationStopsTheOtherAndClearsItsId) {
    MakeStandard();
    // Checked(1) starts the check animation; Checked(0) kills it and starts the uncheck one.
    box.Checked(1);
    ASSERT_NE(box.CheckTimer(), 0u);
    box.Checked(0);
    EXPECT_EQ(box.CheckTimer(), 0u);
    EXPECT_NE(box.UncheckTimer(), 0u);
    // The same kind again restarts it, without leaving the first one running.
    box.Checked(0);
    EXPECT_NE(box.UncheckTimer(), 0u);
    // A single run of three frames and no presents afterwards show only one uncheck timer was left
    // running.
    EXPECT_EQ(RunMark(), (std::vector{CheckMarkFrame::Normal, CheckMarkFrame::Small, CheckMarkFrame::None}));
    const int before = presents;
    PumpFor(200);
    EXPECT_EQ(presents.load(), before);
}

TEST_F(CheckBoxOnForm, TheCheckedSetterAnimatesLikeAClickAndTheGetterRepaintsNothing) {
    MakeStandard();
    const int before = presents;
    // Reading the state presents nothing; the setter answers the new state and starts the same
    // animation as a click.
    EXPECT_EQ(box.Checked(), 0);
    EXPECT_EQ(presents.load(), before);
    EXPECT_EQ(box.Checked(1), 1);
    EXPECT_EQ(box.MarkFrame(), CheckMarkFrame::Small);
    EXPECT_EQ(RunMark(), (std::vector{CheckMarkFrame::Normal, CheckMarkFrame::Large, CheckMarkFrame::Normal}));
}

TEST_F(CheckBoxOnForm, AStateOtherThan0Or1IsStoredAsGivenPaintsCheckedAndAClickTogglesItsLowBit) {
    MakeStandard();
    // 2 is stored unchanged and paints like checked. A click then leaves 1, and after 3 a click
    // leaves 0: the new state is the opposite of the old low bit.
    EXPECT_EQ(box.Checked(2), 2);
    EXPECT_EQ(box.Checked(), 2);
    RunMark();
    ExpectGlyphLook(Surface(), kGlyphLooks[1]);
    Click();
    EXPECT_EQ(box.Checked(), 1);
    box.Checked(3);
    RunMark();
    Click();
    EXPECT_EQ(box.Checked(), 0);
}

TEST_F(CheckBoxOnForm, TheGlyphFaceShowsEveryStateFromTheStripAndPresentsIt) {
    MakeStandard();
    for (const GlyphLook& look : kGlyphLooks) {
        SCOPED_TRACE(look.name);
        // Every look is reached from a clean start: the state and enabled flag are set, then
        // hover, press or a plain Refresh, and the mouse leave at the end clears hover and press
        // for the next look.
        box.SetState(look.checked);
        box.Disabled(look.disabled);
        const int before = presents;
        if (look.hovered != 0) {
            Send(WM_MOUSEHOVER);
        } else if (look.pressed != 0) {
            Send(WM_LBUTTONDOWN, MK_LBUTTON);
        } else {
            box.Refresh();
        }
        // The glyph face repaints at once: no fade.
        EXPECT_EQ(box.AnimationTimer(), 0u);
        EXPECT_GT(presents.load(), before);
        ExpectGlyphLook(Surface(), look);
        Send(WM_MOUSELEAVE);
    }
}

TEST_F(CheckBoxOnForm, TheSkinFaceFadesToItsHoverLookAndShowsACheckedBoxAsAskedFor) {
    const Bytes normal = SolidPng(80, 25, kRed);
    const Bytes hover = SolidPng(80, 25, kGreen);
    const Bytes pressed = SolidPng(80, 25, kBlue);
    // Three 80 x 25 pictures; (40, 12) lies inside them, so that pixel shows which picture is
    // drawn.
    id = box.Create(f.window, {.left = 10,
                               .top = 10,
                               .normalImage = normal,
                               .hoverImage = hover,
                               .pressedImage = pressed,
                               .checkedLooksPressed = 0});
    ASSERT_GE(id, 1);
    box.Refresh();
    EXPECT_EQ(PixelAt(Surface(), 40, 12), kRed);
    Send(WM_MOUSEHOVER);
    EXPECT_NE(box.AnimationTimer(), 0u);
    // Hovering starts a fade, so the pixel is not yet green; up to 12 ticks finish it.
    EXPECT_NE(PixelAt(Surface(), 40, 12), kGreen);
    for (int i = 0; i < 12 && box.AnimationTimer() != 0; ++i)
        box.OnAnimationTimer(nullptr, WM_TIMER, box.AnimationTimer(), 0);
    EXPECT_EQ(PixelAt(Surface(), 40, 12), kGreen);

    // A click on a skin face ends the fade and toggles; checked shows the hover look...
    Send(WM_MOUSELEAVE);
    Click();
    EXPECT_EQ(box.Checked(), 1);
    // Ends any fade the leave or the click started, so Refresh shows the settled look.
    box.StopAnimation();
    box.Refresh();
    EXPECT_EQ(PixelAt(Surface(), 40, 12), kGreen);
    box.Destroy();

    // ...or the pressed look when asked.
    id = box.Create(f.window, {.normalImage = normal, .hoverImage = hover, .pressedImage = pressed, .checked = 1,
                               .checkedLooksPressed = 1});
    box.Refresh();
    EXPECT_EQ(PixelAt(Surface(), 40, 12), kBlue);
}

TEST_F(CheckBoxOnForm, TheCaptionGoesOverTheImagesOfASkinUnlessAskedNotTo) {
    NineSliceImage skin;
    // The nine-slice skin is loaded from a 12 x 12 blue picture.
    ASSERT_TRUE(skin.Load(SolidPng(12, 12, kBlue)));
    id = box.Create(f.window, {.caption = "H", .skin = &skin});
    // With a skin the caption is drawn over the pictures by default; with only plain pictures it
    // is not; captionOnImages 0 turns it off even with a skin.
    EXPECT_EQ(box.ShowsCaptionOnImages(), 1);
    box.Destroy();
    id = box.Create(f.window, {.caption = "H", .normalImage = SolidPng(80, 25, kRed)});
    EXPECT_EQ(box.ShowsCaptionOnImages(), 0);
    box.Destroy();
    id = box.Create(f.window, {.caption = "H", .skin = &skin, .captionOnImages = 0});
    EXPECT_EQ(box.ShowsCaptionOnImages(), 0);
}

TEST_F(CheckBoxOnForm, TheDrawnFaceWithStateImagesFadesBetweenThem) {
    // style 0 chooses the drawn face; the 10 x 10 state pictures are drawn where (2, 12) falls
    // inside them.
    MakeStandard({.style = 0});
    box.SetImages({.checkedNormal = SolidPng(10, 10, kGreen),
                   .uncheckedNormal = SolidPng(10, 10, kRed),
                   .uncheckedHover = SolidPng(10, 10, kBlue),
                   .redraw = 1});
    EXPECT_EQ(PixelAt(Surface(), 2, 12), kRed);
    Send(WM_MOUSEHOVER);
    ASSERT_TRUE(RunFadeToItsEnd("the fade from the unchecked picture to the unchecked hover picture"));
    EXPECT_EQ(PixelAt(Surface(), 2, 12), kBlue);
    Send(WM_MOUSELEAVE);
    box.StopAnimation();
    // The checked group has only its normal picture: it serves every state of the group.
    box.Checked(1);
    // On this face Checked starts no mark animation; the checked picture shows at once.
    EXPECT_EQ(box.CheckTimer(), 0u);
    EXPECT_EQ(PixelAt(Surface(), 2, 12), kGreen);
    Send(WM_MOUSEHOVER);
    ASSERT_TRUE(RunFadeToItsEnd("the fade to the checked group's hover look"));
    // Still green after the fade, because with no checked hover picture the checked group's normal
    // picture is used.
    EXPECT_EQ(PixelAt(Surface(), 2, 12), kGreen);
}

TEST_F(CheckBoxOnForm, ATooltipTextGivesTheBoxATooltipThatFollowsItAndGoesWithIt) {
    id = box.Create(f.window, {.left = 10, .top = 10, .normalImage = SolidPng(80, 25, kRed), .tooltip = "提示"});
    ASSERT_GE(id, 1);
    const HWND tip = box.TooltipHandle();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindow(tip));
    // The tool is read as registered for the form's window under the control's id.
    const ToolInfo tool = ReadTool(tip, f.window, static_cast<UINT_PTR>(id));
    EXPECT_EQ(tool.text, "提示");
    // The tool's rectangle is the box's place: (10, 10) plus the 80 x 25 size of its normal
    // picture.
    const RECT at{10, 10, 90, 35};
    EXPECT_TRUE(EqualRect(&tool.rect, &at));
    ExpectToolFollowsControl(box, tip);
    box.Destroy();
    // Destroying the box destroys the tooltip window and clears the handle.
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_EQ(box.TooltipHandle(), nullptr);
}

TEST_F(CheckBoxOnForm, TheDrawnFaceIsTheIconLookWithItsFrameWhenHoveredAndItsCheckedLooks) {
    const Bytes icon = SolidPng(12, 12, kGreen);
    const CheckBoxIconOptions options{.left = 10, .top = 10, .width = 90, .height = 30, .caption = "选项",
                                      .icon = icon, .faceColour = 0x3366CC};
    id = box.CreateDrawn(f.window, options);
    ASSERT_GE(id, 1);
    // The face painter's icon-and-text look with the control's text settings, highlight on.
    const SkinFace resting{.width = 90, .height = 30, .caption = "选项", .icon = icon, .faceColour = 0x3366CC,
                           .disabledTextColour = 0x808080, .highlight = 1, .kind = FaceKind::IconText};
    // Every pixel is compared with what the face painter draws for the same settings, so any
    // difference in look fails the test.
    const auto pixels = [&] { return surface_pixels::AllPixels(Surface()); };
    // (0, 15) sits on the left edge at mid-height: transparent at rest, 0x50000000 once the hover
    // frame has faded in.
    const auto frameEdge = [&] { return PixelAt(Surface(), 0, 15); };
    box.Refresh();
    EXPECT_EQ(pixels(), face_pixels::Painted(resting, true));
    EXPECT_EQ(frameEdge(), 0u);
    // Hovered, the frame fades in.
    Send(WM_MOUSEHOVER);
    ASSERT_NE(box.AnimationTimer(), 0u);
    for (int i = 0; i < 20 && box.AnimationTimer() != 0; ++i)
        box.OnAnimationTimer(nullptr, WM_TIMER, box.AnimationTimer(), 0);
    SkinFace hovered = resting;
    hovered.hovered = 1;
    EXPECT_EQ(pixels(), face_pixels::Painted(hovered, true));
    EXPECT_EQ(frameEdge(), 0x50000000u);
    Send(WM_MOUSELEAVE);
    box.StopAnimation();
    // Checked, it looks hovered; asked for, pressed.
    box.Checked(1);
    SkinFace checked = resting;
    checked.checked = 1;
    EXPECT_EQ(pixels(), face_pixels::Painted(checked, true));
    box.Destroy();
    CheckBoxIconOptions pressedLook = options;
    pressedLook.checked = 1;
    pressedLook.checkedLooksPressed = 1;
    id = box.CreateDrawn(f.window, pressedLook);
    box.Refresh();
    checked.checkedShowsPressed = 1;
    EXPECT_EQ(pixels(), face_pixels::Painted(checked, true));
    SkinFace hoverLook = checked;
    hoverLook.checkedShowsPressed = 0;
    // The pressed and hover looks differ, so the comparison just made really tells the two apart.
    EXPECT_NE(face_pixels::Painted(checked, true), face_pixels::Painted(hoverLook, true));
}

TEST_F(CheckBoxOnForm, DestroyingTheFormStopsTheMarkTimersAndTheBoxCanBeCreatedAgain) {
    MakeStandard({.caption = "一"});
    Click();
    ASSERT_NE(box.CheckTimer(), 0u);
    // Destroying the form resets the box: id 0, both mark timers killed, frame None, caption
    // empty.
    DestroyWindow(f.window);
    EXPECT_EQ(box.GetId(), 0);
    EXPECT_EQ(box.CheckTimer(), 0u);
    EXPECT_EQ(box.UncheckTimer(), 0u);
    EXPECT_EQ(box.MarkFrame(), CheckMarkFrame::None);
    EXPECT_EQ(box.GetCaption(), "");
    // No tick of the killed timer may reach the freed entry point.
    PumpFor(200);

    ShownForm other;
    // The same object can be created again on another form, where it gets id 1 and paints the
    // unchecked glyph look.
    EXPECT_EQ(box.CreateStandard(other.window, {.left = 5, .top = 5, .height = 26}), 1);
    box.Refresh();
    ExpectGlyphLook(other.Record().controls(1)->surface.get(), kGlyphLooks[0]);
}

TEST_F(CheckBoxOnForm, CreateOnAWindowThatIsNoFormStoresNothingAndASecondCreateKeepsTheId) {
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Creation fails with 0 on a window that is no form: no host, the checked option is not kept,
    // and the focus rectangle stays 0.
    EXPECT_EQ(box.CreateStandard(plain, {.checked = 1}), 0);
    EXPECT_EQ(box.GetHostWindow(), nullptr);
    EXPECT_EQ(box.Checked(), 0);
    EXPECT_EQ(box.FocusRectangle(), 0);
    DestroyWindow(plain);
    MakeStandard();
    EXPECT_EQ(box.FocusRectangle(), 1);
    // A second Create on a box that already exists answers its existing id and does not turn it
    // into a switch.
    EXPECT_EQ(box.CreateSwitch(f.window), id);
    EXPECT_EQ(box.IsSwitch(), 0);
}

TEST_F(CheckBoxOnForm, AWorkerThreadTogglesTheBoxOnTheWindowThread) {
    MakeStandard();
    // Checked runs on a worker while this thread pumps messages; the box then animates on the
    // window thread.
    ASSERT_TRUE(RunOnWorkerWhilePumping("Checked", [&] { box.Checked(1); }));
    ASSERT_TRUE(PumpMessagesUntil([&] { return box.CheckTimer() == 0; }, 10000)) << "the check mark's animation to end";
    EXPECT_EQ(box.Checked(), 1);
    EXPECT_EQ(box.MarkFrame(), CheckMarkFrame::Normal);
    EXPECT_GT(presents.load(), 0);
    // Every present came from the window thread.
    EXPECT_EQ(presentsOffThread.load(), 0);
}

TEST_F(CheckBoxOnForm, MarkAnimationsAndFadesLeakNothing) {
    MakeStandard();
    // A face that fades: the drawn face with an icon, beside the standard box.
    SkinCheckBox drawn;
    // Placed at x 120, clear of the standard box; toDrawn clicks at (130, 20), inside it.
    const int drawnId = drawn.CreateDrawn(f.window, {.left = 120, .top = 10, .caption = "选项",
                                                     .icon = SolidPng(12, 12, kGreen)});
    ASSERT_GE(drawnId, 1);
    drawn.Refresh();
    const auto toDrawn = [&](UINT message) { ForwardToControl(drawnId, f.window, message, 0, MAKELPARAM(130, 20)); };
    // Ticks the running fade to its end; a fade really blends in steps.
    const auto runFades = [&] {
        int ticks = 0;
        for (; ticks < 20 && drawn.AnimationTimer() != 0; ++ticks)
            drawn.OnAnimationTimer(nullptr, WM_TIMER, drawn.AnimationTimer(), 0);
        EXPECT_EQ(drawn.AnimationTimer(), 0u);
        // More than 2 ticks shows the fade passed through steps in between.
        EXPECT_GT(ticks, 2);
    };
    Click();
    RunMark();
    toDrawn(WM_MOUSEHOVER);
    runFades();
    toDrawn(WM_MOUSELEAVE);
    runFades();
    // The baseline is taken after one full round, so anything the first animations made is already
    // counted.
    const int surfaces = LiveSurfaceCount();
    const int objects = LiveGdiObjectCount();
    GdipCallWatch gdipObjects;
    for (int i = 0; i < 4; ++i) {
        Click();
        RunMark();
        Send(WM_MOUSEHOVER);
        Send(WM_MOUSELEAVE);
        // A fade run to its end, and one replaced half-way by the next.
        toDrawn(WM_MOUSEHOVER);
        runFades();
        toDrawn(WM_MOUSELEAVE);
        // One tick, then a hover that replaces the fade half-way.
        drawn.OnAnimationTimer(nullptr, WM_TIMER, drawn.AnimationTimer(), 0);
        toDrawn(WM_MOUSEHOVER);
        runFades();
        toDrawn(WM_MOUSELEAVE);
        runFades();
    }
    EXPECT_EQ(LiveSurfaceCount(), surfaces);
    EXPECT_EQ(LiveGdiObjectCount(), objects);
    EXPECT_EQ(gdipObjects.Unreleased(), (std::map<std::string, int>{}));
    // At least one GDI+ image was made while watched, so the empty map of unreleased objects is a
    // real result.
    EXPECT_GT(gdipObjects.Made("image"), 0);
}
