#pragma once
// Start and end of the process as the runtime runs them.

// Process set-up before any of the program's own code: allocation failures made fatal, the
// current folder taken out of the DLL search path, OLE initialised, the program's folder made
// current, and the main thread's cross-thread call helper created.
void RuntimeInit();

// The one routine the runtime calls at program end (after the message loop has returned).
using ExitRoutine = void (*)();
void SetExitRoutine(ExitRoutine routine) noexcept;
void RunExitRoutine();   // runs it at most once
