// The least a program can do to show what the installer shows first: one 744x454 layered
// window at 50,50 holding an opaque picture. The benchmark times its start-up to the first
// picture beside the installer's and reads its idle CPU time; it runs until it is ended.

#include <windows.h>

#include <cstdint>

namespace {

constexpr int kLeft = 50;
constexpr int kTop = 50;
constexpr int kWidth = 744;
constexpr int kHeight = 454;
constexpr std::uint32_t kOpaqueGround = 0xFFECECEC;   // premultiplied ARGB

LRESULT CALLBACK MinimalProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void ShowPicture(HWND window) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        DeleteDC(memory);
        return;
    }
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = kOpaqueGround;
    HGDIOBJ old = SelectObject(memory, bitmap);
    POINT origin{0, 0};
    POINT place{kLeft, kTop};
    SIZE size{kWidth, kHeight};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(window, nullptr, &place, &size, memory, &origin, 0, &blend, ULW_ALPHA);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = MinimalProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    cls.lpszClassName = "VeroBenchMinimalLayered";
    if (!RegisterClassExA(&cls)) return 1;
    HWND window = CreateWindowExA(WS_EX_LAYERED, cls.lpszClassName, "", WS_POPUP, kLeft, kTop, kWidth, kHeight,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    ShowPicture(window);
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
