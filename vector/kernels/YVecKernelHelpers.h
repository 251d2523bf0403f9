#pragma once

// Small helpers shared by the reduction, window and complex kernels. Included
// only by level units (vector/YVecLevelUnit.h), after <immintrin.h>; every
// helper is static, so each level unit keeps its own copy.
//
// Element accesses go through memcpy because the kernels accept float arrays
// that are not 4-byte aligned.

#include <immintrin.h>

#include <cstdint>

static inline float YLoadFloat(const float* p)
{
    float v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

static inline void YStoreFloat(float* p, float v)
{
    __builtin_memcpy(p, &v, sizeof v);
}

static inline std::uint32_t YFloatBits(float v)
{
    std::uint32_t u;
    __builtin_memcpy(&u, &v, sizeof u);
    return u;
}

static inline float YBitsFloat(std::uint32_t u)
{
    float v;
    __builtin_memcpy(&v, &u, sizeof v);
    return v;
}

static inline bool YIsAligned(const void* p, std::uintptr_t bytes)
{
    return (reinterpret_cast<std::uintptr_t>(p) & (bytes - 1)) == 0;
}

// Number of floats before p reaches a multiple of `bytes`, or -1 when p is
// not 4-byte aligned and so never does.
static inline int YHeadCount(const float* p, std::uintptr_t bytes)
{
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(p);
    if (a & 3)
    {
        return -1;
    }
    return static_cast<int>(((bytes - (a & (bytes - 1))) & (bytes - 1)) >> 2);
}

static inline double YSqrtDouble(double x)
{
    return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(x)));
}

static inline __m128 YSelect(__m128 mask, __m128 ifSet, __m128 ifClear)
{
    return _mm_or_ps(_mm_and_ps(mask, ifSet), _mm_andnot_ps(mask, ifClear));
}

static inline __m128i YLoad128(const void* p)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

// One double into lane 0 (the other lane 0), and lane 0 out, at any address.
static inline __m128d YLoadLowDouble(const double* p)
{
    double v;
    __builtin_memcpy(&v, p, sizeof v);
    return _mm_set_sd(v);
}

static inline void YStoreLowDouble(double* p, __m128d v)
{
    const double x = _mm_cvtsd_f64(v);
    __builtin_memcpy(p, &x, sizeof x);
}
