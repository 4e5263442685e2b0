/*
 * Converts ANSI texts to UTF-16 to split and test paths, then converts the results back to the
 * ANSI code page. It wraps folder, environment, registry and INI lookups so that each failure
 * gives an empty text, false or the fallback.
 */
#include "platform/system_places.h"

#include <shlobj.h>

#include <cwchar>
#include <string>
#include <vector>

// Path tests are made on the wide form: in code page 936 the byte of a backslash can be the
// second half of a character ("乗" is 0x81 0x5C).
namespace {

// The first call measures and the second fills. An empty text makes the measuring call answer 0,
// which gives an empty string.
std::wstring ToWide(const Text& text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

Text FromWide(const wchar_t* wide, std::size_t length) {
    const int bytes =
        WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    Text text(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(length), text.data(), bytes, nullptr, nullptr);
    return text;
}

// L"C:\Temp" becomes "C:\Temp\". A folder that already ends in a backslash, or an empty one, is
// left as it is.
Text FolderWithBackslash(std::wstring folder) {
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    return FromWide(folder.data(), folder.size());
}

}  // namespace

Text WithTrailingBackslash(const Text& folder) { return FolderWithBackslash(ToWide(folder)); }

// "C:\a\b.txt" gives "C:\a\", because split + 1 keeps the backslash. "b.txt" gives an empty text.
Text FolderOf(const Text& path) {
    const std::wstring wide = ToWide(path);
    const auto split = wide.rfind(L'\\');
    if (split == std::wstring::npos) return {};
    return FromWide(wide.data(), split + 1);
}

Text GetSpecialFolderPath(int folder) {
    wchar_t buffer[MAX_PATH + 1] = {};
    switch (folder) {
    case kAppDataFolder:
        if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer))) return {};
        return FolderWithBackslash(std::wstring(buffer));
    case kTempFolder: {
        // GetTempPathW answers the copied length without the zero, or the size it needs when the
        // buffer is too small, so a length above MAX_PATH means failure.
        const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
        if (length == 0 || length > MAX_PATH) return {};
        return FolderWithBackslash(std::wstring(buffer, length));
    }
    default:
        return {};
    }
}

Text SystemProgramFilesFolder() {
    wchar_t buffer[MAX_PATH + 1] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, buffer))) return {};
    // Not passed through FolderWithBackslash, so no trailing backslash is added.
    return FromWide(buffer, std::wcslen(buffer));
}

Text EnvironmentVariable(const Text& name) {
    // Through the wide call: the ANSI one miscounts double-byte values on some systems.
    const std::wstring wideName = ToWide(name);
    if (wideName.empty()) return {};

    constexpr DWORD kCapacity = 32768;   // the longest value a variable can hold, with its zero
    std::vector<wchar_t> value(kCapacity);
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), kCapacity);
    // 0 means the variable is unset or empty. A length of at least the capacity is the size
    // GetEnvironmentVariableW needed and means nothing was copied.
    if (length == 0 || length >= kCapacity) return {};
    return FromWide(value.data(), length);
}

bool RegistryValueExists(HKEY root, const Text& path) {
    const std::wstring wide = ToWide(path);
    const auto split = wide.rfind(L'\\');
    // "Software\X\Ver" splits into key "Software\X" and value "Ver". A path without a backslash
    // gives an empty key name, which opens root itself, and uses the whole path as the value name.
    const std::wstring key = split == std::wstring::npos ? std::wstring() : wide.substr(0, split);
    const std::wstring value = split == std::wstring::npos ? wide : wide.substr(split + 1);
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    // Type, data and size are all null, so only the value's presence is asked about.
    const LSTATUS status = RegQueryValueExW(opened, value.c_str(), nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(opened);
    return status == ERROR_SUCCESS;
}

Text ReadIniValue(const Text& file, const Text& section, const Text& key, const Text& fallback) {
    std::vector<char> buffer(kIniValueCapacity);
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), buffer.data(),
                                                  kIniValueCapacity, file.c_str());
    // The answer counts the bytes copied without the zero, so a longer value arrives cut to at
    // most 10,239 bytes.
    return Text(buffer.data(), length);
}
