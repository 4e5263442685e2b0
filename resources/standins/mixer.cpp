// Stand-in for the driver package's mixer "duzavadav.exe": records that it was opened, and by
// which program, and ends.
#include "resources/standins/standin.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    standin::Log("mixer", "opened command-line=" + std::string(GetCommandLineA()));
    standin::Log("mixer", "folder=" + standin::CurrentFolder());
    standin::LogProcess("mixer");
    return 0;
}
