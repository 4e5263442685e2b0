// A result file that this run's setup did not write is never taken as its result, and a
// read-only one is removed like any other.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/driver_setup.h"
#include "app/leftover_files.h"
#include "app/setup_result.h"
#include "platform/files.h"
#include "resources/embedded.h"
#include "tests/app/install_world.h"
#include "tests/app/recording_view.h"

namespace {

constexpr char kSuccessFile[] = "[配置]\r\nhwids=PCI\\VEN_1102&DEV_0008&CC_040100\r\njjdd=Drivers installed successfully.\r\n";
constexpr char kNoCard[] = "未能检测到声卡设备";
constexpr char kDefaultFailure[] = " 安装失败-请检查声卡设备-win8-win10系统以管理员身份运行安装";
constexpr FileTime kSecond = 10'000'000;

bool PutSuccessFile(const Text& path) {
    return WriteFileBytes(path, ByteView(reinterpret_cast<const std::uint8_t*>(kSuccessFile), sizeof kSuccessFile - 1));
}

bool SetLastWriteTime(const Text& path, FileTime time) {
    FileHandle file(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    const FILETIME written{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    return file && SetFileTime(file.get(), nullptr, nullptr, &written);
}

void MakeReadOnly(const Text& path) { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY); }

struct StaleCase {
    const char* name;
    bool thereBeforeTheSetup;
    bool readOnly;
    FileTime writtenBeforeTheStart;   // how long before the setup's start the file was last written; 0: after it
    bool taken;
};

// The result file around the setup's start, and whether it is read as this run's result.
const StaleCase kStaleCases[] = {
    {"written after the start", false, false, 0, true},
    {"there before the start", true, false, 0, false},
    {"there before, read-only", true, true, 0, false},
    {"appeared, but last written an hour before the start", false, false, 3600 * kSecond, false},
    {"appeared, last written three seconds before the start", false, false, 3 * kSecond, false},
    {"appeared, last written within the file system's time step before the start", false, false, kSecond, true},
};

}  // namespace

TEST(StaleResultFile, OnlyAFileWrittenSinceTheSetupStartedIsTaken) {
    for (const StaleCase& c : kStaleCases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const Text ini = folder.File(".ini");
        if (c.thereBeforeTheSetup) {
            ASSERT_TRUE(PutSuccessFile(ini));
        }
        if (c.readOnly) MakeReadOnly(ini);
        const ResultFileBefore before = NoteResultFileBefore(ini);
        if (!c.thereBeforeTheSetup) {
            ASSERT_TRUE(PutSuccessFile(ini));
            if (c.writtenBeforeTheStart != 0) {
                ASSERT_TRUE(SetLastWriteTime(ini, before.setupStart - c.writtenBeforeTheStart));
            }
        }
        const SetupResult result = ReadSetupResultFile(ini, before);
        EXPECT_EQ(result.succeeded, c.taken);
        if (!c.taken) {
            EXPECT_EQ(result.hwids, kNoCard);
            EXPECT_EQ(result.text, kDefaultFailure);
        }
        SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(StaleResultFile, AReadOnlyOneIsRemovedAtStartAndAtAClose) {
    InstallWorld world;
    const InstallerPaths paths = world.Paths();
    for (void (*removal)(const InstallerPaths&) : {&RemoveStaleFiles, &RemoveInstallFiles}) {
        ASSERT_TRUE(PutSuccessFile(paths.resultIniPath));
        MakeReadOnly(paths.resultIniPath);
        removal(paths);
        EXPECT_FALSE(FileExists(paths.resultIniPath));
    }
}

TEST(StaleResultFile, ALeftOverSuccessIsNotTakenForASetupThatWroteNone) {
    if (!VERO_DRIVER_SETUP_IS_STANDIN) GTEST_SKIP() << "a real driver setup is embedded";
    InstallWorld world;
    InstallerState state;
    state.paths = world.Paths();
    // A read-only success of an earlier run is still there when the setup starts; this run's
    // setup writes no result.
    ASSERT_TRUE(PutSuccessFile(state.paths.resultIniPath));
    MakeReadOnly(state.paths.resultIniPath);
    EnvironmentOverride scenario("VERO_SETUP_SCENARIO", "no-result");
    PayloadWriter writer;
    writer.Write(state.paths.DriverSetupProgram(), embedded::driverSetupProgram);
    RecordingView view;

    RunDriverSetup(state, view, writer, embedded::driverSetupProgram);
    EXPECT_NE(world.Log().find("setup: exit=0"), Text::npos) << world.Log();
    EXPECT_EQ(view.Lines().back(), std::string("status ") + kDefaultFailure);
    EXPECT_FALSE(view.Saw("finish shown"));
    EXPECT_EQ(state.installSucceeded.load(), 0);
    SetFileAttributesA(state.paths.resultIniPath.c_str(), FILE_ATTRIBUTE_NORMAL);
}
