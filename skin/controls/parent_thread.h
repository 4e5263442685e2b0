#pragma once
// Create methods of the control classes run on the thread of the form window they create the
// control on: the control has no host window yet, so the parent names the thread.

#include <windows.h>

#include "platform/window_thread.h"

// True when a create method called here must be carried to the parent window's thread.
inline bool IsOtherThreadsWindow(HWND parent) {
    return parent != nullptr && IsWindow(parent) && !IsWindowThread(parent);
}

// Runs fn() on the parent window's thread and answers its result; runs it here when this thread
// owns the window or the parent is no window; `gone` when the window goes before the call runs.
template <class R, class F>
R OnParentThread(HWND parent, R gone, F&& fn) {
    if (!IsOtherThreadsWindow(parent)) return fn();
    R answer = gone;
    if (!RunOnWindowThread(parent, [&] { answer = fn(); })) return gone;
    return answer;
}
