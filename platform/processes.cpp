#include "platform/processes.h"

#include <shellapi.h>

#include "platform/files.h"
#include "platform/handle.h"
#include "platform/system_places.h"

namespace {

// False when the process was not started; otherwise waits for it as `wait` says.
bool WaitIfStarted(const Handle& process, Wait wait) {
    if (!process) return false;
    if (wait == Wait::UntilExit)
        WaitForSingleObject(process.get(), INFINITE);
    else
        WaitForInputIdle(process.get(), 1000);
    return true;
}

}  // namespace

Handle StartProgram(const Text& program, const Text& arguments, ShowMode show, const Text& folder) {
    Text commandLine = QuotedPath(program);
    if (!arguments.empty()) commandLine += " " + arguments;

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION info{};
    // CreateProcessA may write into the command line, so it gets a copy of its own.
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info))
        return {};
    Handle thread(info.hThread);
    return Handle(info.hProcess);
}

bool RunProgram(const Text& program, const Text& arguments, Wait wait, ShowMode show, const Text& folder) {
    return WaitIfStarted(StartProgram(program, arguments, show, folder), wait);
}

Handle StartWrittenProgram(const Text& program, ByteView bytes, const Text& arguments, ShowMode show,
                           StopRequest* stop) {
    FileHandle held = HoldFileWithBytes(program, bytes, stop);
    if (!held) return {};
    if (stop != nullptr && !stop->BeginStart()) return {};
    // `held` closes only once the process has been created: the file started is the file checked.
    // It starts in its own folder, not in this program's (often a downloads folder).
    return StartProgram(program, arguments, show, FolderOf(program));
}

bool RunWrittenProgram(const Text& program, ByteView bytes, const Text& arguments, Wait wait, ShowMode show) {
    return WaitIfStarted(StartWrittenProgram(program, bytes, arguments, show), wait);
}

bool ShellExecuteVerb(const Text& verb, const Text& file, const Text& parameters, const Text& directory,
                      ShowMode show) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, verb.c_str(), file.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
                      directory.empty() ? nullptr : directory.c_str(), static_cast<int>(show)));
    return result > 32;
}

Text SystemFolder() {
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return Text(folder, length);
}

Text SystemProgramPath(const Text& fileName) {
    const Text folder = SystemFolder();
    return folder.empty() ? Text() : folder + "\\" + fileName;
}

Text QuotedPath(const Text& path) { return "\"" + path + "\""; }

Text CmdArguments(const Text& command) { return "/d /s /c \"" + command + "\""; }

bool RunThroughCmd(const Text& command, Wait wait, ShowMode show) {
    const Text folder = SystemFolder();
    if (folder.empty()) return false;
    return RunProgram(folder + "\\cmd.exe", CmdArguments(command), wait, show, folder);
}
