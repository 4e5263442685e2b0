// A look-alike library planted beside a program. If it is ever loaded it leaves a mark in the
// environment, which tests of the same process look for, and a file "<its own path>.loaded",
// which tests of another process look for. (No Windows headers: its exports would clash.)
#ifndef PLANTED_MARK
#define PLANTED_MARK "VERO_PLANTED_DLL_LOADED"
#endif

extern "C" {
__declspec(dllimport) int __stdcall SetEnvironmentVariableA(const char*, const char*);
__declspec(dllimport) unsigned long __stdcall GetModuleFileNameA(void*, char*, unsigned long);
__declspec(dllimport) void* __stdcall CreateFileA(const char*, unsigned long, unsigned long, void*, unsigned long,
                                                  unsigned long, void*);
__declspec(dllimport) int __stdcall CloseHandle(void*);

namespace {
void LeaveMarkFile(void* self) {
    constexpr unsigned long kCapacity = 1024;
    constexpr char kSuffix[] = ".loaded";
    char path[kCapacity + sizeof kSuffix] = {};
    const unsigned long length = GetModuleFileNameA(self, path, kCapacity);
    if (length == 0 || length >= kCapacity) return;
    for (unsigned long i = 0; i < sizeof kSuffix; ++i) path[length + i] = kSuffix[i];
    constexpr unsigned long kGenericWrite = 0x40000000, kCreateAlways = 2, kNormal = 0x80;
    void* file = CreateFileA(path, kGenericWrite, 0, nullptr, kCreateAlways, kNormal, nullptr);
    if (file != reinterpret_cast<void*>(-1)) CloseHandle(file);
}
}  // namespace

int __stdcall DllMain(void* self, unsigned long reason, void*) {
    if (reason == 1) {   // DLL_PROCESS_ATTACH
        SetEnvironmentVariableA(PLANTED_MARK, "1");
        LeaveMarkFile(self);
    }
    return 1;
}
__declspec(dllexport) int __stdcall GdiplusStartup(void*, const void*, void*) { return 0; }
__declspec(dllexport) int __stdcall AlphaBlend(void*, int, int, int, int, void*, int, int, int, int, unsigned) {
    return 0;
}
__declspec(dllexport) void __stdcall WTSFreeMemory(void*) {}
}
