// A look-alike library planted beside the program. If it is ever loaded it leaves a mark
// in the environment, which the tests look for. (No Windows headers: its exports would clash.)
#ifndef PLANTED_MARK
#define PLANTED_MARK "VERO_PLANTED_DLL_LOADED"
#endif

extern "C" {
__declspec(dllimport) int __stdcall SetEnvironmentVariableA(const char*, const char*);

int __stdcall DllMain(void*, unsigned long reason, void*) {
    if (reason == 1) SetEnvironmentVariableA(PLANTED_MARK, "1");   // DLL_PROCESS_ATTACH
    return 1;
}
__declspec(dllexport) int __stdcall GdiplusStartup(void*, const void*, void*) { return 0; }
__declspec(dllexport) int __stdcall AlphaBlend(void*, int, int, int, int, void*, int, int, int, int, unsigned) {
    return 0;
}
__declspec(dllexport) void __stdcall WTSFreeMemory(void*) {}
}
