// The section cascade over channels in vector lanes (see vector/iir/YIIRLanes.h), compiled
// once per level. The level-0 build uses SSE2 with two lanes per vector; level 4 uses 256-bit
// operations where the data has four lanes. Both compute the same operations in the same
// order, so every level gives the same bits.

#include "vector/iir/YIIRLanes.h"

#include <immintrin.h>

#if YVEC_BUILDS_HERE(YIIRLanesBuilds)

namespace YVEC_NS
{
namespace
{

// Two lanes: two floats at p widened, and back.
struct Lanes2
{
    using T = __m128d;
    static constexpr int Width = 2;
    static T Load(const float* p)
    {
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
    }
    static void Store(float* p, __m128 v)
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v));
    }
    static T LoadState(const double* p) { return _mm_loadu_pd(p); }
    static void StoreState(double* p, T v) { _mm_storeu_pd(p, v); }
    static T Set(double x) { return _mm_set1_pd(x); }
    static T Zero() { return _mm_setzero_pd(); }
    static T Add(T a, T b) { return _mm_add_pd(a, b); }
    static T Mul(T a, T b) { return _mm_mul_pd(a, b); }
    static __m128 Narrow(T v) { return _mm_cvtpd_ps(v); }
    static T Widen(__m128 v) { return _mm_cvtps_pd(v); }
};

#if YVEC_LEVEL == 4
// Four lanes in one 256-bit vector.
struct Lanes4
{
    using T = __m256d;
    static constexpr int Width = 4;
    static T Load(const float* p) { return _mm256_cvtps_pd(_mm_loadu_ps(p)); }
    static void Store(float* p, __m128 v) { _mm_storeu_ps(p, v); }
    static T LoadState(const double* p) { return _mm256_loadu_pd(p); }
    static void StoreState(double* p, T v) { _mm256_storeu_pd(p, v); }
    static T Set(double x) { return _mm256_set1_pd(x); }
    static T Zero() { return _mm256_setzero_pd(); }
    static T Add(T a, T b) { return _mm256_add_pd(a, b); }
    static T Mul(T a, T b) { return _mm256_mul_pd(a, b); }
    static __m128 Narrow(T v) { return _mm256_cvtpd_ps(v); }
    static T Widen(__m128 v) { return _mm256_cvtps_pd(v); }
};
#endif

template <typename V> struct Section
{
    using T = typename V::T;
    T b0, b1, b2, c1, c2, s1, s2;

    T Step(T x)
    {
        const T y = V::Add(V::Mul(b0, x), s1);
        s1 = V::Add(V::Add(V::Mul(b1, x), V::Mul(c1, y)), s2);
        s2 = V::Add(V::Mul(b2, x), V::Mul(c2, y));
        return y;
    }
};

// G sections over the lanes [first, first + V::Width) of the data, each a sample behind the
// one before it.
template <typename V, int G, bool Backward, bool OffsetInput> struct Group
{
    using T = typename V::T;

    Section<V> section[G];
    T pending[G]; // pending[k]: the input of section k, from section k - 1 one step before
    float* data;
    int len;
    int lanes;
    T offsetDouble;
    __m128 offsetFloat;

    float* At(int i) const { return data + (Backward ? len - 1 - i : i) * lanes; }

    // Section k's part of step t: sample t - k.
    template <int K, bool Guard> void Run(int t)
    {
        const int i = t - K;
        if (!Guard || (i >= 0 && i < len))
        {
            T x = K == 0 ? V::Load(At(i)) : pending[K];
            if (OffsetInput)
                x = V::Add(x, offsetDouble);
            const __m128 rounded = OffsetInput
                                       ? V::Narrow(section[K].Step(x))
                                       : _mm_add_ps(V::Narrow(section[K].Step(x)), offsetFloat);
            if constexpr (K == G - 1)
                V::Store(At(i), rounded);
            else
                pending[K + 1] = V::Widen(rounded);
        }
        // The later sections first, so that each reads its input before it is replaced.
        if constexpr (K > 0)
            Run<K - 1, Guard>(t);
    }

    void Process()
    {
        const int steps = len + G - 1;
        int t = 0;
        for (; t < steps && t < G - 1; ++t)
            Run<G - 1, true>(t);
        for (; t < len; ++t)
            Run<G - 1, false>(t);
        for (; t < steps; ++t)
            Run<G - 1, true>(t);
    }
};

template <typename V, int G, bool Backward, bool OffsetInput>
void RunGroup(float* data, int len, int lanes, int first, const double* taps, double* state,
              float offset)
{
    Group<V, G, Backward, OffsetInput> group;
    group.data = data + first;
    group.len = len;
    group.lanes = lanes;
    group.offsetDouble = V::Set(static_cast<double>(offset));
    group.offsetFloat = _mm_set1_ps(offset);
    for (int k = 0; k < G; ++k)
    {
        Section<V>& s = group.section[k];
        const double* t = taps + 5 * k;
        s.b0 = V::Set(t[0]);
        s.b1 = V::Set(t[1]);
        s.b2 = V::Set(t[2]);
        s.c1 = V::Set(t[3]);
        s.c2 = V::Set(t[4]);
        s.s1 = state ? V::LoadState(state + 2 * lanes * k + first) : V::Zero();
        s.s2 = state ? V::LoadState(state + 2 * lanes * k + lanes + first) : V::Zero();
        group.pending[k] = V::Zero();
    }
    group.Process();
    if (state)
    {
        for (int k = 0; k < G; ++k)
        {
            V::StoreState(state + 2 * lanes * k + first, group.section[k].s1);
            V::StoreState(state + 2 * lanes * k + lanes + first, group.section[k].s2);
        }
    }
}

template <typename V, bool Backward, bool OffsetInput>
void RunLanes(float* data, int len, int lanes, int first, const double* taps, int sections,
              double* state, float offset)
{
    constexpr int Largest = 4;
    for (int done = 0; done < sections;)
    {
        const int g = sections - done < Largest ? sections - done : Largest;
        const double* t = taps + 5 * done;
        double* s = state ? state + 2 * lanes * done : nullptr;
        switch (g)
        {
        case 1:
            RunGroup<V, 1, Backward, OffsetInput>(data, len, lanes, first, t, s, offset);
            break;
        case 2:
            RunGroup<V, 2, Backward, OffsetInput>(data, len, lanes, first, t, s, offset);
            break;
        case 3:
            RunGroup<V, 3, Backward, OffsetInput>(data, len, lanes, first, t, s, offset);
            break;
        default:
            RunGroup<V, 4, Backward, OffsetInput>(data, len, lanes, first, t, s, offset);
            break;
        }
        done += g;
    }
}

template <bool Backward, bool OffsetInput>
void RunAll(float* data, int len, int lanes, const double* taps, int sections, double* state,
            float offset)
{
#if YVEC_LEVEL == 4
    if (lanes == 4)
    {
        RunLanes<Lanes4, Backward, OffsetInput>(data, len, lanes, 0, taps, sections, state, offset);
        return;
    }
#endif
    for (int first = 0; first < lanes; first += 2)
        RunLanes<Lanes2, Backward, OffsetInput>(data, len, lanes, first, taps, sections, state,
                                                offset);
}

} // namespace
} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YIIRLanesCascade)(float* data, std::int32_t len, std::int32_t lanes,
                                        const double* taps, std::int32_t sections, double* state,
                                        std::int32_t flags, float offset)
{
    using namespace YVEC_NS;
    if (len < 0 || (lanes != 2 && lanes != 4))
        return YVecErrBadSize;
    if (sections < 0)
        return YVecErrBadSectionCount;
    if (len == 0 || sections == 0)
        return YVecOk;
    if (data == nullptr || taps == nullptr)
        return YVecErrNullPointer;
    const bool backward = (flags & YIIRLanesBackward) != 0;
    const bool offsetInput = (flags & YIIRLanesOffsetInput) != 0;
    if (backward && offsetInput)
        RunAll<true, true>(data, len, lanes, taps, sections, state, offset);
    else if (backward)
        RunAll<true, false>(data, len, lanes, taps, sections, state, offset);
    else if (offsetInput)
        RunAll<false, true>(data, len, lanes, taps, sections, state, offset);
    else
        RunAll<false, false>(data, len, lanes, taps, sections, state, offset);
    return YVecOk;
}

#endif
