// Stand-in for the system's sound control-panel applet "mmsys.cpl", for tests that put it on the
// search path of the rundll32 that opens the playback-devices page (Wine has no such applet).
// It records rundll32's command line and the cmd that started it (with the whole command cmd was
// given), then refuses to start, so rundll32 ends at once.
#include "resources/standins/standin.h"

#include <cpl.h>

extern "C" __declspec(dllexport) LONG APIENTRY CPlApplet(HWND, UINT message, LPARAM, LPARAM) {
    if (message != CPL_INIT) return 0;
    standin::Log("page", "opened command-line=" + std::string(GetCommandLineA()));
    standin::LogProcess("page");
    return 0;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
