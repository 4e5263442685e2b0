// Keyboard focus of a form's windowless controls. The form window holds the Win32 keyboard focus
// for all of them; which control is focused is the form's own state, the focused control id
// (0 = none). A control learns of it from WM_SETFOCUS and WM_KILLFOCUS and draws its focus itself.
//
// The focus moves only among controls that can take it: in use, focusable, visible, enabled and
// not inside a disabled container. Tab walks them in id order and wraps around. A focus left on a
// control that has gone or was disabled since is given up before the form delivers anything else
// to it; a disabled control still hears WM_KILLFOCUS then. Called from another thread, each
// operation runs on the form window's thread.

#include <windows.h>

#include "platform/window_thread.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"

namespace {

bool ContainerDisabled(FormRecord& record, const ControlRecord& control) {
    if (control.containerId < 1 || control.containerId > record.controls.Size()) return false;
    const ControlRecord* container = record.controls(control.containerId).get();
    return container != nullptr && container->disabled != 0;
}

// A Tab candidate: the container is looked at separately, by the walk.
bool IsCandidate(const ControlRecord* control) {
    return control != nullptr && control->focusable != 0 && control->disabled == 0 && control->visible == 1;
}

}  // namespace

int SkinForm::FocusedControl(HWND window) {
    if (state_.focusedId <= 0) return 0;
    FormRecord* record = formRegistry.Find(window);
    if (record == nullptr) return state_.focusedId;
    // An id beyond the list names no control and reaches none; a slot whose control went away,
    // or a disabled control, no longer holds the focus.
    if (state_.focusedId > record->controls.Size()) return state_.focusedId;
    const int focused = state_.focusedId;
    const ControlRecord* control = record->LiveControl(focused);
    if (control == nullptr) {
        state_.focusedId = 0;
    } else if (control->disabled != 0) {
        // A disabled control is still there to be told: it gives back what it took with the focus
        // (the key procedure in "Fc_hProc") and raises LostFocus.
        state_.focusedId = 0;
        ForwardToControl(focused, window, WM_KILLFOCUS, 0, 0);
    }
    return state_.focusedId;
}

int SkinForm::FocusControl(int controlId) {
    HWND window = window_;
    if (window != nullptr && IsWindow(window) && !IsWindowThread(window)) {
        int answer = 0;
        RunOnWindowThread(window, [&] { answer = FocusControl(controlId); });
        return answer;
    }
    FormRecord* record = formRegistry.Find(window);
    if (record == nullptr) return 0;
    const ControlRecord* control = record->LiveControl(controlId);
    if (!IsCandidate(control) || ContainerDisabled(*record, *control)) return 0;

    // Keys reach the controls through the form window: take the focus back from a child window
    // of the form, but never from another application or top-level window.
    HWND focus = GetFocus();
    if (focus != window && focus != nullptr && GetParent(focus) == window) SetFocus(window);

    const int old = state_.focusedId;
    state_.focusedId = controlId;
    if (old > 0 && old != controlId && record->LiveControl(old) != nullptr)
        ForwardToControl(old, window, WM_KILLFOCUS, 0, 0);
    ForwardToControl(controlId, window, WM_SETFOCUS, 0, 0);
    return 1;
}

int SkinForm::GetFocusedId() {
    HWND window = window_;
    if (window != nullptr && IsWindow(window) && !IsWindowThread(window)) {
        int answer = 0;
        RunOnWindowThread(window, [&] { answer = GetFocusedId(); });
        return answer;
    }
    return FocusedControl(window);
}

int SkinForm::IsFocused(int controlId) {
    return controlId == GetFocusedId() ? 1 : 0;
}

void SkinForm::FocusNextControl() {
    HWND window = window_;
    if (window != nullptr && IsWindow(window) && !IsWindowThread(window)) {
        RunOnWindowThread(window, [&] { FocusNextControl(); });
        return;
    }
    FormRecord* record = formRegistry.Find(window);
    if (record == nullptr) return;
    // The position the walk starts after: that of the focused control, also when it has gone.
    const int after = state_.focusedId;
    int wrapTarget = 0;
    for (long id = 1; id <= record->controls.Size(); ++id) {
        const ControlRecord* control = record->LiveControl(static_cast<int>(id));
        if (!IsCandidate(control)) continue;
        if (wrapTarget == 0) wrapTarget = static_cast<int>(id);
        if (id <= after) continue;
        if (ContainerDisabled(*record, *control)) continue;
        FocusControl(static_cast<int>(id));
        return;
    }
    // The first candidate was taken without its container; FocusControl refuses it when that
    // container is disabled, and the focus stays where it was.
    if (wrapTarget != 0) FocusControl(wrapTarget);
}

void SkinForm::FocusPreviousControl() {
    HWND window = window_;
    if (window != nullptr && IsWindow(window) && !IsWindowThread(window)) {
        RunOnWindowThread(window, [&] { FocusPreviousControl(); });
        return;
    }
    FormRecord* record = formRegistry.Find(window);
    if (record == nullptr) return;
    // Nothing focused: the walk starts past the last control, so the last candidate comes first.
    const long before = state_.focusedId > 0 ? state_.focusedId : record->controls.Size() + 1;
    int wrapTarget = 0;
    for (long id = record->controls.Size(); id >= 1; --id) {
        const ControlRecord* control = record->LiveControl(id);
        if (!IsCandidate(control)) continue;
        if (wrapTarget == 0) wrapTarget = static_cast<int>(id);
        if (id >= before) continue;
        if (ContainerDisabled(*record, *control)) continue;
        FocusControl(static_cast<int>(id));
        return;
    }
    if (wrapTarget != 0) FocusControl(wrapTarget);
}
