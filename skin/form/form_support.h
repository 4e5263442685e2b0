#pragma once
// Small routines the form window procedure and the rest of the layer share. Each takes window
// handles and finds a form's record through the process registry (window property "Fc_lbID");
// a window without a valid index counts as no form.

#include <windows.h>

#include <cstdint>
#include <optional>

#include "skin/form/form_properties.h"
#include "skin/private_messages.h"

// Deletes a memory surface (its DC and bitmap) and answers 1; answers 0 for a null handle.
int DeleteDCIfSet(HDC surface) noexcept;

// IsWindowVisible as 0 or 1.
int IsWindowShown(HWND window) noexcept;

// 1 when the window's extended style holds WS_EX_TRANSPARENT.
int HasTransparentStyle(HWND window) noexcept;

// The child's window rectangle in the client coordinates of its parent.
RECT ChildRectInParentClient(HWND child) noexcept;

// The given DC, or GetDC of the window when none is given (the caller then releases it), with the
// rectangle of every visible direct child window excluded from its clip. A child reaching left of
// or above the client area is clipped from 0; an inverted rectangle is clipped as an empty one.
HDC GetClippedWindowDC(HWND window, HDC dc = nullptr) noexcept;

// Delivers a window message to one windowless control of the form: calls the control's message
// entry point directly on the form window's thread (a call from another thread is carried there) with (window, message, wParam, lParam) and answers
// the control's result (0 = consumed). Answers 1 without calling anything for a window that is no
// form, a control id below 1, or a control without a message entry point.
LRESULT ForwardToControl(int controlId, HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// Calls the form's window procedure directly on the calling thread; -1 for a window that is no form.
LRESULT CallFormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// Flag non-zero (on WM_SHOWWINDOW, before the form's visibility changes): the docked windows take
// the form's coming visibility. Flag 0: they move with the form, keeping their offsets.
void MoveDockedWindows(HWND window, int flag) noexcept;

// Show given: the form's drop-shadow window is shown without activation (true) or hidden (false).
// Not given: the shadow is placed around the form, grown by its width on every side.
void FollowDropShadow(HWND window, std::optional<bool> show = std::nullopt) noexcept;

// Sends Refresh to every visible embedded form among the window's children, recursively.
void NotifyEmbeddedForms(HWND window) noexcept;

// Repaints the visible child windows recursively; with the flag, embedded forms at the first
// level are left out.
void RepaintChildWindows(HWND window, bool topLevelOnly = false) noexcept;

// The modifier keys held at the time of handling, as user events get them: Ctrl 1 | Shift 2 | Alt 4.
std::int32_t HeldModifierKeys() noexcept;

// The form's control holding the mouse := none.
void ReleaseMouseControl(HWND window) noexcept;
