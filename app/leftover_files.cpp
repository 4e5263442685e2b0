#include "app/leftover_files.h"

#include "platform/files.h"

void RemoveStaleFiles(const InstallerPaths& paths) {
    RemoveFile(paths.resultIniPath);
    RemoveFile(paths.DriverSetupProgram());
    RemoveFile(paths.RuntimeProgram());
}

void RemoveInstallFiles(const InstallerPaths& paths) {
    RemoveFile(paths.DriverSetupProgram());
    RemoveFile(paths.RuntimeProgram());
    RemoveFile(paths.resultIniPath);
    RemoveFile(paths.SetupHelperFile());
}
