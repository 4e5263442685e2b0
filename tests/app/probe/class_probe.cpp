// Loaded into the running installer by its end-to-end tests as the module of a hook on the
// installer's window thread: answers from inside the program whether it has registered a window
// class. The question is a message sent to a window of that thread, so the answer is made by the
// thread itself, between two of its messages; nothing is started or changed in the program from
// outside it.
#include <windows.h>

// The question: the registered message "VeroClassProbeAsk", sent to a window of the thread, with a
// global atom naming the class as its wParam. The answer, as the message's result: 1 when the
// program has registered the class, 2 when not.
extern "C" __declspec(dllexport) LRESULT CALLBACK ClassProbeHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == RegisterWindowMessageA("VeroClassProbeAsk") && InSendMessage()) {
        char name[256] = {};
        if (GlobalGetAtomNameA(static_cast<ATOM>(sent->wParam), name, sizeof name) != 0) {
            WNDCLASSEXA info{};
            info.cbSize = sizeof info;
            ReplyMessage(GetClassInfoExA(GetModuleHandleA(nullptr), name, &info) ? 1 : 2);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
