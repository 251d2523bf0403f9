// Integer-to-float conversion kernels and entries, one conversion per element, so every path
// gives the same bits. Level 0 converts four elements at a time, then one by one; levels 1-4
// peel to the destination's 16-byte boundary, run whole blocks and halve the tail.

#include "vector/YVecConvert.h"
#include "vector/kernels/YVecElementwise.h"

namespace YVEC_NS
{
namespace
{

template <int Block>
constexpr YVecShape kYVecWidenShape = YVEC_LEVEL == 0 ? kYVecPlainShape : YVecShape{.block = Block};

// The first four 16-bit lanes, sign-extended to 32 bits.
inline __m128i YVecWidenInt16(__m128i v)
{
    return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
}

// The first four 8-bit lanes, sign-extended to 32 bits.
inline __m128i YVecWidenInt8(__m128i v)
{
    const __m128i bytes = _mm_unpacklo_epi8(v, v);
    return _mm_srai_epi32(_mm_unpacklo_epi16(bytes, bytes), 24);
}

inline void YVecConvertInt16ToFloatKernel(const std::int16_t* src, float* dst, int len)
{
    YVecMap<kYVecWidenShape<8>, 2, 4>(
        YVecIntLanes([](__m128i v)
                     { return _mm_castps_si128(_mm_cvtepi32_ps(YVecWidenInt16(v))); }),
        len, dst, src);
}

inline void YVecConvertInt32ToFloatKernel(const std::int32_t* src, float* dst, int len)
{
    YVecMap<kYVecWidenShape<8>, 4, 4>(
        YVecIntLanes([](__m128i v) { return _mm_castps_si128(_mm_cvtepi32_ps(v)); }), len, dst,
        src);
}

} // namespace

#if YVEC_LEVEL >= 1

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

YVecStatus YVEC_ENTRY(YVecConvertInt16ToFloat)(const std::int16_t* src, float* dst,
                                               std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecConvertInt16ToFloatKernel(src, dst, len); }, src, dst);
}

YVecStatus YVEC_ENTRY(YVecConvertInt32ToFloat)(const std::int32_t* src, float* dst,
                                               std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecConvertInt32ToFloatKernel(src, dst, len); }, src, dst);
}
