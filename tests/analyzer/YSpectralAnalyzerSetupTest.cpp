/*
 * Runs the analyzer on tones, silence and several set-ups and compares block counts, hop and
 * window lengths, filter coefficients and processor lifetimes with values worked out by hand or by
 * a separate formula. A test usually builds an engine from an EngineSetup, feeds samples, then
 * reads a ChannelAnalysis per level and processor kind. Prepare sets the transform size and
 * CreateBlockProcessors makes the levels and processors follow it, so the order of these calls is
 * itself under test. Results are natural logarithms, with separate start values for the averages
 * and for the maxima.
 */
#include "analyzer/YSpectralAnalyzerAdvancedT.h"
#include "tests/analyzer/YAnalyzerTestSupport.h"
#include "tests/dsp/YSpectralTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

using namespace yanalyzertest;

namespace
{

// The block counts of the five levels when level 0 analysed `blocks`: a level hands half of
// every hop to the next, which fills its first block after N / ((N - V) / 2) blocks and
// then analyses one per (N - V) / ((N - V) / 2) = 2 blocks of its source.
std::vector<int64_t> LevelSchedule(int64_t blocks, int64_t size, int64_t overlap)
{
    // Samples of its own halved rate that a level passes on per block: with size 2048 and overlap
    // 1536 the hop is 512, so 256 reach the next level.
    const int64_t handed = (size - overlap) / 2;
    std::vector<int64_t> counts{blocks};
    for (int level = 1; level < Analyzer::LevelCount; ++level)
    {
        const int64_t source = counts.back();
        const int64_t first = size / handed;
        // A source with fewer blocks than fill the next level gives 0, and the levels below then
        // get 0 as well. For 2048 and 1536 with 150 blocks, first is 8 and the counts run 150, 72,
        // 33, 13, 3. The integer division drops a half-filled hop: level 3 gets 1 + 25 * 256 / 512
        // = 13.
        counts.push_back(source >= first ? 1 + (source - first) * handed / (size - overlap) : 0);
    }
    return counts;
}

TEST(YSpectralAnalyzerSetup, MultiResolutionLevelsFollowTheirSchedule)
{
    EngineSetup setup;
    setup.fftSize = 2048;
    setup.processors.multiResolution = true;
    setup.processors.averagingTime = 0.0; // the average follows the last block
    auto analyzer = MakeAnalyzer(setup);
    const Analyzer::ChannelAnalysis& analysis = analyzer->GetChannelAnalysis(0);
    // The schedule and the tone length below are written for a hop of 2048 - 1536 = 512, so a
    // different overlap has to stop the test here.
    ASSERT_EQ(analysis.GetOverlapLength(), 1536);

    // 293 Hz, on bin 25, 50, 100 and 200 of levels 1 to 4 (12 kHz down to 3 kHz).
    const double frequency = 100.0 * 6000.0 / 2048.0;
    const int64_t blocks = 150;
    // The first block needs 2048 samples and each further one 512, so 2048 + 149 * 512 = 78336
    // samples give exactly 150 blocks with none left over.
    const std::vector<float> tone =
        yspectraltest::Sine(frequency, 48000.0, 0.5, size_t(2048 + (blocks - 1) * 512));
    const float* channels[] = {tone.data()};
    analyzer->Feed(channels, int32_t(tone.size()), 1);

    const std::vector<int64_t> expected = LevelSchedule(blocks, 2048, 1536);
    EXPECT_EQ(expected[1], 72) << "8 blocks to fill, then one per two";
    for (int32_t level = 0; level < Analyzer::LevelCount; ++level)
    {
        // Level 0 confirms the number of blocks put in, the others that the hand-over neither
        // drops nor repeats a hop on its way down.
        EXPECT_EQ(analysis.GetAnalysedBlocks(level), expected[size_t(level)]) << level;
        EXPECT_EQ(analysis.GetLostBlocks(level), 0) << level;
    }
    for (int32_t level = 1; level < Analyzer::LevelCount; ++level)
    {
        // The rate halves per level while the size stays, so the same tone sits on twice the bin:
        // 25 at level 1, where a bin is 24000 / 2048 = 11.7 Hz wide, and 200 at level 4.
        const int32_t bin = 25 << (level - 1);
        const double magnitude =
            Magnitudes(*analyzer, 0, level, Analyzer::ProcessorAverage)[size_t(bin)];
        // An on-bin sine of amplitude 0.5 reads 0.25, as half of it lies at the negative
        // frequency. The 0.2 dB leave room for what the half-band filters take away, which adds up
        // from level to level.
        EXPECT_NEAR(20 * std::log10(magnitude / 0.25), 0.0, 0.2) << "level " << level;
    }
}

// Above 100 kHz the input is decimated while the levels hand their samples on: level 0 of
// the multi-resolution mode must see the same input as the single level does.
TEST(YSpectralAnalyzerSetup, HandOverLeavesTheDecimatedInputAlone)
{
    EngineSetup setup;
    setup.sampleRate = 192000.0;
    setup.fftSize = 2048;
    auto single = MakeAnalyzer(setup);
    setup.processors.multiResolution = true;
    auto levels = MakeAnalyzer(setup);
    // Calls of 1000 samples: blocks complete in the middle of the decimated pieces.
    const std::vector<float> tone = yspectraltest::Sine(3000.0, 192000.0, 0.5, 96000);
    for (size_t t = 0; t < tone.size(); t += 1000)
    {
        const float* piece[] = {tone.data() + t};
        // Both engines get identical pieces in the same order, so a difference in the results can
        // come only from the multi-resolution mode.
        single->Feed(piece, 1000, 1);
        levels->Feed(piece, 1000, 1);
    }
    // Without a block at level 1 nothing would have been handed on, and the comparison below would
    // pass without having tried anything.
    ASSERT_GT(levels->GetChannelAnalysis(0).GetAnalysedBlocks(1), 0);
    for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
    {
        // Compared for equality and not within a tolerance: level 0 has to run through the same
        // arithmetic on the same samples in both modes.
        EXPECT_EQ(Result(*levels, 0, 0, kind), Result(*single, 0, 0, kind)) << "kind " << kind;
    }
}

// The maximum falls one neper per second of input at any size, overlap and level: the fall
// per block times the blocks cut in one second.
TEST(YSpectralAnalyzerSetup, MaximumFallsOneNeperPerSecond)
{
    struct Case
    {
        double rate;
        int32_t size;
        int32_t overlapPow;
        bool multiResolution;
    };
    for (const Case& c :
         {Case{48000, 4096, 2, false}, Case{48000, 1024, 12, false}, Case{48000, 1024, 9, false},
          Case{44100, 2048, 3, true}, Case{96000, 1 << 16, 12, false}})
    {
        EngineSetup setup;
        setup.sampleRate = c.rate;
        setup.fftSize = c.size;
        // ldexp(1, -p) is 2^-p, the share of the block that is new: p = 2 gives an overlap of
        // 0.75, p = 12 one of 0.99976, which the budget on transforms then cuts back.
        setup.processors.overlap = 1.0 - std::ldexp(1.0, -c.overlapPow);
        setup.processors.multiResolution = c.multiResolution;
        auto analyzer = MakeAnalyzer(setup);
        Analyzer::ChannelAnalysis& analysis = analyzer->GetChannelAnalysis(0);
        // A single-resolution engine has processors at level 0 alone, so asking for the others
        // would yield null pointers.
        const int32_t levels = c.multiResolution ? Analyzer::LevelCount : 1;
        // Past the first block of every level.
        analyzer->FeedSilence(c.multiResolution ? int32_t(c.rate) * 4 : c.size);
        // Counts are taken after the warm-up, because the time a level needs to fill its first
        // block would otherwise be missing from the second measured below.
        std::vector<int64_t> before;
        for (int32_t level = 0; level < levels; ++level)
        {
            before.push_back(analysis.GetAnalysedBlocks(level));
        }
        analyzer->FeedSilence(int32_t(c.rate));
        for (int32_t level = 0; level < levels; ++level)
        {
            const std::string what = "N " + std::to_string(c.size) + ", overlap 2^-" +
                                     std::to_string(c.overlapPow) + ", level " +
                                     std::to_string(level);
            const auto* maximum = static_cast<const Analyzer::BlockProcessorMaximum*>(
                analysis.GetProcessor(level, Analyzer::ProcessorMaximum));
            // Blocks cut in exactly one second of input. For 48000 Hz, size 4096 and a hop of 1024
            // that is 46 or 47, as 46.875 is not whole.
            const int64_t blocks = analysis.GetAnalysedBlocks(level) - before[size_t(level)];
            ASSERT_GT(blocks, 0) << what;
            // The tolerance is the fall of about one block. With 46 blocks the product is -46 /
            // 46.875 = -0.981, which misses -1 by 0.019 and stays within 1 / 46 = 0.022.
            EXPECT_NEAR(maximum->GetFallPerBlock() * double(blocks), -1.0, 1.0 / double(blocks))
                << what;
        }
    }
}

TEST(YSpectralAnalyzerSetup, OverlapKeepsToTheTransformBudget)
{
    struct Case
    {
        int32_t size;
        int32_t overlapPow;
        double rate;
        int32_t hop;
    };
    for (const Case& c : {
             Case{4096, 2, 48000, 1024},
             Case{1024, 12, 48000, 4},       // 1024 x 48000 / 2^24 = 2.9
             Case{1024, 9, 48000, 4},        // 2 rounded to a multiple of 4
             Case{1 << 18, 12, 96000, 1500}, // instead of 64
             Case{1 << 18, 12, 48000, 752},  // 750 to a multiple of 4
             Case{1 << 18, 2, 96000, 1 << 16},
         })
    {
        const std::string what = "N " + std::to_string(c.size) + ", overlap 2^-" +
                                 std::to_string(c.overlapPow) + " at " + std::to_string(c.rate);
        const double overlap = 1.0 - std::ldexp(1.0, -c.overlapPow);
        // The hop is the larger of the one asked for and the one the budget allows, the latter
        // rounded up to a multiple of 4. Size 4096 at 48000 Hz needs at least 11.7, so the 1024
        // asked for stand.
        EXPECT_EQ(c.size - Analyzer::OverlapLengthFor(c.size, overlap, c.rate), c.hop) << what;
        // Rounding has to go upwards for this to hold: a hop of 748 in place of 752 would exceed
        // the budget, since 750 is the exact limit there.
        EXPECT_LE(double(c.size) * c.rate / c.hop, Analyzer::PointsPerSecondBudget) << what;
    }
    // A whole overlap still moves on, by 4 where the budget allows it.
    EXPECT_EQ(Analyzer::OverlapLengthFor(4096, 1.0, 8000), 4092);
    // 4096 x 48000 / 2^24 = 11.7 rounds up to a hop of 12, and 4096 - 12 = 4084. At 8000 Hz the
    // limit is 1.95, so the smallest hop of 4 applies.
    EXPECT_EQ(Analyzer::OverlapLengthFor(4096, 1.0, 48000), 4084);
    // A NaN passes no comparison, so a plain clamp could let it through to the conversion to an
    // integer; the rule is that it counts as no overlap.
    EXPECT_EQ(Analyzer::OverlapLengthFor(4096, std::nan(""), 48000), 0);
}

TEST(YSpectralAnalyzerSetup, WindowLengthFollowsTheTimeResolution)
{
    struct Case
    {
        int32_t size;
        double rate;
        double timeResolution;
        int32_t length;
    };
    for (const Case& c :
         {Case{4096, 48000, 0.0, 4096}, Case{4096, 48000, 1.0, 960}, Case{4096, 48000, 0.5, 1744},
          Case{1024, 96000, 1.0, 1024}, Case{4096, 48000, -1.0, 4096}, Case{4096, 48000, 2.0, 960}})
    {
        // The shortest window is 20 ms, 960 points at 48 kHz. A resolution of 0.5 adds a quarter
        // of the remaining 3136, giving 960 + 784 = 1744. At 96 kHz 20 ms would be 1920 points,
        // more than the block of 1024, so the block size caps it. Values outside 0 to 1 act like
        // the nearer end.
        EXPECT_EQ(Analyzer::WindowLengthFor(c.size, c.rate, c.timeResolution), c.length)
            << c.size << " at " << c.rate << ", " << c.timeResolution;
    }
    Analyzer analyzer;
    ASSERT_TRUE(analyzer.Prepare(48000, 4096, 20000, 0.5));
    // The same length as in the table has to come out of Prepare, which shows that the window
    // really built follows the static calculation.
    EXPECT_EQ(analyzer.GetWindow().Length(), 1744);
    EXPECT_EQ(analyzer.GetWindow().Type(), YSignalWindowHann);
    // Symmetric Hann of L points: the sum is (L - 1) / 2.
    EXPECT_NEAR(analyzer.GetNormalisationGain(), 2.0 / 1743.0, 1e-9);
}

TEST(YSpectralAnalyzerSetup, BlockCountsFollowTheAveragingTime)
{
    struct Case
    {
        double averagingTime;
        bool multiResolution;
        int32_t level;
        int32_t blocks;
    };
    // 44100 Hz, N 4096, overlap 3/4: 43.07 blocks per second at level 0.
    for (const Case& c : {Case{0.1, false, 0, 4}, Case{0.0, false, 0, 1}, Case{1.0, false, 0, 43},
                          Case{0.04, false, 0, 1}, Case{1.0, true, 3, 10}, Case{1.0, true, 4, 5}})
    {
        EngineSetup setup;
        setup.sampleRate = 44100.0;
        // Halving the size for multi-resolution makes the hop 512, so level 3 cuts 44100 / 8 / 512
        // = 10.8 blocks per second and level 4 cuts 5.4.
        setup.fftSize = c.multiResolution ? 2048 : 4096;
        setup.processors.averagingTime = c.averagingTime;
        setup.processors.multiResolution = c.multiResolution;
        auto analyzer = MakeAnalyzer(setup);
        // The count is the averaging time times the block rate, rounded down but at least 1: 0.1 s
        // x 43.07 = 4.3 gives 4, 0.04 s gives 1.7 and so 1, and 0 s still averages one block.
        const auto* average = static_cast<const Analyzer::BlockProcessorAverage*>(
            analyzer->GetChannelAnalysis(0).GetProcessor(c.level, Analyzer::ProcessorAverage));
        ASSERT_NE(average, nullptr);
        // Multi-resolution at N 2048: level L runs at 44100 / 2^L with hops of 512.
        EXPECT_EQ(average->GetBlockCount(), c.blocks) << c.averagingTime << " s, level " << c.level;
    }
}

TEST(YSpectralAnalyzerSetup, RecreatingKeepsWhatDidNotChange)
{
    EngineSetup setup;
    auto analyzer = MakeAnalyzer(setup);
    Analyzer::ChannelAnalysis& analysis = analyzer->GetChannelAnalysis(0);
    const std::vector<float> tone = yspectraltest::Sine(1000.0, 48000.0, 0.5, 3 * 4096);
    const float* channels[] = {tone.data()};
    analyzer->Feed(channels, int32_t(tone.size()), 1);
    std::vector<std::vector<float>> before;
    for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
    {
        // Taken as copies before any change, so that a kept processor can be told from one that
        // was rebuilt and is empty.
        before.push_back(Result(*analyzer, 0, 0, kind));
    }

    // Only the averaging time changes: the average starts again, the others keep theirs.
    Analyzer::ProcessorSettings longer = setup.processors;
    longer.averagingTime = 0.5;
    analyzer->CreateBlockProcessors(analysis, longer);
    const auto* average = static_cast<const Analyzer::BlockProcessorAverage*>(
        analysis.GetProcessor(0, Analyzer::ProcessorAverage));
    // 0.5 s x 48000 / 1024 = 23.4 blocks, rounded down.
    EXPECT_EQ(average->GetBlockCount(), 23);
    // The new average has no block yet, although the channel has analysed several: its history is
    // not carried over to another length.
    EXPECT_EQ(average->GetFilled(), 0);
    for (int32_t kind = 1; kind < Analyzer::ProcessorKindCount; ++kind)
    {
        // Exact equality, because no audio was fed in between and a surviving processor still
        // holds the very same values.
        EXPECT_EQ(Result(*analyzer, 0, 0, kind), before[size_t(kind)]) << "kind " << kind;
    }

    // Disabled kinds go, enabled ones come back empty; the untouched ones stay.
    Analyzer::ProcessorSettings fewer = longer;
    fewer.enabled[Analyzer::ProcessorMaximum] = false;
    analyzer->CreateBlockProcessors(analysis, fewer);
    EXPECT_EQ(analysis.GetProcessor(0, Analyzer::ProcessorMaximum), nullptr);
    EXPECT_EQ(Result(*analyzer, 0, 0, Analyzer::ProcessorMaximumInfinite),
              before[Analyzer::ProcessorMaximumInfinite]);
    // Switching the kind on again must give a fresh maximum and not the one dropped above, whose
    // values would be out of date.
    analyzer->CreateBlockProcessors(analysis, longer);
    for (float value : Result(*analyzer, 0, 0, Analyzer::ProcessorMaximum))
    {
        // -400 is the start value of a maximum, far below what analysed silence reads, so the
        // first block replaces it.
        ASSERT_EQ(value, -400.0f);
    }

    // Multi-resolution adds four levels; leaving it frees them again.
    Analyzer::ProcessorSettings levels = longer;
    levels.multiResolution = true;
    // The new levels get blocks of the same size as level 0; their finer frequency resolution
    // comes from the lower rate alone.
    analyzer->CreateBlockProcessors(analysis, levels);
    EXPECT_NE(analysis.GetProcessor(4, Analyzer::ProcessorAverage), nullptr);
    EXPECT_EQ(analysis.GetLevel(4).blockSize, 4096);
    analyzer->CreateBlockProcessors(analysis, longer);
    for (int32_t level = 1; level < Analyzer::LevelCount; ++level)
    {
        // A capacity of 0 shows that the memory was given back, which a buffer merely emptied
        // would not.
        EXPECT_EQ(analysis.GetLevel(level).buffer.Capacity(), 0) << level;
        for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
        {
            EXPECT_EQ(analysis.GetProcessor(level, kind), nullptr) << level;
        }
    }

    // A new FFT size starts every processor afresh, once the processors follow it.
    ASSERT_TRUE(analyzer->Prepare(48000.0, 8192, 20000, 0.0));
    analyzer->Feed(channels, int32_t(tone.size()), 1);
    // Between Prepare and CreateBlockProcessors the levels still have blocks of 4096 while the
    // transform is 8192. Feeding in that state has to be harmless, hence a fill of 0.
    EXPECT_EQ(analysis.GetLevel(0).fill, 0) << "levels of the old size are not fed";
    analyzer->CreateBlockProcessors(analysis, longer);
    // A processor holds half as many values as the transform has points, 8192 / 2 = 4096.
    EXPECT_EQ(analysis.GetProcessor(0, Analyzer::ProcessorMaximumInfinite)->GetSize(), 4096);
    for (float value : Result(*analyzer, 0, 0, Analyzer::ProcessorMaximumInfinite))
    {
        ASSERT_EQ(value, -400.0f);
    }

    // Reset forgets what was accumulated.
    analyzer->Feed(channels, int32_t(tone.size()), 1);
    // The feed just before gives the processors something to lose; without it they would still be
    // as new and the reset would prove nothing.
    analyzer->ResetChannel(analysis);
    for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
    {
        // Kinds numbered below ProcessorMaximum are averages, whose empty result reads LogFloor;
        // the maxima go back to their start value of -400.
        const float empty = kind < Analyzer::ProcessorMaximum ? Analyzer::LogFloor : -400.0f;
        for (float value : Result(*analyzer, 0, 0, kind))
        {
            ASSERT_EQ(value, empty) << "kind " << kind;
        }
    }
}

TEST(YSpectralAnalyzerSetup, InputLowPassIsAnEighthOrderButterworthAt25kHz)
{
    Analyzer analyzer;
    ASSERT_TRUE(analyzer.Prepare(192000.0, 4096, 20000, 0.0));
    const Analyzer::LowPassDesign& design = analyzer.GetInputLowPass();
    // Four second-order sections make the eighth order.
    ASSERT_EQ(design.count, 4);
    // The cascade's magnitude on the unit circle against the bilinear Butterworth's.
    for (double f : {1000.0, 20000.0, 25000.0, 30000.0, 40000.0, 60000.0})
    {
        const double w = 2 * std::numbers::pi * f / 192000.0;
        const std::complex<double> z1 = std::polar(1.0, -w);
        std::complex<double> h = 1.0;
        for (int32_t i = 0; i < design.count; ++i)
        {
            const auto& s = design.sections[i];
            // The sections add their feedback terms c1 and c2 to the output, so both appear with a
            // minus sign in the denominator. Cascaded sections multiply.
            h *= (double(s.b0) + double(s.b1) * z1 + double(s.b2) * z1 * z1) /
                 (1.0 - double(s.c1) * z1 - double(s.c2) * z1 * z1);
        }
        // The bilinear transform bends the frequency axis by a tangent. Taking the ratio of
        // tangents puts the corner exactly at 25 kHz, where the ratio is 1 and the expected gain 1
        // / sqrt(2), or -3.01 dB.
        const double ratio = std::tan(w / 2) / std::tan(std::numbers::pi * 25000.0 / 192000.0);
        // The exponent is twice the order. At 60 kHz the ratio is 3.45 and the gain about -86 dB.
        const double expected = 1.0 / std::sqrt(1.0 + std::pow(ratio, 16));
        EXPECT_NEAR(20 * std::log10(std::abs(h)), 20 * std::log10(expected), 0.01) << f;
    }
    // The half-band sits at a quarter of any level's rate.
    const auto& half = analyzer.GetHalfBandLowPass().sections[0];
    // Frequency and rate matter only as the ratio 1 : 4, so a single design serves all levels
    // whatever rate they run at.
    EXPECT_EQ(half.frequency, 1.0f);
    EXPECT_EQ(half.sampleRate, 4.0f);
}

// Writes its id to a shared list on every block, so the list shows both how often and in which
// order the listeners were told. The list belongs to the test and has to outlive the listener.
class CountingListener : public Analyzer::Listener
{
public:
    explicit CountingListener(std::vector<int>* order, int id) : order_(order), id_(id) {}
    void OnBlock(Analyzer::ChannelAnalysis&) override { order_->push_back(id_); }

private:
    std::vector<int>* order_;
    int id_;
};

TEST(YSpectralAnalyzerSetup, ListenersAreToldInOrderUntilTheyLeave)
{
    std::vector<int> order;
    auto analyzer = MakeAnalyzer({});
    Analyzer::ChannelAnalysis& analysis = analyzer->GetChannelAnalysis(0);
    CountingListener first(&order, 1);
    // Held by pointer so that it can be destroyed in the middle of the test while the analysis
    // still knows it.
    auto second = std::make_unique<CountingListener>(&order, 2);
    analysis.AddListener(&first);
    analysis.AddListener(second.get());
    analysis.AddListener(&first); // already there
    analyzer->FeedSilence(4096);
    // 4096 samples complete one block, so each listener is told once; a second entry for the first
    // one would give 1, 2, 1.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    second.reset();
    // Nobody removed the listener by hand: being destroyed is enough to take it off the list.
    EXPECT_EQ(analysis.GetListenerCount(), 1);
    // One hop of 1024 completes the second block, which reaches just the listener that is left.
    analyzer->FeedSilence(1024);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
    // The engine may go first: the listener then has nothing to leave.
    analyzer.reset();
}

// Nothing of a filter exists before the first set-up: every section state is new (no
// taps recorded, no state made), no processor, no buffer, no listener.
TEST(YSpectralAnalyzerSetup, ANewAnalyzersChannelAnalysesHoldNoFilterState)
{
    // A count of -1 together with a null state means that a section has never been used. The
    // reserved words are checked too, because memory left uninitialised would show up there.
    const auto isNew = [](const YFilterSectionState& s)
    {
        const bool cleared = std::all_of(std::begin(s.reserved), std::end(s.reserved),
                                         [](uint64_t w) { return w == 0; });
        return s.floatChangeCount == -1 && s.floatState == nullptr && s.ii13ChangeCount == -1 &&
               s.ii13State == nullptr && s.doubleChangeCount == -1 && s.doubleState == nullptr &&
               cleared;
    };
    // Built directly and without a call to Prepare, so that what is seen is the work of the
    // constructor alone.
    YSpectralAnalyzerAdvancedT<float, 1024> analyzer;
    for (int32_t channel = 0; channel < 2; ++channel)
    {
        const Analyzer::ChannelAnalysis& analysis = analyzer.GetChannelAnalysis(channel);
        EXPECT_EQ(analysis.GetPreparedSize(), 0) << channel;
        EXPECT_EQ(analysis.GetListenerCount(), 0) << channel;
        for (int32_t section = 0; section < Analyzer::SectionCount; ++section)
            EXPECT_TRUE(isNew(analysis.GetInputState(section))) << channel << " input " << section;
        for (int32_t level = 0; level < Analyzer::LevelCount; ++level)
        {
            const Analyzer::AnalysisLevel& l = analysis.GetLevel(level);
            for (int32_t section = 0; section < Analyzer::SectionCount; ++section)
                EXPECT_TRUE(isNew(l.halfBand[section])) << channel << " level " << level;
            // No memory is taken before the first set-up, neither for the block nor for the
            // samples waiting to be handed on.
            EXPECT_EQ(l.buffer.Capacity(), 0) << channel << " level " << level;
            EXPECT_EQ(l.pending.Capacity(), 0) << channel << " level " << level;
            EXPECT_FALSE(l.pendingFull) << channel << " level " << level;
            EXPECT_EQ(analysis.GetAnalysedBlocks(level), 0) << channel << " level " << level;
            for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
                EXPECT_EQ(analysis.GetProcessor(level, kind), nullptr) << channel << " " << kind;
        }
    }
}

} // namespace
