#pragma once
#include <cstddef>

#include "platform/threads.h"
#include "platform/values.h"

bool FileExists(const Text& path);        // a file (not a folder) is there
bool RemoveFile(const Text& path);        // false when it was missing or could not be removed
Bytes ReadFileBytes(const Text& path);    // empty when it cannot be read
// Creates or truncates the file and holds it for exclusive writing until every byte is written
// and flushed. Until then the file is marked for deletion on close, so a write cut off anywhere
// (a failed write, a stop, the process ending) leaves no file, neither part of this one nor an
// earlier copy: a half-written program is never started. `stop` (may be null) is looked at
// between chunks; a stop asked for ends the write there. True when the whole file was written.
bool WriteFileBytes(const Text& path, ByteView bytes, const StopRequest* stop = nullptr);

// Tests may hold a write before each chunk (and once the last byte is written, before the flush);
// `written` counts the bytes written so far. Null removes it.
using WriteChunkHook = void (*)(const Text& path, std::size_t written);
void SetWriteChunkHook(WriteChunkHook hook) noexcept;
