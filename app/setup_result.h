#pragma once
// The driver setup's result file: section "配置", keys "hwids" (the sound card's hardware ID) and
// "jjdd" (the setup's result line). A missing file or key reads as its default, which means
// failure. Success needs a hardware ID other than the default and the exact success line.
#include "app/installer_state.h"
#include "app/installer_view.h"
#include "platform/values.h"

struct SetupResult {
    Text hwids;
    Text text;
    bool succeeded = false;
};

SetupResult ReadSetupResultFile(const Text& iniPath);

// Reads the result into the state and shows it: on success the flag, the bar at 100, the
// background again, an empty result line and the finish button; in every case the result line
// on the label. Runs on the driver worker.
void ReadSetupResult(InstallerState& state, InstallerView& view);

// The finish button stands where the install button was: the bar goes, and so does the label,
// which would otherwise lie over the button's top and take its clicks.
void ShowFinishButton(InstallerView& view);
