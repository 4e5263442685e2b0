#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "skin/controls/skin_control.h"
#include "skin/render/surface.h"
#include "tests/controls/control_test_helpers.h"
#include "tests/controls/test_control.h"
#include "tests/support/worker_call.h"

namespace {

using namespace control_test;
using surface_pixels::Near;

void CALLBACK IgnoreTick(HWND, UINT, UINT_PTR, DWORD) {}

int presents = 0;
void CountPresent(HWND, int) {
    ++presents;
}

// A control painted red in a shown form, with presents counted.
class ControlFades : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(control.Create(f.window, {.left = 10, .top = 10, .width = 40, .height = 40}), 1);
        control.Refresh();
        presents = 0;
        previous_ = SetControlPresentObserver(&CountPresent);
    }
    void TearDown() override { SetControlPresentObserver(previous_); }

    Surface Snapshot(std::uint32_t colour) {
        Surface snapshot(control.CreateSurfaceDC());
        FillSurface(snapshot.get(), colour);
        return snapshot;
    }
    HDC ControlSurface() { return f.Record().controls(1)->surface.get(); }
    // One tick of the control's animation timer, as the timer would deliver it.
    void Tick() { control.OnAnimationTimer(nullptr, WM_TIMER, control.AnimationTimer(), 0); }

    ShownForm f;
    TestControl control{kRed};
    ControlPresentObserver previous_ = nullptr;
};

// Red under blue blended at a constant alpha.
std::uint32_t RedUnderBlue(int alpha) {
    const std::uint32_t blue = static_cast<std::uint32_t>(255 * alpha / 255);
    const std::uint32_t red = static_cast<std::uint32_t>(255 - 255 * alpha / 255);
    return 0xFF000000u | red << 16 | blue;
}

}  // namespace

TEST_F(ControlFades, AFadeWithTheDefaultsBlendsEightStepsAndCopiesTheNewLookAtTheEighthTick) {
    ASSERT_EQ(control.StartAnimation(Snapshot(kBlue)), 1);
    EXPECT_NE(control.AnimationTimer(), 0u);
    EXPECT_EQ(presents, 1);
    ASSERT_EQ(control.Animations().size(), 1u);
    EXPECT_TRUE(Near(PixelAt(ControlSurface(), 20, 20), RedUnderBlue(25), 3));
    EXPECT_EQ(control.Animations()[0].alpha, 50);

    // Ticks 1 to 7 blend at 50 ... 200 over what is there.
    std::uint32_t expected = RedUnderBlue(25);
    for (int tick = 1; tick <= 7; ++tick) {
        SCOPED_TRACE(tick);
        const int alpha = 25 + 25 * tick;
        Tick();
        const std::uint32_t blue = expected & 0xFF;
        const std::uint32_t red = (expected >> 16) & 0xFF;
        expected = 0xFF000000u | (red * (255 - alpha) / 255) << 16 | (blue + (255 - blue) * alpha / 255);
        EXPECT_TRUE(Near(PixelAt(ControlSurface(), 20, 20), expected, 4));
        EXPECT_NE(control.AnimationTimer(), 0u);
        EXPECT_EQ(control.Animations()[0].finished, 0);
    }
    Tick();
    EXPECT_EQ(PixelAt(ControlSurface(), 20, 20), kBlue);
    EXPECT_EQ(control.AnimationTimer(), 0u);
    EXPECT_TRUE(control.Animations().empty());
    EXPECT_EQ(presents, 9);
    EXPECT_EQ(PixelAt(f.Kept(), 30, 30), kBlue);
}

TEST_F(ControlFades, ACaptionChangeEndsTheRunningFadesBeforeItRedrawsUnlessToldNotToRepaint) {
    // Ended first, then redrawn: the class's new picture (red) is what stays, not the fade's
    // final copy (blue), and no tick blends the old fade into it afterwards.
    ASSERT_EQ(control.StartAnimation(Snapshot(kBlue)), 1);
    ASSERT_EQ(control.StartAnimation(Snapshot(kGreen), {.key = 2, .x = 20, .width = 20}), 1);
    control.redraws.clear();
    control.Caption("new");
    EXPECT_EQ(control.GetCaption(), "new");
    EXPECT_EQ(control.AnimationTimer(), 0u);
    EXPECT_TRUE(control.Animations().empty());
    EXPECT_EQ(control.redraws, std::vector<RedrawMode>{RedrawMode::Full});
    EXPECT_EQ(PixelAt(ControlSurface(), 5, 5), kRed);
    EXPECT_EQ(PixelAt(ControlSurface(), 30, 5), kRed);

    // Without a repaint the caption is only stored: the fade runs on.
    ASSERT_EQ(control.StartAnimation(Snapshot(kBlue)), 1);
    control.redraws.clear();
    control.Caption("quiet", 0);
    EXPECT_EQ(control.GetCaption(), "quiet");
    EXPECT_NE(control.AnimationTimer(), 0u);
    ASSERT_EQ(control.Animations().size(), 1u);
    EXPECT_EQ(control.Animations()[0].finished, 0);
    EXPECT_TRUE(control.redraws.empty());
}

TEST_F(ControlFades, AStepThatFailsOnAHiddenControlFinishesTheFadeAtOnce) {
    ASSERT_EQ(control.StartAnimation(Snapshot(kBlue)), 1);
    // Hidden and repainted, the control keeps no surface to blend into.
    control.Visible(0);
    control.Refresh();
    ASSERT_FALSE(f.Record().controls(1)->surface);
    ASSERT_EQ(control.Animations().size(), 1u);
    const int surfaces = LiveSurfaceCount();
    EXPECT_EQ(control.StepAnimation(1), 0);
    const AnimationRecord& record = control.Animations()[0];
    EXPECT_EQ(record.finished, 1);
    EXPECT_EQ(record.alpha, 255);
    EXPECT_FALSE(record.snapshot);
    EXPECT_EQ(LiveSurfaceCount(), surfaces - 1) << "the snapshot is released";
    // A finished fade is not stepped again, and the next tick ends the timer.
    EXPECT_EQ(control.StepAnimation(1), 0);
    Tick();
    EXPECT_EQ(control.AnimationTimer(), 0u);
    EXPECT_TRUE(control.Animations().empty());
}

TEST_F(ControlFades, ARealTimerRunsTheFadeToItsEnd) {
    const int surfaces = LiveSurfaceCount();
    ASSERT_EQ(control.StartAnimation(Snapshot(kGreen), {.period = 10}), 1);
    PumpMessagesUntil([&] { return control.AnimationTimer() == 0; }, 10000);
    EXPECT_EQ(control.AnimationTimer(), 0u);
    EXPECT_EQ(PixelAt(f.Kept(), 30, 30), kGreen);
    EXPECT_EQ(LiveSurfaceCount(), surfaces);
}

// The threads the key events of a control were raised on.
std::vector<DWORD> keyEventThreads;
std::int32_t __stdcall KeyEventThread(std::int32_t, std::int32_t, std::int32_t) {
    keyEventThreads.push_back(GetCurrentThreadId());
    return 1;
}

TEST_F(ControlFades, AWorkersQuestionsAboutFadesAndItsMessagesWaitForTheWindowsThreadAndRunThere) {
    // The fade's timer never ticks by itself here: the test steps it.
    ASSERT_EQ(control.StartAnimation(Snapshot(kBlue), {.key = 7, .period = 600000}), 1);
    control.SetKeyDownHandler(reinterpret_cast<CodeAddress>(&KeyEventThread));
    control.SetKeyUpHandler(reinterpret_cast<CodeAddress>(&KeyEventThread));
    keyEventThreads.clear();
    int found = -1;
    int finished = -1;
    SkinControl* fromId = nullptr;
    // A move through the default handling writes the control's rectangles.
    static RECT moved{20, 12, 60, 52};
    // Each call, made on a worker, waits while this thread does not pump and returns once it does.
    // Through CallDefaultMessage the class's own default handling runs on the window's thread too.
    const struct {
        const char* what;
        std::function<void()> call;
        bool classDefaultHere;
    } calls[] = {
        {"FindAnimation", [&] { found = control.FindAnimation(7); }, false},
        {"FirstFinishedAnimation", [&] { finished = control.FirstFinishedAnimation(); }, false},
        {"FromId", [&] { SkinControl::FromId(fromId, f.window, 1); }, false},
        {"DefaultMessage", [&] { control.DefaultMessage(f.window, WM_KEYDOWN, 'A', 0); }, false},
        {"CallDefaultMessage", [&] { control.CallDefaultMessage(f.window, WM_KEYUP, 'A', 0); }, true},
        {"CallDefaultMessage of a move",
         [&] {
             control.CallDefaultMessage(f.window, WM_MOVE, ToInt(MoveMode::MoveOnly), reinterpret_cast<LPARAM>(&moved));
         },
         true},
    };
    for (const auto& c : calls) {
        control.defaultMessageThread = 0;
        ASSERT_TRUE(RunCarriedFromWorker(c.what, c.call));
        if (c.classDefaultHere) {
            EXPECT_EQ(control.defaultMessageThread.load(), GetCurrentThreadId()) << c.what;
        }
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(fromId, &control);
    EXPECT_EQ(keyEventThreads, (std::vector<DWORD>{GetCurrentThreadId(), GetCurrentThreadId()}));
    EXPECT_EQ(control.Left(), 20);
    EXPECT_EQ(f.Record().controls(1)->rect.top, 12);

    // The fade goes on to its end.
    for (int tick = 1; tick <= 8; ++tick) Tick();
    EXPECT_EQ(control.AnimationTimer(), 0u);
    EXPECT_EQ(PixelAt(ControlSurface(), 20, 20), kBlue);
}

TEST_F(ControlFades, ASecondFadeWithTheSameKeyEndsTheFirstAndTakesItsRecord) {
    ASSERT_EQ(control.StartAnimation(Snapshot(kBlue)), 1);
    ASSERT_EQ(control.StartAnimation(Snapshot(kGreen), {.startAlpha = 100, .key = 2}), 1);
    ASSERT_EQ(control.Animations().size(), 2u);
    // Same key as the first: the first is copied over at once and its record reused.
    ASSERT_EQ(control.StartAnimation(Snapshot(kWhite), {.startAlpha = 0}), 1);
    ASSERT_EQ(control.Animations().size(), 2u);
    EXPECT_EQ(control.Animations()[0].key, 1);
    EXPECT_EQ(control.Animations()[0].finished, 0);
    EXPECT_EQ(control.FindAnimation(1), 1);
    EXPECT_EQ(control.FindAnimation(2), 2);
    EXPECT_EQ(control.FirstFinishedAnimation(), 0);
    // The first fade's final copy is there; the new one's first step at alpha 0 changes nothing.
    EXPECT_EQ(PixelAt(ControlSurface(), 20, 20), kBlue);

    // A key's stop copies its look at once; the others run on.
    control.StopAnimation(2);
    EXPECT_EQ(control.Animations()[1].finished, 1);
    EXPECT_EQ(PixelAt(ControlSurface(), 20, 20), kGreen);
    EXPECT_EQ(control.FirstFinishedAnimation(), 2);
    EXPECT_NE(control.AnimationTimer(), 0u);
}

TEST_F(ControlFades, AStartAlphaAbove200CopiesAtOnceAndFinishesTheRecord) {
    ASSERT_EQ(control.StartAnimation(Snapshot(kBlue), {.startAlpha = 210}), 1);
    ASSERT_EQ(control.Animations().size(), 1u);
    EXPECT_EQ(control.Animations()[0].finished, 1);
    EXPECT_FALSE(control.Animations()[0].snapshot);
    EXPECT_EQ(PixelAt(ControlSurface(), 20, 20), kBlue);
    // The next tick finds every fade finished: the timer goes.
    Tick();
    EXPECT_EQ(control.AnimationTimer(), 0u);
    EXPECT_TRUE(control.Animations().empty());
}

TEST_F(ControlFades, ACornerSizeClipsTheFadeToARoundedRectangle) {
    struct Case {
        int corner;
        std::uint32_t atCorner;
    };
    const Case cases[] = {{0, kBlue}, {8, kRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corner);
        control.Refresh();
        ASSERT_EQ(control.StartAnimation(Snapshot(kBlue), {.cornerSize = c.corner, .startAlpha = 255}), 1);
        EXPECT_EQ(PixelAt(ControlSurface(), 0, 0), c.atCorner);
        EXPECT_EQ(PixelAt(ControlSurface(), 20, 20), kBlue);
        EXPECT_EQ(PixelAt(ControlSurface(), 20, 0), kBlue);
        control.StopAnimation();
    }
}

TEST_F(ControlFades, StoppingWithoutFadesStopsAndPresentsNothing) {
    control.StopAnimation();
    EXPECT_EQ(presents, 0);
    // Every running fade ends with its new look and the timer stops.
    control.StartAnimation(Snapshot(kBlue));
    control.StartAnimation(Snapshot(kGreen), {.key = 2, .x = 20, .width = 20});
    presents = 0;
    control.StopAnimation();
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(control.AnimationTimer(), 0u);
    EXPECT_TRUE(control.Animations().empty());
    EXPECT_EQ(PixelAt(ControlSurface(), 5, 5), kBlue);
    EXPECT_EQ(PixelAt(ControlSurface(), 30, 5), kGreen);
}

TEST_F(ControlFades, ATickThatFindsEveryFadeFinishedKillsTheTimerAndPresents) {
    control.StartAnimation(Snapshot(kBlue));
    const UINT_PTR timer = control.AnimationTimer();
    control.StopAnimation(1);   // finished, still listed
    presents = 0;
    control.OnAnimationTimer(nullptr, WM_TIMER, timer, 0);
    EXPECT_EQ(control.AnimationTimer(), 0u);
    EXPECT_EQ(presents, 1);
    EXPECT_FALSE(KillTimer(nullptr, timer));
}

TEST_F(ControlFades, ATickOfATimerTheControlNoLongerRunsKillsThatTimer) {
    const UINT_PTR stray = SetTimer(nullptr, 0, 100000, &IgnoreTick);
    ASSERT_NE(stray, 0u);
    control.OnAnimationTimer(nullptr, WM_TIMER, stray, 0);
    EXPECT_FALSE(KillTimer(nullptr, stray));
    const UINT_PTR other = SetTimer(nullptr, 0, 100000, &IgnoreTick);
    control.OnTimer(nullptr, WM_TIMER, other, 0);
    EXPECT_FALSE(KillTimer(nullptr, other));
    EXPECT_TRUE(control.ticks.empty());
}

TEST_F(ControlFades, ResizingTheFormsParentDuringAFadeEndsItAndRepaintsInFull) {
    HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    SkinForm form;
    HWND window = form.Create({.owner = owner, .x = 300, .y = 40, .width = 100, .height = 100,
                               .backgroundColour = 0xFFFFFF});
    ASSERT_NE(window, nullptr);
    form.Present();
    TestControl owned(kRed);
    ASSERT_EQ(owned.Create(window, {.width = 20, .height = 20}), 1);
    owned.Refresh();
    Surface snapshot(owned.CreateSurfaceDC());
    FillSurface(snapshot.get(), kBlue);
    ASSERT_EQ(owned.StartAnimation(std::move(snapshot)), 1);
    MoveWindow(owner, 0, 0, 80, 50, FALSE);
    owned.redraws.clear();
    owned.OnAnimationTimer(nullptr, WM_TIMER, owned.AnimationTimer(), 0);
    EXPECT_EQ(owned.AnimationTimer(), 0u);
    EXPECT_TRUE(owned.Animations().empty());
    EXPECT_EQ(owned.redraws, std::vector<RedrawMode>{RedrawMode::Full});
    EXPECT_EQ(PixelAt(formRegistry.Find(window)->controls(1)->surface.get(), 5, 5), kRed);
    DestroyWindow(window);
    DestroyWindow(owner);
}

TEST_F(ControlFades, AFadeOnAControlThatIsNotCreatedDoesNotStart) {
    TestControl loose;
    const int surfaces = LiveSurfaceCount();
    Surface snapshot(CreateBitmapDC(4, 4));
    EXPECT_EQ(loose.StartAnimation(std::move(snapshot)), 0);
    EXPECT_TRUE(loose.Animations().empty());
    EXPECT_EQ(loose.AnimationTimer(), 0u);
    EXPECT_EQ(LiveSurfaceCount(), surfaces);
}

TEST_F(ControlFades, ClassTimersTickIntoTheClassUntilStopped) {
    const UINT_PTR timer = control.StartTimer(10);
    ASSERT_NE(timer, 0u);
    PumpMessagesUntil([&] { return control.ticks.size() >= 2; }, 5000);
    ASSERT_GE(control.ticks.size(), 2u);
    EXPECT_EQ(control.ticks[0], timer);
    control.StopTimer(timer);
    EXPECT_FALSE(KillTimer(nullptr, timer));
    const std::size_t ticks = control.ticks.size();
    PumpFor(60);
    EXPECT_EQ(control.ticks.size(), ticks);
    // A control that is not registered starts none.
    TestControl loose;
    EXPECT_EQ(loose.StartTimer(10), 0u);
}
