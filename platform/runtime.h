#pragma once
// Start and end of the process as the runtime runs them.

#include <windows.h>

// One copy per user session: makes the named object `name` (in the session's "Local\" namespace)
// and keeps it until the process ends. False when another copy already has it, and also when the
// object cannot be made (a copy may be running: touching nothing is then the safe answer). Runs
// first, before RuntimeInit; creates no window and touches no file.
bool ClaimOnlyCopy(const wchar_t* name);
// Brings the other copy's top-level window of class `windowClass` to the front, restored when it
// was minimized; false when there is none. Waits for nothing the other copy does.
bool BringOtherCopyToFront(const char* windowClass);

// Process set-up before any of the program's own code: libraries loaded by name searched for in
// the system folder only (never the program's or the current folder), the ones system libraries
// load by bare name loaded from there first (PreloadSystemLibraries), allocation failures made
// fatal, OLE initialised, the program's folder made current, and the main thread's cross-thread
// call helper created.
void RuntimeInit();

// The one routine the runtime calls at program end (after the message loop has returned).
using ExitRoutine = void (*)();
void SetExitRoutine(ExitRoutine routine) noexcept;
void RunExitRoutine();   // runs it at most once

// Program end: runs the exit routine, then ends the process with `result`. Workers and the
// refresh thread may still be running, so no static destructor may run under them: the process
// ends here instead of returning through the C++ runtime.
[[noreturn]] void EndProgram(UINT result);
