#pragma once
// Helpers shared by the test executables.
#include <windows.h>

#include <functional>
#include <string>

#include "platform/values.h"

// True under Wine (ntdll exports wine_get_version); some GDI+ functions differ there.
bool RunningUnderWine();

// Folder of the running test executable, with a trailing backslash.
Text TestExeFolder();

// A fresh empty folder under the temporary folder, removed with its files at destruction.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const Text& Path() const { return path_; }   // ends with a backslash
    Text File(const Text& name) const { return path_ + name; }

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

// Starts a program (full path) with arguments; answers its process handle (caller closes) or null.
HANDLE StartProcess(const Text& program, const Text& arguments);

// A top-level window of the process whose class is `className` (letter case aside), only a shown
// one with `shownOnly`; null when there is none.
HWND FindWindowOfProcess(DWORD process, const char* className, bool shownOnly);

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
