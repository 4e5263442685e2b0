// The real installer program under Wine with the stand-in payloads, in a private world of
// folders: the window waits for the user and its close request ends the program cleanly; an
// installed mixer ends it by itself.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "app/installer_texts.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "tests/app/install_world.h"
#include "tests/support/test_support.h"

namespace {

constexpr DWORD kStartTimeoutMs = 60000;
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
    InstallWorld world_;
    RuntimeProductKeys productKeys_;
    Handle process_;
};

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
    EXPECT_TRUE(Ended(kEndTimeoutMs)) << "no window waits for the user";
    EXPECT_FALSE(FileExists(world_.temp + ".ini")) << "the stale result file is removed";
    EXPECT_EQ(world_.Log().find("setup: "), Text::npos);
    RemoveFile(AppDataFolder() + installer_text::kDriverSetupProgram);
    RemoveFile(AppDataFolder() + installer_text::kRuntimeProgram);
}

}  // namespace
