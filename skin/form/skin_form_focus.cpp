// The form's keyboard focus among its windowless controls: the form window keeps the Win32 focus,
// the focused control is the form's own id.

#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"

int SkinForm::FocusControl(int id) {
    HWND window = window_;
    FormRecord* record = formRegistry.Find(window);
    if (record == nullptr || id < 1 || id > record->controls.Size()) return 0;
    const ControlRecord& control = *record->controls(id);
    if (control.focusable == 0) return 0;
    // Only a container's disabled state counts; the control's own flags are not looked at.
    const long container = control.containerId;
    if (container > 0 && container <= record->controls.Size() && record->controls(container)->disabled != 0) return 0;
    // A child window that had the keyboard focus gives it to the form; another application's
    // window keeps it.
    HWND focus = GetFocus();
    if (focus != window && focus != nullptr && GetParent(focus) == window) SetFocus(window);
    const int old = state_.focusedId;
    state_.focusedId = id;
    if (old > 0 && old != id) ForwardToControl(old, window, WM_KILLFOCUS, 0, 0);
    ForwardToControl(id, window, WM_SETFOCUS, 0, 0);
    return 1;
}
