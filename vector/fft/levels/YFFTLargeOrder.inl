// The large-order row-column decomposition of the complex FFT.
#if YVEC_LEVEL == 0

#include "vector/fft/YFFTLargeOrder.h"

#include "vector/YVecArithmetic.h"
#include "vector/fft/YFFTBitReverse.h"
#include "vector/fft/YFFTButterflies.h"
#include "vector/fft/YFFTComplexMath.h"
#include "vector/fft/YFFTRealSpec.h"
#include "vector/fft/YFFTTables.h"

namespace YVEC_NS
{
namespace
{

using namespace yfft0;

static constexpr int RunPoints = 1024;

template <bool Inv> static void Passes(float* data, long long points, const float* twiddles)
{
    if constexpr (Inv)
    {
        YFFTInvButterflies_Sse2(data, static_cast<int>(points), twiddles);
    }
    else
    {
        YFFTFwdButterflies_Sse2(data, static_cast<int>(points), twiddles);
    }
}

// Each leaf is scaled right after its transform, while it is in cache.
template <bool Inv> static void ScaleLeaf(const YFFTRealSpec* spec, float* data, long long floats)
{
    if (Inv ? spec->scaleInverse : spec->scaleForward)
    {
        YVecMulConstInPlace_Sse2(spec->scale, data, static_cast<int>(floats));
    }
}

template <bool Inv>
static void TwiddlePass(float* data, long long total, long long sub, const float* table, int chunk)
{
    const long long run = chunk / 2;
    for (long long s = sub; s < total; s *= 2)
    {
        const long long stride = total / (2 * s);
        const long long half = s / 2;
        for (long long h = 0; h < half; h += run)
        {
            const long long end = h + run < half ? h + run : half;
            for (long long p = 0; p < total; p += 2 * s)
            {
                float* top = data + 2 * p;
                float* bottom = data + 2 * (p + s);
                for (long long j = h; j < end; ++j)
                {
                    const Cpx w = Load(table, j * stride);
                    const Cpx a = Load(top, j);
                    const Cpx u = Mul<Inv>(Load(bottom, j), w);
                    Store(top, j, Add(a, u));
                    Store(bottom, j, Sub(a, u));
                }
                // The second half of the circle: W^(j + s/2) = -i W^j (forward).
                for (long long j = h; j < end; ++j)
                {
                    const Cpx w = Load(table, j * stride);
                    const Cpx a = Load(top, j + half);
                    const Cpx u = Rot<Inv>(Mul<Inv>(Load(bottom, j + half), w));
                    Store(top, j + half, Add(a, u));
                    Store(bottom, j + half, Sub(a, u));
                }
            }
        }
    }
}

// Rows of 2^11 or 2^12 points: 1024-point runs from the last to the first, then the combining.
template <bool Inv> static void Runs(const YFFTRealSpec* spec, float* data, int m)
{
    const long long points = 1LL << m;
    for (long long r = points - RunPoints; r >= 0; r -= RunPoints)
    {
        Passes<Inv>(data + 2 * r, RunPoints, spec->butterflyTable);
        ScaleLeaf<Inv>(spec, data + 2 * r, 2 * RunPoints);
    }
    TwiddlePass<Inv>(data, points, RunPoints, spec->quarterTwiddles, 256);
}

template <bool Inv>
static void Step(const YFFTRealSpec* spec, float* data, int m, int depth, uint8_t* work)
{
    const int k = YFFTRealLargeSplit(YFFTLevelSse2, m, nullptr);
    const int m1 = m - k;
    const long long rowPoints = 1LL << m1;
    const long long rows = 1LL << k;
    for (long long r = 0; r < rows; ++r)
    {
        float* row = data + 2 * r * rowPoints;
        if (m1 <= YFFTLastLeafOrder(YFFTLevelSse2))
        {
            Passes<Inv>(row, rowPoints, spec->butterflyTable);
            ScaleLeaf<Inv>(spec, row, 2 * rowPoints);
        }
        else if (YFFTRealLargeSplit(YFFTLevelSse2, m1, nullptr) != 0)
        {
            Step<Inv>(spec, row, m1, depth + 1, work);
        }
        else
        {
            Runs<Inv>(spec, row, m1);
        }
    }

    // The twiddle stream runs on from one group of four columns to the next; the rows stand in
    // bit-reversed order, so each gathered column is ready for the base passes.
    const float* twiddles = spec->decompositionTwiddles[depth];
    const float* columnTable = spec->columnButterflyTables[depth];
    float* columns = reinterpret_cast<float*>(work);
    for (long long c0 = 0; c0 < rowPoints; c0 += 4)
    {
        for (long long r = 0; r < rows; ++r)
        {
            const float* p = data + 2 * (r * rowPoints + c0);
            for (int j = 0; j < 4; ++j)
            {
                Store(columns + 2 * rows * j, r, Mul<Inv>(Load(p, j), Load(twiddles, j)));
            }
            twiddles += 8;
        }
        for (int j = 0; j < 4; ++j)
        {
            Passes<Inv>(columns + 2 * rows * j, rows, columnTable);
        }
        for (long long q = 0; q < rows; ++q)
        {
            float* p = data + 2 * (q * rowPoints + c0);
            for (int j = 0; j < 4; ++j)
            {
                Store(p, j, Load(columns + 2 * rows * j, q));
            }
        }
    }
}

template <bool Inv>
static void Large(const YFFTRealSpec* spec, const float* src, float* dst, int m, uint8_t* work)
{
    const int points = 1 << m;
    if (src != dst)
    {
        YFFTBitReverseCopy_Sse2(src, dst, points, spec->bitReverseTable);
    }
    else
    {
        YFFTBitReverseInPlace_Sse2(dst, points, spec->bitReverseTable);
    }
    if (YFFTRealLargeSplit(YFFTLevelSse2, m, nullptr) != 0)
    {
        Step<Inv>(spec, dst, m, 0, work);
    }
    else
    {
        Runs<Inv>(spec, dst, m);
    }
}

} // namespace
} // namespace YVEC_NS

using namespace YVEC_NS;

void YFFTFwdLarge_Sse2(const YFFTRealSpec* spec, const float* src, float* dst, int m, uint8_t* work)
{
    Large<false>(spec, src, dst, m, work);
}

void YFFTInvLargeOrder_Sse2(const YFFTRealSpec* spec, const float* src, float* dst, int m,
                            uint8_t* work)
{
    Large<true>(spec, src, dst, m, work);
}

void YFFTFwdLargeStep_Sse2(const YFFTRealSpec* spec, float* data, int m, int depth, uint8_t* work)
{
    Step<false>(spec, data, m, depth, work);
}

void YFFTInvLargeOrderBlock_Sse2(const YFFTRealSpec* spec, float* data, int m, int depth,
                                 uint8_t* work)
{
    Step<true>(spec, data, m, depth, work);
}

void YFFTTwiddlePass_Sse2(float* data, int total, int sub, const float* table, int, int chunk)
{
    TwiddlePass<false>(data, total, sub, table, chunk);
}

void YFFTInvTwiddlePass_Sse2(float* data, int total, int sub, const float* table, int, int chunk)
{
    TwiddlePass<true>(data, total, sub, table, chunk);
}

#endif
