#include <windows.h>

#include "app/installer_window.h"
#include "platform/runtime.h"
#include "platform/runtime_forms.h"
#include "skin/controls/ui_startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    RuntimeInit();
    // Built after the runtime's set-up, so GDI+ loads with the program's folder out of the DLL
    // search path. Never freed: the install's threads may still call into the window's objects
    // after the message loop has returned, and they end with the process.
    auto* installer = new InstallerWindow();
    InitUiLayer();
    installer->Load();
    RunMessageLoop();
    EndProgram(0);
}
