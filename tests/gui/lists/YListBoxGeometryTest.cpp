/*
 * Checks the geometry of a list box: which items are in view, where their rectangles lie, which
 * item a point hits and what range the scroll bar takes. A table of hand-worked cases covers fixed
 * and measured heights, several columns, and empty or degenerate input, while smaller tests cover
 * the minimal size and scroll events. The last test builds random lists, computes each item's
 * rectangle in a model of its own and compares that with the list's answers and with the pixels of
 * a screen shot. Rectangles include their right and bottom edges, so a client of (3, 3, 104, 52)
 * is 102 by 50 pixels. Settle comes before reading events or any state that a posted message
 * changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "services/YXMLItem.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{

using ListGeometry = ListTest;
using Rect = YRectangle;
// The empty rectangle with inclusive edges: right is one less than left, so the width is 0.
// GetItemRect gives it for an item out of view and for an index outside the list.
constexpr Rect None{0, 0, -1, -1};

// The default list: 120 x 56, client (3, 3, 104, 52), 102 x 50 pixels.
TEST_F(ListGeometry, TheDefaultListLeavesTheScrollBarItsStripOnTheRight)
{
    YListBox& l = MakeList(3);
    EXPECT_EQ(l.GetClientRect(), (Rect{3, 3, 104, 52}));
    EXPECT_EQ(l.scrollBar->GetSize().width, ListStyle::BarWidth);
    EXPECT_EQ(l.itemHeight, ListStyle::RowHeight);
    EXPECT_EQ(l.GetControlType(), YControlTypeListBox);
    EXPECT_EQ(l.GetResizeFlags(), 3);
    // Width: the check box and its margins per column; height: two rows.
    int32_t width = 0;
    int32_t height = 0;
    // Set directly, with no Actualise: GetMinimalSize works from the column count as it stands
    // when called.
    l.columnCount = 2;
    l.GetMinimalSize(width, height);
    EXPECT_EQ(width, 2 * (ListStyle::BoxSize + 8));
    EXPECT_EQ(height, 2 * ListStyle::RowHeight);
}

// The cases the rules single out, each set up, then the counts, the scroll bar and
// the answers of the queries.
TEST_F(ListGeometry, RowsColumnsAndScrollingFollowTheRules)
{
    // One row of the table. setUp may be null, check may not. The numbers are what the list must
    // hold after setUp and before check, so check is free to scroll. A count of -1 asks for a list
    // with no item container at all, which differs from 0.
    struct Case
    {
        const char* name;
        int32_t count;
        YSize size;
        std::function<void(YListBox&)> setUp;
        int32_t first, visible, fully, rows;
        int32_t maximum, page;
        std::function<void(YListBox&)> check;
    };
    const Case cases[] = {
        {"no item list",
         -1,
         {120, 56},
         nullptr,
         0,
         1,
         1,
         1,
         0,
         1,
         [](YListBox& l)
         {
             EXPECT_EQ(l.ItemFromPoint(10, 10), -1);
             EXPECT_EQ(l.GetItemRect(0), None);
             EXPECT_FALSE(l.scrollBar->IsEnabled());
         }},
        {"an empty item list",
         0,
         {120, 56},
         [](YListBox& l)
         {
             l.CreateItemList();
             l.Actualise();
         },
         0,
         0,
         0,
         1,
         0,
         1,
         [](YListBox& l)
         {
             EXPECT_EQ(l.ItemFromPoint(10, 10), -1);
             EXPECT_EQ(l.GetFirstSelectedIndex(), -1);
             EXPECT_FALSE(l.scrollBar->IsEnabled());
         }},
        {"a client lower than a row",
         10,
         {120, 20},
         [](YListBox& l)
         {
             // The size is stored again after MakeList, because a list can grow to its minimal
             // height of two rows. With no full row in the client, the fully visible count and the
             // page are both 0, and even the first item has no rectangle.
             l.StoreSize(YSize{120, 20});
             l.UpdateVisibleRects();
         },
         0,
         1,
         0,
         0,
         9,
         0,
         [](YListBox& l) { EXPECT_EQ(l.GetItemRect(0), None); }},
        {"one column, 50 pixels of 20-pixel rows",
         10,
         {120, 56},
         [](YListBox& l) { l.SetFirstVisible(100); },
         8,
         3,
         2,
         2,
         9,
         2,
         [](YListBox& l)
         {
             // The last page holds 50 / 20 = 2 full rows, so a request for 100 stops at 10 - 2 =
             // 8. The 10 pixels left over show part of a third row, which is why 3 are visible but
             // only 2 fully.
             EXPECT_EQ(l.GetItemRect(8), (Rect{3, 3, 104, 22}));
             EXPECT_EQ(l.GetItemRect(10), None);
             EXPECT_EQ(l.GetItemRect(7), None);
             // The row under the point is (30 - 3) / 20 = 1, and 8 + 1 = 9.
             EXPECT_EQ(l.ItemFromPoint(50, 30), 9);
         }},
        {"three columns, two full rows",
         10,
         {120, 56},
         [](YListBox& l)
         {
             l.columnCount = 3;
             l.Actualise();
             // These three checks must run before the scroll below: afterwards the view starts at
             // item 6, and items 0, 1 and 3 have no rectangle.
             EXPECT_EQ(l.GetItemRect(1).left, l.GetItemRect(0).right + 1);
             EXPECT_EQ(l.GetItemRect(1).top, l.GetItemRect(0).top);
             EXPECT_EQ(l.GetItemRect(3).top, l.GetItemRect(0).bottom + 1);
             // Scrolling keeps to whole rows. Ten items in three columns make four rows and two
             // fit, so the last page starts at row 2, which is item 6.
             l.SetFirstVisible(9);
         },
         6,
         9,
         6,
         2,
         12,
         6,
         [](YListBox& l)
         {
             // 102 client pixels / 3 columns = 34. Item 7 is in the second column, from 3 + 34 =
             // 37 to 70.
             EXPECT_EQ(l.columnWidth, 34);
             EXPECT_EQ(l.GetItemRect(7), (Rect{37, 3, 70, 22}));
             EXPECT_EQ(l.ItemFromPoint(40, 10), 7);
             // Past the last item is the last item.
             EXPECT_EQ(l.ItemFromPoint(80, 45), 9);
         }},
        {"five in view of ten: the last page starts at 5",
         10,
         {120, 106},
         [](YListBox& l) { l.SetFirstVisible(7); },
         5,
         5,
         5,
         5,
         9,
         5,
         [](YListBox& l)
         {
             // Each call starts from the view the one before left. An index below 0 counts as the
             // first item and one past the end as the last, which needs the page from 5 to 9. Item
             // 3 then lies above the view, so it becomes the first visible one.
             l.EnsureVisible(-5);
             EXPECT_EQ(l.firstVisible, 0);
             l.EnsureVisible(20);
             EXPECT_EQ(l.firstVisible, 5);
             l.EnsureVisible(3);
             EXPECT_EQ(l.firstVisible, 3);
         }},
        {"measured heights at the end take the items above that fit",
         5,
         {120, 56},
         [](YListBox& l)
         {
             // In the number font an item's text is its height in pixels, and an item height of 0
             // makes the list measure each item. Counting up from the last, 10 + 10 + 10 + 20
             // fills the 50 pixels exactly; the 30 no longer fits, so the view starts at item 1.
             const char* heights[] = {"30", "20", "10", "10", "10"};
             l.DeleteAllItems();
             for (const char* h : heights)
                 l.AddItem(NewItem(h));
             l.SetItemHeight(0);
             l.SetFirstVisible(4);
         },
         1,
         4,
         4,
         0,
         4,
         4,
         [](YListBox& l)
         {
             EXPECT_EQ(l.GetItemRect(1), (Rect{3, 3, 104, 22}));
             EXPECT_EQ(l.GetItemRect(4), (Rect{3, 43, 104, 52}));
             EXPECT_EQ(l.ItemFromPoint(10, 25), 2);
             // Points outside the view still count on through the items: above it the search goes
             // up past item 1 and stops at the first item, below it stops at the last.
             EXPECT_EQ(l.ItemFromPoint(10, -40), 0);
             EXPECT_EQ(l.ItemFromPoint(10, 200), 4);
         }},
        {"measured heights that all fit stay at 0",
         2,
         {120, 56},
         [](YListBox& l)
         {
             l.SetItemHeight(0);
             l.DeleteAllItems();
             l.AddItem(NewItem("10"));
             l.AddItem(NewItem("10"));
             // Both items take 20 of the 50 pixels, so there is nothing to scroll and the view
             // returns to 0.
             l.SetFirstVisible(1);
         },
         0,
         2,
         2,
         0,
         1,
         2,
         [](YListBox& l) {
             EXPECT_EQ(l.GetItemRect(1), (Rect{3, 13, 104, 22}));
         }},
        {"a point in the cut last item gives the one after it",
         3,
         {120, 56},
         [](YListBox& l)
         {
             l.SetItemHeight(0);
             l.DeleteAllItems();
             for (int32_t i = 0; i < 3; ++i)
                 l.AddItem(NewItem("30"));
         },
         0,
         2,
         1,
         0,
         2,
         1,
         [](YListBox& l)
         {
             // The second item runs to 62, past the client bottom of 52, so it is visible but not
             // fully, and a point in it at 45 answers 2 instead of 1.
             EXPECT_EQ(l.GetItemRect(1), (Rect{3, 33, 104, 62}));
             EXPECT_EQ(l.ItemFromPoint(10, 10), 0);
             EXPECT_EQ(l.ItemFromPoint(10, 45), 2);
         }},
        {"two measured columns",
         5,
         {120, 56},
         [](YListBox& l)
         {
             l.SetItemHeight(0);
             l.columnCount = 2;
             l.DeleteAllItems();
             const char* heights[] = {"20", "20", "20", "30", "10"};
             for (const char* h : heights)
                 l.AddItem(NewItem(h));
         },
         0,
         5,
         4,
         0,
         4,
         4,
         [](YListBox& l)
         {
             // 20 and 20 fill the first column; the third does not fit and starts the next.
             EXPECT_EQ(l.GetItemRect(2), (Rect{54, 3, 104, 22}));
             // Item 3 ends at 52, the last client row, so item 4 starts one pixel below the
             // client. It still gets a rectangle and counts as visible, which makes 5 visible and
             // 4 fully visible.
             EXPECT_EQ(l.GetItemRect(4), (Rect{54, 53, 104, 62}));
             EXPECT_EQ(l.ItemFromPoint(60, 30), 3);
             EXPECT_EQ(l.ItemFromPoint(10, 30), 1);
         }},
        // Divisors that could be 0: a column count of 0, a client narrower than the
        // column width, items that measure nothing.
        {"a column count of 0 counts as 1",
         4,
         {120, 56},
         [](YListBox& l)
         {
             l.columnCount = 0;
             l.Actualise();
         },
         0,
         3,
         2,
         2,
         3,
         2,
         [](YListBox& l) { EXPECT_EQ(l.ItemFromPoint(500, 30), 1); }},
        {"computed columns wider than the client",
         4,
         {120, 56},
         [](YListBox& l)
         {
             // 102 / 500 is 0 columns, which must come out as 1. The flag and the width are then
             // put back, so the expected numbers are those of a plain single column.
             l.columnWidth = 500;
             l.SetFlag(YListBox::ComputeColumnCount, true);
             l.Actualise();
             EXPECT_EQ(l.columnCount, 1);
             l.SetFlag(YListBox::ComputeColumnCount, false);
             l.columnWidth = 0;
             l.Actualise();
         },
         0,
         3,
         2,
         2,
         3,
         2,
         [](YListBox& l) { EXPECT_EQ(l.ItemFromPoint(0, 30), 1); }},
        {"items of no height",
         3,
         {120, 56},
         [](YListBox& l)
         {
             l.SetItemHeight(0);
             l.DeleteAllItems();
             for (int32_t i = 0; i < 3; ++i)
                 l.AddItem(NewItem("0"));
         },
         0,
         3,
         3,
         0,
         2,
         3,
         [](YListBox& l)
         {
             EXPECT_EQ(l.ItemFromPoint(10, -30), 0);
             EXPECT_EQ(l.ItemFromPoint(10, 300), 2);
             // No item covers any pixel, so a point inside the client runs through all three and
             // ends at the last.
             EXPECT_EQ(l.ItemFromPoint(10, 20), 2);
         }},
        {"a fixed height scaled to nothing",
         4,
         {120, 56},
         [](YListBox& l)
         {
             // A height below 1 is laid out as 1 pixel, giving 50 rows in 50 pixels. The page is
             // 4, the number of items, and the point at 4 is in row (4 - 3) / 1 = 1.
             l.itemHeight = -3;
             l.SetFlag(YListBox::PixelItemHeight, true);
             l.Actualise();
         },
         0,
         50,
         50,
         50,
         3,
         4,
         [](YListBox& l) { EXPECT_EQ(l.ItemFromPoint(10, 4), 1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        YListBox& l = MakeList(std::max(c.count, 0), c.size);
        if (c.count < 0)
        {
            // The items go first, then their container. Actualise makes the list recompute its
            // counts and scroll bar without one.
            l.DeleteAllItems();
            delete l.items;
            l.items = nullptr;
            l.Actualise();
        }
        if (c.setUp)
            c.setUp(l);
        EXPECT_EQ(l.firstVisible, c.first);
        EXPECT_EQ(l.visibleCount, c.visible);
        EXPECT_EQ(l.fullyVisibleCount, c.fully);
        // Measured lists have no common row height, so the 0 given for rows in their cases is only
        // a filler.
        if (l.itemHeight != 0)
        {
            EXPECT_EQ(l.fullRows, c.rows);
        }
        EXPECT_EQ(l.scrollBar->minimum, 0);
        EXPECT_EQ(l.scrollBar->maximum, c.maximum);
        EXPECT_EQ(l.scrollBar->pageSize, c.page);
        EXPECT_EQ(l.scrollBar->position, l.firstVisible);
        c.check(l);
    }
}

// Scrolling posts only when the first visible item changes; measured lists and
// empty lists answer the same queries without a fault.
TEST_F(ListGeometry, SetFirstVisiblePostsOnlyAChange)
{
    YListBox& l = MakeList(10);
    l.SetFirstVisible(0);
    Settle();
    EXPECT_EQ(events.Take(), "");
    l.SetFirstVisible(3);
    // The repeat must add no second "scroll". Position 3 is below the last page's start at 8, so
    // it is taken as asked.
    l.SetFirstVisible(3);
    Settle();
    EXPECT_EQ(events.Take(), "scroll");
    EXPECT_EQ(l.scrollBar->position, 3);
}

// A change the scroll bar reports scrolls the view to its position.
TEST_F(ListGeometry, TheScrollBarsChangeScrollsTheView)
{
    YListBox& l = MakeList(10);
    l.scrollBar->position = 6;
    // The change is posted, so the view is compared only after Settle has delivered it.
    l.scrollBar->PostChange();
    Settle();
    EXPECT_EQ(l.firstVisible, 6);
    EXPECT_EQ(events.Take(), "scroll");
    EXPECT_EQ(l.GetItemRect(6).top, l.GetClientRect().top);
}

// The list as a plain model writes it from the rules, for random sizes, columns,
// heights and scroll positions: every item rectangle, its centre hit-tests back to it,
// and the screen shows the rows exactly there, clipped to the client area.
TEST_F(ListGeometry, AnIndependentModelGivesTheRectanglesAndThePixels)
{
    // The fixed seed repeats the same rounds on each run, so a failing round number can be run
    // again.
    std::mt19937 random(20261227);
    const auto between = [&random](int32_t low, int32_t high)
    { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    for (int32_t round = 0; round < 24; ++round)
    {
        // Even rounds use one fixed height, odd rounds measured ones. The heights are drawn in
        // both, but in fixed rounds they only serve as item texts.
        const bool fixed = round % 2 == 0;
        const YSize asked{between(40, 200), between(20, 120)};
        const int32_t count = between(1, 30);
        const int32_t columns = between(1, 3);
        std::vector<int32_t> heights(count);
        for (int32_t& h : heights)
            h = between(5, 40);
        SCOPED_TRACE("round " + std::to_string(round));
        YListBox& l = MakeList(0, asked);
        l.itemHeight = fixed ? between(8, 30) : 0;
        l.SetFlag(YListBox::PixelItemHeight, true);
        l.columnCount = columns;
        for (int32_t i = 0; i < count; ++i)
            l.AddItem(NewItem(std::to_string(heights[i]).c_str()));
        l.SetFirstVisible(between(0, count - 1));
        window.UpdateDisplay();
        Settle();

        // The model. The list may have grown to its minimal size.
        const YSize size = l.GetSize();
        // The pixel reads below index the shot from the list's origin and size, so a list reaching
        // past these limits ends the test here.
        ASSERT_LE(l.GetOrigin().x + size.width, 220);
        ASSERT_LE(l.GetOrigin().y + size.height, 260);
        const Rect client = l.GetClientRect();
        // A remainder of the division belongs to no column: 100 pixels in 3 columns give 33 each,
        // and the last pixel column must show the list's own colour.
        const int32_t width = std::max((client.right - client.left + 1) / columns, 1);
        std::vector<Rect> model(count, None);
        // Taken from the list, which may have limited the position asked for. The model therefore
        // checks the layout from that item on, not the limit itself.
        const int32_t first = l.firstVisible;
        if (fixed)
        {
            const int32_t h = l.itemHeight;
            const int32_t height = client.bottom - client.top + 1;
            // Full rows plus one cut row if pixels remain: height 50, rows of 20 and 2 columns
            // give 2 * 2 + 2 = 6 items. When not even one row fits, the loop below gives no item a
            // rectangle.
            const int32_t inView = height / h * columns + (height % h != 0 ? columns : 0);
            for (int32_t k = 0; first + k < count && k < inView && height / h > 0; ++k)
            {
                const int32_t left = client.left + width * (k % columns);
                const int32_t top = client.top + (k / columns) * h;
                model[first + k] = Rect{left, top, left + width - 1, top + h - 1};
            }
        }
        else
        {
            int32_t i = first;
            for (int32_t c = 0; c < columns && i < count; ++c)
            {
                int32_t y = client.top;
                // The - 1 lets an item start directly below the client when the items before it
                // end exactly on its bottom row.
                while (i < count && y - 1 <= client.bottom)
                {
                    const int32_t h = heights[i];
                    // Only the last column may cut an item. Elsewhere one that does not fit moves
                    // to the next column, even if that leaves this column empty.
                    if (c < columns - 1 && y + h - 1 > client.bottom)
                        break;
                    model[i] = Rect{client.left + c * width, y, client.left + (c + 1) * width - 1,
                                    y + h - 1};
                    y += h;
                    ++i;
                }
            }
        }

        YBitmap shown;
        Shot(shown);
        const YPoint origin = l.GetOrigin();
        const YColor* pixels = shown.GetPixels();
        const int32_t stride = shown.GetWidth();
        // For each pixel of the list, in its own coordinates, the index of the item the model puts
        // there, or -1.
        std::vector<int32_t> owner(size.width * size.height, -1);
        for (int32_t i = 0; i < count; ++i)
        {
            EXPECT_EQ(l.GetItemRect(i), model[i]) << "item " << i;
            const Rect r = model[i];
            if (r.IsEmpty())
                continue;
            const int32_t cx = (r.left + r.right) / 2;
            const int32_t cy = (r.top + r.bottom) / 2;
            // A measured item cut at the bottom (only the last column cuts) answers
            // for the item after it, as scrolling onto it wants.
            const int32_t hit = !fixed && r.bottom > client.bottom ? std::min(i + 1, count - 1) : i;
            // The centre of a cut row can lie below the client, where the hit test is not
            // compared.
            if (client.Contains(cx, cy))
            {
                EXPECT_EQ(l.ItemFromPoint(cx, cy), hit) << "centre of item " << i;
            }
            for (int32_t y = std::max(r.top, client.top); y <= std::min(r.bottom, client.bottom);
                 ++y)
                for (int32_t x = std::max(r.left, client.left);
                     x <= std::min(r.right, client.right); ++x)
                    owner[y * size.width + x] = i;
        }
        // Rows are blue, the current one yellow with its frame; outside them the
        // list's own colour.
        const YColor outside = pixels[(origin.y + 1) * stride + origin.x + 1];
        // Mismatches are counted and checked once, so a shifted row gives one failure per round
        // and not one per pixel.
        int32_t wrong = 0;
        for (int32_t y = client.top; y <= client.bottom; ++y)
        {
            for (int32_t x = client.left; x <= client.right; ++x)
            {
                const int32_t i = owner[y * size.width + x];
                const YColor seen = pixels[(origin.y + y) * stride + origin.x + x];
                if (i < 0)
                {
                    wrong += seen == outside ? 0 : 1;
                    continue;
                }
                const Rect r = model[i];
                // Edges come from the unclipped rectangle, so a current item cut at the bottom
                // shows no lower frame line.
                const bool edge = x == r.left || x == r.right || y == r.top || y == r.bottom;
                const YColor expected = i != l.current ? ListStyle::Row()
                                        : edge         ? ListStyle::Frame()
                                                       : ListStyle::Highlight();
                wrong += seen == expected ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0);
        if (round == 1)
            WriteArtefact(shown, "list-measured-model.png");
    }
}

} // namespace
