#pragma once
// Small helpers the form tests share: window rectangles, the work area (read, and set for a
// while), pumping, released entry points and a form whose window goes with it.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "skin/form/form_registry.h"
#include "skin/form/method_thunk.h"
#include "skin/form/skin_form.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/surface.h"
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

// Sets the desktop work area for the life of the object and puts the old one back.
class WorkAreaOverride {
public:
    explicit WorkAreaOverride(RECT area) : old_(WorkArea()) {
        SystemParametersInfoA(SPI_SETWORKAREA, 0, &area, 0);
    }
    ~WorkAreaOverride() { SystemParametersInfoA(SPI_SETWORKAREA, 0, &old_, 0); }

private:
    RECT old_;
};

inline void PumpFor(DWORD ms) {
    PumpMessagesUntil([] { return false; }, ms);
}

// True once the entry point's pages are given back.
inline bool IsThunkReleased(MethodThunk thunk) {
    MEMORY_BASIC_INFORMATION info{};
    VirtualQuery(reinterpret_cast<void*>(thunk), &info, sizeof info);
    return info.State == MEM_FREE;
}

// Appends a visible control slot to a form's record, which takes the surface; its id is its
// 1-based place in the list.
inline ControlRecord& AppendControl(FormRecord& record, RECT rect, HDC surface = nullptr, int visible = 1) {
    auto slot = std::make_unique<ControlRecord>();
    slot->id = static_cast<std::int32_t>(record.controls.Size() + 1);
    slot->rect = rect;
    slot->surface = Surface(surface);   // the record owns it from here
    slot->visible = visible;
    return *record.controls.Append(std::move(slot));
}

// What the layer holds alive: surfaces, GDI objects in owners and thunks (Wine's GetGuiResources
// answers 0, so the layer counts). A fixture takes it when a test starts and expects it back when
// the test ends, so a test that leaks one fails.
struct LiveResources {
    int surfaces = LiveSurfaceCount();
    int gdiObjects = LiveGdiObjectCount();
    int thunks = LiveThunkCount();

    void ExpectUnchanged() const {
        EXPECT_EQ(LiveSurfaceCount(), surfaces) << "every surface made is deleted";
        EXPECT_EQ(LiveGdiObjectCount(), gdiObjects) << "every GDI object made is deleted";
        EXPECT_EQ(LiveThunkCount(), thunks) << "every thunk made is freed";
    }
};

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
