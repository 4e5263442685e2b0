// Clicks the installer's window from outside as the mouse does: a move, a press and a release
// posted at a point of its client area. Usage: press_button <x> <y>. Exit code 0 when the window
// was found, 1 otherwise.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const int x = static_cast<int>(std::strtol(argv[1], nullptr, 10));
    const int y = static_cast<int>(std::strtol(argv[2], nullptr, 10));
    HWND window = FindWindowA("VeroStartWindow", nullptr);
    if (window == nullptr) return 1;
    const LPARAM at = MAKELPARAM(x, y);
    PostMessageA(window, WM_MOUSEMOVE, 0, at);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(window, WM_LBUTTONUP, 0, at);
    return 0;
}
