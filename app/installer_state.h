#pragma once
// What the installer's threads share. The paths are set on the user-interface thread before
// any other thread starts. The driver worker writes the preset commands and the result before it
// shows the finish button, which goes through the window's thread; the finish click, the only
// reader on that thread, comes after. The success flag is read by the refresh thread while the
// driver worker may set it, so it is atomic.
#include <atomic>

#include "app/installer_paths.h"
#include "platform/values.h"

struct InstallerState {
    InstallerPaths paths;
    Text preset51Command;   // the 5.1 preset's path in quotes
    Text preset71Command;   // the 7.1 preset's path in quotes
    Text resultHwids;       // "hwids" of the result file, or its default
    Text resultText;        // "jjdd" of the result file, or its default; emptied on success
    std::atomic<int> installSucceeded{0};   // 1 once the result file says success
};
