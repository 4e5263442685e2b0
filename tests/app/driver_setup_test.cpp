/*
 * Runs the driver setup step on a DriverWorker thread against an InstallWorld and checks the lines
 * it sends to the recording view, the log the setup program writes into the world, and the
 * installer state it leaves. Each test decides how the setup program reaches disk (written by the
 * worker's payload writer, given up, not a program, or held without sharing) before letting the
 * worker go, since the worker waits for that writer before it starts anything. A run that succeeds
 * ends at progress 100 with the finish screen; one that cannot start the setup stops after
 * progress 98 with the failure status.
 */
#include "app/driver_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/handle.h"
#include "resources/embedded.h"
#include "tests/app/driver_worker.h"
#include "tests/app/install_world.h"

namespace {

// The first view line of every run here, shown before the worker waits for the payload writer.
constexpr char kInstalling[] = "status  安装进行中 - 请耐心等待提示安装完成 ";

// The worker runs on a thread of its own, so a worker that hangs fails the test instead of holding it.
class DriverSetup : public testing::Test {
protected:
    void SetUp() override {
        if (!VERO_DRIVER_SETUP_IS_STANDIN) GTEST_SKIP() << "a real driver setup is embedded";
    }
    void WritePayload() {
        // Writes the embedded setup program to its place through the worker's own writer and stop
        // request; finishing this write is what lets the waiting worker start it.
        worker_->writer.Write(state_.paths.DriverSetupProgram(), embedded::driverSetupProgram, worker_->stop);
    }

    // Declared before worker_ because members are built in declaration order: worker_ takes
    // world_'s paths, and state_ and view_ then refer into the worker's run context.
    InstallWorld world_;
    DriverWorker worker_{world_.Paths()};
    InstallerState& state_ = worker_->state;
    RecordingView& view_ = worker_->view;
};

// Ways a setup program can be on disk, written whole, and still not start.
enum class Unstartable { NotAProgram, HeldWithoutSharing };

}  // namespace

TEST_F(DriverSetup, RunsTheWrittenSetupSilentlyWaitsAndShowsItsSuccess) {
    // The scenario reaches the setup program through the environment for the length of this test.
    EnvironmentOverride scenario("VERO_SETUP_SCENARIO", "success-dev0004");
    WritePayload();
    ASSERT_TRUE(worker_.RunsToItsEndWithin(kProgramStageMs)) << world_.Log();

    EXPECT_EQ(view_.Lines(), (std::vector<std::string>{kInstalling, "present", "progress 98", "status  ", "present",
                                                       "progress 100", "background", "progress hidden",
                                                       "status hidden", "finish shown", "status "}));
    const Text setup = state_.paths.DriverSetupProgram();
    // The log holds the setup's whole command line, so this checks both the path it was started
    // from and the silent /S switch.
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
    worker_.Go();
    ASSERT_TRUE(PumpMessagesUntil([&] { return view_.Saw("present"); }, kInProcessStageMs))
        << "the driver worker's first view calls never came";
    // Gives a worker that did not wait time to start the setup; the view must stay at its first
    // two lines and the log empty.
    Sleep(300);
    EXPECT_EQ(view_.Lines(), (std::vector<std::string>{kInstalling, "present"}));
    EXPECT_EQ(world_.Log(), "");

    WritePayload();
    ASSERT_TRUE(worker_.EndsWithin(kProgramStageMs)) << world_.Log();
    EXPECT_NE(world_.Log().find("setup: exit=0"), Text::npos) << world_.Log();
    EXPECT_TRUE(view_.Saw("finish shown"));
}

TEST_F(DriverSetup, ASetupThatWasNotWrittenIsNotStartedAndTheCheckReportsFailure) {
    // An earlier copy lies there, but this run's write failed.
    ASSERT_TRUE(WriteFileBytes(state_.paths.DriverSetupProgram(), embedded::driverSetupProgram));
    // With the writer given up the worker must not start the copy already on disk: the log stays
    // empty and the run ends on the failure status after progress 98.
    worker_->writer.GiveUp();
    ASSERT_TRUE(worker_.RunsToItsEndWithin(kInProcessStageMs));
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
        // A fresh worker for each way, so the first way's state cannot carry into the second; both
        // share world_ and its log.
        DriverWorker worker(world_.Paths());
        const InstallerState& state = worker->state;
        const Text setup = state.paths.DriverSetupProgram();
        FileHandle held;
        if (way == Unstartable::NotAProgram) {
            worker->writer.Write(setup, notAProgram, worker->stop);
        } else {
            worker->writer.Write(setup, embedded::driverSetupProgram, worker->stop);
            // Opened with no sharing, so no one else can open the file while `held` lives, which
            // keeps the setup from starting.
            held.reset(CreateFileA(setup.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held);
        }
        // The write must have finished before the worker goes, so the failure comes from starting
        // the setup, not from writing it.
        ASSERT_TRUE(WrittenWithin(worker->writer, kInProcessStageMs));

        ASSERT_TRUE(worker.RunsToItsEndWithin(kProgramStageMs));
        EXPECT_EQ(worker->view.Lines(),
                  (std::vector<std::string>{kInstalling, "present", "progress 98", "status  ", "present",
                                            "status  安装失败-请检查声卡设备-win8-win10系统以管理员身份运行安装"}));
        EXPECT_EQ(state.installSucceeded.load(), 0);
        EXPECT_EQ(state.resultHwids, "未能检测到声卡设备");
        EXPECT_EQ(world_.Log(), "") << "the setup never ran";
        // The file that could not be started is left on disk.
        EXPECT_TRUE(FileExists(setup));
    }
}
