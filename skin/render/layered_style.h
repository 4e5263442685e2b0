#pragma once
// The WS_EX_LAYERED bit of a window's extended style: a layered window shows the picture handed
// to UpdateLayeredWindow; a plain one paints itself. Forms switch between the two, and the show
// and close animations lend a plain form the layered style while their frames play.

#include <windows.h>

// Adds WS_EX_LAYERED (and with click-through WS_EX_TRANSPARENT) when missing; writes nothing
// when the style already has them.
void SetLayeredStyle(HWND window, int clickThrough = 0) noexcept;
// Writes the extended style with WS_EX_LAYERED removed (always writes).
void ClearLayeredStyle(HWND window) noexcept;
// True when the window's extended style holds WS_EX_LAYERED.
bool HasLayeredStyle(HWND window) noexcept;
