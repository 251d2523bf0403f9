// Conversions of unsigned 16-bit and 8-bit integers to float and of int32 to double, beside the
// integer-to-float kernels of levels 1-4: one conversion per element, the same traversal.

#include "vector/companions/YVecCompanions.h"
#include "vector/kernels/YVecWidenLanes.h"

namespace YVEC_NS
{

#if YVEC_BUILDS_HERE(YVecCompanionBuilds)

void YVecConvertUInt16ToFloatKernel(const std::uint16_t* src, float* dst, int len)
{
    YVecMap<kYVecWidenShape<8>, 2, 4>(YVecIntLanes(
                                          [](__m128i v)
                                          {
                                              const __m128i wide =
                                                  _mm_unpacklo_epi16(v, _mm_setzero_si128());
                                              return _mm_castps_si128(_mm_cvtepi32_ps(wide));
                                          }),
                                      len, dst, src);
}

void YVecConvertInt8ToFloatKernel(const std::int8_t* src, float* dst, int len)
{
    YVecMap<kYVecWidenShape<16>, 1, 4>(
        YVecIntLanes([](__m128i v) { return _mm_castps_si128(_mm_cvtepi32_ps(YVecWidenInt8(v))); }),
        len, dst, src);
}

void YVecConvertUInt8ToFloatKernel(const std::uint8_t* src, float* dst, int len)
{
    YVecMap<kYVecWidenShape<16>, 1, 4>(YVecIntLanes(
                                           [](__m128i v)
                                           {
                                               const __m128i zero = _mm_setzero_si128();
                                               const __m128i wide = _mm_unpacklo_epi16(
                                                   _mm_unpacklo_epi8(v, zero), zero);
                                               return _mm_castps_si128(_mm_cvtepi32_ps(wide));
                                           }),
                                       len, dst, src);
}

void YVecConvertInt32ToDoubleKernel(const std::int32_t* src, double* dst, int len)
{
    YVecMap<kYVecWidenShape<4>, 4, 8>(
        YVecIntLanes([](__m128i v) { return _mm_castpd_si128(_mm_cvtepi32_pd(v)); }), len, dst,
        src);
}

#endif

} // namespace YVEC_NS
