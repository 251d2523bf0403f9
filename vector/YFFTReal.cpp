#include "vector/YFFTReal.h"

YVEC_DISPATCH(YFFTRealInitAlloc, (YFFTRealSpec * *out, int order, int flag, int hint),
              (out, order, flag, hint));
YVEC_DISPATCH_TABLE(YFFTRealGetBufferSize, (const YFFTRealSpec* spec, int* size), (spec, size),
                    {YFFTRealGetBufferSize_Sse2, YFFTRealGetBufferSize_Sse2,
                     YFFTRealGetBufferSize_Ssse3, YFFTRealGetBufferSize_Ssse3,
                     YFFTRealGetBufferSize_Avx});
YVEC_DISPATCH(YFFTRealForward, (float* srcDst, const YFFTRealSpec* spec, std::uint8_t* work),
              (srcDst, spec, work));
YVEC_DISPATCH(YFFTRealInverse, (float* srcDst, const YFFTRealSpec* spec, std::uint8_t* work),
              (srcDst, spec, work));
YVEC_DISPATCH_TABLE(YFFTRealFree, (YFFTRealSpec * spec), (spec),
                    {YFFTRealFree_Sse2, YFFTRealFree_Sse2, YFFTRealFree_Sse2, YFFTRealFree_Sse2,
                     YFFTRealFree_Avx});
