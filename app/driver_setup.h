#pragma once
// The driver worker: once the payload writer has finished the setup program, runs it silently
// (only while the file holds exactly `setupProgram`, the bytes written) and waits for it, then
// reads and shows its result. Runs on its own worker thread. The wait for the setup is its safe
// point, where a stop ends it by force; a stop asked for elsewhere ends it before the setup starts
// or once the wait is over (the setup runs on either way).
#include "app/installer_state.h"
#include "app/installer_view.h"
#include "app/payload_writer.h"
#include "platform/threads.h"
#include "platform/values.h"

void RunDriverSetup(InstallerState& state, InstallerView& view, const PayloadWriter& writer, ByteView setupProgram,
                    StopRequest& stop);
