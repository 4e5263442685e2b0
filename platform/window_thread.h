#pragma once
// Carries a call to the thread that owns a window, so that worker threads never touch a window,
// its surfaces or its controls from the wrong thread. The call goes by a synchronous SendMessage
// to a message-only helper window of the owning thread (its answer and order are kept, and the
// window's thread never waits for the caller); on the owning thread it runs directly.
// Finding a thread's helper takes no lock: a worker the program force-ends wherever it is
// leaves nothing that another thread's later call would wait for.
// A call whose caller has ended (by force) before it reached the window's thread is dropped
// there, unread: the call and its context live on the caller's stack. A caller must not be ended
// by force while its call runs; the program ends its workers only at safe points (threads.h).

#include <windows.h>

#include <type_traits>

// Creates the calling thread's helper window once; every thread that owns windows of the
// program calls it before other threads may call into them. RuntimeInit does it for the main thread.
// Up to 64 threads hold a helper at once (the helper of an ended thread frees its place); a
// thread beyond that gets none, and calls into its windows from other threads answer false.
void EnsureWindowThreadInvoker();

using WindowThreadCall = void (*)(void* context);
bool RunOnWindowThreadRaw(HWND window, WindowThreadCall call, void* context);

// Runs `fn` on the thread of `window`. Answers false and runs nothing when the window is gone
// (also when it goes before the call arrives) or its thread has no helper window.
template <class F>
bool RunOnWindowThread(HWND window, F&& fn) {
    using Fn = std::remove_reference_t<F>;
    return RunOnWindowThreadRaw(window, [](void* context) { (*static_cast<Fn*>(context))(); }, &fn);
}

// True when the calling thread owns `window`.
bool IsWindowThread(HWND window);

// Tests may stop a caller inside the helper lookup (to end it there by force). Null removes it.
using InvokerLookupHook = void (*)();
void SetInvokerLookupHook(InvokerLookupHook hook) noexcept;

// How many carried calls were dropped because their caller had ended before they arrived.
long DroppedWindowThreadCalls() noexcept;
