#include "platform/window_thread.h"

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/handle.h"

namespace {

// Private message of the helper window (outside the form model's numbers).
constexpr UINT kInvokeMessage = WM_APP + 0x2F1;
constexpr char kInvokerClass[] = "VeroThreadInvoker";

// Answers of the helper window; 0 is SendMessage's own answer when the message never ran.
constexpr LRESULT kCallRan = 1;
constexpr LRESULT kCallNotRun = 2;

// The record of one carried call lives on the heap, not on the caller's stack: a caller ended by
// force while its call is on the way never comes back for it, and its stack may be freed by then.
// The caller frees the record once SendMessage has returned; the window's thread frees it only
// when it finds the caller gone, and then never touches the call's context (on that stack).
struct Invocation {
    HWND target;
    WindowThreadCall call;
    void* context;
    Handle caller;   // the calling thread, to see on arrival whether it is still there
};

std::atomic<long> droppedCalls{0};

// The helper window of each thread that made one, with no lock: a thread the program force-ends
// may be anywhere in these functions, and nothing it leaves behind may block another thread.
// A slot holds a thread id and its helper window as one atomic value, so a reader never sees the
// id of one thread with the window of another. Window handles are 32-bit values (also on 64-bit
// Windows), so the pair fits in 64 bits.
constexpr int kInvokerSlots = 64;
std::atomic<std::uint64_t> invokerSlots[kInvokerSlots];
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

constexpr std::uint64_t Pack(DWORD thread, HWND window) noexcept {
    return (static_cast<std::uint64_t>(thread) << 32) |
           static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));
}
constexpr DWORD ThreadOf(std::uint64_t slot) noexcept { return static_cast<DWORD>(slot >> 32); }
inline HWND WindowOf(std::uint64_t slot) noexcept {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(slot)));
}

// A slot is free when empty or when its helper is gone: the system destroys a thread's windows
// when the thread ends, also when it was force-ended and never cleared its slot.
bool IsFree(std::uint64_t slot) noexcept {
    if (slot == 0) return true;
    const HWND window = WindowOf(slot);
    return !IsWindow(window) || GetWindowThreadProcessId(window, nullptr) != ThreadOf(slot);
}

bool PublishInvoker(DWORD thread, HWND window) noexcept {
    // A thread id is reused after its thread ends: the slot a dead thread left under it is replaced.
    for (auto& slot : invokerSlots) {
        std::uint64_t seen = slot.load();
        if (seen != 0 && ThreadOf(seen) == thread && slot.compare_exchange_strong(seen, Pack(thread, window)))
            return true;
    }
    for (auto& slot : invokerSlots) {
        std::uint64_t seen = slot.load();
        if (IsFree(seen) && slot.compare_exchange_strong(seen, Pack(thread, window))) return true;
    }
    return false;
}

void WithdrawInvoker(DWORD thread, HWND window) noexcept {
    for (auto& slot : invokerSlots) {
        std::uint64_t seen = Pack(thread, window);
        slot.compare_exchange_strong(seen, 0);
    }
}

std::atomic<InvokerLookupHook> lookupHook{nullptr};

HWND FindInvoker(DWORD thread) noexcept {
    if (const InvokerLookupHook hook = lookupHook.load()) hook();
    for (const auto& slot : invokerSlots) {
        const std::uint64_t seen = slot.load();
        if (seen != 0 && ThreadOf(seen) == thread) return WindowOf(seen);
    }
    return nullptr;
}

LRESULT CALLBACK InvokerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kInvokeMessage) {
        auto* invocation = reinterpret_cast<Invocation*>(lParam);
        if (WaitForSingleObject(invocation->caller.get(), 0) == WAIT_OBJECT_0) {
            delete invocation;
            ++droppedCalls;
            return kCallNotRun;
        }
        if (!IsWindow(invocation->target)) return kCallNotRun;
        invocation->call(invocation->context);
        return kCallRan;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Registering again only fails with "already exists": no once-flag that a force-ended thread
// could leave taken.
bool RegisterInvokerClass() {
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = InvokerProc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = kInvokerClass;
    return RegisterClassExA(&cls) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Owns the calling thread's helper window and withdraws it when the thread ends.
struct ThreadInvoker {
    HWND window = nullptr;
    ~ThreadInvoker() {
        if (!window) return;
        WithdrawInvoker(GetCurrentThreadId(), window);
        DestroyWindow(window);
    }
};
thread_local ThreadInvoker threadInvoker;

}  // namespace

void EnsureWindowThreadInvoker() {
    if (threadInvoker.window || !RegisterInvokerClass()) return;
    HWND window = CreateWindowExA(0, kInvokerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) return;
    if (!PublishInvoker(GetCurrentThreadId(), window)) {
        DestroyWindow(window);
        return;
    }
    threadInvoker.window = window;
}

bool IsWindowThread(HWND window) { return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId(); }

bool RunOnWindowThreadRaw(HWND window, WindowThreadCall call, void* context) {
    if (!IsWindow(window)) return false;
    const DWORD owner = GetWindowThreadProcessId(window, nullptr);
    if (owner == GetCurrentThreadId()) {
        call(context);
        return true;
    }
    // The owner check guards against a dead thread's helper handle having been given to a new window.
    HWND invoker = FindInvoker(owner);
    if (!invoker || GetWindowThreadProcessId(invoker, nullptr) != owner) return false;
    HANDLE self = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, SYNCHRONIZE, FALSE, 0))
        return false;
    auto invocation = std::make_unique<Invocation>(Invocation{window, call, context, Handle(self)});
    return SendMessageA(invoker, kInvokeMessage, 0, reinterpret_cast<LPARAM>(invocation.get())) == kCallRan;
}

void SetInvokerLookupHook(InvokerLookupHook hook) noexcept { lookupHook.store(hook); }

long DroppedWindowThreadCalls() noexcept { return droppedCalls.load(); }
