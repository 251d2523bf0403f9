// The set-up routines and the creating, tap-setting and freeing entries of the
// IIR filters of one level: the shared set-up (vector/iir/YIIRSetup.h) with
// this level, and the delay line filled by this level's copy and zero.

#include "vector/YVecMemory.h"
#include "vector/iir/YIIRFilter.h"
#include "vector/iir/YIIRKernels.h"
#include "vector/iir/YIIRSetup.h"

int YVEC_ENTRY(YIIRFloatSetTapsBiquad)(const float* taps, YIIRState* state)
{
    return YIIRSetTapsBiquad(YVEC_LEVEL, taps, state);
}

int YVEC_ENTRY(YIIRDoubleSetTapsBiquad)(const double* taps, YIIRState* state)
{
    return YIIRSetTapsBiquad(YVEC_LEVEL, taps, state);
}

int YVEC_ENTRY(YIIRFloatInitDelayLine)(YIIRState* state, const float* delayLine)
{
    float* d = static_cast<float*>(state->delayLine);
    if (delayLine)
    {
        YVEC_ENTRY(YVecCopy)(delayLine, d, state->order);
    }
    else
    {
        YVEC_ENTRY(YVecZero)(d, state->order);
    }
    return YVecOk;
}

#if YVEC_BUILDS_HERE(YIIRStateSizeBuilds)

int YVEC_ENTRY(YIIRFloatBiquadStateSize)(int numSections, std::int64_t* size, std::uint32_t id)
{
    *size = YIIRFloatStateSize(YVEC_LEVEL, numSections, id);
    return YVecOk;
}

int YVEC_ENTRY(YIIRDoubleBiquadStateSize)(int numSections, std::int64_t* size, std::uint32_t id)
{
    *size = YIIRDoubleStateSize(YVEC_LEVEL, numSections, id);
    return YVecOk;
}

#endif

int YVEC_ENTRY(YIIRFloatBuildBiquadState)(YIIRState** out, const float* taps, int numSections,
                                          const float* delayLine, void* block, std::uint32_t id)
{
    return YIIRBuildBiquadState(YVEC_LEVEL, out, taps, numSections, delayLine, block, id);
}

int YVEC_ENTRY(YIIRDoubleBuildBiquadState)(YIIRState** out, const double* taps, int numSections,
                                           const double* delayLine, void* block, std::uint32_t id)
{
    return YIIRBuildBiquadState(YVEC_LEVEL, out, taps, numSections, delayLine, block, id);
}

int YVEC_ENTRY(YIIRFloatAllocBiquad)(YIIRState** out, const float* taps, int numSections,
                                     const float* delayLine, std::uint32_t id)
{
    return YIIRAllocBiquad(YVEC_LEVEL, out, taps, numSections, delayLine, id);
}

int YVEC_ENTRY(YIIRDoubleAllocBiquad)(YIIRState** out, const double* taps, int numSections,
                                      const double* delayLine, std::uint32_t id)
{
    return YIIRAllocBiquad(YVEC_LEVEL, out, taps, numSections, delayLine, id);
}

YVecStatus YVEC_ENTRY(YIIRFloatInitAllocBiquad)(YIIRState** out, const float* taps, int numSections,
                                                const float* delayLine)
{
    if (!out || !taps)
    {
        return YVecErrNullPointer;
    }
    if (numSections < 1)
    {
        return YVecErrBadSectionCount;
    }
    return YVEC_ENTRY(YIIRFloatAllocBiquad)(out, taps, numSections, delayLine, kYIIRFloatBiquadId);
}

YVecStatus YVEC_ENTRY(YIIRDoubleInitAllocBiquad)(YIIRState** out, const double* taps,
                                                 int numSections, const double* delayLine)
{
    if (!out || !taps)
    {
        return YVecErrNullPointer;
    }
    if (numSections < 1)
    {
        return YVecErrBadSectionCount;
    }
    return YVEC_ENTRY(YIIRDoubleAllocBiquad)(out, taps, numSections, delayLine,
                                             kYIIRDoubleBiquadId);
}

YVecStatus YVEC_ENTRY(YIIRFloatSetTaps)(const float* taps, YIIRState* state)
{
    if (!taps || !state)
    {
        return YVecErrNullPointer;
    }
    if (state->id != kYIIRFloatBiquadId)
    {
        return YVecErrWrongContext;
    }
    return YVEC_ENTRY(YIIRFloatSetTapsBiquad)(taps, state);
}

YVecStatus YVEC_ENTRY(YIIRDoubleSetTaps)(const double* taps, YIIRState* state)
{
    if (!taps || !state)
    {
        return YVecErrNullPointer;
    }
    if (state->id != kYIIRDoubleBiquadId)
    {
        return YVecErrWrongContext;
    }
    return YVEC_ENTRY(YIIRDoubleSetTapsBiquad)(taps, state);
}

#if YVEC_BUILDS_HERE(YIIRFreeBuilds)

YVecStatus YVEC_ENTRY(YIIRFloatFree)(YIIRState* state)
{
    return YIIRFreeState(YVEC_LEVEL, state, kYIIRFloatBiquadId, kYIIRFloatBiquadId);
}

YVecStatus YVEC_ENTRY(YIIRDoubleFree)(YIIRState* state)
{
    return YIIRFreeState(YVEC_LEVEL, state, kYIIRDoubleBiquadId, kYIIRDoubleBiquadId);
}

YVecStatus YVEC_ENTRY(YIIRFreeII13)(YIIRState* state)
{
    return YIIRFreeState(YVEC_LEVEL, state, kYIIRII13Id, kYIIRII14Id);
}

#endif
