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

#include <memory>
#include <utility>
#include <vector>

#include "app/installer_texts.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "tests/app/install_world.h"
#include "tests/app/installer_screen.h"
#include "tests/support/test_support.h"

namespace installer_program {

// Bounds of the stages of a run, a few times what each takes where 32-bit code runs emulated: the
// window's first picture, the install from the click to the setup's end, and what follows a click
// or a close (a picture, a program started, the program's end).
constexpr DWORD kStartTimeoutMs = 30000;
constexpr DWORD kInstallTimeoutMs = 30000;
constexpr DWORD kEndTimeoutMs = 20000;
// The notice of an installed package closes itself after its countdown.
constexpr DWORD kNoticeCountdownMs = 10000;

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

}  // namespace installer_program

class InstallerProgram : public ::testing::Test {
protected:
    using Environment = std::vector<std::pair<const char*, Text>>;

    void SetUp() override {
        if (!VERO_DRIVER_SETUP_IS_STANDIN || !VERO_RUNTIME_REDIST_IS_STANDIN)
            GTEST_SKIP() << "real payloads are embedded";
        ASSERT_TRUE(productKeys_.Removed());
    }
    void TearDown() override {
        process_.End();   // with the programs it started
        RemoveFile(installer_program::DriverSetupFile());
        RemoveFile(installer_program::RuntimeFile());
    }

    // Starts the installer with the stand-in setup's scenario and further environment of its own.
    void Start(const Text& scenario, const Environment& environment = {}) {
        EnvironmentOverride scenarioVar("VERO_SETUP_SCENARIO", scenario);
        std::vector<std::unique_ptr<EnvironmentOverride>> overrides;
        for (const auto& [name, value] : environment)
            overrides.push_back(std::make_unique<EnvironmentOverride>(name, value));
        process_ = StartProcess(installer_program::InstallerProgramPath(), "");
        ASSERT_NE(process_.get(), nullptr);
    }
    // The start-up window once it is on screen; null when the program ended first or never showed it.
    HWND WaitForWindow() { return WaitForVisibleWindow(installer_program::kStartWindowClass, {}); }
    // A visible window of the program: of the class, or (with no class) whose title begins with the text.
    HWND WaitForVisibleWindow(const Text& className, const Text& titlePrefix) {
        const installer_program::WindowSearch search{GetProcessId(process_.get()), className, titlePrefix, nullptr};
        HWND found = nullptr;
        PumpMessagesUntil(
            [&] {
                found = installer_program::FindVisibleWindow(search);
                return found != nullptr || Ended(0);
            },
            installer_program::kStartTimeoutMs);
        return found;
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
    static void ClickAt(HWND window, POINT at) { installer_program::PostClick(window, at); }
    static void ClickButton(HWND window) { ClickAt(window, installer_program::kButtonCentre); }

    InstallWorld world_;
    RuntimeProductKeys productKeys_;
    StartedProgram process_;
};
