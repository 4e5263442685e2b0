/*
 * Adapts the view interface to the real skinned window. Control setters go straight to the skin
 * controls, while the timer, visibility and destruction go through the runtime's loaded window.
 * Calls made before SetWindow supplies that window do nothing.
 */
#include "app/installer_window_view.h"

#include "platform/window_thread.h"
#include "resources/embedded.h"
#include "skin/controls/message_box_pool.h"

namespace {

// Passed as the cross-fade argument, so reapplying the background fades it in rather than swapping
// it at once.
constexpr int kCrossFadeOn = 1;

int Flag(bool value) noexcept { return value ? 1 : 0; }

}  // namespace

// Null until SetWindow runs, so every caller that checks this gives up before the created event.
HWND InstallerWindowView::Window() const noexcept { return window_ != nullptr ? WindowHandle(*window_) : nullptr; }

void InstallerWindowView::RunOnViewThread(WindowThreadCall call, void* context) {
    // Without a window the call is dropped, not run on the caller's thread.
    if (HWND window = Window()) RunOnWindowThreadRaw(window, call, context);
}

int InstallerWindowView::ProgressValue() { return controls_.progressBar.Value(); }

void InstallerWindowView::SetProgressValue(int value) { controls_.progressBar.Value(value); }

void InstallerWindowView::SetProgressVisible(bool visible) { controls_.progressBar.Visible(Flag(visible)); }

void InstallerWindowView::SetStatusText(const Text& caption) { controls_.statusLabel.Caption(caption); }

void InstallerWindowView::SetStatusVisible(bool visible) { controls_.statusLabel.Visible(Flag(visible)); }

void InstallerWindowView::SetInstallButtonVisible(bool visible) { controls_.installButton.Visible(Flag(visible)); }

void InstallerWindowView::SetFinishButtonVisible(bool visible) { controls_.finishButton.Visible(Flag(visible)); }

void InstallerWindowView::Present() {
    HWND window = Window();
    if (window == nullptr) return;
    RunOnWindowThread(window, [&] {
        // Checked again on the window's thread, because the window may have been destroyed after
        // the caller's check.
        if (IsWindow(window)) controls_.form.Present();
    });
}

void InstallerWindowView::ReapplyBackground() {
    if (Window() == nullptr) return;
    controls_.form.SetBackgroundImage(std::nullopt, std::nullopt, embedded::windowBackground, std::nullopt,
                                      kCrossFadeOn);
}

void InstallerWindowView::SetTimerPeriod(int milliseconds) {
    if (window_ != nullptr) WriteUnitProperty(*window_, UnitProperty::TimerPeriod, milliseconds);
}

void InstallerWindowView::ShowNotice(const Text& message, const Text& title, int style, int countdownSeconds) {
    ShowMessageBox(Window(), {.message = message, .style = style, .title = title, .countdownSeconds = countdownSeconds});
}

void InstallerWindowView::SetWindowVisible(bool visible) {
    if (window_ != nullptr) WriteUnitProperty(*window_, UnitProperty::Visible, Flag(visible));
}

void InstallerWindowView::DestroyWindowLater() {
    if (window_ != nullptr) DestroyLoadedWindow(*window_);
}
