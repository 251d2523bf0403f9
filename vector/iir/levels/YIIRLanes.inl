// The section cascade over channels in vector lanes (see vector/iir/YIIRLanes.h), compiled
// once per level. The level-0 build uses SSE2 with two lanes per vector; level 4 uses 256-bit
// operations where the data has four lanes. Both compute the same operations in the same
// order, so every level gives the same bits.

#include "vector/iir/YIIRLanes.h"

#include <immintrin.h>

#include <utility>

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

    // Inlined always: the wavefront's edges call it once per vector and step.
    [[gnu::always_inline]] T Step(T x)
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

#if YVEC_LEVEL == 4
// Two lanes in 256-bit vectors: vector m holds sections m and m + Q of a group of 2Q (two
// lanes each), so that one vector's outputs are the next one's inputs. The first vector
// takes its lower half from the new sample and its upper half from the last vector's lower
// half; the upper halves run Lag samples further behind, through a small ring, so that this
// way back is no recursion that each step must wait for.
template <int Q, bool Backward, bool OffsetInput, int Lag> struct PairGroup
{
    using V = Lanes4;
    using T = __m256d;
    static constexpr int RingMask = 15;

    Section<V> pair[Q];
    T previous[Q]; // the rounded outputs of the step before
    __m128d ring[RingMask + 1];
    float* data;
    int len;
    T offsetDouble;
    __m128 offsetFloat;

    float* At(int i) const { return data + (Backward ? len - 1 - i : i) * 2; }

    // One step: section k < Q takes sample t - k, section k >= Q sample t - k - Lag.
    void Step(int t)
    {
        T output[Q];
#pragma GCC unroll 8
        for (int m = 0; m < Q; ++m)
        {
            T x;
            if (m == 0)
                x = _mm256_insertf128_pd(_mm256_castpd128_pd256(Lanes2::Load(At(t))),
                                         ring[(t - Lag - 1) & RingMask], 1);
            else
                x = previous[m - 1];
            output[m] = Run(m, x, t);
        }
#pragma GCC unroll 8
        for (int m = 0; m < Q; ++m)
            previous[m] = output[m];
    }

    // Vector m's section step on x at step t, its rounded output; the last vector keeps its
    // lower output for the first one and stores its upper output. A half that takes no sample
    // (at the wavefront's edges) keeps its states.
    template <bool LowerTakes = true, bool UpperTakes = true>
    [[gnu::always_inline]] T Run(int m, T x, int t)
    {
        if (OffsetInput)
            x = V::Add(x, offsetDouble);
        Section<V>& section = pair[m];
        const T s1 = section.s1;
        const T s2 = section.s2;
        const T y = section.Step(x);
        if constexpr (!LowerTakes || !UpperTakes)
        {
            constexpr int keep = LowerTakes ? 0b1100 : 0b0011;
            section.s1 = _mm256_blend_pd(section.s1, s1, keep);
            section.s2 = _mm256_blend_pd(section.s2, s2, keep);
        }
        __m128 rounded = V::Narrow(y);
        if (!OffsetInput)
            rounded = _mm_add_ps(rounded, offsetFloat);
        const T output = V::Widen(rounded);
        if (m == Q - 1)
        {
            if (LowerTakes)
                ring[t & RingMask] = _mm256_castpd256_pd128(output);
            if (UpperTakes)
                _mm_storeh_pi(reinterpret_cast<__m64*>(At(t - 2 * Q + 1 - Lag)), rounded);
        }
        return output;
    }

    // The steps that fill the wavefront (Filling, step K) and those that drain it (step
    // len + K). Which half of a vector takes a sample is known when the code is made: a
    // vector with neither is left out, one with a single half keeps the other half's states.
    static constexpr bool Lower(bool filling, int k, int m)
    {
        return filling ? k >= m : k < m;
    }
    static constexpr bool Upper(bool filling, int k, int m)
    {
        return filling ? k >= m + Q + Lag : k < m + Q + Lag;
    }

    template <bool Filling, int K, int M> [[gnu::always_inline]] void EdgeSection(int t, T* output)
    {
        constexpr bool lower = Lower(Filling, K, M);
        constexpr bool upper = Upper(Filling, K, M);
        if constexpr (!lower && !upper)
        {
            output[M] = previous[M];
        }
        else if constexpr (M == 0)
        {
            // Draining, the first vector's lower half takes no sample.
            const __m128d fresh = Filling ? Lanes2::Load(At(t)) : _mm_setzero_pd();
            output[M] = Run<lower, upper>(M,
                                          _mm256_insertf128_pd(_mm256_castpd128_pd256(fresh),
                                                               ring[(t - Lag - 1) & RingMask], 1),
                                          t);
        }
        else
        {
            output[M] = Run<lower, upper>(M, previous[M - 1], t);
        }
    }

    template <bool Filling, int K> [[gnu::always_inline]] void Edge(int t)
    {
        T output[Q];
        [&]<int... M>(std::integer_sequence<int, M...>)
        {
            (EdgeSection<Filling, K, M>(t, output), ...);
        }
        (std::make_integer_sequence<int, Q>());
#pragma GCC unroll 8
        for (int m = 0; m < Q; ++m)
            previous[m] = output[m];
    }

    // len is at least the fill, so that the filling and the draining steps do not meet.
    void Process()
    {
        constexpr int fill = 2 * Q - 1 + Lag;
        [&]<int... K>(std::integer_sequence<int, K...>)
        {
            (Edge<true, K>(K), ...);
        }
        (std::make_integer_sequence<int, fill>());
        for (int t = fill; t < len; ++t)
            Step(t);
        [&]<int... K>(std::integer_sequence<int, K...>)
        {
            (Edge<false, K>(len + K), ...);
        }
        (std::make_integer_sequence<int, fill>());
    }
};

template <int Q, bool Backward, bool OffsetInput, int Lag>
void RunPairGroup(float* data, int len, const double* taps, double* state, float offset)
{
    PairGroup<Q, Backward, OffsetInput, Lag> group;
    group.data = data;
    group.len = len;
    group.offsetDouble = _mm256_set1_pd(static_cast<double>(offset));
    group.offsetFloat = _mm_set1_ps(offset);
    for (int m = 0; m < Q; ++m)
    {
        Section<Lanes4>& s = group.pair[m];
        const double* lo = taps + 5 * m;
        const double* hi = taps + 5 * (m + Q);
        auto both = [](double a, double b) { return _mm256_set_pd(b, b, a, a); };
        s.b0 = both(lo[0], hi[0]);
        s.b1 = both(lo[1], hi[1]);
        s.b2 = both(lo[2], hi[2]);
        s.c1 = both(lo[3], hi[3]);
        s.c2 = both(lo[4], hi[4]);
        auto load = [&](int section, int which)
        { return state ? _mm_loadu_pd(state + 4 * section + 2 * which) : _mm_setzero_pd(); };
        s.s1 = _mm256_insertf128_pd(_mm256_castpd128_pd256(load(m, 0)), load(m + Q, 0), 1);
        s.s2 = _mm256_insertf128_pd(_mm256_castpd128_pd256(load(m, 1)), load(m + Q, 1), 1);
        group.previous[m] = _mm256_setzero_pd();
    }
    for (__m128d& entry : group.ring)
        entry = _mm_setzero_pd();
    group.Process();
    if (state)
    {
        for (int m = 0; m < Q; ++m)
        {
            const Section<Lanes4>& s = group.pair[m];
            _mm_storeu_pd(state + 4 * m, _mm256_castpd256_pd128(s.s1));
            _mm_storeu_pd(state + 4 * m + 2, _mm256_castpd256_pd128(s.s2));
            _mm_storeu_pd(state + 4 * (m + Q), _mm256_extractf128_pd(s.s1, 1));
            _mm_storeu_pd(state + 4 * (m + Q) + 2, _mm256_extractf128_pd(s.s2, 1));
        }
    }
}

// Two lanes: groups of eight sections (fewer at the end) in pairs, an odd last one alone. A
// long block lets the pairs' upper halves lag further behind; a short one spends fewer steps
// filling and draining.
template <bool Backward, bool OffsetInput, int Lag>
void RunTwoLanesLagging(float* data, int len, const double* taps, int sections, double* state,
                        float offset)
{
    for (int done = 0; done < sections;)
    {
        const int left = sections - done;
        const double* t = taps + 5 * done;
        double* s = state ? state + 4 * done : nullptr;
        const int q = left >= 8 ? 4 : left / 2;
        switch (q)
        {
        case 4:
            RunPairGroup<4, Backward, OffsetInput, Lag>(data, len, t, s, offset);
            break;
        case 3:
            RunPairGroup<3, Backward, OffsetInput, Lag>(data, len, t, s, offset);
            break;
        case 2:
            RunPairGroup<2, Backward, OffsetInput, Lag>(data, len, t, s, offset);
            break;
        case 1:
            RunPairGroup<1, Backward, OffsetInput, Lag>(data, len, t, s, offset);
            break;
        default:
            RunGroup<Lanes2, 1, Backward, OffsetInput>(data, len, 2, 0, t, s, offset);
            done += 1;
            continue;
        }
        done += 2 * q;
    }
}

template <bool Backward, bool OffsetInput>
void RunTwoLanes(float* data, int len, const double* taps, int sections, double* state,
                 float offset)
{
    // The lag sets how far the way back may run behind, against the steps that fill and drain
    // the wavefront; measured best this way on short and long blocks.
    if (len >= 128)
        RunTwoLanesLagging<Backward, OffsetInput, 8>(data, len, taps, sections, state, offset);
    else
        RunTwoLanesLagging<Backward, OffsetInput, 4>(data, len, taps, sections, state, offset);
}
#endif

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
    // Very short blocks of two lanes would spend most of their steps filling and draining the
    // pairs' wavefront: they take the 128-bit form, which gives the same bits.
    constexpr int ShortestForPairs = 32;
    if (lanes == 4)
    {
        RunLanes<Lanes4, Backward, OffsetInput>(data, len, lanes, 0, taps, sections, state, offset);
        return;
    }
    if (len >= ShortestForPairs)
    {
        RunTwoLanes<Backward, OffsetInput>(data, len, taps, sections, state, offset);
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
