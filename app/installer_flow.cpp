#include "app/installer_flow.h"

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
    if (!StartWorker(&PayloadWriterProc)) writer_.GiveUp();
}

void InstallerFlow::CheckExistingInstall() {
    if (!FileExists(state_.paths.MixerProgram())) return;
    view_.ShowNotice(kAlreadyInstalledMessage, kAlreadyInstalledTitle, kAlreadyInstalledStyle,
                     kAlreadyInstalledCountdown);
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
    if (position >= kWorkersStartAt) {
        view_.SetTimerPeriod(0);   // before the workers start, so no later tick starts them again
        StartInstallWorkers();
        return;
    }
    view_.SetProgressValue(TruncToInt(position + 1.0));
}

void InstallerFlow::StartInstallWorkers() {
    StartWorker(&RuntimeWorkerProc);
    StartWorker(&DriverWorkerProc);
}

void InstallerFlow::OnFinishClicked() { RunFinishStep(view_, FinishActions(state_, SystemProgramPath("rundll32.exe"))); }

int InstallerFlow::OnBeforeClose() {
    RemoveInstallFiles(state_.paths);
    refreshThread_.reset();   // the refresh thread itself runs on
    if (!workers_.empty()) {
        ForceEndThread(workers_.back().get());
        workers_.back().reset();
    }
    return 1;
}

HANDLE InstallerFlow::LastStartedWorker() const noexcept { return workers_.empty() ? nullptr : workers_.back().get(); }

bool InstallerFlow::WaitForWorkers(DWORD timeoutMs) const {
    std::vector<HANDLE> running;
    for (const Handle& worker : workers_)
        if (worker) running.push_back(worker.get());
    if (running.empty()) return true;
    return WaitForMultipleObjects(static_cast<DWORD>(running.size()), running.data(), TRUE, timeoutMs) <
           WAIT_OBJECT_0 + running.size();
}

bool InstallerFlow::StartWorker(DWORD(WINAPI* routine)(void*)) {
    Handle& slot = workers_.emplace_back();
    slot.reset(StartThread(routine, this));
    return static_cast<bool>(slot);
}

DWORD WINAPI InstallerFlow::PayloadWriterProc(void* flow) noexcept {
    auto& self = *static_cast<InstallerFlow*>(flow);
    self.writer_.Write(self.state_.paths.DriverSetupProgram(), self.payloads_.driverSetup);
    return 0;
}

DWORD WINAPI InstallerFlow::RefreshLoopProc(void* flow) noexcept {
    auto& self = *static_cast<InstallerFlow*>(flow);
    RefreshBackgroundLoop(self.state_.installSucceeded, self.view_);
    return 0;
}

DWORD WINAPI InstallerFlow::RuntimeWorkerProc(void* flow) noexcept {
    auto& self = *static_cast<InstallerFlow*>(flow);
    InstallRuntimeRedistributable(self.state_.paths, self.payloads_.runtimeProgram, self.view_);
    return 0;
}

DWORD WINAPI InstallerFlow::DriverWorkerProc(void* flow) noexcept {
    auto& self = *static_cast<InstallerFlow*>(flow);
    RunDriverSetup(self.state_, self.view_, self.writer_, self.payloads_.driverSetup);
    return 0;
}

void RefreshBackgroundLoop(const std::atomic<int>& installSucceeded, InstallerView& view) {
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
