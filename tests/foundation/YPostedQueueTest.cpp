#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "foundation/YPostedQueue.h"

namespace
{
// Runs the steps on the queue and on a deque beside it: "+n" pushes n values, "-n" takes n
// from the front, "b" takes back the newest, "r" drops every waiting 7, "c" clears. After each
// step both hold the same values in the same order.
void Follow(const std::string& steps)
{
    YPostedQueue<int> queue;
    std::deque<int> reference;
    int next = 0;
    for (size_t at = 0; at < steps.size(); ++at)
    {
        const char step = steps[at];
        if (step == ' ')
            continue;
        int n = 0;
        while (at + 1 < steps.size() && steps[at + 1] >= '0' && steps[at + 1] <= '9')
            n = n * 10 + (steps[++at] - '0');
        switch (step)
        {
        case '+':
            for (int i = 0; i < n; ++i, ++next)
            {
                queue.Push(next % 10);
                reference.push_back(next % 10);
            }
            break;
        case '-':
            for (int i = 0; i < n; ++i)
            {
                ASSERT_FALSE(queue.IsEmpty());
                EXPECT_EQ(queue.TakeFront(), reference.front());
                reference.pop_front();
            }
            break;
        case 'b':
            EXPECT_EQ(queue.Back(), reference.back());
            queue.PopBack();
            reference.pop_back();
            break;
        case 'r':
            queue.Remove(7);
            std::erase(reference, 7);
            break;
        default:
            queue.Clear();
            reference.clear();
            break;
        }
        ASSERT_EQ(queue.Count(), reference.size()) << "after step " << at;
        EXPECT_EQ(queue.IsEmpty(), reference.empty());
    }
    for (int value : reference)
        EXPECT_EQ(queue.TakeFront(), value);
    EXPECT_TRUE(queue.IsEmpty());
}
} // namespace

TEST(YPostedQueue, TakesInPushOrderAcrossTakesRemovalsAndTakeBacks)
{
    const char* cases[] = {
        "+1 -1",
        "+3 -1 +2 -2 -2",
        "+10 -6 +5 -3 b -5",
        "+20 r -4 +8 r -10",
        "+100 -99 +100 -1 -100",
        "+5 -5 +5 b b -3",
        "+9 c +3 -1 -2",
        "+1000 -400 r +50 -300 b -200",
    };
    for (const char* steps : cases)
    {
        SCOPED_TRACE(steps);
        Follow(steps);
    }
}
