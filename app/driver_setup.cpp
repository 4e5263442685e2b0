#include "app/driver_setup.h"

#include "app/installer_texts.h"
#include "app/setup_result.h"
#include "platform/files.h"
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
    const Text program = state.paths.DriverSetupProgram();
    // A stop before the setup starts means it never will. The close's removal of the program
    // fails while the writer or the check holds it, so it goes here, once nothing holds it.
    if (stop.Requested()) {
        RemoveFile(program);
        return;
    }
    const ResultFileBefore before = NoteResultFileBefore(state.paths.resultIniPath);
    if (written) {
        const Handle setup = StartWrittenProgram(program, setupProgram, kDriverSetupArguments, ShowMode::Normal, &stop);
        if (!stop.WaitAtSafePoint(setup.get())) {
            if (!setup) RemoveFile(program);   // else the setup runs on, from its file
            return;
        }
    }
    if (stop.Requested()) return;
    view.SetProgressValue(kSetupEndedValue);
    view.SetStatusText(kCheckingCaption);
    view.Present();
    if (stop.Requested()) return;
    ReadSetupResult(state, view, before);
}
