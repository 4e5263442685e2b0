#pragma once
// GDI+ start-up of the user-interface layer. GDI+ is started before the first window and never
// shut down; the layer start-up and the element initialiser start it when nothing has yet.

#include <windows.h>

// The token of the layer's own start (0 = GDI+ not started by the layer, or the start failed).
extern ULONG_PTR gdiplusStarted;
// The token of the most recent StartGdiplus.
extern ULONG_PTR gdiplusToken;

// Starts GDI+ with the given version (no debug callback, GDI+'s own background thread, external
// codecs allowed); answers the token, also kept in gdiplusToken (0 when the start failed).
ULONG_PTR StartGdiplus(UINT32 version = 1);

// Starts GDI+ when the layer has not started it yet; answers gdiplusStarted.
ULONG_PTR EnsureGdiplusStarted();
