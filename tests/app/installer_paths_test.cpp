#include "app/installer_paths.h"

#include <gtest/gtest.h>

#include "platform/system_places.h"
#include "tests/support/test_support.h"

TEST(InstallerPaths, AreBuiltFromTheThreeFolders) {
    const InstallerPaths paths = MakeInstallerPaths("C:\\用户 & (1)\\AppData\\", "C:\\Temp (x) & y\\",
                                                    "C:\\Program Files (x86)");
    EXPECT_EQ(paths.appDataDir, "C:\\用户 & (1)\\AppData\\");
    EXPECT_EQ(paths.installDir, "C:\\Program Files (x86)\\Vuru Zuzuvid\\");
    // The result file has an empty base name.
    EXPECT_EQ(paths.resultIniPath, "C:\\Temp (x) & y\\.ini");
    EXPECT_EQ(paths.DriverSetupProgram(), "C:\\用户 & (1)\\AppData\\Rudo3552_Setup.7z");
    EXPECT_EQ(paths.RuntimeProgram(), "C:\\用户 & (1)\\AppData\\vcredist_x86.exe");
    EXPECT_EQ(paths.MixerProgram(), "C:\\Program Files (x86)\\Vuru Zuzuvid\\duzavadav.exe");
    EXPECT_EQ(paths.Preset51(), "C:\\Program Files (x86)\\Vuru Zuzuvid\\基础效果\\5.1唱歌聊天.vero");
    EXPECT_EQ(paths.Preset71(), "C:\\Program Files (x86)\\Vuru Zuzuvid\\基础效果\\7.1唱歌聊天.vero");
}

TEST(InstallerPaths, EmptyFoldersAreTakenAsTheyCome) {
    const InstallerPaths paths = MakeInstallerPaths("", "", "");
    EXPECT_EQ(paths.installDir, "\\Vuru Zuzuvid\\");
    EXPECT_EQ(paths.resultIniPath, ".ini");
    EXPECT_EQ(paths.DriverSetupProgram(), "Rudo3552_Setup.7z");
}

TEST(InstallerPaths, OfThisMachineComeFromTheUsersApplicationDataTheTemporaryFolderAndProgramFiles) {
    // The temporary folder and "ProgramFiles" set for the test, each absolute; the temporary folder
    // given without its trailing backslash. The application-data folder cannot be moved for one
    // process without changing the user's registry, which other programs share: the system names it
    // in the variable "APPDATA" as well.
    EnvironmentOverride tmp("TMP", "C:\\临时 (1) & x");
    EnvironmentOverride temp("TEMP", "C:\\Other Temp");
    EnvironmentOverride programFiles("ProgramFiles", "D:\\程序 Files (x86) & Co");
    const Text appData = EnvironmentVariable("APPDATA");
    ASSERT_FALSE(appData.empty());

    const InstallerPaths paths = ReadInstallerPaths();
    EXPECT_EQ(paths.appDataDir, appData + "\\");
    EXPECT_EQ(paths.installDir, "D:\\程序 Files (x86) & Co\\Vuru Zuzuvid\\");
    EXPECT_EQ(paths.resultIniPath, "C:\\临时 (1) & x\\.ini");
    EXPECT_EQ(paths.DriverSetupProgram(), appData + "\\Rudo3552_Setup.7z");
}
