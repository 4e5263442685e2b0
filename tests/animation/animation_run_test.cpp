/*
 * Tests that an AnimationRun marks its window as playing for as long as the run object lives. It
 * refuses a second run of either kind on a window that is already marked, and claims nothing for a
 * null window.
 */
#include "skin/animation/animation_run.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

HWND FakeWindow(std::uintptr_t n) {
    return reinterpret_cast<HWND>(n);
}

TEST(AnimationRun, MarksAWindowForItsLifeAndRefusesASecondRunOfEitherKind) {
    const HWND a = FakeWindow(0x1000);
    const HWND b = FakeWindow(0x2000);
    {
        AnimationRun show(a, AnimationKind::Show);
        EXPECT_TRUE(show.Claimed());
        EXPECT_TRUE(AnimationRun::IsPlaying(a));
        EXPECT_TRUE(AnimationRun::IsPlaying(a, AnimationKind::Show));
        EXPECT_FALSE(AnimationRun::IsPlaying(a, AnimationKind::Close));
        {
            AnimationRun close(a, AnimationKind::Close);
            EXPECT_FALSE(close.Claimed());
            // Runs on different windows are independent, so b's close run claims while a's show
            // run is still live.
            AnimationRun other(b, AnimationKind::Close);
            EXPECT_TRUE(other.Claimed());
            EXPECT_TRUE(AnimationRun::IsPlaying(b, AnimationKind::Close));
        }
        // The refused run leaves the first one's mark in place.
        EXPECT_TRUE(AnimationRun::IsPlaying(a, AnimationKind::Show));
        EXPECT_FALSE(AnimationRun::IsPlaying(b));
    }
    // Leaving the scope drops the show run's mark, so a no longer reads as playing.
    EXPECT_FALSE(AnimationRun::IsPlaying(a));
    AnimationRun none(nullptr, AnimationKind::Show);
    EXPECT_FALSE(none.Claimed());
}

}  // namespace
