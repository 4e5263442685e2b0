/*
 * Helpers the form layer shares. They cover child-window geometry, clipping a window DC around its
 * visible children, and calling a control's or form's message thunk on the form window's thread.
 * They also keep docked windows and the drop shadow with their form and refresh or repaint nested
 * children recursively. Record lookups all go through formRegistry.Find, so a window without a
 * form index is treated as no form.
 */
#include "skin/form/form_support.h"

#include <cstdint>

#include "platform/window_thread.h"
#include "skin/form/form_registry.h"
#include "skin/form/method_thunk.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"

namespace {

// Direct children in FindWindowExA order.
template <class Fn>
void ForEachChild(HWND window, Fn&& fn) {
    // With no class or title given, FindWindowExA walks every direct child; passing the previous
    // child continues the walk after it.
    for (HWND child = FindWindowExA(window, nullptr, nullptr, nullptr); child;
         child = FindWindowExA(window, child, nullptr, nullptr)) {
        fn(child);
    }
}

bool IsEmbeddedForm(HWND window) {
    return ReadWindowProperty(window, kEmbeddedFormProperty) == 1;
}

}  // namespace

// Answers 1 when a surface was there to delete and 0 for null, so callers can tell the two apart.
int DeleteDCIfSet(HDC surface) noexcept {
    if (!surface) return 0;
    DeleteSurface(surface);
    return 1;
}

int IsWindowShown(HWND window) noexcept {
    return IsWindowVisible(window) ? 1 : 0;
}

int HasTransparentStyle(HWND window) noexcept {
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0 ? 1 : 0;
}

// Subtracting the parent's client origin in screen coordinates from the child's window rectangle
// gives the child's place in the parent's client area. With the client origin at screen (100, 50)
// and the child's left at 130, the result's left is 30.
RECT ChildRectInParentClient(HWND child) noexcept {
    HWND parent = GetAncestor(child, GA_PARENT);
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    RECT rect{};
    GetWindowRect(child, &rect);
    return RECT{rect.left - origin.x, rect.top - origin.y, rect.right - origin.x, rect.bottom - origin.y};
}

HDC GetClippedWindowDC(HWND window, HDC dc) noexcept {
    // A DC obtained here with GetDC is the one answered, so the caller has to release it.
    if (!dc) dc = GetDC(window);
    ForEachChild(window, [dc](HWND child) {
        if (!IsWindowVisible(child)) return;
        RECT r = ChildRectInParentClient(child);
        // Parts above or left of the client origin are cut off, and an emptied rectangle stays
        // empty: (-10, 5, -3, 20) becomes (0, 5, 0, 20), which excludes nothing.
        if (r.left < 0) r.left = 0;
        if (r.top < 0) r.top = 0;
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    });
    return dc;
}

LRESULT ForwardToControl(int controlId, HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // A control lives on its form window's thread; from another thread the call is carried there,
    // and a window that is gone answers as no form does.
    if (window != nullptr && IsWindow(window) && !IsWindowThread(window)) {
        // Starts at 1, the answer given when there is no record or handler, and keeps that unless
        // the lambda sets it.
        LRESULT answer = 1;
        RunOnWindowThread(window, [&] { answer = ForwardToControl(controlId, window, message, wParam, lParam); });
        return answer;
    }
    FormRecord* record = formRegistry.Find(window);
    if (!record || controlId < 1) return 1;
    const Array1<MethodThunk>& handlers = record->Entries(ControlEntry::Message);
    // A slot the control list never reached, or one without a handler, has nobody to answer.
    if (controlId > handlers.Size() || handlers(controlId) == 0) return 1;
    // Message, wParam and lParam are narrowed to 32 bits for the thunk.
    return CallSubroutine(handlers(controlId),
                          {SubroutineArgument(window),
                           static_cast<std::int32_t>(message), static_cast<std::int32_t>(wParam),
                           static_cast<std::int32_t>(lParam)});
}

LRESULT CallFormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // A form's procedure runs on its window's thread; from another thread the call is carried
    // there, and a window that is gone answers as no form does.
    if (window != nullptr && IsWindow(window) && !IsWindowThread(window)) {
        // Starts at -1, the answer given when the window has no form record.
        LRESULT answer = -1;
        RunOnWindowThread(window, [&] { answer = CallFormProc(window, message, wParam, lParam); });
        return answer;
    }
    FormRecord* record = formRegistry.Find(window);
    if (!record) return -1;
    return CallSubroutine(record->windowProc,
                          {SubroutineArgument(window),
                           static_cast<std::int32_t>(message), static_cast<std::int32_t>(wParam),
                           static_cast<std::int32_t>(lParam)});
}

// A nonzero flag is the show/hide pass for WM_SHOWWINDOW; zero is the move pass.
void MoveDockedWindows(HWND window, int flag) noexcept {
    RECT formRect{};
    GetWindowRect(window, &formRect);
    if (ReadWindowProperty(window, kIsFormProperty) != 1) return;
    FormRecord* record = formRegistry.Find(window);
    if (!record) return;
    for (const auto& docked : record->dockedWindows) {
        if (!docked || !IsWindow(docked->window)) continue;
        if (flag != 0) {
            // WM_SHOWWINDOW arrives before the form's own visibility changes.
            const int coming = IsWindowShown(window) == 0 ? 1 : 0;
            // A form not yet visible is about to be shown, so docked windows are shown without
            // activation. Only windows whose state differs are touched.
            if (coming != IsWindowShown(docked->window)) ShowWindow(docked->window, coming ? SW_SHOWNA : SW_HIDE);
        } else {
            RECT own{};
            GetWindowRect(docked->window, &own);
            // Docked windows keep their size and sit at the form's top-left plus their offsets:
            // with the form at (200, 100) and offset (10, -20), the window goes to (210, 80).
            MoveWindow(docked->window, formRect.left + docked->xOffset, formRect.top + docked->yOffset,
                       own.right - own.left, own.bottom - own.top, TRUE);
        }
    }
}

void FollowDropShadow(HWND window, std::optional<bool> show) noexcept {
    HWND shadow = ReadWindowHandleProperty<HWND>(window, kShadowWindowProperty);
    if (!shadow) return;
    // A given show value only shows or hides the shadow; otherwise the shadow is moved.
    if (show) {
        ShowWindow(shadow, *show ? SW_SHOWNA : SW_HIDE);
        return;
    }
    const int width = static_cast<int>(ReadWindowProperty(shadow, kShadowWidthProperty));
    RECT rect{};
    GetWindowRect(window, &rect);
    // The shadow surrounds the window by its band width on every side: width 8 and a 100×50 window
    // at (10, 10) give a 116×66 shadow at (2, 2).
    MoveWindow(shadow, rect.left - width, rect.top - width, rect.right - rect.left + 2 * width,
               rect.bottom - rect.top + 2 * width, FALSE);
}

void NotifyEmbeddedForms(HWND window) noexcept {
    ForEachChild(window, [](HWND child) {
        // Only visible embedded forms are refreshed, and the recursion descends only into them.
        if (!IsWindowVisible(child) || !IsEmbeddedForm(child)) return;
        SendMessageA(child, ToMessage(ControlMessage::Refresh), 0, 0);
        NotifyEmbeddedForms(child);
    });
}

void RepaintChildWindows(HWND window, bool topLevelOnly) noexcept {
    ForEachChild(window, [topLevelOnly](HWND child) {
        if (!IsWindowVisible(child)) return;
        if (topLevelOnly && IsEmbeddedForm(child)) return;
        SendMessageA(child, WM_NCACTIVATE, 1, 0);
        InvalidateRect(child, nullptr, TRUE);
        // The recursive call passes no second argument, so topLevelOnly applies only to the first
        // level.
        RepaintChildWindows(child);
    });
}

std::int32_t HeldModifierKeys() noexcept {
    // A negative GetKeyState means the key is down. Ctrl adds 1, Shift 2 and Alt 4, so Ctrl+Alt
    // gives 5.
    return (GetKeyState(VK_CONTROL) < 0 ? 1 : 0) | (GetKeyState(VK_SHIFT) < 0 ? 2 : 0) |
           (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

void ReleaseMouseControl(HWND window) noexcept {
    // Callers pass form windows; only the lower bound of the index is checked.
    if (FormRecord* record = formRegistry.Find(window)) record->mouseHolder = 0;
}
