#include "vector/YVecStreaming.h"

namespace
{

// Count left after the 16-byte head that aligns a destination at dstMod16.
std::uint64_t AfterHead(std::uint64_t count, unsigned dstMod16)
{
    return dstMod16 == 0 ? count : count - (16 - dstMod16);
}

} // namespace

bool YVecZeroStreams(std::uint64_t count, unsigned dstMod16, std::int64_t cacheSize)
{
    if (count < 16)
    {
        return false;
    }
    const std::uint64_t n = AfterHead(count, dstMod16);
    return n >= YVecZeroStreamMinBytes && cacheSize != -1 && n >= std::uint64_t(cacheSize);
}

namespace
{

// The copy kernels reach their streaming test only with dst aligned and src
// unaligned after the head, or with dst aligned from the start; a source that
// the head aligns takes the aligned loop without a test.
bool ReachesCopyStreamTest(std::uint64_t count, unsigned srcMod16, unsigned dstMod16,
                           std::uint64_t minBytes, std::uint64_t* remaining)
{
    if (count < 64)
    {
        return false;
    }
    std::uint64_t n = count;
    if (dstMod16 != 0)
    {
        const unsigned k = 16 - dstMod16;
        n -= k;
        if (n < 64 || (srcMod16 + k) % 16 == 0)
        {
            return false;
        }
    }
    *remaining = n;
    return n >= minBytes;
}

} // namespace

bool YVecCopyStreams_Sse3(std::uint64_t count, unsigned srcMod16, unsigned dstMod16,
                          std::int64_t cacheSize, std::int32_t coresPerPackage)
{
    std::uint64_t n = 0;
    if (!ReachesCopyStreamTest(count, srcMod16, dstMod16, YVecCopyStreamMinBytes_Sse3, &n) ||
        cacheSize == -1)
    {
        return false;
    }
    const std::int32_t cores = coresPerPackage > 0 ? coresPerPackage : 1;
    return n >= std::uint64_t(cacheSize / cores / 2);
}

bool YVecCopyStreams_Ssse3(std::uint64_t count, unsigned srcMod16, unsigned dstMod16,
                           std::int64_t cacheSize)
{
    std::uint64_t n = 0;
    if (!ReachesCopyStreamTest(count, srcMod16, dstMod16, YVecCopyStreamMinBytes_Ssse3, &n) ||
        cacheSize == -1)
    {
        return false;
    }
    return n >= std::uint64_t(cacheSize / 2);
}

bool YVecFillStreams(std::uint64_t len, unsigned dstMod16, unsigned elementSize,
                     std::int64_t cacheSize)
{
    const unsigned half = elementSize / 2;
    std::uint64_t units = len;
    unsigned position = dstMod16;
    if (dstMod16 % elementSize != 0)
    {
        if (dstMod16 % half != 0 || len < 2)
        {
            return false; // written element by element
        }
        // Half-aligned: the units of the swapped pattern start half an
        // element on and number one less.
        units = len - 1;
        position = (dstMod16 + half) % 16;
    }
    if (units * elementSize <= YVecFillLargeBytes || cacheSize == -1)
    {
        return false;
    }
    const std::uint64_t head = position == 0 ? 0 : (16 - position) / elementSize;
    return units - head > std::uint64_t(cacheSize) / elementSize;
}
