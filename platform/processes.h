#pragma once
#include <windows.h>

#include "platform/values.h"

enum class ShowMode { Hidden = SW_HIDE, Normal = SW_SHOWNORMAL, Minimized = SW_SHOWMINIMIZED, Maximized = SW_SHOWMAXIMIZED };
enum class Wait { No, UntilExit };

// Starts `program` (a full path, which also names the application, so the search path never
// picks another file) with `arguments`; the command line quotes the path. With Wait::UntilExit it
// returns when the process has ended, else once it is idle for input or after at most 1000 ms.
// Answers false when the process could not be started.
bool RunProgram(const Text& program, const Text& arguments, Wait wait, ShowMode show = ShowMode::Normal);

// The shell's `verb` ("open") on a file; false when the shell refused.
bool ShellExecuteVerb(const Text& verb, const Text& file, const Text& parameters = {}, const Text& directory = {},
                      ShowMode show = ShowMode::Normal);

// Full path of a program in the system folder ("cmd.exe", "rundll32.exe").
Text SystemProgramPath(const Text& fileName);
