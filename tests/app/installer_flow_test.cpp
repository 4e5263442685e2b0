#include "app/installer_flow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/handle.h"
#include "resources/embedded.h"
#include "tests/app/install_world.h"
#include "tests/app/recording_view.h"

namespace {

using Lines = std::vector<std::string>;

constexpr char kNoCard[] = "未能检测到声卡设备";
constexpr char kDefaultFailure[] = " 安装失败-请检查声卡设备-win8-win10系统以管理员身份运行安装";
constexpr char kSuccess[] = "Drivers installed successfully.";
constexpr char kGenericCard[] = "PCI\\VEN_1102&DEV_000B&CC_040100";
constexpr char kDev0008[] = "PCI\\VEN_1102&DEV_0008&CC_040100";
constexpr char kDev0004[] = "PCI\\VEN_1102&DEV_0004&CC_040100";
constexpr char kInstalling[] = "status  安装进行中 - 请耐心等待提示安装完成 ";
constexpr char kRuntimeCaption[] = "status 正在安装VC支持库......";

Handle Duplicate(HANDLE handle) {
    HANDLE copy = nullptr;
    if (handle)
        DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
    return Handle(copy);
}

// The installer's flow in its own world, driven the way the window drives it: the test thread
// plays the user-interface thread, the view records what the window would show.
class InstallerFlowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!VERO_DRIVER_SETUP_IS_STANDIN || !VERO_RUNTIME_REDIST_IS_STANDIN)
            GTEST_SKIP() << "real payloads are embedded";
        if (RuntimeProductKeys::AnyThere()) GTEST_SKIP() << "a redistributable is registered already";
        flow_ = std::make_unique<InstallerFlow>(
            view_, InstallerPayloads{embedded::driverSetupProgram, embedded::runtimeRedistributable});
    }

    void TearDown() override {
        if (!flow_) return;
        // Let the refresh loop end, then wait for every thread and every program the flow started.
        flow_->State().installSucceeded.store(1);
        sleeps_.Open();
        if (refresh_) {
            EXPECT_EQ(WaitForSingleObject(refresh_.get(), 60000), WAIT_OBJECT_0);
        }
        EXPECT_TRUE(flow_->WaitForWorkers(120000));
        const Text log = world_.Log();
        if (log.find("redist: command-line") != Text::npos) {
            EXPECT_TRUE(world_.WaitForLog("redist: registered=", 60000));
        }
        if (log.find("setup: command-line") != Text::npos) {
            EXPECT_TRUE(world_.WaitForLog("setup: exit=", 120000));
        }
        flow_.reset();
    }

    void CreateWindowWork() { flow_->OnWindowCreated(world_.Paths()); }
    void ClickInstall() {
        flow_->OnInstallClicked();
        refresh_ = Duplicate(flow_->RefreshThread());
    }
    // Ticks until the workers start; answers the number of ticks.
    int TickUntilWorkersStart() {
        int ticks = 0;
        while (ticks < 200 && !view_.Saw("timer 0")) {
            flow_->OnTimerTick();
            ++ticks;
        }
        return ticks;
    }
    // From the window's creation to the driver worker's end.
    void RunWholeInstall() {
        CreateWindowWork();
        ClickInstall();
        TickUntilWorkersStart();
        driverWorker_ = GetThreadId(flow_->LastStartedWorker());
        ASSERT_TRUE(flow_->WaitForWorkers(120000));
    }
    Lines DriverWorkerLines() const { return view_.LinesOf(driverWorker_); }
    Lines RuntimeWorkerLines() const {
        return view_.LinesExcept({GetCurrentThreadId(), driverWorker_, GetThreadId(refresh_.get())});
    }
    InstallerPaths Paths() const { return world_.Paths(); }

    InstallWorld world_;
    RuntimeProductKeys keys_;
    SleepGate sleeps_;
    RecordingView view_;
    std::unique_ptr<InstallerFlow> flow_;
    Handle refresh_;
    DWORD driverWorker_ = 0;
};

void Touch(const Text& path) { WriteFileBytes(path, Bytes{'o', 'l', 'd'}); }
Bytes Payload(ByteView bytes) { return Bytes(bytes.begin(), bytes.end()); }

}  // namespace

TEST_F(InstallerFlowTest, TheWindowsCreationRemovesStaleFilesAndWritesTheSetupProgram) {
    for (const Text& file : {Paths().resultIniPath, Paths().DriverSetupProgram(), Paths().RuntimeProgram()}) Touch(file);
    CreateWindowWork();
    EXPECT_TRUE(view_.Lines().empty());   // no notice: the package is not installed
    EXPECT_FALSE(FileExists(Paths().resultIniPath));
    EXPECT_FALSE(FileExists(Paths().RuntimeProgram()));
    ASSERT_TRUE(flow_->Writer().WaitUntilWritten());
    EXPECT_EQ(ReadFileBytes(Paths().DriverSetupProgram()), Payload(embedded::driverSetupProgram));
}

TEST_F(InstallerFlowTest, AnInstalledMixerBringsTheCountdownNoticeAndTheWindowsEndAfterTheStartUpWork) {
    CreateDirectoryA(Paths().installDir.c_str(), nullptr);
    Touch(Paths().MixerProgram());
    for (const Text& file : {Paths().resultIniPath, Paths().DriverSetupProgram(), Paths().RuntimeProgram()}) Touch(file);
    CreateWindowWork();
    EXPECT_EQ(view_.Lines(),
              (Lines{"notice 检测到您当前系统已安装VERO驱动，请先卸载并重启系统后在安装。|温馨提示：|32|10", "destroy later"}));
    // The start-up work still runs to its end: stale files go and the writer starts.
    EXPECT_FALSE(FileExists(Paths().resultIniPath));
    EXPECT_FALSE(FileExists(Paths().RuntimeProgram()));
    ASSERT_TRUE(flow_->Writer().WaitUntilWritten());
    EXPECT_EQ(ReadFileBytes(Paths().DriverSetupProgram()), Payload(embedded::driverSetupProgram));
}

TEST_F(InstallerFlowTest, TheInstallClickCountsToEightyThenStopsTheTimerAndStartsBothWorkers) {
    EnvironmentOverride scenario("VERO_SETUP_SCENARIO", "success");
    CreateWindowWork();
    ClickInstall();
    ASSERT_TRUE(refresh_);
    EXPECT_EQ(TickUntilWorkersStart(), 81);
    ASSERT_TRUE(flow_->WaitForWorkers(120000));

    Lines expected{"timer 50", "install hidden", "progress shown", "status shown", "present"};
    for (int value = 1; value <= 80; ++value) expected.push_back("progress " + std::to_string(value));
    expected.push_back("timer 0");
    EXPECT_EQ(view_.LinesOf(GetCurrentThreadId()), expected);
    // The bar goes from 80 to 98 and 100 on the driver worker, never through 81..97.
    for (const std::string& line : view_.Lines())
        for (int value = 81; value <= 97; ++value) EXPECT_NE(line, "progress " + std::to_string(value));
}

TEST_F(InstallerFlowTest, TheRefreshThreadReappliesTheBackgroundAtItsPausesUntilSuccess) {
    CreateWindowWork();
    ClickInstall();
    ASSERT_TRUE(sleeps_.WaitForPauses(3, 30000));
    // The long pause holds the loop: three backgrounds so far, then 5, 5 and 100 seconds.
    EXPECT_EQ(view_.LinesOf(GetThreadId(refresh_.get())), (Lines{"background", "background", "background"}));
    EXPECT_EQ(sleeps_.Pauses(), (std::vector<DWORD>{5000, 5000, 100000}));

    // Without success the next cycle follows; with it the loop ends at its check.
    sleeps_.Open();
    ASSERT_TRUE(sleeps_.WaitForPauses(6, 30000));
    flow_->State().installSucceeded.store(1);
    ASSERT_EQ(WaitForSingleObject(refresh_.get(), 30000), WAIT_OBJECT_0);
    const Lines lines = view_.LinesOf(GetThreadId(refresh_.get()));
    EXPECT_GE(lines.size(), 7u);
    EXPECT_EQ(lines.size() % 4, 0u) << "a cycle ends with its fourth background before the check";
}

namespace {

struct InstallCase {
    const char* name;
    const char* setupScenario;
    const char* registeredKey;   // null: the runtime is not registered
    bool succeeds;
    const char* hwids;           // as the flow keeps them
    const char* label;           // the last caption
};

// The driver setup's outcomes and the runtime's registrations, and what the installer shows.
const InstallCase kInstallCases[] = {
    {"success", "success", RuntimeProductKeys::kFirst, true, kGenericCard, ""},
    {"success_dev0008", "success-dev0008", RuntimeProductKeys::kSecond, true, kDev0008, ""},
    {"success_dev0004_runtime_missing", "success-dev0004", nullptr, true, kDev0004, ""},
    {"setup_failure", "failure", nullptr, false, kGenericCard, "安装失败-未找到可安装驱动的声卡设备"},
    {"no_result_file", "no-result", RuntimeProductKeys::kFirst, false, kNoCard, kDefaultFailure},
    {"jjdd_missing", "no-jjdd", RuntimeProductKeys::kFirst, false, kGenericCard, kDefaultFailure},
    {"hwids_missing", "no-hwids", RuntimeProductKeys::kFirst, false, kNoCard, kSuccess},
    {"jjdd_in_other_case", "other-case", RuntimeProductKeys::kFirst, false, kGenericCard,
     "drivers installed successfully."},
};

class InstallOutcome : public InstallerFlowTest, public testing::WithParamInterface<InstallCase> {};

}  // namespace

TEST_P(InstallOutcome, TheDriverWorkerRunsTheSetupAndShowsItsResult) {
    const InstallCase& c = GetParam();
    EnvironmentOverride setupScenario("VERO_SETUP_SCENARIO", c.setupScenario);
    EnvironmentOverride runtimeScenario("VERO_REDIST_SCENARIO", "none");
    if (c.registeredKey) {
        ASSERT_TRUE(RuntimeProductKeys::Register(c.registeredKey));
    }
    RunWholeInstall();

    Lines expected{kInstalling, "present", "progress 98", "status  ", "present"};
    if (c.succeeds)
        for (const char* line : {"progress 100", "background", "progress hidden", "status hidden", "finish shown"})
            expected.push_back(line);
    expected.push_back(std::string("status ") + c.label);
    EXPECT_EQ(DriverWorkerLines(), expected);
    EXPECT_EQ(flow_->State().installSucceeded.load(), c.succeeds ? 1 : 0);
    EXPECT_EQ(flow_->State().resultHwids, c.hwids);
    EXPECT_EQ(flow_->State().resultText, c.label);
    EXPECT_EQ(view_.Saw("finish shown"), c.succeeds);

    // The setup was started by its full path, quoted, silently.
    const Text log = world_.Log();
    EXPECT_NE(log.find("setup: command-line=\"" + Paths().DriverSetupProgram() + "\" /S\r\n"), Text::npos) << log;
    // The runtime: written, shown and started quietly only when it is not registered.
    if (c.registeredKey) {
        EXPECT_EQ(RuntimeWorkerLines(), Lines{});
        EXPECT_FALSE(FileExists(Paths().RuntimeProgram()));
        EXPECT_EQ(log.find("redist:"), Text::npos);
    } else {
        EXPECT_EQ(RuntimeWorkerLines(), (Lines{kRuntimeCaption, "present"}));
        EXPECT_EQ(ReadFileBytes(Paths().RuntimeProgram()), Payload(embedded::runtimeRedistributable));
        ASSERT_TRUE(world_.WaitForLog("redist: registered=", 60000));
        EXPECT_NE(world_.Log().find("redist: command-line=\"" + Paths().RuntimeProgram() + "\" /q\r\n"), Text::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(All, InstallOutcome, testing::ValuesIn(kInstallCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallerFlowTest, TheFinishClickAfterSuccessOpensMixerPageAndPresetAndHasTheWindowDestroyed) {
    EnvironmentOverride scenario("VERO_SETUP_SCENARIO", "success-dev0008");
    ASSERT_TRUE(RuntimeProductKeys::Register(RuntimeProductKeys::kFirst));
    RunWholeInstall();
    ASSERT_TRUE(view_.Saw("finish shown"));
    // Presets open with the stand-in mixer, which logs what it was given.
    PresetAssociation presets(Paths().MixerProgram());
    view_.Clear();

    flow_->OnFinishClicked();
    EXPECT_EQ(view_.LinesOf(GetCurrentThreadId()), (Lines{"window hidden", "destroy later"}));
    ASSERT_TRUE(world_.WaitForLog("mixer: opened", 60000, 2)) << world_.Log();
    const Text log = world_.Log();
    EXPECT_NE(log.find("mixer: opened command-line=\"" + Paths().MixerProgram() + "\"\r\n"), Text::npos) << log;
    EXPECT_NE(log.find("\"" + Paths().Preset71() + "\"\r\n"), Text::npos) << log;
    // Nothing was removed: the setup programs and the result file stay.
    EXPECT_TRUE(FileExists(Paths().DriverSetupProgram()));
    EXPECT_TRUE(FileExists(Paths().resultIniPath));
}

TEST_F(InstallerFlowTest, ClosingBeforeTheInstallRemovesTheFilesAndAllowsTheClose) {
    CreateWindowWork();
    ASSERT_TRUE(flow_->Writer().WaitUntilWritten());
    for (const Text& file : {Paths().resultIniPath, Paths().RuntimeProgram(), Paths().SetupHelperFile()}) Touch(file);
    ASSERT_NE(flow_->LastStartedWorker(), nullptr);   // the payload writer's handle

    EXPECT_EQ(flow_->OnBeforeClose(), 1);
    for (const Text& file : {Paths().DriverSetupProgram(), Paths().RuntimeProgram(), Paths().resultIniPath,
                             Paths().SetupHelperFile()})
        EXPECT_FALSE(FileExists(file)) << file;
    EXPECT_EQ(flow_->LastStartedWorker(), nullptr);
    EXPECT_TRUE(view_.Lines().empty());
}

TEST_F(InstallerFlowTest, ClosingWhileTheSetupRunsEndsTheDriverWorkerButNotTheSetup) {
    EnvironmentOverride scenario("VERO_SETUP_SCENARIO", "slow:6");
    ASSERT_TRUE(RuntimeProductKeys::Register(RuntimeProductKeys::kSecond));
    CreateWindowWork();
    ClickInstall();
    TickUntilWorkersStart();
    Handle driverWorker = Duplicate(flow_->LastStartedWorker());
    ASSERT_TRUE(driverWorker);
    // The driver worker now waits for the running setup.
    ASSERT_TRUE(world_.WaitForLog("setup: scenario=slow:6", 60000)) << world_.Log();

    EXPECT_EQ(flow_->OnBeforeClose(), 1);
    ASSERT_EQ(WaitForSingleObject(driverWorker.get(), 30000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeThread(driverWorker.get(), &exitCode);
    EXPECT_EQ(exitCode, 0xFFFFFFFFu);
    EXPECT_EQ(flow_->RefreshThread(), nullptr);
    EXPECT_EQ(WaitForSingleObject(refresh_.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the refresh thread runs on";
    EXPECT_FALSE(FileExists(Paths().resultIniPath));

    // The setup itself runs to its end and writes its result, which nobody reads any more.
    ASSERT_TRUE(world_.WaitForLog("setup: exit=0", 120000)) << world_.Log();
    EXPECT_TRUE(FileExists(Paths().resultIniPath));
    EXPECT_FALSE(view_.Saw("progress 98"));
}

TEST_F(InstallerFlowTest, ClosingAfterSuccessRemovesTheSameFourFilesAndLeavesThePackage) {
    EnvironmentOverride scenario("VERO_SETUP_SCENARIO", "success");
    EnvironmentOverride runtimeScenario("VERO_REDIST_SCENARIO", "none");
    RunWholeInstall();
    ASSERT_TRUE(world_.WaitForLog("redist: registered=", 60000));
    for (const Text& file : {Paths().DriverSetupProgram(), Paths().RuntimeProgram(), Paths().resultIniPath,
                             Paths().SetupHelperFile()})
        ASSERT_TRUE(FileExists(file)) << file;

    EXPECT_EQ(flow_->OnBeforeClose(), 1);
    for (const Text& file : {Paths().DriverSetupProgram(), Paths().RuntimeProgram(), Paths().resultIniPath,
                             Paths().SetupHelperFile()})
        EXPECT_FALSE(FileExists(file)) << file;
    EXPECT_TRUE(FileExists(Paths().MixerProgram()));
}
