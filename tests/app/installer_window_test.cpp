// The real installer program under Wine with the stand-in payloads, in a private world of
// folders, driven as a user drives it: clicks posted to the window at the buttons' place and the
// window's close request; an installed mixer ends it by itself.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "app/installer_texts.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "tests/app/install_world.h"
#include "tests/support/test_support.h"

namespace {

// The install and finish buttons share one place: 253 x 62 at (246, 320) of the 744-pixel window.
constexpr POINT kButtonCentre{246 + 126, 320 + 31};
constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kInstallTimeoutMs = 180000;
constexpr DWORD kEndTimeoutMs = 60000;

Text InstallerProgramPath() { return TestExeFolder() + "..\\..\\app\\VeroInstaller.exe"; }

Text AppDataFolder() {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return Text(path) + "\\";
}

struct WindowSearch {
    DWORD process = 0;
    HWND found = nullptr;
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (process == search->process && Text(className) == "VeroStartWindow" && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible window of the process whose title begins with the given text.
struct TitleSearch {
    DWORD process = 0;
    Text titlePrefix;
    HWND found = nullptr;
};

BOOL CALLBACK FindTitledWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<TitleSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    if (process == search->process && IsWindowVisible(window) && Text(title).rfind(search->titlePrefix, 0) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

class InstallerProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!VERO_DRIVER_SETUP_IS_STANDIN || !VERO_RUNTIME_REDIST_IS_STANDIN)
            GTEST_SKIP() << "real payloads are embedded";
        if (RuntimeProductKeys::AnyThere()) GTEST_SKIP() << "the runtime is registered on this machine";
    }
    void TearDown() override {
        if (process_.get() != nullptr && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.get(), 1);
    }

    void Start(const Text& scenario) {
        EnvironmentOverride scenarioVar("VERO_SETUP_SCENARIO", scenario);
        process_.reset(StartProcess(InstallerProgramPath(), ""));
        ASSERT_NE(process_.get(), nullptr);
    }
    HWND WaitForWindow() {
        WindowSearch search{GetProcessId(process_.get())};
        PumpMessagesUntil(
            [&] {
                EnumWindows(&FindProcessWindow, reinterpret_cast<LPARAM>(&search));
                return search.found != nullptr || Ended(0);
            },
            kStartTimeoutMs);
        return search.found;
    }
    bool Ended(DWORD timeoutMs) {
        return PumpMessagesUntil([&] { return WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0; }, timeoutMs);
    }
    // A left click at the buttons' place, as the mouse delivers it.
    static void ClickButton(HWND window) {
        const LPARAM at = MAKELPARAM(kButtonCentre.x, kButtonCentre.y);
        PostMessageA(window, WM_MOUSEMOVE, 0, at);
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(window, WM_LBUTTONUP, 0, at);
    }

    InstallWorld world_;
    RuntimeProductKeys productKeys_;
    Handle process_;
};

TEST_F(InstallerProgram, InstallsTheCardAndOpensMixerPageAndPresetOnFinish) {
    PresetAssociation presets(world_.Paths().MixerProgram());
    Start("success-dev0008");
    HWND window = WaitForWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Ended(2000)) << "the ready window waits for the user";

    ClickButton(window);
    ASSERT_TRUE(world_.WaitForLog("setup: exit=0", kInstallTimeoutMs)) << world_.Log();
    EXPECT_TRUE(world_.WaitForLog("redist: command-line=", kEndTimeoutMs))
        << "the runtime was not registered, so it is installed\n" << world_.Log();
    EXPECT_NE(world_.Log().find(" /q"), Text::npos) << world_.Log();
    EXPECT_TRUE(FileExists(world_.temp + ".ini"));

    // The finish button shows once the result file has been read; the program stays open for it.
    EXPECT_FALSE(Ended(5000));
    ClickButton(window);
    ASSERT_TRUE(world_.WaitForLog("mixer: opened", kEndTimeoutMs)) << world_.Log();
    EXPECT_TRUE(Ended(kEndTimeoutMs)) << "the finish click ends the program";
    EXPECT_TRUE(FileExists(AppDataFolder() + installer_text::kDriverSetupProgram)) << "setup programs stay";
    EXPECT_TRUE(FileExists(world_.temp + ".ini")) << "the result file stays";
    RemoveFile(AppDataFolder() + installer_text::kDriverSetupProgram);
    RemoveFile(AppDataFolder() + installer_text::kRuntimeProgram);
}

TEST_F(InstallerProgram, AFailedSetupLeavesTheWindowOpenWithoutFinishAndClosesCleanly) {
    Start("failure");
    HWND window = WaitForWindow();
    ASSERT_NE(window, nullptr);
    ClickButton(window);
    ASSERT_TRUE(world_.WaitForLog("setup: exit=1", kInstallTimeoutMs)) << world_.Log();
    EXPECT_FALSE(Ended(5000)) << "a failure keeps the window with its text";
    ClickButton(window);   // no finish button is there to take it

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Ended(kEndTimeoutMs)) << "the close request ends the program";
    EXPECT_EQ(world_.Log().find("mixer: opened"), Text::npos);
    EXPECT_FALSE(FileExists(world_.temp + ".ini")) << "the close removes the result file";
    EXPECT_FALSE(FileExists(AppDataFolder() + installer_text::kDriverSetupProgram));
    EXPECT_FALSE(FileExists(AppDataFolder() + installer_text::kRuntimeProgram));
}

TEST_F(InstallerProgram, ClosingTheReadyWindowRemovesTheWrittenPayloadsAndEnds) {
    Start("success");
    HWND window = WaitForWindow();
    ASSERT_NE(window, nullptr);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Ended(kEndTimeoutMs));
    EXPECT_FALSE(FileExists(AppDataFolder() + installer_text::kDriverSetupProgram));
    EXPECT_EQ(world_.Log().find("setup: "), Text::npos) << "nothing was installed";
}

TEST_F(InstallerProgram, AnInstalledMixerEndsTheProgramByItselfAfterRemovingStaleFiles) {
    const Text installDir = world_.programFiles + installer_text::kInstallFolder;
    CreateDirectoryA(installDir.c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(installDir + installer_text::kMixerProgram, Bytes{'M', 'Z'}));
    ASSERT_TRUE(WriteFileBytes(world_.temp + ".ini", Bytes{'x'}));
    Start("success");
    TitleSearch notice{GetProcessId(process_.get()), Text("温馨提示：【倒计时：")};
    PumpMessagesUntil(
        [&] {
            EnumWindows(&FindTitledWindow, reinterpret_cast<LPARAM>(&notice));
            return notice.found != nullptr || Ended(0);
        },
        kStartTimeoutMs);
    EXPECT_NE(notice.found, nullptr) << "the notice shows its countdown in its title";
    EXPECT_TRUE(Ended(kEndTimeoutMs)) << "the notice closes by itself and the program ends";
    EXPECT_FALSE(FileExists(world_.temp + ".ini")) << "the stale result file is removed";
    EXPECT_EQ(world_.Log().find("setup: "), Text::npos);
    RemoveFile(AppDataFolder() + installer_text::kDriverSetupProgram);
    RemoveFile(AppDataFolder() + installer_text::kRuntimeProgram);
}

}  // namespace
