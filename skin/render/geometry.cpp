#include "skin/render/geometry.h"

BLENDFUNCTION MakeBlendFunction(int alpha, BYTE format) noexcept {
    BLENDFUNCTION blend{};
    blend.BlendOp = AC_SRC_OVER;
    blend.BlendFlags = 0;
    blend.SourceConstantAlpha = static_cast<BYTE>(alpha & 0xFF);
    blend.AlphaFormat = format;
    return blend;
}

RECT WindowRectRelativeTo(HWND a, HWND b) noexcept {
    RECT ra{};
    RECT rb{};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return RECT{ra.left - rb.left, ra.top - rb.top, ra.right - rb.left, ra.bottom - rb.top};
}

bool IntersectRects(const RECT& a, const RECT& b, RECT& out) noexcept {
    HRGN first = CreateRectRgnIndirect(&a);
    HRGN second = CreateRectRgnIndirect(&b);
    HRGN both = CreateRectRgn(0, 0, 0, 0);
    bool overlap = false;
    if (first && second && both && CombineRgn(both, first, second, RGN_AND) == SIMPLEREGION) {
        GetRgnBox(both, &out);
        overlap = true;
    }
    if (both) DeleteObject(both);
    if (second) DeleteObject(second);
    if (first) DeleteObject(first);
    return overlap;
}
