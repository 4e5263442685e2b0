// Keeps Wine's desktop open for a whole test session. Wine starts its desktop process for the
// first program that needs it, and that process inherits the program's output: started by a test
// program, it would hold the test runner's pipes open until the last window of the session closed.
// Run first with its output going nowhere, this program starts the desktop, leaves a copy of itself
// holding it open (ended with the session's wineserver) and returns once that copy holds it.
#include <windows.h>

#include <cstring>

namespace {
constexpr char kHoldArgument[] = "hold";
constexpr char kReadyEvent[] = "VeroDesktopKeeperReady";
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    if (GetDesktopWindow() == nullptr) return 1;
    if (std::strcmp(commandLine, kHoldArgument) == 0) {
        if (HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, kReadyEvent)) {
            SetEvent(ready);
            CloseHandle(ready);
        }
        Sleep(INFINITE);
        return 0;
    }

    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, kReadyEvent);
    if (ready == nullptr) return 1;
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    char line[MAX_PATH + 16] = {};
    wsprintfA(line, "\"%s\" %s", self, kHoldArgument);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    int code = 1;
    if (CreateProcessA(self, line, nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        HANDLE waits[] = {ready, process.hProcess};
        code = WaitForMultipleObjects(2, waits, FALSE, 60000) == WAIT_OBJECT_0 ? 0 : 1;
        CloseHandle(process.hProcess);
    }
    CloseHandle(ready);
    return code;
}
