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
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
                          !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (readOnly) {
        const DWORD writable = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
        SetFileAttributesA(path.c_str(), writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL);
    }
    if (DeleteFileA(path.c_str())) return true;
    if (readOnly) SetFileAttributesA(path.c_str(), attributes);
    return false;
}

Bytes ReadFileBytes(const Text& path) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    LARGE_INTEGER size{};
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
    bytes.resize(total);
    return bytes;
}

namespace {

// Files are written and compared a chunk at a time.
constexpr std::size_t kChunkBytes = 1u << 20;

std::atomic<WriteChunkHook> writeChunkHook{nullptr};

bool MarkForDeletionOnClose(const FileHandle& file, bool marked) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = marked ? TRUE : FALSE;
    return SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

bool WriteAllChunks(const FileHandle& file, const Text& path, ByteView bytes, const StopRequest* stop) {
    std::size_t total = 0;
    for (;;) {
        if (const WriteChunkHook hook = writeChunkHook.load()) hook(path, total);
        if (total == bytes.size()) return true;
        if (stop != nullptr && stop->Requested()) return false;
        DWORD done = 0;
        const DWORD chunk = static_cast<DWORD>(std::min(bytes.size() - total, kChunkBytes));
        if (!WriteFile(file.get(), bytes.data() + total, chunk, &done, nullptr) || done == 0) return false;
        total += done;
    }
}

FileTime ToFileTime(const FILETIME& time) {
    return (static_cast<FileTime>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

bool WriteFileBytes(const Text& path, ByteView bytes, const StopRequest* stop) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
    if (!file) return false;
    // Marked through the handle, so no other file put at the path meanwhile is taken. Where the
    // mark cannot be set, a failed write still deletes the file by its path once closed.
    const bool marked = MarkForDeletionOnClose(file, true);
    const bool whole = WriteAllChunks(file, path, bytes, stop) && FlushFileBuffers(file.get()) &&
                       (!marked || MarkForDeletionOnClose(file, false));
    file.reset();
    if (!whole && !marked) DeleteFileA(path.c_str());
    return whole;
}

FileHandle HoldFileWithBytes(const Text& path, ByteView expected) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || static_cast<ULONGLONG>(size.QuadPart) != expected.size()) return {};
    Bytes chunk(std::min(expected.size(), kChunkBytes));
    std::size_t total = 0;
    while (total < expected.size()) {
        DWORD done = 0;
        const DWORD want = static_cast<DWORD>(std::min(chunk.size(), expected.size() - total));
        if (!ReadFile(file.get(), chunk.data(), want, &done, nullptr) || done == 0) return {};
        if (std::memcmp(chunk.data(), expected.data() + total, done) != 0) return {};
        total += done;
    }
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

void SetWriteChunkHook(WriteChunkHook hook) noexcept { writeChunkHook.store(hook); }
