// The real FFT with a block processor's element-wise passes folded in (the window before the
// forward transform and the offset and the bins' factors after it; the offset and the factors
// before the inverse, the scaled sum after it) against the separate passes around the same level's
// transform, bit for bit, at every level, order and scaling flag, in place and out of place.
#include "tests/vector/YFFTLevelEntries.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// The packed spectrum's N weights from the N/2 + 1 factors of the bins 0 .. N/2: X_0 first,
// X_(N/2) second, then both parts of bin k.
std::vector<float> WeightsOfBins(const std::vector<float>& factors, size_t n)
{
    std::vector<float> weights(n);
    weights[0] = factors[0];
    if (n > 1)
        weights[1] = factors[n / 2];
    for (size_t k = 1; k < n / 2; ++k)
    {
        weights[2 * k] = factors[k];
        weights[2 * k + 1] = factors[k];
    }
    return weights;
}

// The operands of one case: the block, its window, the factors of the spectrum's bins (and
// the weights of its values they make) and the values the inverse adds to.
struct Operands
{
    Operands(size_t n, std::mt19937& engine)
        : input(Draw(n, -1.0f, 1.0f, engine)), window(Draw(n, 0.0f, 1.0f, engine)),
          factors(Draw(n / 2 + 1, 0.0f, 2.0f, engine)), weights(WeightsOfBins(factors, n)),
          accumulated(Draw(n, -0.5f, 0.5f, engine))
    {
    }
    std::vector<float> input, window, factors, weights, accumulated;
};

bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
}

// The separate passes: the window, the level's forward transform, then (with weights) the offset
// and the weights.
std::vector<float> SeparateForward(YFFTLevelRecord& record, int level,
                                   const std::vector<float>& input,
                                   const std::vector<float>& window, const float* weights,
                                   float offset)
{
    std::vector<float> x(input.size());
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = input[i] * window[i];
    EXPECT_EQ(YFFTEntriesOfLevel[level].forward(x.data(), record.Spec(), record.Work()), YVecOk);
    if (weights != nullptr)
    {
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = (x[i] + offset) * weights[i];
    }
    return x;
}

// The separate passes: (with weights) the offset and the weights, the level's inverse, then the
// scaled sum into the accumulated values.
std::vector<float> SeparateInverseAdd(YFFTLevelRecord& record, int level,
                                      const std::vector<float>& spectrum, const float* weights,
                                      float offset, float factor,
                                      const std::vector<float>& accumulated)
{
    std::vector<float> x = spectrum;
    if (weights != nullptr)
    {
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = (x[i] + offset) * weights[i];
    }
    EXPECT_EQ(YFFTEntriesOfLevel[level].inverse(x.data(), record.Spec(), record.Work()), YVecOk);
    std::vector<float> sum = accumulated;
    for (size_t i = 0; i < sum.size(); ++i)
        sum[i] = sum[i] + x[i] * factor;
    return sum;
}

// n floats that start the given number of floats after a 32-byte boundary.
class Placed
{
public:
    Placed(const std::vector<float>& values, size_t offset) : storage_(values.size() + 16)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(storage_.data());
        data_ = storage_.data() + ((32 - address % 32) % 32) / sizeof(float) + offset;
        std::memcpy(data_, values.data(), sizeof(float) * values.size());
        size_ = values.size();
    }
    float* Data() { return data_; }
    std::vector<float> Values() const { return std::vector<float>(data_, data_ + size_); }

private:
    std::vector<float> storage_;
    float* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace

TEST(YFFTRealFolded, GivesTheSameBitsWhereverItsBuffersLie)
{
    // The transforms may run in their output instead of the work buffer where it is aligned
    // and apart from what is still to be read; every placement must give the separate passes'
    // bits. Orders at each side of the medium orders' limits, unscaled (the block processors').
    struct Placement
    {
        const char* name;
        size_t offset;       // of the output (of the spectrum for the inverse), in floats
        bool inputIsOutput;  // the forward transform in place
        bool windowIsOutput; // the window handed in the output buffer itself
    };
    const Placement placements[] = {
        {"aligned output", 0, false, false},
        {"unaligned output", 1, false, false},
        {"aligned, in place", 0, true, false},
        {"unaligned, in place", 3, true, false},
        {"window in the aligned output", 0, false, true},
    };
    std::mt19937 engine(77);
    for (int order : {6, 7, 8, 10, 11, 12, 13, 15, 16, 17})
    {
        const size_t n = size_t(1) << order;
        const Operands o(n, engine);
        const float offset = 0.375f;
        const float factor = 0.25f;
        YVecForEachLevel(
            [&](int level)
            {
                YFFTLevelRecord record(level, order, 8);
                const std::vector<float> spectrum =
                    SeparateForward(record, level, o.input, o.window, nullptr, offset);
                const std::vector<float> weighed =
                    SeparateForward(record, level, o.input, o.window, o.weights.data(), offset);
                const std::vector<float> added = SeparateInverseAdd(
                    record, level, spectrum, o.weights.data(), offset, factor, o.accumulated);

                for (const Placement& placement : placements)
                {
                    SCOPED_TRACE(testing::Message() << "level " << level << ", order " << order
                                                    << ", " << placement.name);
                    Placed out(placement.inputIsOutput    ? o.input
                               : placement.windowIsOutput ? o.window
                                                          : std::vector<float>(n, -7.0f),
                               placement.offset);
                    const float* src = placement.inputIsOutput ? out.Data() : o.input.data();
                    const float* w = placement.windowIsOutput ? out.Data() : o.window.data();
                    ASSERT_EQ(ForwardWindowed[level](src, w, out.Data(), o.factors.data(), offset,
                                                     record.Spec(), record.Work()),
                              YVecOk);
                    EXPECT_TRUE(SameBits(weighed, out.Values())) << "forward";

                    // The accumulator at the output's offset and at each other one from
                    // a 32-byte boundary: the sums read and write it in wide pieces.
                    for (size_t at = 0; at < 8; ++at)
                    {
                        Placed folded(spectrum, placement.offset);
                        Placed got(o.accumulated, (placement.offset + at) % 8);
                        ASSERT_EQ(InverseAdd[level](folded.Data(), o.factors.data(), offset, factor,
                                                    got.Data(), record.Spec(), record.Work()),
                                  YVecOk);
                        EXPECT_TRUE(SameBits(added, got.Values()))
                            << "inverse, accumulator " << (placement.offset + at) % 8
                            << " floats from a 32-byte boundary";
                    }
                }
            });
    }
}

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
            const Operands operands(n, engine);
            const std::vector<float>& input = operands.input;
            const std::vector<float>& window = operands.window;
            const std::vector<float>& factors = operands.factors;
            const std::vector<float>& weights = operands.weights;
            const std::vector<float>& accumulated = operands.accumulated;
            // Large enough to show in every sum (the block processors add 1e-15).
            const float offset = 0.375f;
            const float factor = 1.0f / 3.0f;
            YVecForEachLevel(
                [&](int level)
                {
                    SCOPED_TRACE(testing::Message()
                                 << "level " << level << ", order " << order << ", flag " << flag);
                    YFFTLevelRecord record(level, order, flag);
                    const std::vector<float> spectrum =
                        SeparateForward(record, level, input, window, nullptr, offset);
                    const std::vector<float> weighedSpectrum =
                        SeparateForward(record, level, input, window, weights.data(), offset);
                    for (bool weighted : {false, true})
                    {
                        SCOPED_TRACE(weighted ? "forward, weighted" : "forward, as it is");
                        const std::vector<float>& expected = weighted ? weighedSpectrum : spectrum;
                        const float* w = weighted ? factors.data() : nullptr;
                        std::vector<float> folded(n, -7.0f);
                        ASSERT_EQ(ForwardWindowed[level](input.data(), window.data(), folded.data(),
                                                         w, offset, record.Spec(), record.Work()),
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
                        const std::vector<float> expected = SeparateInverseAdd(
                            record, level, spectrum, weighted ? weights.data() : nullptr, offset,
                            factor, accumulated);
                        std::vector<float> work = spectrum;
                        std::vector<float> got = accumulated;
                        ASSERT_EQ(InverseAdd[level](
                                      work.data(), weighted ? factors.data() : nullptr, offset,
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
