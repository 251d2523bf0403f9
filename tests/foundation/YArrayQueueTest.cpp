#include "foundation/YArrayQueue.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

#include "foundation/YException.h"

TEST(YArrayQueue, GrowsByTheListRuleAndKeepsItsBuffer)
{
    YArrayQueue<float> queue;
    const float three[] = {1, 2, 3};
    queue.Push(three, 3);
    EXPECT_EQ(queue.Capacity(), 4);
    EXPECT_EQ(queue.Size(), 3);
    EXPECT_EQ(queue.Count(), 3);
    queue.Push(three, 2);
    EXPECT_EQ(queue.Capacity(), 8);

    float out[5];
    const float* buffer = queue.Buffer();
    queue.Pop(out, 5);
    EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{1, 2, 3, 1, 2}));
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(queue.Buffer(), buffer) << "popping everything keeps the buffer";
    EXPECT_EQ(queue.Size(), 5) << "the size only grows";
}

TEST(YArrayQueue, PoppingTooMuchThrowsAndKeepsEverything)
{
    YArrayQueue<float> queue;
    const float values[] = {4, 5, 6};
    queue.Push(values, 3);
    float out[4] = {0, 0, 0, 0};
    try
    {
        queue.Pop(out, 4);
        ADD_FAILURE();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Not enough data in the queue.");
    }
    EXPECT_EQ(queue.Count(), 3);
    queue.Pop(out, 3);
    EXPECT_EQ(std::vector<float>(out, out + 3), (std::vector<float>{4, 5, 6}));
    queue.Pop(out, 0);
    queue.Push(values, 0);
    EXPECT_EQ(queue.Count(), 0);
}

TEST(YArrayQueue, ARotatedQueuePopsFromItsFrontOffset)
{
    YArrayQueue<float> queue;
    const float values[] = {10, 11, 12, 13, 14};
    queue.Push(values, 5);
    queue.SetFrontOffset(2);
    float out[5];
    queue.Pop(out, 5);
    EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{12, 13, 14, 10, 11}));
    EXPECT_EQ(queue.FrontOffset(), 0);

    queue.Push(values, 4);
    queue.SetFrontOffset(3);
    const float more[] = {99};
    queue.Push(more, 1);
    queue.Pop(out, 5);
    EXPECT_EQ(std::vector<float>(out, out + 5), (std::vector<float>{13, 10, 11, 12, 99}))
        << "a push puts the rotated values in order first";
}

TEST(YArrayQueue, BehavesAsAFifoUnderRandomTraffic)
{
    YArrayQueue<float> queue;
    std::deque<float> reference;
    std::mt19937 random(7);
    float next = 0;
    for (int step = 0; step < 2000; ++step)
    {
        int n = static_cast<int>(random() % 300);
        if (random() % 2 == 0)
        {
            std::vector<float> values(n);
            for (float& v : values)
                reference.push_back(v = next++);
            queue.Push(values.data(), n);
        }
        else if (n <= static_cast<int>(reference.size()))
        {
            std::vector<float> out(n);
            queue.Pop(out.data(), n);
            for (float v : out)
            {
                ASSERT_EQ(v, reference.front());
                reference.pop_front();
            }
        }
        ASSERT_EQ(queue.Count(), static_cast<int32_t>(reference.size()));
    }
    std::vector<float> rest(reference.size());
    queue.Pop(rest.data(), static_cast<int32_t>(rest.size()));
    const float* buffer = queue.Buffer();
    int32_t capacity = queue.Capacity();
    // Steady equal pushes and pops within the capacity allocate nothing.
    std::vector<float> block(64, 1.0f);
    for (int i = 0; i < 100; ++i)
    {
        queue.Push(block.data(), 64);
        queue.Pop(block.data(), 64);
    }
    EXPECT_EQ(queue.Buffer(), buffer);
    EXPECT_EQ(queue.Capacity(), capacity);
}
