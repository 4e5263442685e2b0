#pragma once
// Programs the installer starts: by full path, with their own window show mode, waited for or
// not. Runs on whichever thread calls; nothing here is shared between calls.
#include <windows.h>

#include "platform/handle.h"
#include "platform/threads.h"
#include "platform/values.h"

enum class ShowMode { Hidden = SW_HIDE, Normal = SW_SHOWNORMAL, Minimized = SW_SHOWMINIMIZED, Maximized = SW_SHOWMAXIMIZED };
enum class Wait { No, UntilExit };

// Starts `program` (a full path, which also names the application, so the search path never
// picks another file) with `arguments`; the command line quotes the path. The program starts in
// `folder`, or in this process's current folder when that is empty. With Wait::UntilExit it
// returns when the process has ended, else once it is idle for input or after at most 1000 ms.
// Answers false when the process could not be started.
bool RunProgram(const Text& program, const Text& arguments, Wait wait, ShowMode show = ShowMode::Normal,
                const Text& folder = {});
// Starts `program` as RunProgram does, without waiting; answers the process, empty when it could
// not be started.
Handle StartProgram(const Text& program, const Text& arguments, ShowMode show = ShowMode::Normal,
                    const Text& folder = {});

// Runs a program this process wrote, as RunProgram does but in the folder that holds it, only
// when the file still holds exactly `bytes`: the file is held so that nobody can write, rename or
// delete it from before its bytes are compared until the process has been created. A file that
// cannot be held so, or holds other bytes, is not started (false).
bool RunWrittenProgram(const Text& program, ByteView bytes, const Text& arguments, Wait wait,
                       ShowMode show = ShowMode::Normal);
// Starts a program this process wrote as RunWrittenProgram does, without waiting; answers the
// process, empty when the file was refused or the process could not be started. With `stop` (the
// calling worker's), a stop asked for during the comparison or before the decision to start
// (stop->BeginStart) starts nothing; the caller then ends the start with
// stop->WaitAtSafePoint(process), also when the process is empty.
Handle StartWrittenProgram(const Text& program, ByteView bytes, const Text& arguments,
                           ShowMode show = ShowMode::Normal, StopRequest* stop = nullptr);

// The shell's `verb` ("open") on a file, the program started in `directory` (this process's
// current folder when empty); false when the shell refused.
bool ShellExecuteVerb(const Text& verb, const Text& file, const Text& parameters = {}, const Text& directory = {},
                      ShowMode show = ShowMode::Normal);

// The system folder, without a trailing backslash; empty when it cannot be read.
Text SystemFolder();
// Full path of a program in the system folder ("cmd.exe", "rundll32.exe").
Text SystemProgramPath(const Text& fileName);

// A path in double quotes, so that spaces, parentheses and "&" stay part of it on a command line.
Text QuotedPath(const Text& path);

// The arguments that make cmd run `command` exactly and nothing else: /d /s /c "<command>". /d
// keeps the machine's and the user's AutoRun commands out; with /s cmd removes only the outer
// pair of quotes, so a quoted path inside the command keeps its quotes and nothing in it can end
// the path or add a command.
Text CmdArguments(const Text& command);

// Runs `command` through "<system folder>\cmd.exe" /d /s /c "<command>" (hidden unless told
// otherwise), started in the system folder. Waits as RunProgram does; false when cmd could not
// be started.
bool RunThroughCmd(const Text& command, Wait wait, ShowMode show = ShowMode::Hidden);
