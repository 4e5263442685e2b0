// Ends the way the program ends while a worker keeps calling into the main thread's window.
// Its one argument is the start of a path: the exit routine leaves a file at it + "exit", and a
// static destructor would leave one at it + "destructor" (none may run while the workers live).
#include <windows.h>

#include <atomic>

#include "platform/runtime.h"
#include "platform/threads.h"
#include "platform/values.h"
#include "platform/window_thread.h"

namespace {

Text markPrefix;
HWND window = nullptr;
std::atomic<long> calls{0};

void LeaveMark(const char* name) {
    const Text path = markPrefix + name;
    CloseHandle(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

struct DestructorMark {
    ~DestructorMark() { LeaveMark("destructor"); }
} destructorMark;

DWORD WINAPI KeepCalling(void*) {
    for (;;) RunOnWindowThread(window, [] { ++calls; });
}

}  // namespace

int main(int argc, char** argv) {
    RuntimeInit();
    if (argc < 2) return 2;
    markPrefix = argv[1];
    SetExitRoutine([] { LeaveMark("exit"); });
    window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    for (int i = 0; i < 2; ++i) CloseThreadHandle(StartThread(KeepCalling));
    // Serve the workers' calls for a while, then end with both still calling.
    while (calls.load() < 200) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    DestroyWindow(window);
    EndProgram(0);
}
