#include "platform/system_library.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {
Text ModuleFolder(HMODULE module) {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    Text full(path, length);
    return full.substr(0, full.find_last_of('\\') + 1);
}
Text Lower(Text text) {
    CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}
}  // namespace

TEST(SystemLibrary, PlantedLibrariesBesideTheProgramAreNeverLoaded) {
    // The build puts look-alike gdiplus.dll and msimg32.dll next to this test executable.
    ASSERT_NE(GetFileAttributesA((TestExeFolder() + "gdiplus.dll").c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_NE(GetFileAttributesA((TestExeFolder() + "msimg32.dll").c_str()), INVALID_FILE_ATTRIBUTES);

    ASSERT_NE(BindSystemFunction("gdiplus.dll", "GdiplusStartup"), nullptr);
    ASSERT_NE(BindSystemFunction("msimg32.dll", "AlphaBlend"), nullptr);

    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    for (const char* name : {"gdiplus.dll", "msimg32.dll"}) {
        HMODULE module = GetModuleHandleA(name);
        ASSERT_NE(module, nullptr) << name;
        EXPECT_EQ(Lower(ModuleFolder(module)), Lower(Text(system) + "\\")) << name;
    }
    EXPECT_EQ(GetEnvironmentVariableA("VERO_PLANTED_DLL_LOADED", nullptr, 0), 0u);
}

TEST(SystemLibrary, BoundFunctionIsTypedAndKept) {
    static BoundFunction<int(WINAPI*)(HDC, int)> getDeviceCaps("gdi32.dll", "GetDeviceCaps");
    HDC screen = GetDC(nullptr);
    EXPECT_GT(getDeviceCaps(screen, HORZRES), 0);
    const auto first = getDeviceCaps.get();
    EXPECT_EQ(getDeviceCaps.get(), first);
    ReleaseDC(nullptr, screen);
}

TEST(SystemLibrary, AModuleOfTheSameBareNameLoadedFromElsewhereIsNotTaken) {
    // A look-alike wtsapi32.dll, already loaded from another folder by its full path.
    ASSERT_EQ(GetModuleHandleA("wtsapi32.dll"), nullptr) << "the system's wtsapi32.dll is already loaded";
    HMODULE lookAlike = LoadLibraryA((TestExeFolder() + "planted\\wtsapi32.dll").c_str());
    ASSERT_NE(lookAlike, nullptr);
    ASSERT_EQ(Lower(ModuleFolder(lookAlike)), Lower(TestExeFolder() + "planted\\"));

    // Windows loads the system's own beside it; Wine's loader cannot hold two modules of one
    // name and offers the look-alike, which is refused.
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    HMODULE module = LoadSystemLibrary("wtsapi32.dll");
    EXPECT_NE(module, lookAlike);
    EXPECT_TRUE(module == nullptr || Lower(ModuleFolder(module)) == Lower(Text(system) + "\\"));
    FreeLibrary(lookAlike);
}
