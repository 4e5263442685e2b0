#include "app/leftover_files.h"

#include "app/installer_texts.h"
#include "platform/files.h"
#include "platform/system_places.h"

void RemoveStaleFiles(const InstallerPaths& paths) {
    RemoveFile(paths.resultIniPath);
    RemoveFile(paths.DriverSetupProgram());
    RemoveFile(paths.RuntimeProgram());
}

void RemoveInstallFiles(const InstallerPaths& paths) {
    RemoveFile(paths.DriverSetupProgram());
    RemoveFile(paths.RuntimeProgram());
    RemoveFile(paths.resultIniPath);
    // The setup's helper is looked for in the temporary folder as it is now, not as it was at start.
    RemoveFile(GetSpecialFolderPath(kTempFolder) + installer_text::kSetupHelperFile);
}
