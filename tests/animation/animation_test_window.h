#pragma once
// A real window for the animation tests: a visible borderless popup at a given place, marked as
// a form of the layer or not, layered or plain, with a composer that hands the animations a
// picture of known pixels (left half red, right half blue, opaque).

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "skin/render/gdi_handles.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"
#include "tests/support/test_support.h"

namespace animation_test {

constexpr std::uint32_t kLeftColour = 0xFFFF0000;    // premultiplied 0xAARRGGBB
constexpr std::uint32_t kRightColour = 0xFF0000FF;

// How many pictures the composer made (each is the caller's to delete).
inline int composed = 0;

// A premultiplied pixel of a test picture of width x height, with y counted from the top.
using PicturePixel = std::uint32_t (*)(int x, int y, int width, int height);

// A picture of the window's client size painted pixel by pixel, counted as composed.
inline HDC PaintTestPicture(HWND window, PicturePixel pixel) {
    ++composed;
    RECT client{};
    GetClientRect(window, &client);
    HDC surface = CreateBitmapDC(client.right, client.bottom);
    GdiFlush();
    DIBSECTION dib{};
    if (GetObjectA(GetCurrentObject(surface, OBJ_BITMAP), sizeof dib, &dib) == sizeof dib) {
        auto* bits = static_cast<std::uint32_t*>(dib.dsBm.bmBits);
        for (int y = 0; y < client.bottom; ++y)   // bottom-up rows
            for (int x = 0; x < client.right; ++x)
                bits[(client.bottom - 1 - y) * client.right + x] = pixel(x, y, client.right, client.bottom);
    }
    return surface;
}

inline HDC ComposeTestPicture(HWND window) {
    return PaintTestPicture(window, [](int x, int, int width, int) {
        return x < width / 2 ? kLeftColour : kRightColour;
    });
}

inline LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Where the test window goes and what it is.
struct TestWindowOptions {
    int x = 50, y = 50, width = 744, height = 454;
    bool form = true;
    bool layered = true;
    bool visible = true;
};

// The window goes with the object (unless a test destroyed it already).
class TestWindow {
public:
    explicit TestWindow(const TestWindowOptions& options = {}) {
        EXPECT_TRUE(RegisterTestWindowClass("VeroAnimationProbe", TestWindowProc));
        handle_ = CreateWindowExA(options.layered ? WS_EX_LAYERED | WS_EX_TOOLWINDOW : WS_EX_TOOLWINDOW,
                                  "VeroAnimationProbe", "", WS_POPUP, options.x, options.y, options.width, options.height,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(handle_, nullptr);
        if (options.form) WriteWindowProperty(handle_, kFormMarkProperty, 1);
        if (options.visible) ShowWindow(handle_, SW_SHOWNOACTIVATE);
    }
    ~TestWindow() {
        if (IsWindow(handle_)) DestroyWindow(handle_);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND get() const { return handle_; }
    RECT Rect() const {
        RECT rect{};
        GetWindowRect(handle_, &rect);
        return rect;
    }
    DWORD ExStyle() const { return static_cast<DWORD>(GetWindowLongA(handle_, GWL_EXSTYLE)); }

private:
    HWND handle_ = nullptr;
};

// Live surfaces and GDI objects, taken before an animation and compared after it.
struct ResourceCounts {
    int surfaces = LiveSurfaceCount();
    int gdiObjects = LiveGdiObjectCount();
    DWORD processGdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);   // 0 under Wine
};

inline void ExpectCountsBack(const ResourceCounts& before) {
    const ResourceCounts after;
    EXPECT_EQ(after.surfaces, before.surfaces) << "surfaces";
    EXPECT_EQ(after.gdiObjects, before.gdiObjects) << "GDI objects held by owners";
    EXPECT_EQ(after.processGdi, before.processGdi) << "GDI objects of the process";
}

}  // namespace animation_test
