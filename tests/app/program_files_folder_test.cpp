// The install folder's base: the "ProgramFiles" variable when it names an absolute folder with
// nothing cmd would read as its own, else the system's Program Files folder.
#include <gtest/gtest.h>

#include "app/installer_paths.h"
#include "platform/system_places.h"
#include "tests/support/test_support.h"

namespace {

struct FolderCase {
    const char* value;
    bool kept;   // false: the system's folder instead
};

const FolderCase kFolderCases[] = {
    {"C:\\Program Files (x86)", true},
    {"d:\\程序 & (x86)", true},
    {"\\\\server\\share\\Programs", true},
    {"", false},
    {"Program Files", false},            // relative: under the current folder
    {"\\Program Files", false},          // rooted on whichever drive is current
    {"C:Program Files", false},          // relative to the drive's current folder
    {"C:", false},
    {"\"C:\\Program Files\"", false},
    {"C:\\Program Files\" & calc & \"", false},
    {"C:\\%SystemRoot%\\x", false},
    {"C:\\100%", false},
};

}  // namespace

TEST(ProgramFilesFolder, TheVariableIsKeptOnlyWhenItIsAnAbsoluteFolderWithoutQuotesOrPercent) {
    const Text system = SystemProgramFilesFolder();
    ASSERT_GE(system.size(), 3u);
    EXPECT_EQ(system.substr(1, 2), ":\\");
    for (const FolderCase& c : kFolderCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ProgramFilesFolder(c.value), c.kept ? Text(c.value) : system);
    }
}

TEST(ProgramFilesFolder, TheInstallFolderOfThisMachineFollowsIt) {
    for (const char* value : {"", "relative\\folder", "\"C:\\quoted\""}) {
        SCOPED_TRACE(value);
        EnvironmentOverride programFiles("ProgramFiles", value);
        EXPECT_EQ(ReadInstallerPaths().installDir, SystemProgramFilesFolder() + "\\Vuru Zuzuvid\\");
    }
}
