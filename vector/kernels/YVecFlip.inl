// Flip kernels and entries: reversal of 32-bit elements, moved as bit patterns. Level 0 moves
// one element at a time; levels 1-4 move four per vector, reversed by one shuffle.

#include "vector/YVecFlip.h"
#include "vector/kernels/YVecElementwise.h"

namespace YVEC_NS
{
namespace
{

inline std::uint32_t YVecLoadWord(const float* p)
{
    std::uint32_t w;
    __builtin_memcpy(&w, p, 4);
    return w;
}

inline void YVecStoreWord(float* p, std::uint32_t w)
{
    __builtin_memcpy(p, &w, 4);
}

inline __m128i YVecLoadReversed(const float* p)
{
    return _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                             _MM_SHUFFLE(0, 1, 2, 3));
}

inline void YVecStoreVector(float* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// dst[len - 1 - i] = src[i]; the arrays do not overlap.
inline void YVecFlipKernel(const float* src, float* dst, int len)
{
    const std::int64_t n = len;
    std::int64_t i = 0;
    if constexpr (YVEC_LEVEL > 0)
    {
        for (; n - i >= 4; i += 4)
        {
            YVecStoreVector(dst + (n - 4 - i), YVecLoadReversed(src + i));
        }
    }
    for (; i < n; ++i)
    {
        YVecStoreWord(dst + (n - 1 - i), YVecLoadWord(src + i));
    }
}

// Exchanges element i with element len - 1 - i; the middle element of an odd length stays.
inline void YVecFlipInPlaceKernel(float* srcDst, int len)
{
    std::int64_t lo = 0;
    std::int64_t hi = len;
    if constexpr (YVEC_LEVEL > 0)
    {
        for (; hi - lo >= 8; lo += 4, hi -= 4)
        {
            const __m128i front = YVecLoadReversed(srcDst + lo);
            const __m128i back = YVecLoadReversed(srcDst + (hi - 4));
            YVecStoreVector(srcDst + lo, back);
            YVecStoreVector(srcDst + (hi - 4), front);
        }
    }
    for (; hi - lo >= 2; ++lo, --hi)
    {
        const std::uint32_t front = YVecLoadWord(srcDst + lo);
        YVecStoreWord(srcDst + lo, YVecLoadWord(srcDst + (hi - 1)));
        YVecStoreWord(srcDst + (hi - 1), front);
    }
}

} // namespace
} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecFlip)(const float* src, float* dst, std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecFlipKernel(src, dst, len); }, src, dst);
}

YVecStatus YVEC_ENTRY(YVecFlipInPlace)(float* srcDst, std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecFlipInPlaceKernel(srcDst, len); }, srcDst);
}
