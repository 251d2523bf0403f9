// The real FFT through its level-0 entries, against independent references.
#include "vector/YFFTReal.h"
#include "tests/vector/YFFTReference.h"
#include "vector/fft/YFFTRealSetup.h"
#include "vector/fft/YFFTRealTransform.h"
#include "vector/fft/YFFTTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace yfft_test;

namespace
{

constexpr int Flags[] = {1, 2, 4, 8};

struct Spec
{
    YFFTRealSpec* spec = nullptr;

    Spec(int order, int flag) { EXPECT_EQ(YFFTRealInitAlloc_Sse2(&spec, order, flag, 0), 0); }
    ~Spec()
    {
        if (spec != nullptr)
        {
            YFFTRealFree_Sse2(spec);
        }
    }
    std::vector<uint8_t> Work() const
    {
        int size = 0;
        YFFTRealGetBufferSize_Sse2(spec, &size);
        return std::vector<uint8_t>(size);
    }
};

double ForwardFactor(int order, int flag)
{
    return ScaleFactor(order, flag, 1);
}

double InverseFactor(int order, int flag)
{
    return ScaleFactor(order, flag, 2);
}

double Bound(int order)
{
    return order <= 16 ? 1e-6 : 2e-6;
}

void CheckAccuracy(int order)
{
    const int64_t n = int64_t(1) << order;
    const std::vector<float> x = RandomFloats(n, 1000 + order);
    const std::vector<double> spectrum = ReferenceForward(x.data(), order);
    const std::vector<float> packed = RandomFloats(n, 2000 + order);
    const std::vector<double> signal = ReferenceInverse(packed.data(), order);
    for (int flag : Flags)
    {
        SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
        Spec s(order, flag);
        std::vector<uint8_t> work = s.Work();

        std::vector<float> y = x;
        ASSERT_EQ(YFFTRealForward_Sse2(y.data(), s.spec, work.data()), 0);
        const ErrorStats fwd = Compare(y.data(), spectrum, ForwardFactor(order, flag));
        EXPECT_LE(fwd.relativeL2, Bound(order));
        EXPECT_LE(fwd.maxOverRms, 1e-5);

        ASSERT_EQ(YFFTRealInverse_Sse2(y.data(), s.spec, work.data()), 0);
        std::vector<double> original(x.begin(), x.end());
        const double roundTrip = flag == 8 ? static_cast<double>(n) : 1.0;
        EXPECT_LE(Compare(y.data(), original, roundTrip).relativeL2, 2e-6);

        std::vector<float> z = packed;
        ASSERT_EQ(YFFTRealInverse_Sse2(z.data(), s.spec, work.data()), 0);
        const ErrorStats inv = Compare(z.data(), signal, InverseFactor(order, flag));
        EXPECT_LE(inv.relativeL2, Bound(order));
        EXPECT_LE(inv.maxOverRms, 1e-5);
    }
}

bool LongTestsEnabled()
{
    const char* value = std::getenv("VELLUMBRA_LONG_TESTS");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

} // namespace

// Every order of the normal range, on both sides of every path limit, every flag.
TEST(YFFTRealLevel0, MatchesReferenceAtEveryOrderAndFlag)
{
    for (int order = 0; order <= 20; ++order)
    {
        CheckAccuracy(order);
    }
}

// The orders above 2^20 need gigabytes and minutes; they run when VELLUMBRA_LONG_TESTS=1.
TEST(YFFTRealLevel0, LongMatchesReferenceAtTheLargestOrders)
{
    if (!LongTestsEnabled())
    {
        GTEST_SKIP() << "set VELLUMBRA_LONG_TESTS=1 to run orders 21 to 27";
    }
    for (int order = 21; order <= 27; ++order)
    {
        CheckAccuracy(order);
    }
}

TEST(YFFTRealLevel0, ExactSpectraOfImpulseAlternationAndConstant)
{
    for (int order = 1; order <= 14; ++order)
    {
        SCOPED_TRACE(order);
        const int n = 1 << order;
        for (int flag : Flags)
        {
            Spec s(order, flag);
            const float f = static_cast<float>(ForwardFactor(order, flag));
            std::vector<uint8_t> work = s.Work();

            std::vector<float> impulse(n, 0.0f);
            impulse[0] = 1.0f;
            ASSERT_EQ(YFFTRealForward_Sse2(impulse.data(), s.spec, work.data()), 0);
            for (int k = 0; k < n; ++k)
            {
                const float want = (k < 2 || k % 2 == 0) ? f : 0.0f;
                ASSERT_EQ(impulse[k], want) << "impulse slot " << k;
            }

            std::vector<float> alternating(n);
            for (int j = 0; j < n; ++j)
            {
                alternating[j] = j % 2 == 0 ? 1.0f : -1.0f;
            }
            ASSERT_EQ(YFFTRealForward_Sse2(alternating.data(), s.spec, work.data()), 0);
            for (int k = 0; k < n; ++k)
            {
                ASSERT_EQ(alternating[k], k == 1 ? static_cast<float>(n) * f : 0.0f)
                    << "alternating slot " << k;
            }

            std::vector<float> constant(n, 0.5f);
            ASSERT_EQ(YFFTRealForward_Sse2(constant.data(), s.spec, work.data()), 0);
            for (int k = 0; k < n; ++k)
            {
                ASSERT_EQ(constant[k], k == 0 ? 0.5f * static_cast<float>(n) * f : 0.0f)
                    << "constant slot " << k;
            }
        }
    }
}

TEST(YFFTRealLevel0, SmallestOrdersFollowTheirFormulas)
{
    struct Case
    {
        int order;
        int flag;
        std::vector<float> input;
        std::vector<float> forward;
        std::vector<float> inverse;
    };
    const float r2 = 0.70710677f;
    const Case cases[] = {
        {0, 8, {3.0f}, {3.0f}, {3.0f}},
        {0, 4, {3.0f}, {3.0f}, {3.0f}},
        {1, 8, {3.0f, 5.0f}, {8.0f, -2.0f}, {8.0f, -2.0f}},
        {1, 1, {3.0f, 5.0f}, {4.0f, -1.0f}, {8.0f, -2.0f}},
        {1, 4, {3.0f, 5.0f}, {8.0f * r2, -2.0f * r2}, {8.0f * r2, -2.0f * r2}},
        {2, 8, {1.0f, 2.0f, 3.0f, 4.0f}, {10.0f, -2.0f, -2.0f, 2.0f}, {9.0f, -9.0f, -3.0f, 7.0f}},
        {2,
         2,
         {1.0f, 2.0f, 3.0f, 4.0f},
         {10.0f, -2.0f, -2.0f, 2.0f},
         {2.25f, -2.25f, -0.75f, 1.75f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " flag " << c.flag);
        Spec s(c.order, c.flag);
        std::vector<float> y = c.input;
        ASSERT_EQ(YFFTRealForward_Sse2(y.data(), s.spec, nullptr), 0);
        EXPECT_EQ(y, c.forward);
        y = c.input;
        ASSERT_EQ(YFFTRealInverse_Sse2(y.data(), s.spec, nullptr), 0);
        EXPECT_EQ(y, c.inverse);
    }
    // An impulse at n = 1 of eight points shows the negative exponent.
    Spec s(3, 8);
    std::vector<float> y = {0, 1, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(YFFTRealForward_Sse2(y.data(), s.spec, nullptr), 0);
    EXPECT_EQ(y[2], r2);
    EXPECT_EQ(y[3], -r2);
}

// Out of place equals in place bit for bit, leaves the source alone, and no alignment of the
// source, destination or work buffer and no choice between a supplied and a missing work buffer
// changes a bit.
TEST(YFFTRealLevel0, PlacementAndAlignmentNeverChangeBits)
{
    for (int order = 0; order <= 18; ++order)
    {
        SCOPED_TRACE(order);
        const int n = 1 << order;
        const std::vector<float> x = RandomFloats(n, 3000 + order);
        Spec s(order, 4);
        std::vector<uint8_t> work = s.Work();
        for (int inverse = 0; inverse < 2; ++inverse)
        {
            auto run = [&](const float* src, float* dst, uint8_t* w)
            {
                return inverse ? YFFTRealInverseOutOfPlace_Sse2(src, dst, s.spec, w)
                               : YFFTRealForwardOutOfPlace_Sse2(src, dst, s.spec, w);
            };
            std::vector<float> want = x;
            ASSERT_EQ(run(want.data(), want.data(), work.data()), 0);
            for (int offset = 0; offset < 32; offset += 4)
            {
                std::vector<uint8_t> srcBytes(4 * n + 64);
                std::vector<uint8_t> dstBytes(4 * n + 64);
                std::vector<uint8_t> workBytes(work.size() + 64);
                float* src = reinterpret_cast<float*>(YFFTAlignUp32(srcBytes.data()) + offset);
                float* dst =
                    reinterpret_cast<float*>(YFFTAlignUp32(dstBytes.data()) + (offset + 8) % 32);
                uint8_t* w = YFFTAlignUp32(workBytes.data()) + offset;
                std::memcpy(src, x.data(), 4 * n);
                ASSERT_EQ(run(src, dst, work.empty() ? nullptr : w), 0);
                EXPECT_EQ(std::memcmp(dst, want.data(), 4 * n), 0) << "offset " << offset;
                EXPECT_EQ(std::memcmp(src, x.data(), 4 * n), 0) << "source written";
                ASSERT_EQ(run(src, src, nullptr), 0);
                EXPECT_EQ(std::memcmp(src, want.data(), 4 * n), 0) << "in place, no work";
            }
        }
    }
}

TEST(YFFTRealLevel0, ThreadsShareOneSpec)
{
    const int order = 14;
    const int n = 1 << order;
    Spec s(order, 1);
    const std::vector<float> x = RandomFloats(n, 77);
    std::vector<float> want = x;
    std::vector<uint8_t> work = s.Work();
    ASSERT_EQ(YFFTRealForward_Sse2(want.data(), s.spec, work.data()), 0);
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                std::vector<uint8_t> own = s.Work();
                for (int call = 0; call < 100; ++call)
                {
                    std::vector<float> y = x;
                    YFFTRealForward_Sse2(y.data(), s.spec, t % 2 == 0 ? own.data() : nullptr);
                    mismatches[t] += y != want;
                }
            });
    }
    for (std::thread& t : threads)
    {
        t.join();
    }
    for (int t = 0; t < 8; ++t)
    {
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    }
}
