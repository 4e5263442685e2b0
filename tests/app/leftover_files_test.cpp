/*
 * Checks the two clean-up calls on a private folder world: each test first writes three bytes into
 * the result file, both setup programs and the setup helper. RemoveStaleFiles removes the first
 * three and keeps the helper. RemoveInstallFiles removes all four, skips a setup program held
 * open, and removes it on a later call once the handle closes.
 */
#include "app/leftover_files.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/handle.h"
#include "tests/app/install_world.h"

namespace {
// Any content will do; the tests only check whether a file exists.
void Touch(const Text& path) { WriteFileBytes(path, Bytes{1, 2, 3}); }
}  // namespace

TEST(LeftoverFiles, AtStartTheResultFileAndBothSetupProgramsGo) {
    InstallWorld world;
    const InstallerPaths paths = world.Paths();
    for (const Text& file : {paths.resultIniPath, paths.DriverSetupProgram(), paths.RuntimeProgram(),
                             world.SetupHelperFile()})
        Touch(file);
    RemoveStaleFiles(paths);
    EXPECT_FALSE(FileExists(paths.resultIniPath));
    EXPECT_FALSE(FileExists(paths.DriverSetupProgram()));
    EXPECT_FALSE(FileExists(paths.RuntimeProgram()));
    EXPECT_TRUE(FileExists(world.SetupHelperFile()));   // the setup's helper stays until a close
    RemoveStaleFiles(paths);                              // missing files are no error
}

TEST(LeftoverFiles, AtACloseTheFourFilesGoAndAHeldOneStays) {
    InstallWorld world;
    const InstallerPaths paths = world.Paths();
    for (const Text& file : {paths.resultIniPath, paths.DriverSetupProgram(), paths.RuntimeProgram(),
                             world.SetupHelperFile()})
        Touch(file);
    {
        // A setup program still held for exclusive writing cannot be removed.
        FileHandle held(CreateFileA(paths.DriverSetupProgram().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
        ASSERT_TRUE(held);
        // Share mode 0 refuses delete access, so only the held file survives this call.
        RemoveInstallFiles(paths);
        EXPECT_TRUE(FileExists(paths.DriverSetupProgram()));
    }
    EXPECT_FALSE(FileExists(paths.RuntimeProgram()));
    EXPECT_FALSE(FileExists(paths.resultIniPath));
    EXPECT_FALSE(FileExists(world.SetupHelperFile()));
    // The handle closed when the block above ended, so this second call can now remove the driver
    // setup program.
    RemoveInstallFiles(paths);
    EXPECT_FALSE(FileExists(paths.DriverSetupProgram()));
}
