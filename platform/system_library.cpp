#include "platform/system_library.h"

#include <string>

#include "platform/fatal_error.h"
#include "platform/values.h"

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace {

// The folder part of a module's path, with its trailing backslash.
std::wstring ModuleFolder(HMODULE module) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

bool SameFolder(const std::wstring& a, const wchar_t* b, UINT length) {
    if (length == 0 || length >= MAX_PATH) return false;
    const std::wstring other = std::wstring(b, length) + L'\\';
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), other.c_str(), static_cast<int>(other.size()),
                                TRUE) == CSTR_EQUAL;
}

// A 32-bit program on 64-bit Windows gets its system libraries from the WOW64 folder.
bool IsInSystemFolder(HMODULE module) {
    const std::wstring folder = ModuleFolder(module);
    wchar_t system[MAX_PATH] = {};
    if (SameFolder(folder, system, GetSystemDirectoryW(system, MAX_PATH))) return true;
    wchar_t wow64[MAX_PATH] = {};
    return SameFolder(folder, wow64, GetSystemWow64DirectoryW(wow64, MAX_PATH));
}

}  // namespace

HMODULE LoadSystemLibrary(const char* library) {
    // Wide, since the folder's name need not fit the ANSI code page.
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    wchar_t name[MAX_PATH] = {};
    if (MultiByteToWideChar(CP_ACP, 0, library, -1, name, MAX_PATH) == 0) return nullptr;
    const std::wstring path = std::wstring(folder, length) + L'\\' + name;
    HMODULE module = GetModuleHandleW(path.c_str());
    if (!module) module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Some loaders (Wine's) answer a full path with a loaded module of the same bare name.
    return module && IsInSystemFolder(module) ? module : nullptr;
}

void PreloadSystemLibraries() {
    // Imports before the libraries that import them, so each is there when its importer loads.
    static constexpr const char* kLibraries[] = {"propsys.dll", "windowscodecs.dll"};
    for (const char* library : kLibraries) LoadSystemLibrary(library);
}

FARPROC BindSystemFunction(const char* library, const char* name) {
    HMODULE module = LoadSystemLibrary(library);
    FARPROC fn = module ? GetProcAddress(module, name) : nullptr;
    if (!fn) {
        const Text message = Text("无法找到函数 ") + name + " (" + library + ")。";
        FatalError(message.c_str());
    }
    return fn;
}
