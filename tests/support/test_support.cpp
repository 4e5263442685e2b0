#include "tests/support/test_support.h"

#include <shellapi.h>

#include <atomic>
#include <cwchar>

#include "tests/support/stall_guard.h"

bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

Text TestExeFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    Text folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

ScratchFolder::ScratchFolder() {
    static std::atomic<int> counter{0};
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH + 1, temp);
    path_ = Text(temp) + "vero-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter) + "\\";
    CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() {
    // SHFileOperation wants a double-zero-terminated list.
    Text from = path_.substr(0, path_.size() - 1);
    from.push_back('\0');
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&op);
}

void DispatchPendingMessages() {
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
        if (GetTickCount() - start > timeoutMs) return done();
        DispatchPendingMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

bool WaitWithoutPumping(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        NoteTestProgress();
        if (GetTickCount() - start > timeoutMs) return done();
        Sleep(5);
    }
    return true;
}

bool SentMessageWaiting() { return (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) != 0; }

bool RegisterTestWindowClass(const char* name, WNDPROC procedure) {
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = procedure;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = name;
    return RegisterClassExA(&cls) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

namespace {
struct WindowOfProcess {
    DWORD process;
    const char* className;
    bool shownOnly;
    HWND found;
};

BOOL CALLBACK MatchWindowOfProcess(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowOfProcess*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (owner != search->process || lstrcmpiA(name, search->className) != 0) return TRUE;
    if (search->shownOnly && !IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}
}  // namespace

HWND FindWindowOfProcess(DWORD process, const char* className, bool shownOnly) {
    WindowOfProcess search{process, className, shownOnly, nullptr};
    EnumWindows(&MatchWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HANDLE StartProcess(const Text& program, const Text& arguments) {
    Text commandLine = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return nullptr;
    CloseHandle(info.hThread);
    return info.hProcess;
}

EnvironmentOverride::EnvironmentOverride(const char* name, const Text& value) : name_(name) {
    std::string buffer(32768, '\0');
    const DWORD got = GetEnvironmentVariableA(name, buffer.data(), static_cast<DWORD>(buffer.size()));
    had_ = got > 0 && got < buffer.size();
    if (had_) previous_.assign(buffer.data(), got);
    SetEnvironmentVariableA(name, value.empty() ? nullptr : value.c_str());
}

EnvironmentOverride::~EnvironmentOverride() { SetEnvironmentVariableA(name_.c_str(), had_ ? previous_.c_str() : nullptr); }
