#include <windows.h>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "platform/fatal_error.h"
#include "platform/handle.h"
#include "tests/support/test_support.h"

namespace {
BOOL CALLBACK CollectText(HWND child, LPARAM context) {
    char text[512] = {};
    GetWindowTextA(child, text, sizeof text);
    *reinterpret_cast<Text*>(context) += Text(text) + "\n";
    return TRUE;
}
// A started error-box program and how far it got.
struct BoxWait {
    StartedProgram program;
    HWND box = nullptr;
    bool stalledBeforeItsBox = false;   // still running, with no box window at all, shown or not
    Text failure;                       // empty when the box came
};

BoxWait StartAndWaitForBox(DWORD timeoutMs) {
    BoxWait wait;
    wait.program = StartProcess(TestExeFolder() + "platform_fatal_child.exe", "");
    if (!wait.program) {
        wait.failure = "the program could not be started";
        return wait;
    }
    const DWORD id = GetProcessId(wait.program.get());
    if (PumpMessagesUntil([&] {
            wait.box = FindWindowOfProcess(id, "#32770", /*shownOnly=*/true);
            return wait.box != nullptr || WaitForSingleObject(wait.program.get(), 0) == WAIT_OBJECT_0;
        }, timeoutMs)) {
        if (wait.box) return wait;
        DWORD status = 0;
        GetExitCodeProcess(wait.program.get(), &status);
        wait.failure = "the program ended with status " + std::to_string(status) + " without showing its error box";
        return wait;
    }
    wait.stalledBeforeItsBox = FindWindowOfProcess(id, "#32770", /*shownOnly=*/false) == nullptr;
    wait.failure = "no error box appeared within " + std::to_string(timeoutMs / 1000) +
                   " s; the program still runs, with these windows: " + WindowsOfProcess(id);
    return wait;
}
}  // namespace

TEST(FatalError, BadArrayIndexShowsTheErrorBoxThenEndsTheProcess) {
    // In the first session of a new Wine prefix a program has now and then stopped for good inside
    // the making of its first shown window (its IME window made, the box not yet among its
    // windows) until it was ended. One more start, only for that stall and said in the output,
    // keeps this test about the error box; any other failure, or the stall again, fails it.
    BoxWait run = StartAndWaitForBox(60000);
    if (!run.box && run.stalledBeforeItsBox) {
        std::cout << "[ NOTE     ] " << run.failure << "; it is ended and started once more\n";
        run.program.End();
        run = StartAndWaitForBox(60000);
    }
    ASSERT_TRUE(run.box) << run.failure;
    StartedProgram& child = run.program;
    HWND box = run.box;

    Text texts;
    EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&texts));
    EXPECT_NE(texts.find("数组下标越界"), Text::npos) << texts;
    // The process waits in the box until the user answers it.
    EXPECT_EQ(WaitForSingleObject(child.get(), 200), static_cast<DWORD>(WAIT_TIMEOUT));

    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(WaitForSingleObject(child.get(), 60000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(child.get(), &code);
    EXPECT_EQ(code, kFatalExitCode);
}
