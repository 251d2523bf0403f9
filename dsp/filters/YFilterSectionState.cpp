/*
 * Releases or zeros the filter memory that one signal path keeps for one section.
 */
#include "dsp/filters/YFilterSectionState.h"

#include "vector/YVecMemory.h"
#include "vector/iir/YIIRFilter.h"

YFilterSectionState::~YFilterSectionState()
{
    Reset();
}

// Each pointer is set to null after its release, so the destructor can follow an explicit Reset
// without freeing twice.
void YFilterSectionState::Reset()
{
    if (floatState)
    {
        YIIRFloatFree(floatState);
        floatState = nullptr;
    }
    if (ii13State)
    {
        YIIRFreeII13(ii13State);
        ii13State = nullptr;
    }
    if (doubleState)
    {
        YIIRDoubleFree(doubleState);
        doubleState = nullptr;
    }
    for (uint64_t& word : reserved)
    {
        word = 0;
    }
}

void YFilterSectionState::ClearHistory()
{
    if (floatState)
    {
        YVecZero(static_cast<float*>(floatState->delayLine), floatState->order);
    }
    if (doubleState)
    {
        YVecZeroDouble(static_cast<double*>(doubleState->delayLine), doubleState->order);
    }
}
