#pragma once
// The installer's one window and everything on it: the skinned form, the install button, the
// progress bar, the hidden finish button and status label, the view over them and the install
// flow they drive. Built once by the program's entry and kept until the process ends (the flow's
// threads may still run when the message loop returns).
//
// Threads: Load, the created event and every handler run on the user-interface thread.
#include <windows.h>

#include <cstdint>

#include "app/installer_flow.h"
#include "app/installer_window_view.h"
#include "platform/runtime_forms.h"
#include "skin/controls/skin_button.h"
#include "skin/controls/skin_label.h"
#include "skin/controls/skin_progress_bar.h"
#include "skin/form/method_thunk.h"
#include "skin/form/skin_form.h"

class InstallerWindow {
public:
    InstallerWindow();
    ~InstallerWindow();
    InstallerWindow(const InstallerWindow&) = delete;
    InstallerWindow& operator=(const InstallerWindow&) = delete;

    // Loads the start-up window "窗口"; its created event makes it the installer.
    void Load();

    SkinForm& Form() noexcept { return form_; }
    InstallerFlow& Flow() noexcept { return flow_; }

private:
    void OnCreated(LoadedWindow& window);
    void BuildControls(HWND parent, int windowWidth);

    static std::int32_t __stdcall InstallClickEntry(InstallerWindow** cell, std::int32_t controlId) noexcept;
    static std::int32_t __stdcall FinishClickEntry(InstallerWindow** cell, std::int32_t controlId) noexcept;
    static std::int32_t __stdcall BeforeCloseEntry(InstallerWindow** cell, HWND window) noexcept;

    SkinProgressBar progressBar_;
    SkinLabel statusLabel_;
    SkinForm form_;
    SkinButton installButton_;
    SkinButton finishButton_;
    InstallerWindowView view_;
    InstallerFlow flow_;
    MethodThunk installClick_ = 0;
    MethodThunk finishClick_ = 0;
    MethodThunk beforeClose_ = 0;
};
