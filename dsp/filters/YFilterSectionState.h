#pragma once

#include <cstdint>

#include "vector/iir/YIIRState.h"

// The IIR states through which one signal path runs one section of a filter list. Kept
// apart from the coefficients so that one list can drive several paths (channels, the two
// directions of the upsampler). Each state records the change count of the section taps it
// holds; a count of -1 means none was recorded yet. The section lists use the double-tap
// state only; the other two belong to the float-tap users and are released here all the
// same.
struct YFilterSectionState
{
    int32_t floatChangeCount = -1;
    YIIRFloatState* floatState = nullptr;
    int32_t ii13ChangeCount = -1;
    YIIRState* ii13State = nullptr;
    int32_t doubleChangeCount = -1;
    YIIRDoubleState* doubleState = nullptr;
    uint64_t reserved[4] = {};

    YFilterSectionState() = default;
    ~YFilterSectionState();
    YFilterSectionState(const YFilterSectionState&) = delete;
    YFilterSectionState& operator=(const YFilterSectionState&) = delete;

    // Frees each present state with its own release operation and clears the pointers and
    // the reserved words; the counts stay as they are. The next block then starts from a
    // zero delay line.
    void Reset();
    // Zeros the delay lines of the float-tap and the double-tap state, keeping the states and
    // their taps, as the start of a new stream without a new allocation.
    void ClearHistory();
};
