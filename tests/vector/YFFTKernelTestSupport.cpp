#include "tests/vector/YFFTKernelTestSupport.h"

#include "tests/vector/YFFTLevelEntries.h"
#include "tests/vector/YVecTestHarness.h"
#include "vector/fft/YFFTTables.h"

#include <cmath>

namespace yfft_test
{

LevelSpec::LevelSpec(int level, int m)
{
    const YFFTLevelEntries& e = YFFTEntriesOfLevel[level];
    int specSize = 0;
    int initSize = 0;
    int workSize = 0;
    EXPECT_EQ(e.getSize(m + 1, 8, 0, &specSize, &initSize, &workSize), YVecOk);
    block_.resize(specSize);
    init_.resize(initSize);
    EXPECT_EQ(e.init(&spec_, m + 1, 8, 0, block_.data(), init_.data()), YVecOk);
}

std::vector<float> Numbered(int points)
{
    std::vector<float> data(2 * points);
    for (int p = 0; p < points; ++p)
    {
        data[2 * p] = static_cast<float>(p);
        data[2 * p + 1] = static_cast<float>(-p);
    }
    return data;
}

testing::AssertionResult IsBitReversed(const float* data, int m)
{
    for (int64_t p = 0; p < (int64_t(1) << m); ++p)
    {
        const float want = static_cast<float>(YFFTReverseBits(p, m));
        if (data[2 * p] != want || data[2 * p + 1] != -want)
        {
            return testing::AssertionFailure() << "point " << p << " holds " << data[2 * p];
        }
    }
    return testing::AssertionSuccess();
}

std::vector<float> BitReversed(const std::vector<float>& x, int m)
{
    std::vector<float> y(x.size());
    for (int64_t p = 0; p < (int64_t(1) << m); ++p)
    {
        const int64_t q = YFFTReverseBits(p, m);
        y[2 * p] = x[2 * q];
        y[2 * p + 1] = x[2 * q + 1];
    }
    return y;
}

std::vector<float> Conjugated(std::vector<float> x)
{
    for (size_t i = 1; i < x.size(); i += 2)
    {
        x[i] = -x[i];
    }
    return x;
}

std::vector<float> Interleaved(const std::vector<float>& blocks, int width)
{
    std::vector<float> y(blocks.size());
    for (size_t b = 0; b < blocks.size(); b += 2 * width)
    {
        for (int l = 0; l < width; ++l)
        {
            y[b + 2 * l] = blocks[b + l];
            y[b + 2 * l + 1] = blocks[b + width + l];
        }
    }
    return y;
}

testing::AssertionResult SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
    {
        return testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    }
    return YVecSameBytes(a.data(), b.data(), 4 * a.size());
}

std::vector<float> CheckExactComplexSpectra(int m, bool inverse, const ComplexTransform& transform)
{
    const int64_t points = int64_t(1) << m;
    std::vector<float> impulse(2 * points, 0.0f);
    impulse[0] = 0.75f;
    impulse[1] = -1.5f;
    const std::vector<float> flat = transform(impulse);
    int64_t wrong = 0;
    for (int64_t k = 0; k < points; ++k)
    {
        wrong += flat[2 * k] != 0.75f || flat[2 * k + 1] != -1.5f;
    }
    EXPECT_EQ(wrong, 0) << "bins that differ from the impulse";

    std::vector<float> constant(2 * points);
    for (int64_t p = 0; p < points; ++p)
    {
        constant[2 * p] = 0.5f;
        constant[2 * p + 1] = -0.25f;
    }
    std::vector<float> want(2 * points, 0.0f);
    want[0] = 0.5f * static_cast<float>(points);
    want[1] = -0.25f * static_cast<float>(points);
    EXPECT_TRUE(SameBits(transform(constant), want));

    std::vector<float> shifted(2 * points, 0.0f);
    shifted[2] = 1.0f;
    const std::vector<float> turn = transform(shifted);
    for (int64_t k : {int64_t(1), points / 8, points / 3})
    {
        const double phase = 2 * M_PI * static_cast<double>(k) / static_cast<double>(points);
        EXPECT_NEAR(turn[2 * k], std::cos(phase), 1e-6) << k;
        EXPECT_NEAR(turn[2 * k + 1], (inverse ? 1 : -1) * std::sin(phase), 1e-6) << k;
    }
    return turn;
}

} // namespace yfft_test
