#include "platform/runtime.h"

#include <windows.h>
#include <ole2.h>

#include <cwchar>

#include "platform/fatal_error.h"
#include "platform/window_thread.h"

namespace {
ExitRoutine exitRoutine = nullptr;
}

void RuntimeInit() {
    InstallAllocationFailureHandler();
    SetDllDirectoryA("");
    OleInitialize(nullptr);

    // Wide calls: in code page 936 a backslash byte can be the second half of a character.
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        if (wchar_t* slash = std::wcsrchr(path, L'\\')) {
            slash[1] = L'\0';
            SetCurrentDirectoryW(path);
        }
    }
    EnsureWindowThreadInvoker();
}

void SetExitRoutine(ExitRoutine routine) noexcept { exitRoutine = routine; }

void RunExitRoutine() {
    if (ExitRoutine routine = exitRoutine) {
        exitRoutine = nullptr;
        routine();
    }
}

void EndProgram(UINT result) {
    RunExitRoutine();
    ExitProcess(result);
}
