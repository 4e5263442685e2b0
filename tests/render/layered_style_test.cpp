/*
 * Checks SetLayeredStyle, ClearLayeredStyle and HasLayeredStyle on probe windows whose procedure
 * counts every extended-style write. It records each WM_STYLECHANGING for GWL_EXSTYLE.
 * SetLayeredStyle must write only when a needed bit is missing, while ClearLayeredStyle writes
 * exactly once even when the layered bit is already clear. A last test links the style to
 * presentation: a window shown through UpdateLayered keeps its presented surface while it stays
 * layered and loses it once the layered bit is cleared.
 */
#include "skin/render/layered_style.h"

#include <gtest/gtest.h>

#include "skin/render/surface.h"
#include "tests/support/test_support.h"

namespace {

UINT styleWrites = 0;
LRESULT CALLBACK StyleProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Each extended-style change sends WM_STYLECHANGING with GWL_EXSTYLE, so this counts writes,
    // including ones that change no bit.
    if (message == WM_STYLECHANGING && wParam == static_cast<WPARAM>(GWL_EXSTYLE)) ++styleWrites;
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeProbe(DWORD exStyle) {
    EXPECT_TRUE(RegisterTestWindowClass("VeroStyleProbe", StyleProbeProc));
    HWND window = CreateWindowExA(exStyle, "VeroStyleProbe", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(window, nullptr);
    return window;
}

DWORD ExStyle(HWND window) {
    return static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
}

struct LayeredStyleCase {
    const char* name;
    DWORD before;
    int clickThrough;
    DWORD after;
    UINT writes;
};

TEST(SetLayeredStyle, AddsWhatIsMissingAndWritesNothingOtherwise) {
    const LayeredStyleCase cases[] = {
        {"plain, no click-through", 0, 0, WS_EX_LAYERED, 1},
        {"plain, click-through", 0, 1, WS_EX_LAYERED | WS_EX_TRANSPARENT, 1},
        {"layered, click-through", WS_EX_LAYERED, 1, WS_EX_LAYERED | WS_EX_TRANSPARENT, 1},
        {"transparent, click-through", WS_EX_TRANSPARENT, 1, WS_EX_LAYERED | WS_EX_TRANSPARENT, 1},
        {"layered, no click-through", WS_EX_LAYERED, 0, WS_EX_LAYERED, 0},
        {"both, click-through", WS_EX_LAYERED | WS_EX_TRANSPARENT, 1, WS_EX_LAYERED | WS_EX_TRANSPARENT, 0},
    };
    for (const LayeredStyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = MakeProbe(c.before);
        ASSERT_NE(window, nullptr);
        // Reset after creation, so style changes made while the window is created are not counted.
        styleWrites = 0;
        // With click-through 1 both bits are needed; with 0 only the layered bit is. A write
        // happens only if one of them is missing, as the zero-write cases show.
        SetLayeredStyle(window, c.clickThrough);
        EXPECT_EQ(ExStyle(window) & (WS_EX_LAYERED | WS_EX_TRANSPARENT), c.after);
        EXPECT_EQ(styleWrites, c.writes);
        DestroyWindow(window);
    }
}

TEST(ClearLayeredStyle, RemovesOnlyTheLayeredBitAndWritesTheStyleBackEvenWithoutIt) {
    // before -> after; one write in every case.
    const DWORD cases[][2] = {
        {WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW, WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW},
        {WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        HWND window = MakeProbe(c[0]);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(HasLayeredStyle(window), (c[0] & WS_EX_LAYERED) != 0);
        styleWrites = 0;
        ClearLayeredStyle(window);
        EXPECT_EQ(ExStyle(window) & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW), c[1]);
        // The style is written back even when the layered bit was already clear, as in the
        // toolwindow-only case.
        EXPECT_EQ(styleWrites, 1u);
        EXPECT_FALSE(HasLayeredStyle(window));
        DestroyWindow(window);
    }
}

// A window that loses the layered bit shows no surface's picture any more; one that stays layered
// keeps showing it.
TEST(LayeredStyle, LosingTheLayeredBitForgetsTheSurfaceShown) {
    HWND window = MakeProbe(WS_EX_LAYERED);
    ASSERT_NE(window, nullptr);
    HDC surface = CreateBitmapDC(10, 10);
    // The window is layered from creation, so UpdateLayered can present the surface straight away.
    ASSERT_TRUE(UpdateLayered(window, surface));
    // Only WS_EX_TRANSPARENT is added here; the window stays layered.
    SetLayeredStyle(window, 1);
    EXPECT_EQ(PresentedSurface(window), surface) << "still layered: the picture stays";
    ClearLayeredStyle(window);
    EXPECT_EQ(PresentedSurface(window), nullptr);
    DeleteSurface(surface);
    DestroyWindow(window);
}

}  // namespace
