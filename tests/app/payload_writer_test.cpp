#include "app/payload_writer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

#include "platform/files.h"
#include "platform/handle.h"
#include "tests/support/test_support.h"

namespace {
Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

struct Waiter {
    const PayloadWriter* writer;
    std::atomic<int> answer{-1};   // -1 while still waiting
};

DWORD WINAPI WaitForWriter(void* context) {
    auto* waiter = static_cast<Waiter*>(context);
    waiter->answer = waiter->writer->WaitUntilWritten() ? 1 : 0;
    return 0;
}
}  // namespace

TEST(PayloadWriter, AWaiterGoesOnOnlyOnceTheWholeFileIsWrittenAndClosed) {
    ScratchFolder folder;
    const Text path = folder.File("a (x86) & b\\Rudo3552_Setup.7z");
    CreateDirectoryA(folder.File("a (x86) & b").c_str(), nullptr);
    const Bytes payload = Pattern(2 * 1024 * 1024 + 5);

    PayloadWriter writer;
    Waiter waiter{&writer};
    Handle thread(CreateThread(nullptr, 0, &WaitForWriter, &waiter, 0, nullptr));
    ASSERT_TRUE(thread);
    Sleep(200);
    EXPECT_EQ(waiter.answer.load(), -1) << "went on before the writer ended";
    EXPECT_FALSE(writer.Ended());

    StopRequest stop;
    writer.Write(path, payload, stop);
    ASSERT_EQ(WaitForSingleObject(thread.get(), 30000), WAIT_OBJECT_0);
    EXPECT_EQ(waiter.answer.load(), 1);
    EXPECT_TRUE(writer.Ended());
    // Complete, and closed: it opens for exclusive use.
    EXPECT_EQ(ReadFileBytes(path), payload);
    FileHandle exclusive(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(exclusive);
}

TEST(PayloadWriter, AFailedWriteEndsTheWaitWithFalse) {
    ScratchFolder folder;
    PayloadWriter writer;
    StopRequest stop;
    writer.Write(folder.File("no such folder\\Rudo3552_Setup.7z"), Pattern(10), stop);
    EXPECT_TRUE(writer.Ended());
    EXPECT_FALSE(writer.WaitUntilWritten());
}

TEST(PayloadWriter, GivingUpEndsTheWaitWithFalse) {
    PayloadWriter writer;
    writer.GiveUp();
    EXPECT_FALSE(writer.WaitUntilWritten());
}
