/*
 * Judges the driver setup's outcome from its result INI, counting only a file that was new and
 * written at or after the setup's start, then shows the outcome.
 */
#include "app/setup_result.h"

#include "app/installer_texts.h"
#include "platform/system_places.h"

using namespace installer_text;

namespace {

bool WrittenBySetup(const Text& iniPath, const ResultFileBefore& before) {
    if (before.existed) return false;
    const std::optional<FileTime> written = LastWriteTime(iniPath);
    // The margin reaches backwards: a stamp up to two seconds before setupStart still counts,
    // since its file system may have rounded down.
    return written && *written + kWriteTimeGranularity >= before.setupStart;
}

}  // namespace

ResultFileBefore NoteResultFileBefore(const Text& iniPath) {
    return {.existed = FileExists(iniPath), .setupStart = CurrentFileTime()};
}

SetupResult ReadSetupResultFile(const Text& iniPath, const ResultFileBefore& before) {
    SetupResult result{.hwids = kNoSoundCard, .text = kDefaultFailureText};
    if (WrittenBySetup(iniPath, before)) {
        result.hwids = ReadIniValue(iniPath, kResultSection, kHardwareIdKey, kNoSoundCard);
        result.text = ReadIniValue(iniPath, kResultSection, kResultTextKey, kDefaultFailureText);
    }
    // Both are needed: a success line with no hwids key reads the default ID and fails.
    result.succeeded = result.hwids != kNoSoundCard && result.text == kSuccessText;
    return result;
}

void ShowFinishButton(InstallerView& view) {
    view.SetProgressVisible(false);
    view.SetStatusVisible(false);
    view.SetFinishButtonVisible(true);
}

void ReadSetupResult(InstallerState& state, InstallerView& view, const ResultFileBefore& before) {
    const SetupResult result = ReadSetupResultFile(state.paths.resultIniPath, before);
    state.resultHwids = result.hwids;
    state.resultText = result.text;
    if (result.succeeded) {
        state.installSucceeded.store(1);
        view.SetProgressValue(100);
        view.ReapplyBackground();
        // Cleared so the label set below shows nothing on success.
        state.resultText.clear();
        ShowFinishButton(view);
    }
    view.SetStatusText(state.resultText);
}
