// Filtering through both kinds of IIR state at every level, against a
// long-double transposed-direct-form-II reference.

#include "tests/vector/iir/YIIRTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace yiirtest;

namespace
{

// Lengths around the path and chunk boundaries: 4N is the longest chunk that
// goes sample by sample, 1024 the longest chunk.
std::vector<int> Lengths(int sections)
{
    std::vector<int> v = {
        1, 4 * sections, 4 * sections + 1, 5, 6, 7, 8, 9, 1023, 1024, 1025, 1026, 1030, 3000};
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// Splits total into random call lengths, many of them short.
std::vector<int> RandomCalls(int total, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<int> calls;
    const int choices[] = {1, 2, 3, 4, 5, 7, 9, 13, 31, 100, 600, 1023, 1024, 1500};
    while (total > 0)
    {
        const int len = std::min(total, choices[rng() % std::size(choices)]);
        calls.push_back(len);
        total -= len;
    }
    return calls;
}

// Inputs on a grid of 1/8 in [-2, 2]: with the exact sections below every
// product and sum of every path is exact, so all paths must agree bit for
// bit with the reference.
std::vector<float> GridSignal(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<float> v(n);
    for (float& x : v)
    {
        x = static_cast<float>(static_cast<int>(rng() % 33) - 16) / 8.0f;
    }
    return v;
}

const std::vector<std::vector<double>> kExactCascades = {
    {2, 4, 6, 2, -2, 2},                    // c1 = 1, c2 = -1: poles on the unit circle
    {1, 2, 1, 1, 0, 0, 1, 0.5, 0, 1, 1, 1}, // FIR, then c1 = c2 = -1
    {1, -1, 0.5, 1, 0, -1, 4, 0, 0, 4, 0, 0, 2, 4, -2, 2, -2, 2}, // c2 = 1, identity, resonator
    {1, 0, 0, 1, -1, 0},                                          // integrator
};

// The double filter rounds once at the end, so each output is the float
// nearest the exact value, within one unit in the last place; near zero
// crossings the double arithmetic's own error, small against the signal's
// peak, is allowed too.
bool WithinOneFloatUlp(float got, long double want, double floor)
{
    const float w = static_cast<float>(want);
    const float ulp = std::nextafter(std::fabs(w), INFINITY) - std::fabs(w);
    return std::fabs(static_cast<double>(got) - static_cast<double>(w)) <= ulp + floor;
}

// Relative RMS error allowed on the float path for the designs below: low
// corners at 48 kHz put poles near z = 1, where float rounding grows to
// about 1e-4 on every path; a wrong weight or index gives 1e-2 or worse.
constexpr double kFloatRms = 3e-4;

double RelativeRms(const std::vector<float>& got, const std::vector<long double>& want)
{
    long double err = 0, ref = 0;
    for (size_t i = 0; i < got.size(); ++i)
    {
        err += (got[i] - want[i]) * (got[i] - want[i]);
        ref += want[i] * want[i];
    }
    return ref > 0 ? static_cast<double>(std::sqrt(err / ref)) : static_cast<double>(err);
}

template <typename T>
double DelayError(const std::vector<T>& got, const std::vector<long double>& want)
{
    long double scale = 1, err = 0;
    for (size_t i = 0; i < got.size(); ++i)
    {
        scale = std::max(scale, std::fabs(want[i]));
        err = std::max(err, std::fabs(got[i] - want[i]));
    }
    return static_cast<double>(err / scale);
}

// Checks one run against the reference with the accuracy of the kind.
template <typename T>
void ExpectClose(const std::vector<float>& got, const std::vector<long double>& want,
                 const std::vector<T>& delay, const std::vector<long double>& wantDelay,
                 double floatRms, double doubleError = 1e-12)
{
    if constexpr (sizeof(T) == sizeof(double))
    {
        long double peak = 0;
        for (long double v : want)
        {
            peak = std::max(peak, std::fabs(v));
        }
        size_t bad = 0;
        for (size_t i = 0; i < got.size(); ++i)
        {
            if (!WithinOneFloatUlp(got[i], want[i], doubleError * static_cast<double>(peak)) &&
                bad++ < 3)
            {
                ADD_FAILURE() << "sample " << i << ": " << got[i] << " want "
                              << static_cast<double>(want[i]);
            }
        }
        EXPECT_EQ(0u, bad);
        EXPECT_LE(DelayError(delay, wantDelay), doubleError);
    }
    else
    {
        EXPECT_LE(RelativeRms(got, want), floatRms);
        EXPECT_LE(DelayError(delay, wantDelay), floatRms);
    }
}

struct DesignCase
{
    const char* name;
    Shape shape;
    double f0, q, gainDb;
};

const DesignCase kDesigns[] = {
    {"peak", Shape::Peak, 1000, 1.4, 9},
    {"low shelf", Shape::LowShelf, 200, 0.7, -8},
    {"high shelf", Shape::HighShelf, 6000, 0.7, 5},
    {"low pass", Shape::LowPass, 3000, 0.707, 0},
    {"high pass", Shape::HighPass, 150, 0.9, 0},
    {"notch", Shape::Notch, 2500, 4, 0},
};

// Sections of a cascade: the designs in turn, starting at first.
std::vector<double> Cascade(size_t first, int sections)
{
    std::vector<double> taps;
    for (int s = 0; s < sections; ++s)
    {
        const DesignCase& d = kDesigns[(first + s) % std::size(kDesigns)];
        const std::vector<double> one = Design(d.shape, d.f0, 48000, d.q, d.gainDb);
        taps.insert(taps.end(), one.begin(), one.end());
    }
    return taps;
}

template <typename T> void CheckExactCases()
{
    ForEachLevelOps<T>(
        [&](const Ops<T>& ops)
        {
            for (const std::vector<double>& cascade : kExactCascades)
            {
                const std::vector<T> taps = Convert<T>(cascade);
                const int sections = static_cast<int>(taps.size() / 6);
                for (int len : Lengths(sections))
                {
                    SCOPED_TRACE(LevelName(ops.level) + " sections " + std::to_string(sections) +
                                 " length " + std::to_string(len));
                    const std::vector<float> in = GridSignal(len, len + sections);
                    // One call, then the same signal in random calls.
                    for (int pass = 0; pass < 2; ++pass)
                    {
                        StateHolder<T> h(ops, taps);
                        ASSERT_EQ(0, h.status());
                        Reference<T> ref(taps);
                        const std::vector<long double> want = ref.Run(in);
                        const std::vector<float> got = FilterInCalls(
                            ops, h.get(), in, pass ? RandomCalls(len, len) : std::vector<int>{});
                        for (int i = 0; i < len; ++i)
                        {
                            ASSERT_EQ(static_cast<float>(want[i]), got[i]) << "sample " << i;
                        }
                        const std::vector<T> d = h.DelayLine();
                        for (size_t i = 0; i < d.size(); ++i)
                        {
                            ASSERT_EQ(static_cast<T>(ref.DelayLine()[i]), d[i]) << "delay " << i;
                        }
                    }
                }
            }
        });
}

template <typename T> void CheckDesigns()
{
    ForEachLevelOps<T>(
        [&](const Ops<T>& ops)
        {
            for (int sections : {1, 2, 3, 8})
            {
                for (size_t first = 0; first < std::size(kDesigns); ++first)
                {
                    const std::vector<T> taps = Convert<T>(Cascade(first, sections));
                    for (int len : Lengths(sections))
                    {
                        SCOPED_TRACE(LevelName(ops.level) + " " + kDesigns[first].name +
                                     " sections " + std::to_string(sections) + " length " +
                                     std::to_string(len));
                        const std::vector<float> in = Noise(len, len * 7 + sections);
                        StateHolder<T> h(ops, taps);
                        ASSERT_EQ(0, h.status());
                        Reference<T> ref(taps);
                        const std::vector<long double> want = ref.Run(in);
                        const std::vector<float> got = FilterInCalls(ops, h.get(), in);
                        ExpectClose(got, want, h.DelayLine(), ref.DelayLine(), kFloatRms);
                    }
                }
            }
        });
}

} // namespace

TEST(YIIRFilter, ExactCasesAgreeBitForBitFloat)
{
    CheckExactCases<float>();
}

TEST(YIIRFilter, ExactCasesAgreeBitForBitDouble)
{
    CheckExactCases<double>();
}

TEST(YIIRFilter, DesignsMatchReferenceFloat)
{
    CheckDesigns<float>();
}

TEST(YIIRFilter, DesignsMatchReferenceDouble)
{
    CheckDesigns<double>();
}

// A narrow low-frequency resonance puts the poles close to the unit circle,
// where rounding errors grow most. The double paths still round to the
// nearest float but near zero crossings. In float, the four-output weights
// (up to 5 here) carry their rounding into a pole shift as large as the
// poles' distance from the circle, so the block path is far less accurate
// than the per-sample recursion; it must still follow the signal.
TEST(YIIRFilter, NarrowLowResonance)
{
    const std::vector<double> design = Design(Shape::LowPass, 20, 48000, 10, 0);
    for (int sections : {1, 2})
    {
        std::vector<double> cascade;
        for (int s = 0; s < sections; ++s)
        {
            cascade.insert(cascade.end(), design.begin(), design.end());
        }
        const std::vector<float> in = Noise(48000, 11);
        const std::vector<int> calls = RandomCalls(48000, 3);
        ForEachLevelOps<double>(
            [&](const Ops<double>& ops)
            {
                SCOPED_TRACE("double " + LevelName(ops.level) + " sections " +
                             std::to_string(sections));
                StateHolder<double> h(ops, cascade);
                Reference<double> ref(cascade);
                const std::vector<long double> want = ref.Run(in);
                const std::vector<float> got = FilterInCalls(ops, h.get(), in, calls);
                ExpectClose(got, want, h.DelayLine(), ref.DelayLine(), 0, 1e-9);
            });
        const std::vector<float> taps = Convert<float>(cascade);
        Reference<float> ref(taps);
        const std::vector<long double> want = ref.Run(in);
        ForEachLevelOps<float>(
            [&](const Ops<float>& ops)
            {
                SCOPED_TRACE("float " + LevelName(ops.level) + " sections " +
                             std::to_string(sections));
                StateHolder<float> h(ops, taps);
                const double error = RelativeRms(FilterInCalls(ops, h.get(), in, calls), want);
                EXPECT_LE(error, ops.level == 0 ? 2e-2 : 0.25);
            });
    }
}

// However a long signal is cut into calls, the delay line carries on.
template <typename T> void CheckCalls()
{
    const std::vector<T> taps = Convert<T>(Cascade(2, 3));
    const std::vector<float> in = Noise(6000, 9);
    Reference<T> ref(taps);
    const std::vector<long double> want = ref.Run(in);
    ForEachLevelOps<T>(
        [&](const Ops<T>& ops)
        {
            for (uint32_t seed = 1; seed <= 4; ++seed)
            {
                SCOPED_TRACE(LevelName(ops.level) + " seed " + std::to_string(seed));
                StateHolder<T> h(ops, taps);
                const std::vector<float> got =
                    FilterInCalls(ops, h.get(), in, RandomCalls(6000, seed));
                ExpectClose(got, want, h.DelayLine(), ref.DelayLine(), kFloatRms);
            }
        });
}

TEST(YIIRFilter, RandomCallsContinueTheSignalFloat)
{
    CheckCalls<float>();
}

TEST(YIIRFilter, RandomCallsContinueTheSignalDouble)
{
    CheckCalls<double>();
}

// In place, or with src and dst at any float offset, a level gives the same
// bits as with separate aligned blocks.
template <typename T> void CheckBuffers()
{
    const std::vector<T> taps = Convert<T>(Cascade(0, 2));
    const int len = 2100;
    const std::vector<float> in = Noise(len, 4);
    ForEachLevelOps<T>(
        [&](const Ops<T>& ops)
        {
            SCOPED_TRACE(LevelName(ops.level));
            StateHolder<T> base(ops, taps);
            const std::vector<int> calls = {5, 8, 9, 1030};
            const std::vector<float> want = FilterInCalls(ops, base.get(), in, calls);
            for (int srcOffset = 0; srcOffset < 4; ++srcOffset)
            {
                for (int dstOffset = 0; dstOffset < 4; ++dstOffset)
                {
                    std::vector<float> src(len + 4), dst(len + 4);
                    std::copy(in.begin(), in.end(), src.begin() + srcOffset);
                    StateHolder<T> h(ops, taps);
                    size_t at = 0;
                    for (int i = 0; i <= static_cast<int>(calls.size()); ++i)
                    {
                        const int n = i < static_cast<int>(calls.size()) ? calls[i] : len - int(at);
                        ASSERT_EQ(0, ops.filter(src.data() + srcOffset + at,
                                                dst.data() + dstOffset + at, n, h.get()));
                        at += n;
                    }
                    EXPECT_EQ(want, std::vector<float>(dst.begin() + dstOffset,
                                                       dst.begin() + dstOffset + len))
                        << srcOffset << " " << dstOffset;
                    EXPECT_EQ(base.DelayLine(), h.DelayLine());
                }
            }
            StateHolder<T> inPlace(ops, taps);
            std::vector<float> buffer = in;
            size_t at = 0;
            for (int n : calls)
            {
                ASSERT_EQ(0, ops.filter(buffer.data() + at, buffer.data() + at, n, inPlace.get()));
                at += n;
            }
            ASSERT_EQ(0, ops.filter(buffer.data() + at, buffer.data() + at, len - int(at),
                                    inPlace.get()));
            EXPECT_EQ(want, buffer);
            EXPECT_EQ(base.DelayLine(), inPlace.DelayLine());
        });
}

TEST(YIIRFilter, InPlaceAndAnyOffsetGiveTheSameBitsFloat)
{
    CheckBuffers<float>();
}

TEST(YIIRFilter, InPlaceAndAnyOffsetGiveTheSameBitsDouble)
{
    CheckBuffers<double>();
}

// A given delay line is where the filter starts.
template <typename T> void CheckGivenDelayLine()
{
    const std::vector<T> taps = Convert<T>(Cascade(1, 3));
    const std::vector<T> delay = {T(0.5), T(-0.25), T(0.125), T(1.5), T(-2), T(0.75)};
    for (int len : {1, 12, 13, 2000})
    {
        const std::vector<float> in = Noise(len, 21);
        ForEachLevelOps<T>(
            [&](const Ops<T>& ops)
            {
                SCOPED_TRACE(LevelName(ops.level) + " length " + std::to_string(len));
                StateHolder<T> h(ops, taps, delay.data());
                ASSERT_EQ(0, h.status());
                EXPECT_EQ(delay, h.DelayLine());
                Reference<T> ref(taps, delay.data());
                const std::vector<long double> want = ref.Run(in);
                const std::vector<float> got = FilterInCalls(ops, h.get(), in);
                ExpectClose(got, want, h.DelayLine(), ref.DelayLine(), kFloatRms);
            });
    }
}

TEST(YIIRFilter, GivenDelayLineFloat)
{
    CheckGivenDelayLine<float>();
}

TEST(YIIRFilter, GivenDelayLineDouble)
{
    CheckGivenDelayLine<double>();
}

// New taps take effect at the next sample and keep the delay line.
template <typename T> void CheckSetTapsMidStream()
{
    const std::vector<T> before = Convert<T>(Cascade(0, 2));
    const std::vector<T> after = Convert<T>(Cascade(3, 2));
    const std::vector<float> in = Noise(4000, 13);
    for (int switchAt : {3, 700, 1024, 2049})
    {
        Reference<T> ref(before);
        std::vector<long double> want(in.size());
        for (size_t i = 0; i < in.size(); ++i)
        {
            if (static_cast<int>(i) == switchAt)
            {
                ref.SetTaps(after);
            }
            want[i] = ref.Step(in[i]);
        }
        ForEachLevelOps<T>(
            [&](const Ops<T>& ops)
            {
                SCOPED_TRACE(LevelName(ops.level) + " switch at " + std::to_string(switchAt));
                StateHolder<T> h(ops, before);
                std::vector<float> got(in.size());
                ASSERT_EQ(0, ops.filter(in.data(), got.data(), switchAt, h.get()));
                const std::vector<T> delay = h.DelayLine();
                ASSERT_EQ(0, ops.setTaps(after.data(), h.get()));
                EXPECT_EQ(delay, h.DelayLine());
                ASSERT_EQ(0, ops.filter(in.data() + switchAt, got.data() + switchAt,
                                        static_cast<int>(in.size()) - switchAt, h.get()));
                ExpectClose(got, want, h.DelayLine(), ref.DelayLine(), kFloatRms);
            });
    }
}

TEST(YIIRFilter, SetTapsMidStreamFloat)
{
    CheckSetTapsMidStream<float>();
}

TEST(YIIRFilter, SetTapsMidStreamDouble)
{
    CheckSetTapsMidStream<double>();
}

// Levels 1 to 3 of the float kind and levels 1 to 4 of the double kind run
// one code and give the same bits; level 4 of the float kind sums two terms
// in another order and differs in the last bits at most.
TEST(YIIRFilter, LevelsThatShareCodeGiveTheSameBits)
{
    const std::vector<double> cascade = Cascade(4, 3);
    const std::vector<float> in = Noise(5000, 17);
    const std::vector<int> calls = RandomCalls(5000, 8);
    const std::vector<float> ftaps = Convert<float>(cascade);
    std::vector<std::pair<std::vector<float>, std::vector<float>>> floats(YVecLevelCount);
    std::vector<std::pair<std::vector<float>, std::vector<double>>> doubles(YVecLevelCount);
    ForEachLevelOps<float>(
        [&](const Ops<float>& ops)
        {
            StateHolder<float> h(ops, ftaps);
            const std::vector<float> out = FilterInCalls(ops, h.get(), in, calls);
            floats[ops.level] = {out, h.DelayLine()};
        });
    ForEachLevelOps<double>(
        [&](const Ops<double>& ops)
        {
            StateHolder<double> h(ops, cascade);
            const std::vector<float> out = FilterInCalls(ops, h.get(), in, calls);
            doubles[ops.level] = {out, h.DelayLine()};
        });
    Reference<float> ref(ftaps);
    const std::vector<long double> want = ref.Run(in);
    for (int level = 2; level < YVecLevelCount; ++level)
    {
        if (!YVecLevelSupported(level))
        {
            continue;
        }
        SCOPED_TRACE(LevelName(level));
        if (level < 4)
        {
            EXPECT_EQ(floats[1], floats[level]);
        }
        else
        {
            ExpectClose(floats[level].first, want, floats[level].second, ref.DelayLine(),
                        kFloatRms);
        }
        EXPECT_EQ(doubles[1], doubles[level]);
    }
}
