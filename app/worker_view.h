#pragma once
// The view as one install worker sees it: each call is carried whole to the window's thread and
// runs there only while no stop of that worker was asked for. The stop is looked at on the
// window's thread, where the close query runs too, so a call that was still on its way when the
// close query stopped the worker is dropped, never run late over a closing window.
//
// Threads: the worker calls it; the calls run on the window's thread. The inner view and the stop
// request outlive it.
#include "app/installer_view.h"
#include "platform/threads.h"

class WorkerView final : public InstallerView {
public:
    WorkerView(InstallerView& view, const StopRequest& stop) noexcept : view_(view), stop_(stop) {}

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
    // Runs `fn` on the window's thread unless the worker was stopped by then.
    template <class F>
    void Carry(F&& fn);

    InstallerView& view_;
    const StopRequest& stop_;
};
