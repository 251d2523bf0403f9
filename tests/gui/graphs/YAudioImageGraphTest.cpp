#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/audiofiles/YAudioData.h"
#include "gui/controls/YZoomer.h"
#include "gui/graphs/YAudioImageGraph.h"
#include "gui/images/YAudioDrawing.h"
#include "tests/gui/graphs/GraphEditorFixture.h"

namespace
{
class YAudioImageGraphTest : public GraphEditorPaintTest
{
protected:
    YAudioImageGraphTest()
    {
        // A stereo sample: a decaying sine on the left, a slower one on the right.
        audio.Create(2, 48000.0, 1000, true);
        for (int32_t i = 0; i < 1000; ++i)
        {
            audio.GetChannel(0)[i] = float(std::sin(i * 0.07) * std::exp(-i / 600.0));
            audio.GetChannel(1)[i] = float(0.5 * std::sin(i * 0.013));
        }
    }
    ~YAudioImageGraphTest() override
    {
        delete editor;
        editor = nullptr;
    }
    YGraphEditor& Show()
    {
        YGraphEditor& e = MakePlot(400, 120, YGraphEditor::XZoom | YGraphEditor::YZoom);
        graph.audio = &audio;
        e.AddGraph(&graph, true);
        e.UpdateDisplay();
        Shoot();
        return e;
    }
    // What the image should hold: the frames and amplitudes drawn into a transparent white
    // bitmap of the plot's size, in the editor's colours 5 and 7.
    void Expect(int32_t first, int32_t last, float low, float high, int32_t mode = 0,
                bool vertical = false)
    {
        const YRectangle plot = editor->GetPlotArea();
        YBitmap expected(YSize{plot.Width(), plot.Height()}, false);
        for (int32_t i = 0; i < plot.Width() * plot.Height(); ++i)
            expected.GetPixels()[i] = YColor::FromRGBA(255, 255, 255, 0);
        YColor odd{}, even{};
        editor->GetStateColor(odd, 5);
        editor->GetStateColor(even, 7);
        odd.alpha = even.alpha = 255;
        YDrawAudio(expected, *shown, vertical, first, last, low, high, odd, even, mode);
        const YBitmap& image = graph.GetImage();
        ASSERT_EQ(image.GetWidth(), plot.Width());
        ASSERT_EQ(image.GetHeight(), plot.Height());
        int64_t differing = 0;
        for (int64_t i = 0; i < int64_t(plot.Width()) * plot.Height(); ++i)
            differing += image.GetPixels()[i] == expected.GetPixels()[i] ? 0 : 1;
        EXPECT_EQ(differing, 0) << first << " to " << last << ", " << low << " to " << high;
    }
    void SetWindow(YZoomer* zoomer, double start, double size)
    {
        zoomer->SetViewSize(size, true);
        zoomer->SetViewStart(start, true);
        Shoot();
    }

    YAudioData audio;
    // The audio the graph is expected to show.
    const YAudioData* shown = &audio;
    YAudioImageGraph graph;
};

TEST_F(YAudioImageGraphTest, TheImageIsTheVisiblePartOfTheAudioAtThePlotSize)
{
    YGraphEditor& e = Show();
    EXPECT_TRUE(graph.IsInteractive() && graph.IsVisible());
    EXPECT_EQ(graph.imageOpacity, 200);
    Expect(0, 999, -1.0f, 1.0f);
    // The image stands on the plot one to one, blended at 200 of 255: the orange of the
    // even channel shows exactly where the image holds it.
    const YRectangle plot = e.GetPlotArea();
    int32_t orange = 0;
    for (int32_t y = 0; y < plot.Height(); ++y)
        for (int32_t x = 0; x < plot.Width(); ++x)
        {
            const YColor shown = At(YPoint{plot.left + x, plot.top + y});
            const YColor drawn = graph.GetImage().GetColor(x, y);
            if (shown.red > 150 && shown.blue < 60)
            {
                ++orange;
                EXPECT_GT(drawn.alpha, 100) << x << ", " << y;
                EXPECT_GT(drawn.red, drawn.blue) << x << ", " << y;
            }
        }
    EXPECT_GT(orange, 200);
    WriteArtefact(shot, "audio-image-graph-stereo.png");

    // The x window 0.25 to 0.5 shows frames 250 to 500.
    SetWindow(e.zoomerX, 0.25, 0.25);
    ExpectWindow(0.25, 0.5, 0.0, 1.0);
    Expect(250, 500, -1.0f, 1.0f);
    // The upper half of the y window is the amplitudes 0 to 1 in the linear mode, the
    // window values themselves in the others.
    SetWindow(e.zoomerY, 0.0, 0.5);
    ExpectWindow(0.25, 0.5, 0.5, 1.0);
    Expect(250, 500, 0.0f, 1.0f);
    graph.displayMode = 1;
    graph.Render(e);
    Expect(250, 500, 0.5f, 1.0f, 1);
    // Vertical: the time window comes from y, the amplitudes from x.
    graph.displayMode = 0;
    graph.SetFlag(YAudioImageGraph::VerticalFlag, true);
    graph.Render(e);
    Expect(500, 1000 - 1, -0.5f, 0.0f, 0, true);
}

TEST_F(YAudioImageGraphTest, AResizeRendersAtTheNewSizeBeforeTheFirstPaint)
{
    YGraphEditor& e = Show();
    e.StoreSize(YSize{e.GetCurrentSize().width - 100, e.GetCurrentSize().height + 30});
    e.UpdateDisplay();
    // The layout changed the mapping: the image has the new plot's size before any paint.
    EXPECT_EQ(graph.GetImage().GetWidth(), e.GetPlotArea().Width());
    EXPECT_EQ(graph.GetImage().GetHeight(), e.GetPlotArea().Height());
    Shoot();
    Expect(0, 999, -1.0f, 1.0f);
}

TEST_F(YAudioImageGraphTest, NewAudioRendersAtTheNextPaintInTheHoldersBitmap)
{
    YGraphEditor& e = Show();
    YAudioData other;
    other.Create(1, 48000.0, 500, true);
    for (int32_t i = 0; i < 500; ++i)
        other.GetChannel(0)[i] = i % 2 == 0 ? 0.8f : -0.8f;
    YBitmap outside, source(YSize{7, 7}, false);
    struct Case
    {
        const char* name;
        YAudioImageGraph::BitmapHolder holder;
        const YBitmap* drawnInto; // null: the graph's own
    };
    // A copy goes into the bitmap in use.
    const Case cases[] = {{"own", {}, nullptr},
                          {"outside", {&outside, false}, &outside},
                          {"copy", {&source, true}, &outside},
                          {"own again", {}, nullptr}};
    for (const Case& c : cases)
    {
        graph.SetAudioData(&other, c.holder);
        // The chosen bitmap is emptied, the next paint draws the new audio into it.
        EXPECT_TRUE(graph.GetImage().IsEmpty()) << c.name;
        e.Invalidate();
        Shoot();
        if (c.drawnInto != nullptr)
            EXPECT_EQ(&graph.GetImage(), c.drawnInto) << c.name;
        else
            EXPECT_NE(&graph.GetImage(), &outside) << c.name;
        shown = &other;
        Expect(0, 499, -1.0f, 1.0f);
        // The source of a copy is left alone.
        EXPECT_EQ(source.GetWidth(), 7) << c.name;
    }
    // Audio without samples, or none, shows nothing and frees the image.
    YAudioData empty;
    for (YAudioData* nothing : {&empty, static_cast<YAudioData*>(nullptr)})
    {
        graph.SetAudioData(nothing, {});
        e.Invalidate();
        Shoot();
        graph.Render(e);
        EXPECT_TRUE(graph.GetImage().IsEmpty());
        const YRectangle plot = e.GetPlotArea();
        EXPECT_TRUE(IsBackground(YPoint{plot.left + 5, plot.top + plot.Height() / 2}));
    }
}
} // namespace
