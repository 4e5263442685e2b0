#include "platform/processes.h"

#include <shellapi.h>

#include "platform/handle.h"

Handle StartProgram(const Text& program, const Text& arguments, ShowMode show) {
    Text commandLine = "\"" + program + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION info{};
    // CreateProcessA may write into the command line, so it gets a copy of its own.
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return Handle();
    CloseHandle(info.hThread);
    return Handle(info.hProcess);
}

bool RunProgram(const Text& program, const Text& arguments, Wait wait, ShowMode show) {
    const Handle process = StartProgram(program, arguments, show);
    if (!process) return false;
    if (wait == Wait::UntilExit)
        WaitForSingleObject(process.get(), INFINITE);
    else
        WaitForInputIdle(process.get(), 1000);
    return true;
}

bool ShellExecuteVerb(const Text& verb, const Text& file, const Text& parameters, const Text& directory,
                      ShowMode show) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, verb.c_str(), file.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
                      directory.empty() ? nullptr : directory.c_str(), static_cast<int>(show)));
    return result > 32;
}

Text SystemProgramPath(const Text& fileName) {
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return Text(folder, length) + "\\" + fileName;
}

Text QuotedPath(const Text& path) { return "\"" + path + "\""; }

Text CmdArguments(const Text& command) { return "/s /c \"" + command + "\""; }

bool RunThroughCmd(const Text& command, Wait wait, ShowMode show) {
    const Text cmd = SystemProgramPath("cmd.exe");
    if (cmd.empty()) return false;
    return RunProgram(cmd, CmdArguments(command), wait, show);
}
