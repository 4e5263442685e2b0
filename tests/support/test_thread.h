#pragma once
// A thread a test starts, with the context it uses on the heap. When the owner goes, on every
// path, a thread that still runs is let go (by what LetGoWith gave: it sets whatever the thread
// may wait on) and given kTestThreadEndMs to end; one that does not, or one with nothing to let it
// go, is ended by force and waited for. A thread that still runs after it was let go fails the
// test. The context goes only after the thread, or is left to it (leaked) when the thread cannot
// be ended, so the thread never touches freed memory. Ended by force, a thread can leave a lock
// held that the rest needs: a StallGuard covers the way out.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include "platform/handle.h"
#include "platform/threads.h"
#include "tests/support/stall_guard.h"

// Waits for what a thread of this process does: a few seconds are plenty, even under emulation.
inline constexpr DWORD kTestThreadEndMs = 5000;

// `object` is signalled within kTestThreadEndMs; the failure names what was waited for.
inline testing::AssertionResult Signalled(HANDLE object, const char* what) {
    if (WaitForSingleObject(object, kTestThreadEndMs) == WAIT_OBJECT_0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "waited " << kTestThreadEndMs / 1000 << " s for " << what;
}

template <class Context>
class TestThread {
public:
    template <class... Args>
    explicit TestThread(ThreadRoutine routine, Args&&... args) : context_(new Context{std::forward<Args>(args)...}) {
        thread_.reset(StartThread(routine, context_));
    }
    ~TestThread() {
        std::optional<StallGuard> guard;
        if (thread_ && !EndedWithin(0)) {
            const bool letGo = static_cast<bool>(letGo_);
            if (letGo) letGo_(*context_);
            if (!letGo || !EndedWithin(kTestThreadEndMs)) {
                if (letGo) {
                    ADD_FAILURE() << "a thread of the test still ran " << kTestThreadEndMs / 1000
                                  << " s after it was let go: it is ended by force";
                }
                guard.emplace("a thread left running by the test was ended by force and its context freed");
                ForceEndThread(thread_.get());
                if (!EndedWithin(kTestThreadEndMs)) {
                    ADD_FAILURE() << "a thread left running by the test could not be ended: its context is left to it";
                    return;
                }
            }
        }
        delete context_;
    }
    TestThread(const TestThread&) = delete;
    TestThread& operator=(const TestThread&) = delete;

    // What lets the thread go on to its end, should it still run when the test is over.
    void LetGoWith(std::function<void(Context&)> letGo) { letGo_ = std::move(letGo); }

    Context* operator->() const { return context_; }
    Context& operator*() const { return *context_; }
    HANDLE Thread() const { return thread_.get(); }
    bool Ended() const { return EndedWithin(0); }
    explicit operator bool() const { return static_cast<bool>(thread_); }

private:
    bool EndedWithin(DWORD ms) const { return WaitForSingleObject(thread_.get(), ms) == WAIT_OBJECT_0; }

    Context* context_;
    Handle thread_;
    std::function<void(Context&)> letGo_;
};
