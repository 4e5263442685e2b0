#pragma once
#include "platform/values.h"

bool FileExists(const Text& path);        // a file (not a folder) is there
bool RemoveFile(const Text& path);        // false when it was missing or could not be removed
Bytes ReadFileBytes(const Text& path);    // empty when it cannot be read
// Creates or truncates the file and holds it for exclusive writing until every byte is written.
// A write that fails part-way deletes the file, so a half-written program is never started.
bool WriteFileBytes(const Text& path, ByteView bytes);
