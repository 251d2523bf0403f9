#include "vector/YFFTReal.h"

// Until the kernels of levels 1 to 4 exist for every order, those levels run the level-0
// transform, set-up included.
YVEC_DISPATCH_TABLE(YFFTRealInitAlloc, (YFFTRealSpec * *out, int order, int flag, int hint),
                    (out, order, flag, hint),
                    {YFFTRealInitAlloc_Sse2, YFFTRealInitAlloc_Sse2, YFFTRealInitAlloc_Sse2,
                     YFFTRealInitAlloc_Sse2, YFFTRealInitAlloc_Sse2});
YVEC_DISPATCH_TABLE(YFFTRealGetBufferSize, (const YFFTRealSpec* spec, int* size), (spec, size),
                    {YFFTRealGetBufferSize_Sse2, YFFTRealGetBufferSize_Sse2,
                     YFFTRealGetBufferSize_Ssse3, YFFTRealGetBufferSize_Ssse3,
                     YFFTRealGetBufferSize_Avx});
YVEC_DISPATCH_TABLE(YFFTRealForward, (float* srcDst, const YFFTRealSpec* spec, std::uint8_t* work),
                    (srcDst, spec, work),
                    {YFFTRealForward_Sse2, YFFTRealForward_Sse2, YFFTRealForward_Sse2,
                     YFFTRealForward_Sse2, YFFTRealForward_Sse2});
YVEC_DISPATCH_TABLE(YFFTRealInverse, (float* srcDst, const YFFTRealSpec* spec, std::uint8_t* work),
                    (srcDst, spec, work),
                    {YFFTRealInverse_Sse2, YFFTRealInverse_Sse2, YFFTRealInverse_Sse2,
                     YFFTRealInverse_Sse2, YFFTRealInverse_Sse2});
YVEC_DISPATCH_TABLE(YFFTRealFree, (YFFTRealSpec * spec), (spec),
                    {YFFTRealFree_Sse2, YFFTRealFree_Sse2, YFFTRealFree_Sse2, YFFTRealFree_Sse2,
                     YFFTRealFree_Avx});
