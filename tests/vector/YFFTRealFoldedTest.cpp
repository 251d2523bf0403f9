// The real FFT with a block processor's element-wise passes folded in (the window before the
// forward transform and the offset and the weights after it; the offset and the weights before
// the inverse, the scaled sum after it) against the separate passes around the same level's
// transform, bit for bit, at every level, order and scaling flag, in place and out of place.
#include "tests/vector/YFFTLevelEntries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{

const auto ForwardWindowed = YVEC_TEST_ENTRIES(YFFTRealForwardWindowed);
const auto InverseAdd = YVEC_TEST_ENTRIES(YFFTRealInverseAdd);

std::vector<float> Draw(size_t n, float low, float high, std::mt19937& engine)
{
    std::uniform_real_distribution<float> draw(low, high);
    std::vector<float> v(n);
    for (float& x : v)
        x = draw(engine);
    return v;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
}

} // namespace

TEST(YFFTRealFolded, GivesTheBitsOfTheSeparatePassesAtEveryLevelOrderAndFlag)
{
    std::mt19937 engine(2024);
    // Both sides of each level's direct, medium and large limits; flag 8 is the block
    // processors' (no scaling), the others scale one way or both. The largest orders, whose
    // folded forms take the separate passes, run unscaled only.
    const int orders[] = {1, 2, 4, 5, 6, 7, 8, 11, 12, 13, 15, 17, 18, 19};
    for (int order : orders)
    {
        for (int flag : {8, 2, 1, 4})
        {
            if (order >= 18 && flag != 8)
                continue;
            const size_t n = size_t(1) << order;
            const std::vector<float> input = Draw(n, -1.0f, 1.0f, engine);
            const std::vector<float> window = Draw(n, 0.0f, 1.0f, engine);
            const std::vector<float> weights = Draw(n, 0.0f, 2.0f, engine);
            const std::vector<float> accumulated = Draw(n, -0.5f, 0.5f, engine);
            // Large enough to show in every sum (the block processors add 1e-15).
            const float offset = 0.375f;
            const float factor = 1.0f / 3.0f;
            YVecForEachLevel(
                [&](int level)
                {
                    SCOPED_TRACE(testing::Message()
                                 << "level " << level << ", order " << order << ", flag " << flag);
                    YFFTLevelRecord record(level, order, flag);
                    const YFFTLevelEntries& e = YFFTEntriesOfLevel[level];

                    // The window pass, then the transform, then (for the weighted form) the
                    // offset and the weights.
                    std::vector<float> spectrum(n);
                    for (size_t i = 0; i < n; ++i)
                        spectrum[i] = input[i] * window[i];
                    ASSERT_EQ(e.forward(spectrum.data(), record.Spec(), record.Work()), YVecOk);
                    std::vector<float> weighedSpectrum = spectrum;
                    for (size_t i = 0; i < n; ++i)
                        weighedSpectrum[i] = (weighedSpectrum[i] + offset) * weights[i];
                    for (bool weighted : {false, true})
                    {
                        SCOPED_TRACE(weighted ? "forward, weighted" : "forward, as it is");
                        const std::vector<float>& expected = weighted ? weighedSpectrum : spectrum;
                        const float* w = weighted ? weights.data() : nullptr;
                        std::vector<float> folded(n, -7.0f);
                        ASSERT_EQ(ForwardWindowed[level](input.data(), window.data(),
                                                         folded.data(), w, offset, record.Spec(),
                                                         record.Work()),
                                  YVecOk);
                        EXPECT_TRUE(SameBits(expected, folded)) << "out of place";
                        std::vector<float> inPlace = input;
                        ASSERT_EQ(ForwardWindowed[level](inPlace.data(), window.data(),
                                                         inPlace.data(), w, offset, record.Spec(),
                                                         nullptr),
                                  YVecOk);
                        EXPECT_TRUE(SameBits(expected, inPlace)) << "in place";
                    }

                    for (bool weighted : {true, false})
                    {
                        // The weights, the transform, then the scaled sum.
                        std::vector<float> x = spectrum;
                        if (weighted)
                        {
                            for (size_t i = 0; i < n; ++i)
                                x[i] = (x[i] + offset) * weights[i];
                        }
                        ASSERT_EQ(e.inverse(x.data(), record.Spec(), record.Work()), YVecOk);
                        std::vector<float> expected = accumulated;
                        for (size_t i = 0; i < n; ++i)
                            expected[i] = expected[i] + x[i] * factor;
                        std::vector<float> work = spectrum;
                        std::vector<float> got = accumulated;
                        ASSERT_EQ(InverseAdd[level](
                                      work.data(), weighted ? weights.data() : nullptr, offset,
                                      factor, got.data(), record.Spec(), record.Work()),
                                  YVecOk);
                        EXPECT_TRUE(SameBits(expected, got))
                            << (weighted ? "inverse, weighted" : "inverse, as it is");
                    }
                });
        }
    }
}

TEST(YFFTRealFolded, RefusesMissingBuffers)
{
    YVecForEachLevel(
        [&](int level)
        {
            YFFTLevelRecord record(level, 10, 8);
            std::vector<float> data(1024, 1.0f), window(1024, 1.0f);
            EXPECT_EQ(ForwardWindowed[level](data.data(), nullptr, data.data(), nullptr, 0.0f,
                                             record.Spec(), record.Work()),
                      YVecErrNullPointer);
            EXPECT_EQ(ForwardWindowed[level](nullptr, window.data(), data.data(), nullptr, 0.0f,
                                             record.Spec(), record.Work()),
                      YVecErrNullPointer);
            EXPECT_EQ(InverseAdd[level](data.data(), nullptr, 0.0f, 1.0f, nullptr, record.Spec(),
                                        record.Work()),
                      YVecErrNullPointer);
            EXPECT_EQ(InverseAdd[level](data.data(), nullptr, 0.0f, 1.0f, window.data(), nullptr,
                                        record.Work()),
                      YVecErrNullPointer);
        });
}
