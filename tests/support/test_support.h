#pragma once
// Helpers shared by the test executables.
#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/handle.h"
#include "platform/values.h"

// True under Wine (ntdll exports wine_get_version); some GDI+ functions differ there.
bool RunningUnderWine();

// Full path of the running test executable, and its folder with a trailing backslash.
Text TestExePath();
Text TestExeFolder();

// A new, empty folder under the temporary folder, removed with its files at destruction. Its name
// holds the process id, which Wine gives out again after its server restarts, so a folder of that
// name left by an earlier run is removed first, and when that fails the next name is taken. When
// no new, empty folder can be made, the current test fails, naming the folder.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const Text& Path() const { return path_; }   // ends with a backslash
    Text File(const Text& name) const { return path_ + name; }

    // The folder the next ScratchFolder of this process tries first.
    static Text NextPath();

private:
    Text path_;
};

// Dispatches every message waiting for the calling thread; each call counts as progress of the
// test (see StallGuard).
void DispatchPendingMessages();
// Pumps the calling thread's messages until `done` answers true or `timeoutMs` pass; answers done().
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs);
// Waits the same way without pumping: calls sent to this thread's windows stay on their way.
bool WaitWithoutPumping(const std::function<bool()>& done, DWORD timeoutMs);
// True while a message another thread sent to this thread waits to be delivered.
bool SentMessageWaiting();

// Registers a plain window class for test windows (no icon, cursor or brush); answers true when
// the class is registered, now or by an earlier call.
bool RegisterTestWindowClass(const char* name, WNDPROC procedure);

// A program a test started, together with every program it starts in turn (they share a job):
// all of them are ended when the owner goes, on every path of the test, unless they ended first.
// Should the test program itself end first (a crash, a time-out), they end with it (see
// TieStartedProgramsToThisOne). Move-only.
class StartedProgram {
public:
    StartedProgram() = default;
    // Without a job, only the program itself can be ended.
    explicit StartedProgram(Handle process, Handle job = {}) : job_(std::move(job)), process_(std::move(process)) {}
    ~StartedProgram() { End(); }
    StartedProgram(StartedProgram&& other) noexcept = default;
    StartedProgram& operator=(StartedProgram&& other) noexcept;

    HANDLE get() const { return process_.get(); }
    explicit operator bool() const { return static_cast<bool>(process_); }
    // Ends the program and what it started, where they still run, and waits (bounded) for it.
    void End();

private:
    Handle job_;
    Handle process_;
};

// Starts a program (full path) with arguments; an empty owner when it could not be started.
// With `output`, the program's standard output and error go to that (inheritable) handle.
StartedProgram StartProcess(const Text& program, const Text& arguments, HANDLE output = nullptr);

// Puts this test program into a job that ends every program it started, and theirs, when this
// program ends in any way, so that none is left holding the test runner's output. Called once,
// at start.
void TieStartedProgramsToThisOne();

// The arguments that make this test program run one test alone, disabled or not.
Text OneTestArguments(const Text& testName);

// One test of this test program, run alone in a process of its own (disabled tests too), its
// output caught: for tests of what a test program does when it ends itself.
struct RunAlone {
    bool ended = false;   // within the time given; else it was ended
    DWORD exitCode = 0;
    Text output;
};
RunAlone RunTestAlone(const Text& testName, DWORD timeoutMs);

// A top-level window of the process whose class is `className` (letter case aside), only a shown
// one with `shownOnly`; null when there is none.
HWND FindWindowOfProcess(DWORD process, const char* className, bool shownOnly);

// The classes of the process's top-level and message-only windows, hidden ones marked, for a
// failure to show how far a program got; "none" when it has none.
Text WindowsOfProcess(DWORD process);

// Sets an environment variable of this process (inherited by the programs it starts) and puts
// the earlier value back at destruction. An empty value removes the variable.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const Text& value);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    std::string name_;
    std::string previous_;
    bool had_ = false;
};
