#include "app/runtime_redistributable.h"

#include <windows.h>

#include "app/installer_texts.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/system_places.h"

using namespace installer_text;

bool RuntimeRedistributableRegistered() {
    return RegistryValueExists(HKEY_CLASSES_ROOT, kRuntimeProductName1) ||
           RegistryValueExists(HKEY_CLASSES_ROOT, kRuntimeProductName2);
}

void InstallRuntimeRedistributable(const InstallerPaths& paths, ByteView program, InstallerView& view) {
    if (RuntimeRedistributableRegistered()) return;
    const Text path = paths.RuntimeProgram();
    const bool written = WriteFileBytes(path, program);
    view.SetStatusText(kRuntimeCaption);
    view.Present();
    // A program that was not written whole, or is no longer what was written, is never started.
    if (written) RunWrittenProgram(path, program, kRuntimeArguments, Wait::No, ShowMode::Normal);
}
