#include "platform/window_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/support/test_support.h"

namespace {
HWND MakeWindow() {
    return CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}
}  // namespace

TEST(RunOnWindowThread, RunsDirectlyOnTheOwningThread) {
    HWND window = MakeWindow();
    DWORD ranOn = 0;
    EXPECT_TRUE(RunOnWindowThread(window, [&] { ranOn = GetCurrentThreadId(); }));
    EXPECT_EQ(ranOn, GetCurrentThreadId());
    DestroyWindow(window);
}

TEST(RunOnWindowThread, CarriesAWorkersCallsToTheWindowThreadInOrder) {
    HWND window = MakeWindow();
    const DWORD uiThread = GetCurrentThreadId();
    std::atomic<bool> done{false};
    std::atomic<int> wrongThread{0};
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) {
            const bool ran = RunOnWindowThread(window, [&, i] {
                if (GetCurrentThreadId() != uiThread) ++wrongThread;
                order.push_back(i);
            });
            if (!ran) ++wrongThread;
        }
        done = true;
    });
    // The window thread keeps pumping and never waits for the worker.
    ASSERT_TRUE(PumpMessagesUntil([&] { return done.load(); }, 60000));
    worker.join();
    EXPECT_EQ(wrongThread.load(), 0);
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
    DestroyWindow(window);
}

TEST(RunOnWindowThread, DoesNothingOnceTheWindowIsGone) {
    HWND window = MakeWindow();
    DestroyWindow(window);
    bool ran = false;
    EXPECT_FALSE(RunOnWindowThread(window, [&] { ran = true; }));
    std::thread worker([&] { EXPECT_FALSE(RunOnWindowThread(window, [&] { ran = true; })); });
    worker.join();
    EXPECT_FALSE(ran);
}

TEST(RunOnWindowThread, ThreadWithoutHelperIsRefused) {
    // A window owned by a thread that never made its helper cannot be reached.
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> release{false};
    std::thread owner([&] {
        window = MakeWindow();
        while (!release) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
            Sleep(5);
        }
        DestroyWindow(window);
    });
    while (!window) Sleep(1);
    bool ran = false;
    EXPECT_FALSE(RunOnWindowThread(window.load(), [&] { ran = true; }));
    EXPECT_FALSE(ran);
    release = true;
    owner.join();
}
