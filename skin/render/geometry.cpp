/*
 * Builds blend settings, moves window rectangles into another window's coordinates, and intersects
 * rectangles through GDI regions.
 */
#include "skin/render/geometry.h"

#include "skin/render/gdi_handles.h"

BLENDFUNCTION MakeBlendFunction(int alpha, BYTE format) noexcept {
    BLENDFUNCTION blend{};
    blend.BlendOp = AC_SRC_OVER;
    blend.BlendFlags = 0;
    // Only the low byte is used: an alpha of 300 gives 44, and 256 gives 0.
    blend.SourceConstantAlpha = static_cast<BYTE>(alpha & 0xFF);
    blend.AlphaFormat = format;
    return blend;
}

RECT WindowRectRelativeTo(HWND a, HWND b) noexcept {
    RECT ra{};
    RECT rb{};
    // A failed GetWindowRect leaves that rectangle at zero, so the result is then offset against
    // the origin.
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return RECT{ra.left - rb.left, ra.top - rb.top, ra.right - rb.left, ra.bottom - rb.top};
}

bool IntersectRects(const RECT& a, const RECT& b, RECT& out) noexcept {
    const Region first(CreateRectRgnIndirect(&a));
    const Region second(CreateRectRgnIndirect(&b));
    const Region both(CreateRectRgn(0, 0, 0, 0));
    // Only a SIMPLEREGION result counts. No overlap gives NULLREGION, and a failed region creation
    // also answers false; the three Region owners delete their regions on return.
    if (first && second && both && CombineRgn(both.get(), first.get(), second.get(), RGN_AND) == SIMPLEREGION) {
        GetRgnBox(both.get(), &out);
        return true;
    }
    return false;
}
