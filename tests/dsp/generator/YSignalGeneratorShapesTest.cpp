#include "dsp/generator/YSignalGeneratorShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <thread>
#include <vector>

namespace
{

using namespace YSignalGeneratorShapes;

struct SamplePoint
{
    int32_t table;
    int32_t index;
    double expected;
};

TEST(YSignalGeneratorShapesTest, BasicShapesHaveTheirDefiningValues)
{
    const double pi = std::numbers::pi;
    const double s1 = std::sin(pi / 4096.0);
    // The 15-bit generator's first step from 0 and the counter's first two samples.
    const uint32_t x1 = 2531011u;
    const SamplePoint points[] = {
        {5, 0, 0.0},
        {5, 2048, 1.0},
        {5, 4096, 0.0},
        {5, 6144, -1.0},
        {5, 1, s1},
        {1, 1024, 0.5},
        {1, 5120, -0.5},
        {0, 1024, std::pow(0.5, 4.0)},
        {2, 1024, std::pow(std::sin(pi / 4.0), 8.0)},
        {10, 1024, std::pow(std::sin(pi / 4.0), 0.2)},
        {9, 3072, std::sqrt(std::sin(pi * 1024 / 4096.0))},
        {9, 7168, -std::sqrt(std::sin(pi * 1024 / 4096.0))},
        {11, 0, 0.0},
        {11, 1, 1.0 / 15.0},
        {11, 15, 1.0},
        {11, 4080, 1.0},
        {11, 4095, 0.0},
        {11, 4096, 0.0},
        {11, 4097, -1.0 / 15.0},
        {11, 6000, -1.0},
        {11, 8191, 0.0},
        {12, 0, 1.0},
        {12, 8191, 1.0 / 8192.0},
        {13, 4096, 0.0},
        {13, 8191, -1.0 + 1.0 / 4096.0},
        {14, 0, ((x1 >> 16) & 0x7FFF) * 2.0 / 32767.0 - 1.0},
        {15, 0, (0xCCDD1122u % 1000000u) * 2e-6 - 1.0},
        {15, 1, ((0x4246859Au ^ 0xCCDD1122u) % 1000000u) * 2e-6 - 1.0},
        {6, 1000, 0.5 * std::sin(2 * pi * 1000 / 8192) + 0.3 * std::sin(4 * pi * 1000 / 8192) +
                      0.1 * std::sin(8 * pi * 1000 / 8192)},
        {8, 0, 0.0},
        {8, 8191, 0.0},
    };
    for (const SamplePoint& p : points)
    {
        EXPECT_NEAR(BasicShape(p.table)[p.index], p.expected, 1e-6)
            << "table " << p.table << " sample " << p.index;
    }
}

TEST(YSignalGeneratorShapesTest, MirroredShapesAreOddAndSymmetric)
{
    for (int32_t table : {0, 1, 2, 3, 4, 5, 9, 10})
    {
        const float* t = BasicShape(table);
        for (int32_t i = 1; i <= 2048; i += 97)
        {
            EXPECT_EQ(t[i], t[4096 - i]) << table;
            EXPECT_EQ(t[4096 + i], -t[i]) << table;
            EXPECT_EQ(t[8192 - i], -t[i]) << table;
        }
        EXPECT_FLOAT_EQ(t[2048], 1.0f) << table;
    }
}

TEST(YSignalGeneratorShapesTest, StepShapesHaveTheirDefiningValues)
{
    const SamplePoint points[] = {
        {0, 500, 1.0},
        {1, 1023, 1.0},
        {2, 0, 1.0},
        {3, 512, std::pow(512 / 1023.0, 2.0)},
        {9, 100, std::pow(100 / 1023.0, 0.25)},
        {11, 0, 0.0},
        {11, 1023, 1.0},
        {13, 0, std::pow(0.5, 8.0)},
        {13, 1023, std::pow(0.5, 8.0)},
        {15, 511, 0.0},
        {15, 512, 1.0},
        {16, 511, 1.0},
        {16, 512, 0.0},
        {17, 0, 0.0},
        {17, 1023, 0.0},
        {18, 0, 1.0},
        {19, 0, 0.0},
        {20, 0, 1.0},
        {21, 700, std::pow(700 / 1023.0, 1.6)},
        {23, 700, std::pow(std::fmod(3 * 700 / 1023.0, 1.0), 1.6) * (0.8 + 0.2 * 700 / 1023.0)},
        {28, 300, std::pow(std::fmod(4 * 300 / 1023.0, 1.0), 0.625) * (0.8 + 0.2 * 300 / 1023.0)},
        {29, 323, std::pow(700 / 1023.0, 1.6)},
        {36, 723, std::pow(std::fmod(4 * 300 / 1023.0, 1.0), 0.625) * (0.8 + 0.2 * 300 / 1023.0)},
    };
    for (const SamplePoint& p : points)
    {
        EXPECT_NEAR(StepShape(p.table)[p.index], p.expected, 1e-6)
            << "type " << p.table << " sample " << p.index;
    }
    EXPECT_GT(StepShape(13)[511], 0.999f);
    // The cosine bump is its own mirror image.
    for (int32_t j = 0; j < StepShapeLength; ++j)
    {
        ASSERT_EQ(StepShape(13)[j], StepShape(14)[j]) << j;
    }
    EXPECT_STREQ(StepShapeName(0), "Default");
    EXPECT_STREQ(StepShapeName(25), "Wobble 1");
    EXPECT_STREQ(StepShapeName(36), "Wobble 4 mirror");
    EXPECT_STREQ(StepShapeName(37), "");
    EXPECT_STREQ(StepShapeName(-1), "");
}

TEST(YSignalGeneratorShapesTest, ConcurrentFirstUseSeesCompleteTables)
{
    std::vector<std::thread> threads;
    std::vector<float> seen(8, 0.0f);
    for (int32_t i = 0; i < 8; ++i)
    {
        threads.emplace_back([&seen, i] { seen[i] = BasicShape(5)[2048] + StepShape(1)[1023]; });
    }
    for (std::thread& t : threads)
    {
        t.join();
    }
    for (float v : seen)
    {
        EXPECT_FLOAT_EQ(v, 2.0f);
    }
}

} // namespace
