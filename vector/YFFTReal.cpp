/*
 * Defines the public entries of the real FFT as stubs: each indexes its own slot table, fixed at
 * compile time, with YVecLevel and returns the status of the build it reaches. Arguments pass
 * through unchecked, so null pointers and dead records are for the builds to report.
 */
#include "vector/YFFTReal.h"

YVEC_DISPATCH(YFFTRealInitAlloc, (YFFTRealSpec * *out, int order, int flag, int hint),
              (out, order, flag, hint));
// Builds start at 0, 2 and 4 here, so level 3 lands on the level-2 entry.
YVEC_DISPATCH(YFFTRealGetBufferSize, (const YFFTRealSpec* spec, int* size), (spec, size));
YVEC_DISPATCH(YFFTRealForward, (float* srcDst, const YFFTRealSpec* spec, std::uint8_t* work),
              (srcDst, spec, work));
YVEC_DISPATCH(YFFTRealInverse, (float* srcDst, const YFFTRealSpec* spec, std::uint8_t* work),
              (srcDst, spec, work));
YVEC_DISPATCH(YFFTRealForwardWindowed,
              (const float* src, const float* window, float* dst, const float* factors,
               float offset, const YFFTRealSpec* spec, std::uint8_t* work),
              (src, window, dst, factors, offset, spec, work));
YVEC_DISPATCH(YFFTRealInverseAdd,
              (float* spectrum, const float* factors, float offset, float factor,
               float* accumulator, const YFFTRealSpec* spec, std::uint8_t* work),
              (spectrum, factors, offset, factor, accumulator, spec, work));
YVEC_DISPATCH(YFFTRealFree, (YFFTRealSpec * spec), (spec));
