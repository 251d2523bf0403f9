/*
 * Checks that the program-wide counter notices requests from the framework's memory functions,
 * operator new, the vector library and a growing queue, with a new counter for each so that every
 * count starts at 0.
 */
#include "tests/dsp/YAllocationCounter.h"

#include "foundation/YArrayQueue.h"
#include "foundation/YMemory.h"
#include "vector/YVecAlignedMemory.h"

#include <gtest/gtest.h>

#include <memory>

// The audio-path tests rely on the counter seeing every way the libraries allocate.
TEST(YAllocationCounter, SeesEveryKindOfHeapRequest)
{
    {
        YAllocationCounter counter;
        void* p = YAllocate(100);
        EXPECT_EQ(1, counter.Count()) << "malloc from a library";
        p = YReallocate(p, 1000);
        EXPECT_EQ(2, counter.Count()) << "realloc from a library";
        YFree(p);
    }
    {
        YAllocationCounter counter;
        auto owned = std::make_unique<int[]>(10);
        EXPECT_GE(counter.Count(), 1) << "operator new";
    }
    {
        YAllocationCounter counter;
        void* block = YVecAlignedAlloc(64);
        EXPECT_GE(counter.Count(), 1) << "the vector library's hook";
        YVecAlignedFree(block);
    }
    {
        YArrayQueue<float> queue;
        const float values[3] = {1, 2, 3};
        // Made after the queue and its input, so that only the growth caused by Push is counted.
        YAllocationCounter counter;
        queue.Push(values, 3);
        EXPECT_GE(counter.Count(), 1) << "a growing queue";
    }
    YAllocationCounter counter;
    // The earlier counts must not carry over into a new counter.
    EXPECT_EQ(0, counter.Count());
}
