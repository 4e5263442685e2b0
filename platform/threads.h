#pragma once
// Threads of the program: start, close, force-end, sleep, and the stop of a worker thread.
//
// A thread the program ends by force must hold no lock that another thread later needs (the
// process heap, the loader, a call carried to a window's thread), so a worker is ended by force
// only while it waits at a safe point; anywhere else it is asked to stop and ends itself.
#include <windows.h>

#include <atomic>

using ThreadRoutine = DWORD(WINAPI*)(void* parameter);

// Starts a thread running at once; answers its handle, or null when it could not be created.
HANDLE StartThread(ThreadRoutine routine, void* parameter = nullptr);
bool CloseThreadHandle(HANDLE thread);   // false for a null or bad handle, without effect
// Ends the thread wherever it is, with exit code 0xFFFFFFFF.
bool ForceEndThread(HANDLE thread);

// How one worker thread is stopped. The worker looks at Requested between its steps and makes
// its long waits through WaitAtSafePoint; one other thread calls Stop. The worker's state moves
// by compare-exchange only, so Stop and the worker agree on whether the worker was still waiting
// (ended by force there) or not (asked to stop, and it ends itself at its next step).
//
// Starting what the worker then waits for (a program) is one decision, taken in BeginStart: a
// stop that comes before it means the thing never starts; one that comes after finds it started,
// and the worker ends itself on reaching its safe point instead of waiting there.
class StopRequest {
public:
    StopRequest() = default;
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    // True once a stop was asked for and the worker still runs: it should end at its next step.
    bool Requested() const noexcept;
    // The decision to start what the worker will wait for at its safe point: false when a stop
    // was asked for (start nothing); true otherwise, and from then on a stop no longer keeps it
    // from starting. The next WaitAtSafePoint ends the start.
    bool BeginStart() noexcept;
    // Waits until `object` is signalled, open to a force-end meanwhile (a plain wait holds no
    // lock). Answers false at once when a stop was asked for before (also one that came while a
    // start was on its way), true once the wait is over. A null object (a start that failed)
    // waits for nothing: true unless a stop was asked for. When Stop has begun to end the thread
    // by force, it never returns.
    bool WaitAtSafePoint(HANDLE object) noexcept;
    // True while the worker waits at its safe point.
    bool WaitsAtSafePoint() const noexcept;

    // Ends `thread` (the worker's) by force when it waits at its safe point; otherwise asks it to
    // stop. Answers true when it ended the thread. Never waits for the worker.
    bool Stop(HANDLE thread) noexcept;

private:
    enum State : int { kRunning, kStarting, kWaiting, kStopRequested, kEnding };
    std::atomic<int> state_{kRunning};
};

// Sleeps the calling thread. Tests may route it through a hook to record schedules.
void SleepMs(DWORD milliseconds);
using SleepHook = void (*)(DWORD milliseconds);
void SetSleepHook(SleepHook hook) noexcept;   // null restores the real sleep
