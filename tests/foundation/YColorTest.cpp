#include "foundation/YColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "foundation/YFloatArray.h"

namespace
{
// The textbook HSV to RGB conversion in floating point, hue in sixths of a turn.
void ReferenceRgb(double sixths, double s, double v, double rgb[3])
{
    double c = v * s;
    double x = c * (1 - std::fabs(std::fmod(sixths, 2.0) - 1));
    const double table[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    int sector = std::min(5, static_cast<int>(sixths));
    for (int i = 0; i < 3; ++i)
        rgb[i] = (table[sector][i] + v - c) * 255.0;
}
} // namespace

TEST(YColor, SetHSVEdgeCases)
{
    YColor grey{1, 2, 3, 77};
    grey.SetHSV(123, 0, 200);
    EXPECT_EQ(grey.red, 200);
    EXPECT_EQ(grey.green, 200);
    EXPECT_EQ(grey.blue, 200);
    EXPECT_EQ(grey.alpha, 77) << "alpha is left alone";

    YColor red;
    red.SetHSV(0, 255, 255);
    EXPECT_EQ(red.red, 255);
    EXPECT_EQ(red.green, 0);
    EXPECT_EQ(red.blue, 0);
}

TEST(YColor, SetHSVFollowsTheFloatingPointConversion)
{
    int worst = 0;
    for (int h = 0; h < 256; ++h)
        for (int s = 1; s < 256; s += 17)
            for (int v = 0; v < 256; v += 15)
            {
                YColor c;
                c.SetHSV(uint8_t(h), uint8_t(s), uint8_t(v));
                double rgb[3];
                ReferenceRgb(h * 6 / 256.0, s / 255.0, v / 255.0, rgb);
                worst = std::max({worst, std::abs(c.red - int(std::lround(rgb[0]))),
                                  std::abs(c.green - int(std::lround(rgb[1]))),
                                  std::abs(c.blue - int(std::lround(rgb[2])))});
            }
    EXPECT_LE(worst, 3) << "integer steps of the eight-bit arithmetic";
}

TEST(YColor, ToHSVOfPrimariesGreysAndWrappedHues)
{
    struct Case
    {
        uint8_t r, g, b;
        uint8_t h, s, v;
    };
    const Case cases[] = {
        {0, 0, 255, 170, 255, 255},
        {0, 255, 0, 85, 255, 255},
        {255, 0, 0, 0, 255, 255},
        {90, 90, 90, 0, 0, 90},
        {0, 0, 0, 0, 0, 0},
        {255, 255, 0, 42, 255, 255},
        // Red is the maximum with green below blue: a negative quotient, near 255.
        {255, 0, 10, uint8_t(-1), 255, 255},
        {255, 255, 255, 0, 0, 255},
    };
    for (const Case& c : cases)
    {
        YColor color{c.b, c.g, c.r, 0};
        uint8_t h, s, v;
        color.ToHSV(h, s, v);
        EXPECT_EQ(h, c.h) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(v, c.v);
    }
}

TEST(YColor, TextFormReadsEightDigitsAsRgbaAndOtherLengthsAsRgb)
{
    struct Case
    {
        const char* text;
        uint8_t red, green, blue, alpha;
    };
    const Case cases[] = {
        {"FF8000", 255, 128, 0, 255},
        {"FF800080", 255, 128, 0, 128},
        {"ff800080", 255, 128, 0, 128},
        {"#FF8000", 0, 0, 0, 255}, // seven characters, no digit read
        {"0000AC", 0, 0, 172, 255},
        {"12", 0, 0, 0x12, 255},
        {"", 0, 0, 0, 255},
        {"12345678", 0x12, 0x34, 0x56, 0x78},
        {"1234567G", 0x01, 0x23, 0x45, 0x67}, // eight characters, seven digits
        {"ABCDEF0123", 0xEF, 0x01, 0x23, 255}, // the last six of ten digits
        {"-000001", 255, 255, 255, 255},        // the negated number, seven characters
        {"-0000001", 0xFF, 0xFF, 0xFF, 0xFF},   // eight characters with the sign
        {"-FF8000", 0x00, 0x80, 0x00, 255},
    };
    for (const Case& c : cases)
    {
        const YColor color = YColor::FromText(YString::FromLiteral(c.text));
        EXPECT_EQ(color, YColor::FromRGBA(c.red, c.green, c.blue, c.alpha)) << c.text;
    }

    EXPECT_EQ(YColor::FromRGBA(0x12, 0x34, 0x56, 0x78).ToText(), YString::FromLiteral("12345678"));
    EXPECT_EQ(YColor({0, 0, 0, 0}).ToText(), YString::FromLiteral("00000000"));
    for (uint32_t seed = 1; seed < 2000; ++seed)
    {
        const uint32_t bits = seed * 2654435761u;
        const YColor color{uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16),
                           uint8_t(bits >> 24)};
        EXPECT_EQ(YColor::FromText(color.ToText()), color) << bits;
    }
}

TEST(YColor, ScaledAlphaIsTheAlphaTimesTheFactorOver255RoundedDownWithinOne)
{
    for (uint32_t alpha = 0; alpha < 256; ++alpha)
    {
        EXPECT_EQ(YColor::ScaleAlpha(alpha, 255), alpha);
        EXPECT_EQ(YColor::ScaleAlpha(alpha, 0), 0u);
        for (uint32_t factor = 0; factor < 256; ++factor)
        {
            const uint32_t scaled = YColor::ScaleAlpha(alpha, factor);
            const double exact = alpha * factor / 255.0;
            ASSERT_LE(scaled, alpha) << alpha << " " << factor;
            ASSERT_LT(std::fabs(scaled - exact), 1.0) << alpha << " " << factor;
        }
    }
    const YColor colour{10, 20, 30, 200};
    EXPECT_EQ(colour.WithAlphaScaled(128), (YColor{10, 20, 30, 100}));
    EXPECT_EQ(colour.WithAlphaScaled(255), colour);
}

TEST(YColor, ScaledAlphaKeepsTheLowByteOfTheSignedFormForAnyFactor)
{
    // Style sizes reach the factor as signed numbers, negative ones included.
    for (int32_t alpha : {0, 1, 127, 255})
        for (int32_t factor : {-300, -256, -255, -1, 0, 1, 255, 256, 300, 70000})
        {
            const auto signedForm = static_cast<uint8_t>(((alpha + 1) * factor) >> 8);
            EXPECT_EQ(static_cast<uint8_t>(YColor::ScaleAlpha(alpha, factor)), signedForm)
                << alpha << " " << factor;
        }
}

TEST(YColor, InvertedTurnsColourChannelsOverAndKeepsAlpha)
{
    EXPECT_EQ((YColor{0, 0, 0, 7}).Inverted(), (YColor{255, 255, 255, 7}));
    EXPECT_EQ((YColor{1, 128, 254, 200}).Inverted(), (YColor{254, 127, 1, 200}));
    const YColor colour{12, 34, 56, 78};
    EXPECT_EQ(colour.Inverted().Inverted(), colour);
}

TEST(YFloatArray, ScaleAndClamp)
{
    std::vector<float> values = {1.0f, -2.0f, 0.5f, 3.0f, -0.25f, 8.0f};
    YMultiplyFloatsInPlace(values.data(), static_cast<int64_t>(values.size()), 2.0f);
    EXPECT_EQ(values, (std::vector<float>{2.0f, -4.0f, 1.0f, 6.0f, -0.5f, 16.0f}));

    YClampFloatsInPlace(values.data(), static_cast<int64_t>(values.size()), -1.0f, 4.0f);
    EXPECT_EQ(values, (std::vector<float>{2.0f, -1.0f, 1.0f, 4.0f, -0.5f, 4.0f}));

    YClampFloatsInPlace(values.data(), static_cast<int64_t>(values.size()), 1.0f, 0.0f);
    EXPECT_EQ(values, std::vector<float>(6, 1.0f)) << "a low limit above the high one wins";

    float nan[2] = {std::numeric_limits<float>::quiet_NaN(), 5.0f};
    YClampFloatsInPlace(nan, 2, 0.0f, 1.0f);
    EXPECT_TRUE(std::isnan(nan[0]));
    EXPECT_EQ(nan[1], 1.0f);

    std::vector<float> untouched = {7.0f, 7.0f};
    for (int64_t count : {int64_t(0), int64_t(-3), int64_t(1) << 32})
    {
        YMultiplyFloatsInPlace(untouched.data(), count, 0.0f);
        YClampFloatsInPlace(untouched.data(), count, 0.0f, 1.0f);
    }
    EXPECT_EQ(untouched, (std::vector<float>{7.0f, 7.0f})) << "only the low 32 bits count";
}
