#include "app/runtime_redistributable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/handle.h"
#include "resources/embedded.h"
#include "tests/app/install_world.h"
#include "tests/app/process_creations.h"
#include "tests/app/recording_view.h"
#include "tests/support/test_thread.h"

namespace {

class RuntimeRedistributable : public testing::Test {
protected:
    void SetUp() override {
        if (!VERO_RUNTIME_REDIST_IS_STANDIN) GTEST_SKIP() << "a real redistributable is embedded";
        ASSERT_TRUE(keys_.Removed());
    }
    // On every path: a redistributable the test holds goes on, and every program the test started
    // ends before its world and the product keys go.
    void TearDown() override {
        LetTheHeldRedistributableGoOn();
        EXPECT_TRUE(started_.AllEndWithin(kProgramStageMs)) << world_.Log();
    }

    // The redistributable started from now on holds after its first lines until the file answered
    // exists (LetTheHeldRedistributableGoOn, at the latest when the test is over).
    Text HoldTheRedistributable() {
        go_ = world_.scratch.File("go");
        holdVar_.emplace("VERO_REDIST_WAIT_FOR", go_);
        return go_;
    }
    bool LetTheHeldRedistributableGoOn() const { return go_.empty() || WriteFileBytes(go_, Bytes{}); }

    InstallWorld world_;
    RuntimeProductKeys keys_;
    RecordingView view_;
    ProgramsStartedFromNow started_;
    Text go_;
    std::optional<EnvironmentOverride> holdVar_;
};

}  // namespace

TEST_F(RuntimeRedistributable, EitherRegistrationMeansNothingIsWrittenShownOrStarted) {
    for (const char* key : {RuntimeProductKeys::kFirst, RuntimeProductKeys::kSecond}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(RuntimeProductKeys::Register(key));
        EXPECT_TRUE(RuntimeRedistributableRegistered());
        InstallRuntimeRedistributable(world_.Paths(), embedded::runtimeRedistributable, view_);
        EXPECT_FALSE(FileExists(world_.Paths().RuntimeProgram()));
        EXPECT_TRUE(view_.Lines().empty());
        RegDeleteKeyA(HKEY_CLASSES_ROOT, key);
    }
    EXPECT_EQ(world_.Log(), "");
}

TEST_F(RuntimeRedistributable, WithoutARegistrationItIsWrittenWholeShownAndStartedQuietly) {
    // A product key without its name is no registration.
    ASSERT_TRUE(RuntimeProductKeys::Register(RuntimeProductKeys::kFirst, /*withName=*/false));
    EXPECT_FALSE(RuntimeRedistributableRegistered());
    EnvironmentOverride scenario("VERO_REDIST_SCENARIO", "register-second");

    InstallRuntimeRedistributable(world_.Paths(), embedded::runtimeRedistributable, view_);
    const Text program = world_.Paths().RuntimeProgram();
    const Bytes expected(embedded::runtimeRedistributable.begin(), embedded::runtimeRedistributable.end());
    EXPECT_EQ(ReadFileBytes(program), expected);
    EXPECT_EQ(view_.Lines(), (std::vector<std::string>{"status 正在安装VC支持库......", "present"}));
    // Started by its full path, quoted, with "/q"; it registers itself and the check then sees it.
    ASSERT_TRUE(world_.WaitForLog("redist: registered=", kProgramStageMs)) << world_.Log();
    EXPECT_NE(world_.Log().find("redist: command-line=\"" + program + "\" /q\r\n"), Text::npos) << world_.Log();
    EXPECT_TRUE(RuntimeRedistributableRegistered());
}

TEST_F(RuntimeRedistributable, AProgramThatCouldNotBeWrittenIsNotStarted) {
    // An earlier copy is there but held open, so the write fails: that copy is not what this
    // program carries and must not run.
    const Text program = world_.Paths().RuntimeProgram();
    ASSERT_TRUE(WriteFileBytes(program, embedded::runtimeRedistributable));
    FileHandle held(CreateFileA(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    EnvironmentOverride scenario("VERO_REDIST_SCENARIO", "none");

    InstallRuntimeRedistributable(world_.Paths(), embedded::runtimeRedistributable, view_);
    EXPECT_EQ(view_.Lines(), (std::vector<std::string>{"status 正在安装VC支持库......", "present"}));
    EXPECT_FALSE(world_.WaitForLog("redist:", 3000)) << world_.Log();
}

namespace {

// The runtime worker on a thread of its own, with the view it calls, so a worker that hangs fails
// the test instead of holding it and never outlives what it uses.
struct RuntimeRun {
    InstallerPaths paths;
    ByteView program;
    RecordingView view{};
};

DWORD WINAPI InstallOnItsOwnThread(void* context) {
    auto* run = static_cast<RuntimeRun*>(context);
    InstallRuntimeRedistributable(run->paths, run->program, run->view);
    return 0;
}

}  // namespace

TEST_F(RuntimeRedistributable, AProgramWrittenWholeThatCannotBeStartedIsPassedOverWithoutAHang) {
    static constexpr std::uint8_t kNotAProgram[] = {'n', 'o', ' ', 'p', 'r', 'o', 'g', 'r', 'a', 'm', '\r', '\n'};
    EnvironmentOverride scenario("VERO_REDIST_SCENARIO", "none");
    TestThread<RuntimeRun> worker(&InstallOnItsOwnThread, world_.Paths(), kNotAProgram);
    ASSERT_TRUE(worker);
    ASSERT_TRUE(PumpMessagesUntil([&] { return worker.Ended(); }, kProgramStageMs)) << "the runtime worker hangs";
    EXPECT_EQ(ReadFileBytes(worker->paths.RuntimeProgram()), Bytes(std::begin(kNotAProgram), std::end(kNotAProgram)));
    EXPECT_EQ(worker->view.Lines(), (std::vector<std::string>{"status 正在安装VC支持库......", "present"}));
    EXPECT_FALSE(RuntimeRedistributableRegistered());
    EXPECT_EQ(world_.Log(), "") << "nothing ran";
}

TEST_F(RuntimeRedistributable, IsStartedAndNotWaitedFor) {
    HoldTheRedistributable();
    EnvironmentOverride scenario("VERO_REDIST_SCENARIO", "register");
    TestThread<RuntimeRun> worker(&InstallOnItsOwnThread, world_.Paths(), embedded::runtimeRedistributable);
    // A worker that waits for the held redistributable goes on once that does.
    worker.LetGoWith([this](RuntimeRun&) { LetTheHeldRedistributableGoOn(); });
    ASSERT_TRUE(worker);
    const auto returned = [&] { return worker.Ended(); };
    const bool started = PumpMessagesUntil(
        [&] { return returned() || world_.Log().find("redist: scenario=") != Text::npos; }, kProgramStageMs);
    // Once the program runs, the worker has at most its short wait for the program's start left.
    const bool returnedWhileItRuns = started && PumpMessagesUntil(returned, 5000);
    const Text logThen = world_.Log();
    ASSERT_TRUE(LetTheHeldRedistributableGoOn());
    EXPECT_TRUE(PumpMessagesUntil(returned, kProgramStageMs)) << "the runtime worker never ended";

    ASSERT_TRUE(started) << "the redistributable did not start";
    EXPECT_TRUE(returnedWhileItRuns) << "the runtime worker waited for the redistributable it started";
    EXPECT_EQ(logThen.find("redist: registered="), Text::npos) << "the redistributable was not held\n" << logThen;
    EXPECT_TRUE(world_.WaitForLog("redist: registered=", kProgramStageMs)) << world_.Log();
}
