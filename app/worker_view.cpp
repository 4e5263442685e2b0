/*
 * Wraps another view so that each call from an install worker becomes a lambda handed to the inner
 * view's RunOnViewThread. The worker's stop request is checked there, just before the lambda runs.
 */
#include "app/worker_view.h"

template <class F>
void WorkerView::Carry(F&& fn) {
    using Fn = std::remove_reference_t<F>;
    // The callback has no captures so it can serve as a plain call; the stop and the work reach it
    // through a pointer to this frame's Guarded.
    struct Guarded {
        const StopRequest& stop;
        Fn& fn;
    } guarded{stop_, fn};
    view_.RunOnViewThread(
        [](void* context) {
            auto& g = *static_cast<Guarded*>(context);
            // After a stop the work is skipped, so a getter such as ProgressValue returns the 0 it
            // started with.
            if (!g.stop.Requested()) g.fn();
        },
        &guarded);
}

void WorkerView::RunOnViewThread(WindowThreadCall call, void* context) {
    // The raw call is carried as well, so it too is dropped after a stop.
    Carry([&] { call(context); });
}

int WorkerView::ProgressValue() {
    int value = 0;
    Carry([&] { value = view_.ProgressValue(); });
    return value;
}

void WorkerView::SetProgressValue(int value) {
    Carry([&] { view_.SetProgressValue(value); });
}

void WorkerView::SetProgressVisible(bool visible) {
    Carry([&] { view_.SetProgressVisible(visible); });
}

void WorkerView::SetStatusText(const Text& caption) {
    Carry([&] { view_.SetStatusText(caption); });
}

void WorkerView::SetStatusVisible(bool visible) {
    Carry([&] { view_.SetStatusVisible(visible); });
}

void WorkerView::SetInstallButtonVisible(bool visible) {
    Carry([&] { view_.SetInstallButtonVisible(visible); });
}

void WorkerView::SetFinishButtonVisible(bool visible) {
    Carry([&] { view_.SetFinishButtonVisible(visible); });
}

void WorkerView::Present() {
    Carry([&] { view_.Present(); });
}

void WorkerView::ReapplyBackground() {
    Carry([&] { view_.ReapplyBackground(); });
}

void WorkerView::SetTimerPeriod(int milliseconds) {
    Carry([&] { view_.SetTimerPeriod(milliseconds); });
}

void WorkerView::ShowNotice(const Text& message, const Text& title, int style, int countdownSeconds) {
    Carry([&] { view_.ShowNotice(message, title, style, countdownSeconds); });
}

void WorkerView::SetWindowVisible(bool visible) {
    Carry([&] { view_.SetWindowVisible(visible); });
}

void WorkerView::DestroyWindowLater() {
    Carry([&] { view_.DestroyWindowLater(); });
}
