/*
 * KernelHandle owns one HANDLE and takes from Traits the value meaning "none":
 * INVALID_HANDLE_VALUE for files, null for the others. Both that value and null count as empty, so
 * neither is ever passed to CloseHandle. A move leaves the source holding the invalid value, reset
 * closes the old handle before taking the new one, and release gives the handle up without closing
 * it.
 */
#pragma once
// Owners of kernel handles: move-only, closed once.
#include <windows.h>

#include <utility>

template <class Traits>
class KernelHandle {
    static HANDLE InvalidValue() noexcept { return Traits::Invalid(); }

public:
    KernelHandle() noexcept = default;
    explicit KernelHandle(HANDLE handle) noexcept : handle_(handle) {}
    KernelHandle(KernelHandle&& other) noexcept : handle_(std::exchange(other.handle_, InvalidValue())) {}
    KernelHandle& operator=(KernelHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, InvalidValue()));
        return *this;
    }
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;
    ~KernelHandle() { reset(); }

    HANDLE get() const noexcept { return handle_; }
    HANDLE release() noexcept { return std::exchange(handle_, InvalidValue()); }
    void reset(HANDLE handle = InvalidValue()) noexcept {
        if (handle_ != InvalidValue() && handle_ != nullptr) CloseHandle(handle_);
        handle_ = handle;
    }
    explicit operator bool() const noexcept { return handle_ != InvalidValue() && handle_ != nullptr; }

private:
    HANDLE handle_ = InvalidValue();
};

// CreateFile answers INVALID_HANDLE_VALUE on failure; processes, threads and events answer null.
struct FileHandleTraits {
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
};
struct NullHandleTraits {
    static HANDLE Invalid() noexcept { return nullptr; }
};
using FileHandle = KernelHandle<FileHandleTraits>;
using Handle = KernelHandle<NullHandleTraits>;
