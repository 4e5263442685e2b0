#include "app/installer_paths.h"

#include "app/installer_texts.h"
#include "app/utf8_to_ansi.h"
#include "platform/system_places.h"

using namespace installer_text;

Text InstallerPaths::DriverSetupProgram() const { return appDataDir + kDriverSetupProgram; }
Text InstallerPaths::RuntimeProgram() const { return appDataDir + kRuntimeProgram; }
Text InstallerPaths::MixerProgram() const { return installDir + kMixerProgram; }
Text InstallerPaths::Preset51() const { return installDir + kPreset51; }
Text InstallerPaths::Preset71() const { return installDir + kPreset71; }

InstallerPaths MakeInstallerPaths(const Text& appDataFolder, const Text& tempFolder, const Text& programFiles) {
    InstallerPaths paths;
    paths.appDataDir = appDataFolder;
    paths.installDir = programFiles + kInstallFolder;
    paths.resultIniPath = tempFolder + Utf8ToAnsi(kResultFileNameUtf8);
    return paths;
}

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Byte tests are safe in code page 936: each byte tested here starts the text or follows a
// one-byte character, and a quote or '%' (below 0x40) is never the second byte of a character.
bool IsAbsoluteFolder(const Text& path) {
    const bool drive = path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && path[2] == '\\';
    const bool unc = path.size() >= 3 && path[0] == '\\' && path[1] == '\\';
    return drive || unc;
}

}  // namespace

Text ProgramFilesFolder(const Text& variable) {
    if (IsAbsoluteFolder(variable) && variable.find_first_of("\"%") == Text::npos) return variable;
    return SystemProgramFilesFolder();
}

InstallerPaths ReadInstallerPaths() {
    return MakeInstallerPaths(GetSpecialFolderPath(kAppDataFolder), GetSpecialFolderPath(kTempFolder),
                              ProgramFilesFolder(EnvironmentVariable("ProgramFiles")));
}
