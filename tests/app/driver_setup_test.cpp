#include "app/driver_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/handle.h"
#include "resources/embedded.h"
#include "tests/app/install_world.h"
#include "tests/app/recording_view.h"

namespace {

constexpr char kInstalling[] = "status  安装进行中 - 请耐心等待提示安装完成 ";

class DriverSetup : public testing::Test {
protected:
    void SetUp() override {
        if (!VERO_DRIVER_SETUP_IS_STANDIN) GTEST_SKIP() << "a real driver setup is embedded";
        state_.paths = world_.Paths();
    }
    void WritePayload() { writer_.Write(state_.paths.DriverSetupProgram(), embedded::driverSetupProgram, stop_); }

    InstallWorld world_;
    InstallerState state_;
    PayloadWriter writer_;
    StopRequest stop_;
    RecordingView view_;
};

struct WorkerRun {
    InstallerState* state;
    InstallerView* view;
    const PayloadWriter* writer;
    StopRequest* stop;
};

DWORD WINAPI RunOnItsOwnThread(void* context) {
    auto* run = static_cast<WorkerRun*>(context);
    RunDriverSetup(*run->state, *run->view, *run->writer, embedded::driverSetupProgram, *run->stop);
    return 0;
}

// Ways a setup program can be on disk, written whole, and still not start.
enum class Unstartable { NotAProgram, HeldWithoutSharing };

}  // namespace

TEST_F(DriverSetup, RunsTheWrittenSetupSilentlyWaitsAndShowsItsSuccess) {
    EnvironmentOverride scenario("VERO_SETUP_SCENARIO", "success-dev0004");
    WritePayload();
    RunDriverSetup(state_, view_, writer_, embedded::driverSetupProgram, stop_);

    EXPECT_EQ(view_.Lines(), (std::vector<std::string>{kInstalling, "present", "progress 98", "status  ", "present",
                                                       "progress 100", "background", "progress hidden",
                                                       "status hidden", "finish shown", "status "}));
    const Text setup = state_.paths.DriverSetupProgram();
    EXPECT_NE(world_.Log().find("setup: command-line=\"" + setup + "\" /S\r\n"), Text::npos) << world_.Log();
    // Started in its own folder, not in the installer's.
    EXPECT_NE(world_.Log().find("setup: folder=" + state_.paths.appDataDir + "\r\n"), Text::npos) << world_.Log();
    // Waited for: the setup had ended before the result was read.
    EXPECT_NE(world_.Log().find("setup: exit=0"), Text::npos);
    EXPECT_EQ(state_.resultHwids, "PCI\\VEN_1102&DEV_0004&CC_040100");
    EXPECT_EQ(state_.preset51Command, "\"" + state_.paths.installDir + "基础效果\\5.1唱歌聊天.vero\"");
    EXPECT_EQ(state_.preset71Command, "\"" + state_.paths.installDir + "基础效果\\7.1唱歌聊天.vero\"");
    EXPECT_TRUE(FileExists(state_.paths.Preset71()));
}

TEST_F(DriverSetup, WaitsForThePayloadWriterBeforeStartingTheSetup) {
    WorkerRun run{&state_, &view_, &writer_, &stop_};
    Handle worker(CreateThread(nullptr, 0, &RunOnItsOwnThread, &run, 0, nullptr));
    ASSERT_TRUE(worker);
    ASSERT_TRUE(PumpMessagesUntil([&] { return view_.Saw("present"); }, kInProcessStageMs))
        << "the driver worker's first view calls never came";
    Sleep(300);
    EXPECT_EQ(view_.Lines(), (std::vector<std::string>{kInstalling, "present"}));
    EXPECT_EQ(world_.Log(), "");

    WritePayload();
    ASSERT_EQ(WaitForSingleObject(worker.get(), kProgramStageMs), WAIT_OBJECT_0) << "the driver worker did not end";
    EXPECT_NE(world_.Log().find("setup: exit=0"), Text::npos) << world_.Log();
    EXPECT_TRUE(view_.Saw("finish shown"));
}

TEST_F(DriverSetup, ASetupThatWasNotWrittenIsNotStartedAndTheCheckReportsFailure) {
    // An earlier copy lies there, but this run's write failed.
    ASSERT_TRUE(WriteFileBytes(state_.paths.DriverSetupProgram(), embedded::driverSetupProgram));
    writer_.GiveUp();
    RunDriverSetup(state_, view_, writer_, embedded::driverSetupProgram, stop_);
    EXPECT_EQ(view_.Lines(),
              (std::vector<std::string>{kInstalling, "present", "progress 98", "status  ", "present",
                                        "status  安装失败-请检查声卡设备-win8-win10系统以管理员身份运行安装"}));
    EXPECT_EQ(world_.Log(), "");
    EXPECT_EQ(state_.installSucceeded.load(), 0);
}

TEST_F(DriverSetup, AWrittenSetupThatCannotBeStartedEndsAt98WithTheDefaultFailureText) {
    const Bytes notAProgram{'n', 'o', ' ', 'p', 'r', 'o', 'g', 'r', 'a', 'm', '\r', '\n'};
    for (Unstartable way : {Unstartable::NotAProgram, Unstartable::HeldWithoutSharing}) {
        SCOPED_TRACE(way == Unstartable::NotAProgram ? "not a program" : "held without sharing");
        InstallerState state;
        state.paths = world_.Paths();
        RecordingView view;
        PayloadWriter writer;
        StopRequest stop;
        const Text setup = state.paths.DriverSetupProgram();
        FileHandle held;
        if (way == Unstartable::NotAProgram) {
            writer.Write(setup, notAProgram, stop);
        } else {
            writer.Write(setup, embedded::driverSetupProgram, stop);
            held.reset(CreateFileA(setup.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held);
        }
        ASSERT_TRUE(writer.WaitUntilWritten());

        // On a thread of its own, so a worker that hangs fails the test instead of holding it.
        WorkerRun run{&state, &view, &writer, &stop};
        Handle worker(CreateThread(nullptr, 0, &RunOnItsOwnThread, &run, 0, nullptr));
        ASSERT_TRUE(worker);
        ASSERT_TRUE(
            PumpMessagesUntil([&] { return WaitForSingleObject(worker.get(), 0) == WAIT_OBJECT_0; }, kProgramStageMs))
            << "the driver worker hangs";
        EXPECT_EQ(view.Lines(),
                  (std::vector<std::string>{kInstalling, "present", "progress 98", "status  ", "present",
                                            "status  安装失败-请检查声卡设备-win8-win10系统以管理员身份运行安装"}));
        EXPECT_EQ(state.installSucceeded.load(), 0);
        EXPECT_EQ(state.resultHwids, "未能检测到声卡设备");
        EXPECT_EQ(world_.Log(), "") << "the setup never ran";
        EXPECT_TRUE(FileExists(setup));
    }
}
