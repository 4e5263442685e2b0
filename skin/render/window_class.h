#pragma once
// Window classes of the user-interface layer: every class the layer registers (the drop-shadow
// class at start-up, one class per created form) carries the same styles, cursor, background
// brush and the layer's class icon.

#include <windows.h>

#include "platform/values.h"

// The 16x16 class icon of every class registered below; null when no icon resource loaded.
extern HICON uiClassIcon;

// Registers `className` with `procedure`: CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, no extra bytes,
// the program's module, `uiClassIcon`, the arrow cursor, the button-face brush, an empty menu
// name and no small icon. Answers 1 when the system registered it, 0 when it refused (a name
// already registered by this module, for one).
int RegisterWindowClass(const Text& className, WNDPROC procedure) noexcept;
