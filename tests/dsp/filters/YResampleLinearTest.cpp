/*
 * Checks linear resampling that works within one buffer against Resampled, a plain reference that
 * reads an untouched copy of the input. The cases stretch, squeeze and pass counts that leave the
 * data alone, and the results must agree byte for byte.
 */
#include "dsp/filters/YResampleLinear.h"

#include "tests/dsp/YFilterTestSupport.h"
#include "tests/vector/YVecTestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

// Resampling into a separate buffer, reading only the untouched input.
std::vector<float> Resampled(const std::vector<float>& in, int from, int to)
{
    std::vector<float> out(in);
    // These counts leave the buffer as it was.
    if (to <= 1 || from == to || from < 1)
    {
        return out;
    }
    out[0] = in[0];
    for (int j = 1; j < to - 1; ++j)
    {
        // A single source sample has no right neighbour to blend with, so it is repeated.
        if (from == 1)
        {
            out[j] = in[0];
            continue;
        }
        // First and last samples map onto each other: from 4 to 7 the stride is 3 / 6 = 0.5, so j
        // = 3 reads position 1.5, halfway between in[1] and in[2].
        const double p = j * (double(from - 1) / (to - 1));
        const int i = int(p);
        out[j] = float((1.0 - (p - i)) * in[i] + (p - i) * in[i + 1]);
    }
    out[to - 1] = in[from - 1];
    return out;
}

} // namespace

TEST(YVecResampleLinearInPlace, StretchesAndSqueezesLikeAnOutOfPlaceResampler)
{
    struct Case
    {
        int from, to;
    };
    const Case cases[] = {
        {4, 7},    {2, 9},    {5, 13},     {3, 1000}, {999, 1000}, {1, 5}, {1, 2}, {13, 5}, {9, 2},
        {100, 37}, {1000, 3}, {1000, 999}, {37, 100}, {6, 6},      {6, 1}, {6, 0}, {0, 6},  {-3, 6},
    };
    for (const Case& c : cases)
    {
        // The larger count sizes the buffer, so after a squeeze the comparison also covers the
        // samples past the new end, which must keep their input values.
        const int size = std::max({c.from, c.to, 1});
        const std::vector<float> in = ydsptest::Noise(size);
        const std::vector<float> expected = Resampled(in, c.from, c.to);
        YVecGuardedBuffer buffer = YFloatBlock(in, 0);
        YVecResampleLinearInPlace(buffer.As<float>(), c.from, c.to);
        EXPECT_TRUE(buffer.CheckGuards());
        EXPECT_TRUE(YVecSameBytes(expected.data(), buffer.Data(), size * sizeof(float)))
            << c.from << " to " << c.to;
    }

    float ramp[7] = {0, 1, 2, 3, -1, -1, -1};
    YVecResampleLinearInPlace(ramp, 4, 7);
    const float expected[7] = {0, 0.5f, 1, 1.5f, 2, 2.5f, 3};
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(expected[i], ramp[i]) << i;
    }
}
