#pragma once
// The installer's road from the created window to its end: the start-up work, the install click,
// the counting timer, the two install workers, the refresh thread, the finish click and the
// clean-up when the user closes the window. The window and its controls are reached only through
// an InstallerView; the payloads are the bytes the program carries.
//
// Threads: the handlers run on the user-interface thread; the payload writer, the runtime worker,
// the driver worker and the refresh thread run on threads of their own and call the view from
// there (a worker through a WorkerView, whose calls stop with the worker). The object outlives
// every thread it starts (the program keeps it until the process ends); handles of started
// threads are kept until then, except those the close clean-up closes.
#include <windows.h>

#include "app/installer_paths.h"
#include "app/installer_state.h"
#include "app/installer_view.h"
#include "app/payload_writer.h"
#include "app/worker_view.h"
#include "platform/handle.h"
#include "platform/threads.h"
#include "platform/values.h"

struct InstallerPayloads {
    ByteView driverSetup;      // written as "Rudo3552_Setup.7z"
    ByteView runtimeProgram;   // written as "vcredist_x86.exe"
};

class InstallerFlow {
public:
    static constexpr int kCountingPeriodMs = 50;
    static constexpr int kWorkersStartAt = 80;

    InstallerFlow(InstallerView& view, InstallerPayloads payloads);
    InstallerFlow(const InstallerFlow&) = delete;
    InstallerFlow& operator=(const InstallerFlow&) = delete;

    // The created event's work once the form is attached and its controls built: keeps the
    // paths, shows the already-installed notice (and has the window destroyed) when the mixer
    // is already in the install folder, removes stale files and starts the payload writer.
    void OnWindowCreated(const InstallerPaths& paths);
    // Starts the counting timer, swaps the install button for the bar and the label, presents
    // the form and starts the refresh thread.
    void OnInstallClicked();
    // One step of the bar per tick; the tick that sees 80 stops the timer and starts the workers.
    void OnTimerTick();
    void OnFinishClicked();
    // The close query: stops the most recently started of the writer and the two workers, removes
    // the install's files, closes the refresh thread's handle and allows the close. The stopped
    // worker is ended by force only while it waits for the driver setup, where it holds no lock
    // and has no call on its way to the window; anywhere else it is told to stop, its view calls
    // from then on are dropped and it ends itself at its next step (the writer between two chunks,
    // leaving no file; the driver worker before the setup starts, removing the setup program). It
    // is stopped before the removals, so a payload the writer was just finishing is removed too.
    // Never waits for a worker.
    int OnBeforeClose();

    InstallerState& State() noexcept { return state_; }
    const PayloadWriter& Writer() const noexcept { return writer_; }
    HANDLE LastStartedWorker() const noexcept;   // null before the writer starts or after the clean-up
    // True while the most recently started thread waits at its safe point (the driver setup's end).
    bool LastStartedWaitsAtSafePoint() const noexcept;
    HANDLE RefreshThread() const noexcept { return refreshThread_.get(); }
    // Waits until the writer and both workers (those still held) have ended; false on timeout.
    bool WaitForWorkers(DWORD timeoutMs) const;

private:
    struct Worker {
        Handle thread;
        StopRequest stop;
    };

    void CheckExistingInstall();
    void StartInstallWorkers();
    void StartWorker(Worker& worker, DWORD(WINAPI* routine)(void*));   // becomes the last started

    static DWORD WINAPI PayloadWriterProc(void* flow) noexcept;
    static DWORD WINAPI RefreshLoopProc(void* flow) noexcept;
    static DWORD WINAPI RuntimeWorkerProc(void* flow) noexcept;
    static DWORD WINAPI DriverWorkerProc(void* flow) noexcept;

    InstallerView& view_;
    InstallerPayloads payloads_;
    InstallerState state_;
    PayloadWriter writer_;
    Worker writerThread_;
    Worker runtimeWorker_;
    Worker driverWorker_;
    Worker* lastStarted_ = nullptr;
    WorkerView runtimeView_{view_, runtimeWorker_.stop};
    WorkerView driverView_{view_, driverWorker_.stop};
    Handle refreshThread_;
};

// The refresh thread's loop: re-applies the window's background at 5, 5 and 100 second pauses
// until the install has succeeded; the flag is looked at once per cycle.
void RefreshBackgroundLoop(const std::atomic<int>& installSucceeded, InstallerView& view);
