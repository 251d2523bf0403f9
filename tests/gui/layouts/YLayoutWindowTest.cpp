/*
 * Lays out a whole dialog window with several layouts at once and checks the final rectangle of
 * each control. A toolbar, a side list, a button row, a form grid and a page area are created in
 * turn, and each takes its part of what the earlier ones left. After the window is created and
 * refreshed, the test compares positions, checks that nothing overlaps or falls below its minimal
 * size, and paints the result into a picture. Rectangles are in window coordinates with inclusive
 * edges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gui/controls/YButton.h"
#include "gui/images/YBitmap.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/layouts/LayoutTestSupport.h"

namespace
{
// Style units are pixels here, and a control's default size is none: each control is
// as large as its content and the style's client border of 3 around it.
class WindowStyle : public LayoutStyle
{
public:
    int32_t ScaleX(int32_t value) override { return value; }
    int32_t ScaleY(int32_t value) override { return value; }
    void GetDefaultControlSize(YControl*, int32_t& width, int32_t& height) override
    {
        width = height = 0;
    }
};

// Turns origin and size into a rectangle with inclusive edges, hence the - 1: a box 46 wide at x =
// 3 ends at 48.
YRectangle InWindow(const YControl* control)
{
    const YPoint origin = control->GetOrigin();
    const YSize size = control->GetCurrentSize();
    return YRectangle{origin.x, origin.y, origin.x + size.width - 1, origin.y + size.height - 1};
}

// Fills the part of the control its window shows, with a lighter edge.
void Paint(YBitmap& picture, const YControl* control, YColor fill, YColor edge)
{
    // The visible rectangle is in the control's own coordinates, so the origin is added to reach
    // the window pixel.
    const YRectangle visible = control->GetVisibleRect();
    const YPoint origin = control->GetOrigin();
    for (int32_t y = visible.top; y <= visible.bottom; ++y)
    {
        for (int32_t x = visible.left; x <= visible.right; ++x)
        {
            const int32_t px = origin.x + x;
            const int32_t py = origin.y + y;
            // Keeps the index below inside the pixel buffer if a control reaches beyond the
            // picture.
            if (px < 0 || py < 0 || px >= picture.GetWidth() || py >= picture.GetHeight())
                continue;
            // The edge follows the visible part, so a control cut off by its window still gets a
            // closed outline.
            const bool onEdge =
                x == visible.left || x == visible.right || y == visible.top || y == visible.bottom;
            picture.GetPixels()[py * picture.GetWidth() + px] = onEdge ? edge : fill;
        }
    }
}

TEST_F(LayoutTest, ADialogWindowIsLaidOutByItsLayoutsInTheirOrder)
{
    WindowStyle windowStyle;
    ControlWindow window(&windowStyle, YSize{320, 220});
    // The order of creation is the order of layout. The toolbar comes first and gets the full
    // width; the list then gets the height below it, and the rest share the space to the right of
    // the list.
    auto* toolbar = new YLayoutTop(&window);
    std::vector<Box*> tools;
    for (int i = 0; i < 3; ++i)
        tools.push_back(AddBox(*toolbar, window, BoxPlan({}, {}, {40, 16}), "tool"));
    auto* side = new YLayoutLeft(&window);
    Box* list = AddBox(*side, window, BoxPlan({}, {0, 100}, {60, 40}), "list");
    // Created before the form and the page, so it claims the bottom of the remaining area ahead of
    // them. It lives on the stack and, being declared after the window, goes before it.
    YOkCancelButtonRow row(&window, true);
    auto* form = new YLayoutGrid(&window, 2, 0);
    std::vector<Box*> labels;
    std::vector<Box*> fields;
    for (int i = 0; i < 3; ++i)
    {
        labels.push_back(AddBox(*form, window, BoxPlan({}, {}, {50, 14}), "label"));
        fields.push_back(AddBox(*form, window, BoxPlan({}, {100, 0}, {30, 14}), "field"));
    }
    auto* pages = new YLayoutVertical(&window);
    Box* page = AddBox(*pages, window, BoxPlan({}, {100, 100}, {40, 30}), "page");
    page->resizeFlags = 3;

    window.Create();
    window.RefreshWindow();
    ASSERT_TRUE(window.Flags().WindowLive());
    // The page may grow both ways: the window keeps its size.
    EXPECT_EQ(window.GetSize(), (YSize{320, 220}));
    EXPECT_GE(320, window.GetStoredMinimalSize().width);
    EXPECT_GE(220, window.GetStoredMinimalSize().height);

    // The client area is {3, 3, 316, 216} and the spacing 4. Each box is its content
    // and 3 on each side; the OK button's content is 20 high, the Cancel button's 3.
    struct Expected
    {
        const char* what;
        const YControl* control;
        YRectangle rectangle;
    };
    // The tools are 40 + 6 = 46 wide and 4 apart, so they start at 3, 53 and 103. They are 22
    // high, so the next row starts at 3 + 22 + 4 = 29. The list is 66 wide, which puts the rest at
    // x = 73 with a width of 244. The two buttons split it evenly, (244 - 4) / 2 = 120 each, and
    // are 20 + 6 = 26 high, from 191 to 216.
    std::vector<Expected> expected = {
        {"tool 0", tools[0], {3, 3, 48, 24}},
        {"tool 1", tools[1], {53, 3, 98, 24}},
        {"tool 2", tools[2], {103, 3, 148, 24}},
        {"the list down the left", list, {3, 29, 68, 216}},
        {"OK", row.okButton, {73, 191, 192, 216}},
        {"Cancel", row.cancelButton, {197, 191, 316, 216}},
        {"the page in what is left", page, {73, 101, 316, 186}},
    };
    for (int i = 0; i < 3; ++i)
    {
        // A row is 14 + 6 = 20 high plus a spacing of 4, so rows start at 29, 53 and 77. The last
        // ends at 96, which is why the page starts at 101. Labels keep their 56; the fields have
        // the ratio and stretch to 316.
        const int32_t y = 29 + i * 24;
        expected.push_back({"label", labels[i], {73, y, 128, y + 19}});
        expected.push_back({"field", fields[i], {133, y, 316, y + 19}});
    }
    for (const Expected& e : expected)
        EXPECT_EQ(InWindow(e.control), e.rectangle) << e.what;

    // Nothing overlaps, and every control has at least its minimal size.
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const YRectangle a = InWindow(expected[i].control);
        const YSize minimal = expected[i].control->GetStoredMinimalSize();
        EXPECT_GE(a.right - a.left + 1, minimal.width) << expected[i].what;
        EXPECT_GE(a.bottom - a.top + 1, minimal.height) << expected[i].what;
        // Starting at i + 1 compares each pair once and no control with itself. With inclusive
        // edges, sharing a single row or column of pixels already counts as overlap.
        for (size_t j = i + 1; j < expected.size(); ++j)
        {
            const YRectangle b = InWindow(expected[j].control);
            EXPECT_FALSE(a.left <= b.right && b.left <= a.right && a.top <= b.bottom &&
                         b.top <= a.bottom)
                << expected[i].what << " and " << expected[j].what;
        }
    }

    YBitmap picture;
    picture.Create(window.GetSize());
    // The count has to match the size the picture was created with.
    std::fill(picture.GetPixels(), picture.GetPixels() + 320 * 220,
              YColor::FromRGBA(30, 32, 38, 255));
    // The window is painted first, since it would cover any control painted before it.
    Paint(picture, &window, YColor::FromRGBA(30, 32, 38, 255), YColor::FromRGBA(90, 90, 100, 255));
    for (const Box* tool : tools)
        Paint(picture, tool, YColor::FromRGBA(40, 90, 170, 255),
              YColor::FromRGBA(120, 170, 240, 255));
    Paint(picture, list, YColor::FromRGBA(40, 120, 70, 255), YColor::FromRGBA(110, 200, 140, 255));
    for (int i = 0; i < 3; ++i)
    {
        Paint(picture, labels[i], YColor::FromRGBA(90, 90, 90, 255),
              YColor::FromRGBA(170, 170, 170, 255));
        Paint(picture, fields[i], YColor::FromRGBA(220, 220, 210, 255),
              YColor::FromRGBA(255, 255, 255, 255));
    }
    Paint(picture, page, YColor::FromRGBA(90, 50, 120, 255), YColor::FromRGBA(170, 120, 210, 255));
    Paint(picture, row.okButton, YColor::FromRGBA(200, 120, 30, 255),
          YColor::FromRGBA(255, 200, 120, 255));
    Paint(picture, row.cancelButton, YColor::FromRGBA(150, 80, 30, 255),
          YColor::FromRGBA(220, 150, 90, 255));
    // The picture is for looking at; no expectation here reads it.
    WriteArtefact(picture, "layouts_dialog_window.png");
    window.SetStyle(nullptr);
}
} // namespace
