#include <windows.h>

#include <gtest/gtest.h>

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
}  // namespace

TEST(FatalError, BadArrayIndexShowsTheErrorBoxThenEndsTheProcess) {
    StartedProgram child = StartProcess(TestExeFolder() + "platform_fatal_child.exe", "");
    ASSERT_TRUE(child);
    HWND box = nullptr;
    // Generous, for a busy first session of a new Wine prefix; a box that never comes still fails.
    ASSERT_TRUE(PumpMessagesUntil([&] {
        box = FindWindowOfProcess(GetProcessId(child.get()), "#32770", /*shownOnly=*/true);
        return box != nullptr || WaitForSingleObject(child.get(), 0) == WAIT_OBJECT_0;
    }, 180000)) << "no error box appeared; the program still runs, with these windows: "
                << WindowsOfProcess(GetProcessId(child.get()));
    DWORD early = 0;
    GetExitCodeProcess(child.get(), &early);
    ASSERT_TRUE(box) << "the program ended with status " << early << " without showing its error box";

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
