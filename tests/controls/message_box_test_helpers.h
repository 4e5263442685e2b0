#pragma once
// What the message-box tests share: an owner window, clicks and countdown ticks as the dialog's
// own messages deliver them, and the countdown's real timer kept out of the way.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "skin/controls/skin_message_box.h"
#include "skin/form/form_properties.h"
#include "skin/render/window_property.h"
#include "tests/controls/modal_script.h"
#include "tests/support/test_support.h"

namespace control_test {

// A plain visible top-level window of the test thread to own the dialogs.
struct OwnerWindow {
    HWND window = nullptr;
    explicit OwnerWindow(RECT r = {100, 80, 100 + 600, 80 + 400}) {
        RegisterTestWindowClass("VeroMessageBoxOwner", DefWindowProcA);
        window = CreateWindowExA(0, "VeroMessageBoxOwner", "owner", WS_POPUP | WS_VISIBLE, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
        EXPECT_NE(window, nullptr);
    }
    ~OwnerWindow() { DestroyWindow(window); }
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
};

// The real countdown ticks only after a very long time, so a test drives it tick by tick.
struct ManualCountdown {
    UINT previous = SkinMessageBox::SetCountdownPeriod(USER_TIMER_MAXIMUM);
    ~ManualCountdown() { SkinMessageBox::SetCountdownPeriod(previous); }
};

// One tick of the box's countdown as its timer's message: posted to the thread, dispatched by the
// modal loop to the timer procedure it names.
inline void PostCountdownTick(SkinMessageBox& box) {
    const MethodThunk tick = box.GetMethodCallback(ToInt(MessageBoxCallback::CountdownTick), 4);
    ASSERT_NE(box.CountdownTimer(), 0u);
    PostThreadMessageA(GetCurrentThreadId(), WM_TIMER, box.CountdownTimer(), static_cast<LPARAM>(tick));
}

// The dialog has played its show animation and shows its picture.
inline bool Shown(SkinMessageBox& box) {
    return box.DialogWindow() != nullptr && ReadWindowProperty(box.DialogWindow(), kFirstShowDoneProperty) == 1;
}

// A left click on a control of the dialog, as the mouse delivers it to the form window.
inline void ClickControl(SkinMessageBox& box, SkinControl& control) {
    ASSERT_GT(control.GetId(), 0);
    const RECT r = control.GetFormRect();
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    HWND dialog = box.DialogWindow();
    SendMessageA(dialog, WM_MOUSEMOVE, 0, at);
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(dialog, WM_LBUTTONUP, 0, at);
}

inline std::string WindowText(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

}  // namespace control_test
