/*
 * Holds the user-interface layer's class icon, null until set, and registers each window class
 * with the same styles, arrow cursor, button-face brush and that icon.
 */
#include "skin/render/window_class.h"

HICON uiClassIcon = nullptr;

int RegisterWindowClass(const Text& className, WNDPROC procedure) noexcept {
    static_assert(sizeof(WNDCLASSEXA) == 48, "the 32-bit class record");
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    cls.lpfnWndProc = procedure;
    cls.cbClsExtra = 0;
    cls.cbWndExtra = 0;
    cls.hInstance = GetModuleHandleA(nullptr);
    // The icon is read only when a class is registered, so setting uiClassIcon afterwards leaves
    // classes already registered without it.
    cls.hIcon = uiClassIcon;
    cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszMenuName = "";
    cls.lpszClassName = className.c_str();   // the system keeps its own copy
    cls.hIconSm = nullptr;
    return RegisterClassExA(&cls) != 0 ? 1 : 0;
}
