/*
 * Builds the installer's start-up window in three parts. The stored layout describes the plain
 * window the runtime loads, AttachInstallerForm turns that window into the skinned form, and
 * CreateInstallButton places the install button where the shared layout for the window's width
 * puts it.
 */
#include "app/start_window.h"

#include "app/installer_layout.h"
#include "resources/embedded.h"
#include "skin/skin_enums.h"

WindowLayout StartWindowLayout() {
    WindowLayout layout;
    layout.name = "窗口";
    layout.className = "VeroStartWindow";
    layout.title = "";
    layout.left = 50;
    layout.top = 50;
    layout.width = 744;
    layout.height = 454;
    // Zero leaves the timer stopped until the view's SetTimerPeriod sets a period.
    layout.timerPeriod = 0;
    return layout;
}

HWND AttachInstallerForm(SkinForm& form, HWND window) {
    FormAttachOptions options;
    options.owner = nullptr;
    // The background is copied into a byte buffer for the options, while the button faces are
    // passed as the embedded resources themselves.
    options.backgroundImage = Bytes(embedded::windowBackground.begin(), embedded::windowBackground.end());
    options.backgroundColour = 0xECECEC;
    options.dock = 1;   // asked for, but kept only with an owner: this form has none and docks nowhere
    options.border = 1;
    options.borderColour = 0;
    options.roundCorners = 1;
    options.showAnimation = ToInt(ShowAnimation::Flip3D);
    options.closeAnimation = ToInt(CloseAnimation::CollapseToMiddleRow);
    options.titleButtons = ToInt(TitleButton::Close) | ToInt(TitleButton::Minimize);
    return form.AttachWindow(window, options);
}

int CreateInstallButton(SkinButton& button, HWND window, int windowWidth) {
    // The same layout places the progress bar and the status label, so the button lines up with
    // them for any width.
    const ControlPlace place = LayoutForWidth(windowWidth).button;
    return button.CreateImageButton(window, embedded::installFaceNormal,
                                    {.left = place.left,
                                     .top = place.top,
                                     .width = place.width,
                                     .height = place.height,
                                     .hoverImage = embedded::installFaceHover,
                                     .pressedImage = embedded::installFacePressed,
                                     .disabledImage = embedded::installFaceDisabled});
}
