/*
 * Checks the block processors, which reduce a stream of spectra to an average or a maximum, bin by
 * bin. The tests call Setup with a block count n, an FFT size and the address of a block rate,
 * pass spectra of half that FFT size to Process, and read the outcome through ResultOf. Setup
 * comes first because it fixes the spectrum size that Process accepts. The tests share only the
 * constant spectra A to D, so their order does not matter.
 */
#include "tests/analyzer/YAnalyzerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using yanalyzertest::Analyzer;

namespace
{

constexpr int32_t Size = 8; // four values per spectrum

// The length follows the list, so a list of other than four values gives a spectrum that does not
// fit Size; the last test relies on this.
Analyzer::Spectrum Block(std::vector<float> values)
{
    Analyzer::Spectrum spectrum;
    spectrum.Resize(int32_t(values.size()));
    for (int32_t i = 0; i < spectrum.Count(); ++i)
    {
        spectrum[i] = values[size_t(i)];
    }
    return spectrum;
}

Analyzer::Spectrum Constant(float value)
{
    return Block(std::vector<float>(Size / 2, value));
}

// Returns a copy, so a result taken before further Process or Setup calls can be compared with one
// taken after them.
std::vector<float> ResultOf(const Analyzer::BlockProcessor& processor)
{
    Analyzer::Spectrum out;
    processor.GetResult(out);
    return std::vector<float>(out.Data(), out.Data() + out.Count());
}

// A and B each hold the larger value in two bins: their maximum is -1, -1.5, -0.25, -4. A
// processor that kept one whole block instead of working bin by bin would therefore show.
const Analyzer::Spectrum A = Block({-1.0f, -2.0f, -3.0f, -4.0f});
const Analyzer::Spectrum B = Block({-5.0f, -1.5f, -0.25f, -8.0f});
const Analyzer::Spectrum C = Block({-2.0f, -6.0f, -3.5f, -0.5f});
const Analyzer::Spectrum D = Block({-7.0f, -0.75f, -1.0f, -2.0f});

TEST(YSpectralAnalyzerBlockProcessors, AverageOfThreeFollowsTheLastThreeBlocks)
{
    const double rate = 10.0;
    Analyzer::BlockProcessorAverage average;
    average.Setup(3, Size, &rate);
    average.Process(A);
    std::vector<float> result = ResultOf(average);
    for (int32_t i = 0; i < 4; ++i)
    {
        // The sum is divided by the blocks held so far, not by n: bin 0 reads -1 here, not -1/3.
        EXPECT_FLOAT_EQ(result[size_t(i)], A[i]) << "one block reads as itself, bin " << i;
    }
    for (const Analyzer::Spectrum* block : {&B, &C, &D})
    {
        average.Process(*block);
    }
    result = ResultOf(average);
    for (int32_t i = 0; i < 4; ++i)
    {
        // In bin 0 this is (-5 - 2 - 7) / 3 = -4.667; with A still held in place of D it would be
        // -2.667.
        EXPECT_NEAR(result[size_t(i)], (B[i] + C[i] + D[i]) / 3.0, 1e-6)
            << "A left the history, bin " << i;
    }
    // Four blocks went in, but the fill count stops at the ring's length.
    EXPECT_EQ(average.GetFilled(), 3);
}

TEST(YSpectralAnalyzerBlockProcessors, EmptyProcessorsReportTheirFloors)
{
    const double rate = 10.0;
    struct Case
    {
        int32_t kind;
        float empty;
    };
    for (const Case& c : {Case{Analyzer::ProcessorAverage, -23.025850f},
                          Case{Analyzer::ProcessorAverageInfinite, -23.025850f},
                          Case{Analyzer::ProcessorMaximum, -400.0f},
                          Case{Analyzer::ProcessorMaximumInfinite, -400.0f}})
    {
        auto processor = Analyzer::BlockProcessor::Create(c.kind);
        processor->Setup(4, Size, &rate);
        for (float value : ResultOf(*processor))
        {
            EXPECT_FLOAT_EQ(value, c.empty) << "kind " << c.kind;
        }
        // After a block and a reset they are empty again.
        processor->Process(A);
        processor->Reset();
        for (float value : ResultOf(*processor))
        {
            EXPECT_FLOAT_EQ(value, c.empty) << "kind " << c.kind << " after Reset";
        }
    }
}

TEST(YSpectralAnalyzerBlockProcessors, MaximumFallsOneNeperPerSecondOfBlocks)
{
    // 44100 Hz, N 4096, overlap 0.75: a block every 1024 samples.
    const double rate = 44100.0 / 1024.0;
    Analyzer::BlockProcessorMaximum maximum;
    maximum.Setup(1, Size, &rate);
    maximum.Process(Constant(0.0f));
    // The falling peak only gets down to about -2 in this test, so -23 never replaces it and the
    // fall alone is measured.
    const Analyzer::Spectrum silence = Constant(-23.0f);
    for (int block = 1; block <= 86; ++block)
    {
        maximum.Process(silence);
        if (block == 43 || block == 86)
        {
            for (float value : ResultOf(maximum))
            {
                // Each block lowers the peak by 1 / rate = 1024 / 44100, about 0.0232, so 43
                // blocks give -0.9985 and 86 give -1.9969. The tolerance leaves room for float
                // rounding over the repeated steps.
                EXPECT_NEAR(value, -block / rate, 1e-4) << "after " << block << " blocks";
            }
        }
    }
    EXPECT_NEAR(ResultOf(maximum)[0], -2.0, 0.01);

    // The infinite maximum keeps the peak; a higher block replaces it bin by bin.
    Analyzer::BlockProcessorMaximumInfinite hold;
    hold.Setup(1, Size, &rate);
    hold.Process(A);
    // The quiet block between A and B would expose any decay: bin 0 must still read -1 at the end.
    hold.Process(silence);
    hold.Process(B);
    const std::vector<float> held = ResultOf(hold);
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(held[size_t(i)], std::max(A[i], B[i])) << "bin " << i;
    }
}

TEST(YSpectralAnalyzerBlockProcessors, InfiniteAverageKeepsMovingAfterTwoTo25Blocks)
{
    // A float sum stops changing once it is 2^24 times a block's value; the mean of 2^25
    // blocks of -5 and 2^25 of -1 is -3.
    const double rate = 10.0;
    Analyzer::BlockProcessorAverageInfinite average;
    average.Setup(1, Size, &rate);
    const Analyzer::Spectrum low = Constant(-5.0f);
    const Analyzer::Spectrum high = Constant(-1.0f);
    // Both halves together make 2^26 = 67108864 Process calls, so this loop dominates the test's
    // running time.
    constexpr int64_t Half = int64_t{1} << 25;
    for (int64_t i = 0; i < Half; ++i)
    {
        average.Process(low);
    }
    for (int64_t i = 0; i < Half; ++i)
    {
        average.Process(high);
    }
    EXPECT_EQ(average.GetBlockCount(), 2 * Half);
    for (float value : ResultOf(average))
    {
        EXPECT_NEAR(value, -3.0, 1e-6);
    }
}

// 64 MiB is 2^24 floats of 4 bytes. A spectrum has size / 2 values, so the longest history is 2^24
// / (size / 2) blocks: 128 for a size of 2^18.
TEST(YSpectralAnalyzerBlockProcessors, AverageHistoryStaysWithin64MiB)
{
    struct Case
    {
        int32_t blocks;
        int32_t size;
        int32_t expected;
    };
    const double rate = 10.0;
    for (const Case& c : {
             Case{1000, 1 << 18, 128},   // 2^24 floats of 2^17 values
             Case{100, 1 << 18, 100},    // below the cap
             Case{1 << 30, 16, 1 << 21}, // 2^24 floats of 8 values
             Case{0, Size, 1},           // no history of no blocks: the ring needs one
             Case{-5, Size, 1},
         })
    {
        Analyzer::BlockProcessorAverage average;
        average.Setup(c.blocks, c.size, &rate);
        // For this processor GetBlockCount is the length of the ring after capping, whereas the
        // infinite average counts the blocks it has processed.
        EXPECT_EQ(average.GetBlockCount(), c.expected) << c.blocks << " blocks of " << c.size;
        // The ring works at the capped length: after expected + 1 blocks, the first is gone.
        Analyzer::Spectrum first;
        first.Resize(c.size / 2);
        first.Fill(-100.0f);
        Analyzer::Spectrum later;
        later.Resize(c.size / 2);
        later.Fill(-1.0f);
        // Leaves out the ring of 2^21 blocks, which would take over two million Process calls to
        // wrap.
        if (c.expected <= 128)
        {
            average.Process(first);
            for (int32_t i = 0; i < c.expected; ++i)
            {
                average.Process(later);
            }
            // One block of -100 left among 127 of -1 would pull the mean to about -1.77, far
            // outside the tolerance.
            EXPECT_NEAR(ResultOf(average)[0], -1.0, 1e-5) << c.blocks << " blocks of " << c.size;
        }
    }
}

TEST(YSpectralAnalyzerBlockProcessors, SetupWithUnchangedSizesKeepsTheAccumulation)
{
    const double rate = 10.0;
    const double otherRate = 20.0;
    for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
    {
        auto processor = Analyzer::BlockProcessor::Create(kind);
        processor->Setup(3, Size, &rate);
        processor->Process(A);
        processor->Process(B);
        const std::vector<float> before = ResultOf(*processor);
        // KeepsSizes compares its arguments with the sizes now in force, so it has to be asked
        // before the Setup call it is meant to predict.
        EXPECT_TRUE(processor->KeepsSizes(3, Size)) << "kind " << kind;
        // Only the rate differs, and a new rate alone must not discard what was accumulated.
        processor->Setup(3, Size, &otherRate);
        EXPECT_EQ(ResultOf(*processor), before) << "kind " << kind;
        // A new FFT size starts afresh.
        EXPECT_FALSE(processor->KeepsSizes(3, 2 * Size)) << "kind " << kind;
        processor->Setup(3, 2 * Size, &rate);
        // GetSize counts the values of a spectrum, not the FFT size: 2 * Size = 16 gives 8.
        EXPECT_EQ(processor->GetSize(), Size);
        // A restarted processor is back at its floor, far below anything A and B can leave in bin
        // 0.
        EXPECT_NE(ResultOf(*processor)[0], before[0]) << "kind " << kind;
    }
    // Only the average depends on n.
    Analyzer::BlockProcessorAverage average;
    average.Setup(3, Size, &rate);
    // A different n changes the length of the average's ring, so its history cannot be carried
    // over.
    EXPECT_FALSE(average.KeepsSizes(4, Size));
}

TEST(YSpectralAnalyzerBlockProcessors, SpectraOfAnotherSizeAreIgnored)
{
    const double rate = 10.0;
    for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
    {
        auto processor = Analyzer::BlockProcessor::Create(kind);
        processor->Setup(3, Size, &rate);
        processor->Process(A);
        const std::vector<float> before = ResultOf(*processor);
        // Two values where four are expected. Zero lies above every value of A, so taking even
        // part of this block would raise an average or a maximum; the equality also shows that a
        // refused block does not make the maximum fall.
        processor->Process(Block({0.0f, 0.0f}));
        EXPECT_EQ(ResultOf(*processor), before) << "kind " << kind;
    }
}

} // namespace
