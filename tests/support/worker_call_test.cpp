/*
 * Tests helpers that run named calls on worker threads while this thread pumps its messages or
 * stays idle. Work reaches this thread through RunOnWindowThread on a window this thread created.
 * Each test reads the returned AssertionResult: success when every call returned, and otherwise a
 * message naming the failing call. For calls that never return, the tests also check that their
 * worker threads no longer run.
 */
#include "tests/support/worker_call.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "platform/handle.h"
#include "platform/window_thread.h"
#include "tests/support/test_support.h"

namespace {

// The window belongs to the thread that creates it, so calls carried to it must run on this test
// thread. Without WS_VISIBLE the popup is never shown.
HWND MakeWindow() {
    return CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// A thread that cannot be opened counts as ended, as does one whose handle is already signalled.
// The zero timeout makes this a poll rather than a wait.
bool ThreadEnded(DWORD id) {
    const Handle thread(OpenThread(SYNCHRONIZE, FALSE, id));
    return !thread || WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0;
}

}  // namespace

TEST(WorkerCall, ACarriedCallRunsOnThisThreadOnceItPumps) {
    HWND window = MakeWindow();
    // Zero marks that the carried call never ran.
    DWORD ranOn = 0;
    EXPECT_TRUE(RunCarriedFromWorker("the carried call", [&] {
        RunOnWindowThread(window, [&] { ranOn = GetCurrentThreadId(); });
    }));
    EXPECT_EQ(ranOn, GetCurrentThreadId());
    DestroyWindow(window);
}

TEST(WorkerCall, ACallThatRunsOnTheWorkerIsNoCarriedCall) {
    // RunCarriedFromWorker fails here because the call finished without needing this thread to
    // pump.
    const testing::AssertionResult result = RunCarriedFromWorker("the plain call", [] {});
    EXPECT_FALSE(result);
    EXPECT_THAT(result.message(), testing::HasSubstr("the plain call returned while this thread did not pump"));
    // Pumping or not, it returns.
    EXPECT_TRUE(RunOnWorkerWhilePumping("the plain call", [] {}));
}

TEST(WorkerCall, ACallThatNeverReturnsFailsNamingItAndItsWorkerIsEnded) {
    // It is atomic because the worker writes it while this thread reads it.
    std::atomic<DWORD> worker{0};
    const testing::AssertionResult result = RunOnWorkerWhilePumping("the stalled call", [&] {
        worker = GetCurrentThreadId();
        // The call never returns by itself, so the helper must give up and end the worker for the
        // test to finish.
        Sleep(INFINITE);
    });
    EXPECT_FALSE(result);
    EXPECT_THAT(result.message(), testing::HasSubstr("the stalled call did not return"));
    ASSERT_NE(worker.load(), 0u);
    EXPECT_TRUE(ThreadEnded(worker.load()));
}

TEST(WorkerCall, ACallThatKeepsSendingButNeverReturnsFailsNamingItOnceItsLimitInAllIsPassed) {
    // The 2000 here is the 2 s in the expected message, an overall limit that holds even while
    // carried calls keep arriving.
    const WorkerCallLimit limit(2000);
    HWND window = MakeWindow();
    std::atomic<DWORD> worker{0};
    long carried = 0;
    // It ends after 30 s, so a limit that does not hold fails here instead of hanging.
    const testing::AssertionResult result = RunOnWorkerWhilePumping("the endless call", [&] {
        worker = GetCurrentThreadId();
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap.
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 30000) RunOnWindowThread(window, [&] { ++carried; });
    });
    EXPECT_FALSE(result);
    EXPECT_THAT(result.message(), testing::HasSubstr("the endless call did not return within 2 s in all, though its "
                                                     "calls kept reaching this thread"));
    // A positive count shows the failure came from the overall limit rather than a call that
    // stopped sending.
    EXPECT_GT(carried, 0);
    ASSERT_NE(worker.load(), 0u);
    EXPECT_TRUE(ThreadEnded(worker.load()));
    DestroyWindow(window);
}

TEST(WorkerCall, CallsMadeAtOnceAreAllWaitedForAndOnlyTheStalledOneIsNamed) {
    HWND window = MakeWindow();
    std::atomic<DWORD> stalled{0};
    int carried = 0;
    const testing::AssertionResult result = RunOnWorkersWhilePumping({
        {"the carried call", [&] { RunOnWindowThread(window, [&] { ++carried; }); }},
        {"the stalled call",
         [&] {
             stalled = GetCurrentThreadId();
             Sleep(INFINITE);
         }},
    });
    EXPECT_FALSE(result);
    EXPECT_THAT(result.message(), testing::StartsWith("the stalled call did not return"));
    // One carried run shows that the call which did return was waited for, even though its partner
    // stalled.
    EXPECT_EQ(carried, 1);
    ASSERT_NE(stalled.load(), 0u);
    EXPECT_TRUE(ThreadEnded(stalled.load()));

    EXPECT_TRUE(RunOnWorkersWhilePumping({
        {"the first call", [&] { RunOnWindowThread(window, [&] { ++carried; }); }},
        {"the second call", [&] { RunOnWindowThread(window, [&] { ++carried; }); }},
    }));
    // One run from the first batch plus two from this batch makes three.
    EXPECT_EQ(carried, 3);
    DestroyWindow(window);
}

TEST(WorkerCall, TheTurnsOfThePumpRunOnThisThreadWhileTheCallComes) {
    HWND window = MakeWindow();
    int turns = 0;
    DWORD turnThread = 0;
    // The third argument runs on each turn of the pump, so it must run here and at least once.
    EXPECT_TRUE(RunOnWorkerWhilePumping(
        "the carried call", [&] { RunOnWindowThread(window, [] {}); },
        [&] {
            ++turns;
            turnThread = GetCurrentThreadId();
        }));
    EXPECT_GT(turns, 0);
    EXPECT_EQ(turnThread, GetCurrentThreadId());
    DestroyWindow(window);
}

TEST(WorkerCall, ACallThatNeedsNothingOfThisThreadReturnsWithoutItsPumpAndOneCarriedHereFails) {
    EXPECT_TRUE(RunOnWorkerWithoutPumping("the plain call", [] {}));

    HWND window = MakeWindow();
    bool ran = false;
    const testing::AssertionResult result =
        RunOnWorkerWithoutPumping("the carried call", [&] { RunOnWindowThread(window, [&] { ran = true; }); });
    EXPECT_FALSE(result);
    EXPECT_THAT(result.message(),
                testing::HasSubstr("the carried call did not return within 5 s while this thread did not pump: it "
                                   "waits for a call carried to this thread"));
    // Its worker was ended: the call, arriving now, is dropped unrun.
    PumpMessagesUntil([] { return false; }, 100);
    EXPECT_FALSE(ran);
    DestroyWindow(window);
}
