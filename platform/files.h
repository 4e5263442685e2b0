#pragma once
// Files by path, in the ANSI code page. Handles this layer hands out are the caller's to keep.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/handle.h"
#include "platform/threads.h"
#include "platform/values.h"

bool FileExists(const Text& path);        // a file (not a folder) is there
// Removes the file, read-only or not; false when it was missing or could not be removed (a file
// that stays keeps its attributes).
bool RemoveFile(const Text& path);
Bytes ReadFileBytes(const Text& path);    // empty when it cannot be read
// Creates or truncates the file and holds it for exclusive writing until every byte is written
// and flushed. Until then the file is marked for deletion on close, so a write cut off anywhere
// (a failed write, a stop, the process ending) leaves no file, neither part of this one nor an
// earlier copy: a half-written program is never started. `stop` (may be null) is looked at
// between chunks; a stop asked for ends the write there. True when the whole file was written.
bool WriteFileBytes(const Text& path, ByteView bytes, const StopRequest* stop = nullptr);

// Opens the file for reading with read sharing only, so that while the handle is held nobody can
// write, rename or delete it, and answers the handle when the file holds exactly `expected` (its
// size first, then every byte). Empty when it cannot be opened so or holds anything else, or when
// `stop` (may be null), looked at between chunks, was asked for.
FileHandle HoldFileWithBytes(const Text& path, ByteView expected, const StopRequest* stop = nullptr);

// Tests may hold a write or a comparison before each chunk (and once the last byte is written or
// compared: before the flush, or before the held file is handed back); `done` counts the bytes
// written or compared so far. Null removes it.
enum class ChunkStep { Write, Compare };
using FileChunkHook = void (*)(ChunkStep step, const Text& path, std::size_t done);
void SetFileChunkHook(FileChunkHook hook) noexcept;

// File times: 100-nanosecond intervals since 1601-01-01 UTC.
using FileTime = std::uint64_t;
FileTime CurrentFileTime();
std::optional<FileTime> LastWriteTime(const Text& path);   // none when the file cannot be read
