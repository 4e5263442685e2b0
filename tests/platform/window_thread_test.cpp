#include "platform/window_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/handle.h"
#include "platform/threads.h"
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

namespace {
std::atomic<DWORD> stoppedThread{0};
HANDLE insideLookup = nullptr;
// Holds the chosen thread inside the helper lookup until it is ended by force.
void StopInsideLookup() {
    if (GetCurrentThreadId() != stoppedThread.load()) return;
    SetEvent(insideLookup);
    Sleep(INFINITE);
}
DWORD WINAPI CallOnce(void* target) {
    stoppedThread = GetCurrentThreadId();
    RunOnWindowThread(static_cast<HWND>(target), [] {});
    return 0;
}

// A thread that makes its helper and a window, then waits to be ended by force (in a plain
// wait: ended inside the system's window code, it could leave the system's own locks taken) or,
// when it serves, answers calls until it is told to quit.
struct OwningThread {
    bool serves = false;
    std::atomic<HWND> window{nullptr};
    Handle ready{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
};
DWORD WINAPI OwnWindow(void* parameter) {
    auto* owner = static_cast<OwningThread*>(parameter);
    EnsureWindowThreadInvoker();
    HWND window = MakeWindow();
    owner->window = window;
    SetEvent(owner->ready.get());
    if (!owner->serves) Sleep(INFINITE);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    DestroyWindow(window);
    return 0;
}
}  // namespace

TEST(RunOnWindowThread, AThreadEndedByForceInsideTheLookupBlocksNoLaterCall) {
    HWND window = MakeWindow();
    Handle inside(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    insideLookup = inside.get();
    SetInvokerLookupHook(StopInsideLookup);
    Handle victim(StartThread(CallOnce, window));
    ASSERT_TRUE(victim);
    ASSERT_EQ(WaitForSingleObject(inside.get(), 30000), WAIT_OBJECT_0);
    ASSERT_TRUE(ForceEndThread(victim.get()));
    ASSERT_EQ(WaitForSingleObject(victim.get(), 30000), WAIT_OBJECT_0);
    SetInvokerLookupHook(nullptr);

    std::atomic<bool> done{false};
    bool ran = false;
    std::thread caller([&] {
        EXPECT_TRUE(RunOnWindowThread(window, [&] { ran = true; }));
        done = true;
    });
    const bool finished = PumpMessagesUntil([&] { return done.load(); }, 30000);
    if (!finished) {
        // Leave no blocked thread behind for the test program's end.
        caller.detach();
        FAIL() << "a call from another thread never arrived";
    }
    caller.join();
    EXPECT_TRUE(ran);
    DestroyWindow(window);
}

TEST(RunOnWindowThread, HelpersOfThreadsEndedByForceFreeTheirPlaces) {
    // More threads than there are places make their helpers and are ended by force; a thread
    // after them still gets a helper, and an ended thread's window refuses calls.
    HWND ended = nullptr;
    for (int i = 0; i < 72; ++i) {
        SCOPED_TRACE(i);
        OwningThread owner;
        Handle thread(StartThread(OwnWindow, &owner));
        ASSERT_TRUE(thread);
        ASSERT_EQ(WaitForSingleObject(owner.ready.get(), 30000), WAIT_OBJECT_0);
        ASSERT_TRUE(ForceEndThread(thread.get()));
        ASSERT_EQ(WaitForSingleObject(thread.get(), 30000), WAIT_OBJECT_0);
        ended = owner.window.load();
    }
    bool ran = false;
    EXPECT_FALSE(RunOnWindowThread(ended, [&] { ran = true; }));
    EXPECT_FALSE(ran);

    OwningThread last;
    last.serves = true;
    Handle thread(StartThread(OwnWindow, &last));
    ASSERT_TRUE(thread);
    ASSERT_EQ(WaitForSingleObject(last.ready.get(), 30000), WAIT_OBJECT_0);
    DWORD ranOn = 0;
    EXPECT_TRUE(RunOnWindowThread(last.window.load(), [&] { ranOn = GetCurrentThreadId(); }));
    EXPECT_EQ(ranOn, GetThreadId(thread.get()));
    PostThreadMessageA(GetThreadId(thread.get()), WM_QUIT, 0, 0);
    EXPECT_EQ(WaitForSingleObject(thread.get(), 30000), WAIT_OBJECT_0);
}

namespace {
std::atomic<int> lateCalls{0};
void CountLateCall(void*) { ++lateCalls; }
DWORD WINAPI CallOnceAndWait(void* target) {
    // The call's context is not used: were the call run, it would only count.
    RunOnWindowThreadRaw(static_cast<HWND>(target), &CountLateCall, nullptr);
    return 0;
}
}  // namespace

TEST(RunOnWindowThread, ACallWhoseCallerWasEndedByForceOnTheWayIsDroppedUnrun) {
    HWND window = MakeWindow();
    lateCalls = 0;
    const long droppedBefore = DroppedWindowThreadCalls();
    Handle caller(StartThread(CallOnceAndWait, window));
    ASSERT_TRUE(caller);
    // The call waits in this thread's queue; its caller is ended there.
    ASSERT_TRUE(WaitWithoutPumping(&SentMessageWaiting, 30000));
    ASSERT_TRUE(ForceEndThread(caller.get()));
    ASSERT_EQ(WaitForSingleObject(caller.get(), 30000), WAIT_OBJECT_0);

    // The window's thread takes the call in and drops it.
    EXPECT_TRUE(PumpMessagesUntil([&] { return DroppedWindowThreadCalls() > droppedBefore || lateCalls > 0; }, 30000));
    EXPECT_EQ(lateCalls.load(), 0);
    EXPECT_EQ(DroppedWindowThreadCalls(), droppedBefore + 1);

    // A live caller's call still runs.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        RunOnWindowThreadRaw(window, &CountLateCall, nullptr);
        done = true;
    });
    EXPECT_TRUE(PumpMessagesUntil([&] { return done.load(); }, 30000));
    worker.join();
    EXPECT_EQ(lateCalls.load(), 1);
    DestroyWindow(window);
}
