#include "app/setup_result.h"

#include "app/installer_texts.h"
#include "platform/system_places.h"

using namespace installer_text;

SetupResult ReadSetupResultFile(const Text& iniPath) {
    SetupResult result;
    result.hwids = ReadIniValue(iniPath, kResultSection, kHardwareIdKey, kNoSoundCard);
    result.text = ReadIniValue(iniPath, kResultSection, kResultTextKey, kDefaultFailureText);
    result.succeeded = result.hwids != kNoSoundCard && result.text == kSuccessText;
    return result;
}

void ShowFinishButton(InstallerView& view) {
    view.SetProgressVisible(false);
    view.SetStatusVisible(false);
    view.SetFinishButtonVisible(true);
}

void ReadSetupResult(InstallerState& state, InstallerView& view) {
    const SetupResult result = ReadSetupResultFile(state.paths.resultIniPath);
    state.resultHwids = result.hwids;
    state.resultText = result.text;
    if (result.succeeded) {
        state.installSucceeded.store(1);
        view.SetProgressValue(100);
        view.ReapplyBackground();
        state.resultText.clear();
        ShowFinishButton(view);
    }
    view.SetStatusText(state.resultText);
}
