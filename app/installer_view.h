#pragma once
// What the install flow asks of the installer's window: its progress bar, status label, install
// and finish buttons, the form itself, the window's timer and the notice box.
//
// Threads: the bar, the label, the buttons' visibility, Present and ReapplyBackground are also
// called from the worker and refresh threads; an implementation carries those calls to the
// window's thread (as the form's and the controls' public operations do) and answers in call
// order, so no other thread touches a window; RunOnViewThread carries a whole group of calls at
// once. The timer, the notice, the window's visibility and its destruction are asked for on the
// user-interface thread only.
#include "platform/values.h"
#include "platform/window_thread.h"

class InstallerView {
public:
    virtual ~InstallerView() = default;

    // Runs `call` on the window's thread and returns once it has run; runs it directly there, and
    // not at all once the window is gone. A view of no window runs it on the calling thread.
    virtual void RunOnViewThread(WindowThreadCall call, void* context) = 0;

    virtual int ProgressValue() = 0;
    virtual void SetProgressValue(int value) = 0;   // repaints the bar
    virtual void SetProgressVisible(bool visible) = 0;
    virtual void SetStatusText(const Text& caption) = 0;   // redraws the label
    virtual void SetStatusVisible(bool visible) = 0;
    virtual void SetInstallButtonVisible(bool visible) = 0;
    virtual void SetFinishButtonVisible(bool visible) = 0;

    virtual void Present() = 0;             // the form's picture to the screen
    virtual void ReapplyBackground() = 0;   // the window's background picture again, cross-fade on

    virtual void SetTimerPeriod(int milliseconds) = 0;   // the window's periodic timer; 0 stops it
    // A modal skinned message box (style as the message box takes it) that closes itself when
    // `countdownSeconds` have passed; returns when it has closed.
    virtual void ShowNotice(const Text& message, const Text& title, int style, int countdownSeconds) = 0;
    virtual void SetWindowVisible(bool visible) = 0;
    // Destroys the window later from the message loop, without a close request: no close query,
    // no close animation.
    virtual void DestroyWindowLater() = 0;
};
