#include "platform/system_places.h"

#include <shlobj.h>

#include <string>
#include <vector>

namespace {
Text WithTrailingBackslash(Text folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}
}  // namespace

Text GetSpecialFolderPath(int folder) {
    char buffer[MAX_PATH + 1] = {};
    switch (folder) {
    case kAppDataFolder:
        if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer))) return {};
        return WithTrailingBackslash(buffer);
    case kTempFolder: {
        const DWORD length = GetTempPathA(MAX_PATH + 1, buffer);
        if (length == 0 || length > MAX_PATH) return {};
        return WithTrailingBackslash(Text(buffer, length));
    }
    default:
        return {};
    }
}

Text EnvironmentVariable(const Text& name) {
    // Through the wide call: the ANSI one miscounts double-byte values on some systems.
    const int nameLength = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
    if (nameLength <= 0) return {};
    std::wstring wideName(static_cast<std::size_t>(nameLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, wideName.data(), nameLength);

    constexpr DWORD kCapacity = 32768;   // the longest value a variable can hold, with its zero
    std::vector<wchar_t> value(kCapacity);
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), kCapacity);
    if (length == 0 || length >= kCapacity) return {};
    const int bytes = WideCharToMultiByte(CP_ACP, 0, value.data(), static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    Text text(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_ACP, 0, value.data(), static_cast<int>(length), text.data(), bytes, nullptr, nullptr);
    return text;
}

bool RegistryValueExists(HKEY root, const Text& path) {
    const auto split = path.rfind('\\');
    const Text key = split == Text::npos ? Text() : path.substr(0, split);
    const Text value = split == Text::npos ? path : path.substr(split + 1);
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    const LSTATUS status = RegQueryValueExA(opened, value.c_str(), nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(opened);
    return status == ERROR_SUCCESS;
}

Text ReadIniValue(const Text& file, const Text& section, const Text& key, const Text& fallback) {
    std::vector<char> buffer(kIniValueCapacity);
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), buffer.data(),
                                                  kIniValueCapacity, file.c_str());
    return Text(buffer.data(), length);
}
