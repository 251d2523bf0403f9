// The entry functions of the real FFT and the transform drivers behind them, per level.

#include "vector/YFFTReal.h"
#include "vector/YVecAlignedMemory.h"
#include "vector/YVecArithmetic.h"
#include "vector/YVecMemory.h"
#include "vector/fft/YFFTBitReverse.h"
#include "vector/fft/YFFTButterflies.h"
#include "vector/fft/YFFTLargeOrder.h"
#include "vector/fft/YFFTQuadButterflies.h"
#include "vector/fft/YFFTRealSetup.h"
#include "vector/fft/YFFTRealSplit.h"
#include "vector/fft/YFFTRealTransform.h"
#include "vector/fft/YFFTSmallKernels.h"
#include "vector/fft/YFFTSplit8Butterflies.h"
#include "vector/fft/YFFTTables.h"

namespace YVEC_NS
{
namespace
{

// The set-up of a record through the level's size query and initialiser: the record block and
// a temporary block for the set-up, which is released before returning.
using GetSizeFn = int (*)(int, int, int, int*, int*, int*);
using InitFn = int (*)(YFFTRealSpec**, int, int, int, std::uint8_t*, std::uint8_t*);

static inline YVecStatus InitAlloc(GetSizeFn getSize, InitFn init, YFFTRealSpec** out, int order,
                                   int flag, int hint)
{
    if (out == nullptr)
    {
        return YVecErrNullPointer;
    }
    int specSize = 0;
    int initSize = 0;
    int workSize = 0;
    YVecStatus status = getSize(order, flag, hint, &specSize, &initSize, &workSize);
    if (status != YVecOk)
    {
        return status;
    }
    std::uint8_t* block = static_cast<std::uint8_t*>(YVecAllocAt(YVEC_LEVEL, specSize));
    if (block == nullptr)
    {
        return YVecErrNoMemory;
    }
    std::uint8_t* initBlock = nullptr;
    if (initSize > 0)
    {
        initBlock = static_cast<std::uint8_t*>(YVecAllocAt(YVEC_LEVEL, initSize));
        if (initBlock == nullptr)
        {
            YVecFreeAt(YVEC_LEVEL, block);
            return YVecErrNoMemory;
        }
    }
    YFFTRealSpec* spec = nullptr;
    status = init(&spec, order, flag, hint, block, initBlock);
    YVecFreeAt(YVEC_LEVEL, initBlock);
    if (status != YVecOk)
    {
        YVecFreeAt(YVEC_LEVEL, block);
        return status;
    }
    spec->owned = 1;
    *out = spec;
    return YVecOk;
}

static inline YVecStatus Check(const float* src, const float* dst, const YFFTRealSpec* spec)
{
    if (spec == nullptr)
    {
        return YVecErrNullPointer;
    }
    if (spec->id != YFFTRealSpecId || spec->level != YVEC_LEVEL)
    {
        return YVecErrWrongContext;
    }
    if (src == nullptr || dst == nullptr)
    {
        return YVecErrNullPointer;
    }
    return YVecOk;
}

// The work area of one call: the caller's buffer from its first 32-byte boundary, or a block of
// the record's work size allocated for the call and released by Release.
struct WorkArea
{
    std::uint8_t* buffer = nullptr;
    bool owned = false;

    YVecStatus Take(const YFFTRealSpec* spec, std::uint8_t* work)
    {
        if (spec->workSize <= 0)
        {
            return YVecOk;
        }
        if (work != nullptr)
        {
            buffer = YFFTAlignUp32(work);
            return YVecOk;
        }
        buffer = static_cast<std::uint8_t*>(YVecAllocAt(YVEC_LEVEL, spec->workSize));
        owned = buffer != nullptr;
        return buffer != nullptr ? YVecOk : YVecErrNoMemory;
    }

    void Release()
    {
        if (owned)
        {
            YVecFreeAt(YVEC_LEVEL, buffer);
        }
    }
};

} // namespace
} // namespace YVEC_NS

#if YVEC_BUILDS_HERE(YFFTRealGetBufferSizeBuilds)

YVecStatus YVEC_ENTRY(YFFTRealGetBufferSize)(const YFFTRealSpec* spec, int* size)
{
    if (spec == nullptr || size == nullptr)
    {
        return YVecErrNullPointer;
    }
    if (spec->id != YFFTRealSpecId)
    {
        return YVecErrWrongContext;
    }
    *size = spec->workSize > 0 ? spec->workSize + 32 : 0;
    return YVecOk;
}

#endif

#if YVEC_BUILDS_HERE(YFFTRealFreeBuilds)

YVecStatus YVEC_ENTRY(YFFTRealFree)(YFFTRealSpec* spec)
{
    if (spec == nullptr)
    {
        return YVecErrNullPointer;
    }
    if (spec->id != YFFTRealSpecId)
    {
        return YVecErrWrongContext;
    }
    spec->id = 0;
    if (spec->owned == 1)
    {
        YVecFreeAt(YVEC_LEVEL, spec);
    }
    return YVecOk;
}

#endif

namespace YVEC_NS
{
namespace
{

constexpr int LastDirectOrder = YFFTLastDirectOrder(YVEC_LEVEL);
constexpr int LastMediumOrder = YFFTFirstLargeOrder(YVEC_LEVEL) - 1;
#if YVEC_LEVEL != 0
// Levels 1 to 3 run the fused kernel up to this order and level 4 its medium-order kernel, all
// of them the bit reversal with the butterfly passes for the last medium order.
constexpr int LastFusedOrder = LastMediumOrder - 1;
#endif
constexpr int LastComplexDirectOrder = 6;

// The half-size spectrum into the packed real spectrum.
static inline void SplitForward(float* dst, int points, const YFFTRealSpec* spec)
{
    const float a = dst[0];
    const float b = dst[1];
    dst[0] = b + a;
    dst[1] = a - b;
    YVEC_SERVING(YFFTRealSplitForwardSlots())(dst, points, 1, spec->splitForwardTable);
}

#if YVEC_LEVEL == 4
// Whether the passes of a medium-order kernel can run in the 2^order floats at out instead of
// the work buffer: out is 32-byte aligned, src is out itself or lies apart from it, and so does
// the window unless it is null.
static inline bool RunsInPlace(const float* out, const float* src, const float* window, int order)
{
    const auto at = [](const float* p) { return reinterpret_cast<std::uintptr_t>(p); };
    const std::uintptr_t bytes = sizeof(float) << order;
    const auto apart = [&](const float* p)
    { return p == nullptr || at(p) + bytes <= at(out) || at(out) + bytes <= at(p); };
    return (at(out) & 31) == 0 && (src == out || apart(src)) && apart(window);
}

// The orders whose transforms level 4 runs through the medium-order kernels, with the passes
// around them folded in when the record scales neither way.
static inline bool Folds(const YFFTRealSpec* spec, bool inverse)
{
    return spec->order > LastComplexDirectOrder && spec->order <= LastFusedOrder &&
           (inverse ? spec->scaleInverse : spec->scaleForward) == 0;
}
#endif

#if YVEC_LEVEL != 0
static inline void ForwardLarge(const YFFTRealSpec* spec, const float* src, float* dst, int m,
                                std::uint8_t* work)
{
#if YVEC_LEVEL == 4
    YFFTFwdLargeOrder_Avx(spec, src, dst, m, work);
#else
    YVEC_ENTRY(YFFTFwdLarge)(spec, src, dst, m, work);
#endif
}

// The medium-order kernel and the butterfly passes of the level: four lanes wide at levels 1 to
// 3, eight at level 4.
template <bool Inv>
static inline void Medium(const float* src, float* dst, int points, const YFFTRealSpec* spec,
                          std::uint8_t* work)
{
#if YVEC_LEVEL == 4
    (Inv ? YFFTInvMediumOrder_Avx : YFFTFwdMediumOrder_Avx)(src, dst, points, spec->butterflyTable,
                                                            spec->bitReverseTable,
                                                            reinterpret_cast<float*>(work));
#else
    (Inv ? YVEC_ENTRY(YFFTInvFused) : YVEC_ENTRY(YFFTFwdFused))(
        src, dst, points, spec->butterflyTable, spec->bitReverseTable, work);
#endif
}

template <bool Inv>
static inline void Butterflies(float* data, int points, const YFFTRealSpec* spec,
                               std::uint8_t* work)
{
#if YVEC_LEVEL == 4
    (Inv ? YFFTInvButterflies_Avx : YFFTFwdButterflies_Avx)(data, points, spec->butterflyTable,
                                                            reinterpret_cast<float*>(work), 1);
#else
    (Inv ? YVEC_ENTRY(YFFTInvButterflies)
         : YVEC_ENTRY(YFFTFwdButterflies))(data, points, spec->butterflyTable, work, 1);
#endif
}
#endif

} // namespace
} // namespace YVEC_NS

using namespace YVEC_NS;

YVecStatus YVEC_ENTRY(YFFTRealForwardOutOfPlace)(const float* src, float* dst,
                                                 const YFFTRealSpec* spec, std::uint8_t* work)
{
    const YVecStatus status = Check(src, dst, spec);
    if (status != YVecOk)
    {
        return status;
    }
    const int order = spec->order;
    const bool scaled = spec->scaleForward != 0;
    const YFFTSmallKernels& kernels = YFFTSmallKernelTable[YVEC_LEVEL];
    if (order <= LastDirectOrder)
    {
        scaled ? kernels.realScaled[order](src, dst, spec->scale) : kernels.real[order](src, dst);
        return YVecOk;
    }
    WorkArea area;
    if (area.Take(spec, work) != YVecOk)
    {
        return YVecErrNoMemory;
    }
    const int m = order - 1;
    const int points = 1 << m;
    if (order <= LastComplexDirectOrder)
    {
        scaled ? kernels.complexScaled[m](src, dst, spec->scale) : kernels.complex[m](src, dst);
    }
#if YVEC_LEVEL == 0
    else if (order <= LastMediumOrder)
    {
        if (src != dst)
        {
            YFFTBitReverseCopy_Sse2(src, dst, points, spec->bitReverseTable);
        }
        else
        {
            YFFTBitReverseInPlace_Sse2(dst, points, spec->bitReverseTable);
        }
        YFFTFwdButterflies_Sse2(dst, points, spec->butterflyTable);
        if (scaled)
        {
            YVecMulConstInPlace_Sse2(spec->scale, dst, 2 * points);
        }
    }
    else
    {
        YFFTFwdLarge_Sse2(spec, src, dst, m, area.buffer);
    }
#else
    else if (order <= LastMediumOrder)
    {
        if (order <= LastFusedOrder)
        {
            Medium<false>(src, dst, points, spec, area.buffer);
        }
        else
        {
            if (src != dst)
            {
                YVEC_ENTRY(YVecCopy)(src, dst, 2 * points);
            }
            YVEC_ENTRY(YFFTBitReverseInPlace)(dst, points, spec->bitReverseTable);
            Butterflies<false>(dst, points, spec, area.buffer);
        }
        if (scaled)
        {
            YVEC_ENTRY(YVecMulConstInPlace)(spec->scale, dst, 2 * points);
        }
    }
    else
    {
        ForwardLarge(spec, src, dst, m, area.buffer);
    }
#endif
    area.Release();
    SplitForward(dst, points, spec);
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YFFTRealInverseOutOfPlace)(const float* src, float* dst,
                                                 const YFFTRealSpec* spec, std::uint8_t* work)
{
    const YVecStatus status = Check(src, dst, spec);
    if (status != YVecOk)
    {
        return status;
    }
    const int order = spec->order;
    const bool scaled = spec->scaleInverse != 0;
    const YFFTSmallKernels& kernels = YFFTSmallKernelTable[5 + YVEC_LEVEL];
    if (order <= LastDirectOrder)
    {
        scaled ? kernels.realScaled[order](src, dst, spec->scale) : kernels.real[order](src, dst);
        return YVecOk;
    }
    WorkArea area;
    if (area.Take(spec, work) != YVecOk)
    {
        return YVecErrNoMemory;
    }
    const int m = order - 1;
    const int points = 1 << m;
    const float x0 = src[0];
    const float x1 = src[1];
    dst[0] = x0 + x1;
    dst[1] = x0 - x1;
    YVEC_SERVING(YFFTRealSplitInverseSlots())(src, dst, points, -1, spec->splitInverseTable);
    if (order <= LastComplexDirectOrder)
    {
        scaled ? kernels.complexScaled[m](dst, dst, spec->scale) : kernels.complex[m](dst, dst);
    }
#if YVEC_LEVEL == 0
    else if (order <= LastMediumOrder)
    {
        YFFTBitReverseInPlace_Sse2(dst, points, spec->bitReverseTable);
        YFFTInvButterflies_Sse2(dst, points, spec->butterflyTable);
        if (scaled)
        {
            YVecMulConstInPlace_Sse2(spec->scale, dst, 2 * points);
        }
    }
    else
    {
        YFFTInvLargeOrder_Sse2(spec, dst, dst, m, area.buffer);
    }
#else
    else if (order <= LastMediumOrder)
    {
        if (order <= LastFusedOrder)
        {
            Medium<true>(dst, dst, points, spec, area.buffer);
        }
        else
        {
            YVEC_ENTRY(YFFTBitReverseInPlace)(dst, points, spec->bitReverseTable);
            Butterflies<true>(dst, points, spec, area.buffer);
        }
        if (scaled)
        {
            YVEC_ENTRY(YVecMulConstInPlace)(spec->scale, dst, 2 * points);
        }
    }
    else
    {
        YVEC_ENTRY(YFFTInvLargeOrder)(spec, dst, dst, m, area.buffer);
    }
#endif
    area.Release();
    return YVecOk;
}

namespace YVEC_NS
{
namespace
{

// Each value of the packed spectrum of n points taken as (value + offset) x the factor of its
// bin: X_0 by factors[0], X_(n/2) by factors[n/2], both parts of bin k by factors[k].
void WeighBins(float* x, long long n, const float* factors, float offset)
{
    x[0] = (x[0] + offset) * factors[0];
    if (n < 2)
    {
        return;
    }
    x[1] = (x[1] + offset) * factors[n / 2];
    for (long long k = 1; k < n / 2; ++k)
    {
        x[2 * k] = (x[2 * k] + offset) * factors[k];
        x[2 * k + 1] = (x[2 * k + 1] + offset) * factors[k];
    }
}

} // namespace
} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YFFTRealForwardWindowed)(const float* src, const float* window, float* dst,
                                               const float* factors, float offset,
                                               const YFFTRealSpec* spec, std::uint8_t* work)
{
    const YVecStatus status = Check(src, dst, spec);
    if (status != YVecOk)
    {
        return status;
    }
    if (window == nullptr)
    {
        return YVecErrNullPointer;
    }
#if YVEC_LEVEL == 4
    if (Folds(spec, false))
    {
        const int points = 1 << (spec->order - 1);
        // The passes run in dst where they can, so that the work buffer stays out of the cache.
        WorkArea area;
        if (RunsInPlace(dst, src, window, spec->order))
        {
            area.buffer = reinterpret_cast<std::uint8_t*>(dst);
        }
        else if (area.Take(spec, work) != YVecOk)
        {
            return YVecErrNoMemory;
        }
        YFFTFwdMediumOrderWindowed_Avx(src, window, dst, points, spec->butterflyTable,
                                       spec->bitReverseTable,
                                       reinterpret_cast<float*>(area.buffer));
        area.Release();
        if (factors == nullptr)
        {
            SplitForward(dst, points, spec);
            return YVecOk;
        }
        const float a = dst[0];
        const float b = dst[1];
        dst[0] = ((b + a) + offset) * factors[0];
        dst[1] = ((a - b) + offset) * factors[points];
        YFFTRealPostProcessWeighted_Avx(dst, points, spec->splitForwardTable, factors, offset);
        return YVecOk;
    }
#endif
    const long long n = 1LL << spec->order;
    for (long long i = 0; i < n; ++i)
    {
        dst[i] = src[i] * window[i];
    }
    const YVecStatus transformed = YVEC_ENTRY(YFFTRealForwardOutOfPlace)(dst, dst, spec, work);
    if (transformed != YVecOk || factors == nullptr)
    {
        return transformed;
    }
    WeighBins(dst, n, factors, offset);
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YFFTRealInverseAdd)(float* spectrum, const float* factors, float offset,
                                          float factor, float* accumulator,
                                          const YFFTRealSpec* spec, std::uint8_t* work)
{
    YVecStatus status = Check(spectrum, accumulator, spec);
    if (status != YVecOk)
    {
        return status;
    }
    const long long n = 1LL << spec->order;
#if YVEC_LEVEL == 4
    if (Folds(spec, true))
    {
        // The passes run in the spectrum, which is overwritten anyway, where they can.
        WorkArea area;
        if (RunsInPlace(spectrum, spectrum, nullptr, spec->order))
        {
            area.buffer = reinterpret_cast<std::uint8_t*>(spectrum);
        }
        else if (area.Take(spec, work) != YVecOk)
        {
            return YVecErrNoMemory;
        }
        const int points = 1 << (spec->order - 1);
        float x0 = spectrum[0];
        float x1 = spectrum[1];
        if (factors != nullptr)
        {
            x0 = (x0 + offset) * factors[0];
            x1 = (x1 + offset) * factors[points];
            YFFTRealPreProcessWeighted_Avx(spectrum, spectrum, points, spec->splitInverseTable,
                                           factors, offset);
        }
        else
        {
            YVEC_SERVING(YFFTRealSplitInverseSlots())
            (spectrum, spectrum, points, -1, spec->splitInverseTable);
        }
        spectrum[0] = x0 + x1;
        spectrum[1] = x0 - x1;
        YFFTInvMediumOrderAdd_Avx(spectrum, accumulator, factor, points, spec->butterflyTable,
                                  spec->bitReverseTable, reinterpret_cast<float*>(area.buffer));
        area.Release();
        return YVecOk;
    }
#endif
    if (factors != nullptr)
    {
        WeighBins(spectrum, n, factors, offset);
    }
    status = YVEC_ENTRY(YFFTRealInverseOutOfPlace)(spectrum, spectrum, spec, work);
    if (status != YVecOk)
    {
        return status;
    }
    for (long long i = 0; i < n; ++i)
    {
        accumulator[i] = accumulator[i] + spectrum[i] * factor;
    }
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YFFTRealInitAlloc)(YFFTRealSpec** out, int order, int flag, int hint)
{
    return InitAlloc(YVEC_ENTRY(YFFTRealGetSize), YVEC_ENTRY(YFFTRealInit), out, order, flag, hint);
}

YVecStatus YVEC_ENTRY(YFFTRealForward)(float* srcDst, const YFFTRealSpec* spec, std::uint8_t* work)
{
    return YVEC_ENTRY(YFFTRealForwardOutOfPlace)(srcDst, srcDst, spec, work);
}

YVecStatus YVEC_ENTRY(YFFTRealInverse)(float* srcDst, const YFFTRealSpec* spec, std::uint8_t* work)
{
    return YVEC_ENTRY(YFFTRealInverseOutOfPlace)(srcDst, srcDst, spec, work);
}
