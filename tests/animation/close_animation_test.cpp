#include "skin/animation/close_animation.h"

#include <gtest/gtest.h>

#include <string>

#include "skin/animation/animation_run.h"
#include "tests/animation/animation_test_window.h"
#include "tests/animation/frame_schedule_checks.h"
#include "tests/support/frame_recorder.h"

namespace {

using namespace animation_test;

struct CloseFrameCase {
    const char* name;
    CloseAnimation style;
    int frame;   // 1-based
    AnimationFrame expected;   // x, y, width, height, alpha, delay
};

TEST(CloseFrames, FollowEachStylesStepsWithTheAlphaFallingByTwentyFiveAFrame) {
    // The installer's window: 744 x 454 at 50, 50 (steps 74 and 45).
    const CloseFrameCase cases[] = {
        {"middle row, first", CloseAnimation::CollapseToMiddleRow, 1, {50, 72, 744, 409, 230, 19}},
        {"middle row, ninth", CloseAnimation::CollapseToMiddleRow, 9, {50, 248, 744, 49, 30, 11}},
        {"middle row, last", CloseAnimation::CollapseToMiddleRow, 10, {50, 270, 744, 4, 5, 10}},
        {"shrink, first", CloseAnimation::ShrinkToCentre, 1, {87, 72, 670, 409, 230, 19}},
        {"shrink, last", CloseAnimation::ShrinkToCentre, 10, {420, 270, 4, 4, 5, 10}},
        // Half steps of 4.5 truncate differently in and out: the window ends 5 pixels higher.
        {"pulse, first", CloseAnimation::PulseFadeOut, 1, {57, 54, 730, 445, 230, 28}},
        {"pulse, fifth", CloseAnimation::PulseFadeOut, 5, {85, 70, 674, 409, 130, 20}},
        {"pulse, last", CloseAnimation::PulseFadeOut, 10, {50, 45, 744, 454, 5, 10}},
        {"fade, first", CloseAnimation::FadeOut, 1, {50, 50, 744, 454, 230, 77}},
        {"fade, sixth", CloseAnimation::FadeOut, 6, {50, 50, 744, 454, 105, 17}},
        {"fade, seventh", CloseAnimation::FadeOut, 7, {50, 50, 744, 454, 80, 1}},
        {"fade, last", CloseAnimation::FadeOut, 10, {50, 50, 744, 454, 0, 1}},
        {"up, last", CloseAnimation::CollapseUp, 10, {50, 50, 744, 4, 5, 10}},
        {"down, last", CloseAnimation::CollapseDown, 10, {50, 500, 744, 4, 5, 10}},
        {"left, last", CloseAnimation::CollapseLeft, 10, {50, 50, 4, 454, 5, 10}},
        {"right, last", CloseAnimation::CollapseRight, 10, {790, 50, 4, 454, 5, 10}},
        {"middle column, last", CloseAnimation::CollapseToMiddleColumn, 10, {420, 50, 4, 454, 5, 10}},
        {"switch-off, seventh", CloseAnimation::TvSwitchOff, 7, {50, 204, 744, 139, 80, 13}},
        {"switch-off, eighth", CloseAnimation::TvSwitchOff, 8, {50, 226, 744, 62, 255, 42}},
        {"switch-off, ninth", CloseAnimation::TvSwitchOff, 9, {50, 248, 744, 11, 255, 41}},
        // A height the system refuses: the window keeps the ninth frame for the last 40 ms.
        {"switch-off, last", CloseAnimation::TvSwitchOff, 10, {50, 270, 744, -22, 255, 40}},
    };
    for (const CloseFrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AnimationFrame f = CloseFrames(c.style, kInstallerRect)[static_cast<std::size_t>(c.frame - 1)];
        ExpectFrame(f, c.expected);
    }
}

TEST(CloseFrames, SleepAsLongAsEachStyleSays) {
    for (CloseAnimation style :
         {CloseAnimation::ShrinkToCentre, CloseAnimation::CollapseToMiddleRow, CloseAnimation::CollapseUp,
          CloseAnimation::CollapseDown, CloseAnimation::CollapseLeft, CloseAnimation::CollapseRight,
          CloseAnimation::CollapseToMiddleColumn}) {
        EXPECT_EQ(SumOfDelays(CloseFrames(style, kInstallerRect)), 145u) << ToInt(style);
    }
    EXPECT_EQ(SumOfDelays(CloseFrames(CloseAnimation::PulseFadeOut, kInstallerRect)), 190u);
    EXPECT_EQ(SumOfDelays(CloseFrames(CloseAnimation::FadeOut, kInstallerRect)), 316u);
    EXPECT_EQ(SumOfDelays(CloseFrames(CloseAnimation::TvSwitchOff, kInstallerRect)), 235u);
}

TEST(CloseAnimations, EveryStretchedStylePlaysItsTenFramesAndLeavesTheWindowAtTheLastOne) {
    const int styles[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
    for (int style : styles) {
        SCOPED_TRACE(style);
        TestWindow window;
        const RECT rect = window.Rect();
        const ResourceCounts before;
        composed = 0;
        FrameRecorder recorder;
        ASSERT_TRUE(PlayCloseStyle(window.get(), style, 1, ComposeTestPicture));

        const FrameSchedule expected = CloseFrames(static_cast<CloseAnimation>(style), rect);
        const auto frames = recorder.FramesOf(window.get());
        ASSERT_EQ(frames.size(), 10u);
        EXPECT_EQ(recorder.Pattern(window.get()), FramesWithSleeps(10));
        ExpectFramesFollow(recorder, frames, expected);
        // The first frame is the whole picture squeezed into the frame.
        const RecordedFrame& first = frames.front();
        EXPECT_EQ(first.At(1, first.size.cy / 2), kLeftColour);
        EXPECT_EQ(first.At(first.size.cx - 2, first.size.cy / 2), kRightColour);

        // Nothing is restored: the window stays at the last frame the system took.
        const AnimationFrame& shown = expected[style == ToInt(CloseAnimation::TvSwitchOff) ? 8 : 9];
        const RECT after = window.Rect();
        EXPECT_EQ(after.left, shown.x);
        EXPECT_EQ(after.top, shown.y);
        EXPECT_EQ(after.right - after.left, shown.width);
        EXPECT_EQ(after.bottom - after.top, shown.height);
        EXPECT_TRUE(window.ExStyle() & WS_EX_LAYERED);
        EXPECT_EQ(composed, 1);
        ExpectCountsBack(before);
    }
}

TEST(CloseAnimations, TheSwitchOffReplacesTheBandByFaintWhiteWithANarrowingLineInItsLastFrames) {
    TestWindow window;
    FrameRecorder recorder;
    CloseTvSwitchOff(window.get(), ComposeTestPicture);
    const auto frames = recorder.FramesOf(window.get());
    ASSERT_EQ(frames.size(), 10u);
    // Frame 7 still shows the collapsing picture.
    EXPECT_EQ(frames[6].At(1, 50), kLeftColour);
    // Frame 8: the picture is gone; the line lies across the band's middle (y 31), the whole width.
    const RecordedFrame& eighth = frames[7];
    EXPECT_NE(eighth.At(1, 10), kLeftColour);
    EXPECT_NE(eighth.At(1, 10), eighth.At(372, 34)) << "the line differs from the white around it";
    // Frame 9: the line is half as wide (372 pixels from 186): left of it only the faint white.
    const RecordedFrame& ninth = frames[8];
    EXPECT_EQ(ninth.At(100, 8), ninth.At(100, 1));
    EXPECT_NE(ninth.At(372, 8), ninth.At(100, 8));
}

// A picture whose four-pixel edges are half-transparent red around an opaque blue middle.
constexpr std::uint32_t kTranslucentEdge = 0x80800000;   // premultiplied: alpha 128, red 128
constexpr std::uint32_t kOpaqueMiddle = 0xFF0000FF;
constexpr int kEdgeWidth = 4;

HDC ComposeTranslucentEdges(HWND window) {
    return PaintTestPicture(window, [](int x, int y, int width, int height) {
        const bool edge = x < kEdgeWidth || y < kEdgeWidth || x >= width - kEdgeWidth || y >= height - kEdgeWidth;
        return edge ? kTranslucentEdge : kOpaqueMiddle;
    });
}

TEST(CloseAnimations, TheInstallersCollapseBlendsEachFrameOverTheFramesBeforeIt) {
    // The frame surface is never cleared, so the translucent edge builds up frame by frame: each
    // frame is the picture blended over the one before. A copy in place of the blend, or a surface
    // cleared between frames, would show the picture's own alpha every time.
    TestWindow window({.width = 200, .height = 100});
    FrameRecorder recorder;
    CloseCollapseToMiddleRow(window.get(), ComposeTranslucentEdges);
    const auto frames = recorder.FramesOf(window.get());
    ASSERT_EQ(frames.size(), 10u);
    int built = 0;   // the left edge's alpha (and red) after the picture went over it so often
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        built = 128 + built * (255 - 128) / 255;
        const RecordedFrame& frame = frames[i];
        const int row = frame.size.cy / 2;
        const std::uint32_t edge = frame.At(0, row);
        EXPECT_NEAR(static_cast<int>(edge >> 24), built, 3);
        EXPECT_NEAR(static_cast<int>((edge >> 16) & 0xFF), built, 3);
        EXPECT_EQ(edge & 0xFFFFu, 0u);
        EXPECT_EQ(frame.At(frame.size.cx / 2, row), kOpaqueMiddle);
    }
}

TEST(CloseAnimations, AFadeOutPresentsEveryFrameOnALayeredWindowWhicheverWayTheWindowCame) {
    struct Case {
        const char* name;
        TestWindowOptions windowOptions;
        int layeredFlag;   // the form's layered flag handed to the fade
        int composed;      // pictures asked of the form (none: photographed)
    };
    const Case cases[] = {
        // The fade lends a plain form the layered style.
        {"plain form, flag 0", {.layered = false}, 0, 1},
        // Every other style takes the layered style away before it photographs a window that is
        // no form; the fade keeps it, and with a layered form's flag sets nothing again. (Wine
        // reads a layered window's device context as black: only the style can be watched.)
        {"layered window that is no form, flag 1", {.form = false}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindow window(c.windowOptions);
        const ResourceCounts before;
        FrameRecorder recorder;
        int framesOnLayered = 0;
        recorder.afterFrame = [&](const RecordedFrame&) {
            if (window.ExStyle() & WS_EX_LAYERED) ++framesOnLayered;
        };
        composed = 0;
        CloseFadeOut(window.get(), c.layeredFlag, ComposeTestPicture);
        const auto frames = recorder.FramesOf(window.get());
        ASSERT_EQ(frames.size(), 10u);
        EXPECT_EQ(framesOnLayered, 10);
        EXPECT_EQ(composed, c.composed);
        EXPECT_EQ(frames.front().surfaceWidth, 744);
        ExpectFramesFollow(recorder, frames, CloseFrames(CloseAnimation::FadeOut, kInstallerRect));
        ExpectCountsBack(before);
    }
}

TEST(CloseAnimations, TheFlipTurnsAwayOverTwentyFramesAtTheWindowsPlace) {
    TestWindow window;
    const RECT rect = window.Rect();
    const ResourceCounts before;
    FrameRecorder recorder;
    ASSERT_TRUE(PlayCloseStyle(window.get(), ToInt(CloseAnimation::Flip3D), 1, ComposeTestPicture));
    const auto frames = recorder.FramesOf(window.get());
    ASSERT_EQ(frames.size(), 20u);
    EXPECT_EQ(recorder.Pattern(window.get()), FramesWithSleeps(20));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(frames[i].position.x, rect.left);
        EXPECT_EQ(frames[i].position.y, rect.top);
        EXPECT_EQ(frames[i].size.cx, 744);
        EXPECT_EQ(frames[i].size.cy, 454);
        EXPECT_EQ(recorder.Sleeps()[i], static_cast<DWORD>(20 - i));
    }
    // The last frame lies flat at 80 % size, its strips at constant alpha 75.
    const RecordedFrame& last = frames.back();
    EXPECT_EQ(last.At(74, 200), 0u);
    EXPECT_NEAR(static_cast<int>(last.At(100, 200) >> 24), 75, 1);
    ExpectCountsBack(before);
}

TEST(CloseAnimations, TheFlipPlaysNothingOnAWindowThatIsNoForm) {
    TestWindow window({.form = false, .layered = false});
    FrameRecorder recorder;
    composed = 0;
    EXPECT_TRUE(PlayCloseStyle(window.get(), ToInt(CloseAnimation::Flip3D), 0, ComposeTestPicture));
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_EQ(composed, 0);
    EXPECT_FALSE(window.ExStyle() & WS_EX_LAYERED);
}

TEST(CloseAnimations, OtherStylesPlayNothing) {
    TestWindow window;
    FrameRecorder recorder;
    composed = 0;
    for (int style : {0, 12, -1}) EXPECT_FALSE(PlayCloseStyle(window.get(), style, 1, ComposeTestPicture)) << style;
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_EQ(composed, 0);
}

LRESULT CALLBACK GreenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        RECT client{};
        GetClientRect(window, &client);
        FillRect(dc, &client, green);
        DeleteObject(green);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(CloseAnimations, AWindowThatIsNoFormIsPhotographedAsItShows) {
    ASSERT_TRUE(RegisterTestWindowClass("VeroAnimationGreen", GreenWindowProc));
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, "VeroAnimationGreen", "", WS_POPUP | WS_VISIBLE, 100, 100, 200,
                                  120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
    composed = 0;
    const ResourceCounts before;
    {
        FrameRecorder recorder;
        CloseCollapseUp(window, ComposeTestPicture);
        const auto frames = recorder.FramesOf(window);
        ASSERT_EQ(frames.size(), 10u);
        EXPECT_EQ(frames.front().At(100, 50) & 0xFFFFFFu, 0x00FF00u);
    }
    EXPECT_EQ(composed, 0);
    ExpectCountsBack(before);
    DestroyWindow(window);
}

TEST(CloseAnimations, AWindowHiddenOrDestroyedBetweenFramesEndsTheCloseAtOnce) {
    for (int style : {ToInt(CloseAnimation::CollapseToMiddleRow), ToInt(CloseAnimation::Flip3D)}) {
        for (bool destroy : {false, true}) {
            SCOPED_TRACE(style);
            SCOPED_TRACE(destroy ? "destroyed" : "hidden");
            TestWindow window;
            const ResourceCounts before;
            FrameRecorder recorder;
            recorder.afterSleep = [&](int sleeps) {
                if (sleeps != 3) return;
                if (destroy) {
                    DestroyWindow(window.get());
                } else {
                    ShowWindow(window.get(), SW_HIDE);
                }
            };
            PlayCloseStyle(window.get(), style, 1, ComposeTestPicture);
            EXPECT_EQ(recorder.Pattern(window.get()), "FSFSFS");
            ExpectCountsBack(before);
        }
    }
}

TEST(CloseAnimations, NothingPlaysOnAWindowThatIsNotShownOrPlaysAnAnimationAlready) {
    TestWindow hidden({.visible = false});
    FrameRecorder recorder;
    composed = 0;
    PlayCloseStyle(hidden.get(), ToInt(CloseAnimation::CollapseToMiddleRow), 1, ComposeTestPicture);
    PlayCloseStyle(hidden.get(), ToInt(CloseAnimation::Flip3D), 1, ComposeTestPicture);
    EXPECT_TRUE(recorder.Events().empty());

    TestWindow window;
    recorder.afterSleep = [&](int sleeps) {
        if (sleeps != 2) return;
        EXPECT_TRUE(AnimationRun::IsPlaying(window.get(), AnimationKind::Close));
        PlayCloseStyle(window.get(), ToInt(CloseAnimation::FadeOut), 1, ComposeTestPicture);
        PlayCloseStyle(window.get(), ToInt(CloseAnimation::Flip3D), 1, ComposeTestPicture);
    };
    PlayCloseStyle(window.get(), ToInt(CloseAnimation::CollapseToMiddleRow), 1, ComposeTestPicture);
    EXPECT_EQ(recorder.Pattern(window.get()), FramesWithSleeps(10));
    EXPECT_EQ(composed, 1);
}

}  // namespace
