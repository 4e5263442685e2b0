#include "platform/system_library.h"

#include "platform/fatal_error.h"
#include "platform/values.h"

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

FARPROC BindSystemFunction(const char* library, const char* name) {
    HMODULE module = GetModuleHandleA(library);
    if (!module) module = LoadLibraryExA(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    FARPROC fn = module ? GetProcAddress(module, name) : nullptr;
    if (!fn) {
        const Text message = Text("无法找到函数 ") + name + " (" + library + ")。";
        FatalError(message.c_str());
    }
    return fn;
}
