#include "tests/support/loop_bound.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

// The loop under test is the support's own bounded pump, so a bound that never fires fails here
// instead of hanging the program.
TEST(LoopBound, ALoopNothingEndsFailsNamingWhatItWaitedForAndEndsFromInsideTheLoop) {
    testing::TestPartResultArray failures;
    bool ended = false;
    bool endedInside = false;
    bool expired = false;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        bool pumping = false;
        const LoopBound bound("a quit nobody posts", 200, [&] {
            ended = true;
            endedInside = pumping;
        });
        pumping = true;
        PumpMessagesUntil([&] { return ended; }, 10000);
        pumping = false;
        expired = bound.Expired();
    }
    EXPECT_TRUE(ended) << "the bound did not end the loop within 10 s";
    EXPECT_TRUE(endedInside);
    EXPECT_TRUE(expired);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.GetTestPartResult(0).message(),
                testing::HasSubstr("the loop waited 200 ms for a quit nobody posts; it was made to end"));
}

TEST(LoopBound, ABoundThatGoesBeforeItsTimeNeverFires) {
    bool ended = false;
    // Nothing is pumped while it lives, so it cannot fire before it goes.
    { const LoopBound bound("nothing", 50, [&] { ended = true; }); }
    // Its timer went with it: pumping past the bound runs nothing and fails nothing.
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_FALSE(ended);
}
