#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "analyzer/display/meters/YBarMeter.h"
#include "gui/controls/YButton.h"
#include "tests/gui/graphs/GraphEditorFixture.h"

namespace
{

constexpr YColor Red = YColor::FromRGBA(255, 0, 0, 255);
constexpr YColor Green = YColor::FromRGBA(0, 200, 0, 255);

// Half up, as the bar rounds.
int32_t Round(double v)
{
    return int32_t(std::floor(v + 0.5));
}

// One bar on the navy of the graph style (whose colours are all white) in a live window.
class YBarMeterTest : public LiveTest
{
protected:
    YBarMeterTest() : window(&graphStyle, YSize{200, 140}) {}

    YBarMeter& Make(YSize size, bool withText = false)
    {
        delete bar;
        bar = new YBarMeter(&window, YString::FromLiteral("Bar"), withText,
                            size.width > size.height, 0, 30, 12);
        bar->SetPosition(YPoint{10, 10});
        bar->StoreSize(size);
        if (!opened)
            window.Open(YPoint{100, 100});
        opened = true;
        window.UpdateDisplay();
        Settle();
        return *bar;
    }
    void Show(YBitmap& shot)
    {
        window.Invalidate();
        Settle();
        Shot(window, shot);
    }
    // The colour of row y (column x of a horizontal bar) in the middle of the bar.
    YColor At(const YBitmap& shot, int32_t along) const
    {
        const YPoint at = bar->GetPositionInWindow();
        const YSize size = bar->GetCurrentSize();
        if (size.width > size.height)
            return shot.GetColor(at.x + along, at.y + size.height / 2);
        return shot.GetColor(at.x + size.width / 2, at.y + along);
    }
    // The rows (columns) of the bar shown in the colour.
    std::set<int32_t> Lit(const YBitmap& shot, const YColor& colour) const
    {
        const YSize size = bar->GetCurrentSize();
        std::set<int32_t> lit;
        for (int32_t p = 0; p < std::max(size.width, size.height); ++p)
            if (At(shot, p) == colour)
                lit.insert(p);
        return lit;
    }
    // The rows a vertical bar of that height and segment size lights for the values.
    static std::set<int32_t> Rows(int32_t height, int32_t size, double from, double to)
    {
        const int32_t n = height / size;
        std::set<int32_t> rows;
        for (int32_t p = height - size * Round(n * to); p <= height - size * Round(n * from);
             p += size)
            if (p < height)
                rows.insert(p);
        return rows;
    }

    GraphStyle graphStyle;
    LiveWindow window;
    YBarMeter* bar = nullptr;
    bool opened = false;
};

TEST_F(YBarMeterTest, OneColourLightsTheSegmentsOfItsRange)
{
    YBarMeter& b = Make(YSize{10, 100});
    YBarMeter::RangeColor range;
    range.color = Red;
    b.GetRanges().Add(&range);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        double minimum, maximum, from, to;
        std::set<int32_t> rows;
    };
    const Case cases[] = {
        {"half", 0.0, 1.0, 0.0, 0.5, Rows(100, 2, 0.0, 0.5)},
        {"peak marker", 0.0, 1.0, 0.3, 0.3, {70}},
        {"other bounds", -60.0, 0.0, -30.0, -15.0, Rows(100, 2, 0.5, 0.75)},
        {"below the minimum", 0.0, 1.0, -0.5, -0.1, {}},
        {"above the maximum", 0.0, 1.0, 1.2, 1.5, {}},
        {"reversed", 0.0, 1.0, 0.6, 0.4, {}},
        {"clamped", 0.0, 1.0, -1.0, 2.0, Rows(100, 2, 0.0, 1.0)},
        {"empty bounds", 1.0, 1.0, 0.0, 2.0, {}},
        {"reversed bounds", 1.0, 0.0, 0.2, 0.8, {}},
        {"bound not a number", 0.0, nan, 0.2, 0.8, {}},
        {"infinite bound", -std::numeric_limits<double>::infinity(), 0.0, -1.0, 0.0, {}},
    };
    for (const Case& c : cases)
    {
        b.minimum = c.minimum;
        b.maximum = c.maximum;
        range.SetFrom(c.from);
        range.SetTo(c.to);
        YBitmap shot;
        Show(shot);
        EXPECT_EQ(Lit(shot, Red), c.rows) << c.name;
    }
    // "half" lights up to row bottom - 50 of its 50 segments.
    EXPECT_EQ(*Rows(100, 2, 0.0, 0.5).begin(), 50);
    // A disabled range is neither latched nor drawn.
    b.minimum = 0.0;
    b.maximum = 1.0;
    range.SetFrom(0.0);
    range.SetTo(1.0);
    range.enabled = false;
    YBitmap shot;
    Show(shot);
    EXPECT_TRUE(Lit(shot, Red).empty());
    EXPECT_EQ(range.latchedTo, 0.0);
}

TEST_F(YBarMeterTest, TwoColoursSplitAndTheUnlitBarStaysFaint)
{
    YBarMeter& b = Make(YSize{10, 100});
    YBarMeter::Range2Colors range;
    range.lowerColor = Red;
    range.upperColor = Green;
    range.SetFrom(0.0);
    range.SetTo(0.8);
    b.GetRanges().Add(&range);
    YBitmap shot;
    Show(shot);
    std::set<int32_t> lower = Rows(100, 2, 0.0, 0.5), upper = Rows(100, 2, 0.5, 0.8);
    // The split's segment is drawn in both, the upper colour last.
    lower.erase(50);
    EXPECT_EQ(Lit(shot, Red), lower);
    EXPECT_EQ(Lit(shot, Green), upper);
    // Unlit segments: the style's colour 1 (white) at one eighth alpha over the navy, the
    // gaps between segments navy.
    const double a = double((255 + 1) >> 3) / 255.0;
    const YColor faint = At(shot, 10);
    EXPECT_NEAR(faint.red, 255.0 * a, 1.0);
    EXPECT_NEAR(faint.blue, 255.0 * a + 64.0 * (1.0 - a), 1.0);
    EXPECT_EQ(At(shot, 11), Background);
    // Below its split only the lower colour shows.
    range.SetTo(0.3);
    Show(shot);
    EXPECT_EQ(Lit(shot, Red), Rows(100, 2, 0.0, 0.3));
    EXPECT_TRUE(Lit(shot, Green).empty());
}

TEST_F(YBarMeterTest, SegmentsTakeTheirFormFromTheirSize)
{
    EXPECT_EQ(YBarMeter::ShadeColor(YColor::FromRGBA(0, 0, 0, 255)),
              YColor::FromRGBA(64, 64, 64, 255));
    EXPECT_EQ(YBarMeter::ShadeColor(YColor::FromRGBA(200, 100, 0, 128)),
              YColor::FromRGBA(136, 68, 0, 128));
    EXPECT_EQ(YBarMeter::ShadeColor(YColor::FromRGBA(0, 100, 50, 255)),
              YColor::FromRGBA(0, 164, 82, 255));
    const YColor shade = YBarMeter::ShadeColor(Red);

    YBarMeter& b = Make(YSize{10, 100});
    YBarMeter::RangeColor range;
    range.color = Red;
    range.SetFrom(0.0);
    range.SetTo(1.0);
    b.GetRanges().Add(&range);
    YBitmap shot;
    // Size 4: rows p - 2 shaded, p - 1 in the colour, p shaded, one row free.
    b.segmentSize = 4;
    Show(shot);
    for (int32_t p = 4; p < 100; p += 4)
    {
        EXPECT_EQ(At(shot, p - 3), Background) << p;
        EXPECT_EQ(At(shot, p - 2), shade) << p;
        EXPECT_EQ(At(shot, p - 1), Red) << p;
        EXPECT_EQ(At(shot, p), shade) << p;
    }
    // Size 3: a block of two rows graded from the colour towards its shade, one row free.
    b.segmentSize = 3;
    Show(shot);
    for (int32_t p = 100 - 3 * 33; p < 100; p += 3)
    {
        EXPECT_EQ(At(shot, p - 2), Background) << p;
        const YColor top = At(shot, p - 1), bottom = At(shot, p);
        EXPECT_GT(top.red, bottom.red) << p;
        EXPECT_NEAR(bottom.red, shade.red, 4) << p;
        EXPECT_EQ(top.green + top.blue + bottom.green + bottom.blue, 0) << p;
    }
    // A size below 1 counts as 1 and paints in finite time.
    b.segmentSize = 0;
    Show(shot);
    b.segmentSize = -3;
    Show(shot);

    // A horizontal bar grows to the right, one column per segment of size 2.
    YBarMeter& h = Make(YSize{100, 10});
    h.GetRanges().Add(&range);
    range.SetTo(0.25);
    Show(shot);
    std::set<int32_t> columns;
    for (int32_t x = 0; x <= 2 * Round(50 * 0.25); x += 2)
        columns.insert(x);
    EXPECT_EQ(Lit(shot, Red), columns);
}

TEST_F(YBarMeterTest, ClickingTheTextNotifies)
{
    struct Notes : YEventTarget
    {
        void Note(const YOnNotifyParams&) { ++count; }
        int32_t count = 0;
    } notes;
    YBarMeter& b = Make(YSize{30, 100}, true);
    b.onNotify.AddHandler(&notes, &Notes::Note);
    YButton* text = b.GetTextControl();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetControlType(), YControlTypeNoBackground);
    // The text takes the bottom strip; the bar's segments stay above it.
    const YRectangle area = b.GetBarRectangle();
    EXPECT_EQ(area.bottom, text->GetPosition().y);
    EXPECT_GE(text->GetCurrentSize().height, 12);
    const YPoint at = text->GetPositionInWindow();
    const YSize size = text->GetCurrentSize();
    backend->MouseMove(YPoint{100 + at.x + size.width / 2, 100 + at.y + size.height / 2});
    Settle();
    backend->ButtonDown(ywin::Button::Left);
    backend->ButtonUp(ywin::Button::Left);
    SettleAndDispatch();
    EXPECT_EQ(notes.count, 1);
    int32_t w = 0, h = 0;
    b.GetMinimalSize(w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(b.GetResizeFlags(), 3);
    EXPECT_FALSE(b.Flags().TabStop());
}

} // namespace
