#include "tests/support/worker_call.h"

#include "platform/handle.h"
#include "platform/threads.h"
#include "tests/support/test_support.h"

namespace {

// Messages of other threads that reached the window procedures of this thread.
thread_local long messagesFromOtherThreads = 0;

LRESULT CALLBACK CountMessageFromOtherThread(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && InSendMessage()) ++messagesFromOtherThreads;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class MessageCountHook {
public:
    MessageCountHook()
        : hook_(SetWindowsHookExA(WH_CALLWNDPROC, &CountMessageFromOtherThread, nullptr, GetCurrentThreadId())) {}
    ~MessageCountHook() {
        if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
    }
    MessageCountHook(const MessageCountHook&) = delete;
    MessageCountHook& operator=(const MessageCountHook&) = delete;

private:
    HHOOK hook_;
};

DWORD WINAPI RunCall(void* call) {
    (*static_cast<const std::function<void()>*>(call))();
    return 0;
}

// The worker running one call. One that has not returned when its owner goes is ended by force:
// the test thread never waits for it.
class Worker {
public:
    explicit Worker(const std::function<void()>& call)
        : call_(call), thread_(StartThread(&RunCall, const_cast<std::function<void()>*>(&call_))) {}
    ~Worker() {
        if (!thread_ || Returned()) return;
        ForceEndThread(thread_.get());
        WaitForSingleObject(thread_.get(), kWorkerStallMs);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    bool Started() const { return static_cast<bool>(thread_); }
    bool Returned() const { return WaitForSingleObject(thread_.get(), 0) == WAIT_OBJECT_0; }

    // Pumps this thread's messages until the call returns (true), or until no message of another
    // thread has reached this thread for kWorkerStallMs (false). Time spent handling messages is
    // not counted: a slow call that keeps coming is no stall.
    bool PumpUntilReturned() const {
        const MessageCountHook hook;
        long seen = messagesFromOtherThreads;
        DWORD quiet = 0;
        HANDLE thread = thread_.get();
        for (;;) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            const DWORD before = GetTickCount();
            if (MsgWaitForMultipleObjects(1, &thread, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0) return true;
            if (messagesFromOtherThreads != seen || SentMessageWaiting()) {
                seen = messagesFromOtherThreads;
                quiet = 0;
            } else {
                quiet += GetTickCount() - before;
            }
            if (quiet >= kWorkerStallMs) return Returned();
        }
    }

private:
    const std::function<void()> call_;
    Handle thread_;
};

testing::AssertionResult Stalled(const char* what) {
    return testing::AssertionFailure() << what << " did not return: nothing reached this thread from the worker for "
                                       << kWorkerStallMs / 1000 << " s while it pumped (the worker was ended)";
}

testing::AssertionResult NotStarted(const char* what) {
    return testing::AssertionFailure() << "no worker thread could be started for " << what;
}

}  // namespace

testing::AssertionResult RunOnWorkerWhilePumping(const char* what, const std::function<void()>& call) {
    const Worker worker(call);
    if (!worker.Started()) return NotStarted(what);
    if (!worker.PumpUntilReturned()) return Stalled(what);
    return testing::AssertionSuccess();
}

testing::AssertionResult RunCarriedFromWorker(const char* what, const std::function<void()>& call) {
    const Worker worker(call);
    if (!worker.Started()) return NotStarted(what);
    // This thread does not pump yet: the call can only wait for it.
    const bool reached = WaitWithoutPumping([&] { return SentMessageWaiting() || worker.Returned(); }, kWorkerStallMs);
    if (worker.Returned())
        return testing::AssertionFailure() << what << " returned while this thread did not pump: it was not carried here";
    if (!reached)
        return testing::AssertionFailure() << what << " neither returned nor reached this thread within "
                                           << kWorkerStallMs / 1000 << " s (the worker was ended)";
    if (!worker.PumpUntilReturned()) return Stalled(what);
    return testing::AssertionSuccess();
}
