// A result file left from an earlier run, read-only, is removed like any other, and one still
// there when the setup starts is never taken as its result.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/driver_setup.h"
#include "app/leftover_files.h"
#include "app/setup_result.h"
#include "platform/files.h"
#include "resources/embedded.h"
#include "tests/app/driver_worker.h"
#include "tests/app/install_world.h"

namespace {

constexpr char kSuccessFile[] = "[配置]\r\nhwids=PCI\\VEN_1102&DEV_0008&CC_040100\r\njjdd=Drivers installed successfully.\r\n";
constexpr char kDefaultFailure[] = " 安装失败-请检查声卡设备-win8-win10系统以管理员身份运行安装";

bool PutSuccessFile(const Text& path) {
    return WriteFileBytes(path, ByteView(reinterpret_cast<const std::uint8_t*>(kSuccessFile), sizeof kSuccessFile - 1));
}

void MakeReadOnly(const Text& path) { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY); }

}  // namespace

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
    DriverWorker worker(world.Paths());
    const InstallerState& state = worker->state;
    // A read-only success of an earlier run is still there when the setup starts; this run's
    // setup writes no result.
    ASSERT_TRUE(PutSuccessFile(state.paths.resultIniPath));
    MakeReadOnly(state.paths.resultIniPath);
    EnvironmentOverride scenario("VERO_SETUP_SCENARIO", "no-result");
    worker->writer.Write(state.paths.DriverSetupProgram(), embedded::driverSetupProgram, worker->stop);

    const bool ended = worker.RunsToItsEndWithin(kProgramStageMs);
    SetFileAttributesA(state.paths.resultIniPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(ended) << world.Log();
    EXPECT_NE(world.Log().find("setup: exit=0"), Text::npos) << world.Log();
    EXPECT_EQ(worker->view.Lines().back(), std::string("status ") + kDefaultFailure);
    EXPECT_FALSE(worker->view.Saw("finish shown"));
    EXPECT_EQ(state.installSucceeded.load(), 0);
}

namespace {
// Plays a setup that writes its result the moment it starts: the result file appears when every
// byte of the setup program has been compared and the start is about to be decided.
Text resultFileToWrite;
std::size_t setupSize = 0;
void WriteResultAtTheStart(ChunkStep step, const Text&, std::size_t done) {
    if (step == ChunkStep::Compare && done == setupSize) PutSuccessFile(resultFileToWrite);
}
// Routes the file chunks through a hook while it lives.
class ChunkHookFor {
public:
    explicit ChunkHookFor(FileChunkHook hook) { SetFileChunkHook(hook); }
    ~ChunkHookFor() { SetFileChunkHook(nullptr); }
    ChunkHookFor(const ChunkHookFor&) = delete;
    ChunkHookFor& operator=(const ChunkHookFor&) = delete;
};
}  // namespace

TEST(StaleResultFile, AResultWrittenAsTheSetupStartsIsItsOwn) {
    if (!VERO_DRIVER_SETUP_IS_STANDIN) GTEST_SKIP() << "a real driver setup is embedded";
    InstallWorld world;
    DriverWorker worker(world.Paths());
    const InstallerState& state = worker->state;
    EnvironmentOverride scenario("VERO_SETUP_SCENARIO", "no-result");
    worker->writer.Write(state.paths.DriverSetupProgram(), embedded::driverSetupProgram, worker->stop);
    ASSERT_TRUE(WrittenWithin(worker->writer, kInProcessStageMs));
    resultFileToWrite = state.paths.resultIniPath;
    setupSize = embedded::driverSetupProgram.size();
    const ChunkHookFor hook(&WriteResultAtTheStart);

    ASSERT_TRUE(worker.RunsToItsEndWithin(kProgramStageMs)) << world.Log();
    ASSERT_TRUE(FileExists(state.paths.resultIniPath)) << "the setup program was never compared";
    EXPECT_NE(world.Log().find("setup: exit=0"), Text::npos) << world.Log();
    EXPECT_TRUE(worker->view.Saw("finish shown"));
    EXPECT_EQ(state.installSucceeded.load(), 1);
}
