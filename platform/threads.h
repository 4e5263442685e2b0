#pragma once
#include <windows.h>

using ThreadRoutine = DWORD(WINAPI*)(void* parameter);

// Starts a thread running at once; answers its handle, or null when it could not be created.
HANDLE StartThread(ThreadRoutine routine, void* parameter = nullptr);
bool CloseThreadHandle(HANDLE thread);   // false for a null or bad handle, without effect
// Ends the thread wherever it is, with exit code 0xFFFFFFFF.
bool ForceEndThread(HANDLE thread);

// Sleeps the calling thread. Tests may route it through a hook to record schedules.
void SleepMs(DWORD milliseconds);
using SleepHook = void (*)(DWORD milliseconds);
void SetSleepHook(SleepHook hook) noexcept;   // null restores the real sleep
