#pragma once
// Forms for the control tests: a shown layered or plain form whose first present is done, so a
// control's present reaches the screen, and reading the form's picture back.

#include <windows.h>

#include <gtest/gtest.h>

#include "skin/controls/skin_control.h"
#include "skin/form/form_compositor.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/method_thunk.h"
#include "skin/form/skin_form.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"
#include "tests/form/form_test_helpers.h"
#include "tests/form/surface_pixels.h"
#include "tests/support/test_support.h"

namespace control_test {

using form_test::PumpFor;
using surface_pixels::PixelAt;

// A shown form (white background) whose window goes with the object.
struct ShownForm {
    SkinForm form;
    HWND window = nullptr;
    explicit ShownForm(int layered = 1, int x = 40, int y = 40, int width = 200, int height = 120) {
        window = form.Create({.x = x, .y = y, .width = width, .height = height, .backgroundColour = 0xFFFFFF,
                              .layered = layered});
        EXPECT_NE(window, nullptr);
        form.Present();
        PumpFor(50);
        EXPECT_EQ(ReadWindowProperty(window, kFirstShowDoneProperty), 1);
    }
    ~ShownForm() {
        if (IsWindow(window)) DestroyWindow(window);
    }
    FormRecord& Record() { return *formRegistry.Find(window); }
    // The picture kept by the last composition.
    HDC Kept() const { return ReadWindowHandleProperty<HDC>(window, kComposedSurfaceProperty); }
};

// The form's whole picture composed now; the caller reads it and lets it go.
inline Surface ComposeNow(HWND window) {
    return Surface(ComposeWindowSurface(window));
}

// The screen's pixel as 0x00BBGGRR.
inline COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return pixel;
}

}  // namespace control_test
