/*
 * Checks three kinds of drawer: a plain YDrawer that forwards to a target shifted by an origin, a
 * drawer that draws into a bitmap, and a wrapper that takes its resources from a style. The shift
 * tests put a recording target behind the YDrawer and compare the text of what arrives, and the
 * style tests do the same with a style that logs what it is asked. The bitmap tests compare
 * pixels, either with the reference routines in Model or with a second drawing that must come out
 * equal. Right and bottom edges of rectangles are inclusive throughout, so {0, 0, 1, 1} covers 2
 * by 2 pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/drawing/YDrawerUsingStyle.h"
#include "tests/gui/RendererTestSupport.h"
#include "tests/gui/StyleTestSupport.h"

namespace
{
using Op = YColorOp;

std::string Text(const YRectangle& r)
{
    return DescribeRectangle(r);
}
// Points print bare as "11,22" while rectangles print in brackets as "(11, 22, 13, 24)", and the
// expected strings below depend on both forms.
std::string Text(const YPoint& p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}
std::string Text(const YColor& c)
{
    return Describe(c);
}

// A target drawer that writes down what reaches it.
class RecordingDrawer : public YDrawer
{
public:
    // Grows by one entry ending in ";" for each recorded call, so a single comparison checks the
    // calls, their arguments and their order.
    std::string calls;
    // Address of the list passed to the latest PolyLine or FillPolygon. It may name a temporary
    // that is gone once the call returns, so tests compare the address and do not read through it.
    const YList<YPoint>* list = nullptr;
    // Makes BitBlt and PolyLine throw after they have noted the call; the other methods ignore it.
    bool throwing = false;

    int32_t GetWidth() const override { return 200; }
    int32_t GetHeight() const override { return 100; }
    YRectangle GetClipRectangle() const override { return clip; }
    void SetClipRectangle(const YRectangle& r) override { clip = r; }
    // Returns the id as the first component, so a test can tell that the id arrived unchanged.
    YColor GetColor(int32_t id) const override { return YColor{uint8_t(id), 2, 3, 4}; }
    void BitBlt(YRectangle d, YBitmap*, YPoint from, uint8_t alpha, YColorOp op) override
    {
        Note("BitBlt " + Text(d) + " from " + Text(from) + Tail(alpha, op));
        if (throwing)
            throw YException("broken");
    }
    void StretchBlt(YRectangle d, YBitmap*, YRectangle s, uint8_t alpha, YColorOp op) override
    {
        Note("StretchBlt " + Text(d) + " from " + Text(s) + Tail(alpha, op));
    }
    // Calls without an alpha argument pass 0 to Tail, which is why their expected text contains
    // "a0".
    void AlphaMask(YRectangle d, YAlphaMask*, YPoint at, const YColor& c, YColorOp op) override
    {
        Note("AlphaMask " + Text(d) + " at " + Text(at) + " " + Text(c) + Tail(0, op));
    }
    void AlignedTextOut(YFont*, YRectangle r, const YString& text, uint8_t flags, const YColor& c,
                        YColorOp op) override
    {
        Note("Text " + Text(r) + " " + Ascii(text) + " " + std::to_string(flags) + " " + Text(c) +
             Tail(0, op));
    }
    void MoveTo(const YPoint& p) override { Note("MoveTo " + Text(p)); }
    void LineTo(const YPoint& p, const YColor& c, YColorOp op) override
    {
        Note("LineTo " + Text(p) + " " + Text(c) + Tail(0, op));
    }
    void MoveToF(const YPointF& p) override
    {
        // A stream prints 10.25 as "10.25", where std::to_string would pad it to "10.250000".
        std::ostringstream s;
        s << "MoveToF " << p.x << "," << p.y;
        Note(s.str());
    }
    void LineToF(const YPointF& p, const YColor&, YColorOp op) override
    {
        std::ostringstream s;
        s << "LineToF " << p.x << "," << p.y << Tail(0, op);
        Note(s.str());
    }
    // The plain shapes leave the colour out of the text, so their expectations cover geometry and
    // mode only.
    void Rectangle(YRectangle r, const YColor&, YColorOp op) override
    {
        Note("Rectangle " + Text(r) + Tail(0, op));
    }
    void FillRectangle(YRectangle r, const YColor&, YColorOp op) override
    {
        Note("FillRectangle " + Text(r) + Tail(0, op));
    }
    void FillRectangleGradient(YRectangle r, const YColor& a, const YColor& b, int32_t direction,
                               YColorOp op) override
    {
        Note("Gradient " + Text(r) + " " + Text(a) + " " + Text(b) + " " +
             std::to_string(direction) + Tail(0, op));
    }
    void RoundRectangle(YRectangle r, int32_t radius, const YColor&, YColorOp op) override
    {
        Note("RoundRectangle " + Text(r) + " " + std::to_string(radius) + Tail(0, op));
    }
    void FillRoundRectangle(YRectangle r, int32_t radius, const YColor&, YColorOp op) override
    {
        Note("FillRoundRectangle " + Text(r) + " " + std::to_string(radius) + Tail(0, op));
    }
    void Circle(YPoint c, int32_t radius, const YColor&, YColorOp op) override
    {
        Note("Circle " + Text(c) + " " + std::to_string(radius) + Tail(0, op));
    }
    void FillCircle(YPoint c, int32_t radius, const YColor&, YColorOp op) override
    {
        Note("FillCircle " + Text(c) + " " + std::to_string(radius) + Tail(0, op));
    }
    void PolyLine(const YList<YPoint>& points, const YColor&, YColorOp op) override
    {
        list = &points;
        Note("PolyLine " + Points(points) + Tail(0, op));
        if (throwing)
            throw YException("broken");
    }
    void FillPolygon(const YList<YPoint>& points, const YColor&, YColorOp op) override
    {
        list = &points;
        Note("FillPolygon " + Points(points) + Tail(0, op));
    }
    // Encodes the asked coordinates in the colour, so the answer itself shows which pixel the
    // target was asked for.
    YColor GetPixel(const YPoint& p) const override
    {
        return YColor{uint8_t(p.x), uint8_t(p.y), 0, 1};
    }
    void SetPixel(const YPoint& p, const YColor& c) override
    {
        Note("SetPixel " + Text(p) + " " + Text(c));
    }

    // Starts smaller than the 200 by 100 size reported above; SetClipRectangle stores its argument
    // without clamping it.
    YRectangle clip{0, 0, 99, 99};

private:
    void Note(const std::string& call) { calls += call + ";"; }
    // The mode is written as its number, so the expected strings fix the enum values: Alphablend
    // is 1, Copy 3, Add 7 and Darken 10.
    static std::string Tail(uint8_t alpha, YColorOp op)
    {
        return " a" + std::to_string(alpha) + " op" + std::to_string(int(op));
    }
    // Each point is followed by a space and Tail begins with one, hence the two spaces before "a0"
    // in the expected point lists.
    static std::string Points(const YList<YPoint>& points)
    {
        std::string s;
        for (const YPoint& p : points)
            s += Text(p) + " ";
        return s;
    }
};

YList<YPoint> ThreePoints()
{
    YList<YPoint> points;
    points.Add(YPoint{1, 2});
    points.Add(YPoint{3, 4});
    points.Add(YPoint{5, 6});
    return points;
}

TEST(YOffsetDrawer, ReportsItsOwnSizeOrTheTargetsLessTheOrigin)
{
    YBitmap bitmap(YSize{200, 100});
    YDrawerToYBitmap target;
    target.SetTargetBitmap(&bitmap);
    YDrawer offset;
    offset.SetTarget(&target);
    // The target is 200 by 100, so an origin of (50, 30) leaves 150 by 70.
    offset.SetOrigin(50, 30);
    EXPECT_EQ(offset.GetWidth(), 150);
    EXPECT_EQ(offset.GetHeight(), 70);
    // A size of 0 counts as not set for that dimension alone: the width becomes the given 40 while
    // the height stays 100 - 30 = 70.
    offset.SetSize(40, 0);
    EXPECT_EQ(offset.GetWidth(), 40);
    EXPECT_EQ(offset.GetHeight(), 70);
}

TEST(YOffsetDrawer, ShiftsTheClipBothWays)
{
    YBitmap bitmap(YSize{200, 150});
    YDrawerToYBitmap target;
    target.SetTargetBitmap(&bitmap);
    target.SetClipRectangle(YRectangle{0, 0, 99, 99});
    YDrawer offset;
    offset.SetTarget(&target);
    offset.SetOrigin(10, 20);
    // Reading subtracts the origin: 0..99 becomes -10..89 across and -20..79 down.
    YRectangle seen = offset.GetClipRectangle();
    EXPECT_EQ(seen, (YRectangle{-10, -20, 89, 79}));
    // The clip is changed in between so that the next call has something to restore; otherwise the
    // final check would hold even if setting did nothing.
    target.SetClipRectangle(YRectangle{5, 5, 6, 6});
    // Writing adds the origin back, so a clip that was read from the offset drawer can be handed
    // back to it and gives the old target clip.
    offset.SetClipRectangle(seen);
    EXPECT_EQ(bitmap.GetClipRectangle(), (YRectangle{0, 0, 99, 99}));
}

TEST(YOffsetDrawer, ShiftsTargetCoordinatesAndNothingElse)
{
    const YColor colour{1, 2, 3, 4};
    const YColor other{5, 6, 7, 8};
    YList<YPoint> points = ThreePoints();
    YBitmap picture(YSize{2, 2});
    // Each row makes its calls on a drawer with origin (10, 20) and lists the exact text the
    // target must record. Target coordinates move by the origin; source rectangles, mask points,
    // radii, alphas, flags, colours and modes must arrive as given.
    const struct
    {
        const char* name;
        std::function<void(YDrawer&)> call;
        std::string reached;
    } cases[] = {
        {"BitBlt keeps the source point",
         [](YDrawer& d) {
             d.BitBlt(YRectangle{1, 2, 3, 4}, nullptr, YPoint{5, 6}, 7, Op::Add);
         },
         "BitBlt (11, 22, 13, 24) from 5,6 a7 op7;"},
        {"StretchBlt keeps the source rectangle",
         [](YDrawer& d) {
             d.StretchBlt(YRectangle{1, 2, 3, 4}, nullptr, YRectangle{5, 6, 7, 8}, 9, Op::Copy);
         },
         "StretchBlt (11, 22, 13, 24) from (5, 6, 7, 8) a9 op3;"},
        {"AlphaMask keeps the mask point",
         [&](YDrawer& d) {
             d.AlphaMask(YRectangle{0, 0, 1, 1}, nullptr, YPoint{3, 3}, colour, Op::Invert);
         },
         "AlphaMask (10, 20, 11, 21) at 3,3 (1, 2, 3, 4) a0 op6;"},
        {"text keeps its mode, flags and colour",
         [&](YDrawer& d) {
             d.AlignedTextOut(nullptr, YRectangle{0, 0, 9, 9}, YString("Hi"), 5, colour, Op::Add);
         },
         "Text (10, 20, 19, 29) Hi 5 (1, 2, 3, 4) a0 op7;"},
        {"pen moves",
         [&](YDrawer& d)
         {
             d.MoveTo(YPoint{1, 1});
             d.LineTo(YPoint{2, 2}, colour, Op::Alphablend);
         },
         "MoveTo 11,21;LineTo 12,22 (1, 2, 3, 4) a0 op1;"},
        {"fractional pen moves add the origin as doubles",
         [&](YDrawer& d)
         {
             d.MoveToF(YPointF{0.25, 0.5});
             d.LineToF(YPointF{1.5, -0.5}, colour, Op::Copy);
         },
         "MoveToF 10.25,20.5;LineToF 11.5,19.5 a0 op3;"},
        {"rectangles",
         [&](YDrawer& d)
         {
             d.Rectangle(YRectangle{0, 0, 1, 1}, colour, Op::Copy);
             // A corner at minus the origin lands on 0, so {-10, -20, 0, 0} arrives as (0, 0, 10,
             // 20).
             d.FillRectangle(YRectangle{-10, -20, 0, 0}, colour, Op::Copy);
             d.FillRectangleGradient(YRectangle{0, 0, 1, 1}, colour, other, 1, Op::Overlay);
             d.RoundRectangle(YRectangle{0, 0, 1, 1}, 3, colour, Op::Color);
             d.FillRoundRectangle(YRectangle{0, 0, 1, 1}, 4, colour, Op::Color);
         },
         "Rectangle (10, 20, 11, 21) a0 op3;FillRectangle (0, 0, 10, 20) a0 op3;"
         "Gradient (10, 20, 11, 21) (1, 2, 3, 4) (5, 6, 7, 8) 1 a0 op4;"
         "RoundRectangle (10, 20, 11, 21) 3 a0 op5;FillRoundRectangle (10, 20, 11, 21) 4 a0 op5;"},
        {"circles shift the centre, not the radius",
         [&](YDrawer& d)
         {
             d.Circle(YPoint{1, 1}, 5, colour, Op::Add);
             d.FillCircle(YPoint{-10, -20}, 6, colour, Op::Add);
         },
         "Circle 11,21 5 a0 op7;FillCircle 0,0 6 a0 op7;"},
        {"point lists",
         [&](YDrawer& d)
         {
             d.PolyLine(points, colour, Op::Copy);
             d.FillPolygon(points, colour, Op::Darken);
         },
         "PolyLine 11,22 13,24 15,26  a0 op3;FillPolygon 11,22 13,24 15,26  a0 op10;"},
        {"pixels",
         [&](YDrawer& d) {
             d.SetPixel(YPoint{1, 2}, colour);
         },
         "SetPixel 11,22 (1, 2, 3, 4);"},
        {"the composite transfers reach the target as shifted BitBlt and StretchBlt",
         [&](YDrawer& d)
         {
             // RecordingDrawer does not override these four, so what it notes is what the base
             // class turns them into. Target and source piece are both 2 by 2 here, so PatBlt and
             // AlignedBitBlt come down to one BitBlt each.
             d.PatBlt(YRectangle{0, 0, 1, 1}, &picture, YRectangle{0, 0, 1, 1}, 1, Op::Copy);
             d.StretchBltH(YRectangle{0, 0, 1, 1}, &picture, YRectangle{0, 0, 1, 1}, 2, Op::Add);
             d.StretchBltV(YRectangle{0, 0, 1, 1}, &picture, YRectangle{0, 0, 1, 1}, 3, Op::Add);
             d.AlignedBitBlt(YRectangle{0, 0, 1, 1}, &picture, YRectangle{0, 0, 1, 1}, 1, 4,
                             Op::Copy);
         },
         "BitBlt (10, 20, 11, 21) from 0,0 a1 op3;StretchBlt (10, 20, 11, 21) from (0, 0, 1, 1) "
         "a2 op7;StretchBlt (10, 20, 11, 21) from (0, 0, 1, 1) a3 op7;BitBlt (10, 20, 11, 21) "
         "from 0,0 a4 op3;"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new target for each row, because its text accumulates and would otherwise hold the
        // calls of earlier rows.
        RecordingDrawer target;
        YDrawer offset;
        offset.SetTarget(&target);
        offset.SetOrigin(10, 20);
        c.call(offset);
        EXPECT_EQ(target.calls, c.reached);
    }
    // Answers come back unchanged.
    RecordingDrawer target;
    YDrawer offset;
    offset.SetTarget(&target);
    offset.SetOrigin(10, 20);
    // The question is shifted but the answer is not: (1, 2) is asked of the target as (11, 22),
    // and its colour is returned as it is.
    EXPECT_TRUE(SameColor(offset.GetPixel(YPoint{1, 2}), YColor{11, 22, 0, 1}));
    EXPECT_TRUE(SameColor(offset.GetColor(9), YColor{9, 2, 3, 4}));
}

TEST(YOffsetDrawer, PassesTheCallersListOnlyAtOriginZero)
{
    YList<YPoint> points = ThreePoints();
    RecordingDrawer target;
    YDrawer offset;
    offset.SetTarget(&target);
    // No origin has been set, so there is nothing to shift and the caller's own list goes on
    // without a copy.
    offset.PolyLine(points, YColor{}, Op::Copy);
    EXPECT_EQ(target.list, &points);

    // One non-zero component is enough to need a shifted list; the points then arrive as 1,3 3,5
    // 5,7.
    offset.SetOrigin(0, 1);
    offset.FillPolygon(points, YColor{}, Op::Copy);
    EXPECT_NE(target.list, &points);
    EXPECT_EQ(target.calls, "PolyLine 1,2 3,4 5,6  a0 op3;FillPolygon 1,3 3,5 5,7  a0 op3;");
    // The shift is made in the copy, so the caller's points must keep their values.
    EXPECT_EQ(points[2], (YPoint{5, 6}));
}

TEST(YOffsetDrawer, LetsTheTargetsExceptionsThrough)
{
    // The shifted copy of a list is freed on the way (the leak checker
    // watches the sanitiser build).
    YList<YPoint> points = ThreePoints();
    RecordingDrawer target;
    target.throwing = true;
    YDrawer offset;
    offset.SetTarget(&target);
    // The origin must not be zero, as PolyLine would otherwise pass the caller's list on and no
    // shifted copy would exist when the target throws.
    offset.SetOrigin(3, 3);
    EXPECT_YEXCEPTION(offset.PolyLine(points, YColor{}, Op::Copy), "broken", 0);
    EXPECT_YEXCEPTION(offset.BitBlt(YRectangle{}, nullptr, YPoint{}, 1, Op::Copy), "broken", 0);
}

TEST(YOffsetDrawer, WithoutATargetDrawsNothingAndAnswersNeutrally)
{
    YDrawer lone;
    // With an origin set and no target, the width is still 0 and not 0 - 5.
    lone.SetOrigin(5, 5);
    EXPECT_EQ(lone.GetWidth(), 0);
    EXPECT_EQ(lone.GetIcon(1), nullptr);
    EXPECT_EQ(lone.GetFont(-1), nullptr);
    EXPECT_TRUE(SameColor(lone.GetColor(3), YColor{0, 0, 0, 255}));
    EXPECT_TRUE(SameColor(lone.GetPixel(YPoint{}), YColor{0, 0, 0, 255}));
    EXPECT_EQ(lone.GetClipRectangle(), YRectangle());
    YList<YPoint> points = ThreePoints();
    // These calls have nothing to compare; the test is that they return without a target to reach.
    lone.PolyLine(points, YColor{}, Op::Copy);
    lone.BitBlt(YRectangle{0, 0, 9, 9}, nullptr, YPoint{}, 255, Op::Copy);
}

// A style that answers with what it was asked.
class AnsweringStyle : public NeutralStyle
{
public:
    YBitmap icons[3];
    YBitmap bitmaps[3];
    mutable std::string asked;

    void LoadDefinition(YWindows*) override {}
    YBitmap* GetIcon(int32_t id, YControl* control, YDrawState state) override
    {
        Ask("icon", id, control, state);
        // Three entries are enough to tell ids apart, as id 4 gives entry 1 and id 2 gives entry
        // 2. The id must not be negative, since the remainder would then index before the array.
        return &icons[id % 3];
    }
    YBitmap* GetBitmap(int32_t id, YControl* control, YDrawState state) override
    {
        Ask("bitmap", id, control, state);
        return &bitmaps[id % 3];
    }
    YFont* GetFont(int32_t id, YControl* control, YDrawState state) override
    {
        Ask("font", id, control, state);
        return nullptr;
    }
    YColor GetColor(int32_t id, YControl* control, YDrawState state) override
    {
        Ask("colour", id, control, state);
        // The state travels back as the second component, so a test can see which state a colour
        // was asked for.
        return YColor{uint8_t(id), state, 0, 255};
    }
    // The offset of 1000 shows that a size came from the style and for which id, as 5 gives 1005.
    int32_t GetSize(int32_t id) override { return 1000 + id; }
    // The two axes use different factors, so mixing them up would show. Integer division rounds
    // down for positive values: 7 * 3 / 2 is 10, while ScaleY gives 14.
    int32_t ScaleX(int32_t value) override { return value * 3 / 2; }
    int32_t ScaleY(int32_t value) override { return value * 2; }
    uint8_t GetTextShadowAlpha(YControl*) override { return 255; }

private:
    // Writes the kind, id, control name or "none", and state of one request, for example "icon 4
    // Knob 3;".
    void Ask(const char* what, int32_t id, YControl* control, YDrawState state)
    {
        asked += std::string(what) + " " + std::to_string(id) + " " +
                 (control != nullptr ? Ascii(control->GetName()) : "none") + " " +
                 std::to_string(state) + ";";
    }
};

// The least a YControl needs to be created here: fixed empty answers for position and size, no
// window, and the name "Knob" that appears in the style's log.
class PlainControl : public YControl
{
public:
    PlainControl() : YControl(nullptr, YString("Knob")) {}
    YPoint GetPositionInWindow() const override { return YPoint{}; }
    YSize GetCurrentSize() const override { return YSize{}; }
    YWindow* GetWindow() const override { return nullptr; }
    void Invalidate() override {}
    void InvalidateRect(const YRectangle&) override {}
    void OnTimer() override {}
};

TEST(YStyleDrawer, AsksTheStyleForTheControlInItsState)
{
    AnsweringStyle style;
    YDrawerUsingStyle<YDrawerToYBitmap> drawer;
    drawer.SetStyle(&style);
    // Font -1 is font 0 without a control.
    drawer.GetFont(-1);
    EXPECT_EQ(style.asked, "font 0 none 0;");

    PlainControl control;
    // With a control set, font -1 stands for the control's own number, so the log must show "font
    // 7"; an explicit number such as 3 goes through unchanged.
    control.SetFontNumber(7);
    drawer.SetControl(&control);
    // The enabled state is bit 0, so this makes 3, the number at the end of each logged request.
    drawer.SetState(YDrawStateEnabled | 2);
    // Drops the entry of the first GetFont, so that the comparison below covers only requests made
    // with the control.
    style.asked.clear();
    EXPECT_EQ(drawer.GetIcon(4), &style.icons[1]);
    EXPECT_EQ(drawer.GetBitmap(2), &style.bitmaps[2]);
    drawer.GetFont(-1);
    drawer.GetFont(3);
    EXPECT_TRUE(SameColor(drawer.GetColor(9), YColor{9, 3, 0, 255}));
    EXPECT_EQ(style.asked,
              "icon 4 Knob 3;bitmap 2 Knob 3;font 7 Knob 3;font 3 Knob 3;colour 9 Knob 3;");
    EXPECT_EQ(drawer.GetSize(5), 1005);
    EXPECT_EQ(drawer.ScaleX(7), 10);
    EXPECT_EQ(drawer.ScaleY(7), 14);
    EXPECT_EQ(drawer.GetState(), 3);
    // The state alpha: "alphaenabled" (10) with bit 0 set, else "alphadisabled" (11).
    EXPECT_EQ(drawer.GetStateAlpha(), 1010);
    // Clears the enabled bit, which moves the state alpha from size 10 to size 11, that is from
    // 1010 to 1011.
    drawer.SetState(2);
    EXPECT_EQ(drawer.GetStateAlpha(), 1011);
    // Later resources follow the new state.
    EXPECT_TRUE(SameColor(drawer.GetColor(1), YColor{1, 2, 0, 255}));
}

TEST(YBitmapDrawer, AnswersNeutralResourcesWithoutTargetOrStyle)
{
    YDrawerToYBitmap plain;
    YDrawerUsingStyle<YDrawerToYBitmap> styleless;
    // Both drawers are used through YDrawer pointers, so the same virtual calls must answer alike
    // with neither a target nor a style. Scaling then returns its input, negative values included.
    for (YDrawer* d : {static_cast<YDrawer*>(&plain), static_cast<YDrawer*>(&styleless)})
    {
        EXPECT_EQ(d->GetIcon(1), nullptr);
        EXPECT_EQ(d->GetBitmap(1), nullptr);
        EXPECT_EQ(d->GetFont(-1), nullptr);
        EXPECT_TRUE(SameColor(d->GetColor(1), YColor{0, 0, 0, 255}));
        EXPECT_EQ(d->GetSize(10), 0);
        EXPECT_EQ(d->GetStateAlpha(), 0);
        EXPECT_EQ(d->ScaleX(7), 7);
        EXPECT_EQ(d->ScaleY(-7), -7);
    }
    // The plain bitmap drawer does not keep a state, so 0 comes back; the one using a style does
    // keep it.
    plain.SetState(5);
    EXPECT_EQ(plain.GetState(), 0);
    // With a target drawer the bitmap drawer forwards them.
    RecordingDrawer target;
    plain.SetTarget(&target);
    EXPECT_TRUE(SameColor(plain.GetColor(6), YColor{6, 2, 3, 4}));
}

TEST(YBitmapDrawer, ClipsAndReadsAndWritesSinglePixels)
{
    YBitmap bitmap(YSize{100, 50});
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&bitmap);
    EXPECT_EQ(drawer.GetWidth(), 100);
    EXPECT_EQ(drawer.GetHeight(), 50);
    // A clip larger than the bitmap is cut to it: 100 by 50 pixels end at 99 and 49.
    drawer.SetClipRectangle(YRectangle{-5, -5, 10000, 10000});
    EXPECT_EQ(drawer.GetClipRectangle(), (YRectangle{0, 0, 99, 49}));

    drawer.SetClipRectangle(YRectangle{10, 10, 20, 20});
    // Lies on the last row and column of the clip, which are still inside because the edges are
    // inclusive.
    drawer.SetPixel(YPoint{20, 20}, YColor{1, 2, 3, 0});
    EXPECT_TRUE(SameColor(bitmap.GetColor(20, 20), YColor{1, 2, 3, 0})) << "stored, not blended";
    EXPECT_TRUE(SameColor(drawer.GetPixel(YPoint{20, 20}), YColor{1, 2, 3, 0}));
    // One column past the clip, so the pixel keeps the zero colour that a new bitmap starts with.
    drawer.SetPixel(YPoint{21, 20}, YColor{1, 2, 3, 4});
    EXPECT_TRUE(SameColor(bitmap.GetColor(21, 20), YColor{}));
    // Writes straight into the rows, at y * width + x, past the clip. The pixel now holds a
    // visible colour, so the black read next can come only from the clip check.
    bitmap.GetPixels()[20 * 100 + 21] = YColor{9, 9, 9, 9};
    // One right of the clip is opaque black although it lies in the bitmap.
    EXPECT_TRUE(SameColor(drawer.GetPixel(YPoint{21, 20}), YColor{0, 0, 0, 255}));

    // An indexed bitmap is read through its palette and never written.
    YColor palette[256];
    // New indices are 0, so this one entry decides what each pixel of the indexed bitmap reads as.
    palette[0] = YColor{5, 6, 7, 8};
    YBitmap indexed;
    indexed.CreateIndexed(YSize{4, 4}, palette);
    drawer.SetTargetBitmap(&indexed);
    EXPECT_TRUE(SameColor(drawer.GetPixel(YPoint{1, 1}), YColor{5, 6, 7, 8}));
    drawer.SetPixel(YPoint{1, 1}, YColor{1, 1, 1, 1});
    EXPECT_TRUE(SameColor(indexed.GetColor(1, 1), YColor{5, 6, 7, 8}));

    YDrawerToYBitmap without;
    EXPECT_EQ(without.GetWidth(), 0);
    EXPECT_EQ(without.GetClipRectangle(), YRectangle());
    EXPECT_TRUE(SameColor(without.GetPixel(YPoint{}), YColor{0, 0, 0, 255}));
    // Without a bitmap, writing a pixel and moving the pen must simply return.
    without.SetPixel(YPoint{}, YColor{});
    without.MoveTo(YPoint{});
}

TEST(YBitmapDrawer, MovesEachPenAlone)
{
    YBitmap bitmap(YSize{8, 8});
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&bitmap);
    drawer.MoveTo(YPoint{3, 4});
    EXPECT_EQ(bitmap.Pen(), (YPoint{3, 4}));
    EXPECT_EQ(bitmap.PenF(), (YPointF{}));
    // The integer and the fractional pen are separate values held by the bitmap; moving one must
    // leave the other where it was.
    drawer.MoveToF(YPointF{1.5, -2.25});
    EXPECT_EQ(bitmap.PenF(), (YPointF{1.5, -2.25}));
    EXPECT_EQ(bitmap.Pen(), (YPoint{3, 4}));
    // Another drawer on the bitmap shares the pens.
    YDrawerToYBitmap second;
    second.SetTargetBitmap(&bitmap);
    second.MoveTo(YPoint{-1, -1});
    EXPECT_EQ(bitmap.Pen(), (YPoint{-1, -1}));
}

// The four transfers of a drawer with the same arguments.
enum class Transfer
{
    BitBlt,
    StretchBlt,
    StretchBltH,
    StretchBltV
};
// The number of a transfer, from 0 for BitBlt to 3 for StretchBltV, appears in the trace text of a
// failure.
constexpr Transfer Transfers[] = {Transfer::BitBlt, Transfer::StretchBlt, Transfer::StretchBltH,
                                  Transfer::StretchBltV};

// Gives the four transfers one signature so that tests can loop over them.
void Draw(YDrawer& drawer, Transfer transfer, const YRectangle& target, YBitmap* source,
          const YRectangle& from, uint8_t alpha, YColorOp op)
{
    switch (transfer)
    {
    case Transfer::BitBlt:
        // BitBlt takes only the top left corner of the source piece, as the target rectangle sets
        // the size; the right and bottom of `from` have no effect here.
        drawer.BitBlt(target, source, YPoint{from.left, from.top}, alpha, op);
        break;
    case Transfer::StretchBlt:
        drawer.StretchBlt(target, source, from, alpha, op);
        break;
    case Transfer::StretchBltH:
        drawer.StretchBltH(target, source, from, alpha, op);
        break;
    case Transfer::StretchBltV:
        drawer.StretchBltV(target, source, from, alpha, op);
        break;
    }
}

TEST(YBitmapDrawer, TakesTheKernelRouteForEveryMode)
{
    // No bitmap has a system bitmap here, so each transfer draws what the
    // reference of its kernel draws (Copy of BitBlt aside: the plain copy).
    Draws draws(5);
    YBitmap source;
    RandomPicture(source, 9, 7, draws);
    EXPECT_FALSE(source.HasSystemBitmap());
    // Spans 16 by 10 pixels and overhangs on purpose: columns -2 and -1 lie left of the bitmap,
    // and column 13 lies outside the clip, which ends at 12. The 7 by 5 source piece must
    // therefore be both scaled and cut.
    const YRectangle target{-2, 1, 13, 10};
    const YRectangle from{1, 1, 7, 5};
    for (Transfer transfer : Transfers)
    {
        for (Op mode : DrawingModes)
        {
            SCOPED_TRACE(ModeName(mode) + " transfer " + std::to_string(int(transfer)));
            YBitmap bitmap;
            RandomPicture(bitmap, 14, 12, draws);
            bitmap.SetClipRectangle(YRectangle{0, 0, 12, 11});
            // Taken before the drawer runs, so that the reference draws over the same starting
            // pixels.
            Model::Picture expected = Model::Of(bitmap);
            const YRectangle clip = bitmap.GetClipRectangle();
            Model::Picture pixels = Model::Of(source);
            int m = int(mode);
            switch (transfer)
            {
            case Transfer::BitBlt:
                // The drawer is called with alpha 150 for each mode, yet the Copy reference runs
                // with 255, because BitBlt's Copy ignores the alpha it is given.
                Model::BitBlt(expected, clip, &pixels, target, YPoint{1, 1}, m,
                              mode == Op::Copy ? 255 : 150);
                break;
            case Transfer::StretchBlt:
                Model::StretchBlt(expected, clip, pixels, target, 1, 1, 7, 5, m, 150);
                break;
            case Transfer::StretchBltH:
                Model::StretchBltH(expected, clip, pixels, target, 1, 1, 7, 5, m, 150);
                break;
            case Transfer::StretchBltV:
                Model::StretchBltV(expected, clip, pixels, target, 1, 1, 7, 5, m, 150);
                break;
            }
            YDrawerToYBitmap drawer;
            drawer.SetTargetBitmap(&bitmap);
            Draw(drawer, transfer, target, &source, from, 150, mode);
            EXPECT_TRUE(SamePixels(bitmap, expected));
        }
    }
    // Opaque Alphablend lands one below the source, as the kernel mixes.
    YBitmap white;
    Paint(white, 2, 2, [](int, int) { return GreyPixel(255); });
    // A new canvas is all zero, so the 254 below comes from the source alone, and the alpha of the
    // canvas stays 0.
    YBitmap canvas(YSize{2, 2});
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&canvas);
    drawer.BitBlt(YRectangle{0, 0, 1, 1}, &white, YPoint{}, 255, Op::Alphablend);
    EXPECT_TRUE(SameColor(canvas.GetColor(1, 1), YColor{254, 254, 254, 0}));
    // BitBlt's Copy copies exactly, alpha included, whatever its alpha argument.
    YBitmap copy(YSize{9, 7});
    drawer.SetTargetBitmap(&copy);
    // The target has the source's full 9 by 7 size, so the whole picture can be compared. An alpha
    // of 0 would leave nothing to see if Copy took notice of it.
    drawer.BitBlt(YRectangle{0, 0, 8, 6}, &source, YPoint{}, 0, Op::Copy);
    EXPECT_TRUE(SamePixels(copy, Model::Of(source)));
}

TEST(YBitmapDrawer, DrawsNothingForNoneUnknownModesOrAnEmptySource)
{
    Draws draws(9);
    YBitmap source;
    RandomPicture(source, 6, 6, draws);
    YBitmap empty;
    const struct
    {
        const char* name;
        YBitmap* source;
        // Plain ints, so that values without an enumerator can be cast to YColorOp. The rows with
        // an empty or null source use modes from 1 to 16, so that only the source is a reason to
        // draw nothing.
        std::vector<int> modes;
    } cases[] = {
        {"None and values outside 1 to 16", &source, {0, -1, 17, 100, INT32_MIN}},
        {"an empty source", &empty, {1, 2, 3, 5, 16}},
        {"no source", nullptr, {1, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int mode : c.modes)
        {
            for (Transfer transfer : Transfers)
            {
                YBitmap bitmap;
                RandomPicture(bitmap, 8, 8, draws);
                Model::Picture before = Model::Of(bitmap);
                YDrawerToYBitmap drawer;
                drawer.SetTargetBitmap(&bitmap);
                // Full alpha and a target over the whole bitmap, so that a transfer that did draw
                // would be likely to change pixels.
                Draw(drawer, transfer, YRectangle{0, 0, 7, 7}, c.source, YRectangle{0, 0, 5, 5},
                     255, YColorOp(mode));
                EXPECT_TRUE(SamePixels(bitmap, before)) << mode << " " << int(transfer);
            }
        }
    }
}

TEST(YBitmapDrawer, PreparesSourcesWithoutASystemCopy)
{
    EXPECT_FALSE(YDrawerToYBitmap::PrepareBitmap(nullptr));
    YBitmap empty;
    EXPECT_FALSE(YDrawerToYBitmap::PrepareBitmap(&empty));
    EXPECT_EQ(empty.GetSystemBitmapWithAlpha(), nullptr);
    // Dropping the copies of an empty or a null bitmap must be harmless, so callers need no check
    // first.
    YDrawerToYBitmap::UpdateBitmap(&empty);
    YDrawerToYBitmap::UpdateBitmap(nullptr);

    // A 32-bit source is ready as it is: nothing is built, however often.
    YBitmap plain(YSize{3, 3});
    EXPECT_TRUE(YDrawerToYBitmap::PrepareBitmap(&plain));
    EXPECT_TRUE(YDrawerToYBitmap::PrepareBitmap(&plain));
    EXPECT_EQ(plain.GetSystemBitmapWithAlpha(), nullptr);
    EXPECT_EQ(plain.GetExpandedCopy(), nullptr);

    // An indexed one gets its expansion once, until UpdateBitmap drops it.
    YColor palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = YColor{uint8_t(i), uint8_t(255 - i), 7, uint8_t(i / 2)};
    YBitmap indexed;
    indexed.CreateIndexed(YSize{4, 2}, palette);
    // The indices run from 0 to 7 * 30 = 210 and so fit a byte, each naming a different palette
    // entry.
    for (int i = 0; i < 8; ++i)
        indexed.GetIndices()[i] = uint8_t(i * 30);
    EXPECT_TRUE(YDrawerToYBitmap::PrepareBitmap(&indexed));
    const YBitmap* expanded = indexed.GetExpandedCopy();
    ASSERT_NE(expanded, nullptr);
    EXPECT_TRUE(YDrawerToYBitmap::PrepareBitmap(&indexed));
    // The same address again shows that the second call used the existing expansion and did not
    // build another.
    EXPECT_EQ(indexed.GetExpandedCopy(), expanded);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(SameColor(expanded->GetPixels()[i], palette[i * 30]));
    // Ends the life of the copy that `expanded` names, so that pointer is not used from here on.
    YDrawerToYBitmap::UpdateBitmap(&indexed);
    EXPECT_EQ(indexed.GetExpandedCopy(), nullptr);
    // None still prepares the source.
    YBitmap canvas(YSize{4, 4});
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&canvas);
    // The source is prepared before the mode is looked at, so an expansion exists afterwards
    // although None draws nothing.
    drawer.BitBlt(YRectangle{0, 0, 3, 3}, &indexed, YPoint{}, 255, Op::None);
    EXPECT_NE(indexed.GetExpandedCopy(), nullptr);
}

TEST(YBitmapDrawer, ReadsIndexedSourcesThroughThePalette)
{
    // Indexed pixels were never to be read as 32-bit pixels: each transfer
    // from an indexed source draws what it draws from the source's expansion.
    YColor palette[256];
    // The alpha is at least 128 through the set top bit, so no entry is fully transparent.
    for (int i = 0; i < 256; ++i)
        palette[i] = YColor{uint8_t(i), uint8_t(i * 3), uint8_t(255 - i), uint8_t(i | 128)};
    YBitmap indexed;
    indexed.CreateIndexed(YSize{7, 5}, palette);
    // The largest index is 34 * 7 = 238, so the 35 pixels use 35 different entries without
    // wrapping.
    for (int i = 0; i < 35; ++i)
        indexed.GetIndices()[i] = uint8_t(i * 7);
    YBitmap expanded;
    expanded.ExpandFrom(indexed);
    Draws draws(11);
    for (Transfer transfer : Transfers)
    {
        for (Op mode : {Op::Alphablend, Op::Copy, Op::Color, Op::AddAndOverflow})
        {
            SCOPED_TRACE(ModeName(mode) + " transfer " + std::to_string(int(transfer)));
            YBitmap fromIndexed;
            RandomPicture(fromIndexed, 12, 9, draws);
            YBitmap fromExpanded;
            // Both drawings must start from the same random pixels, since the blending modes mix
            // in what is already there.
            fromExpanded.CopyFrom(fromIndexed);
            YDrawerToYBitmap a, b;
            a.SetTargetBitmap(&fromIndexed);
            b.SetTargetBitmap(&fromExpanded);
            Draw(a, transfer, YRectangle{1, 1, 11, 8}, &indexed, YRectangle{0, 0, 6, 4}, 200, mode);
            Draw(b, transfer, YRectangle{1, 1, 11, 8}, &expanded, YRectangle{0, 0, 6, 4}, 200,
                 mode);
            EXPECT_TRUE(SamePixels(fromIndexed, Model::Of(fromExpanded)));
        }
    }
    // A changed palette shows after UpdateBitmap.
    YBitmap canvas(YSize{7, 5});
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&canvas);
    // Draws while the expansion still holds the old colours, so the second draw shows whether
    // UpdateBitmap made the new palette count.
    drawer.StretchBlt(YRectangle{0, 0, 6, 4}, &indexed, YRectangle{0, 0, 6, 4}, 255, Op::Copy);
    // Pixel (0, 0) has index 0 and so takes this colour. The expansion is a separate copy that
    // does not follow the palette, which is why UpdateBitmap must come before the next draw.
    indexed.GetPalette()[0] = YColor{255, 255, 255, 255};
    YDrawerToYBitmap::UpdateBitmap(&indexed);
    drawer.StretchBlt(YRectangle{0, 0, 6, 4}, &indexed, YRectangle{0, 0, 6, 4}, 255, Op::Copy);
    // The stretch kernel's Copy at alpha 255 is not exact, unlike BitBlt's: 255 arrives as 253 in
    // all four components. The old entry had 0 in the first two, so the result cannot be the
    // earlier picture.
    EXPECT_TRUE(SameColor(canvas.GetColor(0, 0), YColor{253, 253, 253, 253}));
}

TEST(YBitmapDrawer, DrawsNothingIntoAnIndexedTarget)
{
    YColor palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = YColor{uint8_t(i), 1, 2, 3};
    YBitmap indexed;
    indexed.CreateIndexed(YSize{6, 6}, palette);
    YBitmap source(YSize{6, 6});
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&indexed);
    for (Transfer transfer : Transfers)
    {
        for (Op mode : DrawingModes)
            Draw(drawer, transfer, YRectangle{0, 0, 5, 5}, &source, YRectangle{0, 0, 5, 5}, 255,
                 mode);
    }
    // Both the indices and the palette are checked, as a change in either would alter the picture.
    // The indices are still the 0 they were created with.
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(indexed.GetIndices()[i], 0);
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(SameColor(indexed.GetPalette()[i], palette[i]));
}

TEST(YBitmapDrawer, DrawsThroughAnOffsetDrawerAsShifted)
{
    Draws draws(21);
    YBitmap source;
    RandomPicture(source, 9, 8, draws);
    for (Op mode : DrawingModes)
    {
        SCOPED_TRACE(ModeName(mode));
        YBitmap direct;
        RandomPicture(direct, 16, 14, draws);
        direct.SetClipRectangle(YRectangle{1, 2, 14, 12});
        YBitmap shifted;
        shifted.CopyFrom(direct);
        // The clip belongs to the bitmap and is in its coordinates, so both bitmaps get the same
        // one; the origin of the offset drawer does not move it.
        shifted.SetClipRectangle(YRectangle{1, 2, 14, 12});
        YDrawerToYBitmap a, b;
        a.SetTargetBitmap(&direct);
        b.SetTargetBitmap(&shifted);
        YDrawer offset;
        offset.SetTarget(&b);
        offset.SetOrigin(3, -2);
        // The pairs differ by the origin (3, -2): left 0 + 3 = 3, top 2 - 2 = 0, right 9 + 3 = 12
        // and bottom 11 - 2 = 9. The source point is the same in both calls.
        a.BitBlt(YRectangle{3, 0, 12, 9}, &source, YPoint{1, 0}, 180, mode);
        offset.BitBlt(YRectangle{0, 2, 9, 11}, &source, YPoint{1, 0}, 180, mode);
        // Drawn over the result of the BitBlt, so the one comparison at the end covers both
        // transfers. The target reaches column 15 and row 13, one past the clip on each side.
        a.StretchBlt(YRectangle{1, 1, 15, 13}, &source, YRectangle{0, 1, 8, 6}, 90, mode);
        offset.StretchBlt(YRectangle{-2, 3, 12, 15}, &source, YRectangle{0, 1, 8, 6}, 90, mode);
        EXPECT_TRUE(SamePixels(shifted, Model::Of(direct)));
    }
}

// Mainly for the eye: it writes the pictures out, and the only automatic check is that the canvas
// is not empty.
TEST(YBitmapDrawer, LeavesAPicturePerModeToLookAt)
{
    // A test picture blitted and stretched onto a gradient, one file per mode.
    YBitmap picture;
    Paint(picture, 24, 24,
          [](int x, int y)
          {
              // A filled disc around (12, 12): (12, 3) has a squared distance of 81 and is inside,
              // (12, 2) has 100 and is outside. The disc is opaque, while around it the alpha
              // rises from 96 at the left to 188 at the right, so a mode's use of source alpha can
              // be seen.
              bool ring = (x - 12) * (x - 12) + (y - 12) * (y - 12) < 100;
              return YColor{uint8_t(x * 10), uint8_t(y * 10), uint8_t(ring ? 230 : 40),
                            uint8_t(ring ? 255 : 96 + x * 4)};
          });
    for (Op mode : DrawingModes)
    {
        YBitmap canvas;
        Paint(canvas, 96, 48,
              [](int x, int y) {
                  return YColor{uint8_t(x * 2), 128, uint8_t(255 - y * 5), 255};
              });
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&canvas);
        // The three transfers sit side by side without overlap: BitBlt at columns 4 to 27 in the
        // original size, StretchBlt at 32 to 75 enlarged from 24 to 44 pixels each way, and
        // StretchBltH at 78 to 93 from the band of rows 8 to 15.
        drawer.BitBlt(YRectangle{4, 12, 27, 35}, &picture, YPoint{}, 255, mode);
        drawer.StretchBlt(YRectangle{32, 2, 75, 45}, &picture, YRectangle{0, 0, 23, 23}, 200, mode);
        drawer.StretchBltH(YRectangle{78, 0, 93, 47}, &picture, YRectangle{0, 8, 23, 15}, 255,
                           mode);
        // The mode's name is part of the file name, so each mode writes a picture of its own.
        WriteArtefact(canvas, "transfer-" + ModeName(mode) + ".png");
        EXPECT_FALSE(canvas.IsEmpty());
    }
}
} // namespace
