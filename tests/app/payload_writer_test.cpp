#include "app/payload_writer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

#include "platform/files.h"
#include "platform/handle.h"
#include "tests/support/test_support.h"
#include "tests/support/test_thread.h"

namespace {
Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

// A thread that waits for the writer, which lives with its answer in the thread's context: a wait
// that never ends fails the test, and the writer is given up so that the waiter goes on and ends.
struct Waiter {
    PayloadWriter writer;
    std::atomic<int> answer{-1};   // -1 while still waiting
};

DWORD WINAPI WaitForWriter(void* context) {
    auto* waiter = static_cast<Waiter*>(context);
    waiter->answer = waiter->writer.WaitUntilWritten() ? 1 : 0;
    return 0;
}

class WaiterThread : public TestThread<Waiter> {
public:
    WaiterThread() : TestThread<Waiter>(&WaitForWriter) {
        LetGoWith([](Waiter& waiter) { waiter.writer.GiveUp(); });
    }
};
}  // namespace

TEST(PayloadWriter, AWaiterGoesOnOnlyOnceTheWholeFileIsWrittenAndClosed) {
    ScratchFolder folder;
    const Text path = folder.File("a (x86) & b\\Rudo3552_Setup.7z");
    CreateDirectoryA(folder.File("a (x86) & b").c_str(), nullptr);
    const Bytes payload = Pattern(2 * 1024 * 1024 + 5);

    WaiterThread waiter;
    ASSERT_TRUE(waiter);
    PayloadWriter& writer = waiter->writer;
    Sleep(200);
    EXPECT_EQ(waiter->answer.load(), -1) << "went on before the writer ended";
    EXPECT_FALSE(writer.Ended());

    StopRequest stop;
    writer.Write(path, payload, stop);
    ASSERT_TRUE(Signalled(waiter.Thread(), "the waiter to go on once the file was written"));
    EXPECT_EQ(waiter->answer.load(), 1);
    EXPECT_TRUE(writer.Ended());
    // Complete, and closed: it opens for exclusive use.
    EXPECT_EQ(ReadFileBytes(path), payload);
    FileHandle exclusive(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(exclusive);
}

TEST(PayloadWriter, AFailedWriteEndsTheWaitWithFalse) {
    ScratchFolder folder;
    WaiterThread waiter;
    ASSERT_TRUE(waiter);
    StopRequest stop;
    waiter->writer.Write(folder.File("no such folder\\Rudo3552_Setup.7z"), Pattern(10), stop);
    EXPECT_TRUE(waiter->writer.Ended());
    ASSERT_TRUE(Signalled(waiter.Thread(), "the waiter to go on after the failed write"));
    EXPECT_EQ(waiter->answer.load(), 0);
}

TEST(PayloadWriter, GivingUpEndsTheWaitWithFalse) {
    WaiterThread waiter;
    ASSERT_TRUE(waiter);
    waiter->writer.GiveUp();
    ASSERT_TRUE(Signalled(waiter.Thread(), "the waiter to go on once the writer gave up"));
    EXPECT_EQ(waiter->answer.load(), 0);
}
