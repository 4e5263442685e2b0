#pragma once

// The one failure path of the runtime: a modal error box, then the process ends.
// Used for a bad array index or size, a failed allocation and a function that cannot be bound.

inline constexpr unsigned kFatalExitCode = 3;

[[noreturn]] void FatalError(const char* message) noexcept;

// Makes a failed `new` end the program through FatalError, so allocations never return null.
void InstallAllocationFailureHandler() noexcept;
