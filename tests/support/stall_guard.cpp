#include "tests/support/stall_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Written by the test thread before the guard is armed; read by the watchdog only while armed.
char line[512] = {};
std::atomic<int> lineLength{0};
std::atomic<bool> armed{false};
std::atomic<DWORD> lastProgress{0};
std::atomic<DWORD> stallBound{StallGuard::kDefaultStallMs};

DWORD WINAPI Watch(void*) noexcept {
    for (;;) {
        Sleep(1000);
        if (!armed.load()) continue;
        // The last progress is read before the clock: the test thread notes progress all the time,
        // and a tick it read after this thread's would otherwise count as a quiet time of 49 days.
        const DWORD last = lastProgress.load();
        if (QuietMilliseconds(last, GetTickCount()) <= stallBound.load()) continue;
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, static_cast<DWORD>(lineLength.load()), &written, nullptr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
}

void StartWatchdog() {
    static std::once_flag started;
    std::call_once(started, [] {
        // Never joined: it lives as long as the test program.
        if (HANDLE watchdog = CreateThread(nullptr, 0, &Watch, nullptr, 0, nullptr)) CloseHandle(watchdog);
    });
}

}  // namespace

void NoteTestProgress() noexcept { lastProgress.store(GetTickCount()); }

DWORD QuietMilliseconds(DWORD lastProgress, DWORD now) noexcept {
    const DWORD quiet = now - lastProgress;   // across the tick counter's wrap too
    return static_cast<LONG>(quiet) < 0 ? 0 : quiet;
}

StallGuard::StallGuard(const char* what, DWORD stallMs) {
    StartWatchdog();
    outerArmed_ = armed.exchange(false);
    outerStallMs_ = stallBound.load();
    outerLength_ = lineLength.load();
    std::memcpy(outerLine_, line, sizeof line);
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const int length =
        std::snprintf(line, sizeof line, "stalled: no progress for %lu ms while %s (in %s.%s)\n",
                      static_cast<unsigned long>(stallMs), what, test != nullptr ? test->test_suite_name() : "?",
                      test != nullptr ? test->name() : "?");
    lineLength.store(std::clamp(length, 0, static_cast<int>(sizeof line) - 1));
    stallBound.store(stallMs);
    NoteTestProgress();
    armed.store(true);
}

StallGuard::~StallGuard() {
    armed.store(false);
    std::memcpy(line, outerLine_, sizeof line);
    lineLength.store(outerLength_);
    stallBound.store(outerStallMs_);
    NoteTestProgress();
    armed.store(outerArmed_);
}
