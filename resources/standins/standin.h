#pragma once
// Shared helpers of the stand-ins for the outside programs the installer carries and starts.
// Each stand-in appends what it was asked to do to one log file, so tests can see how it was
// started: the file named by VERO_STANDIN_LOG, else "vero_standins.log" in the temporary folder.

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/values.h"

namespace standin {

// Environment variable value; empty when unset.
std::string EnvironmentText(const char* name);

// Appends "<who>: <line>" and CRLF to the log, holding the lock that every stand-in takes for it
// (the named mutex "VeroStandinLog"), so lines written at the same moment are all kept.
void Log(const char* who, const std::string& line);

// The command line without the program's own name (quoted or not), leading blanks removed.
std::string Arguments();

// True when a blank-separated argument equals `word` exactly.
bool HasArgument(const std::string& word);

// The current directory with a trailing backslash.
std::string CurrentFolder();

// The temporary folder with a trailing backslash.
std::string TempFolder();

// Appends "<who>: process pid=<this process> parent-pid=<its parent> show=<mode> starter-show=<mode>
// starter-command-line=<command line>", the starter being the cmd that started this program
// (directly or through the shell) while it still runs, else the parent, else "unknown"; so a test
// sees the whole command cmd was given and can tie this program to the processes it saw being
// created. A mode is the show mode a process was started with (SW_HIDE 0, SW_SHOWNORMAL 1, ...),
// "default" when its starter gave none, "unknown" when it could not be read. A program that cmd
// starts does not get cmd's own mode, so whether cmd ran hidden shows only in starter-show.
void LogProcess(const char* who);

// When the environment variable `variable` names a file, waits until that file exists, so a test
// can hold the program where it stands and then let it go on.
void WaitForFileNamedBy(const char* variable);

// Writes the whole file (created or truncated); true when every byte was written.
bool WriteWholeFile(const std::string& path, ByteView bytes);
bool WriteWholeFile(const std::string& path, const std::string& text);

}  // namespace standin
