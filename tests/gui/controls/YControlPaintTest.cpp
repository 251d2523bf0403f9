/*
 * Checks where, when and with what colours a tree of controls is painted, using live windows on a
 * simulated window system. Most tests open a window, let it settle, clear the record of drawn
 * clips, make one change and then compare the new clips, paint counts or screen pixels with
 * worked-out values. The record must be cleared after settling, or the opening paint would be
 * counted as well. Expected pixels come from a small model that paints flat colours without using
 * the renderer. The last test covers the label box alone, with a drawer that records text instead
 * of drawing it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YDrawLabelBox.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/drawing/YRenderer.h"
#include "tests/gui/RendererModel.h"
#include "tests/gui/RendererTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"

namespace
{

// Edges are inclusive, so the overlap takes the larger left and top and the smaller right and
// bottom. Rectangles that do not meet give right < left or bottom < top, which Fill treats as
// nothing to paint because its loops never start.
YRectangle Cut(const YRectangle& a, const YRectangle& b)
{
    return YRectangle{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
}

// The picture a window of flat controls shows: the window's colour, then each control in
// painting order over the part of it that can be seen (window coordinates), blended
// with what lies beneath as the style draws it.
class FlatPicture
{
public:
    // Sets only the size; the pixels are allocated by the first Fill, so a picture that was never
    // filled has none to compare.
    explicit FlatPicture(YSize size)
    {
        picture.width = size.width;
        picture.height = size.height;
    }

    // Paints an area given with inclusive edges. Parts outside the picture are skipped, so callers
    // may pass rectangles that reach past it.
    void Fill(const YRectangle& area, YColor colour, YColorOp op)
    {
        if (picture.pixels.empty())
            picture.pixels.assign(size_t(picture.width) * size_t(picture.height), YColor{});
        for (int32_t y = std::max(area.top, 0); y <= std::min(area.bottom, picture.height - 1); ++y)
            for (int32_t x = std::max(area.left, 0); x <= std::min(area.right, picture.width - 1);
                 ++x)
            {
                // Copy replaces the pixel, alpha included; any other operation blends the colour
                // with what the picture already holds there.
                YColor& pixel = picture.At(x, y);
                pixel =
                    op == YColorOp::Copy ? colour : Model::BlendColour(int(op), pixel, colour, 255);
            }
    }
    // The control as the flat style draws it, on what its painted ancestor shows there.
    void Control(const YControl& control, const YRectangle& seen, YColor beneath)
    {
        // The draw state takes part in choosing the colour, so call this only once the control has
        // reached the state it was painted in.
        const int32_t type = control.GetControlType();
        const YColor colour = FlatStyle::ColourOf(type, control.GetDrawState());
        // The blend starts from the colour passed in, not from the picture's own pixels, and its
        // result is then copied. A translucent control lying over a sibling is therefore expected
        // to show its ancestor's colour beneath it, not the sibling's.
        if (FlatStyle::OperationOf(type) == YColorOp::Copy)
            Fill(seen, colour, YColorOp::Copy);
        else
            Fill(seen, Model::BlendColour(1, beneath, colour, 255), YColorOp::Copy);
    }

    Model::Picture picture;
};

using ControlPainting = LiveTest;

TEST_F(ControlPainting, DirtyRectanglesGrowAndReachThePaintedAncestor)
{
    const struct
    {
        YRectangle dirty;
        YRectangle added;
        bool answer;
        YRectangle after;
        // The flag matches the answer in every row: a request that changes nothing returns false
        // and leaves it 0. In the second row the union of {0, 0, 9, 9} and {20, 0, 25, 5} is {0,
        // 0, 25, 9}, the box round both, gap included. In the third row right < left, so the
        // rectangle stays as it was although the request is accepted.
        uint8_t flag;
    } cases[] = {
        {{0, 0, 9, 9}, {2, 2, 5, 5}, false, {0, 0, 9, 9}, 0},    // contained
        {{0, 0, 9, 9}, {20, 0, 25, 5}, true, {0, 0, 25, 9}, 1},  // grown
        {{0, 0, 9, 9}, {50, 50, 40, 40}, true, {0, 0, 9, 9}, 1}, // empty: only the flag
        {{0, 0, 9, 9}, {0, 0, -1, -1}, false, {0, 0, 9, 9}, 0},  // the empty one, held
        {{0, 0, -1, -1}, {3, 4, 5, 6}, true, {3, 4, 5, 6}, 1},   // nothing pending yet
    };
    YRenderer_YBitmap renderer(&style);
    for (const auto& c : cases)
    {
        // A new control for each row, so that neither the flag nor the rectangle carries over from
        // the row before.
        YControl control(nullptr, "control");
        control.DirtyRect() = c.dirty;
        EXPECT_EQ(renderer.AddDirtyRectangle(&control, c.added), c.answer)
            << DescribeRectangle(c.added);
        EXPECT_EQ(control.DirtyRect(), c.after) << DescribeRectangle(c.added);
        EXPECT_EQ(control.DirtyAll(), c.flag) << DescribeRectangle(c.added);
    }

    // A control of type 0 at (10, 20) in a painted parent passes its dirt on, cut to
    // what the parent shows.
    YControl parent(nullptr, "parent");
    parent.SetVisibleRect(YRectangle{0, 0, 99, 99});
    auto* empty = new YControl(&parent, "empty");
    empty->SetControlType(YControlTypeEmpty);
    // An overlaying control is placed from its parent's outer corner instead of the layout area,
    // so the offsets below are the bare positions.
    empty->Flags().SetOverlay(true);
    empty->SetPositionInParent(YPoint{10, 20});
    auto* inner = new YControl(empty, "inner");
    inner->SetControlType(YControlTypeEmpty);
    inner->Flags().SetOverlay(true);
    inner->SetPositionInParent(YPoint{5, 5});
    EXPECT_TRUE(renderer.AddDirtyRectangle(empty, YRectangle{0, 0, 95, 95}));
    EXPECT_EQ(empty->DirtyRect(), (YRectangle{0, 0, 95, 95}));
    // {0, 0, 95, 95} moved by (10, 20) is {10, 20, 105, 115}; the parent's visible area ends at
    // 99, which cuts the right and bottom edges. The control's own rectangle above is kept uncut.
    EXPECT_EQ(parent.DirtyRect(), (YRectangle{10, 20, 99, 99}));
    // Through two controls of type 0 the offsets add up.
    parent.DirtyRect() = YRectangle{};
    // The parent's rectangle was emptied first, otherwise the new area would be merged with the
    // old one. Horizontally 0 to 4 becomes 15 to 19 (5 + 10), vertically 25 to 29 (5 + 20).
    EXPECT_TRUE(renderer.AddDirtyRectangle(inner, YRectangle{0, 0, 4, 4}));
    EXPECT_EQ(parent.DirtyRect(), (YRectangle{15, 25, 19, 29}));
    EXPECT_EQ(parent.DirtyAll(), 1);
}

// A window with children placed freely, one overlaying, one partly outside the layout
// area, one of type 0 with a half transparent child: every pixel is what the positions,
// offsets, borders and clipping give.
TEST_F(ControlPainting, EachControlShowsExactlyWhereItCanBeSeen)
{
    LiveWindow window(&style, YSize{200, 100});
    ProbeControl a(&window, "a", YPoint{10, 5}, YSize{40, 20});
    // The offset is added to the position: 10 + 2 across and 5 + 1 down, which gives the 12 and 6
    // used in the expected picture.
    a.SetOffset(YPoint{2, 1});
    ProbeControl b(&window, "b", YPoint{150, 70}, YSize{60, 40}, YControlTypePanel);
    b.Flags().SetOverlay(true);
    ProbeControl c(&window, "c", YPoint{170, 60}, YSize{40, 30}, YControlTypeButton);
    ProbeControl d(&window, "d", YPoint{60, 40}, YSize{30, 20}, YControlTypeEmpty);
    ProbeControl e(&d, "e", YPoint{5, 5}, YSize{10, 10}, YControlTypeStatic);
    window.Open();
    Settle();

    // The layout area of the window and of d lies 3 pixels inside their borders.
    const int32_t in = ControlTestStyle::Client;
    // Colours are looked up only after the window has settled, because opening it may change the
    // draw state that selects them.
    const YColor windowColour = FlatStyle::ColourOf(YControlTypeWindow, window.GetDrawState());
    FlatPicture expected(YSize{200, 100});
    expected.Fill(YRectangle{0, 0, 199, 99}, windowColour, YColorOp::Copy);
    // With a border of 3, the 200 by 100 window has the layout area {3, 3, 196, 96}.
    const YRectangle layout{in, in, 199 - in, 99 - in};
    // Turns a corner and a size into inclusive edges, hence the - 1: 40 pixels from x = 15 end at
    // 54.
    auto placed = [&](int32_t x, int32_t y, YSize size) {
        return YRectangle{x, y, x + size.width - 1, y + size.height - 1};
    };
    expected.Control(a, Cut(placed(in + 12, in + 6, a.GetSize()), layout), windowColour);
    // The overlaying control gets no border offset and is cut by the whole window, not by the
    // layout area: {150, 70, 209, 109} becomes {150, 70, 199, 99}.
    expected.Control(b, Cut(placed(150, 70, b.GetSize()), YRectangle{0, 0, 199, 99}), windowColour);
    // Starts at (173, 63) and is cut at x = 196. It covers part of the overlaying control, so the
    // order of these calls has to stay the painting order.
    expected.Control(c, Cut(placed(in + 170, in + 60, c.GetSize()), layout), windowColour);
    // The unpainted control still counts for position and clipping. It covers {63, 43, 92, 62} and
    // its layout area is {66, 46, 89, 59}, so its child at (71, 51) would end at y = 60 and loses
    // its last row.
    const YRectangle dArea = placed(in + 60, in + 40, d.GetSize());
    const YRectangle dLayout{dArea.left + in, dArea.top + in, dArea.right - in, dArea.bottom - in};
    // The child blends with the window's colour, since its direct parent paints nothing.
    expected.Control(e, Cut(placed(dArea.left + in + 5, dArea.top + in + 5, e.GetSize()), dLayout),
                     windowColour);

    YBitmap shown;
    Shot(window, shown);
    WriteArtefact(shown, "controls-painted-window.png");
    EXPECT_TRUE(SamePixels(shown, expected.picture));
    // The control of type 0 is never drawn, and has no bitmap.
    EXPECT_TRUE(style.ClipsOf(&d).empty());
    EXPECT_EQ(YRenderer_YBitmap::FindBitmap(&d), nullptr);
    ASSERT_NE(YRenderer_YBitmap::FindBitmap(&e), nullptr);
    // The bitmap has the control's full width.
    EXPECT_EQ(YRenderer_YBitmap::FindBitmap(&e)->GetWidth(), 10);
}

TEST_F(ControlPainting, APartOfTheParentRepaintsThatPartOfItsChildOnly)
{
    LiveWindow window(&style, YSize{200, 100});
    ProbeControl panel(&window, "panel", YPoint{20, 10}, YSize{100, 60}, YControlTypePanel);
    ProbeControl child(&panel, "child", YPoint{20, 10}, YSize{60, 30});
    ProbeControl other(&window, "other", YPoint{140, 10}, YSize{30, 30});
    window.Open();
    Settle();
    style.drawn.clear();

    // The panel's left half; the child starts 23 pixels in and is 60 wide.
    panel.InvalidateRect(YRectangle{0, 0, 49, 59});
    window.UpdateWindow();
    EXPECT_EQ(style.ClipsOf(&panel), (std::vector<YRectangle>{{0, 0, 49, 59}}));
    // Clips are in the child's coordinates: the dirty edge at 49 less the child's start at 23
    // gives 26. Downwards the dirty area ends at 59, below the child's last row, so its full
    // height of 30 is repainted.
    EXPECT_EQ(style.ClipsOf(&child), (std::vector<YRectangle>{{0, 0, 26, 29}}));
    EXPECT_TRUE(style.ClipsOf(&other).empty());
    EXPECT_TRUE(style.ClipsOf(&window).empty());
    // One paint from opening and one from the update; the sibling outside the dirty area stays at
    // its first.
    EXPECT_EQ(panel.paints, 2);
    EXPECT_EQ(other.paints, 1);

    // Nothing pending: a paint of an uncovered part redraws nothing and shows the back
    // buffer.
    style.drawn.clear();
    backend->Expose(window.Handle(), ywin::Rect{0, 0, 199, 99});
    Settle();
    EXPECT_TRUE(style.drawn.empty());
}

TEST_F(ControlPainting, AHostResizeRepaintsTheWholeWindowAtItsNewSize)
{
    LiveWindow window(&style, YSize{200, 100});
    ProbeControl child(&window, "child", YPoint{10, 10}, YSize{50, 30});
    window.Open(YPoint{300, 200});
    Settle();
    style.drawn.clear();
    // The edges are inclusive screen coordinates: 300 to 549 is 250 pixels wide and 200 to 319 is
    // 120 high.
    backend->MoveFromOutside(window.Handle(), ywin::Rect{300, 200, 549, 319});
    Settle();
    EXPECT_EQ(window.GetSize(), (YSize{250, 120}));
    const std::vector<YRectangle> windowClips = style.ClipsOf(&window);
    ASSERT_FALSE(windowClips.empty());
    // Only the last clip is checked, because the resize may lead to more than one repaint.
    EXPECT_EQ(windowClips.back(), (YRectangle{0, 0, 249, 119}));
    EXPECT_EQ(style.ClipsOf(&child).back(), (YRectangle{0, 0, 49, 29}));
    YBitmap shown;
    Shot(window, shown);
    ASSERT_EQ(shown.GetWidth(), 250);
    ASSERT_EQ(shown.GetHeight(), 120);
    const YColor windowColour = FlatStyle::ColourOf(YControlTypeWindow, window.GetDrawState());
    EXPECT_TRUE(SameColor(shown.GetColor(249, 119), windowColour))
        << Describe(shown.GetColor(249, 119));
    // The child's bottom right pixel: it starts at 10 + 3 = 13 and is 50 by 30.
    EXPECT_TRUE(SameColor(shown.GetColor(13 + 49, 13 + 29),
                          FlatStyle::ColourOf(YControlTypeControl, child.GetDrawState())));
}

TEST_F(ControlPainting, AControlStartsFromANewBitmapAtANewSize)
{
    LiveWindow window(&style, YSize{200, 100});
    // Partly outside the window's layout area: its right part is never painted.
    ProbeControl child(&window, "child", YPoint{180, 10}, YSize{30, 20});
    window.Open();
    Settle();
    const YBitmap* bitmap = YRenderer_YBitmap::FindBitmap(&child);
    ASSERT_NE(bitmap, nullptr);
    // A new bitmap is opaque black where nothing was painted.
    EXPECT_TRUE(SameColor(bitmap->GetColor(29, 0), (YColor{0, 0, 0, 255})));
    EXPECT_TRUE(SameColor(bitmap->GetColor(0, 0),
                          FlatStyle::ColourOf(YControlTypeControl, child.GetDrawState())));

    // It draws nothing now, at a new size: its bitmap holds the window's pixels where it
    // is seen and none of its old ones.
    child.SetControlType(YControlTypeNoBackground);
    child.SetSize(YSize{34, 24});
    window.UpdateWindow();
    // Looked up again, since the earlier pointer belongs to the bitmap of the old size.
    bitmap = YRenderer_YBitmap::FindBitmap(&child);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 34);
    EXPECT_EQ(bitmap->GetHeight(), 24);
    EXPECT_TRUE(SameColor(bitmap->GetColor(0, 0),
                          FlatStyle::ColourOf(YControlTypeWindow, window.GetDrawState())));
    EXPECT_TRUE(SameColor(bitmap->GetColor(33, 0), YColor{}));
}

TEST_F(ControlPainting, ACollapsedControlGetsItsBackgroundOnly)
{
    LiveWindow window(&style, YSize{200, 100});
    ProbeControl child(&window, "child", YPoint{10, 10}, YSize{50, 30});
    window.Open();
    Settle();
    ASSERT_EQ(child.paints, 1);
    style.drawn.clear();
    child.SetCollapsedSize(YSize{0, 12});
    child.SetCollapsed(true);
    window.UpdateWindow();
    // The count does not move although the style draws the control again: collapsed, it gets its
    // background but its own painting is not called.
    EXPECT_EQ(child.paints, 1);
    // The size is read back instead of assumed, because the collapsed width was given as 0.
    const YSize collapsed = child.GetCurrentSize();
    EXPECT_LT(collapsed.height, 30);
    ASSERT_FALSE(style.ClipsOf(&child).empty());
    EXPECT_EQ(style.ClipsOf(&child).back(),
              (YRectangle{0, 0, collapsed.width - 1, collapsed.height - 1}));
}

// A control whose painting throws leaves its siblings, its own children and the screen
// painted; its bitmap's clip is whole again.
TEST_F(ControlPainting, AFailingControlLeavesTheRestOfTheWindowPainted)
{
    const struct
    {
        const char* name;
        std::function<void()> failure;
        // Tells whether the exception is expected in the log: a YException is swallowed silently,
        // any other standard exception here is logged with its text.
        bool logged;
    } cases[] = {
        {"YException", [] { throw YException("The paint broke."); }, false},
        {"other", [] { throw std::runtime_error("the paint broke"); }, true},
    };
    for (const auto& c : cases)
    {
        LiveWindow window(&style, YSize{200, 100});
        ProbeControl first(&window, "first", YPoint{10, 10}, YSize{30, 30});
        ProbeControl failing(&window, "failing", YPoint{50, 10}, YSize{60, 60});
        ProbeControl inside(&failing, "inside", YPoint{10, 10}, YSize{20, 20});
        ProbeControl last(&window, "last", YPoint{120, 10}, YSize{30, 30});
        // Set before the window opens, so that the very first paint already throws.
        failing.onPaint = c.failure;
        // Empties the log, so that what is read later comes from this window only.
        TakeLog();
        window.Open();
        Settle();
        EXPECT_EQ(last.paints, 1) << c.name;
        EXPECT_EQ(inside.paints, 1) << c.name;
        const std::vector<std::string> log = TakeLog();
        EXPECT_EQ(!log.empty(), c.logged) << c.name;
        for (const std::string& line : log)
            EXPECT_NE(line.find("SYSTEM EXCEPTION! the paint broke"), std::string::npos) << line;
        const YBitmap* bitmap = YRenderer_YBitmap::FindBitmap(&failing);
        ASSERT_NE(bitmap, nullptr) << c.name;
        // Painting narrows the clip; if a throw left it narrowed, later drawing into this bitmap
        // would be cut off.
        EXPECT_EQ(bitmap->GetClipRectangle(), (YRectangle{0, 0, 59, 59})) << c.name;
        YBitmap shown;
        Shot(window, shown);
        // The bottom right pixel of the last sibling, which is painted after the failing one.
        EXPECT_TRUE(SameColor(shown.GetColor(123 + 29, 13 + 29),
                              FlatStyle::ColourOf(YControlTypeControl, last.GetDrawState())))
            << c.name;
    }
}

// A control whose attachment table is full cannot keep a bitmap: it is not painted (said
// once), and its child, finding no picture beneath, starts from its own opaque black.
TEST_F(ControlPainting, AControlWithoutRoomForABitmapIsLeftOut)
{
    LiveWindow window(&style, YSize{200, 100});
    ProbeControl full(&window, "full", YPoint{10, 10}, YSize{60, 60});
    ProbeControl inside(&full, "inside", YPoint{10, 10}, YSize{20, 20}, YControlTypeStatic);
    // Each repaint of the child blends once more: nothing takes the focus to repaint it.
    full.Flags().SetTabStop(false);
    inside.Flags().SetTabStop(false);
    // Sixteen entries fill the table. This must happen before the window opens, while the control
    // has no bitmap yet.
    for (uint32_t key = 0; key < 16; ++key)
        ASSERT_TRUE(full.SetProperty(key, 1));
    TakeLog();
    window.Open();
    Settle();
    YBitmap shown;
    Shot(window, shown);
    const YColor windowColour = FlatStyle::ColourOf(YControlTypeWindow, window.GetDrawState());
    // The control covers 13 to 72 and its child 26 to 45 in both directions, so (15, 15) lies in
    // the control alone and (30, 30) in the child.
    EXPECT_TRUE(SameColor(shown.GetColor(15, 15), windowColour))
        << Describe(shown.GetColor(15, 15));
    const YColor staticColour = FlatStyle::ColourOf(YControlTypeStatic, inside.GetDrawState());
    EXPECT_TRUE(SameColor(shown.GetColor(30, 30),
                          Model::BlendColour(1, YColor{0, 0, 0, 255}, staticColour, 255)))
        << Describe(shown.GetColor(30, 30));
    // A second attempt to paint, which must neither succeed nor log again: the count stays 0 and
    // the log holds one line for both attempts.
    full.Invalidate();
    window.UpdateWindow();
    EXPECT_EQ(full.paints, 0);
    EXPECT_EQ(TakeLog().size(), 1u);
}

TEST_F(ControlPainting, AWindowThatRepaintsEverythingKeepsNoDirtyAreas)
{
    LiveWindow window(&style, YSize{200, 100});
    ProbeControl a(&window, "a", YPoint{10, 10}, YSize{30, 30});
    ProbeControl b(&window, "b", YPoint{60, 10}, YSize{30, 30});
    window.Open();
    Settle();
    window.SetRepaintAll(true);
    // With everything repainted anyway, the request is refused and no area is stored.
    EXPECT_FALSE(a.AddDirtyRectangle(YRectangle{0, 0, 5, 5}));
    EXPECT_TRUE(a.DirtyRect().IsEmpty());
    style.drawn.clear();
    a.Invalidate();
    window.UpdateWindow();
    // Invalidating one child brings a full repaint of the window and both children, each exactly
    // once.
    EXPECT_EQ(style.ClipsOf(&window), (std::vector<YRectangle>{{0, 0, 199, 99}}));
    EXPECT_EQ(style.ClipsOf(&a), (std::vector<YRectangle>{{0, 0, 29, 29}}));
    EXPECT_EQ(style.ClipsOf(&b), (std::vector<YRectangle>{{0, 0, 29, 29}}));
}

TEST_F(ControlPainting, AHiddenControlForgetsItsDirtAndIsRepaintedWhenShown)
{
    LiveWindow window(&style, YSize{200, 100});
    ProbeControl child(&window, "child", YPoint{10, 10}, YSize{30, 30});
    window.Open();
    Settle();
    child.SetVisible(false);
    // Hiding a control gives up its bitmap, so showing it again needs a full repaint.
    EXPECT_EQ(YRenderer_YBitmap::FindBitmap(&child), nullptr);
    // A hidden control still accepts dirt; it is the window's next paint that clears it, which is
    // why the window is invalidated below.
    EXPECT_TRUE(child.AddDirtyRectangle(YRectangle{0, 0, 9, 9}));
    window.Invalidate();
    window.UpdateWindow();
    EXPECT_EQ(child.DirtyAll(), 0);
    EXPECT_TRUE(child.DirtyRect().IsEmpty());
    EXPECT_EQ(child.PaintAll(), 0);
    style.drawn.clear();
    child.SetVisible(true);
    window.UpdateWindow();
    EXPECT_EQ(style.ClipsOf(&child), (std::vector<YRectangle>{{0, 0, 29, 29}}));
}

// Requests that cannot show anything reach neither the renderer nor the window system.
TEST_F(ControlPainting, RepaintRequestsThatShowNothingAreDropped)
{
    LiveWindow window(&style, YSize{200, 100});
    // A height of 0 leaves nothing to show, though the control itself is visible.
    ProbeControl flat(&window, "flat", YPoint{10, 10}, YSize{30, 0});
    ProbeControl panel(&window, "panel", YPoint{50, 10}, YSize{60, 60}, YControlTypePanel);
    ProbeControl inside(&panel, "inside", YPoint{5, 5}, YSize{20, 20});
    ProbeControl early(&window, "early", YPoint{120, 10}, YSize{20, 20});
    // Before the window is live.
    early.Invalidate();
    early.RepaintNow();
    EXPECT_EQ(early.DirtyAll(), 0);
    window.Open();
    Settle();
    // Hides the parent, so that the child is unseen while its own visibility is unchanged. The
    // settling that follows uses up the update this causes, which would otherwise still be waiting
    // in the checks below.
    panel.SetVisible(false);
    Settle();
    for (ProbeControl* control : {&flat, &inside})
    {
        control->Invalidate();
        control->InvalidateRect(YRectangle{0, 0, 3, 3});
        ywin::Rect waiting;
        EXPECT_FALSE(Platform().GetUpdateRect(window.Handle(), waiting)) << control->Name();
        EXPECT_EQ(control->DirtyAll(), 0) << control->Name();
    }
    // The live window repaints at once.
    style.drawn.clear();
    // Draws without a call to UpdateWindow.
    early.RepaintNow();
    EXPECT_EQ(style.ClipsOf(&early).size(), 1u);
}

TEST_F(ControlPainting, TheDrawStateFollowsEnablingFocusHoverAndPresses)
{
    const struct
    {
        bool disabled;
        bool focused;
        bool hovered;
        bool hoverLook;
        bool held;
        bool showPressed;
        // The state is a sum of bits: 1 enabled, 2 focused, 4 hovered, 8 pressed. Hover counts
        // only together with the hover look, and a held button only when the control shows
        // presses.
        YDrawState state;
    } cases[] = {
        {false, false, false, false, false, false, 1},
        {true, false, false, false, false, false, 0},
        {false, true, false, false, false, false, 3},
        {false, false, true, false, false, false, 1}, // does not track the mouse
        {false, false, true, true, false, false, 5},
        {false, false, false, false, true, false, 1},
        {false, false, false, false, true, true, 9},
    };
    LiveWindow window(&style, YSize{200, 100});
    ProbeControl child(&window, "child", YPoint{10, 10}, YSize{30, 30});
    ProbeControl other(&window, "other", YPoint{50, 10}, YSize{30, 30});
    window.Open();
    Settle();
    for (const auto& c : cases)
    {
        child.Enable(!c.disabled);
        (c.focused ? child : other).SetFocus();
        child.Flags().SetHovered(c.hovered);
        child.Flags().SetHoverLook(c.hoverLook);
        child.Flags().SetLeftButtonHeld(c.held);
        child.Flags().SetShowPressed(c.showPressed);
        EXPECT_EQ(child.GetDrawState(), c.state) << int(c.state);
    }
}

// A control that shows the left button pressed (and does not track the mouse) is repainted
// when the press begins and again when it ends, by a release or by the capture going.
TEST_F(ControlPainting, APressedLookComesAndGoesWithTheLeftButton)
{
    const struct
    {
        bool captureBroken;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases)
    {
        LiveWindow window(&style, YSize{200, 100});
        ProbeControl child(&window, "child", YPoint{10, 10}, YSize{30, 30});
        child.Flags().SetHoverLook(false);
        child.Flags().SetShowPressed(true);
        window.Open(YPoint{100, 100});
        Settle();
        // Focused before the press, so that the press adds only its own bit: the state goes from 3
        // to 11 and back to 3.
        child.SetFocus();
        Settle();
        auto shown = [&]
        {
            YBitmap picture;
            Shot(window, picture);
            return picture.GetColor(20, 20);
        };
        backend->Advance(1000);
        // With the window at (100, 100) this is the window's point (20, 20), inside the child and
        // the same pixel the lambda samples.
        backend->MouseMove(YPoint{120, 120});
        backend->ButtonDown(ywin::Button::Left);
        Settle();
        EXPECT_TRUE(SameColor(shown(), FlatStyle::ColourOf(YControlTypeControl, 11)))
            << c.captureBroken;
        if (c.captureBroken)
            backend->BreakCapture();
        else
            backend->ButtonUp(ywin::Button::Left);
        Settle();
        EXPECT_TRUE(SameColor(shown(), FlatStyle::ColourOf(YControlTypeControl, 3)))
            << c.captureBroken;
        // Losing the capture leaves the button down, so it is released here to end the run with
        // the button up.
        if (c.captureBroken)
            backend->ButtonUp(ywin::Button::Left);
        Settle();
    }
}

TEST_F(ControlPainting, AWindowWithABackgroundPictureShowsItInsteadOfTheStyle)
{
    // The window is given a pointer to this bitmap; declared first, it is destroyed after the
    // window.
    YBitmap picture;
    Paint(picture, 200, 100,
          [](int32_t x, int32_t y) {
              // Red and green hold the position, so a shifted or scaled picture would not match.
              // The alpha varies too and wraps past 255: at (199, 99) the sum 298 becomes 42.
              return YColor{uint8_t(x), uint8_t(y), 90, uint8_t(x + y)};
          });
    LiveWindow window(&style, YSize{200, 100});
    window.SetBackgroundBitmap(&picture);
    window.Open();
    Settle();
    EXPECT_TRUE(style.ClipsOf(&window).empty());
    YBitmap shown;
    Shot(window, shown);
    EXPECT_TRUE(SamePixels(shown, Model::Of(picture)));
}

TEST_F(ControlPainting, ATimerRepaintsItsControl)
{
    LiveWindow window(&style, YSize{200, 100});
    ProbeControl child(&window, "child", YPoint{10, 10}, YSize{30, 30});
    window.Open();
    Settle();
    child.StartTimer(50);
    EXPECT_TRUE(child.Flags().TimerRunning());
    backend->Advance(50);
    Settle();
    // One paint from opening and one from the elapsed period of 50.
    EXPECT_EQ(child.paints, 2);
    child.StopTimer();
    EXPECT_FALSE(child.Flags().TimerRunning());
    // Four more periods pass without a repaint once the timer is stopped.
    backend->Advance(200);
    Settle();
    EXPECT_EQ(child.paints, 2);
}

// The drawer of the label box's tests: the style's shape colour, and the text it was given.
class LabelDrawer : public YDrawerToYBitmap
{
public:
    YColor GetColor(int32_t id) const override
    {
        return id == 1 ? YColor{10, 20, 30, 200} : YColor{};
    }
    // Only records its arguments and draws nothing, so the bitmap ends up with just the frame and
    // the tint and can be compared pixel by pixel.
    void AlignedTextOut(YFont*, YRectangle rectangle, const YString& text, uint8_t flags,
                        const YColor& colour, YColorOp op) override
    {
        textRectangle = rectangle;
        textColour = colour;
        shown = Ascii(text);
        textFlags = flags;
        textOp = op;
    }

    YRectangle textRectangle;
    YColor textColour;
    std::string shown;
    // Starts at a value the test does not expect, as does the operation below, so a text call that
    // never comes is noticed.
    uint8_t textFlags = 255;
    YColorOp textOp = YColorOp::None;
};

TEST(YDrawLabelBox, FramesTintsAndWritesTwoPixelsIn)
{
    const YColor background{100, 100, 100, 255};
    const YColor frame{0, 0, 250, 180};
    YBitmap bitmap;
    Paint(bitmap, 30, 20, [&](int32_t, int32_t) { return background; });
    LabelDrawer drawer;
    drawer.SetTargetBitmap(&bitmap);
    // An alpha of 0 asks the label box to choose the text colour itself and write it back here.
    YColor text{1, 2, 3, 0};
    YRectangle box{2, 3, 25, 16};
    YDrawLabelBox(drawer, nullptr, text, frame, "Gain", box);

    // The box is changed in place, 2 pixels in on each side, and the text is written into the
    // smaller one.
    EXPECT_EQ(box, (YRectangle{4, 5, 23, 14}));
    EXPECT_EQ(drawer.textRectangle, box);
    EXPECT_EQ(drawer.shown, "Gain");
    EXPECT_EQ(drawer.textFlags, 0);
    EXPECT_EQ(drawer.textOp, YColorOp::Alphablend);
    // The inverse of the shape colour, its alpha kept, also for the caller.
    EXPECT_TRUE(SameColor(text, (YColor{245, 235, 225, 200})));
    EXPECT_TRUE(SameColor(drawer.textColour, text));

    YColor tint = frame;
    // The inside uses the frame's colour at a reduced alpha: (180 + 1) * 100 / 256 is 70 in whole
    // numbers.
    tint.alpha = uint8_t((frame.alpha + 1) * 100 / 256);
    Model::Picture expected = Model::Of(bitmap);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x)
        {
            const bool inBox = x >= 2 && x <= 25 && y >= 3 && y <= 16;
            const bool onEdge = inBox && (x == 2 || x == 25 || y == 3 || y == 16);
            // Edge pixels take only the frame and inner pixels only the tint; blending both on the
            // edge would give a different colour.
            expected.At(x, y) = !inBox   ? background
                                : onEdge ? Model::BlendColour(1, background, frame, 255)
                                         : Model::BlendColour(1, background, tint, 255);
        }
    EXPECT_TRUE(SamePixels(bitmap, expected));

    // A text colour of its own stays.
    YColor own{9, 9, 9, 255};
    YRectangle again{0, 0, 29, 19};
    YDrawLabelBox(drawer, nullptr, own, frame, "x", again);
    EXPECT_TRUE(SameColor(own, (YColor{9, 9, 9, 255})));
}

} // namespace
