#include "platform/threads.h"

#include <atomic>

namespace {
std::atomic<SleepHook> sleepHook{nullptr};
}

HANDLE StartThread(ThreadRoutine routine, void* parameter) {
    DWORD id = 0;
    return CreateThread(nullptr, 0, routine, parameter, 0, &id);
}

bool CloseThreadHandle(HANDLE thread) { return thread && CloseHandle(thread); }

bool ForceEndThread(HANDLE thread) { return thread && TerminateThread(thread, 0xFFFFFFFFu); }

void SleepMs(DWORD milliseconds) {
    if (const SleepHook hook = sleepHook.load()) {
        hook(milliseconds);
        return;
    }
    Sleep(milliseconds);
}

void SetSleepHook(SleepHook hook) noexcept { sleepHook.store(hook); }
