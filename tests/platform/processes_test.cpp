#include "platform/processes.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "tests/support/stall_guard.h"
#include "tests/support/test_support.h"

namespace {
Text ChildProgram() { return TestExeFolder() + "platform_child.exe"; }
Text ReadText(const Text& path) {
    const Bytes bytes = ReadFileBytes(path);
    return Text(bytes.begin(), bytes.end());
}

// The child is a tiny program, but under emulation a process start alone can take several seconds.
constexpr DWORD kChildRunMs = 20000;
// Waits for what this process does itself (a thread, a process told to end).
constexpr DWORD kWaitMs = 5000;

bool Ended(HANDLE object) { return WaitForSingleObject(object, 0) == WAIT_OBJECT_0; }

// The program ends by itself within kChildRunMs; one that does not is ended by force, and the
// failure names it.
testing::AssertionResult EndsWithin(StartedProgram& program, const char* what) {
    if (WaitWithoutPumping([&] { return Ended(program.get()); }, kChildRunMs)) return testing::AssertionSuccess();
    program.End();
    return testing::AssertionFailure() << "waited " << kChildRunMs / 1000 << " s for " << what
                                       << " to end (it was ended by force)";
}

// Ends the programs this process started since `since`, and those they started, that still run;
// the later generations first.
void EndProgramsStartedSince(const FILETIME& since) {
    const FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return;
    std::vector<std::pair<DWORD, DWORD>> processes;   // id, parent
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry))
        processes.emplace_back(entry.th32ProcessID, entry.th32ParentProcessID);
    std::vector<DWORD> family{GetCurrentProcessId()};
    for (std::size_t i = 0; i < family.size(); ++i)
        for (const auto& [id, parent] : processes)
            if (parent == family[i] && std::find(family.begin(), family.end(), id) == family.end())
                family.push_back(id);
    for (auto id = family.rbegin(); id != family.rend() - 1; ++id) {
        const Handle process(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, *id));
        FILETIME created{}, exited{}, kernel{}, user{};
        if (!process || !GetProcessTimes(process.get(), &created, &exited, &kernel, &user) ||
            CompareFileTime(&created, &since) < 0)
            continue;
        TerminateProcess(process.get(), 1);
        WaitForSingleObject(process.get(), kWaitMs);
    }
}

struct WaitedStart {
    std::function<bool()> start;
    std::atomic<int> answer{-1};
};
DWORD WINAPI RunWaitedStart(void* context) {
    auto* waited = static_cast<WaitedStart*>(context);
    waited->answer = waited->start() ? 1 : 0;
    return 0;
}

// Runs a start that waits for the program's end (Wait::UntilExit) on a worker, so that this
// thread waits for it at most kChildRunMs, and checks its answer. A start that takes longer fails,
// naming `what`: the programs started meanwhile are ended by force, which ends its wait.
testing::AssertionResult Answers(bool expected, const char* what, std::function<bool()> start) {
    FILETIME since{};
    GetSystemTimeAsFileTime(&since);
    auto* context = new WaitedStart{std::move(start)};
    const Handle worker(StartThread(&RunWaitedStart, context));
    if (!worker) {
        delete context;
        return testing::AssertionFailure() << "no worker could be started for " << what;
    }
    const auto returned = [&] { return Ended(worker.get()); };
    if (WaitWithoutPumping(returned, kChildRunMs)) {
        const int answer = context->answer.load();
        delete context;
        if (answer == (expected ? 1 : 0)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << what << " answered " << (answer == 1 ? "true" : "false");
    }
    EndProgramsStartedSince(since);
    const bool returnedOnceEnded = WaitWithoutPumping(returned, kWaitMs);
    std::optional<StallGuard> guard;
    if (!returnedOnceEnded) {
        // Still not back: ended where it waits. The guard ends the test program should it have
        // been ended holding a lock that this thread then needs.
        guard.emplace("a start that did not return was ended by force and its context freed");
        ForceEndThread(worker.get());
        if (!WaitWithoutPumping(returned, kWaitMs))
            return testing::AssertionFailure() << what << " did not return within " << kChildRunMs / 1000
                                               << " s, and its worker could not be ended";
    }
    delete context;
    return testing::AssertionFailure() << what << " did not return within " << kChildRunMs / 1000
                                       << " s; the programs it started were ended by force"
                                       << (returnedOnceEnded ? "" : ", and then its worker, still not back");
}
}  // namespace

TEST(RunProgram, HiddenWithWaitReturnsAfterTheChildHasDone) {
    ScratchFolder folder;
    const Text out = folder.File("out.txt");
    ASSERT_TRUE(Answers(true, "the hidden child's run with a wait", [&] {
        return RunProgram(ChildProgram(), "\"" + out + "\" 300", Wait::UntilExit, ShowMode::Hidden);
    }));
    const Text written = ReadText(out);
    // The command line starts with the quoted full path of the program, then the arguments.
    EXPECT_EQ(written.rfind("\"" + ChildProgram() + "\" \"" + out + "\" 300", 0), 0u) << written;
}

TEST(RunProgram, WithoutWaitReturnsWhileTheChildRuns) {
    ScratchFolder folder;
    const Text out = folder.File("later.txt");
    ASSERT_TRUE(RunProgram(ChildProgram(), "\"" + out + "\" 1500", Wait::No, ShowMode::Normal));
    EXPECT_FALSE(FileExists(out));
    EXPECT_TRUE(PumpMessagesUntil([&] { return FileExists(out) && !ReadText(out).empty(); }, 20000));
}

TEST(RunProgram, MissingProgramIsNotStarted) {
    ScratchFolder folder;
    EXPECT_TRUE(Answers(false, "the run of a missing program",
                        [&] { return RunProgram(folder.File("none.exe"), "", Wait::UntilExit); }));
}

TEST(RunProgram, PathWithSpacesAndAnyExtensionRuns) {
    // The driver setup is written with a ".7z" name; the application name decides, not the extension.
    ScratchFolder folder;
    CreateDirectoryA(folder.File("a b (x86)").c_str(), nullptr);
    const Text copy = folder.File("a b (x86)\\Setup & Co.7z");
    ASSERT_TRUE(CopyFileA(ChildProgram().c_str(), copy.c_str(), FALSE));
    const Text out = folder.File("spaced.txt");
    ASSERT_TRUE(Answers(true, "the run of the copy in a spaced folder",
                        [&] { return RunProgram(copy, "\"" + out + "\" 0", Wait::UntilExit, ShowMode::Hidden); }));
    EXPECT_TRUE(FileExists(out));
}

TEST(SystemPrograms, AreInTheSystemFolder) {
    const Text cmd = SystemProgramPath("cmd.exe");
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    EXPECT_EQ(cmd, Text(system) + "\\cmd.exe");
    EXPECT_TRUE(FileExists(cmd));
}

TEST(ShellExecuteVerb, OpenStartsAProgramWithItsParameters) {
    ScratchFolder folder;
    const Text out = folder.File("opened.txt");
    ASSERT_TRUE(ShellExecuteVerb("open", ChildProgram(), "\"" + out + "\" 0", {}, ShowMode::Hidden));
    EXPECT_TRUE(PumpMessagesUntil([&] { return FileExists(out) && !ReadText(out).empty(); }, 20000));
    EXPECT_FALSE(ShellExecuteVerb("open", folder.File("missing.exe")));
}

TEST(CmdArguments, KeepAutoRunOutAndQuoteTheWholeCommandAfterSlashSAndSlashC) {
    EXPECT_EQ(QuotedPath("C:\\Program Files (x86)\\a & b.exe"), "\"C:\\Program Files (x86)\\a & b.exe\"");
    EXPECT_EQ(CmdArguments("\"C:\\a b\\x.vero\""), "/d /s /c \"\"C:\\a b\\x.vero\"\"");
    EXPECT_EQ(CmdArguments("\"C:\\r.exe\" a,b&exit"), "/d /s /c \"\"C:\\r.exe\" a,b&exit\"");
}

namespace {

// Makes `folder` the current folder for one test: cmd runs a command it was tricked into running
// there, so that is where its traces would appear.
class CurrentFolderOverride {
public:
    explicit CurrentFolderOverride(const Text& folder) {
        char previous[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, previous);
        previous_ = previous;
        SetCurrentDirectoryA(folder.c_str());
    }
    ~CurrentFolderOverride() { SetCurrentDirectoryA(previous_.c_str()); }
    CurrentFolderOverride(const CurrentFolderOverride&) = delete;
    CurrentFolderOverride& operator=(const CurrentFolderOverride&) = delete;

private:
    Text previous_;
};

// Entries of a folder whose names start with `prefix`.
int CountEntries(const Text& folder, const Text& prefix) {
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((folder + prefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do ++count;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

// A copy of the child program in a folder whose name, split at its "&", would make cmd create a
// folder named "injected..." in the current folder.
struct TrapFolder {
    ScratchFolder scratch;
    Text folder = scratch.File("Run (x86) & md injected");
    Text program = folder + "\\child (1) & co.exe";
    Text out = scratch.File("out (1) & co.txt");

    TrapFolder() {
        CreateDirectoryA(folder.c_str(), nullptr);
        CopyFileA(ChildProgram().c_str(), program.c_str(), FALSE);
    }
    Text Command() const { return QuotedPath(program) + " " + QuotedPath(out) + " 0"; }
};

}  // namespace

TEST(RunThroughCmd, RunsAQuotedPathWithSpacesParenthesesAndAmpersandAndNothingAfterIt) {
    TrapFolder trap;
    ASSERT_TRUE(FileExists(trap.program));
    CurrentFolderOverride current(trap.scratch.Path());
    ASSERT_TRUE(Answers(true, "cmd's run of the trap's command",
                        [&] { return RunThroughCmd(trap.Command(), Wait::UntilExit); }));
    // The child ran with both of its arguments...
    const Text written = ReadText(trap.out);
    EXPECT_NE(written.find("\"" + trap.out + "\" 0"), Text::npos) << written;
    // ...and cmd ran nothing that the path's "&" could have started.
    EXPECT_EQ(CountEntries(trap.scratch.Path(), "injected"), 0);
}

TEST(RunThroughCmd, StartsCmdInTheSystemFolder) {
    // Started from elsewhere, as the installer is from its downloads folder.
    ScratchFolder folder;
    CurrentFolderOverride current(folder.Path());
    const Text out = folder.File("where.txt");
    ASSERT_TRUE(Answers(true, "cmd's run of the child", [&] {
        return RunThroughCmd(QuotedPath(ChildProgram()) + " " + QuotedPath(out) + " 0", Wait::UntilExit);
    }));
    const Text written = ReadText(out);
    // The child's command line, then its folder, which it has from cmd.
    EXPECT_NE(written.find("\n" + SystemFolder() + "\n"), Text::npos) << written;
}

TEST(RunThroughCmd, WithoutWaitReturnsWhileTheCommandRuns) {
    ScratchFolder folder;
    const Text out = folder.File("later & (x).txt");
    ASSERT_TRUE(RunThroughCmd(QuotedPath(ChildProgram()) + " " + QuotedPath(out) + " 1500", Wait::No));
    EXPECT_FALSE(FileExists(out));
    EXPECT_TRUE(PumpMessagesUntil([&] { return FileExists(out) && !ReadText(out).empty(); }, 30000));
}

TEST(RunThroughCmd, TheTrapCatchesAPlainCmdSlashCLine) {
    // The same command given to cmd without /s and the outer quotes: cmd takes the first and last
    // quote away, the path ends at "&" and the rest runs as a command of its own. This shows the
    // trap above would see an injected command.
    TrapFolder trap;
    CurrentFolderOverride current(trap.scratch.Path());
    ASSERT_TRUE(Answers(true, "a plain cmd /c run of the trap's command", [&] {
        return RunProgram(SystemProgramPath("cmd.exe"), "/c " + trap.Command(), Wait::UntilExit, ShowMode::Hidden);
    }));
    EXPECT_GT(CountEntries(trap.scratch.Path(), "injected"), 0);
}

namespace {

// A copy of the child program that this test "wrote", and its bytes.
struct WrittenChild {
    ScratchFolder scratch;
    Text program = scratch.File("Setup & (1).7z");
    Text out = scratch.File("ran.txt");
    Bytes bytes = ReadFileBytes(ChildProgram());

    WrittenChild() { WriteFileBytes(program, bytes); }
    Text Arguments() const { return QuotedPath(out) + " 0"; }
};

}  // namespace

TEST(RunWrittenProgram, RunsTheFileWhileItHoldsTheWrittenBytes) {
    WrittenChild child;
    ASSERT_FALSE(child.bytes.empty());
    ASSERT_TRUE(Answers(true, "the written child's run", [&] {
        return RunWrittenProgram(child.program, child.bytes, child.Arguments(), Wait::UntilExit, ShowMode::Hidden);
    }));
    const Text written = ReadText(child.out);
    EXPECT_EQ(written.rfind(QuotedPath(child.program) + " " + child.Arguments(), 0), 0u) << written;
    // It starts in its own folder, not in this program's.
    Text folder = child.scratch.Path();
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    EXPECT_NE(written.find("\n" + folder + "\n"), Text::npos) << written;
    // Let go once the process was made: the file can be removed after it has ended.
    EXPECT_TRUE(RemoveFile(child.program));
}

TEST(RunWrittenProgram, DoesNotRunAFileThatChangedOrThatSomeoneHoldsForWriting) {
    WrittenChild child;
    Bytes changed = child.bytes;
    changed[changed.size() / 2] ^= 0xFF;
    struct Case {
        const char* name;
        ByteView expected;
        bool heldForWriting;
    };
    for (const Case& c : {Case{"another program in its place", changed, false},
                          Case{"held for writing", child.bytes, true}}) {
        SCOPED_TRACE(c.name);
        FileHandle writer;
        if (c.heldForWriting)
            writer.reset(CreateFileA(child.program.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
        EXPECT_TRUE(Answers(false, "the refused run", [&] {
            return RunWrittenProgram(child.program, c.expected, child.Arguments(), Wait::UntilExit, ShowMode::Hidden);
        }));
        EXPECT_FALSE(FileExists(child.out));
    }
    EXPECT_TRUE(Answers(false, "the run of a missing written program", [&] {
        return RunWrittenProgram(child.scratch.File("missing.exe"), child.bytes, "", Wait::UntilExit);
    }));
}

namespace {

// Where a stop lands in the start of a written program: between two compared chunks, or once
// every byte is compared and the start not yet decided.
struct StopPoint {
    const char* name;
    bool atTheEnd;
};
StopRequest* stopDuringCheck = nullptr;
std::size_t stopAt = 0;
void StopDuringTheCheck(ChunkStep step, const Text&, std::size_t compared) {
    if (step == ChunkStep::Compare && compared == stopAt && stopDuringCheck != nullptr) stopDuringCheck->Stop(nullptr);
}

}  // namespace

TEST(StartWrittenProgram, AStopDuringTheCheckStartsNothingAndLetsGoOfTheFile) {
    for (const StopPoint& point : {StopPoint{"between chunks", false}, StopPoint{"after the last chunk", true}}) {
        SCOPED_TRACE(point.name);
        WrittenChild child;
        // Padded past one chunk: the system still runs the program with bytes after its image.
        Bytes padded = child.bytes;
        padded.resize(padded.size() + (1u << 20) + 7, 0);
        ASSERT_TRUE(WriteFileBytes(child.program, padded));
        StopRequest stop;
        stopDuringCheck = &stop;
        stopAt = point.atTheEnd ? padded.size() : 1u << 20;
        SetFileChunkHook(&StopDuringTheCheck);
        StartedProgram process(StartWrittenProgram(child.program, padded, child.Arguments(), ShowMode::Hidden, &stop));
        SetFileChunkHook(nullptr);
        stopDuringCheck = nullptr;
        EXPECT_FALSE(process);
        // A program started all the same is not waited for without a bound.
        if (process) {
            EXPECT_TRUE(EndsWithin(process, "the program started despite the stop"));
        }
        EXPECT_FALSE(stop.WaitAtSafePoint(process.get()));
        EXPECT_TRUE(RemoveFile(child.program)) << "the file is still held";
        EXPECT_FALSE(FileExists(child.out));

        // The same start without a stop runs it: only the stop held it back.
        ASSERT_TRUE(WriteFileBytes(child.program, padded));
        StopRequest noStop;
        StartedProgram started(StartWrittenProgram(child.program, padded, child.Arguments(), ShowMode::Hidden, &noStop));
        ASSERT_TRUE(started);
        // The safe point waits for the program without a bound: it is waited for here first.
        ASSERT_TRUE(EndsWithin(started, "the child started without a stop"));
        EXPECT_TRUE(noStop.WaitAtSafePoint(started.get()));
        EXPECT_TRUE(FileExists(child.out));
    }
}
