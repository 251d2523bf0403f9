#pragma once

#include "dsp/filters/YProcessorFeatures.h"

// Sets YProcessorHasSSE for its lifetime, so that a test can run the plain-loop paths.
class YProcessorFlagScope
{
public:
    explicit YProcessorFlagScope(bool hasSse) : saved_(YProcessorHasSSE)
    {
        YProcessorHasSSE = hasSse;
    }
    ~YProcessorFlagScope() { YProcessorHasSSE = saved_; }
    YProcessorFlagScope(const YProcessorFlagScope&) = delete;
    YProcessorFlagScope& operator=(const YProcessorFlagScope&) = delete;

private:
    bool saved_;
};
