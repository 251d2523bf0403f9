/*
 * Checks the taps of a Gaussian kernel, when a new width rebuilds them, how their storage grows
 * and what widths without a usable value give.
 */
#include "values/YGaussianKernel.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(YGaussianKernel, TapsFollowTheGaussianAndSumToOne)
{
    YGaussianKernel kernel(1.5);
    ASSERT_EQ(kernel.GetHalfWidth(), 2);
    ASSERT_EQ(kernel.GetTapCount(), 5);
    // A tap at distance d weighs exp(-(2d / width)^2) before the division by the sum.
    const double e1 = std::exp(-std::pow(2 / 1.5, 2));
    const double e2 = std::exp(-std::pow(4 / 1.5, 2));
    // The weights go through float first, as the exact comparison of the sum needs the same
    // rounding.
    const double sum =
        1 + 2 * (static_cast<double>(static_cast<float>(e1)) + static_cast<float>(e2));
    EXPECT_DOUBLE_EQ(kernel.GetSum(), sum);
    const double expected[5] = {e2, e1, 1, e1, e2};
    double total = 0;
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(kernel.GetTaps()[i], expected[i] / sum, 1e-7) << i;
        total += kernel.GetTaps()[i];
    }
    EXPECT_NEAR(total, 1.0, 1e-6);
    EXPECT_EQ(kernel.GetTaps()[0], kernel.GetTaps()[4]);
}

TEST(YGaussianKernel, TheSameHalfWidthKeepsTheKernel)
{
    YGaussianKernel kernel(1.5);
    float centre = kernel.GetTaps()[2];
    kernel.SetPosition(7);
    // A rebuild would change the centre tap and reset the position, so both staying put shows that
    // none took place.
    kernel.SetWidth(1.2); // rounds up to 2 as well, though its taps would differ
    EXPECT_EQ(kernel.GetTaps()[2], centre);
    EXPECT_EQ(kernel.GetPosition(), 7);
    kernel.SetWidth(3.0);
    EXPECT_EQ(kernel.GetHalfWidth(), 3);
    EXPECT_EQ(kernel.GetPosition(), 0) << "a rebuild starts its users again";
}

TEST(YGaussianKernel, StorageGrowsToPowersOfTwoAndIsKept)
{
    YGaussianKernel kernel(10.0); // 21 taps
    EXPECT_EQ(kernel.GetCapacity(), 32);
    kernel.SetWidth(2.0);
    EXPECT_EQ(kernel.GetTapCount(), 5);
    EXPECT_EQ(kernel.GetCapacity(), 32);
    // 81 taps need the next power of two, 128; the narrower width before did not shrink the 32.
    kernel.SetWidth(40.0); // 81 taps
    EXPECT_EQ(kernel.GetCapacity(), 128);
}

TEST(YGaussianKernel, WidthsAtOrBelowZeroGiveTheSingleTapOne)
{
    // NaN fails every comparison, so it needs its own place in this list.
    for (double width : {0.0, -0.5, -1.0, -1e9, std::nan("")})
    {
        YGaussianKernel kernel(width);
        ASSERT_EQ(kernel.GetTapCount(), 1) << width;
        EXPECT_EQ(kernel.GetTaps()[0], 1.0f);
        EXPECT_EQ(kernel.GetSum(), 1.0);
    }
}
