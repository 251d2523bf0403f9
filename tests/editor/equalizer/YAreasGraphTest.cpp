// The frequency areas painted in a graph editor: their rows, spans, colours and names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/equalizer/YEqualizerGraphs.h"
#include "tests/editor/CurveTestSupport.h"
#include "tests/gui/graphs/GraphEditorFixture.h"

namespace
{

using Item = YFrequencyAreas::Item;

const double Low = std::log10(20.0);
const double High = std::log10(20000.0);

class YAreasGraphTest : public GraphEditorPaintTest
{
protected:
    YAreasGraphTest() : graphs(&effect.equalizer) { effect.Prepare(0); }
    ~YAreasGraphTest() override
    {
        delete editor;
        editor = nullptr;
    }

    YFrequencyAreas& Areas() { return effect.equalizer.areas; }
    Item& Add(double fromHz, double toHz, int32_t row, int32_t height, uint8_t enabled = 1)
    {
        Item* item = new Item();
        item->fromLog = std::log10(fromHz);
        item->toLog = std::log10(toHz);
        item->row = row;
        item->height = height;
        item->flags = static_cast<uint8_t>((item->flags & ~3) | enabled);
        item->name = YString();
        Areas().items.Add(item);
        return *item;
    }
    // The plot's column of a frequency, as the editor maps the full window.
    int32_t Column(double hertz) const
    {
        const YRectangle& plot = editor->GetPlotArea();
        return static_cast<int32_t>(plot.left + (plot.right - plot.left) *
                                                    ((std::log10(hertz) - Low) / (High - Low)));
    }
    // What painting changed against a shot without areas, as a box per span of columns.
    YRectangle ChangedWithin(const YBitmap& before, int32_t left, int32_t right) const
    {
        YRectangle box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
        const YRectangle& plot = editor->GetPlotArea();
        for (int32_t y = plot.top - 2; y <= plot.bottom + 2; ++y)
            for (int32_t x = left; x <= right; ++x)
                if (!(PixelAt(before, YPoint{x, y}) == At(YPoint{x, y})))
                {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                }
        return box;
    }
    YGraphEditor& Show()
    {
        YGraphEditor& e = MakePlot(300, 90, 0);
        e.AddGraph(&graphs.areas, true);
        Settle();
        LiveTest::Shot(window, before);
        return e;
    }

    yeqtest::EqualizerEffect effect;
    YEqualizerGraphs graphs;
    YBitmap before; // the plot without areas
};

TEST_F(YAreasGraphTest, RowsStackFromTheBaseAsTheRowSettingsSay)
{
    const struct
    {
        const char* name;
        bool fromTop, invert, maximize;
        int32_t usedRows; // the rows the plot's height is split into; 0 keeps the row height
        struct Area
        {
            int32_t row, height;
            uint8_t enabled;
            bool reversed;
            // The box's edges in rows from the base; -1 for an area that is not drawn.
            int32_t nearRow, farRow;
        } areas[3];
        int32_t disabledRow; // the working row of the third, never drawn
    } cases[] = {
        // Two used rows of three stretched over the plot: the lowest and the highest third.
        {"maximized",
         false,
         false,
         true,
         3,
         {{0, 1, 1, false, 0, 1}, {2, 1, 1, false, 2, 3}, {9, 4, 0, false, -1, -1}},
         9},
        // Inverting swaps the first and the two-row area.
        {"inverted",
         false,
         true,
         false,
         0,
         {{0, 1, 1, false, 2, 3}, {1, 2, 2, false, 0, 2}, {0, 16, 0, false, -1, -1}},
         -13},
        {"from the top",
         true,
         false,
         false,
         0,
         {{0, 1, 3, false, 0, 1}, {1, 1, 1, true, 1, 2}, {2, 1, 0, false, -1, -1}},
         2},
        // A disabled area counts for nothing, also when it is the lowest.
        {"maximized over the drawn",
         false,
         false,
         true,
         2,
         {{3, 1, 1, false, 0, 1}, {4, 1, 1, true, 1, 2}, {0, 2, 0, false, -1, -1}},
         -3},
    };
    const double spans[3][2] = {{30.0, 150.0}, {400.0, 2000.0}, {4000.0, 15000.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Areas().items.Clear();
        YGraphEditor& e = Show();
        Areas().fromTop = c.fromTop;
        Areas().invertRows = c.invert;
        Areas().maximizeRows = c.maximize;
        Areas().rowHeight = 7; // three scaled rows fit the plot
        for (int32_t i = 0; i < 3; ++i)
        {
            const auto& a = c.areas[i];
            Add(spans[i][a.reversed ? 1 : 0], spans[i][a.reversed ? 0 : 1], a.row, a.height,
                a.enabled);
        }
        e.Invalidate();
        Shoot();
        const YRectangle& plot = e.GetPlotArea();
        for (int32_t i = 0; i < 3; ++i)
        {
            const auto& a = c.areas[i];
            const int32_t left = Column(spans[i][0]), right = Column(spans[i][1]);
            const YRectangle changed = ChangedWithin(before, left - 3, right + 3);
            SCOPED_TRACE(i);
            if (a.nearRow < 0)
            {
                EXPECT_TRUE(changed.IsEmpty());
                continue;
            }
            EXPECT_EQ(changed.left, left);
            EXPECT_EQ(changed.right, right);
            // Edges rounded half up from a real row height.
            const double h = c.usedRows > 0 ? double(plot.bottom - plot.top) / c.usedRows
                                            : e.ScaleSizeY(Areas().rowHeight);
            const int32_t nearEdge = int32_t(std::floor(a.nearRow * h + 0.5));
            const int32_t farEdge = int32_t(std::floor(a.farRow * h + 0.5));
            if (c.fromTop)
            {
                EXPECT_EQ(changed.top, plot.top + nearEdge);
                EXPECT_EQ(changed.bottom, plot.top + farEdge);
            }
            else
            {
                EXPECT_EQ(changed.bottom, plot.bottom - nearEdge);
                EXPECT_EQ(changed.top, plot.bottom - farEdge);
            }
        }
        // Every item's working row is rewritten, drawn or not.
        EXPECT_EQ(Areas().items[2]->effectiveRow, c.disabledRow);
    }
}

TEST_F(YAreasGraphTest, TheOutlineStandsOutOfTheFillAndTheNameIsCentred)
{
    YGraphEditor& e = Show();
    Areas().maximizeRows = false;
    Areas().rowHeight = 12;
    Item& area = Add(100.0, 5000.0, 0, 1);
    area.name = YString::FromAnsi("Mid");
    e.Invalidate();
    Shoot();
    const YRectangle& plot = e.GetPlotArea();
    const int32_t left = Column(100.0), right = Column(5000.0);
    const int32_t top = plot.bottom - e.ScaleSizeY(12);
    // Graph alpha 0.5 gives 127; the area's alpha 100 gives (101 * 127) >> 8 = 50 for the
    // fill. Red 255 has the value 255, so the outline is red 75 at alpha 127.
    const YColor fill = At(YPoint{left + 3, plot.bottom - 3});
    EXPECT_NEAR(fill.red, (255 * 50 + 127) / 255, 1);
    EXPECT_NEAR(fill.blue, BlueOver(0, 50), 1);
    const YColor edge = At(YPoint{left, plot.bottom - 3});
    EXPECT_NEAR(edge.red, (75 * 127 + fill.red * 128 + 127) / 255, 1);
    EXPECT_NEAR(edge.blue, (fill.blue * 128 + 127) / 255, 1);
    EXPECT_EQ(At(YPoint{left + 3, top}), edge);

    // The name's pixels are those inside the box that differ from the fill.
    YRectangle text{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (int32_t y = top + 1; y < plot.bottom; ++y)
        for (int32_t x = left + 1; x < right; ++x)
            if (!(At(YPoint{x, y}) == fill))
            {
                text.left = std::min(text.left, x);
                text.right = std::max(text.right, x);
                text.top = std::min(text.top, y);
                text.bottom = std::max(text.bottom, y);
            }
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_NEAR(text.left + text.right, left + right, 2);
    EXPECT_NEAR(text.top + text.bottom, top + plot.bottom, 2);
    EXPECT_FALSE(ChangedWithin(before, left, right).IsEmpty());
}

TEST_F(YAreasGraphTest, AreasBehindAResponseCurveForPeople)
{
    effect.Prepare(1);
    yeqtest::SetEightBands(effect);
    YFont readable;
    LoadByPath(readable, DejaVuSansPath);
    readable.SetSize(11, 0);
    graphStyle.shown = &readable;
    YGraphEditor& e = MakePlot(540, 300, YGraphEditor::BottomLabels | YGraphEditor::LeftLabels);
    YAxisRendererFrequencyLog frequencies(Low, High);
    e.bottomRenderer = &frequencies;
    e.leftRenderer = &graphs.gainAxis;
    graphs.curve.ownColor = YColor::FromRGBA(255, 255, 0, 255);
    e.AddGraph(&graphs.curve, true);
    e.AddGraph(&graphs.areas, false);
    const struct
    {
        const char* name;
        double from, to;
        int32_t row, height;
        YColor colour;
    } areas[] = {
        {"Sub", 20.0, 60.0, 0, 1, YColor::FromRGBA(255, 0, 0, 160)},
        {"Bass", 60.0, 250.0, 0, 1, YColor::FromRGBA(255, 128, 0, 160)},
        {"Mids", 250.0, 4000.0, 1, 1, YColor::FromRGBA(0, 200, 0, 160)},
        {"Presence", 4000.0, 6000.0, 2, 1, YColor::FromRGBA(0, 128, 255, 160)},
        {"Air", 6000.0, 20000.0, 0, 3, YColor::FromRGBA(200, 0, 255, 160)},
    };
    for (const auto& a : areas)
    {
        Item& item = Add(a.from, a.to, a.row, a.height);
        item.name = YString::FromAnsi(a.name);
        item.colour = a.colour;
    }
    Areas().invertRows = true;
    Areas().alpha = 0.8;
    e.Invalidate();
    Shoot();
    // Inverted, "Presence" stands on the lowest row and "Sub" on the highest.
    const YRectangle& plot = e.GetPlotArea();
    EXPECT_GT(At(YPoint{Column(5000.0), plot.bottom - 5}).blue, 128);
    WriteArtefact(shot, "frequency areas behind a response curve.png");
    graphStyle.shown = nullptr;
}

} // namespace
