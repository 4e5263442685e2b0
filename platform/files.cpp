/*
 * File helpers over the ANSI Win32 calls. Writing and comparing both go through ForEachChunk,
 * which calls the process-wide test hook, checks the stop request and advances by whatever the
 * step lambda took, at most one megabyte per step. WriteFileBytes keeps its file marked
 * delete-on-close until the data is flushed, and HoldFileWithBytes hands back an open handle only
 * after every byte matched. File times are packed from FILETIME's two halves into one 64-bit
 * count.
 */
#include "platform/files.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/handle.h"

bool FileExists(const Text& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const Text& path) {
    // DeleteFileA refuses a read-only file: a left-over result file would otherwise stay and be
    // read as new.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // Folders are excluded, so the read-only attribute is only ever cleared on a file.
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
                          !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (readOnly) {
        const DWORD writable = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
        // Where clearing READONLY leaves no attribute at all, FILE_ATTRIBUTE_NORMAL is set
        // instead.
        SetFileAttributesA(path.c_str(), writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL);
    }
    if (DeleteFileA(path.c_str())) return true;
    // On failure the read-only mark is put back, so the file is left as it was found.
    if (readOnly) SetFileAttributesA(path.c_str(), attributes);
    return false;
}

Bytes ReadFileBytes(const Text& path) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    LARGE_INTEGER size{};
    // A file over 0x7FFFFFFF bytes is refused with an empty result, which keeps every read length
    // within a DWORD.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF) return {};
    Bytes bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD done = 0;
    std::size_t total = 0;
    while (total < bytes.size()) {
        if (!ReadFile(file.get(), bytes.data() + total, static_cast<DWORD>(bytes.size() - total), &done, nullptr) ||
            done == 0)
            break;
        total += done;
    }
    // A failed or empty read ends the loop early; the resize keeps only the bytes actually read,
    // so a file that shrank meanwhile yields fewer bytes.
    bytes.resize(total);
    return bytes;
}

namespace {

// Files are written and compared a chunk at a time.
constexpr std::size_t kChunkBytes = 1u << 20;

// Atomic, so the hook can be set from one thread while another thread walks chunks.
std::atomic<FileChunkHook> fileChunkHook{nullptr};

bool MarkForDeletionOnClose(const FileHandle& file, bool marked) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = marked ? TRUE : FALSE;
    return SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

// Walks `size` bytes a chunk at a time: the test hook, then the stop, then `step(offset, length)`,
// which answers how many bytes it took (0 ends the walk). True when every byte was taken.
template <class Step>
bool ForEachChunk(ChunkStep kind, const Text& path, std::size_t size, const StopRequest* stop, Step step) {
    std::size_t done = 0;
    for (;;) {
        // The hook runs before each chunk and once more when done equals size. For 2.5 MiB it sees
        // 0, 1 MiB, 2 MiB and 2.5 MiB, and the steps take 1 MiB, 1 MiB and 0.5 MiB.
        if (const FileChunkHook hook = fileChunkHook.load()) hook(kind, path, done);
        if (done == size) return true;
        if (stop != nullptr && stop->Requested()) return false;
        const std::size_t taken = step(done, std::min(size - done, kChunkBytes));
        // A step that took nothing, such as a failed write or a mismatch, ends the walk with
        // false; a partial step just moves the next chunk's offset.
        if (taken == 0) return false;
        done += taken;
    }
}

FileTime ToFileTime(const FILETIME& time) {
    return (static_cast<FileTime>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

bool WriteFileBytes(const Text& path, ByteView bytes, const StopRequest* stop) {
    // Share mode 0 keeps others out during the write; DELETE access is what lets the disposition
    // be set through the handle.
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
    if (!file) return false;
    // Marked through the handle, so no other file put at the path meanwhile is taken. Where the
    // mark cannot be set, a failed write still deletes the file by its path once closed.
    const bool marked = MarkForDeletionOnClose(file, true);
    const auto writeChunk = [&](std::size_t offset, std::size_t length) -> std::size_t {
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data() + offset, static_cast<DWORD>(length), &written, nullptr)) return 0;
        return written;
    };
    const bool whole = ForEachChunk(ChunkStep::Write, path, bytes.size(), stop, writeChunk) &&
                       FlushFileBuffers(file.get()) && (!marked || MarkForDeletionOnClose(file, false));
    // Closing here makes the delete-on-close happen before the path fallback below and before the
    // caller sees the result.
    file.reset();
    if (!whole && !marked) DeleteFileA(path.c_str());
    return whole;
}

FileHandle HoldFileWithBytes(const Text& path, ByteView expected, const StopRequest* stop) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    LARGE_INTEGER size{};
    // The size is compared first, so a file of another length is refused without reading any
    // bytes.
    if (!GetFileSizeEx(file.get(), &size) || static_cast<ULONGLONG>(size.QuadPart) != expected.size()) return {};
    Bytes chunk(std::min(expected.size(), kChunkBytes));
    const auto compareChunk = [&](std::size_t offset, std::size_t length) -> std::size_t {
        DWORD read = 0;
        if (!ReadFile(file.get(), chunk.data(), static_cast<DWORD>(length), &read, nullptr)) return 0;
        // Only the `read` bytes are compared; a zero-byte read returns 0 and so counts as a
        // mismatch.
        return std::memcmp(chunk.data(), expected.data() + offset, read) == 0 ? read : 0;
    };
    const bool same = ForEachChunk(ChunkStep::Compare, path, expected.size(), stop, compareChunk);
    if (!same) return {};
    // The handle is returned still open, which keeps the read-only sharing in force for as long as
    // the caller holds it.
    return file;
}

FileTime CurrentFileTime() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return ToFileTime(now);
}

std::optional<FileTime> LastWriteTime(const Text& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return ToFileTime(data.ftLastWriteTime);
}

void SetFileChunkHook(FileChunkHook hook) noexcept { fileChunkHook.store(hook); }
