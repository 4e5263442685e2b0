/*
 * Builds the installer window and routes its events into InstallerFlow. The constructor gives the
 * view the controls and the flow the embedded payloads. It also makes three thunks that turn the
 * skin library's click and close callbacks into calls on this object. Load registers the created
 * and timer events. The created event binds the view to the loaded window, attaches the form, lays
 * out the controls from the window's width and runs the flow's start-up work; only then is the
 * close handler installed.
 */
#include "app/installer_window.h"

#include "app/installer_layout.h"
#include "app/installer_paths.h"
#include "app/installer_texts.h"
#include "app/start_window.h"
#include "resources/embedded.h"

namespace {

constexpr int kCentred = 1;
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr int kLabelFontSize = 15;
constexpr int kLabelGlowSize = 6;

}  // namespace

// Declaration order puts the controls and form_ before view_, and view_ before flow_, which holds
// the view by reference, so each exists before the member that uses it.
InstallerWindow::InstallerWindow()
    : view_({form_, installButton_, finishButton_, progressBar_, statusLabel_}),
      flow_(view_, {embedded::driverSetupProgram, embedded::runtimeRedistributable}),
      installClick_(MakeMethodThunk(this, &InstallClickEntry)),
      finishClick_(MakeMethodThunk(this, &FinishClickEntry)),
      beforeClose_(MakeMethodThunk(this, &BeforeCloseEntry)) {}

InstallerWindow::~InstallerWindow() {
    // The thunks are freed in the reverse order of their making.
    FreeThunk(beforeClose_);
    FreeThunk(finishClick_);
    FreeThunk(installClick_);
}

void InstallerWindow::Load() {
    WindowEvents events;
    events.created = [this](LoadedWindow& window) { OnCreated(window); };
    events.timerTick = [this](LoadedWindow&) { flow_.OnTimerTick(); };
    LoadWindow(StartWindowLayout(), std::move(events));
}

void InstallerWindow::OnCreated(LoadedWindow& window) {
    view_.SetWindow(&window);
    AttachInstallerForm(form_, WindowHandle(window));
    BuildControls(form_.GetHostWindow(), ReadUnitProperty(window, UnitProperty::Width));
    flow_.OnWindowCreated(ReadInstallerPaths());
    // Installed last, so a close query cannot reach OnBeforeClose before the flow holds its paths.
    form_.SetCloseQueryHandler(beforeClose_);
}

void InstallerWindow::BuildControls(HWND parent, int windowWidth) {
    const InstallerLayout layout = LayoutForWidth(windowWidth);
    // The install button places itself from the width; the layout's button place is used here only
    // by the finish button, which shares that spot.
    CreateInstallButton(installButton_, parent, windowWidth);

    progressBar_.Create(parent, {.left = layout.progressBar.left,
                                 .top = layout.progressBar.top,
                                 .width = layout.progressBar.width,
                                 .height = layout.progressBar.height,
                                 .minimum = 0,
                                 .maximum = 100,
                                 .value = 0,
                                 .backgroundColour = 0});

    finishButton_.CreateImageButton(parent, embedded::finishFaceA,
                                    {.left = layout.button.left,
                                     .top = layout.button.top,
                                     .width = layout.button.width,
                                     .height = layout.button.height,
                                     .hoverImage = embedded::finishFaceB,
                                     .pressedImage = embedded::finishFaceC,
                                     .disabledImage = embedded::finishFaceB});
    finishButton_.SetClickHandler(finishClick_);
    // The finish button stays hidden until the driver worker shows it; the label and the bar stay
    // hidden until the install click shows them.
    finishButton_.Visible(0);
    installButton_.SetClickHandler(installClick_);

    statusLabel_.Create(parent, {.left = layout.statusLabel.left,
                                 .top = layout.statusLabel.top,
                                 .width = layout.statusLabel.width,
                                 .height = layout.statusLabel.height,
                                 .caption = installer_text::kStartingCaption,
                                 .horizontalAlign = kCentred});
    // White label text of size 15 with a glow of 6.
    statusLabel_.SetFont(std::nullopt, kWhite, kLabelFontSize, 0, 0, std::nullopt, kLabelGlowSize);
    statusLabel_.Visible(0);
    progressBar_.Visible(0);
}

// Each thunk hands over a cell holding this window, so the static entry reaches the instance; the
// control id is not used.
std::int32_t __stdcall InstallerWindow::InstallClickEntry(InstallerWindow** cell, std::int32_t) noexcept {
    (*cell)->flow_.OnInstallClicked();
    return 0;
}

std::int32_t __stdcall InstallerWindow::FinishClickEntry(InstallerWindow** cell, std::int32_t) noexcept {
    (*cell)->flow_.OnFinishClicked();
    return 0;
}

std::int32_t __stdcall InstallerWindow::BeforeCloseEntry(InstallerWindow** cell, HWND) noexcept {
    // The flow's answer is always 1, so the close is never refused.
    return (*cell)->flow_.OnBeforeClose();
}
