#include "vector/YVecDispatch.h"

#include "vector/YCpu.h"

std::int32_t YVecLevel = 0;

YVecStatus YVecInitDispatch()
{
    std::int32_t level = 0;
    const YVecStatus status = YCpuSelectLevelFor(YCpuHardware(), &level);
    YVecLevel = level;
    return status;
}

namespace
{

// Chooses the level while the library loads, before any other thread can call
// in. It lives in the unit that defines YVecLevel: every dispatch stub refers
// to YVecLevel, so this unit (and with it the constructor) is always linked.
// The vendor warning is of no consequence here. The streaming facts are
// worked out here too, so that the first large zero, copy or fill (on the
// audio thread, say) neither queries the processor nor waits on a guard.
__attribute__((constructor)) void YVecSelectLevelAtLoad()
{
    (void)YVecInitDispatch();
    (void)YCpuGetStreamingInfo();
}

} // namespace
