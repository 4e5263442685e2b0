/*
 * Wraps thread creation, closing and force-ending, and keeps StopRequest's state machine. Its
 * compare-exchange moves decide whether a stop force-ends a worker waiting at its safe point or
 * only marks it to end itself.
 */
#include "platform/threads.h"

namespace {
std::atomic<SleepHook> sleepHook{nullptr};
}

HANDLE StartThread(ThreadRoutine routine, void* parameter) {
    DWORD id = 0;
    return CreateThread(nullptr, 0, routine, parameter, 0, &id);
}

bool CloseThreadHandle(HANDLE thread) { return thread && CloseHandle(thread); }

bool ForceEndThread(HANDLE thread) { return thread && TerminateThread(thread, 0xFFFFFFFFu); }

bool StopRequest::Requested() const noexcept { return state_.load() == kStopRequested; }

bool StopRequest::WaitsAtSafePoint() const noexcept { return state_.load() == kWaiting; }

bool StopRequest::BeginStart() noexcept {
    int expected = kRunning;
    // Succeeds only from kRunning. After a stop request the state is kStopRequested, and nothing
    // is started.
    return state_.compare_exchange_strong(expected, kStarting);
}

bool StopRequest::WaitAtSafePoint(HANDLE object) noexcept {
    int expected = state_.load();
    do {
        if (expected != kRunning && expected != kStarting) return false;   // a stop was asked for
    } while (!state_.compare_exchange_weak(expected, object != nullptr ? kWaiting : kRunning));
    if (object == nullptr) return true;
    WaitForSingleObject(object, INFINITE);
    expected = kWaiting;
    // If Stop with a null thread turned kWaiting into kStopRequested, the wait still counts as
    // over, and Requested then reports the stop. Only kEnding keeps the thread here.
    if (state_.compare_exchange_strong(expected, kRunning) || expected != kEnding) return true;
    // Stop won the race and is ending this thread: stay in a wait, which holds no lock, until it does.
    for (;;) Sleep(INFINITE);
}

bool StopRequest::Stop(HANDLE thread) noexcept {
    for (;;) {
        int seen = state_.load();
        // A waiting worker with no thread handle cannot be force-ended, so it gets a plain stop
        // request.
        if (seen == kWaiting && thread != nullptr) {
            if (state_.compare_exchange_strong(seen, kEnding)) return ForceEndThread(thread);
        } else if (seen == kRunning || seen == kStarting || seen == kWaiting) {
            if (state_.compare_exchange_strong(seen, kStopRequested)) return false;
        } else {
            return false;   // already asked or ended
        }
    }
}

void SleepMs(DWORD milliseconds) {
    // The hook is read on every call, so a SetSleepHook from another thread takes effect at the
    // next sleep.
    if (const SleepHook hook = sleepHook.load()) {
        hook(milliseconds);
        return;
    }
    Sleep(milliseconds);
}

void SetSleepHook(SleepHook hook) noexcept { sleepHook.store(hook); }
