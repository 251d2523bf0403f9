#pragma once

// The real FFT entries of each processor level, for the tests that run the transforms level by
// level.
#include "tests/vector/YVecTestHarness.h"
#include "vector/YFFTReal.h"
#include "vector/fft/YFFTRealTransform.h"

struct YFFTLevelEntries
{
    decltype(&YFFTRealInitAlloc_Sse2) initAlloc;
    decltype(&YFFTRealForward_Sse2) forward;
    decltype(&YFFTRealInverse_Sse2) inverse;
    decltype(&YFFTRealForwardOutOfPlace_Sse2) forwardOutOfPlace;
    decltype(&YFFTRealInverseOutOfPlace_Sse2) inverseOutOfPlace;
};

inline const YFFTLevelEntries YFFTEntriesOfLevel[5] = {
    {YFFTRealInitAlloc_Sse2, YFFTRealForward_Sse2, YFFTRealInverse_Sse2,
     YFFTRealForwardOutOfPlace_Sse2, YFFTRealInverseOutOfPlace_Sse2},
    {YFFTRealInitAlloc_Sse3, YFFTRealForward_Sse3, YFFTRealInverse_Sse3,
     YFFTRealForwardOutOfPlace_Sse3, YFFTRealInverseOutOfPlace_Sse3},
    {YFFTRealInitAlloc_Ssse3, YFFTRealForward_Ssse3, YFFTRealInverse_Ssse3,
     YFFTRealForwardOutOfPlace_Ssse3, YFFTRealInverseOutOfPlace_Ssse3},
    {YFFTRealInitAlloc_Sse41, YFFTRealForward_Sse41, YFFTRealInverse_Sse41,
     YFFTRealForwardOutOfPlace_Sse41, YFFTRealInverseOutOfPlace_Sse41},
    {YFFTRealInitAlloc_Avx, YFFTRealForward_Avx, YFFTRealInverse_Avx, YFFTRealForwardOutOfPlace_Avx,
     YFFTRealInverseOutOfPlace_Avx},
};

// The largest order a level runs on its own records; larger ones run on level-0 records.
inline int YFFTLastOwnOrder(int level)
{
    static const int last[5] = {27, 17, 18, 18, 18};
    return last[level];
}

// Calls body(level) for the levels 1 to 4 (the vector kernels) that the processor has.
template <typename Body> void YFFTForEachVectorLevel(Body&& body)
{
    YVecForEachLevel(
        [&](int level)
        {
            if (level >= 1)
            {
                body(level);
            }
        });
}

// Calls body(level) for the levels 1 to 3 (the quad-split kernels) that the processor has.
template <typename Body> void YFFTForEachQuadLevel(Body&& body)
{
    YVecForEachLevel(
        [&](int level)
        {
            if (level >= 1 && level <= 3)
            {
                body(level);
            }
        });
}
