// Loaded into the running installer by its end-to-end tests, which call it on a thread they start
// in that process: answers from inside the program whether it has registered a window class.
#include <windows.h>

// `name`: the class name in the program's memory. 1 = registered by the program, 2 = not.
extern "C" __declspec(dllexport) DWORD WINAPI IsProgramClassRegistered(void* name) {
    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    return GetClassInfoExA(GetModuleHandleA(nullptr), static_cast<const char*>(name), &info) ? 1 : 2;
}
