/*
 * Starts GDI+ for the layer. StartGdiplus records every token in gdiplusToken, while
 * EnsureGdiplusStarted starts GDI+ only while gdiplusStarted is still 0.
 */
#include "skin/render/gdiplus_startup.h"

#include "gdip/gdip_base.h"

ULONG_PTR gdiplusStarted = 0;
ULONG_PTR gdiplusToken = 0;

ULONG_PTR StartGdiplus(UINT32 version) {
    ULONG_PTR token = 0;
    GdiplusStartupWithVersion(token, version);   // a failed start leaves the token 0
    gdiplusToken = token;
    return token;
}

ULONG_PTR EnsureGdiplusStarted() {
    // A failed start leaves gdiplusStarted at 0, so the next call tries again.
    if (gdiplusStarted == 0) gdiplusStarted = StartGdiplus();
    return gdiplusStarted;
}
