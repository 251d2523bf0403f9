/*
 * Feeds level meters blocks of samples or gains from a second thread, as an effect's processing
 * does, and compares the painted rows and label texts with values worked out here. The usual path
 * is feed, repaint, then read a screenshot or a label, because fed values do not show until the
 * window is painted. The fixture ties four meters to one adapter, which acts as their group and
 * holds the channel counts, and SetChannels keeps the two sides in step. Further tests check the
 * reset by click, the channel menu, the collected help texts and the dB axes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "analyzer/display/meters/YPeakMeter.h"
#include "gui/controls/YButton.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/menus/YMenu.h"
#include "gui/windowsystem/YWindows.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "tests/dsp/YAllocationCounter.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/graphs/GraphEditorFixture.h"

namespace
{

using Meters = YSidePanelMeters;
constexpr double Rate = 44100.0;
// Ten milliseconds at Rate, so block counts turn straight into time: 30 blocks are 0.3 s and 210
// are 2.1 s.
constexpr int32_t Block = 441;
// Lit compares for exactly this colour, so the unlit segments, painted in a faint mix of white and
// background, do not count.
constexpr YColor White = YColor::FromRGBA(255, 255, 255, 255);

// Ties go upwards: 24.5 gives 25. Rounding to even would give 24 and move the expected edge of a
// bar by one segment, which is two rows.
int32_t Round(double v)
{
    return int32_t(std::floor(v + 0.5));
}

// The rows of a vertical bar of that height (segment size 2) lit for from .. to.
std::set<int32_t> Rows(int32_t height, double from, double to)
{
    // For height 100 and 0 .. 0.5, n is 50 and the rows run 50, 52 .. 98. Equal ends give a single
    // row, as a peak marker needs, and a reversed range gives none.
    std::set<int32_t> rows;
    const int32_t n = height / 2;
    if (to < from || to <= 1e-50)
        return rows;
    // The ends are held to 0 .. 1, since an expected level may lie a little above 1 once the power
    // floor is added. Level 0 maps to row height, just below the bar, so that row is dropped.
    for (int32_t p = height - 2 * Round(n * std::min(to, 1.0));
         p <= height - 2 * Round(n * std::max(from, 0.0)); p += 2)
        if (p < height)
            rows.insert(p);
    return rows;
}

std::string Text(YButton& label)
{
    return Ascii(label.GetContent().GetText());
}

// The side panel's four meters between the two dB columns, with the effect adapter as
// their group, in a live window of the headless backend.
class YPeakMeterTest : public LiveTest
{
protected:
    YPeakMeterTest() : window(&graphStyle, YSize{420, 260})
    {
        auto* row = new YLayoutHorizontal(&window);
        axis = new Meters::AxisdB(&window);
        row->AddControl(axis);
        in = new Meters::PeakMeter(&window, YString::FromLiteral("In"));
        side = new Meters::PeakMeter(&window, YString::FromLiteral("Side"));
        out = new Meters::PeakMeter(&window, YString::FromLiteral("Out"));
        reduction =
            new Meters::GainReductionMeterLogarithmic(&window, YString::FromLiteral("R"), 5);
        // The order here is also the order of the adapter's slots: in 0, side 1, out 2, reduction
        // 3.
        items = {in, side, out, reduction};
        for (int32_t i = 0; i < 4; ++i)
        {
            row->AddControl(items[size_t(i)]);
            adapter.meters[i] = items[size_t(i)]->GetLevelMeter();
        }
        logAxis = new Meters::AxisdBLogarithmic(&window, true, true, -20.0, 0.0, 0);
        row->AddControl(logAxis);
        // Has to come after the loop above, because it walks items and hands adapter.meters on to
        // each level meter.
        SetChannels(2, 2);
        window.Open(YPoint{100, 100});
        window.UpdateDisplay();
        Settle();
    }
    // Sets the channel counts in the adapter first and then in each meter, so that group and
    // meters agree before the new layout. total may exceed shown; the channel menu then offers the
    // possible windows. A new rate goes to the meters here too, but levels already fed are not
    // reset.
    void SetChannels(int32_t shown, int32_t total, double rate = Rate)
    {
        adapter.meterShownChannels = shown;
        adapter.meterChannelTotal = total;
        for (Meters::Item* item : items)
        {
            item->SetGroup(&adapter);
            item->GetLevelMeter()->SetChannelCount(shown);
            item->GetLevelMeter()->SetSampleRate(rate, adapter.meters);
            // The number of visible bars follows the channel count, so the layout is renewed
            // before anything is painted or measured.
            item->GetLevelMeter()->Relayout();
        }
    }
    // Blocks fed on another thread as the effect adapter's processing feeds them, each
    // followed by the display step; the allocations that thread made.
    int64_t FeedOnAudioThread(Meters::Item& item, const std::vector<float>& block, int32_t count,
                              bool asLevel = false)
    {
        // Stays -1 if the thread never reaches its last line, so a caller that expects 0 cannot
        // pass by accident.
        int64_t allocations = -1;
        std::thread audio(
            [&]
            {
                // Built inside the thread, so what the test thread allocates to start it is left
                // out of the count.
                YThreadAllocationCounter counter;
                YPluginLevelMeter* meter = item.GetLevelMeter();
                for (int32_t b = 0; b < count; ++b)
                {
                    for (int32_t channel = 0; channel < 2; ++channel)
                    {
                        // As a level, only the first value of the block is used and its size gives
                        // the duration; as samples, the whole block is read. Channels 0 and 1 are
                        // fed in both cases, whatever number is shown.
                        if (asLevel)
                            meter->FeedLevel(channel, double(block[0]), int32_t(block.size()));
                        else
                            meter->FeedSamples(channel, block.data(), int32_t(block.size()));
                    }
                    meter->UpdateDisplay();
                }
                allocations = counter.Count();
            });
        // Joining makes the writes of the thread, allocations among them, visible here before they
        // are read.
        audio.join();
        return allocations;
    }
    // Needed between feeding and reading a picture or a label. It covers the fixture's window
    // only; a test with a window of its own has to invalidate that one itself.
    void Paint()
    {
        window.Invalidate();
        Settle();
    }
    // The lit rows, counted from the top of the bar, down its middle column. Bar positions are
    // relative to their window, so an item living in another window needs that window passed as
    // shown.
    std::set<int32_t> Lit(Meters::Item& item, int32_t channel, LiveWindow* shown = nullptr)
    {
        YBitmap shot;
        Shot(shown != nullptr ? *shown : window, shot);
        YBarMeter* bar = item.GetBar(channel);
        const YPoint at = bar->GetPositionInWindow();
        const YSize size = bar->GetCurrentSize();
        std::set<int32_t> lit;
        for (int32_t y = 0; y < size.height; ++y)
            if (shot.GetColor(at.x + size.width / 2, at.y + y) == White)
                lit.insert(y);
        return lit;
    }
    int32_t BarHeight(Meters::Item& item) { return item.GetBar(0)->GetCurrentSize().height; }
    void ClickLabel(Meters::Item& item, bool ctrl)
    {
        YButton* label = item.GetLabel();
        const YPoint at = label->GetPositionInWindow();
        const YSize size = label->GetCurrentSize();
        // The window opens at 100, 100 and the label's position is relative to it, so the sum is
        // the screen position of the label's centre.
        backend->MouseMove(YPoint{100 + at.x + size.width / 2, 100 + at.y + size.height / 2});
        Settle();
        if (ctrl)
            backend->KeyDown(0x11);
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
        // The key is released only after this, so it is still down while the click is dispatched.
        SettleAndDispatch();
        if (ctrl)
            backend->KeyUp(0x11);
    }

    // Declared before window, which keeps a pointer to it: members are built in this order and
    // destroyed in reverse, so the style outlives the window.
    GraphStyle graphStyle;
    LiveWindow window;
    YAudioEffectPluginToAudioPluginAdapter adapter;
    Meters::AxisdB* axis = nullptr;
    Meters::AxisdBLogarithmic* logAxis = nullptr;
    Meters::PeakMeter* in = nullptr;
    Meters::PeakMeter* side = nullptr;
    Meters::PeakMeter* out = nullptr;
    Meters::GainReductionMeterLogarithmic* reduction = nullptr;
    std::vector<Meters::Item*> items;
};

TEST_F(YPeakMeterTest, LevelsFallAndPeaksHoldAsFedFromTheAudioThread)
{
    const std::vector<float> full(Block, 1.0f), silence(Block, 0.0f);
    EXPECT_EQ(FeedOnAudioThread(*in, full, 1), 0);
    // Fed, but not yet painted: the bars show nothing lit.
    EXPECT_TRUE(Lit(*in, 0).empty());
    Paint();
    const int32_t h = BarHeight(*in);
    // A bar this tall has more than 50 segments, so one segment stands for less than 2 % of the
    // scale. A collapsed layout stops the test here.
    ASSERT_GT(h, 100);
    EXPECT_EQ(Lit(*in, 0), Rows(h, 0.0, 1.0));
    EXPECT_EQ(Lit(*in, 1), Rows(h, 0.0, 1.0));
    EXPECT_EQ(Text(*in->GetLabel()), "0.00");

    // The level by its release per sample, c = e^(-1 / 0.3 fs), from each block's start.
    const double c = std::exp(-1.0 / (0.3 * Rate));
    // Power is the squared amplitude and a bar shows its fourth root, the square root of the
    // amplitude. After 0.3 s the power is e^-1, about 0.37, and the bar stands at about 0.78.
    double power = 1.0 + YMeterValues::PowerFloor;
    struct Step
    {
        double seconds;
        bool held;
    };
    int32_t blocks = 1;
    for (const Step step : {Step{0.3, true}, Step{2.1, false}})
    {
        // The added 1 is the loud block already counted in blocks: 0.3 s gives 30 + 1 = 31, so 30
        // silent blocks are fed.
        const int32_t until = Round(step.seconds * Rate / Block) + 1;
        ASSERT_EQ(FeedOnAudioThread(*in, silence, until - blocks), 0);
        for (; blocks < until; ++blocks)
            power = power * std::pow(c, Block) + YMeterValues::PowerFloor;
        Paint();
        std::set<int32_t> expected = Rows(h, 0.0, std::sqrt(std::sqrt(power)));
        // The held peak is still at full scale, which is row 0 for a bar of even height, apart
        // from the rows of the fallen level.
        if (step.held)
            expected.insert(0);
        EXPECT_EQ(Lit(*in, 0), expected) << step.seconds;
    }
    EXPECT_NEAR(std::sqrt(std::sqrt(power)), std::exp(-2.1 / 4 / 0.3), 1e-3);
    // The largest value stays in the label.
    EXPECT_EQ(Text(*in->GetLabel()), "0.00");
    // -12.5 dB has one decimal.
    const std::vector<float> quieter(Block, float(std::pow(10.0, -12.5 / 20.0)));
    EXPECT_EQ(FeedOnAudioThread(*out, quieter, 1), 0);
    Paint();
    EXPECT_EQ(Text(*out->GetLabel()), "-12.5");
}

TEST_F(YPeakMeterTest, AtTheLowestAndHighestRatesFullScaleHoldsTwoSecondsAndFallsByItsRelease)
{
    enum class Signal
    {
        Dc,
        Square,
    };
    struct Case
    {
        double rate;
        Signal signal;
    };
    const Case cases[] = {
        {8000, Signal::Dc}, {8000, Signal::Square}, {384000, Signal::Dc}, {384000, Signal::Square}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << (c.signal == Signal::Dc ? "DC" : "square") << " at " << c.rate << " Hz");
        // As the host's set-up: the rate, then the levels reset.
        SetChannels(2, 2, c.rate);
        // The cases share one meter, so without this the level and the held peak of the case
        // before would run into the next.
        in->GetLevelMeter()->ResetLevels();
        // 10 ms blocks; a square of 1 kHz, or of half the rate where that is lower.
        const auto block = int32_t(c.rate / 100);
        std::vector<float> loud(size_t(block), 1.0f);
        if (c.signal == Signal::Square)
        {
            // Half a period in samples: 4 at 8000 Hz and 192 at 384000 Hz, which is 1 kHz at both.
            // Squared, the samples are all 1, so the square must read like DC.
            const int32_t half = std::max(int32_t(c.rate / 2000), 1);
            for (int32_t i = 0; i < block; ++i)
                loud[size_t(i)] = (i / half) % 2 == 0 ? 1.0f : -1.0f;
        }
        const std::vector<float> silence(size_t(block), 0.0f);
        EXPECT_EQ(FeedOnAudioThread(*in, loud, 10), 0);
        Paint();
        const int32_t h = BarHeight(*in);
        EXPECT_EQ(Lit(*in, 0), Rows(h, 0.0, 1.0));
        EXPECT_EQ(Text(*in->GetLabel()), "0.00");
        // The level by its release per sample at this rate, from the last loud block on.
        const double release = std::exp(-1.0 / (0.3 * c.rate));
        double power = 1.0 + YMeterValues::PowerFloor;
        int32_t blocks = 0;
        struct Step
        {
            int32_t blocks; // of silence since the loud ones
            bool held;
        };
        // The hold counts from the first loud block; the equal ones after it count on.
        for (const Step step : {Step{30, true}, Step{190, true}, Step{210, false}})
        {
            ASSERT_EQ(FeedOnAudioThread(*in, silence, step.blocks - blocks), 0);
            // A block lasts 10 ms at either rate, so the factor is e^(-1/30) each time.
            for (; blocks < step.blocks; ++blocks)
                power = power * std::pow(release, block) + YMeterValues::PowerFloor;
            Paint();
            std::set<int32_t> expected = Rows(h, 0.0, std::sqrt(std::sqrt(power)));
            if (step.held)
                expected.insert(0);
            EXPECT_EQ(Lit(*in, 0), expected) << step.blocks << " blocks";
            // Picks one of the twelve combinations of case and step, so the picture is written
            // once.
            if (step.blocks == 190 && c.rate == 384000 && c.signal == Signal::Square)
            {
                // The labels in a font a person reads; the picture is all this changes.
                YFont readable;
                LoadByPath(readable, DejaVuSansPath);
                readable.SetSize(10, 0);
                graphStyle.shown = &readable;
                Paint();
                YBitmap shot;
                Shot(window, shot);
                WriteArtefact(shot, "peak-meter-held-at-384k.png");
                // readable ends with this block while graphStyle lives on, so the pointer is
                // cleared first; the repaint brings the usual font back for the next step.
                graphStyle.shown = nullptr;
                Paint();
            }
        }
        // e in power each 0.3 s, whatever the rate.
        EXPECT_NEAR(power, std::exp(-2.1 / 0.3), 1e-6);
    }
}

TEST_F(YPeakMeterTest, GainReductionHangsFromTheTop)
{
    // A plain gain-reduction meter fed the gain 1 lights only its top segment.
    LiveWindow own(&graphStyle, YSize{40, 200});
    auto* plain = new Meters::GainReductionMeter(&own, YString::FromLiteral("G"), 1);
    (new YLayoutHorizontal(&own))->AddControl(plain);
    plain->GetLevelMeter()->SetChannelCount(2);
    plain->GetLevelMeter()->SetSampleRate(Rate, adapter.meters);
    plain->GetLevelMeter()->Relayout();
    // Clear of the fixture's window, which is 420 wide from x = 100.
    own.Open(YPoint{600, 100});
    own.UpdateDisplay();
    Settle();
    EXPECT_EQ(FeedOnAudioThread(*plain, std::vector<float>(Block, 1.0f), 4, true), 0);
    own.Invalidate();
    Settle();
    EXPECT_EQ(Lit(*plain, 0, &own), std::set<int32_t>{0});

    // The logarithmic one over -20 dB fed 0.5 lights 20 log10 0.5 over the floor .. 1.
    EXPECT_EQ(FeedOnAudioThread(*reduction, std::vector<float>(Block, 0.5f), 4, true), 0);
    Paint();
    // 0.5 is -6.02 dB, and (-6.02 + 20) / 20 is 0.699, so about the top 30 % of the bar is lit.
    const double from = (20.0 * std::log10(0.5) + 20.0) / 20.0;
    EXPECT_NEAR(from, 0.699, 1e-3);
    EXPECT_EQ(Lit(*reduction, 0), Rows(BarHeight(*reduction), from, 1.0));
    EXPECT_EQ(Text(*reduction->GetLabel()), "-6.02");
}

TEST_F(YPeakMeterTest, ClickingTheLabelResetsTheMaxima)
{
    const std::vector<float> loud(Block, 0.5f);
    // A failed ASSERT inside returns from the lambda only; the test itself goes on after the call.
    const auto feedAll = [&]
    {
        for (Meters::Item* item : items)
            FeedOnAudioThread(*item, loud, 1, true);
        Paint();
        for (Meters::Item* item : items)
            ASSERT_GT(item->GetValues().GetShownMaximum(), 0.0);
    };
    feedAll();
    // A plain click clears the maxima of the whole group, though only the side meter's label is
    // hit.
    ClickLabel(*side, false);
    Paint();
    // Nothing fed shows as silence; no reduction as 0 dB of gain.
    for (Meters::Item* item : items)
    {
        EXPECT_EQ(item->GetValues().GetShownMaximum(), 0.0);
        EXPECT_EQ(Text(*item->GetLabel()), item == reduction ? "0.00" : "silence");
    }
    feedAll();
    // With the key held, only the clicked meter is cleared and the others keep their maxima.
    ClickLabel(*side, true);
    EXPECT_EQ(side->GetValues().GetShownMaximum(), 0.0);
    EXPECT_GT(in->GetValues().GetShownMaximum(), 0.0);
    EXPECT_GT(reduction->GetValues().GetShownMaximum(), 0.0);
}

TEST_F(YPeakMeterTest, TheChannelsMenuMovesTheWindowOfChannels)
{
    SetChannels(8, 10);
    adapter.meterFirstChannel = 0;
    in->ShowContextMenu(YPoint{0, 0});
    YMenu* menu = in->GetContextMenu();
    ASSERT_NE(menu, nullptr);
    // A window of 8 channels out of 10 can start at 10 - 8 + 1 = 3 places, and each entry's tag is
    // its zero-based first channel.
    ASSERT_EQ(menu->GetCount(), 3);
    for (int32_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ((*menu->GetItems())[k]->tag, k);
        EXPECT_TRUE((*menu->GetItems())[k]->IsEnabled());
    }
    EXPECT_EQ(Ascii(Meters::Item::ChannelWindowText(0, 3)), "Show channels 1 & 2 & 3");
    EXPECT_EQ(Ascii(Meters::Item::ChannelWindowText(2, 8)),
              "Show channels 3 & 4 & 5 & 6 & 7 & 8 & 9 & 10");
    (*menu->GetItems())[2]->Choose();
    SettleAndDispatch();
    EXPECT_EQ(adapter.meterFirstChannel.Load(), 2);
    // With every channel in view there is nothing to choose.
    SettleAndDispatch();
    SetChannels(8, 8);
    side->ShowContextMenu(YPoint{0, 0});
    ASSERT_NE(side->GetContextMenu(), nullptr);
    EXPECT_EQ(side->GetContextMenu()->GetCount(), 0);
    // Counts above what the meter has are held to its bars.
    in->GetLevelMeter()->SetChannelCount(12);
    EXPECT_EQ(in->GetChannelCount(), 8);
    // Neither index has a bar. This meter was fed nothing before, so a maximum of 0 shows that
    // both calls were ignored.
    in->GetLevelMeter()->FeedLevel(9, 1.0, Block);
    in->GetLevelMeter()->FeedLevel(-1, 1.0, Block);
    EXPECT_EQ(in->GetValues().GetShownMaximum(), 0.0);
}

// A meter is documented as one section: the window's help page gives the help of its shown
// parts in their order, never the meter's own text, and nothing of the bars that the channel
// count hides.
TEST_F(YPeakMeterTest, AMetersHelpIsTheHelpOfItsShownParts)
{
    // Stands before each part's text, the first included, so a page begins with it and does not
    // end with it.
    const std::string S = "<justify><s/></justify>";
    in->SetHelp("in meter");
    in->GetLabel()->SetHelp("in value");
    for (int32_t channel = 0; channel < 3; ++channel)
        in->GetBar(channel)->SetHelp(
            YString::FromAnsi(("in bar " + std::to_string(channel)).c_str()));
    reduction->SetHelp("reduction meter");
    reduction->GetBar(1)->SetHelp("reduction bar 1");
    const std::string page = Ascii(YWindows::BuildHelpPage(&window));
    EXPECT_EQ(page, S + "in value" + S + "in bar 0" + S + "in bar 1" + S + "reduction bar 1");
    EXPECT_EQ(Ascii(YWindows::BuildHelpPage(in)), S + "in value" + S + "in bar 0" + S + "in bar 1");

    // Bar 2 got its help while hidden; raising the count is enough to bring it onto the page.
    SetChannels(3, 3);
    EXPECT_EQ(Ascii(YWindows::BuildHelpPage(in)),
              S + "in value" + S + "in bar 0" + S + "in bar 1" + S + "in bar 2");
    // The reduction meter's only text that could show belongs to bar 1, so hiding that bar takes
    // the meter off the window's page altogether.
    SetChannels(1, 1);
    EXPECT_EQ(Ascii(YWindows::BuildHelpPage(&window)), S + "in value" + S + "in bar 0");
}

TEST_F(YPeakMeterTest, TheAxesLabelTheMetersScales)
{
    struct Case
    {
        double minimum, maximum;
        int32_t step;
        std::vector<std::string> labels;
    };
    // Step 0 lets the axis choose: 5 over 20 dB, 6 over 24 dB, 1 over a single dB. An empty or
    // reversed range keeps just the label of its minimum.
    const Case cases[] = {
        {-20.0, 0.0, 0, {"-20 dB", "-15 dB", "-10 dB", "-5 dB", "0 dB"}},
        {-24.0, 0.0, 0, {"-24 dB", "-18 dB", "-12 dB", "-6 dB", "0 dB"}},
        {-20.0, -19.0, 0, {"-20 dB", "-19 dB"}},
        {-20.0, -20.0, 0, {"-20 dB"}},
        {-20.0, -30.0, 0, {"-20 dB"}},
        {-20.0, 0.0, 10, {"-20 dB", "-10 dB", "0 dB"}},
    };
    EXPECT_EQ(Meters::AxisdBLogarithmic::UsedStep(-24.0, 0.0, 0), 6);
    for (const Case& c : cases)
    {
        Meters::AxisdBLogarithmic column(&window, false, true, c.minimum, c.maximum, c.step);
        std::vector<std::string> labels;
        for (const auto& label : column.renderer.labels)
            labels.push_back(Ascii(label->content.GetText()));
        EXPECT_EQ(labels, c.labels) << c.minimum << " " << c.maximum;
    }

    // The 0 dB label of the peak meters' column stands level with their top segment.
    YFont readable;
    LoadByPath(readable, DejaVuSansPath);
    readable.SetSize(10, 0);
    graphStyle.shown = &readable;
    EXPECT_EQ(FeedOnAudioThread(*in, std::vector<float>(Block, 1.0f), 1), 0);
    EXPECT_EQ(FeedOnAudioThread(*side, std::vector<float>(Block, 0.3f), 1), 0);
    EXPECT_EQ(FeedOnAudioThread(*out, std::vector<float>(Block, 0.9f), 1), 0);
    // 0.2 s of a lower level after the 0.9 lets the bar sink below its held peak, so the picture
    // shows the two apart.
    EXPECT_EQ(FeedOnAudioThread(*out, std::vector<float>(Block, 0.2f), 20), 0);
    EXPECT_EQ(FeedOnAudioThread(*reduction, std::vector<float>(Block, 0.7f), 1, true), 0);
    Paint();
    YBitmap shot;
    Shot(window, shot);
    WriteArtefact(shot, "meters.png");
    // Cleared before the assertions below, since a failing ASSERT leaves the test at once and
    // readable goes with it.
    graphStyle.shown = nullptr;
    const YAxisRendererLabel* top = nullptr;
    for (const auto& label : axis->renderer.labels)
        if (Ascii(label->content.GetText()) == "0 dB")
            top = label;
    ASSERT_NE(top, nullptr);
    // Full scale is position 1 on both: the column's axis spans the bars' rows exactly.
    EXPECT_EQ(top->position, 1.0);
    EXPECT_LE(
        std::abs(axis->axis->GetPositionInWindow().y - in->GetBar(0)->GetPositionInWindow().y), 1);
    EXPECT_LE(
        std::abs(axis->axis->GetCurrentSize().height - in->GetBar(0)->GetCurrentSize().height), 1);
    EXPECT_EQ(logAxis->axis->GetPositionInWindow().y,
              reduction->GetBar(0)->GetPositionInWindow().y);
}

} // namespace
