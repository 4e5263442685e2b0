#include "tests/support/worker_call.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/threads.h"
#include "tests/support/stall_guard.h"
#include "tests/support/test_support.h"

namespace {

thread_local DWORD callLimitMs = kWorkerCallMs;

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

// The workers running one call each. One that has not returned when its owner goes is ended by
// force: the test thread never waits for it.
class Workers {
public:
    explicit Workers(std::initializer_list<WorkerCall> calls) : calls_(calls) {
        threads_.reserve(calls_.size());
        for (WorkerCall& c : calls_) threads_.emplace_back(StartThread(&RunCall, &c.call));
    }
    ~Workers() {
        // A worker ended while it runs may leave a lock held that the rest needs.
        std::optional<StallGuard> guard;
        for (const Handle& thread : threads_) {
            if (!thread || Ended(thread)) continue;
            if (!guard) guard.emplace("a worker call that did not return was ended by force");
            ForceEndThread(thread.get());
            WaitForSingleObject(thread.get(), kWorkerStallMs);
        }
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    bool Returned() const { return Pending().empty(); }

    enum class Pumped { Returned, Quiet, TooLong };
    // Pumps this thread's messages, doing `eachTurn` after each round, until every call returns,
    // until no message of another thread has reached this thread for kWorkerStallMs (Quiet; time
    // spent handling messages is not counted: a slow call that keeps coming is no stall), or
    // until the calls have run for the limit in all (TooLong).
    Pumped PumpUntilReturned(const std::function<void()>& eachTurn) const {
        const MessageCountHook hook;
        const DWORD start = GetTickCount();
        long seen = messagesFromOtherThreads;
        DWORD quiet = 0;
        for (;;) {
            DispatchPendingMessages();
            if (eachTurn) eachTurn();
            const std::vector<HANDLE> pending = Pending();
            if (pending.empty()) return Pumped::Returned;
            if (GetTickCount() - start >= callLimitMs) return Returned() ? Pumped::Returned : Pumped::TooLong;
            const DWORD before = GetTickCount();
            MsgWaitForMultipleObjects(static_cast<DWORD>(pending.size()), pending.data(), FALSE, 50, QS_ALLINPUT);
            if (messagesFromOtherThreads != seen || SentMessageWaiting()) {
                seen = messagesFromOtherThreads;
                quiet = 0;
            } else {
                quiet += GetTickCount() - before;
            }
            if (quiet >= kWorkerStallMs) return Returned() ? Pumped::Returned : Pumped::Quiet;
        }
    }

    // The calls whose worker could not be started, and those not returned, as "a, b".
    std::string NotStarted() const {
        return NamesWhere([](const Handle& thread) { return !thread; });
    }
    std::string NotReturned() const {
        return NamesWhere([](const Handle& thread) { return thread && !Ended(thread); });
    }

private:
    static bool Ended(const Handle& thread) { return WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0; }
    // The threads of the calls not returned yet; a call whose worker never started counts as
    // returned, as nothing of it can come.
    std::vector<HANDLE> Pending() const {
        std::vector<HANDLE> pending;
        for (const Handle& thread : threads_)
            if (thread && !Ended(thread)) pending.push_back(thread.get());
        return pending;
    }

    template <class Test>
    std::string NamesWhere(Test test) const {
        std::string names;
        for (std::size_t i = 0; i < threads_.size(); ++i) {
            if (!test(threads_[i])) continue;
            if (!names.empty()) names += ", ";
            names += calls_[i].what;
        }
        return names;
    }

    std::vector<WorkerCall> calls_;
    std::vector<Handle> threads_;
};

// Every call's worker is running, or the failure names those that could not be started.
testing::AssertionResult Started(const Workers& workers) {
    const std::string missing = workers.NotStarted();
    if (missing.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no worker thread could be started for " << missing;
}

testing::AssertionResult PumpedUntilReturned(const Workers& workers, const std::function<void()>& eachTurn = {}) {
    switch (workers.PumpUntilReturned(eachTurn)) {
    case Workers::Pumped::Returned:
        return testing::AssertionSuccess();
    case Workers::Pumped::Quiet:
        return testing::AssertionFailure() << workers.NotReturned()
                                           << " did not return: nothing reached this thread from a worker for "
                                           << kWorkerStallMs / 1000 << " s while it pumped (the worker was ended)";
    case Workers::Pumped::TooLong:
        break;
    }
    return testing::AssertionFailure() << workers.NotReturned() << " did not return within " << callLimitMs / 1000
                                       << " s in all, though its calls kept reaching this thread"
                                       << " (the worker was ended)";
}

}  // namespace

WorkerCallLimit::WorkerCallLimit(DWORD limitMs) : previous_(callLimitMs) { callLimitMs = limitMs; }
WorkerCallLimit::~WorkerCallLimit() { callLimitMs = previous_; }

testing::AssertionResult RunOnWorkerWhilePumping(const char* what, const std::function<void()>& call,
                                                 const std::function<void()>& eachTurn) {
    const Workers worker({{what, call}});
    if (testing::AssertionResult started = Started(worker); !started) return started;
    return PumpedUntilReturned(worker, eachTurn);
}

testing::AssertionResult RunOnWorkersWhilePumping(std::initializer_list<WorkerCall> calls) {
    const Workers workers(calls);
    if (testing::AssertionResult started = Started(workers); !started) return started;
    return PumpedUntilReturned(workers);
}

testing::AssertionResult RunCarriedFromWorker(const char* what, const std::function<void()>& call) {
    const Workers worker({{what, call}});
    if (testing::AssertionResult started = Started(worker); !started) return started;
    // This thread does not pump yet: the call can only wait for it.
    const bool reached = WaitWithoutPumping([&] { return SentMessageWaiting() || worker.Returned(); }, kWorkerStallMs);
    if (worker.Returned())
        return testing::AssertionFailure() << what << " returned while this thread did not pump: it was not carried here";
    if (!reached)
        return testing::AssertionFailure() << what << " neither returned nor reached this thread within "
                                           << kWorkerStallMs / 1000 << " s (the worker was ended)";
    return PumpedUntilReturned(worker);
}

testing::AssertionResult RunOnWorkerWithoutPumping(const char* what, const std::function<void()>& call) {
    const Workers worker({{what, call}});
    if (testing::AssertionResult started = Started(worker); !started) return started;
    if (WaitWithoutPumping([&] { return worker.Returned(); }, kWorkerStallMs)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << what << " did not return within " << kWorkerStallMs / 1000
                                       << " s while this thread did not pump"
                                       << (SentMessageWaiting() ? ": it waits for a call carried to this thread" : "")
                                       << " (the worker was ended)";
}
