#pragma once

// 32-byte aligned blocks for the vector library's own buffers (FFT records,
// work buffers, filter states). The heap address is kept in the 8 bytes just
// before the block.

#include <cstdint>

// A block of size bytes starting on a 32-byte boundary; null for a size below
// 1 or when the heap has no memory. Contents are not initialised.
void* YVecAlignedAlloc(std::int32_t size);
// Gives back a block from YVecAlignedAlloc; null does nothing.
void YVecAlignedFree(void* block);

// The allocation entries of levels 0 to 3 and of level 4.
void* YVecAlloc(std::int32_t size);
void* YVecAlloc_Avx(std::int32_t size);
void YVecFree(void* block);
void YVecFree_Avx(void* block);

// The pair of the given level: the code of a level allocates and releases through it.
void* YVecAllocAt(int level, std::int32_t size);
void YVecFreeAt(int level, void* block);
