#pragma once
// One shown 744 x 454 form (the installer window's size) that the control classes' tests share.
// Under Wine without a window manager, hiding or destroying a shown top-level window waits about
// two seconds for the window manager, so these tests make their form once and never take it
// down; each test destroys its own controls, which leaves the form as it found it (a white
// picture with no control).

#include "tests/controls/control_test_helpers.h"

namespace control_test {

inline ShownForm& SharedForm() {
    static ShownForm* form = [] {
        // The pointer stays off the form: a real mouse move would hover the tests' controls.
        SetCursorPos(0, 0);
        return new ShownForm(/*layered=*/1, 20, 20, 744, 454);
    }();
    return *form;
}

}  // namespace control_test
