#include "platform/window_thread.h"

#include <map>
#include <mutex>

namespace {

// Private message of the helper window (outside the form model's numbers).
constexpr UINT kInvokeMessage = WM_APP + 0x2F1;
constexpr char kInvokerClass[] = "VeroThreadInvoker";

struct Invocation {
    HWND target;
    WindowThreadCall call;
    void* context;
};

std::mutex invokersLock;
std::map<DWORD, HWND>& Invokers() {
    static std::map<DWORD, HWND> invokers;
    return invokers;
}

LRESULT CALLBACK InvokerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kInvokeMessage) {
        auto* invocation = reinterpret_cast<Invocation*>(lParam);
        if (!IsWindow(invocation->target)) return 0;
        invocation->call(invocation->context);
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterInvokerClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = InvokerProc;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = kInvokerClass;
        RegisterClassExA(&cls);
    });
}

// Owns the calling thread's helper window and unregisters it when the thread ends.
struct ThreadInvoker {
    HWND window = nullptr;
    ~ThreadInvoker() {
        if (!window) return;
        {
            std::lock_guard lock(invokersLock);
            Invokers().erase(GetCurrentThreadId());
        }
        DestroyWindow(window);
    }
};
thread_local ThreadInvoker threadInvoker;

}  // namespace

void EnsureWindowThreadInvoker() {
    if (threadInvoker.window) return;
    RegisterInvokerClass();
    threadInvoker.window = CreateWindowExA(0, kInvokerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                           GetModuleHandleA(nullptr), nullptr);
    std::lock_guard lock(invokersLock);
    Invokers()[GetCurrentThreadId()] = threadInvoker.window;
}

bool IsWindowThread(HWND window) { return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId(); }

bool RunOnWindowThreadRaw(HWND window, WindowThreadCall call, void* context) {
    if (!IsWindow(window)) return false;
    const DWORD owner = GetWindowThreadProcessId(window, nullptr);
    if (owner == GetCurrentThreadId()) {
        call(context);
        return true;
    }
    HWND invoker = nullptr;
    {
        std::lock_guard lock(invokersLock);
        const auto found = Invokers().find(owner);
        if (found != Invokers().end()) invoker = found->second;
    }
    if (!invoker) return false;
    Invocation invocation{window, call, context};
    return SendMessageA(invoker, kInvokeMessage, 0, reinterpret_cast<LPARAM>(&invocation)) == 1;
}
