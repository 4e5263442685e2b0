#pragma once
// A guard for stretches of a test after which a thread may have been ended by force. Ended at the
// wrong moment, a thread can leave a lock (the process heap's, the loader's) held for ever: the
// test thread then stops where none of its waits is bounded, and not even the report of its
// failure gets written. While a StallGuard lives, the test thread must show progress: every turn
// of the test support's waits and pumps (DispatchPendingMessages) counts. When none comes for its
// bound, a watchdog thread writes one line naming the stretch and the test to the error output and
// ends the process with exit code 3. The watchdog, started with the first guard, only waits, writes and ends the
// process, so it needs none of those locks.
//
// Test thread only; a guard made inside another puts the outer one back when it goes.
#include <windows.h>

class StallGuard {
public:
    static constexpr DWORD kDefaultStallMs = 20000;

    explicit StallGuard(const char* what, DWORD stallMs = kDefaultStallMs);
    ~StallGuard();
    StallGuard(const StallGuard&) = delete;
    StallGuard& operator=(const StallGuard&) = delete;

private:
    char outerLine_[512] = {};
    int outerLength_ = 0;
    bool outerArmed_ = false;
    DWORD outerStallMs_ = 0;
};

// The test thread is still moving: the waits of the test support call it at every turn.
void NoteTestProgress() noexcept;

// How long the test thread has been quiet at the tick `now`, given the tick of its last progress;
// 0 when that progress is newer than `now` (noted by the test thread after `now` was read).
DWORD QuietMilliseconds(DWORD lastProgress, DWORD now) noexcept;
