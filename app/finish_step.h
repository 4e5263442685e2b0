#pragma once
// The finish click: the window is hidden, the package's mixer opened, the system's
// playback-devices page and a speaker preset opened through cmd, and the window destroyed
// without a close request, which ends the program. Runs on the user-interface thread.
//
// What it starts is worked out first as a list, so the order and every command line can be read
// back; then the list is carried out. Results of the starts are not looked at: the program ends
// all the same.
#include <windows.h>

#include <vector>

#include "app/installer_state.h"
#include "app/installer_view.h"
#include "platform/values.h"

enum class FinishActionKind { OpenFile, Pause, RunThroughCmd };

struct FinishAction {
    FinishActionKind kind = FinishActionKind::Pause;
    Text text;               // the file to open, or the command cmd runs
    DWORD milliseconds = 0;  // the pause
    Text folder = {};        // where the program of an opened file starts
    bool operator==(const FinishAction&) const = default;
};

// The 7.1 preset for the two known sound cards, the 5.1 preset for any other.
const Text& ChoosePresetCommand(const Text& hwids, const Text& preset51Command, const Text& preset71Command);

// cmd hands the preset (its path in quotes) to the shell, which opens it with the program
// registered for presets; "start" with an empty title does that wherever cmd runs.
Text OpenPresetCommand(const Text& presetCommand);

// The playback-devices page by the given rundll32, its path in quotes; with `thenExit` cmd is
// told to end after it.
Text PlaybackPageCommand(const Text& rundll32, bool thenExit);

// For the DEV_0008 card the page opens before the preset and its command ends with "&exit"; for
// every other card the preset opens first and the page's command has no "&exit".
std::vector<FinishAction> FinishActions(const InstallerState& state, const Text& rundll32);

// Hides the window, carries the actions out (files opened by the shell, commands through cmd,
// hidden and not waited for) and has the window destroyed. Nothing starts in this program's own
// folder, which is usually a downloads folder: the mixer starts in the install folder, cmd in the
// system folder.
void RunFinishStep(InstallerView& view, const std::vector<FinishAction>& actions);
