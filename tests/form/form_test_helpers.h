#pragma once
// Small helpers the form tests share: window rectangles, the work area, pumping, released
// entry points and a form whose window goes with it.

#include <windows.h>

#include <gtest/gtest.h>

#include "skin/form/method_thunk.h"
#include "skin/form/skin_form.h"
#include "tests/support/test_support.h"

namespace form_test {

inline RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

inline RECT WorkArea() {
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

inline void PumpFor(DWORD ms) {
    PumpMessagesUntil([] { return false; }, ms);
}

// True once the entry point's pages are given back.
inline bool IsThunkReleased(MethodThunk thunk) {
    MEMORY_BASIC_INFORMATION info{};
    VirtualQuery(reinterpret_cast<void*>(thunk), &info, sizeof info);
    return info.State == MEM_FREE;
}

// A form whose window goes with the object.
struct FormWindow {
    SkinForm form;
    HWND window = nullptr;
    explicit FormWindow(const FormCreateOptions& options) {
        window = form.Create(options);
        EXPECT_NE(window, nullptr);
    }
    ~FormWindow() {
        if (IsWindow(window)) DestroyWindow(window);
    }
};

}  // namespace form_test
