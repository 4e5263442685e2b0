#pragma once
// The driver setup's result file: section "配置", keys "hwids" (the sound card's hardware ID) and
// "jjdd" (the setup's result line). A missing file or key reads as its default, which means
// failure. Success needs a hardware ID other than the default and the exact success line.
//
// Only a file the setup wrote counts: a result file that was there before the setup started, or
// was last written before then, is left from an earlier run or put there by someone else, and
// reads as both defaults.
#include "app/installer_state.h"
#include "app/installer_view.h"
#include "platform/files.h"
#include "platform/values.h"

struct SetupResult {
    Text hwids;
    Text text;
    bool succeeded = false;
};

// The result file as it stood right before the setup started.
struct ResultFileBefore {
    bool existed = false;
    FileTime setupStart = 0;
};

// Taken right before the setup starts.
ResultFileBefore NoteResultFileBefore(const Text& iniPath);

// A file last written this much before the setup's start may still be its own: FAT keeps write
// times to 2 seconds, the coarsest of the file systems the temporary folder can be on.
inline constexpr FileTime kWriteTimeGranularity = 2 * 10'000'000;

SetupResult ReadSetupResultFile(const Text& iniPath, const ResultFileBefore& before);

// Reads the result into the state and shows it: on success the flag, the bar at 100, the
// background again, an empty result line and the finish button; in every case the result line
// on the label. Runs on the driver worker.
void ReadSetupResult(InstallerState& state, InstallerView& view, const ResultFileBefore& before);

// The finish button stands where the install button was: the bar goes, and so does the label,
// which would otherwise lie over the button's top and take its clicks.
void ShowFinishButton(InstallerView& view);
