/*
 * Helpers that the tests share: the test executable's path, numbered scratch folders under the
 * temp directory, message pumps and waits, window lookups by process, child programs kept in
 * kill-on-close jobs, and scoped environment overrides. Each pump or wait turn calls
 * NoteTestProgress, which keeps a live StallGuard satisfied. RunTestAlone combines several of
 * these helpers. It makes a ScratchFolder and starts this executable through StartProcess, with
 * one test selected and the output going to a file. It then pumps until the child ends, ends it,
 * and reads the file back.
 */
#include "tests/support/test_support.h"

#include <shellapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cwchar>

#include "platform/files.h"
#include "tests/support/stall_guard.h"

bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    // Wine's ntdll exports wine_get_version and Windows' ntdll does not, so on Windows
    // GetProcAddress answers null.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

Text TestExePath() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // When the call fails the length is 0, and the path comes back empty.
    return Text(path, length);
}

Text TestExeFolder() {
    const Text path = TestExePath();
    // For example, "C:\t\a.exe" gives "C:\t\", with the backslash kept. With no backslash, npos +
    // 1 wraps to 0 and the result is empty.
    return path.substr(0, path.find_last_of('\\') + 1);
}

namespace {

// Incremented before use, so the first folder of the process gets number 1.
std::atomic<int> scratchCount{0};

Text ScratchPath(int number) {
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH + 1, temp);
    // For process 1234 and number 3 this gives "<temp>vero-test-1234-3\". GetTempPathA's result
    // already ends in a backslash.
    return Text(temp) + "vero-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(number) + "\\";
}

bool PathExists(const Text& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Removes a folder with everything in it; answers whether it is gone.
bool RemoveFolderTree(const Text& folder) {
    // SHFileOperation wants a double-zero-terminated list, without the trailing backslash.
    Text from = folder.substr(0, folder.size() - 1);
    // This adds one zero, and c_str's own terminator supplies the second.
    from.push_back('\0');
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&op);
    // SHFileOperationA's result is ignored; whether the path still exists decides the answer.
    return !PathExists(folder);
}

bool FolderIsEmpty(const Text& folder) {
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    // A folder that cannot be searched counts as not empty, so the constructor moves on to another
    // name.
    if (search == INVALID_HANDLE_VALUE) return false;
    bool empty = true;
    do {
        if (lstrcmpA(found.cFileName, ".") != 0 && lstrcmpA(found.cFileName, "..") != 0) empty = false;
    } while (empty && FindNextFileA(search, &found));
    FindClose(search);
    return empty;
}

}  // namespace

Text ScratchFolder::NextPath() { return ScratchPath(scratchCount.load() + 1); }

ScratchFolder::ScratchFolder() {
    constexpr int kNames = 16;
    // Every pass takes a fresh number, up to 16 in all; a leftover folder that cannot be removed,
    // or a new one that is not empty, is passed over.
    for (int tried = 0; tried < kNames; ++tried) {
        path_ = ScratchPath(++scratchCount);
        if (PathExists(path_) && !RemoveFolderTree(path_)) continue;   // still held: another name
        if (CreateDirectoryA(path_.c_str(), nullptr) && FolderIsEmpty(path_)) return;
    }
    ADD_FAILURE() << "no new, empty scratch folder could be made; the last one tried was " << path_;
}

ScratchFolder::~ScratchFolder() { RemoveFolderTree(path_); }

void DispatchPendingMessages() {
    // Noted even when no message is waiting, so that every turn counts for a StallGuard.
    NoteTestProgress();
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned subtraction keeps the elapsed time right across the tick counter's wrap. On
        // timeout, done is asked once more so that a condition met during the last turn still
        // counts.
        if (GetTickCount() - start > timeoutMs) return done();
        DispatchPendingMessages();
        // Waits at most 10 ms for new input, so the loop neither spins nor sleeps past a message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// For waits where messages must stay queued; progress is still noted on each 5 ms turn.
bool WaitWithoutPumping(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        NoteTestProgress();
        if (GetTickCount() - start > timeoutMs) return done();
        Sleep(5);
    }
    return true;
}

// The high word gives the kinds of message currently in the queue; QS_SENDMESSAGE there means
// another thread's sent message is waiting.
bool SentMessageWaiting() { return (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) != 0; }

bool RegisterTestWindowClass(const char* name, WNDPROC procedure) {
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = procedure;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = name;
    // A class that an earlier test registered counts as success, whatever procedure it was given.
    return RegisterClassExA(&cls) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

namespace {
using WindowVisit = std::function<bool(HWND window, const char* className)>;

struct WindowsOfProcessWalk {
    DWORD process;
    const WindowVisit& visit;
    bool stopped;
};

BOOL CALLBACK VisitWindowIfOfProcess(HWND window, LPARAM context) {
    auto* walk = reinterpret_cast<WindowsOfProcessWalk*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != walk->process) return TRUE;
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    walk->stopped = !walk->visit(window, name);
    // Returning FALSE stops EnumWindows, and stopped also ends the message-only loop.
    return walk->stopped ? FALSE : TRUE;
}

// Visits the process's top-level windows, and its message-only ones with `messageOnlyToo`,
// until `visit` answers false.
void VisitWindowsOfProcess(DWORD process, bool messageOnlyToo, const WindowVisit& visit) {
    WindowsOfProcessWalk walk{process, visit, false};
    EnumWindows(&VisitWindowIfOfProcess, reinterpret_cast<LPARAM>(&walk));
    if (!messageOnlyToo) return;
    // EnumWindows does not list message-only windows, so they are walked through HWND_MESSAGE.
    for (HWND window = nullptr; !walk.stopped && (window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr));)
        VisitWindowIfOfProcess(window, reinterpret_cast<LPARAM>(&walk));
}
}  // namespace

HWND FindWindowOfProcess(DWORD process, const char* className, bool shownOnly) {
    HWND found = nullptr;
    VisitWindowsOfProcess(process, /*messageOnlyToo=*/false, [&](HWND window, const char* name) {
        // Class names compare without regard to case, and with shownOnly hidden windows are passed
        // over. The first match ends the walk.
        if (lstrcmpiA(name, className) != 0 || (shownOnly && !IsWindowVisible(window))) return true;
        found = window;
        return false;
    });
    return found;
}

Text WindowsOfProcess(DWORD process) {
    Text list;
    VisitWindowsOfProcess(process, /*messageOnlyToo=*/true, [&](HWND window, const char* name) {
        list += (list.empty() ? "" : ", ") + Text(name) + (IsWindowVisible(window) ? "" : " (hidden)");
        return true;
    });
    // The list looks like "A, B (hidden)", or "none" when the process has no windows.
    return list.empty() ? "none" : list;
}

StartedProgram& StartedProgram::operator=(StartedProgram&& other) noexcept {
    if (this != &other) {
        // The program this object held is ended before the other one's handles are taken.
        End();
        job_ = std::move(other.job_);
        process_ = std::move(other.process_);
    }
    return *this;
}

void StartedProgram::End() {
    if (!process_) return;
    // The job holds the program's own children too; without one only the program can be ended.
    if (job_) {
        TerminateJobObject(job_.get(), 1);
    } else if (WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.get(), 1);
    }
    WaitForSingleObject(process_.get(), 10000);
    process_.reset();
    job_.reset();
}

namespace {
// A job whose last handle, when closed, ends every process in it.
Handle NewEndingJob() {
    Handle job(CreateJobObjectA(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    // A job that cannot take the kill-on-close limit is dropped, so the caller gets an empty
    // Handle.
    if (job && !SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits))
        job.reset();
    return job;
}
}  // namespace

StartedProgram StartProcess(const Text& program, const Text& arguments, HANDLE output) {
    // The quotes keep a path with spaces as one argument; CreateProcessA needs a writable command
    // line, which is why data() is passed.
    Text commandLine = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // Output and errors share one handle, and handles are inherited only when one is given.
    if (output) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = output;
    }
    PROCESS_INFORMATION info{};
    // Suspended until it is in its job, so that nothing it starts escapes the job.
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, output != nullptr, CREATE_SUSPENDED,
                        nullptr, nullptr, &startup, &info))
        return {};
    Handle process(info.hProcess);
    Handle thread(info.hThread);
    Handle job = NewEndingJob();
    // When assignment fails, the program runs without a job and End falls back to
    // TerminateProcess.
    if (job && !AssignProcessToJobObject(job.get(), process.get())) job.reset();
    // A start that cannot be resumed would leave the program waiting for good, which a test
    // would only see as a program that never does anything.
    if (ResumeThread(thread.get()) == static_cast<DWORD>(-1)) {
        TerminateProcess(process.get(), 1);
        return {};
    }
    // The thread handle closes here; the process handle and the job move into the result.
    return StartedProgram(std::move(process), std::move(job));
}

void TieStartedProgramsToThisOne() {
    // Never closed: the system closes it when this program ends, whichever way it ends.
    Handle job = NewEndingJob();
    if (job && AssignProcessToJobObject(job.get(), GetCurrentProcess())) job.release();
}

// Disabled tests must be allowed to run, because the helper tests that RunTestAlone runs are
// DISABLED_ ones.
Text OneTestArguments(const Text& testName) { return "--gtest_also_run_disabled_tests --gtest_filter=" + testName; }

RunAlone RunTestAlone(const Text& testName, DWORD timeoutMs) {
    RunAlone run;
    ScratchFolder folder;
    const Text outputPath = folder.File("output.txt");
    // An inheritable handle lets the child write straight into the file.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    FileHandle output(CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    StartedProgram child = StartProcess(TestExePath(), OneTestArguments(testName), output.get());
    output.reset();
    if (!child) {
        run.output = "the test program could not be started again";
        return run;
    }
    // Pumping keeps this thread's windows answering while the child runs; ended is false on
    // timeout.
    run.ended = PumpMessagesUntil([&] { return WaitForSingleObject(child.get(), 0) == WAIT_OBJECT_0; }, timeoutMs);
    // On timeout the child is still running, so this reads STILL_ACTIVE before End terminates it.
    GetExitCodeProcess(child.get(), &run.exitCode);
    child.End();
    // Read only after End, once the child can no longer write.
    const Bytes written = ReadFileBytes(outputPath);
    run.output.assign(written.begin(), written.end());
    return run;
}

EnvironmentOverride::EnvironmentOverride(const char* name, const Text& value) : name_(name) {
    // 32768 bytes is enough for the largest value an environment variable can hold.
    std::string buffer(32768, '\0');
    const DWORD got = GetEnvironmentVariableA(name, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A result of 0 (unset or empty), or one too large for the buffer, counts as no earlier value.
    had_ = got > 0 && got < buffer.size();
    if (had_) previous_.assign(buffer.data(), got);
    // An empty value removes the variable rather than setting it to empty.
    SetEnvironmentVariableA(name, value.empty() ? nullptr : value.c_str());
}

// Restores the earlier value, or removes the variable when there was none.
EnvironmentOverride::~EnvironmentOverride() { SetEnvironmentVariableA(name_.c_str(), had_ ? previous_.c_str() : nullptr); }
