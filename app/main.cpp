#include <windows.h>

#include "app/start_window.h"
#include "platform/runtime.h"
#include "platform/runtime_forms.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    RuntimeInit();
    LoadWindow(StartWindowLayout(), {});
    RunMessageLoop();
    RunExitRoutine();
    return 0;
}
