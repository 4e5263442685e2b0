/*
 * Sets, clears and tests WS_EX_LAYERED in a window's extended style. The window's remembered
 * presented surface is forgotten when the window newly turns layered, and every time the style is
 * cleared.
 */
#include "skin/render/layered_style.h"

#include "skin/render/surface.h"

void SetLayeredStyle(HWND window, int clickThrough) noexcept {
    const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
    const DWORD wanted = clickThrough != 0 ? (WS_EX_LAYERED | WS_EX_TRANSPARENT) : WS_EX_LAYERED;
    // Example: with click-through on a window that is layered but not transparent, only
    // WS_EX_TRANSPARENT is added. This never removes WS_EX_TRANSPARENT when click-through is 0.
    if ((style & wanted) == wanted) return;
    // A window that turns layered shows no picture yet.
    if ((style & WS_EX_LAYERED) == 0) ForgetPresentedSurface(window);
    SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(style | wanted));
}

void ClearLayeredStyle(HWND window) noexcept {
    const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
    // The picture it showed goes with the style.
    ForgetPresentedSurface(window);
    SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(style & ~static_cast<DWORD>(WS_EX_LAYERED)));
}

bool HasLayeredStyle(HWND window) noexcept {
    return (static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)) & WS_EX_LAYERED) != 0;
}
