/*
 * Tests the labels that axis renderers make and the pixel layout they are given. The first group
 * fills a renderer through SetRange or its constructor and compares texts and positions, where a
 * position is a fraction of the axis from 0 to 1. The second group passes such lists to
 * LayoutLabels, which sorts them into labels with pixel rectangles and grid lines in a
 * YAxisLabelList, and checks gaps, anchoring and dropped labels. The last test draws an axis on a
 * bitmap and reads pixels back. Glyph size in the layout tests comes from GraphResourceDrawer, so
 * their expected rectangles rest on its fixed character width.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "gui/graphs/YAxisRenderer.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/graphs/GraphTestSupport.h"

namespace
{
// One label as a test expects it: the text, and the place as a fraction of the axis, 0 at its
// start and 1 at its end.
struct Expected
{
    std::string text;
    double position;
};

// The count is asserted first so that the loop can't index past the renderer's labels. A failed
// ASSERT leaves this helper alone; the calling test runs on. The index streamed after each check
// names the label that differs.
void ExpectLabels(const YAxisRendererList& renderer, const std::vector<Expected>& expected)
{
    ASSERT_EQ(renderer.labels.Count(), int32_t(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(Ascii(renderer.labels[int32_t(i)]->content.GetText()), expected[i].text) << i;
        EXPECT_NEAR(renderer.labels[int32_t(i)]->position, expected[i].position, 1e-12) << i;
    }
}

// Fraction of the way from 20 Hz to 20 kHz on a logarithmic axis. The span is three decades, so
// 200 Hz, one decade up, gives 1/3 and 2000 Hz gives 2/3.
double FrequencyPosition(double hertz)
{
    return (std::log10(hertz) - std::log10(20.0)) / (std::log10(20000.0) - std::log10(20.0));
}

TEST(AxisRendererLabels, DecibelScalesFollowTheirFormulas)
{
    YAxisRendererVolumedBValues values;
    values.SetRange(-25, 24, 6, true);
    std::vector<Expected> expected;
    // The range starts at -25, which is no multiple of 6, so the first label is -24 at 1/49 and
    // not at 0. The last, 24, falls on 49/49 = 1. Labels stand on multiples of the step, not on
    // start plus n steps.
    for (int d = -24; d <= 24; d += 6)
        expected.push_back({std::to_string(d) + " dB", (d + 25.0) / 49.0});
    ExpectLabels(values, expected);

    values.SetRange(-20, 0, 5, true);
    ExpectLabels(values,
                 {{"-20 dB", 0}, {"-15 dB", 0.25}, {"-10 dB", 0.5}, {"-5 dB", 0.75}, {"0 dB", 1}});
    // The last argument chooses the unit: with false the texts are bare numbers.
    values.SetRange(-20, 0, 10, false);
    ExpectLabels(values, {{"-20", 0}, {"-10", 0.5}, {"0", 1}});
    // Both ends on one whole number: the one label stands at the end.
    values.SetRange(3.2, 2.8, 1, true);
    ExpectLabels(values, {{"3 dB", 1.0}});

    // Here a position is the square root of the amplitude: -120 dB is an amplitude of 1e-6 and
    // stands at 0.001, -6 dB stands near 0.708 and 0 dB at 1. No finite decibel value reaches
    // position 0, so that place has a text of its own.
    YAxisRendererVolumedB amplitude(0);
    expected = {{"silence", 0.0}};
    for (int d = -120; d <= 0; d += 6)
        expected.push_back({std::to_string(d) + " dB", std::sqrt(std::pow(10.0, d / 20.0))});
    ExpectLabels(amplitude, expected);
    // With a top of 12 dB the highest label still stands at 1, so positions are relative to the
    // chosen top and not to 0 dB.
    YAxisRendererVolumedB raised(12);
    EXPECT_NEAR(raised.labels[raised.labels.Count() - 1]->position, 1.0, 1e-12);
    EXPECT_EQ(Ascii(raised.labels[raised.labels.Count() - 1]->content.GetText()), "12 dB");
}

TEST(AxisRendererLabels, IntegersPercentsAndFrequencies)
{
    YAxisRendererIntegers integers;
    integers.SetRange(-12, 12, 6);
    ExpectLabels(integers, {{"-12", 0}, {"-6", 0.25}, {"0", 0.5}, {"6", 0.75}, {"12", 1}});
    YAxisRendererPercents percents;
    percents.SetRange(0, 100, 50);
    ExpectLabels(percents, {{"0%", 0}, {"50%", 0.5}, {"100%", 1}});

    // The constructor takes the ends as base-10 logarithms, not as hertz.
    YAxisRendererFrequencyLog frequencies(std::log10(20.0), std::log10(20000.0));
    const std::pair<double, const char*> table[] = {
        {20, "20"},   {50, "50"},   {100, "100"}, {200, "200"},   {500, "500"},
        {1000, "1k"}, {2000, "2k"}, {5000, "5k"}, {10000, "10k"}, {20000, "20k"}};
    std::vector<Expected> expected;
    for (const auto& [hertz, text] : table)
        expected.push_back({text, FrequencyPosition(hertz)});
    ExpectLabels(frequencies, expected);
    // 30 and 40 Hz under "20", 60 to 90 under "50", none under "100".
    const std::vector<double> under20 = frequencies.labels[0]->furtherValues;
    // Asserted, because the next two lines index the vector and would read past its end if it were
    // shorter.
    ASSERT_EQ(under20.size(), 2u);
    EXPECT_NEAR(under20[0], FrequencyPosition(30), 1e-12);
    EXPECT_NEAR(under20[1], FrequencyPosition(40), 1e-12);
    ASSERT_EQ(frequencies.labels[1]->furtherValues.size(), 4u);
    // Index 3 is the last of 60, 70, 80 and 90 Hz.
    EXPECT_NEAR(frequencies.labels[1]->furtherValues[3], FrequencyPosition(90), 1e-12);
    EXPECT_TRUE(frequencies.labels[2]->furtherValues.empty());

    // A part of the range holds only its own labels.
    YAxisRendererFrequencyLog part(std::log10(100.0), std::log10(1000.0));
    // The range is one decade, so a position is log10(hertz / 100): 200 Hz stands at about 0.301
    // and 500 Hz at about 0.699.
    ExpectLabels(part, {{"100", 0}, {"200", std::log10(2.0)}, {"500", std::log10(5.0)}, {"1k", 1}});
}

// Degenerate input must give a finite list with usable positions. A range of no width would divide
// by zero, a step of 0 would never advance, and a huge range would fill memory, hence the cap at
// MaximalLabelCount.
TEST(AxisRendererLabels, StepsAndRangesThatWouldNeverEndOrHaveNoPosition)
{
    YAxisRendererIntegers integers;
    integers.SetRange(0, 3, 0); // a step below 1 counts as 1
    ExpectLabels(integers, {{"0", 0}, {"1", 1.0 / 3}, {"2", 2.0 / 3}, {"3", 1}});
    integers.SetRange(5, 5, 1);
    ExpectLabels(integers, {{"5", 0}});
    // A reversed range is treated like an empty one: the start value alone, at position 0.
    integers.SetRange(7, -7, 1);
    ExpectLabels(integers, {{"7", 0}});
    integers.SetRange(-1000000000, 1000000000, 1);
    EXPECT_EQ(integers.labels.Count(), YAxisRenderer::MaximalLabelCount);
    YAxisRendererVolumedBValues values;
    values.SetRange(-10, 10, -3, true);
    // A negative step counts as 1 as well: -10 to 10 in ones makes 21 labels.
    EXPECT_EQ(values.labels.Count(), 21);
    // A NaN end has no position for any label, so the list stays empty.
    values.SetRange(std::nan(""), 10, 1, true);
    EXPECT_EQ(values.labels.Count(), 0);
    YAxisRendererPercents percents;
    percents.SetRange(0, 2000000000, 1);
    EXPECT_EQ(percents.labels.Count(), YAxisRenderer::MaximalLabelCount);
}

// Labels of the texts at the positions.
void Fill(YAxisRendererList& renderer, const std::vector<Expected>& labels)
{
    // The tests refill one renderer several times; without this the labels of the previous fill
    // would stay in the list.
    renderer.Clear();
    for (const Expected& label : labels)
        renderer.AddLabel(YString::FromAnsi(label.text.c_str()), label.position);
}

// Keeps the order of the layout, so comparing the result checks the order of the labels as well as
// which ones survived.
std::vector<std::string> TextsOf(const YAxisLabelList& layout)
{
    std::vector<std::string> texts;
    for (const YAxisRendererLabel* label : layout.labels)
        texts.push_back(Ascii(label->content.GetText()));
    return texts;
}

TEST(AxisRendererLayout, EndsAnchoredMiddleCentredAndCrowdedLabelsLoseFromTheLowEnd)
{
    GraphResourceDrawer drawer; // 5 pixels a character
    YAxisRendererList renderer;
    Fill(renderer, {{"aaaa", 0}, {"bbbb", 0.5}, {"cccc", 1}});
    YAxisLabelList layout;
    // The last three arguments are the smallest gap in pixels between two labels and the visible
    // part of the axis, here all of it from 0 to 1.
    renderer.LayoutLabels(drawer, YRectangle{0, 30, 400, 45}, YAxisRenderer::Horizontal, layout, 10,
                          0, 1);
    ASSERT_EQ(TextsOf(layout), (std::vector<std::string>{"aaaa", "bbbb", "cccc"}));
    // Rectangles include both edges: four characters of 5 pixels fill columns 0 to 19. The middle
    // label is centred on pixel 200 and takes 190 to 209, and the last one ends on the band's
    // right edge, 381 to 400.
    EXPECT_EQ(layout.labels[0]->rectangle, (YRectangle{0, 30, 19, 45}));
    EXPECT_EQ(layout.labels[1]->rectangle, (YRectangle{190, 30, 209, 45}));
    EXPECT_EQ(layout.labels[2]->rectangle, (YRectangle{381, 30, 400, 45}));

    // On 40 pixels the 20-pixel labels crowd: the anchored ends stay, the middle one goes.
    renderer.LayoutLabels(drawer, YRectangle{0, 0, 40, 10}, YAxisRenderer::Horizontal, layout, 2, 0,
                          1);
    EXPECT_EQ(TextsOf(layout), (std::vector<std::string>{"aaaa", "cccc"}));

    // The walk goes from the high end: of labels 8 pixels apart, every other one
    // survives from the top down.
    Fill(renderer, {{"x", 0.1}, {"x", 0.2}, {"x", 0.3}, {"x", 0.4}, {"x", 0.5}});
    // The ticks stand at 8, 16, 24, 32 and 40. Labels 5 pixels wide leave 3 free pixels between
    // neighbours, below the gap of 4, but 11 between every second one.
    renderer.LayoutLabels(drawer, YRectangle{0, 0, 80, 10}, YAxisRenderer::Horizontal, layout, 4, 0,
                          1);
    ASSERT_EQ(layout.labels.size(), 3u);
    // The surviving labels are listed from low to high although the walk runs the other way.
    EXPECT_DOUBLE_EQ(layout.labels[0]->position, 0.1);
    EXPECT_DOUBLE_EQ(layout.labels[1]->position, 0.3);
    EXPECT_DOUBLE_EQ(layout.labels[2]->position, 0.5);
    // The dropped ones make the grid.
    ASSERT_EQ(layout.gridLines.size(), 2u);
    // Grid lines keep the order of the walk, so the higher position comes first. Its pixel is 0.4
    // * 80 = 32.
    EXPECT_DOUBLE_EQ(layout.gridLines[0].position, 0.4);
    EXPECT_DOUBLE_EQ(layout.gridLines[1].position, 0.2);
    EXPECT_DOUBLE_EQ(layout.gridLines[0].pixel, 32.0);

    // A vertical axis grows upward from the rectangle's bottom.
    Fill(renderer, {{"aaaa", 0}, {"bbbb", 0.5}, {"cccc", 1}});
    renderer.LayoutLabels(drawer, YRectangle{0, 100, 30, 300}, YAxisRenderer::Vertical, layout, 10,
                          0, 1);
    ASSERT_EQ(layout.labels.size(), 3u);
    // Vertical labels are 10 pixels high and take the full width of the band, whatever the length
    // of their text. Offsets count from the bottom: the middle label covers offsets 95 to 104,
    // which are rows 300 - 104 = 196 to 300 - 95 = 205.
    EXPECT_EQ(layout.labels[0]->rectangle, (YRectangle{0, 291, 30, 300}));
    EXPECT_DOUBLE_EQ(layout.labels[1]->pixel, 200.0);
    EXPECT_EQ(layout.labels[1]->rectangle, (YRectangle{0, 196, 30, 205}));
    EXPECT_EQ(layout.labels[2]->rectangle, (YRectangle{0, 100, 30, 109}));
}

// The labels at the ends stand wholly inside the axis, off their ticks: the label beside one
// moves clear of it where it then fits between its neighbours and still covers its tick, and
// goes only where it does not fit (10-pixel labels, the graph editor's gap of 10).
TEST(AxisRendererLayout, ALabelBesideAnEndMovesClearOfItWhereItFits)
{
    GraphResourceDrawer drawer;
    YAxisRendererPercents percents;
    percents.SetRange(0, 100, 20);
    const std::vector<std::string> all = {"0%", "20%", "40%", "60%", "80%", "100%"};
    const struct
    {
        const char* name;
        int32_t orientation;
        int32_t length;
        std::vector<std::string> shown;
    } cases[] = {
        // 20% centred on its tick at 24 would reach 19, into the gap above 0% (0 .. 9): it
        // stands at 20 .. 29, clear of both neighbours.
        {"vertical, room beside the end", YAxisRenderer::Vertical, 120, all},
        // 40% stands at 37 .. 46: 20% moved to 20 .. 29 would be within 10 of it. 80% moves
        // off 100% to 76 .. 85, and 60% (58 .. 67), beside no end, keeps to its tick and goes.
        {"vertical, no room", YAxisRenderer::Vertical, 105, {"0%", "40%", "80%", "100%"}},
        {"vertical, room for all centred", YAxisRenderer::Vertical, 200, all},
        // Across, "100%" is 20 pixels wide: 80% moves off it, toward 60%.
        {"horizontal, room beside the end", YAxisRenderer::Horizontal, 200, all},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool horizontal = c.orientation == YAxisRenderer::Horizontal;
        const YRectangle band =
            horizontal ? YRectangle{0, 0, c.length, 10} : YRectangle{0, 0, 30, c.length};
        YAxisLabelList layout;
        percents.LayoutLabels(drawer, band, c.orientation, layout, 10, 0, 1);
        // Not an ASSERT, so the geometry below is still checked when the texts differ; the loop
        // bound comes from the layout itself.
        EXPECT_EQ(TextsOf(layout), c.shown);
        for (size_t i = 0; i < layout.labels.size(); ++i)
        {
            const YAxisRendererLabel& label = *layout.labels[i];
            const YRectangle& r = label.rectangle;
            // Each label covers its tick and keeps the gap to the one before.
            if (horizontal)
            {
                EXPECT_LE(r.left, label.pixel) << label.position;
                EXPECT_GE(r.right, label.pixel) << label.position;
                if (i > 0)
                {
                    // Both edges belong to a rectangle, so the free pixels between two are the
                    // difference less 1: from 9 to 20 there are 10.
                    EXPECT_GE(r.left - layout.labels[i - 1]->rectangle.right - 1, 10);
                }
            }
            else
            {
                EXPECT_LE(r.top, label.pixel) << label.position;
                EXPECT_GE(r.bottom, label.pixel) << label.position;
                if (i > 0)
                {
                    // Labels run from low to high positions while rows grow downward, so the
                    // previous label is the lower one on screen and its top faces this one's
                    // bottom.
                    EXPECT_GE(layout.labels[i - 1]->rectangle.top - r.bottom - 1, 10);
                }
            }
        }
    }
}

TEST(AxisRendererLayout, TheFrequencyGridStandsAtTheFurtherValuesOrAtTheDroppedLabels)
{
    GraphResourceDrawer drawer;
    YAxisRendererFrequencyLog frequencies(std::log10(20.0), std::log10(20000.0));
    YAxisLabelList layout;
    // Wide enough for every label.
    frequencies.LayoutLabels(drawer, YRectangle{0, 0, 3000, 10}, YAxisRenderer::Horizontal, layout,
                             10, 0, 1);
    ASSERT_EQ(layout.labels.size(), 10u);
    std::vector<double> hertz;
    // Turns a position back into hertz: the axis starts at log10(20) and spans 3 decades.
    for (const YAxisLabelList::GridLine& line : layout.gridLines)
        hertz.push_back(std::pow(10.0, std::log10(20.0) + line.position * 3.0));
    // Grid lines aren't promised in order of frequency, so they are sorted before the comparison
    // by index.
    std::sort(hertz.begin(), hertz.end());
    std::vector<double> expected;
    for (double decade : {1.0, 10.0, 100.0})
    {
        for (double f : {30.0, 40.0, 60.0, 70.0, 80.0, 90.0})
            expected.push_back(f * decade);
    }
    expected.erase(
        std::remove_if(expected.begin(), expected.end(), [](double f) { return f > 20000; }),
        expected.end());
    ASSERT_EQ(hertz.size(), expected.size());
    // The tolerance is relative because raising 10 to the position scales a small position error
    // by the frequency itself.
    for (size_t i = 0; i < hertz.size(); ++i)
        EXPECT_NEAR(hertz[i], expected[i], 1e-6 * expected[i]);
    // The label at 100 Hz has no further values, so no line may appear half way to 200 Hz.
    EXPECT_EQ(
        std::count_if(hertz.begin(), hertz.end(), [](double f) { return std::fabs(f - 150) < 1; }),
        0);

    // Narrow: labels drop, and only their places carry grid lines.
    frequencies.LayoutLabels(drawer, YRectangle{0, 0, 200, 10}, YAxisRenderer::Horizontal, layout,
                             10, 0, 1);
    // Guards the unsigned subtraction below and makes sure that labels really were dropped, since
    // with all ten shown the grid would stand at the further values instead.
    ASSERT_LT(layout.labels.size(), 10u);
    const size_t dropped = 10u - layout.labels.size();
    ASSERT_EQ(layout.gridLines.size(), dropped);
    for (const YAxisLabelList::GridLine& line : layout.gridLines)
    {
        // Exact comparison of doubles works because a grid line takes over the position of its
        // label unchanged.
        const bool isLabelPosition = std::any_of(
            frequencies.labels.begin(), frequencies.labels.end(),
            [&](const YAxisRendererLabel* label) { return label->position == line.position; });
        EXPECT_TRUE(isLabelPosition);
    }
}

TEST(AxisRendererLayout, VisibleLabelsNeverOverlapAndKeepTheGap)
{
    GraphResourceDrawer drawer;
    // A fixed seed makes a failing round repeatable with the same standard library. The engine's
    // sequence is fixed by the standard, but the results of uniform_real_distribution may differ
    // between libraries.
    std::mt19937 random(75);
    for (int round = 0; round < 300; ++round)
    {
        YAxisRendererList renderer;
        const int count = 1 + int(random() % 30);
        std::vector<double> positions;
        for (int i = 0; i < count; ++i)
            positions.push_back(std::uniform_real_distribution<double>(0, 1)(random));
        // Labels exactly at the ends are anchored inside the axis instead of centred, so they are
        // mixed in at random; a random position would hardly ever hit 0 or 1.
        if (random() % 2)
            positions.push_back(0.0);
        if (random() % 2)
            positions.push_back(1.0);
        std::sort(positions.begin(), positions.end());
        // Texts of 1 to 6 characters, added in ascending order of position.
        for (double p : positions)
            renderer.AddLabel(YString::FromAnsi(std::string(1 + random() % 6, 'w').c_str()), p);
        const bool horizontal = random() % 2;
        const int32_t length = 20 + int32_t(random() % 600);
        const int32_t gap = int32_t(random() % 15);
        // About half the rounds show the whole axis, the others a window 0.05 to 0.5 wide. A start
        // below 0.5 keeps the end of that window below 1.
        const double start =
            random() % 2 ? 0.0 : std::uniform_real_distribution<double>(0, 0.5)(random);
        const double end =
            start == 0.0 ? 1.0 : start + std::uniform_real_distribution<double>(0.05, 0.5)(random);
        YAxisLabelList layout;
        renderer.LayoutLabels(drawer, YRectangle{3, 7, 3 + length, 7 + length},
                              horizontal ? YAxisRenderer::Horizontal : YAxisRenderer::Vertical,
                              layout, gap, start, end);
        for (size_t i = 1; i < layout.labels.size(); ++i)
        {
            const YRectangle& a = layout.labels[i - 1]->rectangle;
            const YRectangle& b = layout.labels[i]->rectangle;
            // Equal positions are allowed, since random values may coincide.
            ASSERT_LE(layout.labels[i - 1]->position, layout.labels[i]->position);
            if (horizontal)
                ASSERT_GE(b.left - a.right - 1, gap) << "round " << round;
            else
                ASSERT_GE(a.top - b.bottom - 1, gap) << "round " << round;
        }
    }
}

TEST(StaticAxis, AVerticalAxisPutsItsTicksAtTheRightEdgeAndItsTextsAgainstThem)
{
    GraphCanvas canvas(YSize{60, 120});
    YAxisRendererIntegers integers;
    integers.SetRange(0, 2, 1);
    YAxisOptions options; // side false, ticks 2 long
    YAxisRenderer::Draw(integers, canvas.drawer, YRectangle{0, 0, 59, 119}, YAxisRenderer::Vertical,
                        options);
    // Ticks of colour 1 at half alpha at rows 119 - p, truncated, for p = 0, 59.5, 119.
    for (int32_t row : {119, 59, 0})
    {
        // Half of 255 is 127.5, so the tolerance of 1 admits rounding either way.
        EXPECT_NEAR(canvas.At(59, row).red, 128, 1) << row;
    }
    // Where no glyph stands over them, the ticks are two pixels long.
    for (int32_t row : {119, 0})
    {
        EXPECT_NEAR(canvas.At(58, row).red, 128, 1) << row;
        EXPECT_TRUE(canvas.IsBlack(57, row)) << row;
    }
    // Right-aligned texts: one 5-pixel character ends at the right edge, nothing at the left.
    int32_t leftmostLit = 60;
    // Stops at column 56 to keep the ticks in columns 58 and 59 out of the search for text.
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 57; ++x)
            if (!canvas.IsBlack(x, y))
                leftmostLit = std::min(leftmostLit, x);
    EXPECT_GE(leftmostLit, 50);
    WriteArtefact(canvas.bitmap, "static-axis-vertical.png");
}
} // namespace
