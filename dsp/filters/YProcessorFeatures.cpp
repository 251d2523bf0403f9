#include "dsp/filters/YProcessorFeatures.h"

#include "vector/YCpu.h"

bool YProcessorHasSSE = true;
bool YProcessorHasSSE2 = true;
bool YProcessorHasSSE3 = false;
bool YProcessorHasSSSE3 = false;
bool YProcessorHasSSE41 = false;
bool YProcessorHasSSE42 = false;

uint32_t YCpuidLeaf1Ecx()
{
    uint32_t regs[4];
    YCpuQueryLeaf(regs, 1, 0);
    return regs[2];
}

uint32_t YCpuidLeaf1Edx()
{
    uint32_t regs[4];
    YCpuQueryLeaf(regs, 1, 0);
    return regs[3];
}

void YSetProcessorFeatureFlags(uint64_t featureMask)
{
    YProcessorHasSSE = (featureMask & YCpuFeatureSse) != 0;
    YProcessorHasSSE2 = (featureMask & YCpuFeatureSse2) != 0;
    YProcessorHasSSE3 = (featureMask & YCpuFeatureSse3) != 0;
    YProcessorHasSSSE3 = (featureMask & YCpuFeatureSsse3) != 0;
    YProcessorHasSSE41 = (featureMask & YCpuFeatureSse41) != 0;
    YProcessorHasSSE42 = (featureMask & YCpuFeatureSse42) != 0;
}

namespace
{

// Runs while the library loads, before any entry call. The flags are defined in this unit,
// so every user of them links it, and with it this constructor.
__attribute__((constructor)) void YSetProcessorFeatureFlagsAtLoad()
{
    uint64_t mask = 0;
    if (YCpuGetFeatureMask(&mask))
    {
        YSetProcessorFeatureFlags(mask);
    }
}

} // namespace
