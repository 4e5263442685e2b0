#pragma once
// Surfaces holding a decoded image. Kept apart from surface.h so that code which only makes
// blank surfaces needs no GDI+.

#include <windows.h>

#include "platform/values.h"

// A new surface: the decoded image at its own pixel size when bytes are given (width and height
// are then ignored), else an empty surface of width x height. Bytes GDI+ cannot decode give a
// surface that keeps its stock bitmap, like any empty surface. The caller owns it.
HDC CreateBitmapDC(int width, int height, ByteView imageBytes);
