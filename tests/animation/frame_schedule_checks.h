#pragma once
// Checks the show and close animation tests share: a frame schedule against expected frames,
// and what a recorder saw on a window against the schedule it was meant to play.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <numeric>
#include <vector>

#include "skin/animation/animation_frame.h"
#include "tests/support/frame_recorder.h"

namespace animation_test {

// The installer's window: 744 x 454 at 50, 50.
constexpr RECT kInstallerRect{50, 50, 794, 504};

inline DWORD SumOfDelays(const FrameSchedule& frames) {
    return std::accumulate(frames.begin(), frames.end(), DWORD{0},
                           [](DWORD sum, const AnimationFrame& f) { return sum + f.delay; });
}

// Field by field, so that a failure names the field.
inline void ExpectFrame(const AnimationFrame& actual, const AnimationFrame& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.alpha, expected.alpha);
    EXPECT_EQ(actual.delay, expected.delay);
}

// Each recorded frame of the window sits at its scheduled rectangle and alpha, takes its picture
// from the surface's top-left corner and is followed by its scheduled sleep.
inline void ExpectFramesFollow(const FrameRecorder& recorder, const std::vector<RecordedFrame>& frames,
                               const FrameSchedule& expected) {
    const std::vector<DWORD> sleeps = recorder.Sleeps();
    ASSERT_LE(frames.size(), expected.size());
    ASSERT_LE(frames.size(), sleeps.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i + 1);
        ExpectFrame({frames[i].position.x, frames[i].position.y, frames[i].size.cx, frames[i].size.cy,
                     frames[i].alpha, sleeps[i]},
                    expected[i]);
        EXPECT_EQ(frames[i].sourceOrigin.x, 0);
        EXPECT_EQ(frames[i].sourceOrigin.y, 0);
    }
}

}  // namespace animation_test
