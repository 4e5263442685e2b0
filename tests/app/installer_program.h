#pragma once
// The real installer program under Wine with the stand-in payloads, in a private world of folders
// (install_world.h), driven as a user drives it: mouse messages posted to the window at a button's
// place, the window's close request, the screen read back at the window's place.
//
// The fixture starts one installer per test and ends it at tear-down if it still runs; the setup
// programs the installer writes into the real application-data folder are removed then too.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/installer_texts.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "tests/app/install_world.h"
#include "tests/support/test_support.h"

namespace installer_program {

// The start-up window's place on the screen, and places inside it (window coordinates): the install
// and finish buttons share one place (253 x 62 at 246, 320), the progress bar lies across it
// (722 x 17 at 10, 350); the title bar ends 1 pixel inside the right edge with the 28-pixel minimize
// button and the 42-pixel close button (at 701, 1, 21 high).
constexpr RECT kWindowOnScreen{50, 50, 50 + 744, 50 + 454};
constexpr RECT kButton{246, 320, 246 + 253, 320 + 62};
constexpr RECT kProgressBar{10, 350, 10 + 722, 350 + 17};
constexpr POINT kButtonCentre{246 + 126, 320 + 31};
constexpr POINT kTitleCloseButton{701 + 21, 1 + 10};

constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kInstallTimeoutMs = 180000;
constexpr DWORD kEndTimeoutMs = 60000;

inline Text InstallerProgramPath() { return TestExeFolder() + "..\\..\\app\\VeroInstaller.exe"; }
inline Text StandinFolder() { return TestExeFolder() + "..\\..\\resources\\standins\\"; }

// The user's application-data folder, where the installer writes its setup programs.
inline Text AppDataFolder() {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return Text(path) + "\\";
}
inline Text DriverSetupFile() { return AppDataFolder() + installer_text::kDriverSetupProgram; }
inline Text RuntimeFile() { return AppDataFolder() + installer_text::kRuntimeProgram; }

// A visible top-level window of the process: of the given class, or whose title begins with the text.
struct WindowSearch {
    DWORD process = 0;
    Text className;
    Text titlePrefix;
    HWND found = nullptr;
};

inline BOOL CALLBACK MatchWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || !IsWindowVisible(window)) return TRUE;
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    const bool matches = search->className.empty() ? Text(title).rfind(search->titlePrefix, 0) == 0
                                                   : Text(className) == search->className;
    if (!matches) return TRUE;
    search->found = window;
    return FALSE;
}

// Pixels of a screen area (0x00RRGGBB, top-down rows). Xvfb shows a layered window's picture over
// black, so only opaque colours and differences are compared.
struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
    // How many pixels differ from the same place of `other` (same size).
    int Differences(const ScreenPicture& other) const {
        int count = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            if ((pixels[i] & 0xFFFFFF) != (other.pixels[i] & 0xFFFFFF)) ++count;
        return count;
    }
    // Some pixel shows the screen's black, as where no window has drawn yet.
    bool HasBlack() const {
        return std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; });
    }
    bool operator==(const ScreenPicture& other) const {
        return width == other.width && height == other.height && Differences(other) == 0;
    }
    // Writes the picture as a 32-bit bitmap file, so a failed check can be looked at.
    bool Save(const Text& path) const {
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = -height;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        const DWORD bits = static_cast<DWORD>(pixels.size() * sizeof(std::uint32_t));
        BITMAPFILEHEADER file{};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof header;
        file.bfSize = file.bfOffBits + bits;
        FileHandle out(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out) return false;
        DWORD written = 0;
        return WriteFile(out.get(), &file, sizeof file, &written, nullptr) &&
               WriteFile(out.get(), &header, sizeof header, &written, nullptr) &&
               WriteFile(out.get(), pixels.data(), bits, &written, nullptr) && written == bits;
    }
};

// The screen at an area given in the start-up window's coordinates.
inline ScreenPicture ReadWindowArea(const RECT& area) {
    ScreenPicture picture;
    picture.width = area.right - area.left;
    picture.height = area.bottom - area.top;
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, picture.width, picture.height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, kWindowOnScreen.left + area.left,
           kWindowOnScreen.top + area.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(picture.height), picture.pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

}  // namespace installer_program

class InstallerProgram : public ::testing::Test {
protected:
    using Environment = std::vector<std::pair<const char*, Text>>;

    void SetUp() override {
        if (!VERO_DRIVER_SETUP_IS_STANDIN || !VERO_RUNTIME_REDIST_IS_STANDIN)
            GTEST_SKIP() << "real payloads are embedded";
        if (RuntimeProductKeys::AnyThere()) GTEST_SKIP() << "the runtime is registered on this machine";
    }
    void TearDown() override {
        if (process_.get() != nullptr && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.get(), 1);
            WaitForSingleObject(process_.get(), installer_program::kEndTimeoutMs);
        }
        RemoveFile(installer_program::DriverSetupFile());
        RemoveFile(installer_program::RuntimeFile());
    }

    // Starts the installer with the stand-in setup's scenario and further environment of its own.
    void Start(const Text& scenario, const Environment& environment = {}) {
        EnvironmentOverride scenarioVar("VERO_SETUP_SCENARIO", scenario);
        std::vector<std::unique_ptr<EnvironmentOverride>> overrides;
        for (const auto& [name, value] : environment)
            overrides.push_back(std::make_unique<EnvironmentOverride>(name, value));
        process_.reset(StartProcess(installer_program::InstallerProgramPath(), ""));
        ASSERT_NE(process_.get(), nullptr);
    }
    // The start-up window once it is on screen; null when the program ended first or never showed it.
    HWND WaitForWindow() { return WaitForVisibleWindow("VeroStartWindow", {}); }
    // A visible window of the program: of the class, or (with no class) whose title begins with the text.
    HWND WaitForVisibleWindow(const Text& className, const Text& titlePrefix) {
        installer_program::WindowSearch search{GetProcessId(process_.get()), className, titlePrefix, nullptr};
        PumpMessagesUntil(
            [&] {
                EnumWindows(&installer_program::MatchWindow, reinterpret_cast<LPARAM>(&search));
                return search.found != nullptr || Ended(0);
            },
            installer_program::kStartTimeoutMs);
        return search.found;
    }
    // Waits until the stand-ins' log holds `text` `count` times; gives up early when the program ended
    // and the log still lacks it.
    bool LogShows(const Text& text, DWORD timeoutMs, int count = 1) {
        const auto shows = [&] { return InstallWorld::Occurrences(world_.Log(), text) >= count; };
        PumpMessagesUntil([&] { return shows() || Ended(0); }, timeoutMs);
        return shows() || world_.WaitForLog(text, 2000, count);
    }
    bool Ended(DWORD timeoutMs) {
        return PumpMessagesUntil([&] { return WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0; }, timeoutMs);
    }
    // A left click at a place of the window, as the mouse delivers it.
    static void ClickAt(HWND window, POINT at) {
        const LPARAM where = MAKELPARAM(at.x, at.y);
        PostMessageA(window, WM_MOUSEMOVE, 0, where);
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
        PostMessageA(window, WM_LBUTTONUP, 0, where);
    }
    static void ClickButton(HWND window) { ClickAt(window, installer_program::kButtonCentre); }

    InstallWorld world_;
    RuntimeProductKeys productKeys_;
    Handle process_;
};
