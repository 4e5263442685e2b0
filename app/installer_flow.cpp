/*
 * Routes the window's events into the install's threads. Creation checks for an earlier install,
 * clears stale files and starts the payload writer. The install click starts the timer and the
 * refresh thread, and the timer counts the bar up to kWorkersStartAt before starting the runtime
 * and driver workers. The close stops whichever worker was started last. Each thread procedure
 * gets the flow itself and calls one free function with its members, so every thread works on the
 * same state, writer and stop requests.
 */
#include "app/installer_flow.h"

#include <vector>

#include "app/driver_setup.h"
#include "app/finish_step.h"
#include "app/installer_texts.h"
#include "app/leftover_files.h"
#include "app/runtime_redistributable.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/threads.h"

using namespace installer_text;

InstallerFlow::InstallerFlow(InstallerView& view, InstallerPayloads payloads) : view_(view), payloads_(payloads) {}

void InstallerFlow::OnWindowCreated(const InstallerPaths& paths) {
    state_.paths = paths;
    CheckExistingInstall();
    RemoveStaleFiles(state_.paths);
    StartWorker(writerThread_, &PayloadWriterProc);
    // Without a writer thread nothing would write the setup program, so the writer is told to give
    // up before any worker waits on it.
    if (!writerThread_.thread) writer_.GiveUp();
}

void InstallerFlow::CheckExistingInstall() {
    if (!FileExists(state_.paths.MixerProgram())) return;
    view_.ShowNotice(kAlreadyInstalledMessage, kAlreadyInstalledTitle, kAlreadyInstalledStyle,
                     kAlreadyInstalledCountdown);
    // The destruction is only queued: OnWindowCreated still removes stale files and starts the
    // writer after this returns.
    view_.DestroyWindowLater();
}

void InstallerFlow::OnInstallClicked() {
    view_.SetTimerPeriod(kCountingPeriodMs);
    view_.SetInstallButtonVisible(false);
    view_.SetProgressVisible(true);
    view_.SetStatusVisible(true);
    view_.Present();
    // Cleared here rather than on the refresh thread, so a late start of that thread cannot wipe
    // out a success the driver worker has already recorded.
    state_.installSucceeded.store(0);
    refreshThread_.reset(StartThread(&RefreshLoopProc, this));
}

void InstallerFlow::OnTimerTick() {
    const int position = view_.ProgressValue();
    // Example: at 50 ms a tick, the bar goes from 0 to 80 in 80 ticks, about 4 s, and the tick
    // that reads 80 starts the workers instead of stepping.
    if (position >= kWorkersStartAt) {
        view_.SetTimerPeriod(0);   // before the workers start, so no later tick starts them again
        StartInstallWorkers();
        return;
    }
    view_.SetProgressValue(position + 1);
}

void InstallerFlow::StartInstallWorkers() {
    // The driver worker is started second, so it becomes lastStarted_ and is the one the close
    // stops once both have started.
    StartWorker(runtimeWorker_, &RuntimeWorkerProc);
    StartWorker(driverWorker_, &DriverWorkerProc);
}

void InstallerFlow::OnFinishClicked() { RunFinishStep(view_, FinishActions(state_, SystemProgramPath("rundll32.exe"))); }

int InstallerFlow::OnBeforeClose() {
    // Only the worker lastStarted_ points at is stopped: the writer before the workers start, the
    // driver worker afterwards.
    if (lastStarted_ != nullptr) lastStarted_->stop.Stop(lastStarted_->thread.get());
    RemoveInstallFiles(state_.paths);
    refreshThread_.reset();   // the refresh thread itself runs on
    // Dropping the handle leaves lastStarted_ set, but LastStartedWorker then returns null.
    if (lastStarted_ != nullptr) lastStarted_->thread.reset();
    return 1;
}

HANDLE InstallerFlow::LastStartedWorker() const noexcept {
    return lastStarted_ != nullptr ? lastStarted_->thread.get() : nullptr;
}

bool InstallerFlow::LastStartedWaitsAtSafePoint() const noexcept {
    return lastStarted_ != nullptr && lastStarted_->stop.WaitsAtSafePoint();
}

bool InstallerFlow::WaitForWorkers(DWORD timeoutMs) const {
    std::vector<HANDLE> running;
    for (const Worker* worker : {&writerThread_, &runtimeWorker_, &driverWorker_})
        if (worker->thread) running.push_back(worker->thread.get());
    // With no thread held there is nothing to wait on, so this returns true at once.
    if (running.empty()) return true;
    // All handles are waited on together; a result below WAIT_OBJECT_0 plus the count means every
    // one has ended, while WAIT_TIMEOUT and WAIT_FAILED lie above it and give false.
    return WaitForMultipleObjects(static_cast<DWORD>(running.size()), running.data(), TRUE, timeoutMs) <
           WAIT_OBJECT_0 + running.size();
}

// A thread that fails to start leaves an empty handle but still becomes lastStarted_.
void InstallerFlow::StartWorker(Worker& worker, DWORD(WINAPI* routine)(void*)) {
    worker.thread.reset(StartThread(routine, this));
    lastStarted_ = &worker;
}

DWORD WINAPI InstallerFlow::PayloadWriterProc(void* flow) noexcept {
    auto& self = *static_cast<InstallerFlow*>(flow);
    self.writer_.Write(self.state_.paths.DriverSetupProgram(), self.payloads_.driverSetup, self.writerThread_.stop);
    return 0;
}

DWORD WINAPI InstallerFlow::RefreshLoopProc(void* flow) noexcept {
    auto& self = *static_cast<InstallerFlow*>(flow);
    RefreshBackgroundLoop(self.state_.installSucceeded, self.view_);
    return 0;
}

DWORD WINAPI InstallerFlow::RuntimeWorkerProc(void* flow) noexcept {
    auto& self = *static_cast<InstallerFlow*>(flow);
    InstallRuntimeRedistributable(self.state_.paths, self.payloads_.runtimeProgram, self.runtimeView_);
    return 0;
}

DWORD WINAPI InstallerFlow::DriverWorkerProc(void* flow) noexcept {
    auto& self = *static_cast<InstallerFlow*>(flow);
    // The driver worker compares the file against the same payload bytes the writer was given.
    RunDriverSetup(self.state_, self.driverView_, self.writer_, self.payloads_.driverSetup, self.driverWorker_.stop);
    return 0;
}

void RefreshBackgroundLoop(const std::atomic<int>& installSucceeded, InstallerView& view) {
    // With pauses of 5, 5 and 100 s, a success can go unseen for up to 110 s, until the fourth
    // reapply ends the cycle.
    while (installSucceeded.load() != 1) {
        view.ReapplyBackground();
        SleepMs(5000);
        view.ReapplyBackground();
        SleepMs(5000);
        view.ReapplyBackground();
        SleepMs(100000);
        view.ReapplyBackground();
    }
}
