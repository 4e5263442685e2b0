#include "tests/support/stall_guard.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/handle.h"
#include "tests/support/test_support.h"

namespace {

DWORD WINAPI TakeTheHeapLock(void* taken) {
    HeapLock(GetProcessHeap());
    SetEvent(taken);
    Sleep(INFINITE);
    return 0;
}

}  // namespace

// Run only by the test below, in a process of its own: a thread ended while it holds the heap's
// lock leaves it held, and the next allocation waits for good.
TEST(StallGuard, DISABLED_StallsOnTheHeapLockOfAnEndedThread) {
    StallGuard guard("an allocation waited for the heap", 1000);
    Handle taken(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    Handle holder(CreateThread(nullptr, 0, &TakeTheHeapLock, taken.get(), 0, nullptr));
    ASSERT_EQ(WaitForSingleObject(taken.get(), 30000), WAIT_OBJECT_0);
    TerminateThread(holder.get(), 1);
    WaitForSingleObject(holder.get(), 30000);
    HeapFree(GetProcessHeap(), 0, HeapAlloc(GetProcessHeap(), 0, 16));
    ADD_FAILURE() << "the allocation went through";
}

TEST(StallGuard, AStalledTestThreadEndsTheProgramWithALineNamingWhatItDid) {
    ScratchFolder folder;
    const Text errors = folder.File("errors.txt");
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    FileHandle errorFile(CreateFileA(errors.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(errorFile);
    const Text self = TestExeFolder() + "support_tests.exe";
    Text commandLine = "\"" + self + "\" --gtest_also_run_disabled_tests "
                       "--gtest_filter=StallGuard.DISABLED_StallsOnTheHeapLockOfAnEndedThread";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = errorFile.get();
    startup.hStdOutput = errorFile.get();
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessA(self.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                               &info));
    Handle process(info.hProcess);
    Handle thread(info.hThread);
    errorFile.reset();

    if (WaitForSingleObject(process.get(), 30000) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        FAIL() << "the stalled program was not ended within 30 s";
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process.get(), &exitCode);
    EXPECT_EQ(exitCode, 3u);
    const Bytes bytes = ReadFileBytes(errors);
    const Text output(bytes.begin(), bytes.end());
    EXPECT_NE(output.find("stalled: no progress for 1000 ms while an allocation waited for the heap (in "
                          "StallGuard.DISABLED_StallsOnTheHeapLockOfAnEndedThread)"),
              Text::npos)
        << output;
}
