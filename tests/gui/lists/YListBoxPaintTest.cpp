#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/styles/YTexturedStyle.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{

class ListPaint : public ListTest
{
protected:
    // Item 1 selected, 2 disabled, 3 checked, 5 grayed, 4 current; check boxes shown.
    void Decorate(YListBox& l)
    {
        l.SetFlag(YListBox::MultiSelect, true);
        l.SetFlag(YListBox::ItemChecks, true);
        l.SetItemSelected(1, true, false);
        l.GetItem(2)->flags = YListItemFlags::HasCheckBox;
        l.SetItemCheck(3, 1, false);
        l.SetItemCheck(5, 2, false);
        l.SetCurrentIndex(4, false);
        l.SetItemSelected(0, false, false);
        l.Invalidate();
        Settle();
    }

    // Every pixel of the client area against what the rules put there: rows at the
    // rectangles the model gives, each clipped to the client, the current one framed, the
    // check box squares on top; the list's own colour elsewhere. Answers the wrong pixels.
    int32_t WrongPixels(YListBox& l, const std::vector<YRectangle>& model,
                        const std::vector<int32_t>& heights, YBitmap& shown)
    {
        Shot(shown);
        const YRectangle client = l.GetClientRect();
        const YPoint origin = l.GetOrigin();
        const int32_t stride = shown.GetWidth();
        const YColor* pixels = shown.GetPixels();
        const YColor outside = pixels[(origin.y + 1) * stride + origin.x + 1];
        int32_t wrong = 0;
        for (int32_t y = client.top; y <= client.bottom; ++y)
        {
            for (int32_t x = client.left; x <= client.right; ++x)
            {
                YColor expected = outside;
                for (size_t i = 0; i < model.size(); ++i)
                {
                    const YRectangle& r = model[i];
                    if (!r.Contains(x, y))
                        continue;
                    const uint8_t flags = l.GetItem(int32_t(i))->flags;
                    const bool current = int32_t(i) == l.current;
                    expected = (flags & YListItemFlags::Enabled) == 0    ? ListStyle::DisabledRow()
                               : (flags & YListItemFlags::Selected) != 0 ? ListStyle::Highlight()
                                                                         : ListStyle::Row();
                    if (current && (x == r.left || x == r.right || y == r.top || y == r.bottom))
                        expected = ListStyle::Frame();
                    const int32_t boxLeft = r.left + 4;
                    const int32_t boxTop = r.top + heights[i] / 2 - ListStyle::BoxSize / 2;
                    if (x >= boxLeft && x < boxLeft + ListStyle::BoxSize && y >= boxTop &&
                        y < boxTop + ListStyle::BoxSize)
                        expected = ListStyle::Box(flags & 3);
                }
                wrong += pixels[(origin.y + y) * stride + origin.x + x] == expected ? 0 : 1;
            }
        }
        return wrong;
    }
};

// Three columns of 20-pixel rows in 50 pixels: the third row is cut by the client's
// bottom edge.
TEST_F(ListPaint, ThreeFixedColumnsShowTheirStatesWhereTheModelPutsThem)
{
    YListBox& l = MakeList(12);
    l.columnCount = 3;
    l.Actualise();
    Decorate(l);
    const YRectangle client = l.GetClientRect();
    std::vector<YRectangle> model(12, YRectangle{0, 0, -1, -1});
    std::vector<int32_t> heights(12, ListStyle::RowHeight);
    const int32_t width = (client.right - client.left + 1) / 3;
    for (int32_t i = 0; i < 9; ++i)
    {
        const int32_t left = client.left + width * (i % 3);
        const int32_t top = client.top + ListStyle::RowHeight * (i / 3);
        model[i] = YRectangle{left, top, left + width - 1, top + ListStyle::RowHeight - 1};
    }
    YBitmap shown;
    EXPECT_EQ(WrongPixels(l, model, heights, shown), 0);
    WriteArtefact(shown, "list-three-columns.png");
}

TEST_F(ListPaint, MeasuredRowsShowTheirStatesWhereTheModelPutsThem)
{
    const std::vector<int32_t> heights = {12, 18, 25, 15, 30, 14, 20, 16};
    YListBox& l = MakeList(0, YSize{120, 126});
    l.SetItemHeight(0);
    for (int32_t h : heights)
        l.AddItem(NewItem(std::to_string(h).c_str()));
    Decorate(l);
    const YRectangle client = l.GetClientRect();
    std::vector<YRectangle> model(heights.size(), YRectangle{0, 0, -1, -1});
    int32_t y = client.top;
    for (size_t i = 0; i < heights.size() && y <= client.bottom; ++i)
    {
        model[i] = YRectangle{client.left, y, client.right, y + heights[i] - 1};
        y += heights[i];
    }
    // Six items fit in the 120 pixels, the seventh is cut at the bottom.
    ASSERT_EQ(client.bottom - client.top + 1, 120);
    EXPECT_EQ(l.visibleCount, 7);
    EXPECT_EQ(l.fullyVisibleCount, 6);
    YBitmap shown;
    EXPECT_EQ(WrongPixels(l, model, heights, shown), 0);
    WriteArtefact(shown, "list-measured.png");
}

// The installed textured style draws the same two lists, for a person to look at;
// the highlighted row differs from a plain one.
TEST_F(ListPaint, TheTexturedStyleDrawsRowsAndCheckBoxes)
{
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    window.SetStyle(&textured);

    for (const bool measured : {false, true})
    {
        YListBox& l = MakeList(12, YSize{180, 126}, measured ? nullptr : "x");
        if (measured)
            l.SetItemHeight(0);
        else
            l.columnCount = 3;
        l.Actualise();
        Decorate(l);
        YBitmap shown;
        Shot(shown);
        const YPoint origin = l.GetOrigin();
        const auto at = [&](YPoint p)
        { return shown.GetPixels()[(origin.y + p.y) * shown.GetWidth() + origin.x + p.x]; };
        const YRectangle selected = l.GetItemRect(1);
        const YRectangle plain = l.GetItemRect(0);
        EXPECT_NE(at(YPoint{selected.right - 3, (selected.top + selected.bottom) / 2}),
                  at(YPoint{plain.right - 3, (plain.top + plain.bottom) / 2}));
        // The row's text is drawn: some pixel between the check box and the row's end
        // differs from the plain row's background at its right edge.
        const YColor background = at(YPoint{plain.right - 1, plain.top + 1});
        int32_t inked = 0;
        for (int32_t y = plain.top; y <= plain.bottom; ++y)
            for (int32_t x = plain.left + 4 + 14; x < plain.right - 1; ++x)
                inked += at(YPoint{x, y}) != background ? 1 : 0;
        EXPECT_GT(inked, 0);
        WriteArtefact(shown,
                      measured ? "list-measured-textured.png" : "list-three-columns-textured.png");
    }
    delete list;
    list = nullptr;
    window.SetStyle(&listStyle);
}

} // namespace
