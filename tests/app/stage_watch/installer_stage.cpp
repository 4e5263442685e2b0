// Watches the installer's window from outside, for tools/run: waits until the screen shows one
// stage of an install, keeps a picture of the whole screen as it showed that stage, and otherwise
// says in one line what the screen showed instead.
//
// Usage: installer_stage [--click] <stage> <seconds> [<picture.bmp>]
//   --click   first clicks the middle of the window's button place, as the mouse does
//   stage     ready        the install button and no bar
//             counting     the bar below 80 and a caption
//             installing   the bar from 80 to below 98 (the driver setup runs) and a caption
//             finished     the finish button and no bar
//             ended        no start-up window left
// Exit code 0 when the stage came; 1 when it did not come within the seconds (the line on standard
// output says what the screen showed last); 2 for a wrong call.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gdip/gdip_base.h"
#include "tests/app/installer_screen.h"

using namespace installer_program;

namespace {

constexpr DWORD kPollMs = 100;
// A steady stage is taken when two looks this far apart show the same window.
constexpr DWORD kSettleMs = 400;

// What the screen shows of the installer at one look.
struct Look {
    bool window = false;         // the start-up window is visible
    bool notice = false;         // the already-installed notice is visible
    bool drawn = false;          // the window's place is not mostly the screen's black
    bool installButton = false;  // the install button's face stands at the button's place
    bool finishButton = false;   // the finish button's face stands there
    int bar = -1;                // the bar's value shown, -1 without a bar
    bool caption = false;        // the label shows a text
    ScreenPicture screen;        // the whole screen
    ScreenPicture inWindow;      // the window's place
};

// The start-up window and the already-installed notice, of whichever process shows them.
WindowSearch StartWindow() { return {0, kStartWindowClass, {}, nullptr}; }
WindowSearch Notice() { return {0, {}, kNoticeTitle, nullptr}; }

RECT OnScreen(const RECT& area) {
    return {kWindowOnScreen.left + area.left, kWindowOnScreen.top + area.top, kWindowOnScreen.left + area.right,
            kWindowOnScreen.top + area.bottom};
}

Look TakeLook() {
    Look look;
    look.window = FindVisibleWindow(StartWindow()) != nullptr;
    look.notice = FindVisibleWindow(Notice()) != nullptr;
    look.screen = ReadScreenArea({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    look.inWindow = look.screen.Part(kWindowOnScreen);
    int black = 0;
    for (std::uint32_t pixel : look.inWindow.pixels)
        if ((pixel & 0xFFFFFF) == 0) ++black;
    look.drawn = black * 2 < static_cast<int>(look.inWindow.pixels.size());
    const ScreenPicture button = look.screen.Part(OnScreen(kButton));
    look.installButton = InstallButtonShown(button);
    look.finishButton = FinishButtonShown(button);
    look.bar = BarValueShown(look.screen.Part(OnScreen(kProgressBar)));
    look.caption = CaptionShown(look.screen.Part(OnScreen(kLabel)));
    return look;
}

std::string Describe(const Look& look) {
    if (!look.window) return look.notice ? "the already-installed notice" : "no installer window";
    if (!look.drawn) return "the window before its first picture";
    if (look.installButton) return "the install button";
    if (look.finishButton) return "the finish button";
    if (look.bar >= 0)
        return "the bar at " + std::to_string(look.bar) + (look.caption ? " with a caption" : " without a caption");
    return "the window with neither a button nor the bar";
}

struct Stage {
    const char* name;
    bool steady;  // shown still (not counting), so taken once it stands
    bool (*reached)(const Look&);
};

constexpr Stage kStages[] = {
    {"ready", true, [](const Look& l) { return l.window && l.installButton && l.bar < 0; }},
    {"counting", false, [](const Look& l) { return l.window && l.bar >= 0 && l.bar < 80 && l.caption; }},
    {"installing", true, [](const Look& l) { return l.window && l.bar >= 80 && l.bar < 98 && l.caption; }},
    {"finished", true, [](const Look& l) { return l.window && l.finishButton && l.bar < 0; }},
    {"ended", true, [](const Look& l) { return !l.window; }},
};

bool TimeLeft(DWORD start, DWORD seconds) { return GetTickCount() - start < seconds * 1000; }

}  // namespace

int main(int argc, char** argv) {
    int at = 1;
    const bool click = at < argc && std::strcmp(argv[at], "--click") == 0;
    if (click) ++at;
    if (argc - at < 2 || argc - at > 3) return 2;
    const Stage* stage = nullptr;
    for (const Stage& s : kStages)
        if (std::strcmp(argv[at], s.name) == 0) stage = &s;
    const DWORD seconds = std::strtoul(argv[at + 1], nullptr, 10);
    const char* picturePath = argc - at == 3 ? argv[at + 2] : nullptr;
    if (stage == nullptr || seconds == 0) return 2;

    ULONG_PTR token = 0;
    if (GdiplusStartupVersion1(token) != kGdipOk) {
        std::printf("GDI+ did not start\n");
        return 1;
    }
    const DWORD start = GetTickCount();
    if (click) {
        HWND window = FindVisibleWindow(StartWindow());
        while (window == nullptr && TimeLeft(start, seconds)) {
            Sleep(kPollMs);
            window = FindVisibleWindow(StartWindow());
        }
        if (window != nullptr) PostClick(window, kButtonCentre);
    }

    bool wasReached = false;
    ScreenPicture lastWindow;
    for (;;) {
        Look look = TakeLook();
        const bool reached = stage->reached(look);
        if (reached && (!stage->steady || (wasReached && look.inWindow == lastWindow))) {
            if (picturePath != nullptr && !look.screen.Save(picturePath)) {
                std::printf("%s reached, but its picture could not be written to %s\n", stage->name, picturePath);
                return 1;
            }
            return 0;
        }
        if (!TimeLeft(start, seconds)) {
            std::printf("%s not reached within %lu s: the screen showed %s\n", stage->name,
                        static_cast<unsigned long>(seconds), Describe(look).c_str());
            return 1;
        }
        wasReached = reached;
        lastWindow = std::move(look.inWindow);
        Sleep(stage->steady ? kSettleMs : kPollMs);
    }
}
