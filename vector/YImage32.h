#pragma once

// Copy and fill of rectangles of 4-byte pixels. Pixels travel as bytes (no
// channel is interpreted) and every level writes exactly the same bytes; the
// levels differ in how rows are merged, how the destination is aligned and
// whether large areas go out with streaming (non-temporal) stores.
//
// An area is its first byte, a step (the signed distance in bytes from one row
// start to the next, which may exceed the row or be negative) and a size. The
// bytes between rows are never touched. Declarations only: the level units
// include this file.

#include "vector/YVecDispatch.h"

#include <cstdint>

// Width in pixels and height in rows, passed by value.
struct YImageSize
{
    std::int32_t width;
    std::int32_t height;
};

// Copies the area at src into the area at dst; the two must not overlap.
// -8 for a null pointer (src or dst, before the size is looked at), -6 for a
// width or height below 1; nothing is read or written then.
YVEC_DECLARE(YImageCopy32, YVEC_EVERY_LEVEL,
             (const std::uint8_t* src, std::int32_t srcStep, std::uint8_t* dst,
              std::int32_t dstStep, YImageSize size));
// Writes the 4 bytes at value, in their order, into every pixel of the area
// at dst. Statuses as for the copy (value, then dst, then the size).
YVEC_DECLARE(YImageSet32, YVEC_EVERY_LEVEL,
             (const std::uint8_t* value, std::uint8_t* dst, std::int32_t dstStep, YImageSize size));

// The routines behind levels 1 to 4, each built once in the unit of the lowest level it needs
// and serving the levels above it. Counts are whole pixels' bytes (multiples of 4).

// Level 1's copy of one run of count bytes, and the fill row of levels 1 to 4: count bytes at
// dst from the 32-byte pattern (the value 8 times), in phase with dst. With streaming the
// 64-byte blocks go out with non-temporal stores and one fence.
#define YImageRowBuilds YVEC_BUILDS(1)
YVEC_DECLARE_BUILDS(void, YImageCopyRow, YImageRowBuilds,
                    (const std::uint8_t* src, std::uint8_t* dst, std::uint64_t count,
                     bool streaming));
YVEC_DECLARE_BUILDS(void, YImageFillRow, YImageRowBuilds,
                    (const std::uint8_t* pattern, std::uint8_t* dst, std::uint64_t count,
                     bool streaming));
// The whole-area copy of levels 2 to 4 (rows merged when both steps equal the row); areas
// beyond the cache are streamed (YImageCopyAreaStreams).
#define YImageCopyAreaBuilds YVEC_BUILDS(2)
YVEC_DECLARE_BUILDS(void, YImageCopyArea, YImageCopyAreaBuilds,
                    (const std::uint8_t* src, std::int32_t srcStep, std::uint8_t* dst,
                     std::int32_t dstStep, std::int64_t rowBytes, std::int32_t height));

// Level 1 streams copies of more than 1 MiB.
inline constexpr std::uint64_t YImageCopyStreamAboveBytes_Sse3 = 1048576;
// Levels 2 to 4 ask for the cache size from 2 MiB on.
inline constexpr std::uint64_t YImageCopyAreaStreamMinBytes = 2097152;
// Fills ask for the cache size above 512 KiB only.
inline constexpr std::uint64_t YImageFillStreamAboveBytes = 524288;

// Whether the area copy of levels 2 to 4 streams total bytes, given the
// processor's leaf-2 cache size (-1 for none; only "GenuineIntel" processors
// report one): from 2 MiB on and at least half that cache.
bool YImageCopyAreaStreams(std::uint64_t total, std::int64_t cacheSize);
// The same decision with the processor's own cache size, asked for areas of
// 2 MiB and more only.
bool YImageCopyAreaStreams(std::uint64_t total);

// Whether the fill of levels 1 to 4 streams total bytes: above 512 KiB, and
// cacheSize (called for such areas only) answers 0 with a size not above
// total. Any other answer leaves streaming off.
bool YImageFillStreams(std::uint64_t total, std::int32_t (*cacheSize)(std::int32_t* size));
// The same decision with YCpuGetCacheSize, the largest cache of the processor.
bool YImageFillStreams(std::uint64_t total);
