// A setup program replaced between its write and its start is not started: the driver worker
// goes on as after a setup that would not start, and the failure text shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/driver_setup.h"
#include "platform/files.h"
#include "resources/embedded.h"
#include "tests/app/install_world.h"
#include "tests/app/recording_view.h"

namespace {

constexpr char kInstalling[] = "status  安装进行中 - 请耐心等待提示安装完成 ";
constexpr char kDefaultFailure[] = "status  安装失败-请检查声卡设备-win8-win10系统以管理员身份运行安装";

}  // namespace

TEST(SwappedPayload, ASetupProgramReplacedAfterItsWriteIsNotStartedAndTheFailureShows) {
    if (!VERO_DRIVER_SETUP_IS_STANDIN || !VERO_RUNTIME_REDIST_IS_STANDIN) GTEST_SKIP() << "real payloads are embedded";
    InstallWorld world;
    InstallerState state;
    state.paths = world.Paths();
    PayloadWriter writer;
    StopRequest stop;
    RecordingView view;
    writer.Write(state.paths.DriverSetupProgram(), embedded::driverSetupProgram, stop);
    // Another program of the user puts a program of its own in its place: here the stand-in of
    // the runtime, which would leave its trace in the log if it ran.
    ASSERT_TRUE(WriteFileBytes(state.paths.DriverSetupProgram(), embedded::runtimeRedistributable));

    RunDriverSetup(state, view, writer, embedded::driverSetupProgram, stop);
    EXPECT_EQ(view.Lines(), (std::vector<std::string>{kInstalling, "present", "progress 98", "status  ", "present",
                                                      kDefaultFailure}));
    EXPECT_FALSE(world.WaitForLog("redist:", 3000)) << world.Log();
    EXPECT_EQ(world.Log().find("setup:"), Text::npos) << world.Log();
    EXPECT_EQ(state.installSucceeded.load(), 0);
}
