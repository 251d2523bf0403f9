#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YValueControls.h"
#include "gui/styles/YTexturedStyle.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "values/YValueList.h"

namespace
{
using ListValue = YValueList<const char*, const char* const*, int>;

// A continuous value that shows no text, so that only the style's pictures of the control
// are on screen; a step moves it by half a percent.
class SilentValue : public YValue
{
public:
    explicit SilentValue(double position) : position(position) {}
    YString FormatDisplayText() override { return YString(); }
    YContent GetDisplayContentAt(double) override { return YContent(); }
    bool ParseDisplayText(const YString&) override { return false; }
    void Validate() override {}
    bool StepScaled(int32_t steps, int32_t) override { return Step(steps); }
    bool Step(int32_t steps) override { return Set01(position + steps * 0.005); }
    double Get01() override { return position; }
    bool Set01(double p) override
    {
        p = std::clamp(p, 0.0, 1.0);
        const bool changed = p != position;
        position = p;
        return changed;
    }
    int32_t GetStepCount() override { return 0; }

    double position;
};

// A picture of one control: its pixels in window coordinates.
struct Picture
{
    YRectangle area;
    std::vector<YColor> pixels;
    YColor At(int32_t x, int32_t y) const
    {
        return pixels[size_t((y - area.top) * (area.right - area.left + 1) + (x - area.left))];
    }
};

// The pixels that differ between pictures of the same area.
std::vector<YPoint> Differing(const Picture& a, const Picture& b)
{
    std::vector<YPoint> points;
    for (int32_t y = a.area.top; y <= a.area.bottom; ++y)
        for (int32_t x = a.area.left; x <= a.area.right; ++x)
            if (!SameColor(a.At(x, y), b.At(x, y)))
                points.push_back(YPoint{x, y});
    return points;
}

// The centre of the points that are in both lists.
bool CommonCentre(const std::vector<YPoint>& a, const std::vector<YPoint>& b, double& x, double& y)
{
    double sx = 0, sy = 0;
    int32_t n = 0;
    for (const YPoint& p : a)
    {
        if (std::find_if(b.begin(), b.end(),
                         [&](const YPoint& q) { return q.x == p.x && q.y == p.y; }) == b.end())
            continue;
        sx += p.x;
        sy += p.y;
        ++n;
    }
    if (n == 0)
        return false;
    x = sx / n;
    y = sy / n;
    return true;
}

// The value controls in a window drawn with the installed textured style, at (100, 100).
class ValuePixelsTest : public LiveTest
{
protected:
    ValuePixelsTest() : window(&style, YSize{360, 160}) {}
    bool Load()
    {
        if (!LoadInstalledStyle(textured))
            return false;
        window.SetStyle(&textured);
        return true;
    }
    template <class Control> Control& Place(Control* control, YPoint position, YSize size)
    {
        control->SetPositionInParent(position);
        if (size.width > 0)
            control->StoreSize(size);
        control->Flags().SetGrowToMinimalSize(false);
        return *control;
    }
    void Run()
    {
        do
            Settle();
        while (YEventProcessor::GetGlobal().GetPendingCount() > 0 &&
               (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
    }
    Picture Take(YControl& control)
    {
        control.RepaintNow();
        Run();
        Shot(window, m_shown);
        const YPoint origin = control.GetOrigin();
        const YSize size = control.GetCurrentSize();
        Picture picture{
            YRectangle{origin.x, origin.y, origin.x + size.width - 1, origin.y + size.height - 1},
            {}};
        for (int32_t y = picture.area.top; y <= picture.area.bottom; ++y)
            for (int32_t x = picture.area.left; x <= picture.area.right; ++x)
                picture.pixels.push_back(m_shown.GetColor(x, y));
        return picture;
    }
    Picture At(YControlValue& control, SilentValue& value, double position)
    {
        value.position = position;
        control.Actualise();
        return Take(control);
    }
    void Click(YControl& control, YPoint local)
    {
        const YPoint at = control.GetPositionInWindow();
        backend->MouseMove(YPoint{100 + at.x + local.x, 100 + at.y + local.y});
        backend->ButtonDown(ywin::Button::Left);
        Run();
        backend->ButtonUp(ywin::Button::Left);
        Run();
        backend->Advance(1000);
    }
    void SaveWindow(const char* name)
    {
        Shot(window, m_shown);
        WriteArtefact(m_shown, name);
    }

    YTexturedStyle textured;
    LiveWindow window;

private:
    YBitmap m_shown;
};

// A tracker shows its selection from the left up to its value and its bare track beyond:
// each column is that of the full or the empty tracker, and a click puts the edge under the
// pointer.
TEST_F(ValuePixelsTest, ATrackersSelectionReachesWhereItWasClicked)
{
    if (!Load())
        GTEST_SKIP() << "the installed style is not built";
    SilentValue value(0);
    YTracker& tracker =
        Place(new YTracker(&window, "tracker", &value), YPoint{10, 10}, YSize{201, 24});
    window.Open(YPoint{100, 100});
    Run();
    const Picture empty = At(tracker, value, 0);
    const Picture full = At(tracker, value, 1);
    ASSERT_FALSE(Differing(empty, full).empty()) << "the selection shows";

    int32_t previous = -1;
    // The style keeps the tracker's right end for its value button: the clicks stay left of it.
    YRectangle button;
    textured.GetTrackerValueButtonRectangle(button, &tracker);
    ASSERT_GT(button.left, 100);
    for (const int32_t x : {30, 80, button.left - 20})
    {
        SCOPED_TRACE(x);
        Click(tracker, YPoint{x, 12});
        EXPECT_GT(value.position, 0.0);
        const Picture shown = Take(tracker);
        int32_t edge = -1;
        bool beyond = false;
        for (int32_t column = shown.area.left; column <= shown.area.right; ++column)
        {
            bool isFull = true, isEmpty = true;
            for (int32_t y = shown.area.top; y <= shown.area.bottom; ++y)
            {
                isFull = isFull && SameColor(shown.At(column, y), full.At(column, y));
                isEmpty = isEmpty && SameColor(shown.At(column, y), empty.At(column, y));
            }
            EXPECT_TRUE(isFull || isEmpty) << "column " << column << " is of neither picture";
            if (isEmpty && !isFull)
                beyond = true;
            if (isFull && !isEmpty)
            {
                EXPECT_FALSE(beyond) << "selected again at column " << column;
                edge = column;
            }
        }
        const int32_t local = edge - shown.area.left;
        EXPECT_NEAR(local, x, 2) << "the edge lies under the pointer";
        EXPECT_GT(local, previous);
        previous = local;
    }
    value.position = 0.5;
    tracker.Actualise();
    SaveWindow("tracker-textured.png");
}

// A rotator and a knob turn their mark from the lower left at the minimum over the top at
// the middle to the lower right at the maximum; dragging up turns it to the right.
TEST_F(ValuePixelsTest, RotatorsAndKnobsTurnTheirMarkWithTheValue)
{
    if (!Load())
        GTEST_SKIP() << "the installed style is not built";
    SilentValue rotatorValue(0.5), knobValue(0.5);
    YRotator& rotator =
        Place(new YRotator(&window, "rotator", &rotatorValue), YPoint{10, 10}, YSize{64, 64});
    YKnob& knob = Place(new YKnob(&window, "knob", &knobValue), YPoint{120, 10}, YSize{0, 0});
    window.Open(YPoint{100, 100});
    Run();
    ASSERT_GT(knob.GetCurrentSize().width, 8);

    struct Case
    {
        const char* name;
        YControlValue* control;
        SilentValue* value;
    };
    for (const Case& c :
         {Case{"rotator", &rotator, &rotatorValue}, Case{"knob", &knob, &knobValue}})
    {
        SCOPED_TRACE(c.name);
        const Picture low = At(*c.control, *c.value, 0);
        const Picture middle = At(*c.control, *c.value, 0.5);
        const Picture high = At(*c.control, *c.value, 1);
        const std::vector<YPoint> lowMiddle = Differing(low, middle);
        const std::vector<YPoint> lowHigh = Differing(low, high);
        const std::vector<YPoint> middleHigh = Differing(middle, high);
        ASSERT_FALSE(lowMiddle.empty());
        ASSERT_FALSE(middleHigh.empty());
        // The part of the mark's picture one setting shows and the two others do not.
        double lowX, lowY, midX, midY, highX, highY;
        ASSERT_TRUE(CommonCentre(lowMiddle, lowHigh, lowX, lowY));
        ASSERT_TRUE(CommonCentre(lowMiddle, middleHigh, midX, midY));
        ASSERT_TRUE(CommonCentre(lowHigh, middleHigh, highX, highY));
        const YRectangle& area = low.area;
        const int32_t width =
            c.control == &knob
                ? textured.knobImages.image.images[YStyleStateNormal].RequestedWidth()
                : area.right - area.left + 1;
        const double centreX = area.left + (width - 1) / 2.0;
        EXPECT_LT(lowX, centreX - 2);
        EXPECT_NEAR(midX, centreX, 2.5);
        EXPECT_GT(highX, centreX + 2);
        EXPECT_LT(midY, lowY);
        EXPECT_LT(midY, highY);

        // Dragged up from the middle, the mark turns right.
        c.value->position = 0.5;
        c.control->Actualise();
        Run();
        const YPoint at = c.control->GetPositionInWindow();
        const YPoint press{100 + at.x + 10, 100 + at.y + 20};
        backend->MouseMove(press);
        backend->ButtonDown(ywin::Button::Left);
        Run();
        backend->MouseMove(YPoint{press.x, press.y - 10});
        Run();
        backend->ButtonUp(ywin::Button::Left);
        Run();
        backend->Advance(1000);
        EXPECT_GT(c.value->position, 0.5);
        const Picture turned = Take(*c.control);
        double turnedX, turnedY;
        ASSERT_TRUE(
            CommonCentre(Differing(turned, middle), Differing(turned, low), turnedX, turnedY));
        EXPECT_GT(turnedX, centreX) << "turned to the right";
    }
    SaveWindow("rotator-knob-textured.png");
}

// The switcher's "Up" button steps the item at the press and shows the press while held;
// the shown item changes, and released the button looks as before.
TEST_F(ValuePixelsTest, TheSwitchersUpButtonStepsTheItemAndShowsItsPress)
{
    if (!Load())
        GTEST_SKIP() << "the installed style is not built";
    static const char* const names[] = {"Low", "Mid", "High"};
    int index = 0;
    ListValue value(ListValue::Reference::Bind(index), names, 3);
    YSwitcher& switcher =
        Place(new YSwitcher(&window, "switcher", &value), YPoint{10, 10}, YSize{140, 24});
    window.Open(YPoint{100, 100});
    Run();
    YControl* up = switcher.GetUpButton();
    ASSERT_NE(up, nullptr);
    const Picture before = Take(switcher);
    const Picture upBefore = Take(*up);

    const YPoint at = up->GetPositionInWindow();
    const YSize size = up->GetCurrentSize();
    backend->MouseMove(YPoint{100 + at.x + size.width / 2, 100 + at.y + size.height / 2});
    backend->ButtonDown(ywin::Button::Left);
    Run();
    EXPECT_EQ(index, 1) << "a repeater steps at the press";
    const Picture held = Take(*up);
    EXPECT_FALSE(Differing(held, upBefore).empty()) << "the press shows";
    SaveWindow("switcher-held-textured.png");
    backend->ButtonUp(ywin::Button::Left);
    Run();
    EXPECT_EQ(index, 1);
    const Picture after = Take(switcher);
    const Picture upAfter = Take(*up);
    EXPECT_TRUE(Differing(upAfter, upBefore).empty()) << "released, the button is as before";
    // The item's text changed outside the buttons.
    int32_t changedOutside = 0;
    for (const YPoint& p : Differing(after, before))
    {
        const YRectangle button = upAfter.area;
        const bool inUp =
            p.x >= button.left && p.x <= button.right && p.y >= button.top && p.y <= button.bottom;
        changedOutside += inUp ? 0 : 1;
    }
    EXPECT_GT(changedOutside, 0);
    SaveWindow("switcher-textured.png");
}

} // namespace
