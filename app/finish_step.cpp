/*
 * Builds an ordered list of finish actions from the shared state, then carries that list out on
 * the user-interface thread. FinishActions picks the preset by the result's hardware id and builds
 * each cmd line with the helpers above it. RunFinishStep walks the list in order and sends each
 * kind to the shell, a sleep or cmd.
 */
#include "app/finish_step.h"

#include "app/installer_texts.h"
#include "platform/processes.h"
#include "platform/threads.h"

using namespace installer_text;

namespace {
// The pause placed right after the mixer is opened, so the mixer gets this head start before any
// cmd line runs.
constexpr DWORD kMixerHeadStartMs = 500;
}

const Text& ChoosePresetCommand(const Text& hwids, const Text& preset51Command, const Text& preset71Command) {
    // A whole-text comparison against the two card ids, so an empty or default hwids value gets
    // the 5.1 command; the returned reference points into one of the arguments and lives only as
    // long as they do.
    return hwids == kCardDev0008 || hwids == kCardDev0004 ? preset71Command : preset51Command;
}

Text OpenPresetCommand(const Text& presetCommand) { return "start \"\" " + presetCommand; }

Text PlaybackPageCommand(const Text& rundll32, bool thenExit) {
    Text command = QuotedPath(rundll32) + " " + kPlaybackPageArguments;
    if (thenExit) command += kThenExit;
    return command;
}

std::vector<FinishAction> FinishActions(const InstallerState& state, const Text& rundll32) {
    const FinishAction openMixer{
        .kind = FinishActionKind::OpenFile, .text = state.paths.MixerProgram(), .folder = state.paths.installDir};
    const FinishAction pause{.kind = FinishActionKind::Pause, .text = {}, .milliseconds = kMixerHeadStartMs};
    const FinishAction preset{
        .kind = FinishActionKind::RunThroughCmd,
        .text = OpenPresetCommand(ChoosePresetCommand(state.resultHwids, state.preset51Command, state.preset71Command))};
    // For DEV_0008 the page goes third with &exit and the preset last; the actions run one after
    // another in list order, so the list's order is the order things open.
    if (state.resultHwids == kCardDev0008) {
        return {openMixer, pause,
                {.kind = FinishActionKind::RunThroughCmd, .text = PlaybackPageCommand(rundll32, /*thenExit=*/true)},
                preset};
    }
    return {openMixer, pause, preset,
            {.kind = FinishActionKind::RunThroughCmd, .text = PlaybackPageCommand(rundll32, /*thenExit=*/false)}};
}

void RunFinishStep(InstallerView& view, const std::vector<FinishAction>& actions) {
    view.SetWindowVisible(false);
    // Nothing here waits for a started program; only the Pause entries hold the loop.
    for (const FinishAction& action : actions) {
        switch (action.kind) {
        case FinishActionKind::OpenFile:
            ShellExecuteVerb("open", action.text, {}, action.folder);
            break;
        case FinishActionKind::Pause:
            SleepMs(action.milliseconds);
            break;
        case FinishActionKind::RunThroughCmd:
            RunThroughCmd(action.text, Wait::No, ShowMode::Hidden);
            break;
        }
    }
    view.DestroyWindowLater();
}
