#include "tests/support/stall_guard.h"

#include <gtest/gtest.h>

#include "platform/handle.h"
#include "tests/support/test_support.h"

namespace {

DWORD WINAPI TakeTheHeapLock(void* taken) {
    HeapLock(GetProcessHeap());
    SetEvent(taken);
    Sleep(INFINITE);
    return 0;
}

}  // namespace

// Run only by the test below, in a process of its own: a thread ended while it holds the heap's
// lock leaves it held, and the next allocation waits for good.
TEST(StallGuard, DISABLED_StallsOnTheHeapLockOfAnEndedThread) {
    StallGuard guard("an allocation waited for the heap", 1000);
    Handle taken(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    Handle holder(CreateThread(nullptr, 0, &TakeTheHeapLock, taken.get(), 0, nullptr));
    ASSERT_EQ(WaitForSingleObject(taken.get(), 30000), WAIT_OBJECT_0);
    TerminateThread(holder.get(), 1);
    WaitForSingleObject(holder.get(), 30000);
    HeapFree(GetProcessHeap(), 0, HeapAlloc(GetProcessHeap(), 0, 16));
    ADD_FAILURE() << "the allocation went through";
}

TEST(StallGuard, AStalledTestThreadEndsTheProgramWithALineNamingWhatItDid) {
    const RunAlone run = RunTestAlone("StallGuard.DISABLED_StallsOnTheHeapLockOfAnEndedThread", 30000);
    ASSERT_TRUE(run.ended) << "the stalled program was not ended within 30 s\n" << run.output;
    EXPECT_EQ(run.exitCode, 3u);
    const Text& output = run.output;
    EXPECT_NE(output.find("stalled: no progress for 1000 ms while an allocation waited for the heap (in "
                          "StallGuard.DISABLED_StallsOnTheHeapLockOfAnEndedThread)"),
              Text::npos)
        << output;
}

TEST(StallGuard, CountsTheQuietTimeFromTheLastProgressAcrossTheTicksWrap) {
    struct Case {
        DWORD lastProgress, now, quiet;
    };
    const Case cases[] = {
        {1000, 21500, 20500},            // quiet past a 20 s bound
        {1000, 1000, 0},
        {0xFFFFFF00u, 0x100, 0x200},     // the tick counter wrapped meanwhile
        {3016, 3000, 0},                 // progress noted after the clock was read: none is missed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "last progress " << c.lastProgress << ", now " << c.now);
        EXPECT_EQ(QuietMilliseconds(c.lastProgress, c.now), c.quiet);
    }
}
