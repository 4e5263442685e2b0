#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/system_places.h"

namespace {

struct LeftOverCase {
    const char* name;
    bool fileHeld;   // a program of the earlier run still holds its file, without sharing its removal
};

// A folder of the next name, with a file in it, left by an earlier run.
const LeftOverCase kLeftOverCases[] = {
    {"removed first", false},
    {"held, so another name", true},
};

}  // namespace

TEST(ScratchFolder, IsNewAndEmptyWhenAnEarlierRunLeftAFolderOfItsName) {
    for (const LeftOverCase& c : kLeftOverCases) {
        SCOPED_TRACE(c.name);
        const Text leftOver = ScratchFolder::NextPath();
        ASSERT_TRUE(CreateDirectoryA(leftOver.c_str(), nullptr)) << leftOver;
        ASSERT_TRUE(WriteFileBytes(leftOver + "ran.txt", Bytes{'o', 'l', 'd'}));
        FileHandle held;
        if (c.fileHeld) {
            held.reset(CreateFileA((leftOver + "ran.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held);
        }
        {
            const ScratchFolder folder;
            EXPECT_FALSE(FileExists(folder.File("ran.txt"))) << folder.Path() << " holds the earlier run's file";
            if (c.fileHeld) {
                EXPECT_NE(folder.Path(), leftOver);
            } else {
                EXPECT_EQ(folder.Path(), leftOver);
            }
        }
        held.reset();
        DeleteFileA((leftOver + "ran.txt").c_str());
        RemoveDirectoryA(leftOver.c_str());
    }
}

namespace {

constexpr char kPidFileVariable[] = "VERO_TEST_SLEEPER_PID_FILE";
constexpr char kThenVariable[] = "VERO_TEST_STARTER_THEN";
constexpr UINT kStarterEndedItself = 7;

// The process of the id written into `pidFile` (by the starter below), once it is there; ended,
// should it still run, when the owner goes.
StartedProgram SleeperOf(const Text& pidFile) {
    Text id;
    PumpMessagesUntil(
        [&] {
            const Bytes bytes = ReadFileBytes(pidFile);
            id.assign(bytes.begin(), bytes.end());
            return !id.empty() && id.back() == '\n';
        },
        30000);
    if (id.empty()) return {};
    return StartedProgram(Handle(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, std::stoul(id))));
}

// A test of this program, started by a plain CreateProcess: in no job of its own. Answers the
// process and, through `id`, its id.
Handle StartTestPlainly(const char* test, DWORD* id = nullptr) {
    const Text self = TestExePath();
    Text commandLine = "\"" + self + "\" " + OneTestArguments(test);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(self.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return {};
    CloseHandle(info.hThread);
    if (id) *id = info.dwProcessId;
    return Handle(info.hProcess);
}

bool EndsWithin(HANDLE process, DWORD timeoutMs) { return WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0; }

}  // namespace

// Run only by the tests below, in processes of their own.
TEST(StartedPrograms, DISABLED_Sleeps) { Sleep(INFINITE); }

// Starts a sleeper by a plain CreateProcess (no job of its own), writes its id to the file the
// environment names, then waits or ends itself by force, as the environment says.
TEST(StartedPrograms, DISABLED_StartsASleeper) {
    DWORD sleeperId = 0;
    ASSERT_TRUE(StartTestPlainly("StartedPrograms.DISABLED_Sleeps", &sleeperId));
    const Text id = std::to_string(sleeperId) + "\n";
    ASSERT_TRUE(WriteFileBytes(EnvironmentVariable(kPidFileVariable), Bytes(id.begin(), id.end())));
    if (EnvironmentVariable(kThenVariable) == "end") TerminateProcess(GetCurrentProcess(), kStarterEndedItself);
    Sleep(INFINITE);
}

TEST(StartedPrograms, EndingOneEndsWhatItStartedToo) {
    ScratchFolder folder;
    EnvironmentOverride pidFile(kPidFileVariable, folder.File("sleeper.txt"));
    EnvironmentOverride then(kThenVariable, "wait");
    StartedProgram starter = StartProcess(TestExePath(), OneTestArguments("StartedPrograms.DISABLED_StartsASleeper"));
    ASSERT_TRUE(starter);
    const StartedProgram sleeper = SleeperOf(folder.File("sleeper.txt"));
    ASSERT_TRUE(sleeper) << "the starter never named its sleeper";
    const Handle starterProcess(OpenProcess(SYNCHRONIZE, FALSE, GetProcessId(starter.get())));

    starter.End();
    EXPECT_FALSE(starter);
    EXPECT_TRUE(EndsWithin(starterProcess.get(), 10000)) << "the started program runs on";
    EXPECT_TRUE(EndsWithin(sleeper.get(), 10000)) << "the program it started runs on";
}

TEST(StartedPrograms, EndWhenTheTestProgramThatStartedThemEnds) {
    ScratchFolder folder;
    EnvironmentOverride pidFile(kPidFileVariable, folder.File("sleeper.txt"));
    EnvironmentOverride then(kThenVariable, "end");
    // Started plainly, so that no job of this program ends what it starts: only its own end may.
    const StartedProgram starter(StartTestPlainly("StartedPrograms.DISABLED_StartsASleeper"));
    ASSERT_TRUE(starter);
    const StartedProgram sleeper = SleeperOf(folder.File("sleeper.txt"));
    ASSERT_TRUE(sleeper) << "the starter never named its sleeper";

    ASSERT_TRUE(EndsWithin(starter.get(), 10000)) << "the starter did not end itself";
    DWORD exitCode = 0;
    GetExitCodeProcess(starter.get(), &exitCode);
    EXPECT_EQ(exitCode, kStarterEndedItself);
    EXPECT_TRUE(EndsWithin(sleeper.get(), 10000)) << "the program it started outlived it";
}
