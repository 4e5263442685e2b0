/*
 * Keeps every loaded form in one process-wide deque and creates its window with the form's address
 * as the creation parameter, so the window procedure can store that pointer in the window's extra
 * bytes and find the form again for each message. Timer ticks with the runtime's id go to the
 * form's timerTick event. Property reads and writes use the live window when there is one and fall
 * back to the stored layout otherwise. A live-form count rises on WM_NCCREATE and falls on
 * WM_NCDESTROY, and reaching zero while RunMessageLoop runs posts the quit that ends the loop.
 */
#include "platform/runtime_forms.h"

#include <deque>

#include "platform/fatal_error.h"

struct LoadedWindow {
    WindowLayout layout;
    WindowEvents events;
    HWND window = nullptr;
    UINT timerPeriod = 0;
};

namespace {

// Private message that carries out a deferred destruction (outside the form model's numbers).
constexpr UINT kDestroyLaterMessage = WM_APP + 0x2F2;

// Forms are never removed, so the pointer stored in each window's extra bytes stays valid even
// after its window is gone.
std::deque<LoadedWindow>& Forms() {   // a deque keeps every form at its address
    static std::deque<LoadedWindow> forms;
    return forms;
}
int liveForms = 0;
bool loopRunning = false;

// Null for messages that arrive before WM_NCCREATE stores the pointer, and after WM_NCDESTROY
// clears it.
LoadedWindow* FormOf(HWND window) { return reinterpret_cast<LoadedWindow*>(GetWindowLongPtrA(window, 0)); }

// SetTimer with the same window and id replaces the running timer, so a new period takes effect at
// once.
void ApplyTimer(LoadedWindow& form) {
    if (!form.window) return;
    if (form.timerPeriod > 0)
        SetTimer(form.window, kRuntimeTimerId, form.timerPeriod, nullptr);
    else
        KillTimer(form.window, kRuntimeTimerId);
}

LRESULT CALLBACK RuntimeFormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE carries lpCreateParams, and setting form->window here fills it before
    // CreateWindowExA returns; LoadWindow tests exactly that to see whether creation worked.
    if (message == WM_NCCREATE) {
        auto* form = static_cast<LoadedWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(form));
        form->window = window;
        ++liveForms;
    }
    LoadedWindow* form = FormOf(window);
    switch (message) {
    case WM_TIMER:
        // Other timer ids, and ticks of a form without a handler, fall through to DefWindowProcA.
        if (wParam == kRuntimeTimerId && form && form->events.timerTick) {
            form->events.timerTick(*form);
            return 0;
        }
        break;
    case kDestroyLaterMessage:
        DestroyWindow(window);
        return 0;
    // The form stays in the deque with a null handle, so later property reads fall back to its
    // layout. The quit is posted only while the loop runs, so a last form destroyed before
    // RunMessageLoop leaves no stray WM_QUIT behind.
    case WM_NCDESTROY:
        if (form) {
            KillTimer(window, kRuntimeTimerId);
            form->window = nullptr;
            SetWindowLongPtrA(window, 0, 0);
            if (--liveForms == 0 && loopRunning) PostQuitMessage(0);
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterFormClass(const Text& className) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(GetModuleHandleA(nullptr), className.c_str(), &existing)) return;
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = RuntimeFormProc;
    cls.cbWndExtra = sizeof(LoadedWindow*);
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = className.c_str();
    if (!RegisterClassExA(&cls)) FatalError("无法注册窗口类。");
}

}  // namespace

LoadedWindow& LoadWindow(const WindowLayout& layout, WindowEvents events) {
    LoadedWindow& form = Forms().emplace_back();
    form.layout = layout;
    form.events = std::move(events);
    form.timerPeriod = layout.timerPeriod;
    RegisterFormClass(layout.className);
    CreateWindowExA(0, layout.className.c_str(), layout.title.c_str(), WS_POPUP | WS_CLIPCHILDREN, layout.left,
                    layout.top, layout.width, layout.height, nullptr, nullptr, GetModuleHandleA(nullptr), &form);
    // A failed creation still leaves the form in the deque, with a null window.
    if (!form.window) return form;
    ApplyTimer(form);
    if (form.events.created) form.events.created(form);
    // Checked again because the created handler runs first and the window may be gone after it.
    if (form.window) ShowWindow(form.window, SW_SHOW);
    return form;
}

HWND WindowHandle(const LoadedWindow& form) { return form.window; }

// Width reads the live rectangle, for example left 100 and right 420 give 320. Without a window it
// gives the layout's width. Visible is 0 once the window is gone.
int ReadUnitProperty(const LoadedWindow& form, UnitProperty property) {
    switch (property) {
    case UnitProperty::Width: {
        RECT rect{};
        if (form.window && GetWindowRect(form.window, &rect)) return rect.right - rect.left;
        return form.layout.width;
    }
    case UnitProperty::Visible:
        return form.window && IsWindowVisible(form.window) ? 1 : 0;
    case UnitProperty::TimerPeriod:
        return static_cast<int>(form.timerPeriod);
    }
    return 0;
}

// Width keeps the current height and position, and it is stored in the layout even without a
// window, so a later read returns it. A negative timer period becomes 0, which kills the timer.
void WriteUnitProperty(LoadedWindow& form, UnitProperty property, int value) {
    switch (property) {
    case UnitProperty::Width:
        if (form.window) {
            RECT rect{};
            GetWindowRect(form.window, &rect);
            SetWindowPos(form.window, nullptr, 0, 0, value, rect.bottom - rect.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        form.layout.width = value;
        break;
    case UnitProperty::Visible:
        if (form.window) ShowWindow(form.window, value ? SW_SHOW : SW_HIDE);
        break;
    case UnitProperty::TimerPeriod:
        form.timerPeriod = value > 0 ? static_cast<UINT>(value) : 0;
        ApplyTimer(form);
        break;
    }
}

void DestroyLoadedWindow(LoadedWindow& form) {
    // Posted rather than destroyed here, so that a caller inside one of this window's own handlers
    // returns before the window goes.
    if (form.window) PostMessageA(form.window, kDestroyLaterMessage, 0, 0);
}

int LiveFormCount() { return liveForms; }

void RunMessageLoop() {
    // With no live form, nothing could post the quit, so the loop is not entered. GetMessageA
    // answers 0 on WM_QUIT and -1 on error, and either one ends the loop.
    if (liveForms == 0) return;
    loopRunning = true;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    loopRunning = false;
}
