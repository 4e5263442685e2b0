/*
 * Registers the loading-dialog window class and handles its destruction and dragging. Start-up
 * first starts GDI+ under a token local to this module, then registers the class with the
 * procedure below. On destruction the procedure releases whatever the creator stored in the
 * window's properties. On a left click it turns the click into a caption drag when the drag
 * property asks for it.
 */
#include "skin/render/load_dialog.h"

#include <objidl.h>
#include <gdiplus.h>

#include "gdip/gdip_base.h"
#include "platform/system_library.h"

namespace {

ULONG_PTR loadDialogGdiplusToken = 0;   // GDI+ is never shut down through it

BoundFunction<decltype(&Gdiplus::DllExports::GdipDisposeImage)> gdipDisposeImage("gdiplus.dll", "GdipDisposeImage");

HANDLE PropertyOf(HWND window, const char* name) { return GetPropA(window, name); }

}  // namespace

void RegisterLoadDialogClass() {
    GdiplusStartupWithVersion(loadDialogGdiplusToken, 1);

    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_HREDRAW | CS_VREDRAW;
    cls.lpfnWndProc = LoadDialogWindowProc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = kLoadDialogClass;
    RegisterClassExA(&cls);
}

int InitLoadDialogModule() {
    RegisterLoadDialogClass();
    return 0;
}

LRESULT CALLBACK LoadDialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        if (HANDLE thread = PropertyOf(window, "Tessel_Thread")) {
            TerminateThread(thread, 0);
            CloseHandle(thread);
        }
        if (HANDLE image = PropertyOf(window, "Tessel_Image"))
            gdipDisposeImage(static_cast<Gdiplus::GpImage*>(image));
        // Each resource is released only when its property is non-null; default processing still
        // follows.
        if (HANDLE stream = PropertyOf(window, "Tessel_Stream")) GlobalFree(stream);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONDOWN: {
        // Default handling runs first. Then, when the drag property is 1, releasing the capture
        // and sending WM_NCLBUTTONDOWN with HTCAPTION makes the system move the window as if its
        // caption were being dragged.
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        if (reinterpret_cast<UINT_PTR>(PropertyOf(window, "TesselHitMove")) == 1) {
            ReleaseCapture();
            SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        }
        return result;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
