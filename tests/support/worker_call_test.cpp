#include "tests/support/worker_call.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "platform/handle.h"
#include "platform/window_thread.h"

namespace {

HWND MakeWindow() {
    return CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

bool ThreadEnded(DWORD id) {
    const Handle thread(OpenThread(SYNCHRONIZE, FALSE, id));
    return !thread || WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0;
}

}  // namespace

TEST(WorkerCall, ACarriedCallRunsOnThisThreadOnceItPumps) {
    HWND window = MakeWindow();
    DWORD ranOn = 0;
    EXPECT_TRUE(RunCarriedFromWorker("the carried call", [&] {
        RunOnWindowThread(window, [&] { ranOn = GetCurrentThreadId(); });
    }));
    EXPECT_EQ(ranOn, GetCurrentThreadId());
    DestroyWindow(window);
}

TEST(WorkerCall, ACallThatRunsOnTheWorkerIsNoCarriedCall) {
    const testing::AssertionResult result = RunCarriedFromWorker("the plain call", [] {});
    EXPECT_FALSE(result);
    EXPECT_THAT(result.message(), testing::HasSubstr("the plain call returned while this thread did not pump"));
    // Pumping or not, it returns.
    EXPECT_TRUE(RunOnWorkerWhilePumping("the plain call", [] {}));
}

TEST(WorkerCall, ACallThatNeverReturnsFailsNamingItAndItsWorkerIsEnded) {
    std::atomic<DWORD> worker{0};
    const testing::AssertionResult result = RunOnWorkerWhilePumping("the stalled call", [&] {
        worker = GetCurrentThreadId();
        Sleep(INFINITE);
    });
    EXPECT_FALSE(result);
    EXPECT_THAT(result.message(), testing::HasSubstr("the stalled call did not return"));
    ASSERT_NE(worker.load(), 0u);
    EXPECT_TRUE(ThreadEnded(worker.load()));
}
