#pragma once
// Files an install leaves on disk, removed at start (what an earlier run left) and when the user
// closes the window. Each may or may not exist; a file that cannot be removed stays untouched.
#include "app/installer_paths.h"

// At start: the result file and the two setup programs.
void RemoveStaleFiles(const InstallerPaths& paths);

// At a close by the user: the two setup programs, the result file and the setup's "jjdd.dll" in
// the temporary folder, which is read again for it.
void RemoveInstallFiles(const InstallerPaths& paths);
