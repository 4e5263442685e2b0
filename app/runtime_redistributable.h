#pragma once
// The C runtime redistributable: written and started (silently, not waited for) only when the
// machine has neither of its two product registrations. Runs on its own worker thread.
#include "app/installer_paths.h"
#include "app/installer_view.h"
#include "platform/values.h"

// True when either product registration's "ProductName" value can be read.
bool RuntimeRedistributableRegistered();

void InstallRuntimeRedistributable(const InstallerPaths& paths, ByteView program, InstallerView& view);
