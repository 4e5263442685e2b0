#pragma once
// The install flow's view over the installer's real window: its skinned form, the install and
// finish buttons, the progress bar, the status label and the runtime's start-up window (timer,
// visibility, destruction).
//
// Threads: the controls' and the form's public operations already carry calls from other
// threads to the window's thread; Present is carried here the same way. Once the window is gone
// every call changes nothing and the bar answers 0.
#include "app/installer_view.h"
#include "platform/runtime_forms.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/skin_label.h"
#include "skin/controls/skin_progress_bar.h"
#include "skin/form/skin_form.h"

struct InstallerControls {
    SkinForm& form;
    SkinButton& installButton;
    SkinButton& finishButton;
    SkinProgressBar& progressBar;
    SkinLabel& statusLabel;
};

class InstallerWindowView : public InstallerView {
public:
    explicit InstallerWindowView(InstallerControls controls) noexcept : controls_(controls) {}
    // The runtime's window the view drives; set in its created event, before the flow runs.
    void SetWindow(LoadedWindow* window) noexcept { window_ = window; }

    void RunOnViewThread(WindowThreadCall call, void* context) override;
    int ProgressValue() override;
    void SetProgressValue(int value) override;
    void SetProgressVisible(bool visible) override;
    void SetStatusText(const Text& caption) override;
    void SetStatusVisible(bool visible) override;
    void SetInstallButtonVisible(bool visible) override;
    void SetFinishButtonVisible(bool visible) override;
    void Present() override;
    void ReapplyBackground() override;
    void SetTimerPeriod(int milliseconds) override;
    void ShowNotice(const Text& message, const Text& title, int style, int countdownSeconds) override;
    void SetWindowVisible(bool visible) override;
    void DestroyWindowLater() override;

private:
    HWND Window() const noexcept;

    InstallerControls controls_;
    LoadedWindow* window_ = nullptr;
};
