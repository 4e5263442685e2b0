#pragma once
// The folders the install works in and the files it writes, starts, reads and removes there.
// Worked out once when the start-up window is created; read by every thread afterwards, never
// changed, so the threads share them without a lock.
#include "platform/values.h"

struct InstallerPaths {
    Text appDataDir;      // the user's application-data folder, trailing backslash
    Text installDir;      // "ProgramFiles" + "\Vuru Zuzuvid\"
    Text resultIniPath;   // the temporary folder + ".ini" (a file with an empty base name)

    Text DriverSetupProgram() const;    // application data + "Rudo3552_Setup.7z"
    Text RuntimeProgram() const;        // application data + "vcredist_x86.exe"
    Text MixerProgram() const;          // install folder + "duzavadav.exe"
    Text Preset51() const;              // install folder + "基础效果\5.1唱歌聊天.vero"
    Text Preset71() const;
};

// The paths from the three folders as the system names them (each empty when unknown; the
// paths are then built from whatever text there is, as the system answered). The temporary
// folder is kept only in the result file's path: the close looks for the setup's "jjdd.dll" in
// the temporary folder as it is then.
InstallerPaths MakeInstallerPaths(const Text& appDataFolder, const Text& tempFolder, const Text& programFiles);

// The folder the install folder goes under: the value of "ProgramFiles" when it names an
// absolute folder (a drive letter and a backslash, or a UNC path) and holds no '"' or '%'; else
// the system's Program Files folder. An empty or relative value would put the install folder
// where any user can create it, and quotes or '%' would reach the finish step's cmd lines.
Text ProgramFilesFolder(const Text& variable);

// The paths of this user and machine: the application-data and temporary folders and the
// Program Files folder, from the environment variable "ProgramFiles" as above.
InstallerPaths ReadInstallerPaths();
