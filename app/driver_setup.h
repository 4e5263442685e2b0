#pragma once
// The driver worker: once the payload writer has finished the setup program, runs it silently
// (only while the file holds exactly `setupProgram`, the bytes written) and waits for it, then
// reads and shows its result. Runs on its own worker thread. The wait for the setup is its safe
// point, where a stop ends it by force. A stop that comes before the decision to start (while the
// worker waits for the writer or compares the written program) ends it with the setup never
// started and its program removed; one that comes while the setup is being started ends it on
// reaching the safe point, and one after the wait at its next step (the setup runs on then).
#include "app/installer_state.h"
#include "app/installer_view.h"
#include "app/payload_writer.h"
#include "platform/threads.h"
#include "platform/values.h"

// The bar's value once the setup has ended, before its result is read.
inline constexpr int kSetupEndedValue = 98;

void RunDriverSetup(InstallerState& state, InstallerView& view, const PayloadWriter& writer, ByteView setupProgram,
                    StopRequest& stop);
