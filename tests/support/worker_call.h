#pragma once
// Calls made on a worker thread into windows of the test thread, as the installer's workers make
// them. Such a call is carried to the window's thread and runs only while that thread pumps its
// messages, so the test thread pumps while the worker runs and never joins a worker that waits
// for it.
//
// A call that stalls fails the test within seconds, naming what was waited for: when the worker
// has not returned and no message of another thread has reached this thread for kWorkerStallMs,
// the worker is ended by force where it waits (a carried call still on its way is then dropped
// where it arrives, unrun) and the result says so. A call that keeps sending but never returns
// fails the same way once it has taken kWorkerCallMs in all. One run of these at a time per
// thread.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

inline constexpr DWORD kWorkerStallMs = 5000;
// The longest of these calls, hundreds of carried calls each, take up to a minute where 32-bit
// code runs emulated on a heavily loaded machine; a call still running four times that long
// never returns.
inline constexpr DWORD kWorkerCallMs = 240000;

// For the support's own tests: another limit in all for the calls this thread makes while it lives.
class WorkerCallLimit {
public:
    explicit WorkerCallLimit(DWORD limitMs);
    ~WorkerCallLimit();
    WorkerCallLimit(const WorkerCallLimit&) = delete;
    WorkerCallLimit& operator=(const WorkerCallLimit&) = delete;

private:
    DWORD previous_;
};

// Runs `call` on a new worker thread while this thread pumps; succeeds once it returned.
// `eachTurn`, when given, runs on this thread after each round of its messages, so the test can
// do its own work on the window's thread while the worker's calls come in.
testing::AssertionResult RunOnWorkerWhilePumping(const char* what, const std::function<void()>& call,
                                                 const std::function<void()>& eachTurn = {});

// The same for calls made at once, each on a worker of its own; succeeds once all returned. A
// stall names the calls that had not returned.
struct WorkerCall {
    const char* what;
    std::function<void()> call;
};
testing::AssertionResult RunOnWorkersWhilePumping(std::initializer_list<WorkerCall> calls);

// The same for a call that must be carried to this thread: while this thread does not pump, the
// call must wait for it (it fails when the call returns first, as one run on the worker's own
// thread does); once this thread pumps, the call must return.
testing::AssertionResult RunCarriedFromWorker(const char* what, const std::function<void()>& call);

// A call made on a worker that needs nothing of this thread (one into a window that is gone):
// it must return within kWorkerStallMs while this thread does not pump.
testing::AssertionResult RunOnWorkerWithoutPumping(const char* what, const std::function<void()>& call);
