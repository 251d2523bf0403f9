/*
 * Runs one order of the real FFT through the entries of chosen processor levels and asserts on the
 * output: accuracy against double-precision references, exact spectra of simple signals, equal
 * bits across buffer placements, and equal results across threads. Each check builds a
 * YFFTLevelRecord, which owns the spec and a work buffer, and calls YFFTTransformed, which works
 * on its own copy of the input. The references are unscaled, so the factor for the order, flag and
 * direction goes into the comparison.
 */
#include "tests/vector/YFFTLevelChecks.h"

#include "tests/vector/YFFTKernelTestSupport.h"
#include "tests/vector/YFFTLevelEntries.h"
#include "tests/vector/YFFTReference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace yfft_test;

namespace
{

// Allowed relative L2 error of one float transform. Comparisons between two float results use
// twice this, because the two errors can add up: at order 17, 2e-6 on each side allows 4e-6.
double Bound(int order)
{
    return order <= 16 ? 1e-6 : 2e-6;
}

// The level-0 transform of x as doubles, or nothing when not asked for.
std::vector<double> Level0(bool wanted, bool inverse, int order, const std::vector<float>& x)
{
    if (!wanted)
    {
        return {};
    }
    YFFTLevelRecord level0(0, order, 8);
    const std::vector<float> y = YFFTTransformed(0, inverse, level0, x);
    return std::vector<double>(y.begin(), y.end());
}

} // namespace

bool YFFTLongTestsEnabled()
{
    // getenv returns null for an unset variable, so that is tested before strcmp reads it. Values
    // such as 01 or true leave the long runs off.
    const char* value = std::getenv("VELLUMBRA_LONG_TESTS");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void YFFTCheckLevelsAtOrder(int first, int last, int order, std::initializer_list<int> flags,
                            bool againstLevel0)
{
    const int64_t n = int64_t(1) << order;
    {
        // These vectors sit in their own block so that they are freed before the inverse half
        // allocates its set. At order 28 forward0, when asked for, takes 2^28 doubles, which is 2
        // GiB.
        const std::vector<float> x = RandomFloats(n, 4000 + order);
        const std::vector<double> spectrum = ReferenceForward(x.data(), order);
        const std::vector<double> forward0 = Level0(againstLevel0, false, order, x);
        YFFTForEachLevelIn(
            first, last,
            [&](int level)
            {
                for (int flag : flags)
                {
                    SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
                    YFFTLevelRecord r(level, order, flag);
                    const double f = ScaleFactor(order, flag, 1);
                    const std::vector<float> y = YFFTTransformed(level, false, r, x);
                    const ErrorStats fwd = Compare(y.data(), spectrum, f);
                    EXPECT_LE(fwd.relativeL2, Bound(order));
                    EXPECT_LE(fwd.maxOverRms, 1e-5);
                    if (againstLevel0)
                    {
                        EXPECT_LE(Compare(y.data(), forward0, f).relativeL2, 2 * Bound(order));
                    }
                    // The scaled spectrum goes straight back through the same record. Flags 1, 2
                    // and 4 give a total factor of 1/n over both directions, so x returns as it
                    // was, while flag 8 returns n times x: at order 3 a sample of 0.5 comes back
                    // as 4.
                    const std::vector<float> back = YFFTTransformed(level, true, r, y);
                    const std::vector<double> original(x.begin(), x.end());
                    EXPECT_LE(
                        Compare(back.data(), original, flag == 8 ? double(n) : 1.0).relativeL2,
                        2e-6);
                }
            });
    }
    const std::vector<float> packed = RandomFloats(n, 5000 + order);
    const std::vector<double> signal = ReferenceInverse(packed.data(), order);
    const std::vector<double> inverse0 = Level0(againstLevel0, true, order, packed);
    YFFTForEachLevelIn(
        first, last,
        [&](int level)
        {
            for (int flag : flags)
            {
                SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
                YFFTLevelRecord r(level, order, flag);
                const double g = ScaleFactor(order, flag, 2);
                const std::vector<float> z = YFFTTransformed(level, true, r, packed);
                const ErrorStats inv = Compare(z.data(), signal, g);
                EXPECT_LE(inv.relativeL2, Bound(order));
                EXPECT_LE(inv.maxOverRms, 1e-5);
                if (againstLevel0)
                {
                    EXPECT_LE(Compare(z.data(), inverse0, g).relativeL2, 2 * Bound(order));
                }
            }
        });
}

void YFFTCheckExactSpectra(int level, int order)
{
    SCOPED_TRACE(testing::Message() << "order " << order);
    const int64_t n = int64_t(1) << order;
    for (int flag : {1, 2, 4, 8})
    {
        YFFTLevelRecord r(level, order, flag);
        // Rounded to float first because the comparisons below are exact. Multiplying by n, a
        // power of two, then adds no further rounding.
        const float f = static_cast<float>(ScaleFactor(order, flag, 1));
        std::vector<float> impulse(n, 0.0f);
        impulse[0] = 1.0f;
        impulse = YFFTTransformed(level, false, r, impulse);
        std::vector<float> alternating(n);
        for (int64_t j = 0; j < n; ++j)
        {
            alternating[j] = j % 2 == 0 ? 1.0f : -1.0f;
        }
        alternating = YFFTTransformed(level, false, r, alternating);
        const std::vector<float> constant =
            YFFTTransformed(level, false, r, std::vector<float>(n, 0.5f));
        // Index 0 is bin 0, index 1 is bin n/2, and after them even indices hold real parts and
        // odd ones imaginary parts. At order 3 the impulse gives f, f, f, 0, f, 0, f, 0, the
        // alternating signal only 8f at index 1, and the constant only 4f at index 0. The order
        // must be at least 1, since a single sample has no index 1.
        for (int64_t k = 0; k < n; ++k)
        {
            ASSERT_EQ(impulse[k], (k < 2 || k % 2 == 0) ? f : 0.0f) << k;
            ASSERT_EQ(alternating[k], k == 1 ? static_cast<float>(n) * f : 0.0f) << k;
            ASSERT_EQ(constant[k], k == 0 ? 0.5f * static_cast<float>(n) * f : 0.0f) << k;
        }
    }
}

void YFFTCheckPlacement(int level, int order)
{
    const YFFTLevelEntries& e = YFFTEntriesOfLevel[level];
    const int64_t n = int64_t(1) << order;
    const std::vector<float> x = RandomFloats(n, 6000 + order);
    YFFTLevelRecord r(level, order, 4);
    for (bool inverse : {false, true})
    {
        SCOPED_TRACE(testing::Message() << "order " << order << " inverse " << inverse);
        auto outOfPlace = inverse ? e.inverseOutOfPlace : e.forwardOutOfPlace;
        const std::vector<float> want = YFFTTransformed(level, inverse, r, x);
        for (unsigned offset = 0; offset < 32; offset += 4)
        {
            SCOPED_TRACE(offset);
            YVecGuardedBuffer src = YFloatBlock(x, offset);
            YVecGuardedBuffer dst(4 * n, (offset + 8) % 32);
            YVecGuardedBuffer work(r.WorkBytes(), offset);
            ASSERT_EQ(outOfPlace(src.As<float>(), dst.As<float>(), r.Spec(), work.Data()), YVecOk);
            EXPECT_TRUE(SameBits(YFloatsOf(dst), want));
            EXPECT_TRUE(SameBits(YFloatsOf(src), x)) << "source written";
            // The same entry with source and destination equal and no work buffer. It overwrites
            // src, so the check that the source is untouched has to come first.
            ASSERT_EQ(outOfPlace(src.As<float>(), src.As<float>(), r.Spec(), nullptr), YVecOk);
            EXPECT_TRUE(SameBits(YFloatsOf(src), want));
            EXPECT_TRUE(src.CheckGuards());
            EXPECT_TRUE(dst.CheckGuards());
            EXPECT_TRUE(work.CheckGuards());
        }
    }
}

void YFFTCheckThreadsShareOneRecord(int level, int order, int flag, bool inverse, int threads,
                                    int calls)
{
    YFFTLevelRecord r(level, order, flag);
    const std::vector<float> x = RandomFloats(int64_t(1) << order, 88);
    const std::vector<float> want = YFFTTransformed(level, inverse, r, x);
    const YFFTLevelEntries& e = YFFTEntriesOfLevel[level];
    // One counter per thread: the threads write to different elements and need no lock, and the
    // counts are read after the joins.
    std::vector<int> mismatches(threads, 0);
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
    {
        // t is captured by value because the loop changes it while threads run; what is captured
        // by reference outlives the joins.
        running.emplace_back(
            [&, t]
            {
                std::vector<std::uint8_t> own(r.WorkBytes());
                for (int call = 0; call < calls; ++call)
                {
                    std::vector<float> y = x;
                    (inverse ? e.inverse : e.forward)(y.data(), r.Spec(),
                                                      t % 2 == 0 ? own.data() : nullptr);
                    mismatches[t] += y != want;
                }
            });
    }
    for (std::thread& t : running)
    {
        t.join();
    }
    for (int t = 0; t < threads; ++t)
    {
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    }
}
