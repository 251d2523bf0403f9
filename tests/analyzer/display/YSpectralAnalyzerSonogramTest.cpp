#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "analyzer/display/YSpectralAnalyzerSonogram.h"
#include "gui/graphs/YAxisRenderer.h"
#include "tests/dsp/YAllocationCounter.h"
#include "tests/gui/graphs/GraphEditorFixture.h"
#include "tests/gui/graphs/GraphTestSupport.h"

namespace
{

using Analyzer = YSpectralAnalyzerAdvancedT<float, 1024>;
using Graphs = YSpectralAnalyzerGraphsT<float, 1024>;
using Sonogram = Graphs::GraphSonogramBase;
using LiveSonogram = Graphs::GraphStateT<Sonogram>;

constexpr int32_t Points = 1024;
constexpr double Floor = -100.0;

// The level block n shows: its spectrum is flat at the magnitude of that level.
double BlockLevel(int32_t n)
{
    return 0.003 * n;
}

// A sonogram whose blocks come from the test: block n is a flat spectrum at BlockLevel(n)
// (n counted from 1), so that each ring entry and each row tells which block it shows.
class FakeFeedSonogram : public Sonogram
{
public:
    void GetValues(float* out) override { std::fill(out, out + Points, 0.0f); }
    void GetBlockValues(Graphs::ChannelAnalysis&, float* out) noexcept override
    {
        ++delivered;
        const auto magnitude = float(std::pow(10.0, Floor * (1.0 - BlockLevel(delivered)) / 20.0));
        std::fill(out, out + Points, magnitude);
    }
    int32_t delivered = 0;
};

// The level written in a ring entry, as BlockLevel gave it; 0 for a silent one.
int32_t BlockOf(const Sonogram::Row* row)
{
    if (!(row->values[0] > 0.0f))
        return 0;
    const double level = (20.0 * std::log10(row->values[0]) - Floor) / -Floor;
    return int32_t(std::lround(level / 0.003));
}

// The colour of a level on a five-colour map: weights (256 - t, t) of 256 in all between the
// two colours around 5 x level, so that each colour shows exactly at its own level.
YColor MapMix(const YColor* map, double level)
{
    const double s = std::clamp(5.0 * level, 0.0, 4.0);
    const int32_t j = std::min(int32_t(s), 3);
    const int32_t t = int32_t(std::lround((s - j) * 256.0));
    auto mix = [t](uint8_t a, uint8_t b) { return uint8_t((a * (256 - t) + b * t) >> 8); };
    const YColor& a = map[j];
    const YColor& b = map[j + 1];
    return YColor::FromRGBA(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue),
                            mix(a.alpha, b.alpha));
}

// The summed channel differences of two colours.
int32_t Distance(YColor a, YColor b)
{
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) +
           std::abs(a.alpha - b.alpha);
}

const YColor OpaqueMap[5] = {YColor::FromRGBA(0, 0, 0, 255), YColor::FromRGBA(0, 0, 160, 255),
                             YColor::FromRGBA(0, 200, 0, 255), YColor::FromRGBA(255, 255, 0, 255),
                             YColor::FromRGBA(255, 0, 0, 255)};

// A sonogram over an analyzer with the floor at -100 dB and an opaque colour map, painted
// into a canvas of the editor's size as the editor paints its graphs.
class YSpectralAnalyzerSonogramTest : public GraphEditorTest
{
protected:
    YSpectralAnalyzerSonogramTest()
    {
        analyzer.SetDisplayFloor(Floor);
        std::copy(OpaqueMap, OpaqueMap + 5, analyzer.GetSettings().scaleColors);
        sonogram.source = &analyzer;
    }

    void Blocks(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            sonogram.OnBlock(analyzer.GetChannelAnalysis(0));
    }
    GraphCanvas& Paint(YGraphEditor& shown)
    {
        canvas = std::make_unique<GraphCanvas>(YSize{std::max(shown.GetCurrentSize().width, 1),
                                                     std::max(shown.GetCurrentSize().height, 1)});
        sonogram.Paint(shown, canvas->drawer);
        return *canvas;
    }
    GraphCanvas& Paint() { return Paint(*editor); }
    // The block each picture row shows, top first: the row holds the pixels of its ring
    // entry's bitmap, and that bitmap the colour of the entry's level.
    std::vector<int32_t> ShownBlocks()
    {
        const YRectangle& plot = editor->GetPlotArea();
        const int32_t rows = sonogram.GetRowCount();
        std::vector<int32_t> shown;
        for (int32_t i = 0; i < rows; ++i)
        {
            const int32_t r = (sonogram.GetHead() + i) % rows;
            const YBitmap& bitmap = *sonogram.GetRowBitmaps()[r];
            const int32_t block = BlockOf(sonogram.GetRing()[r]);
            const YColor drawn = canvas->At((plot.left + plot.right) / 2, plot.top + i);
            const YColor rendered = bitmap.GetColor((plot.right - plot.left) / 2, 0);
            // Blended at full opacity: the drawer's blend may round a step down.
            EXPECT_LE(Distance(drawn, rendered), 3) << "picture row " << i;
            EXPECT_LE(Distance(rendered, MapMix(OpaqueMap, BlockLevel(block))), 2)
                << "ring entry " << r << " of block " << block;
            shown.push_back(block);
        }
        return shown;
    }
    std::vector<int32_t> RingBlocks() const
    {
        std::vector<int32_t> blocks;
        for (const Sonogram::Row* row : sonogram.GetRing())
            blocks.push_back(BlockOf(row));
        return blocks;
    }
    // first, first + 1, ... for count rows.
    static std::vector<int32_t> Run(int32_t first, int32_t count)
    {
        std::vector<int32_t> run;
        for (int32_t i = 0; i < count; ++i)
            run.push_back(first + i);
        return run;
    }

    Analyzer analyzer;
    FakeFeedSonogram sonogram;
    std::unique_ptr<GraphCanvas> canvas;
};

TEST_F(YSpectralAnalyzerSonogramTest, BlocksBeforeTheFirstPaintAreIgnoredThenEachScrollsTheHistoryUp)
{
    MakePlot(200, 100);
    Blocks(5);
    EXPECT_EQ(sonogram.delivered, 0);
    Paint();
    ASSERT_EQ(sonogram.GetRowCount(), 100);
    EXPECT_EQ(RingBlocks(), std::vector<int32_t>(100, 0));
    EXPECT_EQ(sonogram.GetDroppedBlocks(), 0);
    // One block a paint: each lands on the bottom row, the older ones move up.
    for (int32_t n = 1; n <= 100; ++n)
    {
        Blocks(1);
        Paint();
    }
    std::vector<int32_t> shown = ShownBlocks();
    EXPECT_EQ(shown, Run(1, 100));
    // Block 101 takes the oldest row's place: the picture scrolls by one row.
    Blocks(1);
    Paint();
    EXPECT_EQ(sonogram.GetHead(), 1);
    EXPECT_EQ(BlockOf(sonogram.GetRing()[0]), 101);
    EXPECT_EQ(ShownBlocks(), Run(2, 100));
    EXPECT_EQ(sonogram.GetDroppedBlocks(), 0);
}

TEST_F(YSpectralAnalyzerSonogramTest, ABlocksRowShowsItsLevelsOnTheMapOrInTheGraphsOwnColour)
{
    MakePlot(300, 20);
    const YColor own = YColor::FromRGBA(40, 200, 90, 200);
    sonogram.ownColor = own;
    const double contrast = 0.125;
    struct Case
    {
        const char* name;
        bool monochrome;
        const double* contrast;
    };
    const Case cases[] = {
        {"colour map", false, nullptr},
        {"monochrome", true, nullptr},
        // Power 0.125 x 8 + 1 = 2.
        {"monochrome with contrast", true, &contrast},
    };
    for (const Case& c : cases)
    {
        sonogram.monochrome = c.monochrome;
        sonogram.contrast = c.contrast;
        sonogram.ClearRows();
        sonogram.delivered = 109;
        Paint();
        Blocks(1);
        Paint();
        const double level = BlockLevel(110);
        const double v = c.contrast != nullptr ? level * level : level;
        YColor want = MapMix(OpaqueMap, v);
        if (c.monochrome)
        {
            const int32_t alpha = (int32_t(v * 255.0) * (own.alpha + 1)) >> 8;
            want = YColor::FromRGBA(own.red, own.green, own.blue, uint8_t(alpha));
        }
        const YBitmap& row = *sonogram.GetRowBitmaps()[0];
        ASSERT_EQ(row.GetWidth(), 300) << c.name;
        ASSERT_EQ(row.GetHeight(), 1) << c.name;
        for (int32_t x : {0, 150, 299})
            EXPECT_LE(Distance(row.GetColor(x, 0), want), 1) << c.name << " column " << x;
    }
}

TEST_F(YSpectralAnalyzerSonogramTest, ResizingKeepsTheLowerRingEntriesAndRestartsAtRowZero)
{
    MakePlot(200, 100);
    Paint();
    Blocks(100);
    Paint();
    ASSERT_EQ(RingBlocks(), Run(1, 100));
    MakePlot(200, 50);
    Paint();
    EXPECT_EQ(RingBlocks(), Run(1, 50));
    EXPECT_EQ(sonogram.GetHead(), 0);
    EXPECT_EQ(sonogram.GetRendered(), 0);
    // Re-rendered from the kept spectra, the oldest on top.
    EXPECT_EQ(ShownBlocks(), Run(1, 50));
    // Writing restarts at row 0.
    Blocks(1);
    Paint();
    EXPECT_EQ(BlockOf(sonogram.GetRing()[0]), 101);
    EXPECT_EQ(sonogram.GetHead(), 1);
}

// A user widens or narrows the editor: the history already shown is rendered again across
// the new plot, so that each row's frequencies stay under the axis's, and the newest row
// keeps its place at the bottom.
TEST_F(YSpectralAnalyzerSonogramTest, AWidthChangeRendersTheHistoryAcrossTheNewPlot)
{
    struct Case
    {
        const char* name;
        YSize from;
        YSize to;
    };
    const Case cases[] = {
        {"wider", {200, 40}, {400, 40}},
        {"narrower", {400, 40}, {150, 40}},
        {"one column", {200, 40}, {1, 40}},
        {"wider and lower", {200, 40}, {300, 30}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakePlot(c.from.width, c.from.height);
        sonogram.ClearRows();
        sonogram.delivered = 100;
        Paint();
        Blocks(c.from.height);
        Paint();
        const int32_t head = sonogram.GetHead();
        MakePlot(c.to.width, c.to.height);
        Paint();
        ASSERT_EQ(sonogram.GetRowCount(), c.to.height);
        if (c.from.height == c.to.height)
        {
            EXPECT_EQ(sonogram.GetHead(), head);
        }
        const YRectangle& plot = editor->GetPlotArea();
        for (int32_t r = 0; r < sonogram.GetRowCount(); ++r)
        {
            const YBitmap& row = *sonogram.GetRowBitmaps()[r];
            ASSERT_EQ(row.GetWidth(), c.to.width) << "row " << r;
            // The plot's last column shows the row's level like its first.
            const YColor want = MapMix(OpaqueMap, BlockLevel(BlockOf(sonogram.GetRing()[r])));
            const int32_t y = plot.top + (r - sonogram.GetHead() + c.to.height) % c.to.height;
            EXPECT_LE(Distance(canvas->At(plot.right, y), want), 3) << "row " << r;
            EXPECT_LE(Distance(canvas->At(plot.left, y), want), 3) << "row " << r;
        }
        // Nothing is drawn right of the plot.
        for (int32_t y = plot.top; y <= plot.bottom; ++y)
            EXPECT_TRUE(canvas->IsBlack(plot.right + 1, y)) << "row " << y - plot.top;
    }
}

TEST_F(YSpectralAnalyzerSonogramTest, ChangedDisplaySettingsRenderEveryRowAgain)
{
    MakePlot(200, 40);
    Paint();
    // Levels 0.453 .. 0.57, between the map's colours 2 and 3.
    sonogram.delivered = 150;
    Blocks(40);
    Paint();
    const double gain = 6.0;
    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"one map colour",
         [&] { analyzer.GetSettings().scaleColors[2] = YColor::FromRGBA(200, 0, 200, 255); }},
        {"the floor", [&] { analyzer.SetDisplayFloor(-80.0); }},
        {"the gain", [&] { sonogram.gain = &gain; }},
    };
    for (const Case& c : cases)
    {
        std::vector<YColor> before;
        for (const YBitmap* row : sonogram.GetRowBitmaps())
            before.push_back(row->GetColor(100, 0));
        c.change();
        Paint();
        int32_t changed = 0;
        for (int32_t r = 0; r < sonogram.GetRowCount(); ++r)
        {
            changed += sonogram.GetRowBitmaps()[r]->GetColor(100, 0) == before[size_t(r)] ? 0 : 1;
        }
        EXPECT_EQ(changed, sonogram.GetRowCount()) << c.name;
    }
    // The map colour change, row by row: every level now mixes with the new colour.
    YColor map[5];
    std::copy(OpaqueMap, OpaqueMap + 5, map);
    map[2] = YColor::FromRGBA(200, 0, 200, 255);
    for (int32_t r = 0; r < sonogram.GetRowCount(); ++r)
    {
        const int32_t n = BlockOf(sonogram.GetRing()[r]);
        // The gain of 6 dB and the floor at -80 dB move the level.
        const double decibels = Floor * (1.0 - BlockLevel(n)) + gain;
        EXPECT_LE(Distance(sonogram.GetRowBitmaps()[r]->GetColor(100, 0),
                           MapMix(map, std::max(0.0, (decibels + 80.0) / 80.0))),
                  2)
            << "row " << r;
    }
}

TEST_F(YSpectralAnalyzerSonogramTest, BlocksBeyondThePoolBetweenTwoPaintsAreDroppedAndCounted)
{
    struct Case
    {
        int32_t height;
        // The blocks the picture shows afterwards, top first.
        std::vector<int32_t> shown;
    };
    std::vector<int32_t> tall(44, 0);
    const std::vector<int32_t> kept = Run(1, 256);
    tall.insert(tall.end(), kept.begin(), kept.end());
    const Case cases[] = {
        // 256 become rows below 44 silent ones.
        {300, tall},
        // More new rows than the area holds: the newest 100, every one of them rendered.
        {100, Run(157, 100)},
    };
    for (const Case& c : cases)
    {
        MakePlot(200, c.height);
        sonogram.ClearRows();
        sonogram.delivered = 0;
        const int64_t dropped = sonogram.GetDroppedBlocks();
        Paint();
        Blocks(300);
        EXPECT_EQ(sonogram.GetDroppedBlocks() - dropped, 44) << c.height;
        Paint();
        EXPECT_EQ(ShownBlocks(), c.shown) << c.height;
    }
}

TEST_F(YSpectralAnalyzerSonogramTest, RowListsFollowTheAreasHeight)
{
    struct Case
    {
        const char* name;
        int32_t from;
        int32_t to;
        int32_t capacity;
    };
    // Counts above 2 round up to a power of two.
    const Case cases[] = {
        {"new graph, 3 rows", 0, 3, 4}, {"5 to 2", 5, 2, 2},   {"2 to 3", 2, 3, 4},
        {"3 unchanged", 3, 3, 4},       {"height 0", 3, 0, 0},
    };
    YGraphEditor detached(nullptr, "Detached");
    ASSERT_EQ(detached.GetPlotArea().bottom, detached.GetPlotArea().top - 1);
    for (const Case& c : cases)
    {
        sonogram.ClearRows();
        if (c.from > 0)
        {
            MakePlot(100, c.from);
            Paint();
            Blocks(1);
            Paint();
            ASSERT_EQ(sonogram.GetHead(), 1) << c.name;
        }
        std::vector<const void*> before;
        for (const YBitmap* row : sonogram.GetRowBitmaps())
            before.push_back(row);
        const YGraphEditor& shown = c.to > 0 ? MakePlot(100, c.to) : detached;
        sonogram.RenderAll(shown);
        EXPECT_EQ(sonogram.GetRing().Count(), c.to) << c.name;
        EXPECT_EQ(sonogram.GetRowBitmaps().Count(), c.to) << c.name;
        EXPECT_EQ(sonogram.GetRing().Capacity(), c.capacity) << c.name;
        EXPECT_EQ(sonogram.GetRowBitmaps().Capacity(), c.capacity) << c.name;
        if (c.from == c.to)
        {
            // Nothing is made again and the positions stay: the rows are only rendered.
            EXPECT_EQ(sonogram.GetHead(), 1) << c.name;
            for (int32_t r = 0; r < c.to; ++r)
                EXPECT_EQ(sonogram.GetRowBitmaps()[r], before[size_t(r)]) << c.name;
        }
        else
        {
            EXPECT_EQ(sonogram.GetHead(), 0) << c.name;
            EXPECT_EQ(sonogram.GetRendered(), 0) << c.name;
        }
        for (int32_t r = 0; r < c.to; ++r)
        {
            // Rendered at the plot's width; new rows hold zeros.
            EXPECT_EQ(sonogram.GetRowBitmaps()[r]->GetWidth(), 100) << c.name << " row " << r;
            if (r >= c.from)
            {
                EXPECT_EQ(BlockOf(sonogram.GetRing()[r]), 0) << c.name << " row " << r;
            }
        }
        if (c.to == 0)
        {
            // Without rows, blocks are ignored.
            const int32_t delivered = sonogram.delivered;
            Blocks(3);
            EXPECT_EQ(sonogram.delivered, delivered) << c.name;
        }
    }
}

// Waits for the task at most a while; false when it did not end in time.
bool EndsWithin(std::future<void>& task, std::chrono::milliseconds limit)
{
    return task.wait_for(limit) == std::future_status::ready;
}

TEST_F(YSpectralAnalyzerSonogramTest, ABlockNeverWaitsAllocatesOrThrowsOnTheAudioThread)
{
    // The real engine feeding a live sonogram, as the analyzer wires it.
    Analyzer::ProcessorSettings settings;
    ASSERT_TRUE(analyzer.Prepare(48000.0, 1024, 20000, 0.0));
    analyzer.CreateBlockProcessors(analyzer.GetChannelAnalysis(0), settings);
    analyzer.SetAppliedEnabled(true);
    analyzer.SetDisplayAttached(true);
    const double deharmonize = 0.25;
    auto live = std::make_unique<LiveSonogram>();
    live->source = &analyzer;
    live->analysis = &analyzer.GetChannelAnalysis(0);
    live->deharmonize = &deharmonize;
    analyzer.GetChannelAnalysis(0).AddListener(live.get());
    MakePlot(200, 50);
    canvas = std::make_unique<GraphCanvas>(editor->GetCurrentSize());
    live->Paint(*editor, canvas->drawer);

    std::vector<float> tone(48000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.5 * std::sin(2.0 * M_PI * 1000.0 * double(i) / 48000.0));
    const float* channels[1] = {tone.data()};
    // A hop of 256 samples: 4800 samples end exactly on a block.
    auto feed = [&](int32_t count, int64_t& allocations)
    {
        YThreadAllocationCounter counter;
        for (int32_t done = 0; done < count; done += 480)
        {
            const float* at[1] = {channels[0] + done};
            analyzer.Feed(at, 480, 1);
        }
        allocations = counter.Count();
    };

    // The GUI side holds the queue lock: every block misses it, is dropped and counted.
    const int64_t blocks = analyzer.GetChannelAnalysis(0).GetAnalysedBlocks(0);
    int64_t allocations = -1;
    live->GetQueueLock().Acquire(YSynchronizer::Infinite);
    std::future<void> audio = std::async(std::launch::async, [&] { feed(4800, allocations); });
    const bool ended = EndsWithin(audio, std::chrono::seconds(10));
    live->GetQueueLock().Release();
    ASSERT_TRUE(ended) << "a block waited for the queue lock";
    audio.get();
    const int64_t fed = analyzer.GetChannelAnalysis(0).GetAnalysedBlocks(0) - blocks;
    ASSERT_GT(fed, 0);
    EXPECT_EQ(live->GetDroppedBlocks(), fed);
    EXPECT_EQ(allocations, 0);

    // Free again: the blocks queue without allocating, and the newest row is the block's
    // spectrum as the engine reads it out afterwards, with the deharmonizing.
    audio = std::async(std::launch::async, [&] { feed(4800, allocations); });
    ASSERT_TRUE(EndsWithin(audio, std::chrono::seconds(10)));
    audio.get();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(live->GetDroppedBlocks(), fed);
    live->Paint(*editor, canvas->drawer);
    const int32_t newest = (live->GetHead() - 1 + live->GetRowCount()) % live->GetRowCount();
    std::vector<float> direct(Points);
    analyzer.GetSpectrum(analyzer.GetChannelAnalysis(0), direct.data(), 0, deharmonize);
    for (int32_t i = 0; i < Points; ++i)
        ASSERT_EQ(live->GetRing()[newest]->values[i], direct[size_t(i)]) << i;
    // Destroyed while registered: the channel analysis forgets it.
    live.reset();
    EXPECT_EQ(analyzer.GetChannelAnalysis(0).GetListenerCount(), 0);
    analyzer.Feed(channels, 4800, 1);
}

TEST_F(YSpectralAnalyzerSonogramTest, ClearRequestsFromAnotherThreadAreServedByThePaints)
{
    MakePlot(60, 4);
    Paint();
    std::atomic<bool> stop{false};
    // Another thread asks for clears while blocks keep arriving, as the host's set-up
    // thread and the audio thread would.
    std::thread other(
        [&]
        {
            int32_t i = 0;
            while (!stop.load())
            {
                if (++i % 7 == 0)
                    sonogram.RequestClearRows();
                sonogram.OnBlock(analyzer.GetChannelAnalysis(0));
                std::this_thread::yield();
            }
        });
    for (int32_t paint = 0; paint < 1000; ++paint)
        Paint();
    stop.store(true);
    other.join();
    // A request is served first by the next paint: the history is silent again.
    Paint();
    sonogram.RequestClearRows();
    Blocks(5);
    Paint();
    EXPECT_EQ(sonogram.GetRowCount(), 4);
    EXPECT_EQ(RingBlocks(), std::vector<int32_t>(4, 0));
    EXPECT_EQ(sonogram.GetHead(), 0);
    sonogram.delivered = 0;
    Blocks(1);
    Paint();
    EXPECT_EQ(sonogram.GetHead(), 1);
    EXPECT_GT(BlockOf(sonogram.GetRing()[0]), 0);
}

TEST_F(YSpectralAnalyzerSonogramTest, SweepPicture)
{
    YFont readable;
    LoadByPath(readable, DejaVuSansPath);
    readable.SetSize(11, 0);
    graphStyle.shown = &readable;
    YGraphEditor& e = MakePlot(560, 300, YGraphEditor::BottomLabels);
    YAxisRendererFrequencyLog frequencies(std::log10(20.0), std::log10(20000.0));
    e.bottomRenderer = &frequencies;
    Analyzer live;
    ASSERT_TRUE(live.Prepare(48000.0, 2048, 20000, 0.0));
    Analyzer::ProcessorSettings settings;
    live.CreateBlockProcessors(live.GetChannelAnalysis(0), settings);
    live.SetAppliedEnabled(true);
    live.SetDisplayAttached(true);
    live.SetDisplayFloor(-90.0);
    LiveSonogram picture;
    picture.source = &live;
    picture.analysis = &live.GetChannelAnalysis(0);
    // The analyzer's usual tilt of 3 dB per octave evens out the sweep's falling density.
    const double slope = 3.0;
    picture.slope = &slope;
    live.GetChannelAnalysis(0).AddListener(&picture);
    e.AddGraph(&picture, false);
    e.Invalidate();
    Settle();
    // A logarithmic sweep from 50 Hz to 15 kHz over 3 s, painted ten times a second.
    const double rate = 48000.0, seconds = 3.0, f0 = 50.0, f1 = 15000.0;
    const double k = std::log(f1 / f0) / seconds;
    std::vector<float> chunk(4800);
    int64_t n = 0;
    for (int32_t step = 0; step < int32_t(seconds * 10); ++step)
    {
        for (float& s : chunk)
        {
            const double t = double(n++) / rate;
            s = float(0.5 * std::sin(2.0 * M_PI * f0 * (std::exp(k * t) - 1.0) / k));
        }
        const float* channels[1] = {chunk.data()};
        live.Feed(channels, int32_t(chunk.size()), 1);
        e.Invalidate();
        Settle();
    }
    YBitmap shot;
    LiveTest::Shot(window, shot);
    WriteArtefact(shot, "analyzer-sonogram.png");
    // Oldest to newest, the loudest point climbs with the sweep.
    const int32_t rows = picture.GetRowCount();
    ASSERT_EQ(rows, 300);
    int32_t previous = -1, falls = 0, filled = 0;
    for (int32_t i = 0; i < rows; ++i)
    {
        const Sonogram::Row* row = picture.GetRing()[(picture.GetHead() + i) % rows];
        const float* loudest = std::max_element(row->values, row->values + Points);
        if (!(*loudest > 0.0f))
            continue;
        ++filled;
        const auto at = int32_t(loudest - row->values);
        falls += at + 2 < previous ? 1 : 0;
        previous = at;
    }
    EXPECT_GT(filled, 250);
    EXPECT_EQ(falls, 0);
    // The newest row is lit near 15 kHz on screen and dark at 50 Hz.
    const YRectangle plot = e.GetPlotArea();
    const YPoint origin = e.GetOrigin();
    auto column = [&](double f)
    { return plot.left + int32_t((std::log10(f / 20.0) / 3.0) * (plot.right - plot.left)); };
    const YColor high = shot.GetColor(origin.x + column(15000.0), origin.y + plot.bottom);
    const YColor low = shot.GetColor(origin.x + column(50.0), origin.y + plot.bottom);
    EXPECT_GT(high.red + high.green + high.blue, low.red + low.green + low.blue);
    graphStyle.shown = nullptr;
    live.GetChannelAnalysis(0).RemoveListener(&picture);
}

} // namespace
