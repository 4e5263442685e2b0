#pragma once
#include <windows.h>

#include "platform/values.h"

POINT CursorPosition();
// The window's whole rectangle as shown on screen, as the bytes of a 32-bit BMP file;
// empty when the window is gone or has no area.
Bytes ScreenshotWindow(HWND window);
