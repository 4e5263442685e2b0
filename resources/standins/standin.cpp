#include "resources/standins/standin.h"

#include <winternl.h>

#include <cstddef>
#include <vector>

#include "platform/handle.h"

namespace standin {

std::string EnvironmentText(const char* name) {
    const DWORD needed = GetEnvironmentVariableA(name, nullptr, 0);
    if (needed == 0) return {};
    std::vector<char> buffer(needed + 1);
    const DWORD got = GetEnvironmentVariableA(name, buffer.data(), needed + 1);
    return got == 0 || got > needed ? std::string() : std::string(buffer.data(), got);
}

std::string TempFolder() {
    char buffer[MAX_PATH + 1] = {};
    const DWORD got = GetTempPathA(MAX_PATH + 1, buffer);
    std::string folder(buffer, got <= MAX_PATH ? got : 0);
    if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
    return folder;
}

std::string CurrentFolder() {
    char buffer[MAX_PATH + 1] = {};
    const DWORD got = GetCurrentDirectoryA(MAX_PATH + 1, buffer);
    std::string folder(buffer, got <= MAX_PATH ? got : 0);
    if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
    return folder;
}

namespace {

// Holds a named mutex shared by every process of the session, from construction to destruction;
// holds nothing when the mutex cannot be had. A holder that was ended leaves it abandoned, which
// still hands it over.
class SessionLock {
public:
    explicit SessionLock(const char* name) : mutex_(CreateMutexA(nullptr, FALSE, name)) {
        held_ = mutex_ && WaitForSingleObject(mutex_.get(), INFINITE) != WAIT_FAILED;
    }
    ~SessionLock() {
        if (held_) ReleaseMutex(mutex_.get());
    }
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

private:
    Handle mutex_;
    bool held_ = false;
};

}  // namespace

void Log(const char* who, const std::string& line) {
    std::string path = EnvironmentText("VERO_STANDIN_LOG");
    if (path.empty()) path = TempFolder() + "vero_standins.log";
    const std::string text = std::string(who) + ": " + line + "\r\n";
    // Under Wine an append is not atomic: two writers can both write at the same end of the file and
    // one line is lost. So every stand-in adds its line while holding one shared lock.
    const SessionLock lock("VeroStandinLog");
    const FileHandle file(CreateFileA(path.c_str(), FILE_APPEND_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    DWORD written = 0;
    WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string Arguments() {
    const char* p = GetCommandLineA();
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') ++p;
        if (*p == '"') ++p;
    } else {
        while (*p && *p != ' ' && *p != '\t') ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

bool HasArgument(const std::string& word) {
    const std::string args = Arguments();
    std::size_t at = 0;
    while (at < args.size()) {
        while (at < args.size() && (args[at] == ' ' || args[at] == '\t')) ++at;
        std::size_t end = at;
        while (end < args.size() && args[end] != ' ' && args[end] != '\t') ++end;
        if (end > at && args.compare(at, end - at, word) == 0) return true;
        at = end;
    }
    return false;
}

namespace {

using QueryProcess = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

// The process parameters as the system lays them out, up to the window settings the process was
// started with (winternl.h declares them only up to the command line).
struct ProcessParameters {
    BYTE reserved1[16];
    PVOID reserved2[10];
    UNICODE_STRING imagePathName;
    UNICODE_STRING commandLine;
    PVOID environment;
    ULONG startingX, startingY, countX, countY, countCharsX, countCharsY, fillAttribute;
    ULONG windowFlags;       // the starter's STARTUPINFO dwFlags
    ULONG showWindowFlags;   // and wShowWindow
};

static_assert(offsetof(ProcessParameters, commandLine) == offsetof(RTL_USER_PROCESS_PARAMETERS, CommandLine));

// A show mode as given at a start: its number (SW_HIDE 0, SW_SHOWNORMAL 1, ...), or "default"
// when the starter gave none.
std::string ShowText(DWORD flags, DWORD show) {
    return (flags & STARTF_USESHOWWINDOW) != 0 ? std::to_string(show) : "default";
}

struct ProcessFacts {
    DWORD parent = 0;
    std::string commandLine;
    std::string show = "unknown";
};

// What another process's own memory and the system know about it; false when unreadable.
bool ReadProcessFacts(DWORD processId, ProcessFacts& facts) {
    const auto query = reinterpret_cast<QueryProcess>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    if (query == nullptr) return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (process == nullptr) return false;
    bool ok = false;
    PROCESS_BASIC_INFORMATION info{};
    PEB peb{};
    ProcessParameters parameters{};
    if (query(process, ProcessBasicInformation, &info, sizeof info, nullptr) == 0 &&
        ReadProcessMemory(process, info.PebBaseAddress, &peb, sizeof peb, nullptr) &&
        ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr)) {
        std::vector<wchar_t> wide(parameters.commandLine.Length / sizeof(wchar_t) + 1, L'\0');
        if (ReadProcessMemory(process, parameters.commandLine.Buffer, wide.data(), parameters.commandLine.Length,
                              nullptr)) {
            const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
            std::vector<char> narrow(size > 0 ? size : 1, '\0');
            WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, narrow.data(), size, nullptr, nullptr);
            facts.commandLine = narrow.data();
            facts.parent = static_cast<DWORD>(info.InheritedFromUniqueProcessId);
            facts.show = ShowText(parameters.windowFlags, parameters.showWindowFlags);
            ok = true;
        }
    }
    CloseHandle(process);
    return ok;
}

}  // namespace

void LogProcess(const char* who) {
    ProcessFacts self;
    if (!ReadProcessFacts(GetCurrentProcessId(), self)) self.parent = 0;
    // The nearest cmd up the line (cmd may hand a program to the shell through "start"), else the
    // parent; either may have ended already.
    ProcessFacts starter;
    starter.commandLine = "unknown";
    DWORD next = self.parent;
    for (int level = 0; level < 3 && next != 0; ++level) {
        ProcessFacts ancestor;
        if (!ReadProcessFacts(next, ancestor)) break;
        if (level == 0) starter = ancestor;
        if (ancestor.commandLine.find("cmd.exe") != std::string::npos) {
            starter = ancestor;
            break;
        }
        next = ancestor.parent;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    Log(who, "process pid=" + std::to_string(GetCurrentProcessId()) + " parent-pid=" + std::to_string(self.parent) +
                 " show=" + ShowText(startup.dwFlags, startup.wShowWindow) + " starter-show=" + starter.show +
                 " starter-command-line=" + starter.commandLine);
}

void WaitForFileNamedBy(const char* variable) {
    const std::string file = EnvironmentText(variable);
    if (file.empty()) return;
    while (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(100);
}

bool WriteWholeFile(const std::string& path, ByteView bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

bool WriteWholeFile(const std::string& path, const std::string& text) {
    return WriteWholeFile(path, ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace standin
