/*
 * Checks the show animations two ways: ShowFrames is compared against hand-worked frames and delay
 * totals, and PlayShowStyle is run on a TestWindow while a FrameRecorder captures every frame and
 * sleep the window gets. The composer's calls are counted in `composed`, and its picture holds
 * kLeftColour left of column 372 and kRightColour right of it, so edge samples tell whether a
 * frame holds the whole picture. ResourceCounts taken before a play and ExpectCountsBack after it
 * check that the play releases what it made. Interruption and re-entry are driven from the
 * recorder's afterSleep and afterFrame hooks.
 */
#include "skin/animation/show_animation.h"

#include <gtest/gtest.h>

#include <string>

#include "skin/animation/animation_run.h"
#include "tests/animation/animation_test_window.h"
#include "tests/animation/frame_schedule_checks.h"
#include "tests/support/frame_recorder.h"

namespace {

using namespace animation_test;

// Frames the show animations give for a window's rectangle (x, y, width, height, alpha, delay).
struct ShowFrameCase {
    const char* name;
    ShowAnimation style;
    RECT window;
    int frame;   // 1-based
    AnimationFrame expected;
};

// Each expected frame follows from the window's rectangle; for the installer's 744 x 454 window at
// 50, 50, alpha rises 25 per frame up to 255 on the tenth, and an expand step is 744 / 10 = 74 or
// 454 / 10 = 45 pixels. So ExpandFromRight's ninth frame is 9 * 74 = 666 wide at 794 - 666 = 128,
// ExpandFromBottom's first is 45 high at 504 - 45 = 459, and ExpandFromMiddleColumn's first sits
// at 50 + (744 - 74) / 2 = 385.
TEST(ShowFrames, FollowEachStylesStepsAndEndOnTheWindowsRectangleAtFullAlpha) {
    const ShowFrameCase cases[] = {
        {"zoom in, first", ShowAnimation::ZoomIn, kInstallerRect, 1, {284, 193, 275, 167, 25, 2}},
        {"zoom in, ninth", ShowAnimation::ZoomIn, kInstallerRect, 9, {76, 65, 691, 415, 225, 18}},
        {"zoom in, last", ShowAnimation::ZoomIn, kInstallerRect, 10, {50, 50, 744, 454, 255, 20}},
        {"fade in, first", ShowAnimation::FadeIn, kInstallerRect, 1, {50, 50, 744, 454, 25, 4}},
        {"fade in, ninth", ShowAnimation::FadeIn, kInstallerRect, 9, {50, 50, 744, 454, 225, 36}},
        {"bounce in, first", ShowAnimation::BounceIn, kInstallerRect, 1, {267, 182, 309, 189, 25, 5}},
        {"bounce in, one short of full", ShowAnimation::BounceIn, kInstallerRect, 6, {52, 47, 743, 453, 150, 30}},
        {"bounce in, back by three", ShowAnimation::BounceIn, kInstallerRect, 7, {55, 50, 737, 447, 175, 35}},
        {"bounce in, ninth", ShowAnimation::BounceIn, kInstallerRect, 9, {61, 56, 725, 435, 225, 45}},
        {"bounce in, last", ShowAnimation::BounceIn, kInstallerRect, 10, {50, 50, 744, 454, 255, 50}},
        {"from left, first", ShowAnimation::ExpandFromLeft, kInstallerRect, 1, {50, 50, 74, 454, 25, 2}},
        {"from right, first", ShowAnimation::ExpandFromRight, kInstallerRect, 1, {720, 50, 74, 454, 25, 2}},
        {"from right, ninth", ShowAnimation::ExpandFromRight, kInstallerRect, 9, {128, 50, 666, 454, 225, 18}},
        {"from bottom, first", ShowAnimation::ExpandFromBottom, kInstallerRect, 1, {50, 459, 744, 45, 25, 2}},
        {"from top, ninth", ShowAnimation::ExpandFromTop, kInstallerRect, 9, {50, 50, 744, 405, 225, 18}},
        {"middle row, first", ShowAnimation::ExpandFromMiddleRow, kInstallerRect, 1, {50, 254, 744, 45, 25, 2}},
        {"middle row, ninth", ShowAnimation::ExpandFromMiddleRow, kInstallerRect, 9, {50, 70, 744, 405, 225, 18}},
        {"middle column, first", ShowAnimation::ExpandFromMiddleColumn, kInstallerRect, 1, {385, 50, 74, 454, 25, 2}},
        // Narrower than 10 pixels: no step, nothing to see until the last frame.
        {"narrow from left, ninth", ShowAnimation::ExpandFromLeft, {0, 0, 9, 30}, 9, {0, 0, 0, 30, 225, 18}},
        {"narrow from left, last", ShowAnimation::ExpandFromLeft, {0, 0, 9, 30}, 10, {0, 0, 9, 30, 255, 20}},
        // Half steps truncate toward zero, also left of the screen: -100 - 3.5 gives -103.
        {"negative half step", ShowAnimation::ExpandFromMiddleColumn, {-135, 0, -65, 40}, 1, {-103, 0, 7, 40, 25, 2}},
    };
    for (const ShowFrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The table's frame numbers are 1-based, so frame 10 reads index 9, the schedule's last.
        const AnimationFrame f = ShowFrames(c.style, c.window)[static_cast<std::size_t>(c.frame - 1)];
        ExpectFrame(f, c.expected);
    }
}

// Each delay is the frame number times a step of its style, so a total is that step times 1 + 2 +
// ... + 10 = 55: 2 * 55 = 110 for the zoom and expand styles, 4 * 55 = 220 for the fade and 5 * 55
// = 275 for the bounce, matching the table's ninth-frame delays of 18, 36 and 45.
TEST(ShowFrames, SleepAsLongAsEachStyleSays) {
    for (ShowAnimation style : {ShowAnimation::ZoomIn, ShowAnimation::ExpandFromLeft, ShowAnimation::ExpandFromRight,
                                ShowAnimation::ExpandFromBottom, ShowAnimation::ExpandFromTop,
                                ShowAnimation::ExpandFromMiddleRow, ShowAnimation::ExpandFromMiddleColumn}) {
        // The style's number goes into the failure message, the only trace this loop gives.
        EXPECT_EQ(SumOfDelays(ShowFrames(style, kInstallerRect)), 110u) << ToInt(style);
    }
    EXPECT_EQ(SumOfDelays(ShowFrames(ShowAnimation::FadeIn, kInstallerRect)), 220u);
    EXPECT_EQ(SumOfDelays(ShowFrames(ShowAnimation::BounceIn, kInstallerRect)), 275u);
}

// The picture each frame stretches is the composer's whole picture squeezed into the frame.
void ExpectStretchedPicture(const RecordedFrame& f) {
    // Samples one column in from each edge at mid height: the composed picture's left half must
    // land at column 1 and its right half at column width - 2. Frames under 4 pixels in either
    // direction are too small to tell the halves apart and are not sampled.
    ASSERT_GT(f.surfaceWidth, 0);
    if (f.size.cx < 4 || f.size.cy < 4) return;
    EXPECT_EQ(f.At(1, f.size.cy / 2), kLeftColour);
    EXPECT_EQ(f.At(f.size.cx - 2, f.size.cy / 2), kRightColour);
}

TEST(ShowAnimations, EveryStretchedStylePlaysItsTenFramesOnALayeredFormAndEndsOnItsWholePicture) {
    // Walks the style numbers from ZoomIn to ExpandFromMiddleColumn as ints, so every enumerator
    // lying between them is played too.
    for (int style = ToInt(ShowAnimation::ZoomIn); style <= ToInt(ShowAnimation::ExpandFromMiddleColumn); ++style) {
        SCOPED_TRACE(style);
        TestWindow window;
        const RECT rect = window.Rect();
        const ResourceCounts before;
        // `composed` is shared by the tests, so it is zeroed before each play; one play must
        // compose exactly once.
        composed = 0;
        FrameRecorder recorder;
        ASSERT_TRUE(PlayShowStyle(window.get(), style, 1, ComposeTestPicture));

        // The schedule is built from the rectangle read before the play, which the play must leave
        // unchanged, as checked at the end.
        const FrameSchedule expected = ShowFrames(static_cast<ShowAnimation>(style), rect);
        const auto frames = recorder.FramesOf(window.get());
        ASSERT_EQ(frames.size(), 10u);
        // The pattern holds no frame beyond the schedule's ten, so a stretched style presents no
        // separate whole picture after its last frame, unlike the flip.
        EXPECT_EQ(recorder.Pattern(window.get()), FramesWithSleeps(10));
        ExpectFramesFollow(recorder, frames, expected);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(i + 1);
            ExpectStretchedPicture(frames[i]);
        }
        // The last frame is the composed picture itself, at the window's own place.
        const RecordedFrame& last = frames.back();
        EXPECT_EQ(last.position.x, rect.left);
        EXPECT_EQ(last.position.y, rect.top);
        // Samples the last frame every 31 columns and 37 rows; column 372 is half of 744, where
        // the picture turns from kLeftColour to kRightColour. ASSERT_EQ returns from the whole
        // test body at the first wrong pixel, so the styles after it are then not played.
        for (int y = 0; y < 454; y += 37)
            for (int x = 0; x < 744; x += 31)
                ASSERT_EQ(last.At(x, y), x < 372 ? kLeftColour : kRightColour) << x << "," << y;

        EXPECT_EQ(composed, 1);
        // Everything the play created has been freed again, measured against counts taken after
        // the window was made.
        ExpectCountsBack(before);
        EXPECT_TRUE(window.ExStyle() & WS_EX_LAYERED);
        const RECT after = window.Rect();
        EXPECT_TRUE(EqualRect(&rect, &after));
    }
}

TEST(ShowAnimations, TheFlipPlaysTwentyFramesAtTheWindowsPlaceThenPresentsTheWholePicture) {
    TestWindow window;
    const RECT rect = window.Rect();
    const ResourceCounts before;
    FrameRecorder recorder;
    ASSERT_TRUE(PlayShowStyle(window.get(), ToInt(ShowAnimation::Flip3D), 1, ComposeTestPicture));

    const auto frames = recorder.FramesOf(window.get());
    // Twenty flip frames plus one final present of the whole picture, which has no sleep after it;
    // the flip's sleeps grow by one millisecond per frame, from 1 to 20.
    ASSERT_EQ(frames.size(), 21u);
    EXPECT_EQ(recorder.Pattern(window.get()), FramesWithSleeps(20) + "F");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(frames[i].position.x, rect.left);
        EXPECT_EQ(frames[i].position.y, rect.top);
        EXPECT_EQ(frames[i].size.cx, 744);
        EXPECT_EQ(frames[i].size.cy, 454);
        EXPECT_EQ(frames[i].alpha, 255);
        if (i < 20) {
            EXPECT_EQ(recorder.Sleeps()[i], static_cast<DWORD>(i + 1));
        }
    }
    // The picture turns from edge-on (frame 10 shows nothing) to flat at 80 % (frame 20).
    for (std::uint32_t p : frames[9].pixels) ASSERT_EQ(p, 0u);
    // At 80 % of 744 x 454 the picture leaves a margin of 744 * 0.2 / 2 = 74.4 columns on each
    // side and 454 * 0.2 / 2 = 45.4 rows above, so column 74 and row 45 are still empty while
    // column 80 is opaque.
    const RecordedFrame& flat = frames[19];
    EXPECT_EQ(flat.At(74, 200), 0u);
    EXPECT_EQ(flat.At(80, 200) & 0xFF000000u, 0xFF000000u);
    EXPECT_EQ(flat.At(372, 46 - 1), 0u);
    // Then the whole picture.
    const RecordedFrame& whole = frames.back();
    // Opposite corners of the final present hold both halves of the picture at full size.
    EXPECT_EQ(whole.At(0, 0), kLeftColour);
    EXPECT_EQ(whole.At(743, 453), kRightColour);
    ExpectCountsBack(before);
    EXPECT_TRUE(window.ExStyle() & WS_EX_LAYERED);
}

TEST(ShowAnimations, APlainFormIsLayeredForTheFramesAndPlainAndInvalidatedAfterwards) {
    for (int style : {ToInt(ShowAnimation::FadeIn), ToInt(ShowAnimation::Flip3D)}) {
        SCOPED_TRACE(style);
        TestWindow window({.layered = false});
        // The update region is emptied first, so GetUpdateRect finding one afterwards shows that
        // the play invalidated the window.
        ValidateRect(window.get(), nullptr);
        DWORD styleDuringFrames = 0;
        {
            FrameRecorder recorder;
            // Reads the extended style while frames are recorded, the time the plain window must
            // be layered.
            recorder.afterFrame = [&](const RecordedFrame&) { styleDuringFrames = window.ExStyle(); };
            ASSERT_TRUE(PlayShowStyle(window.get(), style, 0, ComposeTestPicture));
            // No final whole-picture present for a plain form: it paints itself.
            EXPECT_EQ(recorder.FramesOf(window.get()).size(), style == ToInt(ShowAnimation::Flip3D) ? 20u : 10u);
        }
        EXPECT_TRUE(styleDuringFrames & WS_EX_LAYERED);
        EXPECT_FALSE(window.ExStyle() & WS_EX_LAYERED);
        RECT update{};
        EXPECT_TRUE(GetUpdateRect(window.get(), &update, FALSE));
    }
}

TEST(ShowAnimations, OtherStylesPlayNothing) {
    TestWindow window;
    FrameRecorder recorder;
    composed = 0;
    // Style numbers outside the known range, including 0 and negatives, return false before
    // anything is composed or drawn.
    for (int style : {0, 11, -3}) EXPECT_FALSE(PlayShowStyle(window.get(), style, 1, ComposeTestPicture)) << style;
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_EQ(composed, 0);
}

TEST(ShowAnimations, TheFlipDoesNothingAtAllOnAWindowThatIsNoForm) {
    TestWindow window({.form = false, .layered = false});
    FrameRecorder recorder;
    composed = 0;
    // The flip on a window that is not a form reports true, yet composes nothing, draws nothing
    // and leaves the window plain.
    EXPECT_TRUE(PlayShowStyle(window.get(), ToInt(ShowAnimation::Flip3D), 0, ComposeTestPicture));
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_EQ(composed, 0);
    EXPECT_FALSE(window.ExStyle() & WS_EX_LAYERED);
}

TEST(ShowAnimations, BounceInOnAWindowThatIsNoFormTakesTheWindowsOwnPictureAndLeavesItAlone) {
    TestWindow window({.form = false});
    // The window's own picture: a green surface that stays the window's.
    HDC own = CreateBitmapDC(744, 454);
    PatBlt(own, 0, 0, 744, 454, BLACKNESS);
    // The window's picture goes in as a device context stored under kShowPictureProperty; BounceIn
    // on a non-form takes it instead of calling the composer.
    WriteWindowProperty(window.get(), kShowPictureProperty, reinterpret_cast<std::intptr_t>(own));
    // These counts include `own`, so the play must leave the same number of objects behind, and
    // `own` must still hold its bitmap afterwards.
    const ResourceCounts before;
    composed = 0;
    {
        FrameRecorder recorder;
        ShowBounceIn(window.get(), 1, ComposeTestPicture);
        EXPECT_EQ(recorder.FramesOf(window.get()).size(), 10u);
    }
    EXPECT_EQ(composed, 0);
    ExpectCountsBack(before);
    EXPECT_NE(GetCurrentObject(own, OBJ_BITMAP), nullptr);   // still a live surface
    DeleteSurface(own);

    // Without one the frames are empty, and nothing fails.
    WriteWindowProperty(window.get(), kShowPictureProperty, 0);
    // A second recorder, made after the first left its scope, sees only this play.
    FrameRecorder recorder;
    ShowBounceIn(window.get(), 1, ComposeTestPicture);
    const auto frames = recorder.FramesOf(window.get());
    ASSERT_EQ(frames.size(), 10u);
    for (std::uint32_t p : frames.back().pixels) ASSERT_EQ(p, 0u);
}

// What happens to the window when it goes away between frames.
struct InterruptionCase {
    const char* name;
    int style;
    bool destroy;            // else hide
    std::string pattern;     // frames and sleeps of the window
};

TEST(ShowAnimations, AWindowHiddenOrDestroyedBetweenFramesEndsTheShowAtOnce) {
    const InterruptionCase cases[] = {
        // Hidden: no more frames; the window is put whole at its own place without sleeping.
        {"zoom in hidden", ToInt(ShowAnimation::ZoomIn), false, "FSFSFSF"},
        {"flip hidden", ToInt(ShowAnimation::Flip3D), false, "FSFSFSF"},
        // Destroyed: nothing more is drawn.
        {"zoom in destroyed", ToInt(ShowAnimation::ZoomIn), true, "FSFSFS"},
        {"flip destroyed", ToInt(ShowAnimation::Flip3D), true, "FSFSFS"},
    };
    for (const InterruptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindow window;
        const RECT rect = window.Rect();
        const ResourceCounts before;
        FrameRecorder recorder;
        // afterSleep gets the number of sleeps so far; at the third the window goes away, so three
        // frames and three sleeps are recorded before the play notices.
        recorder.afterSleep = [&](int sleeps) {
            if (sleeps != 3) return;
            if (c.destroy) {
                DestroyWindow(window.get());
            } else {
                ShowWindow(window.get(), SW_HIDE);
            }
        };
        // The return value is not looked at: an interrupted play is judged by what it drew and
        // what it freed.
        PlayShowStyle(window.get(), c.style, 1, ComposeTestPicture);
        EXPECT_EQ(recorder.Pattern(window.get()), c.pattern);
        // After a hide the final frame is the whole composed picture at the window's own rectangle
        // and full alpha.
        if (!c.destroy) {
            const auto frames = recorder.FramesOf(window.get());
            ASSERT_FALSE(frames.empty());
            const RecordedFrame& last = frames.back();
            EXPECT_EQ(last.position.x, rect.left);
            EXPECT_EQ(last.position.y, rect.top);
            EXPECT_EQ(last.size.cx, 744);
            EXPECT_EQ(last.size.cy, 454);
            EXPECT_EQ(last.alpha, 255);
            EXPECT_EQ(last.At(0, 0), kLeftColour);
        }
        ExpectCountsBack(before);
    }
}

TEST(ShowAnimations, AShowDoesNotStartAgainOnAWindowWhileOnePlays) {
    TestWindow window;
    FrameRecorder recorder;
    bool playingInside = false;
    // At the second sleep, while ZoomIn still plays, a fade and a flip are asked for on the same
    // window; neither may add a frame, so the pattern stays the zoom's ten.
    recorder.afterSleep = [&](int sleeps) {
        if (sleeps != 2) return;
        playingInside = AnimationRun::IsPlaying(window.get(), AnimationKind::Show);
        PlayShowStyle(window.get(), ToInt(ShowAnimation::FadeIn), 1, ComposeTestPicture);
        PlayShowStyle(window.get(), ToInt(ShowAnimation::Flip3D), 1, ComposeTestPicture);
    };
    PlayShowStyle(window.get(), ToInt(ShowAnimation::ZoomIn), 1, ComposeTestPicture);
    EXPECT_TRUE(playingInside);
    EXPECT_EQ(recorder.Pattern(window.get()), FramesWithSleeps(10));
    // Once the zoom has returned, nothing is recorded as playing on the window.
    EXPECT_FALSE(AnimationRun::IsPlaying(window.get()));
}

}  // namespace
