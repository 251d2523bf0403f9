#pragma once

#include <cstdint>

#include "foundation/YProcessRandomStates.h"

// Restores the process-wide random states that a test changed; the second form sets them
// first.
class YRandomStatesScope
{
public:
    YRandomStatesScope()
        : state_(YProcessRandomStates::State()), seed_(YProcessRandomStates::SeedState())
    {
    }
    YRandomStatesScope(uint32_t state, uint64_t seed) : YRandomStatesScope()
    {
        YProcessRandomStates::SetStates(state, seed);
    }
    ~YRandomStatesScope() { YProcessRandomStates::SetStates(state_, seed_); }
    YRandomStatesScope(const YRandomStatesScope&) = delete;
    YRandomStatesScope& operator=(const YRandomStatesScope&) = delete;

private:
    uint32_t state_;
    uint64_t seed_;
};
