#include <windows.h>

#include <utility>

#include "app/start_window.h"
#include "platform/runtime.h"
#include "platform/runtime_forms.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/ui_startup.h"
#include "skin/form/skin_form.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    RuntimeInit();
    // Built after the runtime's set-up, so GDI+ loads with the program's folder out of the DLL
    // search path; it outlives the message loop and so every window of the form.
    SkinForm mainForm;
    SkinButton installButton;
    InitUiLayer();
    WindowEvents events;
    events.created = [&](LoadedWindow& start) {
        AttachInstallerForm(mainForm, WindowHandle(start));
        CreateInstallButton(installButton, WindowHandle(start), ReadUnitProperty(start, UnitProperty::Width));
    };
    LoadWindow(StartWindowLayout(), std::move(events));
    RunMessageLoop();
    EndProgram(0);
}
