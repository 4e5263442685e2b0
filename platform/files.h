#pragma once
// Files by path, in the ANSI code page. Handles this layer hands out are the caller's to keep.
#include <cstdint>
#include <optional>

#include "platform/handle.h"
#include "platform/values.h"

bool FileExists(const Text& path);        // a file (not a folder) is there
// Removes the file, read-only or not; false when it was missing or could not be removed (a file
// that stays keeps its attributes).
bool RemoveFile(const Text& path);
Bytes ReadFileBytes(const Text& path);    // empty when it cannot be read
// Creates or truncates the file and holds it for exclusive writing until every byte is written.
// A write that fails part-way deletes the file, so a half-written program is never started.
bool WriteFileBytes(const Text& path, ByteView bytes);

// Opens the file for reading with read sharing only, so that while the handle is held nobody can
// write, rename or delete it, and answers the handle when the file holds exactly `expected` (its
// size first, then every byte). Empty when it cannot be opened so or holds anything else.
FileHandle HoldFileWithBytes(const Text& path, ByteView expected);

// File times: 100-nanosecond intervals since 1601-01-01 UTC.
using FileTime = std::uint64_t;
FileTime CurrentFileTime();
std::optional<FileTime> LastWriteTime(const Text& path);   // none when the file cannot be read
