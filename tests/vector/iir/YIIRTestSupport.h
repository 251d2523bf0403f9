#pragma once

// What the IIR filter tests share: the per-level operations of both kinds, an
// independent long-double reference of a biquad cascade, and second-order
// designs from the audio EQ cookbook formulas.

#include "tests/vector/YVecTestHarness.h"
#include "vector/iir/YIIRFilter.h"
#include "vector/iir/YIIRKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace yiirtest
{

// The operations of one processor level for one kind of state.
template <typename T> struct Ops
{
    int level;
    int (*init)(YIIRState**, const T*, int, const T*);
    int (*setTaps)(const T*, YIIRState*);
    int (*filter)(const float*, float*, int, YIIRState*);
    int (*free)(YIIRState*);
};

template <typename T> std::vector<Ops<T>> AllLevels();

// The operations of every level from the entry lists of the four operations.
template <typename T, typename Init, typename SetTaps, typename Filter, typename Free>
std::vector<Ops<T>> OpsOfEveryLevel(const Init& init, const SetTaps& setTaps, const Filter& filter,
                                    const Free& free)
{
    std::vector<Ops<T>> ops;
    for (int level = 0; level < YVecLevelCount; ++level)
    {
        ops.push_back({level, init[level], setTaps[level], filter[level], free[level]});
    }
    return ops;
}

template <> inline std::vector<Ops<float>> AllLevels<float>()
{
    return OpsOfEveryLevel<float>(
        YVEC_TEST_ENTRIES(YIIRFloatInitAllocBiquad), YVEC_TEST_ENTRIES(YIIRFloatSetTaps),
        YVEC_TEST_ENTRIES(YIIRFloatFilter), YVEC_TEST_ENTRIES(YIIRFloatFree));
}

template <> inline std::vector<Ops<double>> AllLevels<double>()
{
    return OpsOfEveryLevel<double>(
        YVEC_TEST_ENTRIES(YIIRDoubleInitAllocBiquad), YVEC_TEST_ENTRIES(YIIRDoubleSetTaps),
        YVEC_TEST_ENTRIES(YIIRDoubleFilter), YVEC_TEST_ENTRIES(YIIRDoubleFree));
}

// Runs body(ops) with the operations of every level the processor has.
template <typename T, typename Body> void ForEachLevelOps(Body&& body)
{
    YVecForEachLevel([&](int level) { body(AllLevels<T>()[level]); });
}

// A state that frees itself.
template <typename T> class StateHolder
{
public:
    StateHolder(const Ops<T>& ops, const std::vector<T>& taps, const T* delayLine = nullptr)
        : ops_(ops)
    {
        status_ = ops.init(&state_, taps.data(), static_cast<int>(taps.size() / 6), delayLine);
    }
    ~StateHolder()
    {
        if (state_)
        {
            ops_.free(state_);
        }
    }
    StateHolder(const StateHolder&) = delete;
    StateHolder& operator=(const StateHolder&) = delete;

    YIIRState* get() const { return state_; }
    int status() const { return status_; }
    std::vector<T> DelayLine() const
    {
        const T* d = static_cast<const T*>(state_->delayLine);
        return std::vector<T>(d, d + state_->order);
    }

private:
    Ops<T> ops_;
    YIIRState* state_ = nullptr;
    int status_ = 0;
};

// Transposed direct form II in long double over the taps as the state holds
// them: b0..a2 divided by a0, where the division is done as the state does
// it, in the tap type, so that only the filter arithmetic is compared.
template <typename T> class Reference
{
public:
    explicit Reference(const std::vector<T>& taps, const T* delayLine = nullptr)
    {
        SetTaps(taps);
        s_.assign(2 * sections(), 0.0L);
        if (delayLine)
        {
            for (size_t i = 0; i < s_.size(); ++i)
            {
                s_[i] = delayLine[i];
            }
        }
    }

    void SetTaps(const std::vector<T>& taps)
    {
        n_.clear();
        for (size_t s = 0; s + 6 <= taps.size(); s += 6)
        {
            const T inv = T(1) / taps[s + 3];
            n_.push_back({static_cast<long double>(taps[s] * inv),
                          static_cast<long double>(taps[s + 1] * inv),
                          static_cast<long double>(taps[s + 2] * inv),
                          static_cast<long double>(taps[s + 4] * inv),
                          static_cast<long double>(taps[s + 5] * inv)});
        }
    }

    size_t sections() const { return n_.size(); }

    long double Step(long double x)
    {
        for (size_t s = 0; s < n_.size(); ++s)
        {
            const Section& t = n_[s];
            long double* d = &s_[2 * s];
            const long double y = t.b0 * x + d[0];
            d[0] = t.b1 * x + d[1] - t.a1 * y;
            d[1] = t.b2 * x - t.a2 * y;
            x = y;
        }
        return x;
    }

    std::vector<long double> Run(const std::vector<float>& in)
    {
        std::vector<long double> out(in.size());
        for (size_t i = 0; i < in.size(); ++i)
        {
            out[i] = Step(in[i]);
        }
        return out;
    }

    const std::vector<long double>& DelayLine() const { return s_; }

private:
    struct Section
    {
        long double b0, b1, b2, a1, a2;
    };
    std::vector<Section> n_;
    std::vector<long double> s_;
};

enum class Shape
{
    LowPass,
    HighPass,
    Notch,
    Peak,
    LowShelf,
    HighShelf
};

// One section from the audio EQ cookbook: b0 b1 b2 a0 a1 a2.
inline std::vector<double> Design(Shape shape, double f0, double fs, double q, double gainDb)
{
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w0 = 2.0 * M_PI * f0 / fs;
    const double cw = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    const double sa = 2.0 * std::sqrt(a) * alpha;
    switch (shape)
    {
    case Shape::LowPass:
        return {(1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
    case Shape::HighPass:
        return {(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
    case Shape::Notch:
        return {1, -2 * cw, 1, 1 + alpha, -2 * cw, 1 - alpha};
    case Shape::Peak:
        return {1 + alpha * a, -2 * cw, 1 - alpha * a, 1 + alpha / a, -2 * cw, 1 - alpha / a};
    case Shape::LowShelf:
        return {a * ((a + 1) - (a - 1) * cw + sa), 2 * a * ((a - 1) - (a + 1) * cw),
                a * ((a + 1) - (a - 1) * cw - sa), (a + 1) + (a - 1) * cw + sa,
                -2 * ((a - 1) + (a + 1) * cw),     (a + 1) + (a - 1) * cw - sa};
    case Shape::HighShelf:
        return {a * ((a + 1) + (a - 1) * cw + sa), -2 * a * ((a - 1) + (a + 1) * cw),
                a * ((a + 1) + (a - 1) * cw - sa), (a + 1) - (a - 1) * cw + sa,
                2 * ((a - 1) - (a + 1) * cw),      (a + 1) - (a - 1) * cw - sa};
    }
    return {};
}

template <typename T> std::vector<T> Convert(const std::vector<double>& v)
{
    return std::vector<T>(v.begin(), v.end());
}

inline std::vector<float> Noise(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v)
    {
        x = dist(rng);
    }
    return v;
}

// Filters in with the calls given by the chunk lengths (the rest in one call).
template <typename T>
std::vector<float> FilterInCalls(const Ops<T>& ops, YIIRState* st, const std::vector<float>& in,
                                 const std::vector<int>& calls = {})
{
    std::vector<float> out(in.size());
    size_t at = 0;
    for (int len : calls)
    {
        EXPECT_EQ(0, ops.filter(in.data() + at, out.data() + at, len, st));
        at += len;
    }
    if (at < in.size())
    {
        EXPECT_EQ(
            0, ops.filter(in.data() + at, out.data() + at, static_cast<int>(in.size() - at), st));
    }
    return out;
}

inline std::string LevelName(int level)
{
    return "level " + std::to_string(level);
}

} // namespace yiirtest
