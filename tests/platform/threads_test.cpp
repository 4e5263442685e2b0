#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/handle.h"
#include "tests/support/test_support.h"
#include "tests/support/test_thread.h"

namespace {

constexpr DWORD kWaitMs = kTestThreadEndMs;

// A worker that waits at its safe point for an event, then tells how the wait ended. One that
// starts first takes the decision to start before it, and holds there until told to go on.
struct Waiter {
    StopRequest stop;
    bool startsFirst = false;
    Handle event{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    Handle go{CreateEventA(nullptr, TRUE, FALSE, nullptr)};        // set: enter the wait (or the start)
    Handle decided{CreateEventA(nullptr, TRUE, FALSE, nullptr)};   // set by the worker once it decided
    Handle goOn{CreateEventA(nullptr, TRUE, FALSE, nullptr)};      // set: go on from the decision
    std::atomic<int> startAnswer{-1};                              // of BeginStart; -1 while not asked
    std::atomic<int> answer{-1};                                   // -1 while not yet answered
};

DWORD WINAPI WaitAtTheSafePoint(void* context) {
    auto* waiter = static_cast<Waiter*>(context);
    WaitForSingleObject(waiter->go.get(), INFINITE);
    if (waiter->startsFirst) {
        waiter->startAnswer = waiter->stop.BeginStart() ? 1 : 0;
        SetEvent(waiter->decided.get());
        WaitForSingleObject(waiter->goOn.get(), INFINITE);
        if (waiter->startAnswer == 0) return 0;   // nothing started, nothing to wait for
    }
    waiter->answer = waiter->stop.WaitAtSafePoint(waiter->event.get()) ? 1 : 0;
    return 0;
}

// The worker and its Waiter. Once the test is over, what the worker does no longer counts: every
// event it may wait on is set so that it ends.
class WaiterThread : public TestThread<Waiter> {
public:
    explicit WaiterThread(bool startsFirst = false) : TestThread<Waiter>(&WaitAtTheSafePoint) {
        (*this)->startsFirst = startsFirst;   // read by the worker only once it is told to go
        LetGoWith([](Waiter& waiter) {
            SetEvent(waiter.go.get());
            SetEvent(waiter.goOn.get());
            SetEvent(waiter.event.get());
        });
    }
    Waiter& Context() const { return **this; }
};

DWORD ExitCode(HANDLE thread) {
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    return code;
}

}  // namespace

TEST(StopRequest, AStopWhileTheWorkerWaitsAtItsSafePointEndsItByForce) {
    WaiterThread worker;
    Waiter& waiter = worker.Context();
    ASSERT_TRUE(worker);
    SetEvent(waiter.go.get());
    ASSERT_TRUE(WaitWithoutPumping([&] { return waiter.stop.WaitsAtSafePoint(); }, kWaitMs))
        << "waited " << kWaitMs / 1000 << " s for the worker to wait at its safe point";

    EXPECT_TRUE(waiter.stop.Stop(worker.Thread()));
    ASSERT_TRUE(Signalled(worker.Thread(), "the worker to be ended by the stop"));
    EXPECT_EQ(ExitCode(worker.Thread()), 0xFFFFFFFFu);
    EXPECT_EQ(waiter.answer.load(), -1) << "the wait never returned";
    EXPECT_FALSE(waiter.stop.Requested());
}

TEST(StopRequest, AStopElsewhereIsOnlyAskedForAndTheSafePointIsNotEnteredAfter) {
    WaiterThread worker;
    Waiter& waiter = worker.Context();
    ASSERT_TRUE(worker);
    EXPECT_FALSE(waiter.stop.Stop(worker.Thread()));   // the worker has not reached its wait yet
    EXPECT_TRUE(waiter.stop.Requested());
    SetEvent(waiter.go.get());
    ASSERT_TRUE(Signalled(worker.Thread(), "the asked worker to end itself without waiting for its event"));
    EXPECT_EQ(ExitCode(worker.Thread()), 0u) << "the worker ended itself";
    EXPECT_EQ(waiter.answer.load(), 0) << "answered at once, without waiting for the event";
}

TEST(StopRequest, AWaitThatIsOverLeavesTheWorkerToEndItselfOnALaterStop) {
    WaiterThread worker;
    Waiter& waiter = worker.Context();
    ASSERT_TRUE(worker);
    SetEvent(waiter.go.get());
    SetEvent(waiter.event.get());
    ASSERT_TRUE(Signalled(worker.Thread(), "the worker to end once its event was set"));
    EXPECT_EQ(waiter.answer.load(), 1);
    EXPECT_FALSE(waiter.stop.WaitsAtSafePoint());
    EXPECT_FALSE(waiter.stop.Stop(worker.Thread()));
    EXPECT_TRUE(waiter.stop.Requested());
    EXPECT_EQ(ExitCode(worker.Thread()), 0u);
}

TEST(StopRequest, AStopBeforeTheDecisionToStartMeansNothingStarts) {
    WaiterThread worker(/*startsFirst=*/true);
    Waiter& waiter = worker.Context();
    ASSERT_TRUE(worker);
    EXPECT_FALSE(waiter.stop.Stop(worker.Thread()));
    SetEvent(waiter.go.get());
    SetEvent(waiter.goOn.get());
    ASSERT_TRUE(Signalled(worker.Thread(), "the worker to end after it started nothing"));
    EXPECT_EQ(waiter.startAnswer.load(), 0);
    EXPECT_EQ(ExitCode(worker.Thread()), 0u);
}

TEST(StopRequest, AStopWhileAStartIsOnItsWayEndsTheWorkerAtItsSafePointWithoutWaiting) {
    WaiterThread worker(/*startsFirst=*/true);
    Waiter& waiter = worker.Context();
    ASSERT_TRUE(worker);
    SetEvent(waiter.go.get());
    ASSERT_TRUE(Signalled(waiter.decided.get(), "the worker to decide whether to start"));
    ASSERT_EQ(waiter.startAnswer.load(), 1);
    // The worker is not waiting yet, so it is not ended by force: it is asked.
    EXPECT_FALSE(waiter.stop.WaitsAtSafePoint());
    EXPECT_FALSE(waiter.stop.Stop(worker.Thread()));
    EXPECT_TRUE(waiter.stop.Requested());
    SetEvent(waiter.goOn.get());
    // The event is never set: a worker that waited for it would not end.
    ASSERT_TRUE(Signalled(worker.Thread(), "the worker to end at its safe point without waiting there"));
    EXPECT_EQ(waiter.answer.load(), 0);
    EXPECT_EQ(ExitCode(worker.Thread()), 0u) << "the worker ended itself";
}

TEST(StopRequest, AStartThatFailedWaitsForNothingAndLeavesTheWorkerRunning) {
    StopRequest stop;
    ASSERT_TRUE(stop.BeginStart());
    EXPECT_TRUE(stop.WaitAtSafePoint(nullptr));
    EXPECT_FALSE(stop.WaitsAtSafePoint());
    EXPECT_FALSE(stop.Requested());
    // Running again: a later stop is asked for, and a new start is refused.
    EXPECT_FALSE(stop.Stop(nullptr));
    EXPECT_TRUE(stop.Requested());
    EXPECT_FALSE(stop.BeginStart());
    EXPECT_FALSE(stop.WaitAtSafePoint(nullptr));
}
