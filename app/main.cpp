#include <windows.h>

#include "app/installer_window.h"
#include "app/start_window.h"
#include "platform/runtime.h"
#include "platform/runtime_forms.h"
#include "skin/controls/ui_startup.h"
#include "skin/render/load_dialog.h"

namespace {
// Held by the running copy for its user session.
constexpr wchar_t kOnlyCopyName[] = L"Local\\VeroInstaller.Running";
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Before anything else: a second copy would remove the first one's payloads and result file at
    // its start and could run a second setup beside it. It shows the first copy instead and ends
    // without touching a file.
    if (!ClaimOnlyCopy(kOnlyCopyName)) {
        BringOtherCopyToFront(StartWindowLayout().className.c_str());
        EndProgram(0);
    }
    RuntimeInit();
    // Built after the runtime's set-up, so GDI+ loads with the program's folder out of the DLL
    // search path. Never freed: the install's threads may still call into the window's objects
    // after the message loop has returned, and they end with the process.
    auto* installer = new InstallerWindow();
    InitUiLayer();
    InitLoadDialogModule();
    installer->Load();
    RunMessageLoop();
    EndProgram(0);
}
