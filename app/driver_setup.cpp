#include "app/driver_setup.h"

#include "app/installer_texts.h"
#include "app/setup_result.h"
#include "platform/processes.h"

using namespace installer_text;

void RunDriverSetup(InstallerState& state, InstallerView& view, const PayloadWriter& writer, ByteView setupProgram) {
    state.preset51Command = QuotedPath(state.paths.Preset51());
    state.preset71Command = QuotedPath(state.paths.Preset71());
    view.SetStatusText(kInstallingCaption);
    view.Present();
    // A half-written program is never started, nor one that is not what this program carries: a
    // failed write or a changed file counts as a setup that would not start, and the result
    // check then reports the failure.
    const bool written = writer.WaitUntilWritten();
    const ResultFileBefore before = NoteResultFileBefore(state.paths.resultIniPath);
    if (written)
        RunWrittenProgram(state.paths.DriverSetupProgram(), setupProgram, kDriverSetupArguments, Wait::UntilExit,
                          ShowMode::Normal);
    view.SetProgressValue(98);
    view.SetStatusText(kCheckingCaption);
    view.Present();
    ReadSetupResult(state, view, before);
}
