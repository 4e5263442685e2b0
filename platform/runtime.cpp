#include "platform/runtime.h"

#include <windows.h>
#include <ole2.h>

#include <cwchar>

#include "platform/fatal_error.h"
#include "platform/system_library.h"
#include "platform/window_thread.h"

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace {

ExitRoutine exitRoutine = nullptr;

// Libraries loaded by name, also by system libraries, come from the system folder only: an
// installer usually starts from a downloads folder, where a planted DLL must never load.
// SetDefaultDllDirectories is bound by name: older systems without it keep SetDllDirectoryA(""),
// which at least takes the current folder out of the search.
void LimitDllSearchToSystemFolder() {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    if (HMODULE kernel = GetModuleHandleA("kernel32.dll")) {
        if (auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
                reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories"))))
            setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    SetDllDirectoryA("");
}

}  // namespace

bool ClaimOnlyCopy(const wchar_t* name) {
    // Never closed: the object goes with the process, and with it the claim.
    static HANDLE claim = nullptr;
    claim = CreateMutexW(nullptr, FALSE, name);
    return claim != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
}

bool BringOtherCopyToFront(const char* windowClass) {
    HWND window = FindWindowA(windowClass, nullptr);
    if (window == nullptr) return false;
    // Asynchronous, so a copy that does not answer messages cannot hold this one up.
    if (IsIconic(window)) ShowWindowAsync(window, SW_RESTORE);
    SetForegroundWindow(window);
    return true;
}

void RuntimeInit() {
    LimitDllSearchToSystemFolder();
    PreloadSystemLibraries();
    InstallAllocationFailureHandler();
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
