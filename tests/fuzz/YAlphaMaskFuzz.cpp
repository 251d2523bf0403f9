// Alpha-mask files: whatever the bytes, the reader gives a mask of the
// header's size within the limits or a YException, and every pixel of what it
// made can be looked up; the shape of a mask it gives holds exactly the pixels
// at or above the threshold.

#include <cstdint>

#include "foundation/YException.h"
#include "gui/images/YAlphaMask.h"
#include "gui/win32/YWin32Region.h"
#include "tests/fuzz/support/YFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    uint8_t threshold = input.TakeByte();
    const uint8_t* file = input.Data();
    size_t fileSize = input.Size();
    YAlphaMask mask;
    bool loaded = true;
    try
    {
        mask.LoadFromMemory(file, input.Count());
    }
    catch (const YException&)
    {
        loaded = false;
    }
    Y_FUZZ_CHECK(mask.GetWidth() <= 16384 && mask.GetHeight() <= 16384);
    Y_FUZZ_CHECK(mask.GetTilesAcross() == (mask.GetWidth() + 15) / 16);
    Y_FUZZ_CHECK(mask.GetTilesDown() == (mask.GetHeight() + 15) / 16);
    if (int64_t(mask.GetWidth()) * mask.GetHeight() > 65536)
        return 0;
    // Every pixel of what was made, tiles read so far included, can be read.
    int64_t coverageSum = 0;
    for (int32_t y = 0; y < mask.GetHeight(); ++y)
    {
        for (int32_t x = 0; x < mask.GetWidth(); ++x)
            coverageSum += mask.GetCoverage(x, y);
    }
    Y_FUZZ_CHECK(coverageSum <= 255 * int64_t(mask.GetWidth()) * mask.GetHeight());
    if (!loaded)
        return 0;
    Y_FUZZ_CHECK(fileSize >= 24);
    Y_FUZZ_CHECK(uint32_t(mask.GetWidth()) ==
                 (file[0] | file[1] << 8 | file[2] << 16 | uint32_t(file[3]) << 24));

    YWin32Region region;
    YWin32Region::FromAlphaMask(mask, region, threshold);
    int64_t covered = 0;
    int32_t lastRow = -1, lastEnd = -1;
    for (const YAlphaMaskSpan& run : region.GetRuns())
    {
        Y_FUZZ_CHECK(run.first <= run.last && run.first >= 0 && run.last < mask.GetWidth());
        // Ordered, and never touching the run before (runs are maximal).
        Y_FUZZ_CHECK(run.y > lastRow || (run.y == lastRow && run.first > lastEnd + 1));
        for (int32_t x = run.first; x <= run.last; ++x)
            Y_FUZZ_CHECK(mask.GetCoverage(x, run.y) >= threshold);
        covered += run.last - run.first + 1;
        lastRow = run.y;
        lastEnd = run.last;
    }
    int64_t expected = 0;
    for (int32_t y = 0; y < mask.GetHeight(); ++y)
    {
        for (int32_t x = 0; x < mask.GetWidth(); ++x)
            expected += mask.GetCoverage(x, y) >= threshold;
    }
    Y_FUZZ_CHECK(covered == expected);
    return 0;
}
