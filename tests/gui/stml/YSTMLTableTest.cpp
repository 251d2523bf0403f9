#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/gui/stml/STMLTestSupport.h"

namespace
{
using Calls = std::vector<std::string>;

const YSTMLTableRow& FirstRow(const YSTML& document)
{
    return dynamic_cast<const YSTMLTableRow&>(*document.items[0]);
}

std::vector<int32_t> CellWidths(const YSTMLTableRow& row)
{
    std::vector<int32_t> widths;
    for (const YSTMLTableCell* cell : row.cells)
        widths.push_back(cell->width);
    return widths;
}

// The cells' widths after a layout at the width; the text cell "abc" of the
// autosized case is 18 wide in the normal font.
TEST(YSTMLTable, RowsShareTheirWidthAmongTheCells)
{
    struct Case
    {
        const char* name;
        const char* markup;
        int32_t width;
        int32_t scale;
        std::vector<int32_t> widths;
    };
    const Case cases[] = {
        {"two cells without a width share equally", "<tr><td><td>", 100, 1, {50, 50}},
        {"three: the last takes the rest", "<tr><td><td><td>", 100, 1, {33, 33, 34}},
        {"a given percentage and two shares", "<tr><td width=30%><td><td>", 100, 1, {30, 35, 35}},
        {"given percentages above 100 leave the others nothing",
         "<tr><td width=80%><td width=70%><td>",
         100,
         1,
         {80, 70, 0}},
        {"autosize: the content's width and the frame twice",
         "<tr><td autosize=1>abc<td>",
         100,
         1,
         {26, 74}},
        {"a named width and the frame, whatever the row's width",
         "<tr><td width=MaxStdIconSizeX><td>",
         50,
         1,
         {20, 30}},
        {"pixel widths scale", "<tr><td width=10><td>", 100, 2, {24, 76}},
        {"the row's frame and the cell spaces come off first",
         "<tr padding=1 border=1 cellspaces=4><td><td>",
         100,
         1,
         {46, 46}},
    };
    for (const Case& c : cases)
    {
        auto document = Parsed(c.markup);
        RecordingDrawer drawer;
        drawer.scale = c.scale;
        YSTMLContext context = ContextOf(document.get(), drawer);
        document->Layout(context, c.width, 100);
        EXPECT_EQ(CellWidths(FirstRow(*document)), c.widths) << c.name;
    }
}

// A row stays open until its closing element, also across texts: a cell a
// later text adds joins the sharing at the next layout.
TEST(YSTMLTable, CellAddedAfterMeasuringJoinsTheSharing)
{
    YSTML document;
    document.SetText("<tr><td><td>");
    RecordingDrawer drawer;
    document.Layout(ContextOf(&document, drawer), 100, 100);
    EXPECT_EQ(CellWidths(FirstRow(document)), (std::vector<int32_t>{50, 50}));
    document.SetText("<td>");
    document.Layout(ContextOf(&document, drawer), 100, 100);
    EXPECT_EQ(CellWidths(FirstRow(document)), (std::vector<int32_t>{33, 33, 34}));
}

// A cell holding the letter "a" is 14 high (10 and padding 2 twice).
TEST(YSTMLTable, RowHeights)
{
    struct Case
    {
        const char* name;
        const char* markup;
        int32_t available;
        int32_t height;
    };
    const Case cases[] = {
        {"as high as the cells", "<tr><td>a", 200, 14},
        {"a percentage of the available height", "<tr height=100%><td>a", 200, 200},
        {"pixels", "<tr height=40><td>a", 200, 40},
        {"pixels, at most the available height", "<tr height=40><td>a", 30, 30},
        {"never below the cells", "<tr height=5><td>a", 200, 14},
        {"a named height", "<tr height=MaxStdIconSizeX><td>a", 200, 16},
        {"the row's frame", "<tr padding=3 border=1><td>a", 200, 22},
    };
    for (const Case& c : cases)
    {
        auto document = Parsed(c.markup);
        RecordingDrawer drawer;
        YSTMLContext context = ContextOf(document.get(), drawer);
        EXPECT_EQ(document->items[0]->Layout(context, 100, c.available), c.height) << c.name;
    }
}

// Items after a row that the container has no room for are laid out below
// it: the row, given a negative height, is as high as its cells' frames.
TEST(YSTMLTable, RowBelowAFullContainerKeepsAHeight)
{
    auto document = Parsed("<left>a<p>b<tr><td>c</td></tr><p>d");
    RecordingDrawer drawer;
    YSTMLContext context = ContextOf(document.get(), drawer);
    EXPECT_EQ(document->Layout(context, 100, 15), 15);
    EXPECT_EQ(document->items[2]->height, 4);
    document->Draw(context, YRectangle{0, 0, 99, 14}, false);
    EXPECT_EQ(drawer.calls, (Calls{"text a 0,0 000000FF", "text b 0,10 000000FF",
                                   "text c 2,22 000000FF", "text d 0,24 000000FF"}));
}

// At 40 each cell is 20 wide: "ab cd" and "efgh" take two lines of 12 in 16,
// so each cell uses 16 and would need 32 of the row for its 50 percent.
TEST(YSTMLTable, RowMeasuresForAWidth)
{
    auto document = Parsed("<tr><td>ab cd<td>efgh");
    RecordingDrawer drawer;
    YSTMLContext context = ContextOf(document.get(), drawer);
    const YSTMLItem& row = *document->items[0];
    int32_t used = 0;
    EXPECT_EQ(row.GetHeightForWidth(context, 40, used), 24);
    EXPECT_EQ(used, 32);
    // "efgh" (24) in a cell of padding 2 needs 28, twice that for 50 percent.
    EXPECT_EQ(row.GetMinimalWidth(context), 56);
    EXPECT_EQ(row.GetMinimalHeight(context), 14);

    auto fixed = Parsed("<tr height=40><td>ab");
    YSTMLContext fixedContext = ContextOf(fixed.get(), drawer);
    EXPECT_EQ(fixed->items[0]->GetHeightForWidth(fixedContext, 300, used), 40);
    EXPECT_EQ(used, 16);
    EXPECT_EQ(fixed->items[0]->GetMinimalHeight(fixedContext), 40);
}

// Two paragraphs of 10 in a cell of padding 2 in a row 50 high: the content
// (20) is placed in the inner 46 rows from 2 to 47.
TEST(YSTMLTable, CellsPlaceTheirContentVertically)
{
    struct Case
    {
        const char* valign;
        Calls calls;
    };
    const Case cases[] = {
        {"top", {"text a 2,2 000000FF", "text b 2,12 000000FF"}},
        {"center", {"text a 2,15 000000FF", "text b 2,25 000000FF"}},
        {"bottom", {"text a 2,28 000000FF", "text b 2,38 000000FF"}},
    };
    for (const Case& c : cases)
    {
        std::string markup = std::string("<tr height=50><td valign=") + c.valign + "><p>a<p>b";
        auto document = Parsed(markup.c_str());
        RecordingDrawer drawer;
        document->DrawInRectangle(drawer, YRectangle{0, 0, 99, 99}, false, -1, YColor{});
        EXPECT_EQ(drawer.calls, c.calls) << c.valign;
    }
}

// Border lines in the text colour at the border alpha, nested, and the cells
// inside border and padding; a cell's own border and fill inside its frame.
TEST(YSTMLTable, BordersAndCellBackgrounds)
{
    struct Case
    {
        const char* name;
        const char* markup;
        Calls calls;
    };
    const Case cases[] = {
        {"a row's border",
         "<tr border=2 borderalpha=80 padding=1><td>a",
         {"frame 0,0,99,19 00000080", "frame 1,1,98,18 00000080", "text a 5,5 000000FF"}},
        {"a cell's border and fill",
         "<tr><td border=1 fill=FFFFFF width=30>a",
         {"frame 0,0,35,15 000000FF", "gradient 1,1,34,7 FFFFFFFF>EFEFEFFF",
          "gradient 1,8,34,14 EFEFEFFF>FFFFFFFF", "text a 3,3 000000FF"}},
        {"an inverted cell draws its content inverted",
         "<tr><td invert=1 width=30>a",
         {"gradient 0,0,33,6 000000FF>101010FF", "gradient 0,7,33,13 101010FF>000000FF",
          "text a 2,2 FFFFFFFF"}},
        {"a list item: the bullet centred in its autosized cell, the text beside it",
         "<li>a",
         {"image 2,4,7,9 6x6 255", "text a 16,2 000000FF"}},
    };
    for (const Case& c : cases)
    {
        auto document = Parsed(c.markup);
        RecordingDrawer drawer;
        document->DrawInRectangle(drawer, YRectangle{0, 0, 99, 99}, false, -1, YColor{});
        EXPECT_EQ(drawer.calls, c.calls) << c.name;
    }
}

// Cells nested as deep as a text may nest them, each autosized: a row asks
// its autosized cells for their natural widths whenever it shares its
// width, so without measurements kept for the pass each level would double
// the work of the one below.
TEST(YSTMLTable, DeeplyNestedAutosizedCellsLayOutAndDraw)
{
    std::string markup;
    for (int32_t i = 0; i < YSTML::MaximalRowDepth; ++i)
        markup += i % 2 == 0 ? "<tr><td autosize=1>" : "<tr><td autosize=1 padding=0><td>";
    markup += "x";
    auto document = Parsed(markup.c_str());
    RecordingDrawer drawer;
    document->DrawInRectangle(drawer, YRectangle{0, 0, 399, 299}, false, -1, YColor{});
    EXPECT_EQ(drawer.Only("text").size(), 1u);
    YSTMLContext context = ContextOf(document.get(), drawer);
    int32_t used = 0;
    EXPECT_GT(document->GetHeightForWidth(context, 400, used), 0);
    EXPECT_GT(document->GetMinimalWidth(context), 0);
    auto copy = std::unique_ptr<YSTML>(document->Clone());
    EXPECT_EQ(copy->GetMinimalWidth(ContextOf(copy.get(), drawer)),
              document->GetMinimalWidth(context));
}
} // namespace
