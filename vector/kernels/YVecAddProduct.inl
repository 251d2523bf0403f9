// Add-product kernels and entries: srcDst[i] += src1[i] * src2[i], the
// product rounded to single before the addition, so every level gives the
// same bits. Arrays that overlap srcDst are done by one scalar loop in
// increasing index order; otherwise a scalar head aligns srcDst, vector
// blocks follow and a scalar tail ends. Levels 0-3 run the level-0 build.

#include "vector/YVecAddProduct.h"
#include "vector/kernels/YVecKernelHelpers.h"

#include <immintrin.h>

#if YVEC_BUILDS_HERE(YVecAddProductBuilds)

namespace YVEC_NS
{

static inline void YAddProductScalar(const float* src1, const float* src2, float* srcDst, int n)
{
    for (int i = 0; i < n; ++i)
        YStoreFloat(srcDst + i,
                    YLoadFloat(srcDst + i) + YLoadFloat(src1 + i) * YLoadFloat(src2 + i));
}

static inline bool YOverlaps(const float* p, const float* q, int len)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(p), b = reinterpret_cast<uintptr_t>(q);
    const uintptr_t bytes = static_cast<uintptr_t>(len) * sizeof(float);
    return a < b + bytes && b < a + bytes;
}

// Head to `alignment` bytes of srcDst, or -1 when the scalar loop must do
// everything (overlap, srcDst not 4-byte aligned, or too short for one block
// of `block` elements after the head).
static inline int YAddProductHead(const float* src1, const float* src2, const float* srcDst,
                                  int len, uintptr_t alignment, int block)
{
    if (YOverlaps(srcDst, src1, len) || YOverlaps(srcDst, src2, len))
        return -1;
    const int head = YHeadCount(srcDst, alignment);
    return head >= 0 && len >= head + block ? head : -1;
}

#if YVEC_LEVEL == 0

// Levels 0-3: blocks of 8 elements, 4 at a time.
static inline void YAddProduct128(const float* src1, const float* src2, float* srcDst, int len)
{
    const int head = YAddProductHead(src1, src2, srcDst, len, 16, 8);
    if (head < 0)
    {
        YAddProductScalar(src1, src2, srcDst, len);
        return;
    }
    YAddProductScalar(src1, src2, srcDst, head);
    int i = head;
    for (; len - i >= 8; i += 8)
        for (int j = i; j < i + 8; j += 4)
            _mm_store_ps(srcDst + j,
                         _mm_add_ps(_mm_load_ps(srcDst + j),
                                    _mm_mul_ps(_mm_loadu_ps(src1 + j), _mm_loadu_ps(src2 + j))));
    YAddProductScalar(src1 + i, src2 + i, srcDst + i, len - i);
}

#else

// Level 4: blocks of 16 elements, 8 at a time with 256-bit operations.
static inline void YAddProduct256(const float* src1, const float* src2, float* srcDst, int len)
{
    const int head = YAddProductHead(src1, src2, srcDst, len, 32, 16);
    if (head < 0)
    {
        YAddProductScalar(src1, src2, srcDst, len);
        return;
    }
    YAddProductScalar(src1, src2, srcDst, head);
    int i = head;
    for (; len - i >= 16; i += 16)
        for (int j = i; j < i + 16; j += 8)
            _mm256_store_ps(srcDst + j, _mm256_add_ps(_mm256_load_ps(srcDst + j),
                                                      _mm256_mul_ps(_mm256_loadu_ps(src1 + j),
                                                                    _mm256_loadu_ps(src2 + j))));
    YAddProductScalar(src1 + i, src2 + i, srcDst + i, len - i);
}
#endif

} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecAddProduct)(const float* src1, const float* src2, float* srcDst,
                                      std::int32_t len)
{
    if (src1 == nullptr || src2 == nullptr || srcDst == nullptr)
        return YVecErrNullPointer;
    if (len < 1)
        return YVecErrBadSize;
#if YVEC_LEVEL == 0
    YVEC_NS::YAddProduct128(src1, src2, srcDst, len);
#else
    YVEC_NS::YAddProduct256(src1, src2, srcDst, len);
#endif
    return YVecOk;
}

#endif
