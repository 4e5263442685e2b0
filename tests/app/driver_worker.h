#pragma once
// The driver worker (RunDriverSetup) on a thread of its own, for tests: the state, the recording
// view, the payload writer and the stop request it uses live in the thread's context, so a test
// waits for it with a bound and fails, and the worker never reaches freed memory. The worker begins
// only at Go, once the test has set the state and written (or replaced) the setup program.
//
// Once the test is over, a worker that never went ends without running; one that still runs is
// stopped (ended by force where it waits for the setup, its safe point) and its writer given up,
// so it ends at its next step; see TestThread. A setup it started runs on, as in the installer.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

#include "app/driver_setup.h"
#include "platform/handle.h"
#include "resources/embedded.h"
#include "tests/app/recording_view.h"
#include "tests/support/test_support.h"
#include "tests/support/test_thread.h"

struct DriverWorkerRun {
    InstallerState state;
    RecordingView view;
    PayloadWriter writer;
    StopRequest stop;
    Handle go{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    std::atomic<bool> dropped{false};   // set before `go` when the test is over: nothing runs
};

inline DWORD WINAPI RunDriverSetupOnGo(void* context) {
    auto& run = *static_cast<DriverWorkerRun*>(context);
    WaitForSingleObject(run.go.get(), INFINITE);
    if (run.dropped.load()) return 0;
    RunDriverSetup(run.state, run.view, run.writer, embedded::driverSetupProgram, run.stop);
    return 0;
}

class DriverWorker : public TestThread<DriverWorkerRun> {
public:
    explicit DriverWorker(const InstallerPaths& paths) : TestThread<DriverWorkerRun>(&RunDriverSetupOnGo) {
        (*this)->state.paths = paths;   // read by the worker only once it goes
        LetGoWith([thread = Thread()](DriverWorkerRun& run) {
            if (WaitForSingleObject(run.go.get(), 0) != WAIT_OBJECT_0) run.dropped.store(true);
            run.stop.Stop(thread);
            run.writer.GiveUp();
            SetEvent(run.go.get());
        });
    }

    void Go() { SetEvent((*this)->go.get()); }
    // The worker, gone, has ended within `timeoutMs` (this thread pumps meanwhile); the failure
    // names what it still waits for.
    testing::AssertionResult EndsWithin(DWORD timeoutMs) const {
        if (!*this) return testing::AssertionFailure() << "the driver worker's thread could not be started";
        if (PumpMessagesUntil([&] { return Ended(); }, timeoutMs)) return testing::AssertionSuccess();
        const DriverWorkerRun& run = **this;
        testing::AssertionResult failure = testing::AssertionFailure();
        failure << "the driver worker did not end within " << timeoutMs / 1000 << " s: ";
        if (!run.writer.Ended()) {
            failure << "it waits for the payload writer";
        } else if (run.stop.WaitsAtSafePoint()) {
            failure << "it waits for the setup it started";
        } else {
            failure << "it runs on";
        }
        return failure;
    }
    testing::AssertionResult RunsToItsEndWithin(DWORD timeoutMs) {
        Go();
        return EndsWithin(timeoutMs);
    }
};
