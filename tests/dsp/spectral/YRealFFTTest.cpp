/*
 * Checks a real-input FFT that works in place on a float buffer, comparing it with a
 * double-precision reference spectrum and with its own round trip. An object takes its scaling
 * fields first, then Setup, then any number of Forward and InverseScaled calls on buffers of that
 * size. The tests also fix who holds what: the tables behind spec may be common to several
 * objects, while work differs between objects, and a refused Setup leaves the object empty.
 */
#include "dsp/spectral/YRealFFT.h"

#include "foundation/YException.h"
#include "tests/dsp/YFilterTestSupport.h"
#include "tests/dsp/YSpectralTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The mean is taken over v.size(), so an empty vector would give 0/0; the callers pass whole
// spectra of at least two values.
double Rms(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
    {
        s += x * x;
    }
    return std::sqrt(s / v.size());
}

TEST(YRealFFT, ForwardMatchesFftw)
{
    for (int32_t n : {2, 16, 1024, 32768})
    {
        SCOPED_TRACE(n);
        const std::vector<float> x = ydsptest::Noise(n);
        YRealFFT fft;
        fft.Setup(n);
        ASSERT_EQ(fft.size, n);
        EXPECT_EQ(1 << fft.order, n);
        // Forward overwrites its buffer with the packed spectrum, so it gets a copy and x stays
        // intact for the reference transform below.
        std::vector<float> data(x);
        fft.Forward(data.data());
        const std::vector<double> want =
            yspectraltest::PackedSpectrum(std::vector<double>(x.begin(), x.end()));
        // The allowed error follows the level of the spectrum and grows with the number of FFT
        // stages. For n = 1024 the factor is log2(2048) = 11, so a value may be off by 1.1e-5 of
        // the RMS.
        const double tolerance = 1e-6 * Rms(want) * std::log2(2.0 * n);
        for (int32_t i = 0; i < n; ++i)
        {
            ASSERT_NEAR(data[i], want[i], tolerance) << "i=" << i;
        }
    }
}

// The inverse scales by 1/N when scaledInverse is set at the set-up, then by the factor.
TEST(YRealFFT, InverseScaledAppliesTheFlagAndTheFactor)
{
    struct Case
    {
        bool scaledInverse;
        float factor;
        double gain; // of the round trip, times N when the inverse is unscaled
        bool timesN;
    };
    // With N = 256 the unscaled inverse returns 256 times the input at factor 1, and the input
    // itself at factor 1/256. In the last row the flag already removes N, so a factor of 0.5
    // leaves half the input.
    const std::vector<Case> cases = {
        {true, 1.0f, 1.0, false},
        {false, 1.0f, 1.0, true},
        {false, 1.0f / 256, 1.0, false},
        {true, 0.5f, 0.5, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.scaledInverse) + " " + std::to_string(c.factor));
        const int32_t n = 256;
        const std::vector<float> x = ydsptest::Noise(n);
        YRealFFT fft;
        fft.scaledInverse = c.scaledInverse;
        fft.factor = c.factor;
        fft.Setup(n);
        std::vector<float> data(x);
        fft.Forward(data.data());
        fft.InverseScaled(data.data());
        const double gain = c.gain * (c.timesN ? n : 1);
        for (int32_t i = 0; i < n; ++i)
        {
            ASSERT_NEAR(data[i], gain * x[i], 1e-5 * gain) << "i=" << i;
        }
    }
}

TEST(YRealFFT, SetupKeepsAMatchingSetUpAndRefusesOtherSizes)
{
    YRealFFT fft;
    fft.Setup(64);
    const YFFTRealSpec* spec = fft.spec;
    const uint8_t* work = fft.work;
    ASSERT_NE(work, nullptr);
    fft.Setup(64);
    EXPECT_EQ(fft.spec, spec);
    EXPECT_EQ(fft.work, work);

    // 0 and -8 are not positive and 48 is not a power of two; 1 << 28 is one, but is refused for
    // its size.
    for (int32_t n : {0, -8, 48, 1 << 28})
    {
        SCOPED_TRACE(n);
        EXPECT_THROW(fft.Setup(n), YException);
        EXPECT_EQ(fft.size, 0);
        EXPECT_EQ(fft.spec, nullptr);
        EXPECT_EQ(fft.work, nullptr);
        // A refused size drops the previous set-up, so a valid one is made again; otherwise the
        // null checks of the next round would pass without testing anything.
        fft.Setup(64);
    }
}

// Objects of one size and scaling read one set of tables, which stays when any of them lets it
// go; the transforms of the others stay exact.
TEST(YRealFFT, ObjectsOfOneKindShareTablesThatOutliveEachOfThem)
{
    struct Case
    {
        int32_t n;
        bool shared;
    };
    // The last row is one doubling past the limit, where two objects of equal size must hold
    // separate tables.
    const Case cases[] = {{16, true},
                          {1024, true},
                          {YRealFFT::SharedSizeLimit, true},
                          {2 * YRealFFT::SharedSizeLimit, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.n);
        const std::vector<float> x = ydsptest::Noise(c.n);
        YRealFFT kept;
        kept.Setup(c.n);
        std::vector<float> want(x);
        kept.Forward(want.data());
        {
            YRealFFT other;
            other.Setup(c.n);
            EXPECT_EQ(other.spec == kept.spec, c.shared);
            EXPECT_NE(other.work, kept.work);
            YRealFFT scaledOther;
            scaledOther.scaledInverse = false;
            scaledOther.Setup(c.n);
            EXPECT_NE(scaledOther.spec, kept.spec) << "another scaling shares no tables";
            other.Free();
            EXPECT_EQ(other.spec, nullptr);
        }
        std::vector<float> got(x);
        kept.Forward(got.data());
        // Compared without a tolerance: the same input through the same tables must give identical
        // floats, even after another user of the tables has let them go.
        EXPECT_EQ(got, want);
        kept.InverseScaled(got.data());
        for (int32_t i = 0; i < c.n; ++i)
        {
            ASSERT_NEAR(got[i], x[i], 1e-5) << "i=" << i;
        }
    }
}

// Objects set up on several threads at once (an analyzer and a processor starting together)
// end with one set of tables, made once, and every transform is exact while the others run.
TEST(YRealFFT, ObjectsSetUpOnSeveralThreadsAtOnceShareExactTables)
{
    constexpr int32_t N = 2048;
    constexpr int Threads = 4;
    const std::vector<float> x = ydsptest::Noise(N);
    const std::vector<double> want =
        yspectraltest::PackedSpectrum(std::vector<double>(x.begin(), x.end()));
    const double tolerance = 1e-6 * Rms(want) * std::log2(2.0 * N);

    YRealFFT objects[Threads];
    std::vector<float> results[Threads];
    std::vector<std::thread> threads;
    // Each thread gets its own copy of t and touches only its own object and result slot, so the
    // test needs no lock. The arrays are declared ahead of the threads and outlive them.
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back(
            [&, t]
            {
                objects[t].scaledInverse = false;
                objects[t].Setup(N);
                for (int round = 0; round < 20; ++round)
                {
                    // Refilled each round, because the previous Forward left a spectrum in the
                    // buffer.
                    results[t] = x;
                    objects[t].Forward(results[t].data());
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < Threads; ++t)
    {
        SCOPED_TRACE(t);
        // Meaningful because all the objects are still alive and set up here, so equal pointers
        // mean one common set of tables.
        EXPECT_EQ(objects[t].spec, objects[0].spec);
        for (int32_t i = 0; i < N; ++i)
            ASSERT_NEAR(results[t][i], want[i], tolerance) << "i=" << i;
    }
}

} // namespace
