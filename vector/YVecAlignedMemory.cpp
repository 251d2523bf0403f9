/*
 * Carves 32-byte aligned blocks out of larger heap requests and recovers the heap address on
 * release. Both directions go through the hooks, so a block must be released by a hook that
 * matches the one that allocated it.
 */
#include "vector/YVecAlignedMemory.h"

#include "vector/YVecAllocationHooks.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

// The malloc pointer below fits the hook's type only if both integer types are the same.
static_assert(std::is_same_v<std::uint64_t, std::size_t>, "byte counts are 64-bit");

void* (*YVecAllocationHook)(std::uint64_t byteCount) = &std::malloc;
void (*YVecReleaseHook)(void* memory) = &std::free;

namespace
{

// Room for the 8-byte heap address plus the largest gap to a 32-byte boundary.
constexpr std::uint64_t Overhead = 40;

} // namespace

void* YVecAlignedAlloc(std::int32_t size)
{
    if (size < 1)
    {
        return nullptr;
    }
    // Widened before the addition, so sizes near the 32-bit maximum cannot overflow.
    void* raw = YVecAllocationHook(std::uint64_t(size) + Overhead);
    if (!raw)
    {
        return nullptr;
    }
    // 39 is 8 + 31: at least 8 bytes stay free below the block and at most 39 are skipped. Raw
    // 0x1018 gives 0x1020, raw 0x1019 gives 0x1040.
    const std::uintptr_t block = (reinterpret_cast<std::uintptr_t>(raw) + 39) & ~std::uintptr_t(31);
    unsigned char* result = reinterpret_cast<unsigned char*>(block);
    std::memcpy(result - sizeof raw, &raw, sizeof raw);
    return result;
}

void YVecAlignedFree(void* block)
{
    if (!block)
    {
        return;
    }
    void* raw = nullptr;
    std::memcpy(&raw, static_cast<unsigned char*>(block) - sizeof raw, sizeof raw);
    YVecReleaseHook(raw);
}

void* YVecAlloc(std::int32_t size)
{
    return size < 1 ? nullptr : YVecAlignedAlloc(size);
}

void* YVecAlloc_Avx(std::int32_t size)
{
    return YVecAlloc(size);
}

void YVecFree(void* block)
{
    YVecAlignedFree(block);
}

void YVecFree_Avx(void* block)
{
    YVecFree(block);
}

void* YVecAllocAt(int level, std::int32_t size)
{
    return level == 4 ? YVecAlloc_Avx(size) : YVecAlloc(size);
}

void YVecFreeAt(int level, void* block)
{
    if (level == 4)
    {
        YVecFree_Avx(block);
    }
    else
    {
        YVecFree(block);
    }
}
