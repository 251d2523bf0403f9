/*
 * Dispatches the copy and fill of 4-byte pixels by processor level and decides when an area is
 * large enough for streaming stores. Each decision has a form that is given the cache size, or a
 * function to ask for it, and a form that supplies the processor's own. The size of the area is
 * tested first, so small areas cost no cache query.
 */
#include "vector/YImage32.h"

#include "vector/YCpu.h"
#include "vector/YVecStreaming.h"

YVEC_DISPATCH(YImageCopy32,
              (const std::uint8_t* src, std::int32_t srcStep, std::uint8_t* dst,
               std::int32_t dstStep, YImageSize size),
              (src, srcStep, dst, dstStep, size));
YVEC_DISPATCH(YImageSet32,
              (const std::uint8_t* value, std::uint8_t* dst, std::int32_t dstStep, YImageSize size),
              (value, dst, dstStep, size));

bool YImageCopyAreaStreams(std::uint64_t total, std::int64_t cacheSize)
{
    // Without the test for a positive size, a cache size of 0 would stream everything from 2 MiB
    // on. An 8 MiB cache sets the bar at 4 MiB: 3 MiB stays off, 4 MiB streams.
    return total >= YImageCopyAreaStreamMinBytes && cacheSize > 0 &&
           total >= std::uint64_t(cacheSize >> 1);
}

bool YImageCopyAreaStreams(std::uint64_t total)
{
    // The leaf-2 answer of the processor is worked out once per process by
    // YCpuGetStreamingInfo: each identification query traps to the
    // hypervisor under virtualisation.
    return total >= YImageCopyAreaStreamMinBytes &&
           YImageCopyAreaStreams(total, YCpuGetStreamingInfo().cacheSize);
}

bool YImageFillStreams(std::uint64_t total, std::int32_t (*cacheSize)(std::int32_t* size))
{
    if (total <= YImageFillStreamAboveBytes)
    {
        return false;
    }
    std::int32_t size = 0;
    // A negative size would widen to a huge unsigned bar and so keep streaming off.
    return cacheSize(&size) == 0 && total >= std::uint64_t(std::int64_t(size));
}

bool YImageFillStreams(std::uint64_t total)
{
    return YImageFillStreams(total, YCpuGetCacheSize);
}
