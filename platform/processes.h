#pragma once
#include <windows.h>

#include "platform/handle.h"
#include "platform/values.h"

enum class ShowMode { Hidden = SW_HIDE, Normal = SW_SHOWNORMAL, Minimized = SW_SHOWMINIMIZED, Maximized = SW_SHOWMAXIMIZED };
enum class Wait { No, UntilExit };

// Starts `program` (a full path, which also names the application, so the search path never
// picks another file) with `arguments`; the command line quotes the path. With Wait::UntilExit it
// returns when the process has ended, else once it is idle for input or after at most 1000 ms.
// Answers false when the process could not be started.
bool RunProgram(const Text& program, const Text& arguments, Wait wait, ShowMode show = ShowMode::Normal);
// Starts `program` as RunProgram does, without waiting; answers the process, null when it could
// not be started.
Handle StartProgram(const Text& program, const Text& arguments, ShowMode show = ShowMode::Normal);

// The shell's `verb` ("open") on a file; false when the shell refused.
bool ShellExecuteVerb(const Text& verb, const Text& file, const Text& parameters = {}, const Text& directory = {},
                      ShowMode show = ShowMode::Normal);

// Full path of a program in the system folder ("cmd.exe", "rundll32.exe").
Text SystemProgramPath(const Text& fileName);

// A path in double quotes, so that spaces, parentheses and "&" stay part of it on a command line.
Text QuotedPath(const Text& path);

// The arguments that make cmd run `command` exactly: /s /c "<command>". With /s cmd removes only
// the outer pair of quotes, so a quoted path inside the command keeps its quotes and nothing in
// it can end the path or add a command.
Text CmdArguments(const Text& command);

// Runs `command` through "<system folder>\cmd.exe" /s /c "<command>" (hidden unless told
// otherwise). Waits as RunProgram does; false when cmd could not be started.
bool RunThroughCmd(const Text& command, Wait wait, ShowMode show = ShowMode::Hidden);
