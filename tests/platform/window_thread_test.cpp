#include "platform/window_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/handle.h"
#include "platform/threads.h"
#include "tests/support/test_support.h"
#include "tests/support/test_thread.h"
#include "tests/support/worker_call.h"

namespace {
constexpr DWORD kWaitMs = kTestThreadEndMs;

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
    std::atomic<int> wrongThread{0};
    std::vector<int> order;
    // The window thread keeps pumping and never waits for the worker.
    ASSERT_TRUE(RunOnWorkerWhilePumping("200 calls carried to the window's thread", [&] {
        for (int i = 0; i < 200; ++i) {
            const bool ran = RunOnWindowThread(window, [&, i] {
                if (GetCurrentThreadId() != uiThread) ++wrongThread;
                order.push_back(i);
            });
            if (!ran) ++wrongThread;
        }
    }));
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
    bool answered = true;
    EXPECT_TRUE(RunOnWorkerWithoutPumping("a worker's call into a window that is gone", [&] {
        answered = RunOnWindowThread(window, [&] { ran = true; });
    }));
    EXPECT_FALSE(answered);
    EXPECT_FALSE(ran);
}

namespace {
// A thread that owns a window and pumps its messages without ever making its helper, until it is
// released.
struct BareWindow {
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> release{false};
};
DWORD WINAPI OwnBareWindow(void* context) {
    auto* bare = static_cast<BareWindow*>(context);
    bare->window = MakeWindow();
    while (!bare->release) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(5);
    }
    DestroyWindow(bare->window);
    return 0;
}
}  // namespace

TEST(RunOnWindowThread, ThreadWithoutHelperIsRefused) {
    // A window owned by a thread that never made its helper cannot be reached.
    TestThread<BareWindow> owner(OwnBareWindow);
    owner.LetGoWith([](BareWindow& bare) { bare.release = true; });
    ASSERT_TRUE(owner);
    ASSERT_TRUE(WaitWithoutPumping([&] { return owner->window.load() != nullptr; }, kWaitMs))
        << "waited " << kWaitMs / 1000 << " s for the other thread to make its window";
    bool answered = true;
    bool ran = false;
    EXPECT_TRUE(RunOnWorkerWithoutPumping("a call into the window of a thread without a helper", [&] {
        answered = RunOnWindowThread(owner->window.load(), [&] { ran = true; });
    }));
    EXPECT_FALSE(answered);
    EXPECT_FALSE(ran);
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
    RunOnWindowThread(*static_cast<HWND*>(target), [] {});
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
    // The hook goes on every path: every later call on any thread passes it.
    struct HookRemoval {
        ~HookRemoval() { SetInvokerLookupHook(nullptr); }
    } hookRemoval;
    Handle inside(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    insideLookup = inside.get();
    SetInvokerLookupHook(StopInsideLookup);
    TestThread<HWND> victim(CallOnce, window);
    ASSERT_TRUE(victim);
    ASSERT_TRUE(Signalled(inside.get(), "the calling thread to stop inside the helper lookup"));
    ASSERT_TRUE(ForceEndThread(victim.Thread()));
    ASSERT_TRUE(Signalled(victim.Thread(), "the thread ended by force inside the lookup to end"));
    SetInvokerLookupHook(nullptr);

    bool answered = false;
    bool ran = false;
    ASSERT_TRUE(RunOnWorkerWhilePumping("a call from another thread after one was ended inside the lookup",
                                        [&] { answered = RunOnWindowThread(window, [&] { ran = true; }); }));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(ran);
    DestroyWindow(window);
}

TEST(RunOnWindowThread, HelpersOfThreadsEndedByForceFreeTheirPlaces) {
    // More threads than there are places make their helpers and are ended by force; a thread
    // after them still gets a helper, and an ended thread's window refuses calls.
    HWND ended = nullptr;
    for (int i = 0; i < 72; ++i) {
        SCOPED_TRACE(i);
        TestThread<OwningThread> owner(OwnWindow);
        ASSERT_TRUE(owner);
        ASSERT_TRUE(Signalled(owner->ready.get(), "the thread to make its helper and its window"));
        ASSERT_TRUE(ForceEndThread(owner.Thread()));
        ASSERT_TRUE(Signalled(owner.Thread(), "the thread ended by force to end"));
        ended = owner->window.load();
    }
    // Calls into other threads' windows go from a worker: one that never returns cannot stop this thread.
    bool answered = true;
    bool ran = false;
    EXPECT_TRUE(RunOnWorkerWithoutPumping("a call into the window of a thread ended by force",
                                          [&] { answered = RunOnWindowThread(ended, [&] { ran = true; }); }));
    EXPECT_FALSE(answered);
    EXPECT_FALSE(ran);

    TestThread<OwningThread> last(OwnWindow, /*serves=*/true);
    ASSERT_TRUE(last);
    ASSERT_TRUE(Signalled(last->ready.get(), "the thread after them to make its helper and its window"));
    DWORD ranOn = 0;
    answered = false;
    EXPECT_TRUE(RunOnWorkerWithoutPumping("a call into the window of the thread after them", [&] {
        answered = RunOnWindowThread(last->window.load(), [&] { ranOn = GetCurrentThreadId(); });
    }));
    EXPECT_TRUE(answered);
    EXPECT_EQ(ranOn, GetThreadId(last.Thread()));
    PostThreadMessageA(GetThreadId(last.Thread()), WM_QUIT, 0, 0);
    EXPECT_TRUE(Signalled(last.Thread(), "the serving thread to end on its quit message"));
}

namespace {
std::atomic<int> lateCalls{0};
void CountLateCall(void*) { ++lateCalls; }
DWORD WINAPI CallOnceAndWait(void* target) {
    // The call's context is not used: were the call run, it would only count.
    RunOnWindowThreadRaw(*static_cast<HWND*>(target), &CountLateCall, nullptr);
    return 0;
}
}  // namespace

TEST(RunOnWindowThread, ACallWhoseCallerWasEndedByForceOnTheWayIsDroppedUnrun) {
    HWND window = MakeWindow();
    lateCalls = 0;
    const long droppedBefore = DroppedWindowThreadCalls();
    TestThread<HWND> caller(CallOnceAndWait, window);
    ASSERT_TRUE(caller);
    // The call waits in this thread's queue; its caller is ended there.
    ASSERT_TRUE(WaitWithoutPumping(&SentMessageWaiting, kWaitMs))
        << "waited " << kWaitMs / 1000 << " s for the call to reach this thread";
    ASSERT_TRUE(ForceEndThread(caller.Thread()));
    ASSERT_TRUE(Signalled(caller.Thread(), "the caller ended by force to end"));

    // The window's thread takes the call in and drops it.
    EXPECT_TRUE(PumpMessagesUntil([&] { return DroppedWindowThreadCalls() > droppedBefore || lateCalls > 0; }, kWaitMs))
        << "waited " << kWaitMs / 1000 << " s for the call of the ended caller to be taken in";
    EXPECT_EQ(lateCalls.load(), 0);
    EXPECT_EQ(DroppedWindowThreadCalls(), droppedBefore + 1);

    // A live caller's call still runs.
    EXPECT_TRUE(RunOnWorkerWhilePumping("a live caller's call",
                                        [&] { RunOnWindowThreadRaw(window, &CountLateCall, nullptr); }));
    EXPECT_EQ(lateCalls.load(), 1);
    DestroyWindow(window);
}
