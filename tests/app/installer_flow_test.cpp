#include "app/installer_flow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/handle.h"
#include "platform/system_places.h"
#include "platform/window_thread.h"
#include "resources/embedded.h"
#include "tests/app/install_world.h"
#include "tests/app/process_creations.h"
#include "tests/app/recording_view.h"
#include "tests/support/stall_guard.h"
#include "tests/support/test_support.h"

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

// Holds one file write or comparison of the flow before a chunk, until released: the write or
// comparison of one path, at a count of bytes done (0: nothing written or compared yet; its size:
// every byte written and not yet flushed, or compared and the start not yet decided).
class ChunkHold {
public:
    void Arm(ChunkStep step, const Text& path, std::size_t at) {
        step_ = step;
        path_ = path;
        at_ = at;
        ResetEvent(held_.get());
        ResetEvent(release_.get());
        SetFileChunkHook(&Hook);
    }
    bool WaitUntilHeld(DWORD timeoutMs) const { return WaitForSingleObject(held_.get(), timeoutMs) == WAIT_OBJECT_0; }
    void Release() {
        SetFileChunkHook(nullptr);
        SetEvent(release_.get());
    }

private:
    static void Hook(ChunkStep step, const Text& path, std::size_t done);

    ChunkStep step_ = ChunkStep::Write;
    Text path_;
    std::size_t at_ = 0;
    Handle held_{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    Handle release_{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
};
ChunkHold chunkHold;   // lives as long as the program: a held writer may still read it

void ChunkHold::Hook(ChunkStep step, const Text& path, std::size_t done) {
    if (step != chunkHold.step_ || path != chunkHold.path_ || done != chunkHold.at_) return;
    SetEvent(chunkHold.held_.get());
    WaitForSingleObject(chunkHold.release_.get(), INFINITE);
}

// The installer's flow in its own world, driven the way the window drives it: the test thread
// plays the user-interface thread, the view records what the window would show.
class InstallerFlowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!VERO_DRIVER_SETUP_IS_STANDIN || !VERO_RUNTIME_REDIST_IS_STANDIN)
            GTEST_SKIP() << "real payloads are embedded";
        ASSERT_TRUE(keys_.Removed());
        flow_ = std::make_unique<InstallerFlow>(
            view_, InstallerPayloads{embedded::driverSetupProgram, embedded::runtimeRedistributable});
    }

    void TearDown() override {
        StallGuard guard("the flow's threads and programs were waited for");
        chunkHold.Release();
        view_.ReleaseHeldCall();
        if (!flow_) return;
        // Let the refresh loop end, then wait for every thread and every program the flow started.
        flow_->State().installSucceeded.store(1);
        sleeps_.Open();
        const testing::AssertionResult ended = ThreadsEnded(*flow_, refresh_.get());
        EXPECT_TRUE(ended) << "what the flow's threads use is left to them";
        EXPECT_TRUE(WaitForStartedPrograms()) << world_.Log();
        // A setup started just before a close may not have logged yet: it goes before its world.
        EXPECT_TRUE(started_.AllEndWithin(kProgramStageMs)) << world_.Log();
        if (ended && !threadsLeftRunning_) {
            flow_.reset();
        } else {
            // A thread that runs on keeps what it uses: the flow, its payload, the view and the sleep
            // gate are left to it (leaked) rather than freed under it.
            (void)flow_.release();
            (void)carried_.release();
            (void)viewOwner_.release();
            SleepGate::LeaveToRunningThreads(std::move(gateOwner_));
        }
        if (window_) DestroyWindow(window_);
    }

    // Every thread the flow started has ended: the refresh thread (`refresh`, a copy of its handle,
    // as a close closes the flow's own), the workers, and every thread stopped at a close (of any
    // flow: once one has run past its bound, the answer stays no without a new wait). This thread
    // pumps meanwhile, since their view calls may be carried to it. The refresh loop must have been
    // told to end.
    testing::AssertionResult ThreadsEnded(const InstallerFlow& flow, HANDLE refresh) {
        const auto ended = [](HANDLE thread) { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; };
        if (refresh && !PumpMessagesUntil([&] { return ended(refresh); }, kInProcessStageMs))
            return testing::AssertionFailure() << "the refresh thread did not end";
        if (!PumpMessagesUntil([&] { return flow.WaitForWorkers(0); }, kProgramStageMs))
            return testing::AssertionFailure() << "the workers did not end";
        const auto stoppedEnded = [&] {
            for (const Handle& stopped : stoppedThreads_)
                if (!ended(stopped.get())) return false;
            return true;
        };
        stoppedRanOn_ = stoppedRanOn_ || !PumpMessagesUntil(stoppedEnded, kInProcessStageMs);
        if (stoppedRanOn_) return testing::AssertionFailure() << "a thread stopped at a close did not end";
        return testing::AssertionSuccess();
    }

    // Every stand-in program started so far has ended (each logs its end).
    bool WaitForStartedPrograms() const {
        const Text log = world_.Log();
        const bool redist = world_.WaitForLog("redist: registered=", kProgramStageMs,
                                              InstallWorld::Occurrences(log, "redist: command-line"));
        EXPECT_TRUE(redist) << "a started runtime stand-in did not log its end";
        const bool setup =
            world_.WaitForLog("setup: exit=", kProgramStageMs, InstallWorld::Occurrences(log, "setup: command-line"));
        EXPECT_TRUE(setup) << "a started setup stand-in did not log its end";
        return redist && setup;
    }

    // The workers' view calls are carried to a window of this thread, as to the installer's
    // window: they wait there until this thread pumps its messages.
    void CarryViewCallsHere() {
        window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                                  nullptr);
        view_.CarryTo(window_);
    }
    // Closes the window and checks the close's promises: the last started thread ends (by itself,
    // or by force only at its safe point) while the window's thread goes on; none of its view
    // calls runs after the close; no caller was ended with a call on its way; each payload is
    // there whole or not at all. Answers the thread's exit code.
    DWORD CloseAndCheck(InstallerFlow& flow, RecordingView& view, ByteView driverSetup) {
        Handle stopped = Duplicate(flow.LastStartedWorker());
        EXPECT_TRUE(stopped);
        const DWORD stoppedId = GetThreadId(stopped.get());
        const Lines callsBefore = view.LinesOf(stoppedId);
        const long droppedBefore = DroppedWindowThreadCalls();

        // A thread ended by force where it holds a lock would stop this one for good.
        StallGuard guard("the window was closed and its last started thread waited for");
        EXPECT_EQ(flow.OnBeforeClose(), 1);
        chunkHold.Release();
        EXPECT_TRUE(PumpMessagesUntil([&] { return WaitForSingleObject(stopped.get(), 0) == WAIT_OBJECT_0; }, 10000))
            << "the last started thread did not end within 10 s of the close";
        DWORD exitCode = 0;
        GetExitCodeThread(stopped.get(), &exitCode);
        EXPECT_TRUE(PumpMessagesUntil([&] { return flow.WaitForWorkers(0); }, kProgramStageMs))
            << "the other threads the flow started did not end";

        EXPECT_EQ(view.LinesOf(stoppedId), callsBefore) << "a view call of the stopped thread ran after the close";
        EXPECT_EQ(DroppedWindowThreadCalls(), droppedBefore) << "a thread was ended with a call on its way";
        ExpectWholeOrNone(Paths().DriverSetupProgram(), driverSetup);
        ExpectWholeOrNone(Paths().RuntimeProgram(), embedded::runtimeRedistributable);
        stoppedThreads_.push_back(std::move(stopped));   // its flow no longer holds it
        return exitCode;
    }
    static void ExpectWholeOrNone(const Text& path, ByteView payload) {
        if (FileExists(path)) {
            EXPECT_EQ(ReadFileBytes(path), Bytes(payload.begin(), payload.end())) << path << " is there, but not whole";
        }
    }
    // A new flow that carries a copy of `payload` as its setup program, kept as long as the flow's
    // threads may read it; answers the copy.
    ByteView UseDriverSetupPayload(const Bytes& payload) {
        carried_ = std::make_unique<Bytes>(payload);
        const ByteView copy(carried_->data(), carried_->size());
        flow_ = std::make_unique<InstallerFlow>(view_, InstallerPayloads{copy, embedded::runtimeRedistributable});
        return copy;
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
        ASSERT_TRUE(flow_->WaitForWorkers(kProgramStageMs)) << "the workers did not end\n" << world_.Log();
    }
    Lines DriverWorkerLines() const { return view_.LinesOf(driverWorker_); }
    Lines RuntimeWorkerLines() const {
        return view_.LinesExcept({GetCurrentThreadId(), driverWorker_, GetThreadId(refresh_.get())});
    }
    InstallerPaths Paths() const { return world_.Paths(); }

    InstallWorld world_;
    RuntimeProductKeys keys_;
    ProgramsStartedFromNow started_;
    // What the flow's threads use is on the heap, so that it can be left to a thread that runs on.
    std::unique_ptr<SleepGate> gateOwner_ = std::make_unique<SleepGate>();
    SleepGate& sleeps_ = *gateOwner_;
    std::unique_ptr<RecordingView> viewOwner_ = std::make_unique<RecordingView>();
    RecordingView& view_ = *viewOwner_;
    std::unique_ptr<InstallerFlow> flow_;
    std::unique_ptr<Bytes> carried_;   // the flow's setup program, when not the embedded one
    Handle refresh_;
    std::vector<Handle> stoppedThreads_;
    bool stoppedRanOn_ = false;
    bool threadsLeftRunning_ = false;   // threads of other flows of the test, which use the gate too
    DWORD driverWorker_ = 0;
    HWND window_ = nullptr;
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
    ASSERT_TRUE(WrittenWithin(flow_->Writer(), kInProcessStageMs));
    EXPECT_EQ(ReadFileBytes(Paths().DriverSetupProgram()), Payload(embedded::driverSetupProgram));
}

namespace {

// What the window's creation finds in the install folder, and what it shows.
struct InstalledCase {
    const char* name;
    bool mixer;   // the mixer program is in the install folder, not only the folder
    Lines shown;
};

const InstalledCase kInstalledCases[] = {
    // An installed package: the notice counts down, then the window goes.
    {"mixer_installed", true,
     {"notice 检测到您当前系统已安装VERO驱动，请先卸载并重启系统后在安装。|温馨提示：|32|10", "destroy later"}},
    // A folder without the mixer, as an uninstall may leave it, is no package: the window stays for
    // the install.
    {"folder_without_mixer", false, {}},
};

void PrintTo(const InstalledCase& c, std::ostream* out) { *out << c.name; }

class InstalledPackage : public InstallerFlowTest, public testing::WithParamInterface<InstalledCase> {};

}  // namespace

TEST_P(InstalledPackage, OnlyAnInstalledMixerBringsTheCountdownNoticeAndTheWindowsEndAfterTheStartUpWork) {
    CreateDirectoryA(Paths().installDir.c_str(), nullptr);
    if (GetParam().mixer) Touch(Paths().MixerProgram());
    for (const Text& file : {Paths().resultIniPath, Paths().DriverSetupProgram(), Paths().RuntimeProgram()}) Touch(file);
    CreateWindowWork();
    EXPECT_EQ(view_.Lines(), GetParam().shown);
    // The start-up work still runs to its end: stale files go and the writer starts.
    EXPECT_FALSE(FileExists(Paths().resultIniPath));
    EXPECT_FALSE(FileExists(Paths().RuntimeProgram()));
    ASSERT_TRUE(WrittenWithin(flow_->Writer(), kInProcessStageMs));
    EXPECT_EQ(ReadFileBytes(Paths().DriverSetupProgram()), Payload(embedded::driverSetupProgram));
}

INSTANTIATE_TEST_SUITE_P(InstallFolder, InstalledPackage, testing::ValuesIn(kInstalledCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallerFlowTest, TheInstallClickCountsToEightyThenStopsTheTimerAndStartsBothWorkers) {
    EnvironmentOverride scenario("VERO_SETUP_SCENARIO", "success");
    CreateWindowWork();
    ClickInstall();
    ASSERT_TRUE(refresh_);
    EXPECT_EQ(TickUntilWorkersStart(), 81);
    ASSERT_TRUE(flow_->WaitForWorkers(kProgramStageMs)) << "the workers did not end\n" << world_.Log();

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
    ASSERT_TRUE(sleeps_.WaitForPauses(3, kInProcessStageMs)) << "the refresh loop's first pauses never came";
    // The long pause holds the loop: three backgrounds so far, then 5, 5 and 100 seconds.
    EXPECT_EQ(view_.LinesOf(GetThreadId(refresh_.get())), (Lines{"background", "background", "background"}));
    EXPECT_EQ(sleeps_.Pauses(), (std::vector<DWORD>{5000, 5000, 100000}));

    // Without success the next cycle follows; with it the loop ends at its check.
    sleeps_.Open();
    ASSERT_TRUE(sleeps_.WaitForPauses(6, kInProcessStageMs)) << "the refresh loop's next cycle never came";
    flow_->State().installSucceeded.store(1);
    ASSERT_EQ(WaitForSingleObject(refresh_.get(), kInProcessStageMs), WAIT_OBJECT_0) << "the refresh loop ran on";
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
        ASSERT_TRUE(world_.WaitForLog("redist: registered=", kProgramStageMs));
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
    ASSERT_TRUE(world_.WaitForLog("mixer: opened", kProgramStageMs, 2)) << world_.Log();
    const Text log = world_.Log();
    EXPECT_NE(log.find("mixer: opened command-line=\"" + Paths().MixerProgram() + "\"\r\n"), Text::npos) << log;
    EXPECT_NE(log.find("\"" + Paths().Preset71() + "\"\r\n"), Text::npos) << log;
    // Nothing was removed: the setup programs and the result file stay.
    EXPECT_TRUE(FileExists(Paths().DriverSetupProgram()));
    EXPECT_TRUE(FileExists(Paths().resultIniPath));
}

TEST_F(InstallerFlowTest, ClosingBeforeTheInstallRemovesTheFilesAndAllowsTheClose) {
    CreateWindowWork();
    ASSERT_TRUE(WrittenWithin(flow_->Writer(), kInProcessStageMs));
    for (const Text& file : {Paths().resultIniPath, Paths().RuntimeProgram(), world_.SetupHelperFile()}) Touch(file);
    ASSERT_NE(flow_->LastStartedWorker(), nullptr);   // the payload writer's handle

    EXPECT_EQ(flow_->OnBeforeClose(), 1);
    for (const Text& file : {Paths().DriverSetupProgram(), Paths().RuntimeProgram(), Paths().resultIniPath,
                             world_.SetupHelperFile()})
        EXPECT_FALSE(FileExists(file)) << file;
    EXPECT_EQ(flow_->LastStartedWorker(), nullptr);
    EXPECT_TRUE(view_.Lines().empty());
}

TEST_F(InstallerFlowTest, ClosingAfterSuccessRemovesTheSameFourFilesAndLeavesThePackage) {
    EnvironmentOverride scenario("VERO_SETUP_SCENARIO", "success");
    EnvironmentOverride runtimeScenario("VERO_REDIST_SCENARIO", "none");
    RunWholeInstall();
    ASSERT_TRUE(world_.WaitForLog("redist: registered=", kProgramStageMs));
    for (const Text& file : {Paths().DriverSetupProgram(), Paths().RuntimeProgram(), Paths().resultIniPath,
                             world_.SetupHelperFile()})
        ASSERT_TRUE(FileExists(file)) << file;

    EXPECT_EQ(flow_->OnBeforeClose(), 1);
    for (const Text& file : {Paths().DriverSetupProgram(), Paths().RuntimeProgram(), Paths().resultIniPath,
                             world_.SetupHelperFile()})
        EXPECT_FALSE(FileExists(file)) << file;
    EXPECT_TRUE(FileExists(Paths().MixerProgram()));
}

TEST_F(InstallerFlowTest, TheCloseLooksForTheSetupsHelperInTheTemporaryFolderAsItIsThen) {
    CreateWindowWork();
    ASSERT_TRUE(WrittenWithin(flow_->Writer(), kInProcessStageMs));
    const Text laterTemp = world_.scratch.File("Temp later (2)\\");
    CreateDirectoryA(laterTemp.c_str(), nullptr);
    Touch(laterTemp + "jjdd.dll");
    Touch(world_.SetupHelperFile());
    {
        EnvironmentOverride temp("TEMP", laterTemp);
        EnvironmentOverride tmp("TMP", laterTemp);
        EXPECT_EQ(flow_->OnBeforeClose(), 1);
    }
    EXPECT_FALSE(FileExists(laterTemp + "jjdd.dll"));
    EXPECT_TRUE(FileExists(world_.SetupHelperFile())) << "the folder the start saw is not looked at";
}

namespace {

// Moments of an install at which the user closes the window.
enum class Moment {
    Ready,               // the writer has finished; no install click yet
    Counting,            // the bar counts; the writer is still the last started
    WriterWrites,        // the writer holds a part-written payload
    WriterFinishing,     // the writer has written every byte, not yet flushed and closed
    RuntimeWrites,       // worker A writes the runtime; worker B's first view call is on its way
    DriverBeforeSetup,   // worker B's first view call is on its way; the setup has not started
    DriverAwaitsWriter,  // worker B waits for the writer, which holds a part-written payload
    SetupChecked,        // worker B compares the written setup program, part of it done
    SetupCheckDone,      // worker B has compared every byte; the start is not yet decided
    SetupRuns,           // worker B waits for the running setup
    ResultCheck,         // worker B has read the result file; its first call to show it is on its way
};

struct CloseCase {
    const char* name;
    Moment moment;
    DWORD stoppedExitCode;   // of the last started thread: 0 when it ended itself, else ended by force
};

constexpr DWORD kEndedByForce = 0xFFFFFFFF;

// Each moment the close can come at, and how the last started thread ends.
const CloseCase kCloseCases[] = {
    {"ready", Moment::Ready, 0},
    {"counting", Moment::Counting, 0},
    {"writer_writes", Moment::WriterWrites, 0},
    {"writer_finishing", Moment::WriterFinishing, 0},
    {"runtime_writes", Moment::RuntimeWrites, 0},
    {"driver_before_setup", Moment::DriverBeforeSetup, 0},
    {"driver_awaits_writer", Moment::DriverAwaitsWriter, 0},
    {"setup_checked", Moment::SetupChecked, 0},
    {"setup_check_done", Moment::SetupCheckDone, 0},
    {"setup_runs", Moment::SetupRuns, kEndedByForce},
    {"result_check", Moment::ResultCheck, 0},
};

class CloseAtAMoment : public InstallerFlowTest, public testing::WithParamInterface<CloseCase> {
protected:
    // Lets the window's thread run carried calls until the `number`-th is about to be sent, then
    // lets that one go and waits until it is on its way, unrun. `stageMs` bounds the stage before it.
    void StopBeforeCarriedCall(int number, DWORD stageMs) {
        ASSERT_TRUE(view_.WaitUntilHeld(stageMs)) << "carried call " << number << " never came";
        view_.ReleaseHeldCall();
        ASSERT_TRUE(WaitWithoutPumping(&SentMessageWaiting, kInProcessStageMs))
            << "carried call " << number << " was let go but never sent";
    }
    // The driver worker has ended, or gone on past the stage a wait is for.
    bool DriverWorkerWentOn() const {
        return flow_->WaitForWorkers(0) || view_.Saw("progress 98") || world_.Log().find("setup: ") != Text::npos;
    }
};

}  // namespace

TEST_P(CloseAtAMoment, EndsTheLastStartedThreadWithNoLateViewCallAndNoHalfPayload) {
    const CloseCase& c = GetParam();
    CarryViewCallsHere();
    const bool installsRuntime = c.moment == Moment::RuntimeWrites;
    if (!installsRuntime) {
        ASSERT_TRUE(RuntimeProductKeys::Register(RuntimeProductKeys::kFirst));   // worker A carries nothing
    }
    EnvironmentOverride setupScenario("VERO_SETUP_SCENARIO", c.moment == Moment::SetupRuns ? "slow:6" : "success");
    EnvironmentOverride runtimeScenario("VERO_REDIST_SCENARIO", "none");
    // A payload of three chunks, so that a write can be held part-way.
    const Bytes bigPayload(3u << 20, 0x5A);
    // The stand-in setup padded to three chunks: it still runs, and its log shows when it did.
    Bytes bigSetup(embedded::driverSetupProgram.begin(), embedded::driverSetupProgram.end());
    bigSetup.resize(bigSetup.size() + (2u << 20) + 7, 0);
    ByteView driverSetup = embedded::driverSetupProgram;
    // The flow carries `payload` as its setup program; its write or check is held at `at` bytes.
    const auto carryHeldAt = [&](const Bytes& payload, ChunkStep step, std::size_t at) {
        driverSetup = UseDriverSetupPayload(payload);
        chunkHold.Arm(step, Paths().DriverSetupProgram(), at);
    };

    switch (c.moment) {
    case Moment::Ready:
    case Moment::Counting:
        CreateWindowWork();
        ASSERT_TRUE(WrittenWithin(flow_->Writer(), kInProcessStageMs));
        if (c.moment == Moment::Counting) {
            ClickInstall();
            for (int tick = 0; tick < 10; ++tick) flow_->OnTimerTick();
        }
        break;
    case Moment::WriterWrites:
    case Moment::WriterFinishing:
        carryHeldAt(bigPayload, ChunkStep::Write, c.moment == Moment::WriterWrites ? 1u << 20 : bigPayload.size());
        CreateWindowWork();
        ASSERT_TRUE(chunkHold.WaitUntilHeld(kInProcessStageMs)) << "the writer was never held";
        break;
    case Moment::RuntimeWrites:
        chunkHold.Arm(ChunkStep::Write, Paths().RuntimeProgram(), 0);
        CreateWindowWork();
        ASSERT_TRUE(WrittenWithin(flow_->Writer(), kInProcessStageMs));
        ClickInstall();
        TickUntilWorkersStart();
        ASSERT_TRUE(chunkHold.WaitUntilHeld(kInProcessStageMs)) << "the runtime's write was never held";
        // Worker A waits in its write, so this can only be worker B's first call.
        ASSERT_TRUE(WaitWithoutPumping(&SentMessageWaiting, kInProcessStageMs)) << "worker B's first call never came";
        break;
    case Moment::DriverBeforeSetup:
    case Moment::ResultCheck:
        // Worker B's calls: status and present, then 98, status and present after the setup,
        // then 100 once the result file is read.
        view_.HoldCall(c.moment == Moment::DriverBeforeSetup ? 1 : 6);
        CreateWindowWork();
        ClickInstall();
        TickUntilWorkersStart();
        if (c.moment == Moment::DriverBeforeSetup) {
            StopBeforeCarriedCall(1, kInProcessStageMs);
        } else {
            StopBeforeCarriedCall(6, kProgramStageMs);
        }
        break;
    case Moment::DriverAwaitsWriter:
        carryHeldAt(bigSetup, ChunkStep::Write, 1u << 20);
        CreateWindowWork();
        ASSERT_TRUE(chunkHold.WaitUntilHeld(kInProcessStageMs)) << "the writer never reached its second chunk";
        ClickInstall();
        TickUntilWorkersStart();
        driverWorker_ = GetThreadId(flow_->LastStartedWorker());
        // Its status and present calls have run: it waits for the writer now.
        ASSERT_TRUE(
            PumpMessagesUntil([&] { return DriverWorkerLines().size() == 2 || DriverWorkerWentOn(); }, kInProcessStageMs))
            << "the driver worker's first two view calls never ran";
        ASSERT_EQ(DriverWorkerLines().size(), 2u) << "the driver worker did not wait for the writer\n" << world_.Log();
        break;
    case Moment::SetupChecked:
    case Moment::SetupCheckDone:
        carryHeldAt(bigSetup, ChunkStep::Compare, c.moment == Moment::SetupChecked ? 1u << 20 : bigSetup.size());
        CreateWindowWork();
        ClickInstall();
        TickUntilWorkersStart();
        PumpMessagesUntil([&] { return chunkHold.WaitUntilHeld(0) || DriverWorkerWentOn(); }, kInProcessStageMs);
        ASSERT_TRUE(chunkHold.WaitUntilHeld(0)) << "the driver worker never compared the setup program\n" << world_.Log();
        break;
    case Moment::SetupRuns:
        CreateWindowWork();
        ClickInstall();
        TickUntilWorkersStart();
        // Worker B waits for the setup, which has begun its slow part.
        ASSERT_TRUE(PumpMessagesUntil(
            [&] {
                return (flow_->LastStartedWaitsAtSafePoint() &&
                        world_.Log().find("setup: scenario=slow") != Text::npos) ||
                       flow_->WaitForWorkers(0);
            },
            kProgramStageMs))
            << "the setup never began its slow part\n" << world_.Log();
        ASSERT_FALSE(flow_->WaitForWorkers(0)) << "the driver worker ended without waiting for the setup\n"
                                               << world_.Log();
        break;
    }
    EXPECT_EQ(CloseAndCheck(*flow_, view_, driverSetup), c.stoppedExitCode);

    const Text log = world_.Log();
    switch (c.moment) {
    case Moment::DriverBeforeSetup:
    case Moment::DriverAwaitsWriter:
    case Moment::SetupChecked:
    case Moment::SetupCheckDone:
        EXPECT_TRUE(world_.NeverStarted(installer_text::kDriverSetupProgram, "setup: "))
            << "the setup was started after the close";
        [[fallthrough]];
    case Moment::Ready:
    case Moment::Counting:
    case Moment::WriterWrites:
    case Moment::WriterFinishing:
    case Moment::RuntimeWrites:
    case Moment::ResultCheck:
        EXPECT_FALSE(FileExists(Paths().DriverSetupProgram())) << "the setup program was left behind";
        break;
    case Moment::SetupRuns:
        // The setup runs on and writes its result, which nobody reads any more; the refresh
        // thread runs on too.
        EXPECT_EQ(flow_->RefreshThread(), nullptr);
        EXPECT_EQ(WaitForSingleObject(refresh_.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
        ASSERT_TRUE(world_.WaitForLog("setup: exit=0", kProgramStageMs)) << log;
        EXPECT_TRUE(FileExists(Paths().resultIniPath));
        EXPECT_FALSE(view_.Saw("progress 98"));
        break;
    }
    EXPECT_FALSE(view_.Saw("finish shown"));
}

INSTANTIATE_TEST_SUITE_P(Moments, CloseAtAMoment, testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallerFlowTest, ClosesAtRandomMomentsOfAnInstallEndPromptlyWithNoLateCallAndNoHalfPayload) {
    // A handful of installs, each closed after a random number of ticks (none: before the click;
    // 81: the workers have started, as in two runs of three) and a random time of pumping after them.
    const Text seedText = EnvironmentVariable("VERO_CLOSE_SEED");
    const unsigned seed = seedText.empty() ? GetTickCount() : static_cast<unsigned>(std::stoul(seedText));
    std::printf("random closes: seed %u (VERO_CLOSE_SEED=%u repeats them)\n", seed, seed);
    std::mt19937 random(seed);
    EnvironmentOverride setupScenario("VERO_SETUP_SCENARIO", "success");
    EnvironmentOverride runtimeScenario("VERO_REDIST_SCENARIO", "none");
    CarryViewCallsHere();

    // Every run's flow stays until the end: its refresh thread waits in its long pause meanwhile.
    struct Run {
        RecordingView view;
        std::unique_ptr<InstallerFlow> flow;
        Handle refresh;
    };
    std::vector<std::unique_ptr<Run>> runs;
    for (int i = 0; i < 8; ++i) {
        const int phase = std::uniform_int_distribution<int>(0, 5)(random);
        const int ticks = phase == 0 ? -1 : phase == 1 ? std::uniform_int_distribution<int>(0, 80)(random) : 81;
        const DWORD pumpMs = std::uniform_int_distribution<DWORD>(0, ticks == 81 ? 4000 : 200)(random);
        std::printf("random closes: run %d closes after %d ticks and %lu ms\n", i, ticks,
                    static_cast<unsigned long>(pumpMs));
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", run " << i << ": " << ticks << " ticks, " << pumpMs
                                        << " ms");
        // What the last run installed would read as an installed package.
        RemoveFile(Paths().MixerProgram());
        if (i % 2 == 1) {
            ASSERT_TRUE(RuntimeProductKeys::Register(RuntimeProductKeys::kFirst));
        } else {
            RegDeleteKeyA(HKEY_CLASSES_ROOT, RuntimeProductKeys::kFirst);
        }

        Run& run = *runs.emplace_back(std::make_unique<Run>());
        run.view.CarryTo(window_);
        run.flow = std::make_unique<InstallerFlow>(
            run.view, InstallerPayloads{embedded::driverSetupProgram, embedded::runtimeRedistributable});
        run.flow->OnWindowCreated(Paths());
        if (ticks >= 0) {
            run.flow->OnInstallClicked();
            run.refresh = Duplicate(run.flow->RefreshThread());
            for (int tick = 0; tick < ticks; ++tick) run.flow->OnTimerTick();
        }
        PumpMessagesUntil([] { return false; }, pumpMs);

        const DWORD exitCode = CloseAndCheck(*run.flow, run.view, embedded::driverSetupProgram);
        EXPECT_TRUE(exitCode == 0 || exitCode == kEndedByForce) << exitCode;
        EXPECT_TRUE(WaitForStartedPrograms()) << world_.Log();
        if (HasFailure()) break;
    }
    for (auto& run : runs) run->flow->State().installSucceeded.store(1);
    sleeps_.Open();
    for (auto& run : runs) {
        const testing::AssertionResult ended = ThreadsEnded(*run->flow, run->refresh.get());
        EXPECT_TRUE(ended) << "a run's threads: its flow and view are left to them";
        if (!ended) {
            (void)run.release();
            threadsLeftRunning_ = true;
        }
    }
}
