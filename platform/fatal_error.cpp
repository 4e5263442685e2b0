/*
 * Shows a task-modal error box and ends the process with kFatalExitCode; the new-handler sends
 * failed allocations there, so new never returns.
 */
#include "platform/fatal_error.h"

#include <windows.h>

#include <new>

void FatalError(const char* message) noexcept {
    MessageBoxA(nullptr, message ? message : "", "程序错误", MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    ExitProcess(kFatalExitCode);
}

namespace {
void OnAllocationFailure() { FatalError("内存不足，程序无法继续运行。"); }
}  // namespace

void InstallAllocationFailureHandler() noexcept { std::set_new_handler(&OnAllocationFailure); }
