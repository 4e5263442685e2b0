#include "app/driver_setup.h"

#include "app/installer_texts.h"
#include "app/setup_result.h"
#include "platform/processes.h"

using namespace installer_text;

void RunDriverSetup(InstallerState& state, InstallerView& view, const PayloadWriter& writer, ByteView setupProgram,
                    StopRequest& stop) {
    state.preset51Command = QuotedPath(state.paths.Preset51());
    state.preset71Command = QuotedPath(state.paths.Preset71());
    view.SetStatusText(kInstallingCaption);
    view.Present();
    // A half-written program is never started, nor one that is not what this program carries: a
    // failed write or a changed file counts as a setup that would not start, and the result
    // check then reports the failure.
    const bool written = writer.WaitUntilWritten();
    if (stop.Requested()) return;
    const ResultFileBefore before = NoteResultFileBefore(state.paths.resultIniPath);
    if (written) {
        const Handle setup = StartWrittenProgram(state.paths.DriverSetupProgram(), setupProgram, kDriverSetupArguments,
                                                 ShowMode::Normal);
        if (setup) stop.WaitAtSafePoint(setup.get());
    }
    if (stop.Requested()) return;
    view.SetProgressValue(98);
    view.SetStatusText(kCheckingCaption);
    view.Present();
    if (stop.Requested()) return;
    ReadSetupResult(state, view, before);
}
