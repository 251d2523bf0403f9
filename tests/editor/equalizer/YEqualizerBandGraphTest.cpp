#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "editor/equalizer/YEqShapeGraph.h"
#include "editor/equalizer/YEqualizerBandGraph.h"
#include "editor/equalizer/YEqualizerGraphs.h"
#include "tests/editor/CurveTestSupport.h"
#include "tests/gui/graphs/GraphEditorFixture.h"

namespace
{
using namespace yeqtest;
using Band = YEqualizerBase::BandPoint;

// The steps of a change in their order: what was sent, a rebuild of the filters (seen by
// the model's change count moving since the last step), the band refreshes.
struct StepLog
{
    explicit StepLog(const YEqualizerBase& model) : m_model(model) {}
    void Note(const std::string& step)
    {
        if (m_model.BandChanges() != m_changes && !steps.empty())
            steps.push_back("rebuild");
        steps.push_back(step);
        m_changes = m_model.BandChanges();
    }
    void Clear()
    {
        steps.clear();
        m_changes = m_model.BandChanges();
    }
    std::vector<std::string> steps;

private:
    const YEqualizerBase& m_model;
    uint64_t m_changes = 0;
};

// Stands in for the editor's band controls.
class RecordingControls : public YEqualizerBandControls
{
public:
    explicit RecordingControls(StepLog& log) : m_log(log) {}
    void RefreshBand(int32_t band) override { m_log.Note("refresh " + std::to_string(band)); }

private:
    StepLog& m_log;
};

class LoggingHost : public RecordingHost
{
public:
    explicit LoggingHost(StepLog& log) : m_log(log) {}
    void SendAutomation(int32_t index, double value) override
    {
        RecordingHost::SendAutomation(index, value);
        m_log.Note("send " + std::to_string(index));
    }

private:
    StepLog& m_log;
};

constexpr int32_t FirstParameter = 100;

// The model's 8 bands in a graph of a 600 x 300 plot: 200 pixels a decade, 48 dB over the
// height. Every band is an enabled peak at 0 dB, band i at 10^(1.5 + 0.35 i) Hz.
class YEqualizerBandGraphTest : public GraphEditorPaintTest
{
protected:
    // The window holds the editor around a 600-pixel plot whole.
    YEqualizerBandGraphTest()
        : GraphEditorPaintTest(YSize{660, 360}), log(effect.equalizer), host(log), controls(log),
          curve(&model())
    {
        graphStyle.stateAlpha = 255;
        effect.Prepare(1);
        {
            YSynchronizerLocker locked(model().modelLock);
            for (int32_t i = 0; i < 8; ++i)
            {
                Band& b = *model().bands[i];
                b = Band();
                b.enabled = true;
                b.x = 1.5 + 0.35 * i;
            }
        }
        model().UpdateFilters();
        YBindBandGraph(graph, model());
        automation.owned = false;
        automation.plugin = &host;
        automation.firstIndex = FirstParameter;
        automation.MarkAllSent();
        handler.Connect(graph);
        handler.controls = &controls;
    }
    YEqualizerBase& model() { return effect.equalizer; }
    Band& band(int32_t i) { return *model().bands[i]; }
    YGraphEditor& Show(bool withCurve = false)
    {
        YGraphEditor& e = MakePlot(600, 300, 0);
        e.xLabelSpacing = e.yLabelSpacing = 100000;
        if (withCurve)
            e.AddGraph(&curve, false);
        e.AddGraph(&graph, true);
        Shoot();
        return e;
    }
    // The editor pixel of a band's place (its truncated mapping).
    YPoint PixelOf(int32_t i) const
    {
        return YPoint{YGraphPixel::Clamp(graph.mapping.ToPixelX(effect.equalizer.bands[i]->x)),
                      YGraphPixel::Clamp(graph.mapping.ToPixelY(effect.equalizer.bands[i]->y))};
    }
    static YPoint Offset(YPoint p, int32_t dx, int32_t dy) { return YPoint{p.x + dx, p.y + dy}; }
    void Press(YPoint p, ywin::Button button = ywin::Button::Left)
    {
        backend->Advance(1000);
        MoveTo(p);
        backend->ButtonDown(button);
        Settle();
    }
    void Release(ywin::Button button = ywin::Button::Left)
    {
        backend->ButtonUp(button);
        Settle();
    }
    void DoubleClick(YPoint p)
    {
        Press(p);
        Release();
        backend->ButtonDown(ywin::Button::Left);
        Settle();
        Release();
    }
    YPoint Pointer() { return editor->GetMousePositionInControl(); }
    // Three rounds of every kind of edit: a point drag, double clicks on a point and on empty
    // space, a width drag, a right click on a width handle and the wheel.
    void EditInEveryWay()
    {
        for (int32_t round = 0; round < 3; ++round)
        {
            Press(PixelOf(2));
            MoveTo(Offset(PixelOf(2), 7, -9));
            Release();
            DoubleClick(PixelOf(5));
            DoubleClick(Offset(PixelOf(5), 0, 40));
            const YPoint handle = Offset(PixelOf(3), 30, 0);
            Press(handle);
            MoveTo(Offset(handle, 6, 0));
            Release();
            Press(handle, ywin::Button::Right);
            Release(ywin::Button::Right);
            Wheel(PixelOf(4), 120);
        }
    }
    // The parameters sent since the last call, by the adapter's numbering.
    std::vector<int32_t> Sent()
    {
        std::vector<int32_t> numbers;
        for (const auto& s : host.sent)
            numbers.push_back(s.first - FirstParameter);
        host.sent.clear();
        return numbers;
    }

    EqualizerEffect effect;
    StepLog log;
    std::vector<std::string>& steps = log.steps;
    LoggingHost host;
    RecordingControls controls;
    YEqualizerBandAutomation automation{effect.equalizer};
    YEqualizerBandChangeHandler handler{automation};
    YEqualizerBandGraph graph;
    YEqualizerCurveGraph curve;
};

TEST_F(YEqualizerBandGraphTest, PointDragsFollowTheModifiersAndStopAtTheRanges)
{
    Show();
    const double decadesPerPixel = 3.0 / 599.0, dbPerPixel = 48.0 / 299.0;
    // Shift keeps the frequency, Alt the gain.
    const Band before = band(2);
    Press(PixelOf(2));
    Hold(ywin::VK_SHIFT, true);
    MoveTo(Offset(PixelOf(2), 40, -30));
    Hold(ywin::VK_SHIFT, false);
    EXPECT_EQ(band(2).x, before.x);
    EXPECT_NEAR(band(2).y, 30 * dbPerPixel, dbPerPixel);
    Hold(ywin::VK_MENU, true);
    const double gain = band(2).y;
    MoveTo(Offset(PixelOf(2), 40, 60));
    Hold(ywin::VK_MENU, false);
    EXPECT_EQ(band(2).y, gain);
    EXPECT_NEAR(band(2).x, before.x + 40 * decadesPerPixel, decadesPerPixel);
    // Without a text function the drag shows the editor's text of the point.
    editor->Invalidate();
    Shoot();
    EXPECT_TRUE(editor->GetInfoText() == editor->FormatPoint(YPointF{band(2).x, band(2).y}));
    Release();
    EXPECT_EQ(model().autoListen.selectedBand, -1);

    // Ctrl moves 5 percent of the range per 100 pixels, whatever the plot's scale.
    const double x = band(4).x;
    Press(PixelOf(4));
    Hold(ywin::VK_CONTROL, true);
    const YPoint start = PixelOf(4);
    MoveTo(Offset(start, 50, 0));
    MoveTo(Offset(start, 100, 0));
    Hold(ywin::VK_CONTROL, false);
    Release();
    EXPECT_NEAR(band(4).x, x + 0.15, 1e-9);

    // Beyond 20 kHz the band stays at its top.
    Press(PixelOf(7));
    MoveTo(Offset(PixelOf(7), 400, 0));
    Release();
    EXPECT_EQ(band(7).x, YEqualizerBase::MaxFrequencyLog);
}

TEST_F(YEqualizerBandGraphTest, WidthDragsKeepThePointerInPlaceUnlessItCannotBeMoved)
{
    Show();
    for (bool warpsFail : {false, true})
    {
        SCOPED_TRACE(warpsFail);
        backend->SetWarpsFail(warpsFail);
        band(3).q = 0.5;
        const YPoint handle = Offset(PixelOf(3), 30, 0);
        Press(handle);
        MoveTo(Offset(handle, 10, 0));
        // Away from the point widens the band (the setting grows, the Q falls).
        EXPECT_NEAR(band(3).q, 0.55, 1e-12);
        if (!warpsFail)
        {
            EXPECT_EQ(Pointer(), handle);
            MoveTo(Offset(handle, 10, 0));
            EXPECT_NEAR(band(3).q, 0.60, 1e-12);
        }
        else
        {
            // The steps follow the pointer instead: back toward the point narrows.
            MoveTo(Offset(handle, 4, 0));
            EXPECT_NEAR(band(3).q, 0.52, 1e-12);
        }
        editor->Invalidate();
        Shoot();
        EXPECT_TRUE(editor->GetInfoText() == band(3).GetQText());
        Release();
    }
    backend->SetWarpsFail(false);

    // Left of the point, moving left widens as well; the setting stops at 1.
    band(0).q = 0.9;
    const YPoint left = Offset(PixelOf(0), -20, 0);
    Press(left);
    MoveTo(Offset(left, -25, 0));
    EXPECT_EQ(Pointer(), left);
    Release();
    EXPECT_EQ(band(0).q, 1.0);
}

TEST_F(YEqualizerBandGraphTest, DynamicDragsRaiseTheDynamicGainUpwards)
{
    graph.SetFlag(YEqualizerBandGraph::DynamicShownFlag, true);
    Show();
    const YPoint handle = Offset(PixelOf(5), 0, -15);
    Press(handle);
    MoveTo(Offset(handle, 0, -10));
    EXPECT_NEAR(band(5).dynamicGain, 48.0 * 0.05, 1e-9);
    EXPECT_EQ(Pointer(), handle);
    editor->Invalidate();
    Shoot();
    EXPECT_TRUE(editor->GetInfoText() == band(5).GetDynamicGainText());
    Release();
    // No filter reads it: the response stays flat.
    EXPECT_EQ(band(5).y, 0.0);
}

TEST_F(YEqualizerBandGraphTest, DoubleClicksToggleBandsAndBringTheNearestDisabledBackToTheMouse)
{
    Show();
    const YPoint p = PixelOf(6);
    DoubleClick(p);
    EXPECT_FALSE(band(6).enabled);
    DoubleClick(p);
    EXPECT_TRUE(band(6).enabled);

    // With every band on, empty space does nothing.
    const YPoint empty = Offset(PixelOf(1), 35, -100);
    DoubleClick(empty);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_TRUE(band(i).enabled) << i;

    // A disabled band comes back reset, at the mouse, already dragged.
    {
        YSynchronizerLocker locked(model().modelLock);
        band(2).enabled = false;
        band(2).q = 0.1;
        band(2).type = FilterType::Notch;
        band(5).enabled = false;
    }
    Press(empty);
    Release();
    backend->ButtonDown(ywin::Button::Left);
    Settle();
    const YPointF value{graph.mapping.ToValueX(empty.x), graph.mapping.ToValueY(empty.y)};
    EXPECT_TRUE(band(2).enabled);
    EXPECT_FALSE(band(5).enabled);
    EXPECT_EQ(band(2).x, value.x);
    EXPECT_EQ(band(2).y, value.y);
    EXPECT_EQ(band(2).q, YEqualizerBase::DefaultQSetting);
    EXPECT_NEAR(band(2).GetQ(), std::sqrt(0.5), 1e-9);
    EXPECT_EQ(band(2).type, FilterType::Peak);
    MoveTo(Offset(empty, 0, -20));
    EXPECT_GT(band(2).y, value.y);
    Release();
}

TEST_F(YEqualizerBandGraphTest, RightClicksOpenOnTheSamePointAndResetHandles)
{
    std::vector<int> opened;
    struct Opener : YEventTarget
    {
        std::vector<int>* opened;
        void Open(const YOnItemParams<int>& p) { opened->push_back(p.item); }
    } opener;
    opener.opened = &opened;
    graph.rightClickEvent.AddHandler(&opener, &Opener::Open);
    Show();
    Press(PixelOf(1), ywin::Button::Right);
    MoveTo(PixelOf(2));
    Release(ywin::Button::Right);
    EXPECT_TRUE(opened.empty());
    Press(PixelOf(1), ywin::Button::Right);
    Release(ywin::Button::Right);
    EXPECT_EQ(opened, std::vector<int>{1});

    band(4).q = 0.2;
    Press(Offset(PixelOf(4), 25, 0), ywin::Button::Right);
    Release(ywin::Button::Right);
    EXPECT_EQ(band(4).q, YEqualizerBase::DefaultQSetting);
    EXPECT_EQ(opened, std::vector<int>{1});
}

TEST_F(YEqualizerBandGraphTest, TheWheelChangesTheWidthOfBandsWithAQ)
{
    Show();
    {
        YSynchronizerLocker locked(model().modelLock);
        band(3).enabled = false;
        band(3).q = 0.5;
        band(5).type = FilterType::LowPass6;
        band(5).q = 0.5;
    }
    Wheel(PixelOf(3), 120);
    EXPECT_NEAR(band(3).q, 0.525, 1e-12);
    Hold(ywin::VK_CONTROL, true);
    Wheel(PixelOf(3), -240);
    Hold(ywin::VK_CONTROL, false);
    EXPECT_NEAR(band(3).q, 0.524, 1e-12);
    Wheel(PixelOf(5), 120);
    EXPECT_EQ(band(5).q, 0.5);
}

TEST_F(YEqualizerBandGraphTest, CursorsTellWhatADragWouldMove)
{
    graph.SetFlag(YEqualizerBandGraph::DynamicShownFlag, true);
    Show();
    MoveTo(PixelOf(2));
    EXPECT_EQ(ShownCursor(), 9);
    MoveTo(Offset(PixelOf(2), 30, 0));
    EXPECT_EQ(ShownCursor(), 12);
    MoveTo(Offset(PixelOf(2), 0, -30));
    EXPECT_EQ(ShownCursor(), 11);
    Press(Offset(PixelOf(2), 30, 0));
    MoveTo(Offset(PixelOf(2), 36, 0));
    EXPECT_EQ(ShownCursor(), 13);
    Release();
    Press(PixelOf(2));
    MoveTo(Offset(PixelOf(2), 3, -100));
    EXPECT_EQ(ShownCursor(), 9);
    Release();
}

TEST_F(YEqualizerBandGraphTest, ChangesSendWhatMovedThenRebuildThenRefreshTheBand)
{
    Show();
    // Before anything was sent, the first change sends all seven, in their order.
    for (double& v : model().lastSentBandValues)
        v = -1.0;
    Press(PixelOf(3));
    Release();
    const std::vector<int32_t> all{21, 22, 23, 24, 25, 26, 27};
    EXPECT_EQ(Sent(), all);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(steps.end() - 3, steps.end()),
              (std::vector<std::string>{"send 127", "rebuild", "refresh 3"}));

    // A Shift drag sends only the gain at every step; the release sends nothing.
    Press(PixelOf(3));
    Hold(ywin::VK_SHIFT, true);
    MoveTo(Offset(PixelOf(3), 5, -10));
    MoveTo(Offset(PixelOf(3), 9, -10));
    Hold(ywin::VK_SHIFT, false);
    EXPECT_EQ(Sent(), (std::vector<int32_t>{23, 23}));
    log.Clear();
    log.Note("released");
    Release();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(steps, (std::vector<std::string>{"released", "rebuild", "refresh 3"}));

    // Disabling sends the enable only, as 0; a wheel step the Q only.
    automation.MarkAllSent();
    DoubleClick(PixelOf(6));
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].second, 0.0);
    EXPECT_EQ(Sent(), std::vector<int32_t>{42});
    Wheel(PixelOf(1), 120);
    EXPECT_EQ(Sent(), std::vector<int32_t>{10});

    // Without an editor's controls only the automation and the rebuild run; an index
    // beyond the bands only rebuilds.
    handler.controls = nullptr;
    log.Clear();
    Wheel(PixelOf(1), 120);
    log.Note("end");
    EXPECT_EQ(steps, (std::vector<std::string>{"send 110", "rebuild", "end"}));
    handler.controls = &controls;
    log.Clear();
    const uint64_t before = model().BandChanges();
    YOnItemParams<int> outside;
    outside.item = 8;
    handler.OnBandChanged(outside);
    outside.item = -1;
    handler.OnBandChanged(outside);
    EXPECT_TRUE(steps.empty());
    EXPECT_GE(model().BandChanges(), before + 2);
}

// The companion holds the band graph over the model's bands; once connected, a band moved in
// it is sent, rebuilt and refreshed through the companion's own slot.
TEST_F(YEqualizerBandGraphTest, TheCompanionsBandGraphRefreshesThroughItsSlot)
{
    class Companion : public YEqualizerGraphs
    {
    public:
        Companion(YEqualizerBase* model, StepLog& log) : YEqualizerGraphs(model), m_log(log) {}
        void RefreshBand(int32_t band) override { m_log.Note("refresh " + std::to_string(band)); }

    private:
        StepLog& m_log;
    } companion(&model(), log);
    companion.ConnectBands(automation);
    YGraphEditor& e = MakePlot(600, 300, 0);
    e.xLabelSpacing = e.yLabelSpacing = 100000;
    e.AddGraph(&companion.bands, true);
    Shoot();
    const auto pixelOf = [&](int32_t i)
    {
        return YPoint{YGraphPixel::Clamp(companion.bands.mapping.ToPixelX(band(i).x)),
                      YGraphPixel::Clamp(companion.bands.mapping.ToPixelY(band(i).y))};
    };
    const YPoint at = pixelOf(5);
    const double before = band(5).y;
    log.Clear();
    Press(at);
    MoveTo(Offset(at, 0, -25));
    Release();
    EXPECT_GT(band(5).y, before + 1.0) << "the drag moved the model's band";
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps.back(), "refresh 5");
    EXPECT_EQ(steps[steps.size() - 2], "rebuild");
    EXPECT_EQ(steps.front().rfind("send ", 0), 0u) << steps.front();
    // Connected again, the first handler no longer answers: one refresh a change.
    companion.ConnectBands(automation);
    log.Clear();
    Press(pixelOf(5));
    Release();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "refresh 5"), 1);
}

TEST_F(YEqualizerBandGraphTest, ACurveFollowsTheDraggedBand)
{
    {
        YSynchronizerLocker locked(model().modelLock);
        for (int32_t i = 0; i < 8; ++i)
            band(i).enabled = i == 4;
    }
    model().UpdateFilters();
    Show(true);
    Press(PixelOf(4));
    MoveTo(Offset(PixelOf(4), 0, -60));
    Release();
    EXPECT_GT(band(4).y, 5.0);
    ASSERT_TRUE(curve.TakeCopy());
    EXPECT_NEAR(curve.GetValue(band(4).x), band(4).y, 0.05);
}

TEST_F(YEqualizerBandGraphTest, TheGraphStateKeepsTheEightBands)
{
    YGraphEditor& e = Show();
    YXMLItem state("state");
    EXPECT_TRUE(e.StoreState(state));
    YXMLItem* graph0 = state.FindSubItem("graph0");
    ASSERT_NE(graph0, nullptr);
    EXPECT_EQ(graph0->GetSubItemCount(), 8);
    {
        YSynchronizerLocker locked(model().modelLock);
        for (int32_t i = 0; i < 8; ++i)
            band(i).y = -3.0 - i;
    }
    e.RestoreState(state);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(band(i).y, 0.0) << i;

    // Three elements: bands 1 to 3 read, the rest kept; twelve: the surplus ignored.
    for (int32_t count : {3, 12})
    {
        SCOPED_TRACE(count);
        YXMLItem few("graph0");
        for (int32_t i = 0; i < count; ++i)
        {
            YXMLItem* point = few.AddSubItem("point");
            point->SetDoubleAttribute("x", 2.0);
            point->SetDoubleAttribute("y", 30.0);
            point->SetAttribute("q", "1");
        }
        {
            YSynchronizerLocker locked(model().modelLock);
            for (int32_t i = 0; i < 8; ++i)
                band(i).y = -5.0;
        }
        host.sent.clear();
        graph.RestoreState(few);
        Settle();
        ASSERT_EQ(model().bands.Count(), 8);
        for (int32_t i = 0; i < 8; ++i)
        {
            EXPECT_EQ(band(i).y, i < count ? 24.0 : -5.0) << i;
            EXPECT_EQ(band(i).x, i < count ? 2.0 : 1.5 + 0.35 * i) << i;
        }
        // Every band was posted: the changed ones reach the host, and the filters follow.
        EXPECT_NE(steps.end(), std::find(steps.begin(), steps.end(), "refresh 7"));
        EXPECT_FALSE(host.sent.empty());
    }
}

TEST_F(YEqualizerBandGraphTest, PictureOfAWidthDragOverTheResponse)
{
    YFont readable;
    LoadByPath(readable, DejaVuSansPath);
    readable.SetSize(11, 0);
    graphStyle.shown = &readable;
    const double gains[8] = {6, 9, -6, 4, -9, 5, 0, -4};
    {
        YSynchronizerLocker locked(model().modelLock);
        for (int32_t i = 0; i < 8; ++i)
        {
            band(i).y = gains[i];
            band(i).q = 0.3 + 0.08 * i;
        }
        band(0).type = FilterType::LowShelf;
        band(7).type = FilterType::HighShelf;
        band(2).enabled = false;
        band(6).enabled = false;
    }
    model().UpdateFilters();
    curve.ownColor = YColor::FromRGBA(255, 96, 32, 255);
    curve.fill = true;
    YGraphEditor& e = Make(YSize{560, 300}, 0);
    e.xLabelSpacing = e.yLabelSpacing = 100000;
    e.AddGraph(&curve, false);
    e.AddGraph(&graph, true);
    Shoot();
    const YPoint handle = Offset(PixelOf(3), 30, 0);
    Press(handle);
    MoveTo(Offset(handle, 12, 0));
    e.Invalidate();
    Shoot();
    EXPECT_TRUE(e.GetInfoText() == band(3).GetQText());
    WriteArtefact(shot, "band points over the response during a width drag.png");
    Release();
    graphStyle.shown = nullptr;
}

// Edits under the model lock while another thread rebuilds the filters from the bands.
TEST_F(YEqualizerBandGraphTest, EditsHoldTheModelLockAgainstARebuildThread)
{
    graph.SetFlag(YEqualizerBandGraph::DynamicShownFlag, true);
    Show();
    std::atomic<bool> stop{false};
    std::thread rebuilder(
        [&]
        {
            while (!stop.load())
                model().UpdateFilters();
        });
    EditInEveryWay();
    stop = true;
    rebuilder.join();
    EXPECT_TRUE(band(5).enabled);
}

// The host and the audio thread read band values without the model lock while the graph
// edits the bands: every value read back lies in its range, and the last ones are the bands'.
TEST_F(YEqualizerBandGraphTest, EditsStayReadableWithoutTheModelLock)
{
    graph.SetFlag(YEqualizerBandGraph::DynamicShownFlag, true);
    Show();
    std::atomic<bool> stop{false};
    std::atomic<bool> outOfRange{false};
    std::thread reader(
        [&]
        {
            while (!stop.load())
            {
                for (int32_t i = 0; i < YEqualizerBase::BandParameterCount; ++i)
                {
                    const double v = model().GetBandParameter(i);
                    if (!(v >= 0.0 && v <= 1.0))
                        outOfRange = true;
                }
            }
        });
    EditInEveryWay();
    stop = true;
    reader.join();
    editor->Invalidate();
    Shoot();
    WriteArtefact(shot, "band points after edits against a lock-free reader.png");
    EXPECT_FALSE(outOfRange.load());
    EXPECT_TRUE(band(5).enabled);
    for (int32_t b = 0; b < YEqualizerBase::BandCount; ++b)
        EXPECT_EQ(model().GetBandParameter(b * YEqualizerBase::ParametersPerBand + 3), band(b).q)
            << b;
}

} // namespace
