#include "platform/runtime.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/handle.h"
#include "tests/support/test_support.h"

TEST(ProgramEnd, EndsWithTheResultAfterTheExitRoutineWhileWorkersStillCallIn) {
    ScratchFolder folder;
    // Ended at the end of the test, whichever way it ends.
    StartedProgram child =
        StartProcess(TestExeFolder() + "platform_program_end_child.exe", "\"" + folder.File("mark-") + "\"");
    ASSERT_TRUE(child);
    // It serves 200 calls and ends: a few seconds, even where 32-bit code runs emulated.
    ASSERT_EQ(WaitForSingleObject(child.get(), 30000), WAIT_OBJECT_0)
        << "the program did not end within 30 s (its workers' calls never ran?)";
    DWORD code = 1;
    ASSERT_TRUE(GetExitCodeProcess(child.get(), &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(FileExists(folder.File("mark-exit")));
    // No static destructor ran under the still-running workers.
    EXPECT_FALSE(FileExists(folder.File("mark-destructor")));
}

TEST(DllSearch, ALibraryBesideTheProgramIsNotFoundByName) {
    // The build plants veroaddin.dll beside this test executable; no system library has that name.
    ASSERT_TRUE(FileExists(TestExeFolder() + "veroaddin.dll"));
    ASSERT_EQ(GetModuleHandleA("veroaddin.dll"), nullptr);
    HMODULE module = LoadLibraryA("veroaddin.dll");
    EXPECT_EQ(module, nullptr);
    if (module) FreeLibrary(module);
    EXPECT_EQ(GetEnvironmentVariableA("VERO_PLANTED_DLL_LOADED", nullptr, 0), 0u);
}
