#pragma once

#include "dsp/filters/YProcessorFeatures.h"

// Sets a processor feature flag (YProcessorHasSSE unless named) for its lifetime, so that a
// test can run the plain-loop paths.
class YProcessorFlagScope
{
public:
    explicit YProcessorFlagScope(bool value, bool& flag = YProcessorHasSSE)
        : flag_(flag), saved_(flag)
    {
        flag_ = value;
    }
    ~YProcessorFlagScope() { flag_ = saved_; }
    YProcessorFlagScope(const YProcessorFlagScope&) = delete;
    YProcessorFlagScope& operator=(const YProcessorFlagScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};
