#pragma once
// The runtime's own forms: a window built from a stored layout, with a periodic timer, a created
// event raised before the first show, its properties read and written, a destruction carried out
// later from the message loop, and the message loop that runs while any such form is left.

#include <windows.h>

#include <functional>

#include "platform/values.h"

struct WindowLayout {
    Text name;        // the form's name in the program ("窗口")
    Text className;   // window class registered for it
    Text title;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    UINT timerPeriod = 0;   // period of its timer control when loaded; 0 = stopped
};

struct LoadedWindow;
using WindowEvent = std::function<void(LoadedWindow&)>;

struct WindowEvents {
    WindowEvent created{};     // raised synchronously while loading, before the window is shown
    WindowEvent timerTick{};   // each tick of the form's timer control
};

enum class UnitProperty { Width, Visible, TimerPeriod };

// Builds the form hidden and borderless (WS_POPUP: client and window coordinates agree), raises
// its created event, then shows it with ShowWindow so that WM_SHOWWINDOW reaches it. The object
// lives until program end; its window may be gone earlier.
LoadedWindow& LoadWindow(const WindowLayout& layout, WindowEvents events);

HWND WindowHandle(const LoadedWindow& form);   // 0 once the window is gone
int ReadUnitProperty(const LoadedWindow& form, UnitProperty property);
void WriteUnitProperty(LoadedWindow& form, UnitProperty property, int value);
// Destroys the window later, from the message loop, without a close request.
void DestroyLoadedWindow(LoadedWindow& form);

// Dispatches messages until no form loaded through the runtime is left.
void RunMessageLoop();
int LiveFormCount();

// The runtime's timer control uses this id; forms of the skin layer use 768 for their own.
inline constexpr UINT_PTR kRuntimeTimerId = 1;
