/*
 * Wrappers over the process heap that zero new memory and end the program through FatalError
 * instead of answering null. A size of 0 allocates 1 byte, so even an empty request gets a real,
 * freeable block.
 */
#include "platform/memory.h"

#include <windows.h>

#include "platform/fatal_error.h"

namespace {
[[noreturn]] void OutOfMemory() { FatalError("内存不足，程序无法继续运行。"); }
}  // namespace

void* AllocateBlock(std::size_t size) {
    void* block = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size ? size : 1);
    if (!block) OutOfMemory();
    return block;
}

void* ResizeBlock(void* block, std::size_t newSize) {
    if (!block) return AllocateBlock(newSize);
    // HEAP_ZERO_MEMORY zeroes the bytes added when the block grows.
    void* moved = HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, block, newSize ? newSize : 1);
    if (!moved) OutOfMemory();
    return moved;
}

void FreeBlock(void* block) noexcept {
    if (block) HeapFree(GetProcessHeap(), 0, block);
}
