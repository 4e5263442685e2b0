#include "app/finish_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/processes.h"
#include "resources/embedded.h"
#include "tests/app/install_world.h"
#include "tests/app/process_creations.h"
#include "tests/app/recording_view.h"

namespace {

constexpr char kDev0008[] = "PCI\\VEN_1102&DEV_0008&CC_040100";
constexpr char kDev0004[] = "PCI\\VEN_1102&DEV_0004&CC_040100";
constexpr char kInstallDir[] = "C:\\Program Files (x86) & co\\Vuru Zuzuvid\\";
constexpr char kRundll32[] = "C:\\windows\\system32\\rundll32.exe";

void FillState(InstallerState& state, const char* hwids) {
    state.paths.installDir = kInstallDir;
    state.preset51Command = "\"5.1\"";
    state.preset71Command = "\"7.1\"";
    state.resultHwids = hwids;
}

FinishAction Open(const Text& file) {
    return {.kind = FinishActionKind::OpenFile, .text = file, .milliseconds = 0, .folder = kInstallDir};
}
FinishAction Pause(DWORD ms) { return {.kind = FinishActionKind::Pause, .text = {}, .milliseconds = ms}; }
FinishAction Cmd(const Text& command) { return {.kind = FinishActionKind::RunThroughCmd, .text = command, .milliseconds = 0}; }

const Text kMixer = Text(kInstallDir) + "duzavadav.exe";

// Log lines of stand-ins that ran in `folder` (given without, and logged with or without, its
// trailing backslash).
int FolderLines(const Text& log, const Text& folder) {
    return InstallWorld::Occurrences(log, "mixer: folder=" + folder + "\r\n") +
           InstallWorld::Occurrences(log, "mixer: folder=" + folder + "\\\r\n");
}
const Text kPage = "\"C:\\windows\\system32\\rundll32.exe\" shell32.dll,Control_RunDLL mmsys.cpl,,playback";

struct FinishCase {
    const char* hwids;
    std::vector<FinishAction> actions;
};

// The finish click of each kind of card: what is opened and run, in order.
const FinishCase kFinishCases[] = {
    // DEV_0008: the page before the 7.1 preset, and cmd told to end after the page.
    {kDev0008, {Open(kMixer), Pause(500), Cmd(kPage + "&exit"), Cmd("start \"\" \"7.1\"")}},
    // DEV_0004: the 7.1 preset first, then the page.
    {kDev0004, {Open(kMixer), Pause(500), Cmd("start \"\" \"7.1\""), Cmd(kPage)}},
    // Any other card: the 5.1 preset first, then the page.
    {"PCI\\VEN_1102&DEV_000B&CC_040100", {Open(kMixer), Pause(500), Cmd("start \"\" \"5.1\""), Cmd(kPage)}},
    {"pci\\ven_1102&dev_0008&cc_040100", {Open(kMixer), Pause(500), Cmd("start \"\" \"5.1\""), Cmd(kPage)}},
};

}  // namespace

TEST(FinishActions, OpenTheMixerThenThePageAndThePresetOfTheCard) {
    for (const FinishCase& c : kFinishCases) {
        SCOPED_TRACE(c.hwids);
        InstallerState state;
        FillState(state, c.hwids);
        EXPECT_EQ(FinishActions(state, kRundll32), c.actions);
    }
}

TEST(FinishActions, ThePresetFollowsTheHardwareIdByteForByte) {
    EXPECT_EQ(ChoosePresetCommand(kDev0008, "51", "71"), "71");
    EXPECT_EQ(ChoosePresetCommand(kDev0004, "51", "71"), "71");
    EXPECT_EQ(ChoosePresetCommand("PCI\\VEN_1102&DEV_0004&CC_040100 ", "51", "71"), "51");
    EXPECT_EQ(ChoosePresetCommand("未能检测到声卡设备", "51", "71"), "51");
    EXPECT_EQ(ChoosePresetCommand("", "51", "71"), "51");
}

namespace {

class FinishStep : public testing::Test {
protected:
    void SetUp() override {
        if (!VERO_DRIVER_SETUP_IS_STANDIN) GTEST_SKIP() << "a real driver setup is embedded";
        // The stand-in setup installs the mixer and both presets into the install folder.
        state_.paths = world_.Paths();
        const Text setup = state_.paths.DriverSetupProgram();
        ASSERT_TRUE(WriteFileBytes(setup, embedded::driverSetupProgram));
        const StartedProgram install = StartProcess(setup, "/S");
        ASSERT_TRUE(install);
        ASSERT_EQ(WaitForSingleObject(install.get(), kProgramStageMs), WAIT_OBJECT_0) << "the setup did not end";
        ASSERT_TRUE(FileExists(state_.paths.MixerProgram()));
        state_.preset51Command = QuotedPath(state_.paths.Preset51());
        state_.preset71Command = QuotedPath(state_.paths.Preset71());
        // A stand-in for rundll32 that logs its arguments, in a folder with a "&" of its own.
        CreateDirectoryA(world_.scratch.File("System (32) & x").c_str(), nullptr);
        ASSERT_TRUE(CopyFileA(state_.paths.MixerProgram().c_str(), rundll32_.c_str(), FALSE));
    }

    InstallWorld world_;
    InstallerState state_;
    RecordingView view_;
    Text rundll32_ = world_.scratch.File("System (32) & x\\rundll32.exe");
};

}  // namespace

TEST_F(FinishStep, HidesTheWindowStartsMixerPageAndPresetAndHasTheWindowDestroyed) {
    PresetAssociation presets(state_.paths.MixerProgram());
    struct Case {
        const char* hwids;
        const char* preset;
    };
    for (const Case& c : {Case{kDev0008, "7.1"}, Case{"PCI\\VEN_1102&DEV_000B&CC_040100", "5.1"}}) {
        SCOPED_TRACE(c.hwids);
        DeleteFileA(world_.logPath.c_str());
        view_.Clear();
        state_.resultHwids = c.hwids;
        // The pauses are recorded, not slept, each with the number of programs started before it.
        SleepGate sleeps;
        ProgramsStartedFromNow started;
        std::vector<std::size_t> startedBeforePause;
        sleeps.OnEachPause([&] { startedBeforePause.push_back(started.Count()); });
        RunFinishStep(view_, FinishActions(state_, rundll32_));
        EXPECT_EQ(view_.Lines(), (std::vector<std::string>{"window hidden", "destroy later"}));
        // The mixer gets its head start: one pause, once it has been started and before any cmd.
        EXPECT_EQ(sleeps.Pauses(), std::vector<DWORD>{500});
        EXPECT_EQ(startedBeforePause, std::vector<std::size_t>{1});
        const std::vector<Text> programs = started.Programs();
        ASSERT_GE(programs.size(), 3u);
        EXPECT_EQ(programs[0], "duzavadav.exe") << testing::PrintToString(programs);
        EXPECT_EQ(std::count(programs.begin(), programs.end(), "cmd.exe"), 2) << testing::PrintToString(programs);

        ASSERT_TRUE(world_.WaitForLog("mixer: process ", kProgramStageMs, 3)) << world_.Log();
        const Text log = world_.Log();
        // The mixer, by the shell, in a normal window.
        EXPECT_NE(log.find("opened command-line=\"" + state_.paths.MixerProgram() + "\"\r\n"), Text::npos) << log;
        EXPECT_NE(log.find(" parent-pid=" + std::to_string(GetCurrentProcessId()) + " show=" +
                           std::to_string(SW_SHOWNORMAL) + " "),
                  Text::npos)
            << log;
        // The page: cmd ran the quoted program with its arguments. The DEV_0008 card's command ends
        // with "&exit", which cmd keeps for itself, so the page gets the same arguments either way.
        EXPECT_NE(log.find("opened command-line=\"" + rundll32_ +
                           "\" shell32.dll,Control_RunDLL mmsys.cpl,,playback\r\n"),
                  Text::npos)
            << log;
        // The preset, opened whole from a folder with spaces, parentheses and "&".
        const Text preset = state_.paths.installDir + "基础效果\\" + c.preset + "唱歌聊天.vero";
        EXPECT_NE(log.find(preset + "\""), Text::npos) << log;
        EXPECT_EQ(log.find("injected"), Text::npos);
        // The cmds were told to leave AutoRun commands out, and were started hidden: what cmd starts
        // does not get its mode, so its program reads cmd's own (the one of the page still runs
        // when its program logs; the preset's may have ended by then).
        const Text cmd = "starter-command-line=" + QuotedPath(SystemProgramPath("cmd.exe"));
        const Text hiddenCmd = "starter-show=" + std::to_string(SW_HIDE) + " " + cmd;
        EXPECT_GE(InstallWorld::Occurrences(log, hiddenCmd + " /d /s /c \""), 1) << log;
        EXPECT_EQ(InstallWorld::Occurrences(log, hiddenCmd + " /d /s /c \""), InstallWorld::Occurrences(log, cmd)) << log;
        // Nothing started in this program's folder: the mixer in the install folder, what cmd
        // started (the page and the preset's program) in the system folder.
        Text installFolder = state_.paths.installDir;
        installFolder.pop_back();
        EXPECT_EQ(FolderLines(log, installFolder), 1) << log;
        EXPECT_EQ(FolderLines(log, SystemFolder()), 2) << log;
    }
}
