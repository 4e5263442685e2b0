#include "platform/processes.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/test_support.h"

namespace {
Text ChildProgram() { return TestExeFolder() + "platform_child.exe"; }
Text ReadText(const Text& path) {
    const Bytes bytes = ReadFileBytes(path);
    return Text(bytes.begin(), bytes.end());
}
}  // namespace

TEST(RunProgram, HiddenWithWaitReturnsAfterTheChildHasDone) {
    ScratchFolder folder;
    const Text out = folder.File("out.txt");
    ASSERT_TRUE(RunProgram(ChildProgram(), "\"" + out + "\" 300", Wait::UntilExit, ShowMode::Hidden));
    const Text written = ReadText(out);
    // The command line starts with the quoted full path of the program, then the arguments.
    EXPECT_EQ(written.rfind("\"" + ChildProgram() + "\" \"" + out + "\" 300", 0), 0u) << written;
}

TEST(RunProgram, WithoutWaitReturnsWhileTheChildRuns) {
    ScratchFolder folder;
    const Text out = folder.File("later.txt");
    ASSERT_TRUE(RunProgram(ChildProgram(), "\"" + out + "\" 1500", Wait::No, ShowMode::Normal));
    EXPECT_FALSE(FileExists(out));
    EXPECT_TRUE(PumpMessagesUntil([&] { return FileExists(out) && !ReadText(out).empty(); }, 20000));
}

TEST(RunProgram, MissingProgramIsNotStarted) {
    ScratchFolder folder;
    EXPECT_FALSE(RunProgram(folder.File("none.exe"), "", Wait::UntilExit));
}

TEST(RunProgram, PathWithSpacesAndAnyExtensionRuns) {
    // The driver setup is written with a ".7z" name; the application name decides, not the extension.
    ScratchFolder folder;
    CreateDirectoryA(folder.File("a b (x86)").c_str(), nullptr);
    const Text copy = folder.File("a b (x86)\\Setup & Co.7z");
    ASSERT_TRUE(CopyFileA(ChildProgram().c_str(), copy.c_str(), FALSE));
    const Text out = folder.File("spaced.txt");
    ASSERT_TRUE(RunProgram(copy, "\"" + out + "\" 0", Wait::UntilExit, ShowMode::Hidden));
    EXPECT_TRUE(FileExists(out));
}

TEST(SystemPrograms, AreInTheSystemFolder) {
    const Text cmd = SystemProgramPath("cmd.exe");
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    EXPECT_EQ(cmd, Text(system) + "\\cmd.exe");
    EXPECT_TRUE(FileExists(cmd));
}

TEST(ShellExecuteVerb, OpenStartsAProgramWithItsParameters) {
    ScratchFolder folder;
    const Text out = folder.File("opened.txt");
    ASSERT_TRUE(ShellExecuteVerb("open", ChildProgram(), "\"" + out + "\" 0", {}, ShowMode::Hidden));
    EXPECT_TRUE(PumpMessagesUntil([&] { return FileExists(out) && !ReadText(out).empty(); }, 20000));
    EXPECT_FALSE(ShellExecuteVerb("open", folder.File("missing.exe")));
}
