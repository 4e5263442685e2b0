#pragma once
// The driver worker: once the payload writer has finished the setup program, runs it silently
// (only while the file holds exactly `setupProgram`, the bytes written) and waits for it, then
// reads and shows its result. Runs on its own worker thread.
#include "app/installer_state.h"
#include "app/installer_view.h"
#include "app/payload_writer.h"
#include "platform/values.h"

void RunDriverSetup(InstallerState& state, InstallerView& view, const PayloadWriter& writer, ByteView setupProgram);
