#include "app/installer_paths.h"

#include "app/installer_texts.h"
#include "app/utf8_to_ansi.h"
#include "platform/system_places.h"

using namespace installer_text;

Text InstallerPaths::DriverSetupProgram() const { return appDataDir + kDriverSetupProgram; }
Text InstallerPaths::RuntimeProgram() const { return appDataDir + kRuntimeProgram; }
Text InstallerPaths::SetupHelperFile() const { return tempDir + kSetupHelperFile; }
Text InstallerPaths::MixerProgram() const { return installDir + kMixerProgram; }
Text InstallerPaths::Preset51() const { return installDir + kPreset51; }
Text InstallerPaths::Preset71() const { return installDir + kPreset71; }

InstallerPaths MakeInstallerPaths(const Text& appDataFolder, const Text& tempFolder, const Text& programFiles) {
    InstallerPaths paths;
    paths.appDataDir = appDataFolder;
    paths.tempDir = tempFolder;
    paths.installDir = programFiles + kInstallFolder;
    paths.resultIniPath = tempFolder + Utf8ToAnsi(kResultFileNameUtf8);
    return paths;
}

InstallerPaths ReadInstallerPaths() {
    return MakeInstallerPaths(GetSpecialFolderPath(kAppDataFolder), GetSpecialFolderPath(kTempFolder),
                              EnvironmentVariable("ProgramFiles"));
}
