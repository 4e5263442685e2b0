// The stand-ins for the outside programs, run from the bytes the installer carries: the driver
// setup in each scenario, the mixer it installs and the runtime redistributable. Each run gets
// its own program-files, temporary and log locations through the environment it inherits.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/handle.h"
#include "platform/processes.h"
#include "resources/embedded.h"
#include "tests/support/runtime_product_keys.h"
#include "tests/support/test_support.h"

namespace {

// exitCode keeps 0xFFFFFFFF when the program could not start or did not end within the wait, so a
// hang never passes as exit 0.
struct RunResult {
    bool started = false;
    DWORD exitCode = 0xFFFFFFFF;
    DWORD elapsedMs = 0;
};

// Elapsed time runs from before the launch and includes it. The DWORD subtraction stays correct
// across a GetTickCount wrap. Waits at most 120 seconds.
RunResult RunProgramAndWait(const Text& program, const Text& arguments) {
    RunResult result;
    const DWORD start = GetTickCount();
    const StartedProgram process = StartProcess(program, arguments);
    if (!process) return result;
    result.started = true;
    if (WaitForSingleObject(process.get(), 120000) == WAIT_OBJECT_0) GetExitCodeProcess(process.get(), &result.exitCode);
    result.elapsedMs = GetTickCount() - start;
    return result;
}

// The bytes are taken as they are, with no code page conversion, so tests can compare raw code
// page 936 text.
Text ReadText(const Text& path) {
    const Bytes bytes = ReadFileBytes(path);
    return Text(bytes.begin(), bytes.end());
}

bool FolderExists(const Text& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

Text CurrentFolder() {
    char buffer[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(MAX_PATH + 1, buffer);
    Text folder = buffer;
    if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
    return folder;
}

// A private world for one run: program files, temporary folder, log, and the payloads written
// where the installer writes them.
class StandinFixture : public ::testing::Test {
protected:
    // programFiles_ has no trailing backslash while temp_ and appData_ do, which is why installDir
    // adds one and resultFile simply appends ".ini".
    void SetUp() override {
        CreateDirectoryA(programFiles_.c_str(), nullptr);
        CreateDirectoryA(temp_.c_str(), nullptr);
        CreateDirectoryA(appData_.c_str(), nullptr);
    }

    Text installDir() const { return programFiles_ + "\\Vuru Zuzuvid\\"; }
    Text resultFile() const { return temp_ + ".ini"; }
    Text log() const { return ReadText(logPath_); }

    // Declaration order matters: scratch_ must exist before the paths made from it, and each
    // override is built after the path it points at. The overrides also reach every program
    // started while the fixture lives.
    ScratchFolder scratch_;
    Text programFiles_ = scratch_.File("Program Files");
    Text temp_ = scratch_.File("Temp\\");
    Text appData_ = scratch_.File("Application Data\\");
    Text logPath_ = scratch_.File("standins.log");
    EnvironmentOverride programFilesVar_{"ProgramFiles", programFiles_};
    EnvironmentOverride tempVar_{"TEMP", temp_};
    EnvironmentOverride tmpVar_{"TMP", temp_};
    EnvironmentOverride logVar_{"VERO_STANDIN_LOG", logPath_};
};

// ----------------------------------------------------------------------------------------------
// Driver setup

class DriverSetupStandin : public StandinFixture {
protected:
    void SetUp() override {
        if (!VERO_DRIVER_SETUP_IS_STANDIN) GTEST_SKIP() << "a real driver setup is embedded";
        StandinFixture::SetUp();
        ASSERT_TRUE(WriteFileBytes(setup_, embedded::driverSetupProgram));
    }
    RunResult RunSetup(const Text& scenario, const Text& arguments = "/S") {
        EnvironmentOverride chosen("VERO_SETUP_SCENARIO", scenario);
        return RunProgramAndWait(setup_, arguments);
    }
    // The fallback comes back when the result file or the key is missing, so these expectations
    // use the same defaults as the installer.
    Text Ini(const char* key, const char* fallback) const {
        char buffer[10240] = {};
        GetPrivateProfileStringA("配置", key, fallback, buffer, sizeof buffer, resultFile().c_str());
        return buffer;
    }
    // True only if the mixer and both effect files are in the install folder.
    bool PackageInstalled() const {
        return FileExists(installDir() + "duzavadav.exe") && FileExists(installDir() + "基础效果\\7.1唱歌聊天.vero") &&
               FileExists(installDir() + "基础效果\\5.1唱歌聊天.vero");
    }

    Text setup_ = appData_ + "Rudo3552_Setup.7z";
};

constexpr char kNoDevice[] = "未能检测到声卡设备";
constexpr char kDefaultFailure[] = " 安装失败-请检查声卡设备-win8-win10系统以管理员身份运行安装";
constexpr char kSuccess[] = "Drivers installed successfully.";
constexpr char kGenericId[] = "PCI\\VEN_1102&DEV_000B&CC_040100";

struct SetupCase {
    const char* scenario;
    DWORD exitCode;
    bool installs;
    bool writesResult;
    const char* hwids;  // as the installer reads them, defaults included
    const char* jjdd;
};

class DriverSetupScenario : public DriverSetupStandin, public ::testing::WithParamInterface<SetupCase> {};

// Every scenario, failing ones included, is expected to leave jjdd.dll in the temporary folder.
TEST_P(DriverSetupScenario, InstallsAndReports) {
    const SetupCase& c = GetParam();
    const RunResult run = RunSetup(c.scenario);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(PackageInstalled(), c.installs);
    EXPECT_EQ(FileExists(resultFile()), c.writesResult);
    EXPECT_TRUE(FileExists(temp_ + "jjdd.dll"));
    EXPECT_EQ(Ini("hwids", kNoDevice), c.hwids);
    EXPECT_EQ(Ini("jjdd", kDefaultFailure), c.jjdd);
}

// "no-result" writes no file, so both keys read back as their fallbacks; "broken-result" writes a
// file from which the device key reads back as its fallback; "other-case" expects the success text
// in lower case.
INSTANTIATE_TEST_SUITE_P(
    All, DriverSetupScenario,
    ::testing::Values(SetupCase{"", 0, true, true, kGenericId, kSuccess},
                      SetupCase{"success", 0, true, true, kGenericId, kSuccess},
                      SetupCase{"success-dev0008", 0, true, true, "PCI\\VEN_1102&DEV_0008&CC_040100", kSuccess},
                      SetupCase{"success-dev0004", 0, true, true, "PCI\\VEN_1102&DEV_0004&CC_040100", kSuccess},
                      SetupCase{"failure", 1, false, true, kGenericId, "安装失败-未找到可安装驱动的声卡设备"},
                      SetupCase{"no-result", 0, true, false, kNoDevice, kDefaultFailure},
                      SetupCase{"broken-result", 0, true, true, kNoDevice, kDefaultFailure},
                      SetupCase{"no-jjdd", 0, true, true, kGenericId, kDefaultFailure},
                      SetupCase{"no-hwids", 0, true, true, kNoDevice, kSuccess},
                      SetupCase{"other-case", 0, true, true, kGenericId, "drivers installed successfully."}),
    [](const auto& info) {
        // Test names allow only letters, digits and underscores, so the empty scenario becomes
        // "default" and "success-dev0008" becomes "success_dev0008".
        std::string name = *info.param.scenario ? info.param.scenario : "default";
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

TEST_F(DriverSetupStandin, ResultFileIsCodePage936WithCrlf) {
    ASSERT_EQ(RunSetup("success-dev0004").exitCode, 0u);
    // Also checks that every line ends in CRLF and that no text precedes the section line.
    EXPECT_EQ(ReadText(resultFile()),
              "[配置]\r\nhwids=PCI\\VEN_1102&DEV_0004&CC_040100\r\njjdd=Drivers installed successfully.\r\n");
    // The section name is the two code page 936 characters, byte for byte.
    EXPECT_EQ(ReadText(resultFile()).substr(0, 8), Text("[\xC5\xE4\xD6\xC3]\r\n"));
}

TEST_F(DriverSetupStandin, LogsCommandLineAndWorkingFolder) {
    ASSERT_EQ(RunSetup("").exitCode, 0u);
    const Text text = log();
    EXPECT_NE(text.find("setup: command-line=\"" + setup_ + "\" /S\r\n"), Text::npos) << text;
    EXPECT_NE(text.find("setup: folder=" + CurrentFolder() + "\r\n"), Text::npos) << text;
    EXPECT_NE(text.find("setup: scenario=success\r\n"), Text::npos) << text;
    EXPECT_NE(text.find("setup: exit=0\r\n"), Text::npos) << text;
}

TEST_F(DriverSetupStandin, WithoutSilentSwitchInstallsNothing) {
    // A lowercase "/s" is not taken as the silent switch: exit 2 and nothing installed or written.
    const RunResult run = RunSetup("", "/s");
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_FALSE(FolderExists(installDir()));
    EXPECT_FALSE(FileExists(resultFile()));
    EXPECT_FALSE(FileExists(temp_ + "jjdd.dll"));
    EXPECT_NE(log().find("setup: not silent"), Text::npos);
}

TEST_F(DriverSetupStandin, WithoutProgramFilesFolderReportsFailure) {
    // With ProgramFiles empty the setup exits 1 and installs nothing, yet still writes the result
    // file with the scenario's device and the failure text.
    EnvironmentOverride unset("ProgramFiles", "");
    const RunResult run = RunSetup("success-dev0008");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_FALSE(FolderExists(installDir()));
    EXPECT_EQ(Ini("hwids", kNoDevice), "PCI\\VEN_1102&DEV_0008&CC_040100");
    EXPECT_EQ(Ini("jjdd", kDefaultFailure), "安装失败-未找到可安装驱动的声卡设备");
}

TEST_F(DriverSetupStandin, SlowScenarioTakesTheGivenSecondsThenSucceeds) {
    // "slow:2" asks for a 2-second delay, so the run must take at least 2000 ms and then succeed
    // like the default.
    const RunResult run = RunSetup("slow:2");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_GE(run.elapsedMs, 2000u);
    EXPECT_EQ(Ini("jjdd", kDefaultFailure), kSuccess);
    EXPECT_TRUE(PackageInstalled());
}

TEST_F(DriverSetupStandin, WaitsForTheNamedFileBeforeInstalling) {
    const Text go = scratch_.File("go");
    EnvironmentOverride waitFor("VERO_SETUP_WAIT_FOR", go);
    EnvironmentOverride chosen("VERO_SETUP_SCENARIO", "success-dev0008");
    StartedProgram process = StartProcess(setup_, "/S");
    ASSERT_TRUE(process);
    // The scenario line in the log shows the setup has started and reached its wait. Messages are
    // pumped while polling so this thread keeps serving its window messages.
    ASSERT_TRUE(PumpMessagesUntil([&] { return log().find("setup: scenario=") != Text::npos; }, 120000)) << log();
    // Still running after 3 seconds and nothing written shows it is waiting for the file rather
    // than working.
    EXPECT_EQ(WaitForSingleObject(process.get(), 3000), static_cast<DWORD>(WAIT_TIMEOUT)) << "the setup waits";
    EXPECT_FALSE(FolderExists(installDir()));
    EXPECT_FALSE(FileExists(resultFile()));

    // An empty file is enough; only its existence releases the setup.
    ASSERT_TRUE(WriteFileBytes(go, Bytes{}));
    ASSERT_EQ(WaitForSingleObject(process.get(), 120000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD exitCode = 1;
    GetExitCodeProcess(process.get(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(PackageInstalled());
    EXPECT_EQ(Ini("hwids", kNoDevice), "PCI\\VEN_1102&DEV_0008&CC_040100");
}

TEST_F(DriverSetupStandin, InstalledMixerLogsThatItWasOpened) {
    ASSERT_EQ(RunSetup("").exitCode, 0u);
    const Text mixer = installDir() + "duzavadav.exe";
    const RunResult run = RunProgramAndWait(mixer, "");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_NE(log().find("mixer: opened command-line=\"" + mixer + "\""), Text::npos) << log();
}

// How the mixer is started: directly or by a cmd, either given a show mode. A program that cmd
// starts does not get cmd's mode, so the mixer logs cmd's own as its starter's.
struct ShowCase {
    const char* name;
    bool byCmd;
    ShowMode show;
};
// Every pairing of start method and show mode, so each mode is logged once directly and once
// through cmd.
const ShowCase kShowCases[] = {
    {"directly, normal", false, ShowMode::Normal},
    {"directly, hidden", false, ShowMode::Hidden},
    {"by a cmd, normal", true, ShowMode::Normal},
    {"by a cmd, hidden", true, ShowMode::Hidden},
};

TEST_F(DriverSetupStandin, InstalledMixerLogsTheShowModeItOrTheCmdThatStartedItWasGiven) {
    ASSERT_EQ(RunSetup("").exitCode, 0u);
    const Text mixer = installDir() + "duzavadav.exe";
    const Text cmd = SystemProgramPath("cmd.exe");
    for (const ShowCase& c : kShowCases) {
        SCOPED_TRACE(c.name);
        // The log is removed before each case so the search below can only match this case's
        // lines.
        ASSERT_TRUE(!FileExists(logPath_) || RemoveFile(logPath_));
        const StartedProgram started(c.byCmd ? StartProgram(cmd, CmdArguments(QuotedPath(mixer)), c.show, SystemFolder())
                                             : StartProgram(mixer, "", c.show));
        ASSERT_TRUE(started);
        // A cmd ends once the mixer it waits for has.
        ASSERT_EQ(WaitForSingleObject(started.get(), 120000), static_cast<DWORD>(WAIT_OBJECT_0)) << log();
        const Text show = std::to_string(static_cast<int>(c.show));
        // Started by cmd, the mixer's starter fields hold cmd's mode and quoted command line.
        // Started directly, its own show field carries the given mode.
        const Text logged = c.byCmd ? " starter-show=" + show + " starter-command-line=" + QuotedPath(cmd) + " "
                                    : " show=" + show + " starter-show=";
        EXPECT_NE(log().find(logged), Text::npos) << log();
    }
}

// ----------------------------------------------------------------------------------------------
// The log

// Lines that several programs add at the same moment are all kept (under Wine two unguarded
// appends can land at the same end of the file, and one of them is lost).
TEST_F(StandinFixture, LogKeepsEveryLineOfProgramsWritingAtTheSameMoment) {
    constexpr int kWriters = 4;
    constexpr int kLines = 300;
    const Text tag = std::to_string(GetCurrentProcessId());
    const Text readyName = "VeroLogWritersReady-" + tag;
    const Text goName = "VeroLogWritersGo-" + tag;
    // Named with this process's id so that simultaneous runs do not share objects. The semaphore
    // counts up to one release per writer.
    const Handle ready(CreateSemaphoreA(nullptr, 0, kWriters, readyName.c_str()));
    // Manual reset, so one SetEvent releases every writer at once instead of just one.
    const Handle go(CreateEventA(nullptr, TRUE, FALSE, goName.c_str()));
    ASSERT_TRUE(ready && go);
    std::vector<StartedProgram> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back(StartProcess(TestExeFolder() + "log_writer.exe",
                                          readyName + " " + goName + " writer" + std::to_string(w) + " " +
                                              std::to_string(kLines)));
        ASSERT_TRUE(writers.back());
    }
    // They all wait for the word, then write at once.
    for (int w = 0; w < kWriters; ++w) ASSERT_EQ(WaitForSingleObject(ready.get(), 120000), static_cast<DWORD>(WAIT_OBJECT_0));
    SetEvent(go.get());
    for (const StartedProgram& writer : writers) {
        ASSERT_EQ(WaitForSingleObject(writer.get(), 120000), static_cast<DWORD>(WAIT_OBJECT_0));
        DWORD exitCode = 1;
        GetExitCodeProcess(writer.get(), &exitCode);
        EXPECT_EQ(exitCode, 0u);
    }
    const Text text = log();
    int lines = 0;
    // Each CRLF counts as one line, searching on two bytes past the last match; 4 writers x 300
    // lines must give exactly 1200.
    for (std::size_t at = text.find("\r\n"); at != Text::npos; at = text.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, kWriters * kLines);
}

// ----------------------------------------------------------------------------------------------
// Runtime redistributable

bool ProductNameExists(const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    const bool found = RegQueryValueExA(key, "ProductName", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

class RedistributableStandin : public StandinFixture {
protected:
    void SetUp() override {
        if (!VERO_RUNTIME_REDIST_IS_STANDIN) GTEST_SKIP() << "a real redistributable is embedded";
        ASSERT_TRUE(keys_.Removed());
        StandinFixture::SetUp();
        ASSERT_TRUE(WriteFileBytes(redist_, embedded::runtimeRedistributable));
    }

    RuntimeProductKeys keys_;   // what the stand-in registers goes again
    Text redist_ = appData_ + "vcredist_x86.exe";
};

struct RedistCase {
    const char* scenario;
    bool first;
    bool second;
};

class RedistributableScenario : public RedistributableStandin, public ::testing::WithParamInterface<RedistCase> {};

// The exit code is 0 in every scenario; only which of the two product keys gets a name differs.
TEST_P(RedistributableScenario, RegistersTheProduct) {
    const RedistCase& c = GetParam();
    EnvironmentOverride chosen("VERO_REDIST_SCENARIO", c.scenario);
    const RunResult run = RunProgramAndWait(redist_, "/q");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(ProductNameExists(RuntimeProductKeys::kFirst), c.first);
    EXPECT_EQ(ProductNameExists(RuntimeProductKeys::kSecond), c.second);
    EXPECT_NE(log().find("redist: command-line=\"" + redist_ + "\" /q\r\n"), Text::npos) << log();
}

INSTANTIATE_TEST_SUITE_P(All, RedistributableScenario,
                         ::testing::Values(RedistCase{"", true, false}, RedistCase{"register-second", false, true},
                                           RedistCase{"none", false, false}),
                         [](const auto& info) {
                             // The same naming as the setup cases: an empty scenario becomes
                             // "default" and dashes become underscores.
                             std::string name = *info.param.scenario ? info.param.scenario : "default";
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
