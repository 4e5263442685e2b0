#pragma once
#include <windows.h>

#include "platform/values.h"

// The runtime's own folder numbers (not CSIDL values).
enum SpecialFolder : int { kAppDataFolder = 8, kTempFolder = 11 };

// The folder with a trailing backslash; empty on failure or for an unknown number.
Text GetSpecialFolderPath(int folder);
// The folder with one trailing backslash (empty stays empty). The last character is read as a
// character, not a byte: in code page 936 a backslash byte can end a double-byte character.
Text WithTrailingBackslash(const Text& folder);
// The folder that holds `path`, with its trailing backslash; empty when the path names no folder.
Text FolderOf(const Text& path);
Text EnvironmentVariable(const Text& name);   // empty when not set
// The system's Program Files folder (for this 32-bit program, the one 32-bit programs go to),
// without a trailing backslash; empty when the system cannot say.
Text SystemProgramFilesFolder();

// `path` is split at its last backslash character into key and value name; the key is opened
// for reading.
bool RegistryValueExists(HKEY root, const Text& path);

inline constexpr DWORD kIniValueCapacity = 10240;
// GetPrivateProfileStringA with a 10,240-byte buffer: the value, or `fallback` when absent.
Text ReadIniValue(const Text& file, const Text& section, const Text& key, const Text& fallback);
