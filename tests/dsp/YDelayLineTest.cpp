/*
 * Tests two delay lines, Delay and YRingDelay, against a simple queue and against hand-written
 * samples. Both only move samples while the length stands, so outputs are compared exactly. They
 * differ when the length changes: Delay resamples what it holds to the new length, while
 * YRingDelay keeps the newest samples and fills with zeros at the old end. Held state is read by
 * feeding zeros, which replaces it, so such a check comes last for an object.
 */
#include "dsp/filters/YAudioFiltersDelay.h"
#include "dsp/filters/YRingDelay.h"

#include "tests/dsp/YAllocationCounter.h"
#include "tests/dsp/YFilterTestSupport.h"
#include "tests/vector/YVecTestHarness.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace
{

using YAudioFilters::Delay;

// A delay line as a queue: the held samples, oldest first.
struct QueueDelay
{
    // Its size is the delay length; Run leaves the size as it was, and the tests set the length by
    // adding or removing elements.
    std::deque<float> held;

    std::vector<float> Run(const std::vector<float>& in)
    {
        std::vector<float> out;
        for (float x : in)
        {
            // Pushing before reading makes length 0 work: the queue then holds just x, which comes
            // straight out again.
            held.push_back(x);
            out.push_back(held.front());
            held.pop_front();
        }
        return out;
    }
};

std::vector<float> Feed(Delay<float>& d, const std::vector<float>& in)
{
    // Filled with a value that the inputs do not contain, so that an output left unwritten shows
    // up.
    std::vector<float> out(in.size(), -99.0f);
    d.Process(in.data(), out.data(), int32_t(in.size()));
    return out;
}

// The next `count` outputs of a delay fed with zeros: the samples it holds, oldest first.
template <typename D> std::vector<float> Held(D& d, int count)
{
    // With count equal to the length, just the held samples come out and zeros take their place.
    std::vector<float> zeros(count, 0.0f), out(count, -99.0f);
    d.Process(zeros.data(), out.data(), count);
    return out;
}

// Block lengths drawn from 1 .. limit.
std::vector<int> BlockLengths(int total, int limit)
{
    std::uniform_int_distribution<int> pick(1, limit);
    std::vector<int> lengths;
    for (int sum = 0; sum < total;)
    {
        // The last block is cut to what remains, so the lengths sum to exactly total.
        const int n = std::min(pick(YVecTestRandom()), total - sum);
        lengths.push_back(n);
        sum += n;
    }
    return lengths;
}

} // namespace

TEST(YAudioFiltersDelay, NewDelayOutputsZerosThenTheInput)
{
    Delay<float> d;
    EXPECT_TRUE(d.SetLength(3));
    EXPECT_EQ((std::vector<float>{0, 0, 0, 1, 2}), Feed(d, {1, 2, 3, 4, 5}));
    // SetLength reports whether the length changed. The samples 3, 4, 5 held at this point must
    // survive the repeated call.
    EXPECT_FALSE(d.SetLength(3)) << "the same length again changes nothing";
    EXPECT_EQ((std::vector<float>{3, 4, 5}), Held(d, 3));
}

TEST(YAudioFiltersDelay, LengthsBelowOneBecomeOne)
{
    for (int length : {0, -5})
    {
        Delay<float> d;
        EXPECT_TRUE(d.SetLength(length));
        EXPECT_EQ(1, d.Length());
        EXPECT_EQ((std::vector<float>{0, 7, 8}), Feed(d, {7, 8, 9}));
        // The length asked for before was already raised to 1, so asking for 1 is no change.
        EXPECT_FALSE(d.SetLength(1));
    }
}

// A delay whose length was never set has no delay at all, unlike one set to 0, which delays by one
// sample.
TEST(YAudioFiltersDelay, UnsetDelayCopiesItsInput)
{
    Delay<float> d;
    EXPECT_EQ((std::vector<float>{4, 5, 6}), Feed(d, {4, 5, 6}));
    std::vector<float> inPlace{1, 2};
    d.ProcessInPlace(inPlace.data(), 2);
    EXPECT_EQ((std::vector<float>{1, 2}), inPlace);
}

TEST(YAudioFiltersDelay, LengthChangeResamplesTheHeldSamplesOldestFirst)
{
    struct Case
    {
        const char* name;
        int from;
        std::vector<float> fed; // after setting `from`; the last `from` are held
        int to;
        std::vector<float> held;
    };
    // The first and last held samples keep their places and the rest is interpolated linearly
    // between them. From 4 to 7 the step is (4 - 1) / (7 - 1) = 0.5, giving 1, 1.5, 2 and so on;
    // from 7 to 4 it is 6 / 3 = 2, which picks every second sample. The wrapped cases feed more
    // than the length, so the oldest sample is no longer the first one fed.
    const Case cases[] = {
        {"stretch 4 to 7", 4, {1, 2, 3, 4}, 7, {1, 1.5f, 2, 2.5f, 3, 3.5f, 4}},
        {"stretch with the ring wrapped", 4, {9, 9, 1, 2, 3, 4}, 7, {1, 1.5f, 2, 2.5f, 3, 3.5f, 4}},
        {"squeeze 7 to 4", 7, {1, 1.5f, 2, 2.5f, 3, 3.5f, 4}, 4, {1, 2, 3, 4}},
        {"squeeze with the ring wrapped",
         7,
         {0, 0, 0, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4},
         4,
         {1, 2, 3, 4}},
        {"one sample to three", 1, {5}, 3, {5, 5, 5}},
        {"to one sample keeps the oldest", 3, {6, 7, 8}, 1, {6}},
    };
    for (const Case& c : cases)
    {
        Delay<float> d;
        d.SetLength(c.from);
        Feed(d, c.fed);
        EXPECT_TRUE(d.SetLength(c.to)) << c.name;
        EXPECT_EQ(c.held, Held(d, c.to)) << c.name;
    }

    // There and back again gives the samples back.
    Delay<float> d;
    d.SetLength(4);
    Feed(d, {1, 2, 3, 4});
    d.SetLength(7);
    // Back from 7 to 4 the step of 2 lands on the original samples and skips the interpolated
    // ones, so the result is exact.
    d.SetLength(4);
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4}), Held(d, 4));
}

TEST(YAudioFiltersDelay, InPlaceAndOutOfPlaceDelayByTheLengthForAnyBlocks)
{
    for (int length : {1, 2, 15, 16, 17, 127, 128, 129, 300})
    {
        // More than eight times the length, so that each sample position of the line is reused
        // several times.
        const std::vector<float> in = ydsptest::Noise(8 * length + 700);
        QueueDelay reference;
        reference.held.assign(length, 0.0f);
        const std::vector<float> expected = reference.Run(in);

        Delay<float> outOfPlace, inPlace;
        outOfPlace.SetLength(length);
        inPlace.SetLength(length);
        std::vector<float> a(in.size()), b(in);
        int at = 0;
        // Up to 3 * length + 200 per block, so blocks both shorter and longer than the delay
        // occur.
        for (int n : BlockLengths(int(in.size()), 3 * length + 200))
        {
            outOfPlace.Process(in.data() + at, a.data() + at, n);
            // Input and output are the same memory here, so an input sample has to be taken before
            // its place is overwritten.
            inPlace.Process(b.data() + at, b.data() + at, n);
            at += n;
        }
        EXPECT_EQ(expected, a) << "length " << length;
        EXPECT_EQ(expected, b) << "length " << length;
    }
}

TEST(YRingDelay, DelaysByExactlyItsLengthAcrossResizes)
{
    // Each step sets a length and then runs a stretch of noise in random blocks; the
    // reference holds the samples in a queue, zero-filled at the old end when the delay gets
    // longer and cut there when it gets shorter.
    const int lengths[] = {5, 64, 1, 300, 299, 0, 17, 1000, 3, 3};
    YRingDelay ring;
    QueueDelay reference;
    for (int length : lengths)
    {
        ring.SetLength(length);
        while (int(reference.held.size()) < length)
        {
            reference.held.push_front(0.0f);
        }
        while (int(reference.held.size()) > length)
        {
            reference.held.pop_front();
        }
        ASSERT_EQ(length, ring.Length());

        const std::vector<float> in = ydsptest::Noise(2 * length + 500);
        const std::vector<float> expected = reference.Run(in);
        // Starts as a copy of the input, because the in-place blocks read their samples from here.
        std::vector<float> out(in);
        int at = 0;
        for (int n : BlockLengths(int(in.size()), 2 * length + 50))
        {
            // In place and out of place in turn.
            if (n % 2)
            {
                ring.Process(out.data() + at, out.data() + at, n);
            }
            else
            {
                ring.Process(in.data() + at, out.data() + at, n);
            }
            at += n;
        }
        EXPECT_EQ(expected, out) << "length " << length;
    }
}

TEST(YRingDelay, ResizeKeepsTheNewestSamples)
{
    struct Case
    {
        const char* name;
        int from;
        std::vector<float> fed;
        int to;
        std::vector<float> held;
    };
    // Unlike Delay, nothing is interpolated: going from 3 to 5 puts two zeros before 1, 2, 3, and
    // going from 5 to 2 leaves 4, 5. A ring of length 0 holds nothing, so growing it gives zeros
    // whatever was fed before.
    const Case cases[] = {
        {"longer: zeros first", 3, {1, 2, 3}, 5, {0, 0, 1, 2, 3}},
        {"longer with the ring wrapped", 3, {7, 1, 2, 3}, 6, {0, 0, 0, 1, 2, 3}},
        {"shorter: the oldest dropped", 5, {1, 2, 3, 4, 5}, 2, {4, 5}},
        {"shorter with the ring wrapped", 4, {8, 9, 1, 2, 3, 4}, 3, {2, 3, 4}},
        {"from nothing", 0, {1, 2}, 3, {0, 0, 0}},
        {"to nothing passes through", 3, {1, 2, 3}, 0, {}},
    };
    for (const Case& c : cases)
    {
        YRingDelay ring;
        ring.SetLength(c.from);
        std::vector<float> out(c.fed.size());
        ring.Process(c.fed.data(), out.data(), int32_t(c.fed.size()));
        ring.SetLength(c.to);
        EXPECT_EQ(c.held, Held(ring, c.to)) << c.name;
    }

    YRingDelay through;
    through.SetLength(-4);
    // Negative lengths become 0 here, where Delay would take 1.
    EXPECT_EQ(0, through.Length());
    const float in[3] = {1, 2, 3};
    float out[3] = {};
    through.Process(in, out, 3);
    EXPECT_EQ((std::vector<float>{1, 2, 3}), std::vector<float>(out, out + 3));
}

TEST(YRingDelay, FeedingHoldsWhatProcessingWould)
{
    // A fed ring and a processed one take the same blocks; both must then hold the same
    // samples, and go on alike.
    struct Case
    {
        const char* name;
        int length;
        std::vector<int> blocks;
    };
    // The blocks cover the cases below, at and above the length; when a block is longer, only its
    // newest samples can remain held.
    const Case cases[] = {
        {"short blocks that wrap", 7, {3, 3, 3, 3, 1, 6}},
        {"a block of exactly the length", 64, {64, 64, 5, 64}},
        {"blocks longer than the length", 10, {25, 3, 31, 10, 11}},
        {"one sample", 1, {1, 4, 1}},
        {"host-sized blocks", 300, {64, 64, 64, 64, 64, 512, 17}},
        {"odd blocks at every alignment", 1001, {1, 5, 13, 64, 3, 200, 999, 2, 7}},
    };
    for (const Case& c : cases)
    {
        YRingDelay fed, processed;
        fed.SetLength(c.length);
        processed.SetLength(c.length);
        for (int n : c.blocks)
        {
            const std::vector<float> in = ydsptest::Noise(n);
            std::vector<float> out(n);
            fed.Feed(in.data(), n);
            processed.Process(in.data(), out.data(), n);
        }
        // Reading out both rings compares their contents in order of age, wherever each one keeps
        // its oldest sample.
        EXPECT_EQ(Held(processed, c.length), Held(fed, c.length)) << c.name;
    }
    YRingDelay through; // no length: nothing held, nothing written
    const float in[2] = {1, 2};
    through.Feed(in, 2);
    EXPECT_EQ(0, through.Length());
}

TEST(YRingDelay, ReadingTheDueSamplesInPlaceThenFeedingIsProcessing)
{
    // The samples due are read where the ring holds them, then the input fed: the same
    // output and the same held samples as processing, block after block.
    struct Case
    {
        const char* name;
        int length;
        std::vector<int> blocks;
    };
    // No block is longer than its ring's length: samples beyond that would be due from the block
    // itself, which has not been fed yet.
    const Case cases[] = {
        {"short blocks that wrap", 7, {3, 3, 3, 3, 1, 6, 7}},
        {"a block of exactly the length", 64, {64, 5, 64, 64}},
        {"one sample", 1, {1, 1, 1}},
        {"odd blocks at every alignment", 1001, {1, 5, 13, 64, 3, 200, 999, 2, 7, 1001}},
    };
    for (const Case& c : cases)
    {
        YRingDelay read, processed;
        read.SetLength(c.length);
        processed.SetLength(c.length);
        // One stream cut into the blocks, so that no two blocks are alike.
        const std::vector<float> stream = ydsptest::Noise(4096);
        size_t at = 0;
        for (int n : c.blocks)
        {
            const float* const in = stream.data() + at;
            at += n;
            std::vector<float> expected(n), out(n);
            processed.Process(in, expected.data(), n);
            const YSampleRing::Due due = read.Next(n);
            // Checked before the copy, as first decides how many samples are read from each part.
            ASSERT_GE(due.first, 0) << c.name;
            ASSERT_LE(due.first, n) << c.name;
            for (int i = 0; i < n; ++i)
                out[i] = i < due.first ? due.head[i] : due.tail[i - due.first];
            // Comes after the copy, because head and tail point into the ring that this call
            // writes to.
            read.Feed(in, n);
            EXPECT_EQ(expected, out) << c.name << ", block of " << n;
        }
        EXPECT_EQ(Held(processed, c.length), Held(read, c.length)) << c.name;
    }
}

TEST(YRingDelay, ProcessingDoesNotAllocate)
{
    YRingDelay ring;
    ring.SetLength(777);
    Delay<float> delay;
    delay.SetLength(777);
    std::vector<float> block = ydsptest::Noise(5000);
    // Made after the lengths are set and the noise is built, which may allocate; only the
    // processing is counted.
    YAllocationCounter counter;
    // One below, at and one above the length of 777, and a block several times longer.
    for (int n : {1, 64, 776, 777, 778, 5000})
    {
        ring.Process(block.data(), block.data(), n);
        ring.Feed(block.data(), n);
        delay.Process(block.data(), block.data(), n);
    }
    EXPECT_EQ(0, counter.Count());
}

TEST(YRingDelay, ClearSilencesTheHeldSamplesAndKeepsTheLength)
{
    // A wrapped ring: fed more than its length in uneven blocks.
    YRingDelay ring;
    ring.SetLength(5);
    const std::vector<float> fed = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<float> out(fed.size());
    ring.Process(fed.data(), out.data(), 3);
    // 3 + 5 samples in a ring of 5 leave 4 to 8 held; without Clear these would come out first
    // below.
    ring.Process(fed.data() + 3, out.data() + 3, 5);
    {
        YAllocationCounter counter;
        ring.Clear();
        EXPECT_EQ(0, counter.Count());
    }
    EXPECT_EQ(5, ring.Length());
    // Silence for the length, then the input delayed by it.
    const std::vector<float> in = {9, 10, 11, 12, 13, 14, 15};
    std::vector<float> after(in.size(), -99.0f);
    ring.Process(in.data(), after.data(), int32_t(in.size()));
    // Five zeros for the kept length, then 9 and 10; the remaining five inputs are still held.
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0, 0, 9, 10}), after);
}
