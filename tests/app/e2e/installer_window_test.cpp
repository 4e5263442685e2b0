// The real installer program under Wine with the stand-in payloads, in a private world of
// folders, driven as a user drives it: clicks posted to the window at the buttons' place and the
// window's close request; an installed mixer ends it by itself.
#include <gtest/gtest.h>

#include "app/installer_texts.h"
#include "platform/files.h"
#include "tests/app/installer_program.h"

using namespace installer_program;

TEST_F(InstallerProgram, InstallsTheCardAndOpensMixerPageAndPresetOnFinish) {
    PresetAssociation presets(world_.Paths().MixerProgram());
    Start("success-dev0008");
    HWND window = WaitForWindow();
    ASSERT_NE(window, nullptr);
    // Ended waits up to two seconds here, and the program must still be running after it, so the
    // ready window ends nothing by itself.
    EXPECT_FALSE(Ended(2000)) << "the ready window waits for the user";

    ClickButton(window);
    ASSERT_TRUE(world_.WaitForLog("setup: exit=0", kInstallTimeoutMs)) << world_.Log();
    // The log line alone is not enough: this waits until the finish face is actually drawn at the
    // button's place.
    ASSERT_TRUE(PumpMessagesUntil([] { return FinishButtonShown(ReadWindowArea(kButton)); }, kEndTimeoutMs))
        << "the finish button did not show after the setup's success";
    EXPECT_TRUE(world_.WaitForLog("redist: command-line=", kEndTimeoutMs))
        << "the runtime was not registered, so it is installed\n" << world_.Log();
    // Only the runtime setup's quiet switch is looked for, anywhere in the log.
    EXPECT_NE(world_.Log().find(" /q"), Text::npos) << world_.Log();
    EXPECT_TRUE(FileExists(world_.temp + ".ini"));

    // The finish button shows once the result file has been read; the program stays open for it.
    EXPECT_FALSE(Ended(5000));
    // This second click lands where the install button was, now the finish button.
    ClickButton(window);
    ASSERT_TRUE(world_.WaitForLog("mixer: opened", kEndTimeoutMs)) << world_.Log();
    EXPECT_TRUE(Ended(kEndTimeoutMs)) << "the finish click ends the program";
    // After a finish the driver setup's program stays in the app-data folder, unlike after a
    // close.
    EXPECT_TRUE(FileExists(AppDataFolder() + installer_text::kDriverSetupProgram)) << "setup programs stay";
    EXPECT_TRUE(FileExists(world_.temp + ".ini")) << "the result file stays";
}

TEST_F(InstallerProgram, AFailedSetupLeavesTheWindowOpenWithoutFinishAndClosesCleanly) {
    Start("failure");
    HWND window = WaitForWindow();
    ASSERT_NE(window, nullptr);
    ClickButton(window);
    ASSERT_TRUE(world_.WaitForLog("setup: exit=1", kInstallTimeoutMs)) << world_.Log();
    EXPECT_FALSE(Ended(5000)) << "a failure keeps the window with its text";
    // This click must change nothing: the checks below find no mixer opened and the program still
    // running until the close.
    ClickButton(window);   // no finish button is there to take it

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Ended(kEndTimeoutMs)) << "the close request ends the program";
    EXPECT_EQ(world_.Log().find("mixer: opened"), Text::npos);
    // Even after a failed setup, a close removes the result file and both payloads.
    EXPECT_FALSE(FileExists(world_.temp + ".ini")) << "the close removes the result file";
    EXPECT_FALSE(FileExists(AppDataFolder() + installer_text::kDriverSetupProgram));
    EXPECT_FALSE(FileExists(AppDataFolder() + installer_text::kRuntimeProgram));
}

TEST_F(InstallerProgram, ClosingTheReadyWindowRemovesTheWrittenPayloadsAndEnds) {
    Start("success");
    HWND window = WaitForWindow();
    ASSERT_NE(window, nullptr);
    // The close comes before any click, so no setup line may appear in the log.
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Ended(kEndTimeoutMs));
    EXPECT_FALSE(FileExists(AppDataFolder() + installer_text::kDriverSetupProgram));
    EXPECT_EQ(world_.Log().find("setup: "), Text::npos) << "nothing was installed";
}

TEST_F(InstallerProgram, AnInstalledMixerEndsTheProgramByItselfAfterRemovingStaleFiles) {
    const Text installDir = world_.programFiles + installer_text::kInstallFolder;
    CreateDirectoryA(installDir.c_str(), nullptr);
    // A file holding only "MZ" under the mixer's name in the install folder makes the mixer count
    // as installed.
    ASSERT_TRUE(WriteFileBytes(installDir + installer_text::kMixerProgram, Bytes{'M', 'Z'}));
    // A stale result file is written first, so its removal can be checked.
    ASSERT_TRUE(WriteFileBytes(world_.temp + ".ini", Bytes{'x'}));
    Start("success");
    // The notice is found by the start of its title; the countdown follows it.
    EXPECT_NE(WaitForVisibleWindow({}, "温馨提示：【倒计时："), nullptr)
        << "the notice shows its countdown in its title";
    // This wait covers the whole countdown plus the usual end time.
    EXPECT_TRUE(Ended(kNoticeCountdownMs + kEndTimeoutMs)) << "the notice closes by itself and the program ends";
    EXPECT_FALSE(FileExists(world_.temp + ".ini")) << "the stale result file is removed";
    EXPECT_EQ(world_.Log().find("setup: "), Text::npos);
}
