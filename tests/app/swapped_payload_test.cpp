// A setup program replaced between its write and its start is not started: the driver worker
// goes on as after a setup that would not start, and the failure text shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/driver_setup.h"
#include "platform/files.h"
#include "resources/embedded.h"
#include "tests/app/driver_worker.h"
#include "tests/app/install_world.h"

namespace {

constexpr char kInstalling[] = "status  安装进行中 - 请耐心等待提示安装完成 ";
constexpr char kDefaultFailure[] = "status  安装失败-请检查声卡设备-win8-win10系统以管理员身份运行安装";

// The setup with one letter of its DOS stub's message changed: the same size, and a program that
// still runs as the setup does, since Windows never reads that message.
Bytes SetupWithOneByteChanged() {
    Bytes changed(embedded::driverSetupProgram.begin(), embedded::driverSetupProgram.end());
    static constexpr char kStubText[] = "This program cannot be run in DOS mode";
    const auto at = std::search(changed.begin(), changed.end(), kStubText, kStubText + sizeof kStubText - 1);
    if (at == changed.end()) return {};
    *at ^= 0x20;   // 'T' becomes 't'
    return changed;
}

struct Swap {
    const char* name;
    Bytes (*replacement)();
};

// What another program of the user might put in the setup's place.
const Swap kSwaps[] = {
    // The runtime's stand-in, of another size, which would leave its trace in the log if it ran.
    {"another_program",
     [] { return Bytes(embedded::runtimeRedistributable.begin(), embedded::runtimeRedistributable.end()); }},
    {"same_size_one_byte_changed", &SetupWithOneByteChanged},
};

class SwappedPayload : public testing::TestWithParam<Swap> {
protected:
    void SetUp() override {
        if (!VERO_DRIVER_SETUP_IS_STANDIN || !VERO_RUNTIME_REDIST_IS_STANDIN)
            GTEST_SKIP() << "real payloads are embedded";
        ASSERT_TRUE(keys_.Removed());
    }

    InstallWorld world_;
    RuntimeProductKeys keys_;   // should a swapped-in runtime run after all, its registration goes
};

}  // namespace

TEST_P(SwappedPayload, ASetupProgramReplacedAfterItsWriteIsNotStartedAndTheFailureShows) {
    const Bytes replacement = GetParam().replacement();
    ASSERT_FALSE(replacement.empty());
    DriverWorker worker(world_.Paths());
    const InstallerState& state = worker->state;
    const Text setup = state.paths.DriverSetupProgram();
    // The replacement runs when started plainly: only the check keeps it from running below.
    ASSERT_TRUE(WriteFileBytes(setup, replacement));
    EnvironmentOverride scenario("VERO_SETUP_SCENARIO", "no-result");
    EnvironmentOverride runtimeScenario("VERO_REDIST_SCENARIO", "none");
    const StartedProgram plain = StartProcess(setup, "/S");
    ASSERT_TRUE(plain);
    ASSERT_EQ(WaitForSingleObject(plain.get(), kProgramStageMs), WAIT_OBJECT_0)
        << "the replacement, started plainly, did not end";
    ASSERT_TRUE(world_.WaitForLog("command-line=", kProgramStageMs)) << "the replacement did not run when started plainly";
    ASSERT_TRUE(RemoveFile(world_.logPath));

    worker->writer.Write(setup, embedded::driverSetupProgram, worker->stop);
    ASSERT_TRUE(WriteFileBytes(setup, replacement));

    ASSERT_TRUE(worker.RunsToItsEndWithin(kProgramStageMs)) << world_.Log();
    EXPECT_EQ(worker->view.Lines(), (std::vector<std::string>{kInstalling, "present", "progress 98", "status  ",
                                                              "present", kDefaultFailure}));
    // A program started here, waited for or not, runs now or has left its first line.
    EXPECT_TRUE(world_.NeverStarted(installer_text::kDriverSetupProgram, "command-line="));
    EXPECT_FALSE(world_.WaitForLog("command-line=", 2000)) << world_.Log();
    EXPECT_EQ(state.installSucceeded.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Swaps, SwappedPayload, testing::ValuesIn(kSwaps),
                         [](const auto& info) { return std::string(info.param.name); });
