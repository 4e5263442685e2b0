#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/handle.h"
#include "tests/support/test_support.h"

namespace {

// A worker that waits at its safe point for an event, then tells how the wait ended.
struct Waiter {
    StopRequest stop;
    Handle event{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    Handle go{CreateEventA(nullptr, TRUE, FALSE, nullptr)};   // set: enter the wait
    std::atomic<int> answer{-1};                               // -1 while not yet answered
};

DWORD WINAPI WaitAtTheSafePoint(void* context) {
    auto* waiter = static_cast<Waiter*>(context);
    WaitForSingleObject(waiter->go.get(), INFINITE);
    waiter->answer = waiter->stop.WaitAtSafePoint(waiter->event.get()) ? 1 : 0;
    return 0;
}

DWORD ExitCode(HANDLE thread) {
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    return code;
}

}  // namespace

TEST(StopRequest, AStopWhileTheWorkerWaitsAtItsSafePointEndsItByForce) {
    Waiter waiter;
    Handle thread(StartThread(&WaitAtTheSafePoint, &waiter));
    ASSERT_TRUE(thread);
    SetEvent(waiter.go.get());
    ASSERT_TRUE(WaitWithoutPumping([&] { return waiter.stop.WaitsAtSafePoint(); }, 30000));

    EXPECT_TRUE(waiter.stop.Stop(thread.get()));
    ASSERT_EQ(WaitForSingleObject(thread.get(), 30000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCode(thread.get()), 0xFFFFFFFFu);
    EXPECT_EQ(waiter.answer.load(), -1) << "the wait never returned";
    EXPECT_FALSE(waiter.stop.Requested());
}

TEST(StopRequest, AStopElsewhereIsOnlyAskedForAndTheSafePointIsNotEnteredAfter) {
    Waiter waiter;
    Handle thread(StartThread(&WaitAtTheSafePoint, &waiter));
    ASSERT_TRUE(thread);
    EXPECT_FALSE(waiter.stop.Stop(thread.get()));   // the worker has not reached its wait yet
    EXPECT_TRUE(waiter.stop.Requested());
    SetEvent(waiter.go.get());
    ASSERT_EQ(WaitForSingleObject(thread.get(), 30000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCode(thread.get()), 0u) << "the worker ended itself";
    EXPECT_EQ(waiter.answer.load(), 0) << "answered at once, without waiting for the event";
}

TEST(StopRequest, AWaitThatIsOverLeavesTheWorkerToEndItselfOnALaterStop) {
    Waiter waiter;
    Handle thread(StartThread(&WaitAtTheSafePoint, &waiter));
    ASSERT_TRUE(thread);
    SetEvent(waiter.go.get());
    SetEvent(waiter.event.get());
    ASSERT_EQ(WaitForSingleObject(thread.get(), 30000), WAIT_OBJECT_0);
    EXPECT_EQ(waiter.answer.load(), 1);
    EXPECT_FALSE(waiter.stop.WaitsAtSafePoint());
    EXPECT_FALSE(waiter.stop.Stop(thread.get()));
    EXPECT_TRUE(waiter.stop.Requested());
    EXPECT_EQ(ExitCode(thread.get()), 0u);
}
