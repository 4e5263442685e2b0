// Started by the process tests: waits the given milliseconds, then writes its command line and
// working folder to the given file.   child_program.exe <output file> <delay ms>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    Sleep(static_cast<DWORD>(std::atoi(argv[2])));
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) return 1;
    std::fprintf(out, "%s\n%s\n", GetCommandLineA(), folder);
    std::fclose(out);
    return 0;
}
