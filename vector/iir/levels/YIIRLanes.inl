// The section cascade over channels in vector lanes (see vector/iir/YIIRLanes.h), compiled
// once per level. The level-0 build uses SSE2 with two lanes per vector; level 4 uses 256-bit
// operations where the data has four lanes. Both compute the same operations in the same
// order, so that they give the same bits. Level 5 runs level 4's code with fused multiply-adds
// where the offset goes to the sections' inputs (Fused below).

#include "vector/iir/YIIRLanes.h"

#include <immintrin.h>

#include <cstddef>
#include <type_traits>
#include <utility>

#if YVEC_BUILDS_HERE(YIIRLanesBuilds)

namespace YVEC_NS
{
namespace
{

// How a section hands its output to the next one: rounded to float with the offset added in
// float after it; rounded with the offset added in double to the next input; or in double with
// the offset added in double to the next input, rounded only where the data is stored.
enum Handover : int
{
    RoundedOffsetOutput,
    RoundedOffsetInput,
    DoubleBetween,
};

// Two lanes: two floats at p widened, and back.
struct Lanes2
{
    using T = __m128d;
    static constexpr int Width = 2;
    static T Load(const float* p)
    {
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
    }
    static T Load(const float* p, const float*) { return Load(p); }
    static void Store(float* p, __m128 v)
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v));
    }
    static void Store(float* p, float*, __m128 v) { Store(p, v); }
    static T Load(const double* p) { return _mm_loadu_pd(p); }
    static T Load(const double* p, const double*) { return Load(p); }
    static void Store(double* p, double*, T v) { _mm_storeu_pd(p, v); }
    static T LoadState(const double* p, const double*) { return _mm_loadu_pd(p); }
    static void StoreState(double* p, double*, T v) { _mm_storeu_pd(p, v); }
    static T Set(double x) { return _mm_set1_pd(x); }
    static T Zero() { return _mm_setzero_pd(); }
    static T Add(T a, T b) { return _mm_add_pd(a, b); }
    static T Mul(T a, T b) { return _mm_mul_pd(a, b); }
#if YVEC_LEVEL == 5
    static T Fma(T a, T b, T c) { return _mm_fmadd_pd(a, b, c); }
#endif
    static __m128 Narrow(T v) { return _mm_cvtpd_ps(v); }
    static T Widen(__m128 v) { return _mm_cvtps_pd(v); }
};

#if YVEC_LEVEL >= 4
// Four lanes in one 256-bit vector.
struct Lanes4
{
    using T = __m256d;
    static constexpr int Width = 4;
    static T Load(const float* p, const float*) { return _mm256_cvtps_pd(_mm_loadu_ps(p)); }
    static void Store(float* p, float*, __m128 v) { _mm_storeu_ps(p, v); }
    static T Load(const double* p, const double*) { return _mm256_loadu_pd(p); }
    static void Store(double* p, double*, T v) { _mm256_storeu_pd(p, v); }
    static T LoadState(const double* p, const double*) { return _mm256_loadu_pd(p); }
    static void StoreState(double* p, double*, T v) { _mm256_storeu_pd(p, v); }
    static T Set(double x) { return _mm256_set1_pd(x); }
    static T Zero() { return _mm256_setzero_pd(); }
    static T Add(T a, T b) { return _mm256_add_pd(a, b); }
    static T Mul(T a, T b) { return _mm256_mul_pd(a, b); }
#if YVEC_LEVEL == 5
    static T Fma(T a, T b, T c) { return _mm256_fmadd_pd(a, b, c); }
#endif
    static __m128 Narrow(T v) { return _mm256_cvtpd_ps(v); }
    static T Widen(__m128 v) { return _mm256_cvtps_pd(v); }
};

// Four lanes in one 256-bit vector from two buffers of two: the lower half from the first, the
// upper from the second, the states as well (a null state of a half starts it from zero and
// keeps nothing).
struct Lanes4Split : Lanes4
{
    static T Load(const float* p, const float* q)
    {
        const __m128 low = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
        return _mm256_cvtps_pd(_mm_loadh_pi(low, reinterpret_cast<const __m64*>(q)));
    }
    static void Store(float* p, float* q, __m128 v)
    {
        _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
        _mm_storeh_pi(reinterpret_cast<__m64*>(q), v);
    }
    static T Load(const double* p, const double* q)
    {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_loadu_pd(q), 1);
    }
    static void Store(double* p, double* q, T v)
    {
        _mm_storeu_pd(p, _mm256_castpd256_pd128(v));
        _mm_storeu_pd(q, _mm256_extractf128_pd(v, 1));
    }
    static __m128d Half(const double* p) { return p ? _mm_loadu_pd(p) : _mm_setzero_pd(); }
    static T LoadState(const double* p, const double* q)
    {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(Half(p)), Half(q), 1);
    }
    static void StoreState(double* p, double* q, T v)
    {
        if (p)
            _mm_storeu_pd(p, _mm256_castpd256_pd128(v));
        if (q)
            _mm_storeu_pd(q, _mm256_extractf128_pd(v, 1));
    }
};
#endif

// Whether a form's sections run fused: at level 5, where the offset goes to each section's input
// in double. A section of input x + d (d the offset) is then run on x alone with its states
// shifted by the offset's share,
//   S1 = s1 + b0 d,  S2 = s2 + (b0 + b1) d,
//   y = b0 x + S1;  S1 = c1 y + (b1 x + S2);  S2 = c2 y + (b2 x + (b0 + b1 + b2) d),
// each product and sum one fused multiply-add: the same recursion in six operations instead of
// ten, within rounding of the other levels. The states come in and go out unshifted.
template <int Form> constexpr bool Fused = YVEC_LEVEL == 5 && Form != RoundedOffsetOutput;

// The shifts of a section's states by an offset d, and the constant its second state takes in.
struct Shifts
{
    double s1, s2, constant;
};
[[maybe_unused]] constexpr Shifts ShiftsOf(const double* taps, double d)
{
    return {taps[0] * d, (taps[0] + taps[1]) * d, (taps[0] + taps[1] + taps[2]) * d};
}

// One section's step on input x (without the offset where it runs fused): its output, the states
// s1 and s2 replaced. k holds b0 b1 b2 c1 c2 and, fused, the constant.
template <typename V, int Form, typename T, typename Taps>
[[gnu::always_inline]] inline T SectionStep(const Taps& k, T x, T& s1, T& s2)
{
#if YVEC_LEVEL == 5
    if constexpr (Fused<Form>)
    {
        const T y = V::Fma(k.b0, x, s1);
        s1 = V::Fma(k.c1, y, V::Fma(k.b1, x, s2));
        s2 = V::Fma(k.c2, y, V::Fma(k.b2, x, k.constant));
        return y;
    }
#endif
    const T y = V::Add(V::Mul(k.b0, x), s1);
    s1 = V::Add(V::Add(V::Mul(k.b1, x), V::Mul(k.c1, y)), s2);
    s2 = V::Add(V::Mul(k.b2, x), V::Mul(k.c2, y));
    return y;
}

// G sections over the lanes [first, first + V::Width) of the data, each a sample behind the
// one before it. The taps stay in memory, read as operands; the states and the sections'
// inputs are the run's locals (Live), which the compiler keeps in registers as far as they go.
// Samples S of double (a list longer than one group, in double between the sections) are
// taken and stored as they are, unrounded.
template <typename V, int G, bool Backward, int Form, typename S> struct Group
{
    using T = typename V::T;
    static constexpr bool OffsetInput = Form != RoundedOffsetOutput;
    static constexpr bool Wide = std::is_same_v<S, double>;
    static_assert(!Wide || Form == DoubleBetween);

    struct Taps
    {
        T b0, b1, b2, c1, c2, constant;
    };
    struct Live
    {
        T s1[G];
        T pending[G]; // pending[k]: the input of section k, from section k - 1 one step before
        T s2[G];
    };

    Taps taps[G];
    S* data;
    S* second; // the upper lanes' buffer of a split form, with the same layout
    int len;
    int lanes;
    T offsetDouble;
    __m128 offsetFloat;

    int Index(int i) const { return (Backward ? len - 1 - i : i) * lanes; }

    // Section K's part of step t: sample t - K.
    template <int K> [[gnu::always_inline]] void Section(Live& live, int t)
    {
        const int i = t - K;
        T x = K == 0 ? V::Load(data + Index(i), second + Index(i)) : live.pending[K];
        if (OffsetInput && !Fused<Form>)
            x = V::Add(x, offsetDouble);
        const T y = SectionStep<V, Form>(taps[K], x, live.s1[K], live.s2[K]);
        if constexpr (Form == DoubleBetween && K < G - 1)
        {
            live.pending[K + 1] = y;
            return;
        }
        if constexpr (Wide)
        {
            V::Store(data + Index(i), second + Index(i), y);
        }
        else
        {
            const __m128 rounded =
                OffsetInput ? V::Narrow(y) : _mm_add_ps(V::Narrow(y), offsetFloat);
            if constexpr (K == G - 1)
                V::Store(data + Index(i), second + Index(i), rounded);
            else
                live.pending[K + 1] = V::Widen(rounded);
        }
    }

    // Step t from section K down, the sections whose sample lies outside the data left out.
    // The later sections first, so that each reads its input before it is replaced.
    template <int K, bool Guard> [[gnu::always_inline]] void Run(Live& live, int t)
    {
        const int i = t - K;
        if (!Guard || (i >= 0 && i < len))
            Section<K>(live, t);
        if constexpr (K > 0)
            Run<K - 1, Guard>(live, t);
    }

    // Step J of the filling (step J) or of the draining (step len + J) from section K down, for
    // data of G - 1 samples or more: which sections take a sample is known when the code is
    // made (K <= J filling, K > J draining).
    template <bool Filling, int J, int K> [[gnu::always_inline]] void EdgeStep(Live& live, int t)
    {
        if constexpr (Filling ? K <= J : K > J)
            Section<K>(live, t);
        if constexpr (K > 0)
            EdgeStep<Filling, J, K - 1>(live, t);
    }
    template <bool Filling, int J> [[gnu::always_inline]] void Edges(Live& live, int base)
    {
        if constexpr (J < G - 1)
        {
            EdgeStep<Filling, J, G - 1>(live, base + J);
            Edges<Filling, J + 1>(live, base);
        }
    }

    // Value by value: a copy of the whole makes a block move, which waits for the values
    // just stored to reach memory before it reads them.
    template <std::size_t... K>
    [[gnu::always_inline]] static void Copy(Live& to, const Live& from, std::index_sequence<K...>)
    {
        ((to.s1[K] = from.s1[K], to.pending[K] = from.pending[K], to.s2[K] = from.s2[K]), ...);
    }

    [[gnu::always_inline]] void Process(Live& live)
    {
        if (len >= G - 1)
        {
            // A copy of its own for the steps: with the one the caller's code reads from
            // memory, the compiler stores every local at every step.
            Live local;
            Copy(local, live, std::make_index_sequence<G>());
            Edges<true, 0>(local, 0);
            for (int t = G - 1; t < len; ++t)
                Run<G - 1, false>(local, t);
            Edges<false, 0>(local, len);
            Copy(live, local, std::make_index_sequence<G>());
            return;
        }
        for (int t = 0; t < len + G - 1; ++t)
            Run<G - 1, true>(live, t);
    }
};

// A split form takes the upper lanes from `second` and their states from `upperState`, both laid
// out as the lower ones.
template <typename V, int G, bool Backward, int Form, typename S>
void RunGroup(S* data, int len, int lanes, int first, const double* taps, double* state,
              float offset, S* second = nullptr, double* upperState = nullptr)
{
    using Sections = Group<V, G, Backward, Form, S>;
    Sections group;
    typename Sections::Live live;
    group.data = data + first;
    group.second = second ? second : group.data;
    group.len = len;
    group.lanes = lanes;
    group.offsetDouble = V::Set(static_cast<double>(offset));
    group.offsetFloat = _mm_set1_ps(offset);
    Shifts shifts[G]; // each written whole as it is made, as in RunPairGroup
    for (int k = 0; k < G; ++k)
    {
        typename Sections::Taps& s = group.taps[k];
        const double* t = taps + 5 * k;
        s.b0 = V::Set(t[0]);
        s.b1 = V::Set(t[1]);
        s.b2 = V::Set(t[2]);
        s.c1 = V::Set(t[3]);
        s.c2 = V::Set(t[4]);
        shifts[k] = Fused<Form> ? ShiftsOf(t, offset) : Shifts{};
        s.constant = V::Set(shifts[k].constant);
        const int at = 2 * lanes * k + first;
        const bool kept = state || upperState;
        live.s1[k] = kept ? V::LoadState(state ? state + at : nullptr,
                                         upperState ? upperState + at : nullptr)
                          : V::Zero();
        live.s2[k] = kept ? V::LoadState(state ? state + at + lanes : nullptr,
                                          upperState ? upperState + at + lanes : nullptr)
                           : V::Zero();
        if constexpr (Fused<Form>)
        {
            live.s1[k] = V::Add(live.s1[k], V::Set(shifts[k].s1));
            live.s2[k] = V::Add(live.s2[k], V::Set(shifts[k].s2));
        }
        live.pending[k] = V::Zero();
    }
    group.Process(live);
    if (state || upperState)
    {
        for (int k = 0; k < G; ++k)
        {
            if constexpr (Fused<Form>)
            {
                live.s1[k] = V::Add(live.s1[k], V::Set(-shifts[k].s1));
                live.s2[k] = V::Add(live.s2[k], V::Set(-shifts[k].s2));
            }
            const int at = 2 * lanes * k + first;
            V::StoreState(state ? state + at : nullptr, upperState ? upperState + at : nullptr,
                          live.s1[k]);
            V::StoreState(state ? state + at + lanes : nullptr,
                          upperState ? upperState + at + lanes : nullptr, live.s2[k]);
        }
    }
}

// The smallest group a list is cut into. A list over samples in double is longer than one
// group of eight, and YIIRLanesGroupSize cuts any such list into groups of four to eight: only
// those are made.
template <typename S> constexpr int SmallestGroup = std::is_same_v<S, double> ? 4 : 1;

#if YVEC_LEVEL >= 4
// Two floats stored as one 64-bit unit. A plain store, where the compiler sees what it touches:
// the store intrinsic is opaque to it, so that it keeps every local of the loop in memory too,
// storing each one at every step.
using FloatPair [[gnu::may_alias, gnu::aligned(4)]] = double;

// Two lanes in 256-bit vectors: vector m holds sections m and m + Q of a group of 2Q (two
// lanes each), so that one vector's outputs are the next one's inputs. Each section runs Skew
// samples behind the one before it (two keep the vectors from waiting on each other's
// results of the step just made, one fills and drains in fewer steps). The first vector takes
// its lower half from the new sample and its upper half from the last vector's lower half; the
// upper halves run Lag samples further behind, through a small ring, so that this way back is
// no recursion that each step must wait for. A group of an odd count of sections
// (Phantom) has no section in the last vector's upper half: that half hands its input on
// unchanged (taps 1, 0, 0, 0, 0, states and offsets -0 held), so that no lone section runs a
// wavefront of its own.
//
// The taps stay in memory, read as operands. The first states, on whose recursion each step
// waits, and the outputs of the step before are locals of the run (Live), which the compiler
// keeps in registers; the second states, which a step needs only at its end, stay in memory, so
// that the registers suffice. Each step runs its vectors from the last to the first, so that a
// vector reads its neighbour's output of the step before ahead of its replacement. Samples S of
// double are taken and stored unrounded, as in Group.
template <int Q, bool Backward, int Form, int Lag, bool Phantom, int Skew, typename S>
struct PairGroup
{
    static_assert(Skew == 1 || Skew == 2);
    using V = Lanes4;
    using T = __m256d;
    static constexpr bool OffsetInput = Form != RoundedOffsetOutput;
    static constexpr bool Wide = std::is_same_v<S, double>;
    static_assert(!Wide || Form == DoubleBetween);
    static constexpr int RingMask = 15;
    // Steps that fill the wavefront, and as many that drain it.
    static constexpr int Fill = Skew * (2 * Q - 1) + Lag;
    // Section k takes sample t - Skew k at step t, the upper halves Lag samples later still.
    static constexpr int LastDelay = Skew * (2 * Q - 1) + Lag;

    struct Taps
    {
        T b0, b1, b2, c1, c2, constant;
    };
    struct Live
    {
        T s1[Q];
        T previous[Q]; // the outputs of the step before, as the next section takes them
        T earlier[Q];  // and of the step before that, for a skew of two
    };

    Taps taps[Q];
    T s2[Q];
    __m128d ring[RingMask + 1];
    S* data;
    int len;
    T offsetDouble;
    __m128 offsetFloat;
    // The last vector's, without an offset in a phantom half.
    T lastOffsetDouble;
    __m128 lastOffsetFloat;

    S* At(int i) const { return data + (Backward ? len - 1 - i : i) * 2; }

    // Vector M's section step on x at step t, its rounded output; the last vector keeps its
    // lower output for the first one and stores its upper output. A half that takes no sample
    // (at the wavefront's edges) keeps its states.
    template <int M, bool LowerTakes, bool UpperTakes>
    [[gnu::always_inline]] T Run(Live& live, T x, int t)
    {
        constexpr bool last = M == Q - 1;
        if (OffsetInput && !Fused<Form>)
            x = V::Add(x, last ? lastOffsetDouble : offsetDouble);
        const T s1 = live.s1[M];
        const T s2 = this->s2[M];
        T next1 = s1;
        T next2 = s2;
        const T y = SectionStep<V, Form>(taps[M], x, next1, next2);
        constexpr bool upperHeld = !UpperTakes || (Phantom && last);
        if constexpr (!LowerTakes || upperHeld)
        {
            constexpr int keep = (LowerTakes ? 0 : 0b0011) | (upperHeld ? 0b1100 : 0);
            next1 = _mm256_blend_pd(next1, s1, keep);
            next2 = _mm256_blend_pd(next2, s2, keep);
        }
        live.s1[M] = next1;
        this->s2[M] = next2;
        __m128 rounded = V::Narrow(y);
        if (!OffsetInput)
            rounded = _mm_add_ps(rounded, last ? lastOffsetFloat : offsetFloat);
        const T output = Form == DoubleBetween ? y : V::Widen(rounded);
        if constexpr (M == Q - 1)
        {
            if (LowerTakes)
                ring[t & RingMask] = _mm256_castpd256_pd128(output);
            if constexpr (Wide)
            {
                if (UpperTakes)
                    *reinterpret_cast<__m128d_u*>(At(t - LastDelay)) =
                        _mm256_extractf128_pd(output, 1);
            }
            else if (UpperTakes)
            {
                *reinterpret_cast<FloatPair*>(At(t - LastDelay)) = _mm_castps_pd(rounded)[1];
            }
        }
        return output;
    }

    // The first vector's input: the new sample below (silence while draining), the last
    // vector's lower output from Skew + Lag steps before above.
    [[gnu::always_inline]] T FirstInput(int t, bool fresh) const
    {
        const __m128d sample = fresh ? Lanes2::Load(At(t)) : _mm_setzero_pd();
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(sample),
                                    ring[(t - Skew - Lag) & RingMask], 1);
    }

    // Vector M's input from vector M - 1, and its output kept for the steps after.
    template <int M> [[gnu::always_inline]] T Neighbour(const Live& live) const
    {
        return Skew == 1 ? live.previous[M == 0 ? 0 : M - 1] : live.earlier[M == 0 ? 0 : M - 1];
    }
    template <int M> [[gnu::always_inline]] void Keep(Live& live, T output)
    {
        if (Skew == 2)
            live.earlier[M] = live.previous[M];
        live.previous[M] = output;
    }

    // One step with every half taking a sample: section k < Q takes sample t - k, section
    // k >= Q sample t - k - Lag.
    template <int M> [[gnu::always_inline]] void Step(Live& live, int t)
    {
        const T x = M == 0 ? FirstInput(t, true) : Neighbour<M>(live);
        Keep<M>(live, Run<M, true, true>(live, x, t));
        if constexpr (M > 0)
            Step<M - 1>(live, t);
    }

    // The steps that fill the wavefront (Filling, step K) and those that drain it (step
    // len + K). Which half of a vector takes a sample is known when the code is made: a
    // vector with neither is left out, one with a single half keeps the other half's states.
    static constexpr bool Lower(bool filling, int k, int m)
    {
        return filling ? k >= Skew * m : k < Skew * m;
    }
    static constexpr bool Upper(bool filling, int k, int m)
    {
        return filling ? k >= Skew * (m + Q) + Lag : k < Skew * (m + Q) + Lag;
    }

    template <bool Filling, int K, int M> [[gnu::always_inline]] void Edge(Live& live, int t)
    {
        constexpr bool lower = Lower(Filling, K, M);
        constexpr bool upper = Upper(Filling, K, M);
        if constexpr (lower || upper)
        {
            // Draining, the first vector's lower half takes no sample.
            const T x = M == 0 ? FirstInput(t, Filling) : Neighbour<M>(live);
            Keep<M>(live, Run<M, lower, upper>(live, x, t));
        }
        else if constexpr (Skew == 2)
        {
            // Its outputs move on all the same, so that the next vector's step after finds the
            // one it takes.
            live.earlier[M] = live.previous[M];
        }
        if constexpr (M > 0)
            Edge<Filling, K, M - 1>(live, t);
    }

    template <bool Filling, int K> [[gnu::always_inline]] void Edges(Live& live, int base)
    {
        if constexpr (K < Fill)
        {
            Edge<Filling, K, Q - 1>(live, base + K);
            Edges<Filling, K + 1>(live, base);
        }
    }

    // len is at least the fill, so that the filling and the draining steps do not meet.
    [[gnu::always_inline]] void Process(Live& live)
    {
        Edges<true, 0>(live, 0);
        for (int t = Fill; t < len; ++t)
            Step<Q - 1>(live, t);
        Edges<false, 0>(live, len);
    }
};

// A group of 2Q sections, or 2Q - 1 with a phantom last half. Aligned to a cache line, so
// that where its loop falls in the lines does not follow unrelated code placed before it.
template <int Q, bool Backward, int Form, int Lag, bool Phantom, int Skew, typename S>
[[gnu::aligned(64)]] void RunPairGroup(S* data, int len, const double* taps, double* state,
                                       float offset)
{
    using Group = PairGroup<Q, Backward, Form, Lag, Phantom, Skew, S>;
    static constexpr double Identity[5] = {1.0, 0.0, 0.0, 0.0, 0.0};
    Group group;
    typename Group::Live live;
    group.data = data;
    group.len = len;
    group.offsetDouble = _mm256_set1_pd(static_cast<double>(offset));
    group.offsetFloat = _mm_set1_ps(offset);
    const double none = Phantom ? -0.0 : static_cast<double>(offset);
    group.lastOffsetDouble = _mm256_set_pd(none, none, offset, offset);
    group.lastOffsetFloat =
        _mm_set_ps(static_cast<float>(none), static_cast<float>(none), offset, offset);
    auto both = [](double a, double b) { return _mm256_set_pd(b, b, a, a); };
    // Each vector's shifts of its lower and upper halves' states (none unfused), each written
    // whole as it is made: zeroing the arrays first costs a short block more than its steps.
    Shifts low[Q], high[Q];
    for (int m = 0; m < Q; ++m)
    {
        const bool phantom = Phantom && m == Q - 1;
        typename Group::Taps& k = group.taps[m];
        const double* lo = taps + 5 * m;
        const double* hi = phantom ? Identity : taps + 5 * (m + Q);
        k.b0 = both(lo[0], hi[0]);
        k.b1 = both(lo[1], hi[1]);
        k.b2 = both(lo[2], hi[2]);
        k.c1 = both(lo[3], hi[3]);
        k.c2 = both(lo[4], hi[4]);
        // A phantom half's offset, and with it its shifts, are -0.
        low[m] = Fused<Form> ? ShiftsOf(lo, offset) : Shifts{};
        high[m] = Fused<Form> ? ShiftsOf(hi, phantom ? -0.0 : offset) : Shifts{};
        k.constant = both(low[m].constant, high[m].constant);
        auto load = [&](int section, int which)
        {
            if (Phantom && section == 2 * Q - 1)
                return _mm_set1_pd(-0.0);
            return state ? _mm_loadu_pd(state + 4 * section + 2 * which) : _mm_setzero_pd();
        };
        live.s1[m] = _mm256_insertf128_pd(_mm256_castpd128_pd256(load(m, 0)), load(m + Q, 0), 1);
        group.s2[m] = _mm256_insertf128_pd(_mm256_castpd128_pd256(load(m, 1)), load(m + Q, 1), 1);
        if constexpr (Fused<Form>)
        {
            live.s1[m] = _mm256_add_pd(live.s1[m], both(low[m].s1, high[m].s1));
            group.s2[m] = _mm256_add_pd(group.s2[m], both(low[m].s2, high[m].s2));
        }
        live.previous[m] = _mm256_setzero_pd();
        live.earlier[m] = _mm256_setzero_pd();
    }
    for (__m128d& entry : group.ring)
        entry = _mm_setzero_pd();
    group.Process(live);
    if (state)
    {
        for (int m = 0; m < Q; ++m)
        {
            if constexpr (Fused<Form>)
            {
                live.s1[m] = _mm256_sub_pd(live.s1[m], both(low[m].s1, high[m].s1));
                group.s2[m] = _mm256_sub_pd(group.s2[m], both(low[m].s2, high[m].s2));
            }
            _mm_storeu_pd(state + 4 * m, _mm256_castpd256_pd128(live.s1[m]));
            _mm_storeu_pd(state + 4 * m + 2, _mm256_castpd256_pd128(group.s2[m]));
            if (Phantom && m == Q - 1)
                continue;
            _mm_storeu_pd(state + 4 * (m + Q), _mm256_extractf128_pd(live.s1[m], 1));
            _mm_storeu_pd(state + 4 * (m + Q) + 2, _mm256_extractf128_pd(group.s2[m], 1));
        }
    }
}

// A group of 2 to 12 sections over two lanes. Up to ten sections, each runs two samples behind
// the one before it in blocks of WideFrom samples and more, else one: the longer filling and
// draining is more code, which a short block between other work brings into the cache for
// too few steps. Eleven and twelve keep one, as the kept outputs of the step before last no
// longer fit in the registers. With one, the upper halves run a sample further behind: the way
// back through the ring still spans enough steps not to hold them up, and each block fills and
// drains in one step fewer than with two.
template <int Q, bool Backward, int Form, bool Phantom, typename S>
void RunPairGroupFor(S* data, int len, const double* taps, double* state, float offset)
{
    constexpr int Lag = 1;
    constexpr int WideLag = 2;
    constexpr int WideFrom = 256;
    // Fused, a step has fewer operations than the two-sample skew was made to keep apart: one
    // keeps the vectors busy, as measured at eight sections.
    if constexpr (Q <= 5 && !Fused<Form>)
    {
        static_assert(WideFrom >= 2 * PairGroup<Q, Backward, Form, WideLag, Phantom, 2, S>::Fill);
        if (len >= WideFrom)
        {
            RunPairGroup<Q, Backward, Form, WideLag, Phantom, 2>(data, len, taps, state, offset);
            return;
        }
    }
    RunPairGroup<Q, Backward, Form, Lag, Phantom, 1>(data, len, taps, state, offset);
}

// Two lanes, a group of `count` sections (Count and down) as a wavefront of its own; a group
// of one runs alone.
template <bool Backward, int Form, typename S, int Count>
void RunTwoLaneGroup(int count, S* data, int len, const double* taps, double* state, float offset)
{
    if constexpr (Count > SmallestGroup<S>)
    {
        if (count < Count)
        {
            RunTwoLaneGroup<Backward, Form, S, Count - 1>(count, data, len, taps, state, offset);
            return;
        }
    }
    if constexpr (Count == 1)
        RunGroup<Lanes2, 1, Backward, Form>(data, len, 2, 0, taps, state, offset);
    else
        RunPairGroupFor<(Count + 1) / 2, Backward, Form, Count % 2 == 1>(data, len, taps, state,
                                                                         offset);
}

// Two lanes: the sections in groups of up to twelve of about the same size, each a wavefront of
// its own. Fewer, fuller groups keep more recursions in flight per step, and the upper halves
// run a sample or two behind. In double between the sections the groups are of up to eight,
// those of YIIRLanesGroupSize: where they fall changes no bits there, and long blocks of such
// lists (the frames' passes) run faster in groups of eight, two samples apart, than in groups
// of twelve, one apart. Fused, groups of eight run fastest, and one or two sections more
// cost a group of eight little: a list that fills groups of eight with at most two sections
// over in each runs in groups of eight to ten (a band and its 16 harmonics as nine and eight, a
// fifth faster than as six, six and five), and each group it leaves does the same, down to the
// last.
template <bool Backward, int Form, typename S>
void RunTwoLanes(S* data, int len, const double* taps, int sections, double* state, float offset)
{
    constexpr int Largest = Form == DoubleBetween ? 8 : 12;
    constexpr bool ByEights = Fused<Form> && Form == DoubleBetween;
    for (int done = 0; done < sections;)
    {
        const int left = sections - done;
        const int groups = (left + Largest - 1) / Largest;
        int count = (left + groups - 1) / groups;
        if constexpr (ByEights)
        {
            const int eights = left / 8;
            const int over = left - 8 * eights;
            if (eights > 0 && over <= 2 * eights)
                count = 8 + (over + eights - 1) / eights;
        }
        RunTwoLaneGroup<Backward, Form, S, ByEights ? 10 : Largest>(
            count, data, len, taps + 5 * done, state ? state + 4 * done : nullptr, offset);
        done += count;
    }
}
#endif

// A group of `g` sections (G and down) over the lanes [first, first + V::Width).
template <typename V, bool Backward, int Form, typename S, int G>
void RunGroupOf(int g, S* data, int len, int lanes, int first, const double* taps, double* state,
                float offset, S* second, double* upperState)
{
    if constexpr (G > SmallestGroup<S>)
    {
        if (g < G)
        {
            RunGroupOf<V, Backward, Form, S, G - 1>(g, data, len, lanes, first, taps, state,
                                                    offset, second, upperState);
            return;
        }
    }
    RunGroup<V, G, Backward, Form>(data, len, lanes, first, taps, state, offset, second,
                                   upperState);
}

// The sections in groups of up to eight of about the same size, each a wavefront of its own;
// the upper lanes of a split form from `second`, with `upperState`.
template <typename V, bool Backward, int Form, typename S>
void RunLanes(S* data, int len, int lanes, int first, const double* taps, int sections,
              double* state, float offset, S* second = nullptr, double* upperState = nullptr)
{
    for (int done = 0; done < sections;)
    {
        const int g = YIIRLanesGroupSize(sections - done);
        RunGroupOf<V, Backward, Form, S, 8>(g, data, len, lanes, first, taps + 5 * done,
                                            state ? state + 2 * lanes * done : nullptr, offset,
                                            second,
                                            upperState ? upperState + 2 * lanes * done : nullptr);
        done += g;
    }
}

// Calls run.operator()<Backward, Form>() with the direction and the hand-over the flags ask for.
template <bool Backward, typename Run> void WithForm(std::int32_t flags, Run& run)
{
    if ((flags & YIIRLanesDoubleBetween) != 0)
        run.template operator()<Backward, DoubleBetween>();
    else if ((flags & YIIRLanesOffsetInput) != 0)
        run.template operator()<Backward, RoundedOffsetInput>();
    else
        run.template operator()<Backward, RoundedOffsetOutput>();
}
template <typename Run> void WithFlags(std::int32_t flags, Run run)
{
    if ((flags & YIIRLanesBackward) != 0)
        WithForm<true>(flags, run);
    else
        WithForm<false>(flags, run);
}

template <bool Backward, int Form, typename S>
void RunAll(S* data, int len, int lanes, const double* taps, int sections, double* state,
            float offset)
{
#if YVEC_LEVEL >= 4
    // Very short blocks of two lanes would spend most of their steps filling and draining the
    // pairs' wavefront: they take the 128-bit form, which gives the same bits.
    constexpr int ShortestForPairs = 32;
    if (lanes == 4)
    {
        RunLanes<Lanes4, Backward, Form>(data, len, lanes, 0, taps, sections, state, offset);
        return;
    }
    if (len >= ShortestForPairs)
    {
        RunTwoLanes<Backward, Form>(data, len, taps, sections, state, offset);
        return;
    }
#endif
    for (int first = 0; first < lanes; first += 2)
        RunLanes<Lanes2, Backward, Form>(data, len, lanes, first, taps, sections, state,
                                                offset);
}

// In double between the sections, a list longer than one group of the 128-bit form runs over
// the samples widened into the caller's buffer, so that they are rounded to float once, at the
// end, whatever the groups.
static_assert(YIIRLanesLongestWithoutBetween == 8);

bool Widened(std::int32_t flags, int sections)
{
    return (flags & YIIRLanesDoubleBetween) != 0 && sections > YIIRLanesLongestWithoutBetween;
}

void Widen(const float* from, std::size_t count, double* to)
{
    for (std::size_t i = 0; i < count; ++i)
        to[i] = from[i];
}

void Narrow(const double* from, std::size_t count, float* to)
{
    for (std::size_t i = 0; i < count; ++i)
        to[i] = static_cast<float>(from[i]);
}

} // namespace
} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YIIRLanesCascade)(float* data, std::int32_t len, std::int32_t lanes,
                                        const double* taps, std::int32_t sections, double* state,
                                        std::int32_t flags, float offset, double* between)
{
    using namespace YVEC_NS;
    if (len < 0 || (lanes != 2 && lanes != 4))
        return YVecErrBadSize;
    if (sections < 0)
        return YVecErrBadSectionCount;
    if (len == 0 || sections == 0)
        return YVecOk;
    const bool widened = Widened(flags, sections);
    if (data == nullptr || taps == nullptr || (widened && between == nullptr))
        return YVecErrNullPointer;
    WithFlags(flags,
              [&]<bool Backward, int Form>()
              {
                  if constexpr (Form == DoubleBetween)
                  {
                      if (widened)
                      {
                          const std::size_t count = static_cast<std::size_t>(len) * lanes;
                          Widen(data, count, between);
                          RunAll<Backward, Form>(between, len, lanes, taps, sections, state,
                                                 offset);
                          Narrow(between, count, data);
                          return;
                      }
                  }
                  RunAll<Backward, Form>(data, len, lanes, taps, sections, state, offset);
              });
    return YVecOk;
}

namespace YVEC_NS
{
namespace
{

template <bool Backward, int Form, typename S>
void RunPair(S* a, S* b, int len, const double* taps, int sections, double* stateA,
             double* stateB, float offset)
{
#if YVEC_LEVEL >= 4
    // Both pairs in the lanes of one 256-bit vector.
    RunLanes<Lanes4Split, Backward, Form>(a, len, 2, 0, taps, sections, stateA, offset, b,
                                                 stateB);
#else
    RunAll<Backward, Form>(a, len, 2, taps, sections, stateA, offset);
    RunAll<Backward, Form>(b, len, 2, taps, sections, stateB, offset);
#endif
}

} // namespace
} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YIIRLanesCascadePair)(float* a, float* b, std::int32_t len,
                                            const double* taps, std::int32_t sections,
                                            double* stateA, double* stateB, std::int32_t flags,
                                            float offset, double* between)
{
    using namespace YVEC_NS;
    if (len < 0)
        return YVecErrBadSize;
    if (sections < 0)
        return YVecErrBadSectionCount;
    if (len == 0 || sections == 0)
        return YVecOk;
    const bool widened = Widened(flags, sections);
    if (a == nullptr || b == nullptr || taps == nullptr || (widened && between == nullptr))
        return YVecErrNullPointer;
    WithFlags(flags,
              [&]<bool Backward, int Form>()
              {
                  if constexpr (Form == DoubleBetween)
                  {
                      if (widened)
                      {
                          const std::size_t half = 2 * static_cast<std::size_t>(len);
                          double* const wideB = between + half;
                          Widen(a, half, between);
                          Widen(b, half, wideB);
                          RunPair<Backward, Form>(between, wideB, len, taps, sections, stateA,
                                                  stateB, offset);
                          Narrow(between, half, a);
                          Narrow(wideB, half, b);
                          return;
                      }
                  }
                  RunPair<Backward, Form>(a, b, len, taps, sections, stateA, stateB, offset);
              });
    return YVecOk;
}

#endif
