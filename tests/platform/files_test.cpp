/*
 * Tests the file helpers against the real file system in scratch folders. It covers writing whole
 * files that replace earlier content, reading, existence checks, removing read-only files, holding
 * a file open so it cannot change while it matches given bytes, and stopping writes and
 * comparisons between chunks. Several tests show that a write that does not finish leaves no file
 * at the path, not even an earlier complete copy. This holds whether the write fails reading its
 * source, is stopped, or its process is ended. Stops are injected through SetFileChunkHook, which
 * is cleared right after each use.
 */
#include "platform/files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/handle.h"
#include "tests/support/test_support.h"

namespace {
// Builds bytes from ints, each one truncated to 8 bits.
Bytes B(std::initializer_list<int> values) {
    Bytes bytes;
    for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}
}  // namespace

TEST(Files, WriteThenReadRoundTripsAndTruncates) {
    ScratchFolder folder;
    const Text path = folder.File("数据.bin");
    ASSERT_TRUE(WriteFileBytes(path, B({1, 2, 3, 4, 5, 0, 255})));
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ReadFileBytes(path), B({1, 2, 3, 4, 5, 0, 255}));

    ASSERT_TRUE(WriteFileBytes(path, B({9, 8})));   // a shorter write leaves no tail behind
    EXPECT_EQ(ReadFileBytes(path), B({9, 8}));

    // An empty write still leaves a file, of length zero.
    ASSERT_TRUE(WriteFileBytes(path, {}));
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(ReadFileBytes(path).empty());
}

TEST(Files, LargeWriteIsComplete) {
    ScratchFolder folder;
    // Just over 3 MiB, an uneven size, filled with i*31 modulo 256, so misplaced blocks would not
    // compare equal.
    Bytes big(3 * 1024 * 1024 + 17);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 31);
    ASSERT_TRUE(WriteFileBytes(folder.File("big.bin"), big));
    EXPECT_EQ(ReadFileBytes(folder.File("big.bin")), big);
}

TEST(Files, FileIsHeldExclusivelyWhileOpenForWriting) {
    // Another writer holding the file shut makes the write fail instead of mixing bytes.
    ScratchFolder folder;
    const Text path = folder.File("held.bin");
    // Opened with no sharing, so any other open of the file for writing is refused.
    FileHandle other(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(other);
    EXPECT_FALSE(WriteFileBytes(path, B({1})));
}

TEST(Files, MissingFilesAndFolders) {
    ScratchFolder folder;
    EXPECT_FALSE(RemoveFile(folder.File("missing.txt")));
    EXPECT_FALSE(FileExists(folder.File("missing.txt")));
    EXPECT_TRUE(ReadFileBytes(folder.File("missing.txt")).empty());
    EXPECT_FALSE(FileExists(folder.Path()));   // a folder is no file
    ASSERT_TRUE(WriteFileBytes(folder.File("gone.txt"), B({1})));
    EXPECT_TRUE(RemoveFile(folder.File("gone.txt")));
    EXPECT_FALSE(FileExists(folder.File("gone.txt")));
}

TEST(Files, AWriteThatFailsPartWayLeavesNoFile) {
    // The bytes run into a page that cannot be read: the first megabyte is written, the rest fails.
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    // readable is 1 MiB plus one page, and the page after it is made inaccessible, so writing
    // readable plus one page faults partway through its source.
    const std::size_t readable = (1u << 20) + system.dwPageSize;
    auto* memory = static_cast<std::uint8_t*>(
        VirtualAlloc(nullptr, readable + system.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(memory, nullptr);
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(memory + readable, system.dwPageSize, PAGE_NOACCESS, &old));

    ScratchFolder folder;
    const Text path = folder.File("setup.exe");
    ASSERT_TRUE(WriteFileBytes(path, B({1, 2, 3})));   // an earlier complete copy
    // The failed write also removes the earlier 3-byte copy.
    EXPECT_FALSE(WriteFileBytes(path, ByteView(memory, readable + system.dwPageSize)));
    EXPECT_FALSE(FileExists(path));
    VirtualFree(memory, 0, MEM_RELEASE);
}

TEST(Files, ReadOnlyFilesAreRemovedAndOnesThatStayKeepTheirAttributes) {
    ScratchFolder folder;
    const Text path = folder.File("只读 (1).ini");
    ASSERT_TRUE(WriteFileBytes(path, B({1})));
    // The file is made both read-only and hidden, to show that RemoveFile gets past read-only and
    // that a file it cannot remove keeps both attributes.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    const DWORD attributes = GetFileAttributesA(path.c_str());
    ASSERT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
    {
        // Held open without delete sharing: it stays, still read-only.
        FileHandle held(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        EXPECT_FALSE(RemoveFile(path));
        EXPECT_EQ(GetFileAttributesA(path.c_str()), attributes);
    }
    EXPECT_TRUE(RemoveFile(path));
    EXPECT_FALSE(FileExists(path));
}

namespace {

// Ways another program could change a file; each answers whether it got through.
struct Change {
    const char* name;
    bool (*attempt)(const Text& path);
};
// Each attempt answers true only if the change got through; the open asks for full sharing, so
// only the holder's own sharing can refuse it.
const Change kChanges[] = {
    {"open for writing",
     [](const Text& path) {
         return static_cast<bool>(FileHandle(
             CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr)));
     }},
    {"replace", [](const Text& path) { return WriteFileBytes(path, B({6, 6, 6})); }},
    {"rename", [](const Text& path) { return MoveFileA(path.c_str(), (path + ".moved").c_str()) != FALSE; }},
    {"delete", [](const Text& path) { return DeleteFileA(path.c_str()) != FALSE; }},
};

}  // namespace

TEST(HoldFileWithBytes, NobodyCanWriteRenameOrDeleteTheFileWhileItIsHeld) {
    ScratchFolder folder;
    const Text path = folder.File("Setup & (x86).7z");
    const Bytes bytes = B({'M', 'Z', 0, 1, 2, 3});
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    // The hold is granted only after the bytes matched, and while it lasts each change below must
    // fail.
    FileHandle held = HoldFileWithBytes(path, bytes);
    ASSERT_TRUE(held);
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        EXPECT_FALSE(change.attempt(path));
    }
    // Others may still read it, as the system does when it starts the program.
    EXPECT_EQ(ReadFileBytes(path), bytes);
    held.reset();
    // kChanges[1] is the replace attempt.
    EXPECT_TRUE(kChanges[1].attempt(path)) << "once let go, the file can change again";
}

TEST(HoldFileWithBytes, AFileThatIsNotExactlyTheBytesOrIsHeldForWritingIsNotHeld) {
    ScratchFolder folder;
    const Text path = folder.File("setup.exe");
    // At 3 MiB plus 5 bytes of 0x5A, the comparison spans several reads, and a difference in the
    // very last byte must still be found.
    const Bytes bytes(3 * (1u << 20) + 5, 0x5A);   // more than one read
    Bytes lastByteChanged = bytes;
    lastByteChanged.back() = 0x5B;
    Bytes longer = bytes;
    longer.push_back(0);

    ASSERT_TRUE(WriteFileBytes(path, bytes));
    EXPECT_TRUE(HoldFileWithBytes(path, bytes));
    EXPECT_FALSE(HoldFileWithBytes(path, lastByteChanged));
    EXPECT_FALSE(HoldFileWithBytes(path, longer));
    // This view is one byte short of the file.
    EXPECT_FALSE(HoldFileWithBytes(path, ByteView(bytes).first(bytes.size() - 1)));
    EXPECT_FALSE(HoldFileWithBytes(folder.File("missing.exe"), bytes));
    // Someone writing it keeps it from being held: it could still change.
    FileHandle writer(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  0, nullptr));
    ASSERT_TRUE(writer);
    // A writer sharing read and write keeps the hold from being granted, even though the bytes
    // match.
    EXPECT_FALSE(HoldFileWithBytes(path, bytes));
}

namespace {
// The request the hook stops; a plain function pointer cannot carry it, so it lives at file scope
// and is reset after each use.
StopRequest* stopAfterFirstChunk = nullptr;
// Stops only once a chunk with data has been reported, so the operation is cut between chunks
// rather than before any bytes move.
void StopAfterTheFirstChunk(ChunkStep, const Text&, std::size_t written) {
    if (written > 0 && stopAfterFirstChunk != nullptr) stopAfterFirstChunk->Stop(nullptr);
}
}  // namespace

TEST(Files, AWriteStoppedBetweenChunksLeavesNoFile) {
    ScratchFolder folder;
    const Text path = folder.File("Rudo3552_Setup.7z");
    ASSERT_TRUE(WriteFileBytes(path, B({1, 2, 3})));   // an earlier complete copy
    StopRequest stop;
    stopAfterFirstChunk = &stop;
    SetFileChunkHook(&StopAfterTheFirstChunk);
    // At 3 MiB, the payload spans more than one chunk, so the hook fires before the write
    // completes.
    const Bytes payload(3u << 20, 0x5A);
    const bool whole = WriteFileBytes(path, payload, &stop);
    SetFileChunkHook(nullptr);
    stopAfterFirstChunk = nullptr;
    EXPECT_FALSE(whole);
    EXPECT_FALSE(FileExists(path));

    // Without a stop the same write is whole, and the file stays once closed.
    StopRequest unused;
    // A StopRequest that is never stopped does not hinder the write.
    ASSERT_TRUE(WriteFileBytes(path, payload, &unused));
    EXPECT_EQ(ReadFileBytes(path), payload);
}

TEST(HoldFileWithBytes, AComparisonStoppedBetweenChunksHoldsNothing) {
    ScratchFolder folder;
    const Text path = folder.File("Rudo3552_Setup.7z");
    const Bytes payload(3u << 20, 0x5A);
    ASSERT_TRUE(WriteFileBytes(path, payload));
    StopRequest stop;
    stopAfterFirstChunk = &stop;
    SetFileChunkHook(&StopAfterTheFirstChunk);
    FileHandle held = HoldFileWithBytes(path, payload, &stop);
    SetFileChunkHook(nullptr);
    stopAfterFirstChunk = nullptr;
    EXPECT_FALSE(held);
    // A successful removal shows that no handle was left holding the file.
    EXPECT_TRUE(RemoveFile(path)) << "the file is still held";
}

TEST(Files, AProcessEndedInTheMiddleOfAWriteLeavesNoFile) {
    ScratchFolder folder;
    const Text path = folder.File("用户 (x86) & co.7z");
    ASSERT_TRUE(WriteFileBytes(path, B({1, 2, 3})));   // an earlier complete copy
    // The event name includes this process's id, so separate test runs do not share it.
    const Text eventName = "VeroWriteChild" + std::to_string(GetCurrentProcessId());
    Handle held(CreateEventA(nullptr, TRUE, FALSE, eventName.c_str()));
    ASSERT_TRUE(held);
    // The child gets the quoted path and the event name, and it sets the event once it holds its
    // write.
    StartedProgram child = StartProcess(TestExeFolder() + "platform_write_child.exe", "\"" + path + "\" " + eventName);
    ASSERT_TRUE(child);
    const HANDLE either[] = {held.get(), child.get()};
    // Waits for either the event or the child's end; only the event, index 0, counts as success.
    ASSERT_EQ(WaitForMultipleObjects(2, either, FALSE, 60000), WAIT_OBJECT_0) << "the child never held its write";
    // TerminateProcess runs none of the child's own clean-up, so the removal checked below is left
    // to the system closing its handle.
    ASSERT_TRUE(TerminateProcess(child.get(), 1));
    ASSERT_EQ(WaitForSingleObject(child.get(), 30000), WAIT_OBJECT_0);
    // The system closes the child's handle; the file goes with it.
    EXPECT_TRUE(PumpMessagesUntil([&] { return !FileExists(path); }, 30000));
}
