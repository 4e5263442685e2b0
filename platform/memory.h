#pragma once
// Raw heap blocks for the few places that need memory outside C++ containers.
// An allocation never answers null: a failure is fatal.

#include <cstddef>

void* AllocateBlock(std::size_t size);                    // zero-filled
void* ResizeBlock(void* block, std::size_t newSize);      // null block allocates; new bytes zero-filled
void FreeBlock(void* block) noexcept;                     // null is accepted
