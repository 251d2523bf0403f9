/*
 * Drives controls in a window and compares what reaches the style, the renderer, the parent and
 * the platform window. Tests on the live fixture add their controls, call GoLive to create and
 * refresh the window, then change something and often compare the style's count of prepared
 * controls before and after. That count tells a change that is shown at once from one that is
 * skipped because nothing differs. Controls also write to a shared log, cleared where only later
 * entries matter. The last two tests make windows of their own, one to show that nothing reaches
 * the style before the first refresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/controls/YControl.h"
#include "gui/controls/YControlArray.h"
#include "gui/controls/YControlValue.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YWindow.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "values/YValueList.h"

namespace
{
// A live window: shown, laid out, visible rectangles computed.
class LiveWindowTest : public ControlTest
{
protected:
    LiveWindowTest() : window(&style, YSize{200, 100}, &log) {}

    void GoLive()
    {
        // The order matters: Create makes the window and RefreshWindow brings it up to date for
        // the first time. After Create alone the style has prepared nothing, as the last test here
        // shows.
        window.Create();
        window.RefreshWindow();
        ASSERT_TRUE(window.Flags().WindowLive());
    }
    // How often the style prepared a control so far.
    int32_t Refreshes() const { return style.updates; }

    // Declared ahead of window, which is given its address: members are destroyed in reverse
    // order, so the log outlives the window.
    std::vector<std::string> log;
    ControlWindow window;
};

TEST_F(LiveWindowTest, ResizingKeepsTheMinimalSize)
{
    const struct
    {
        YSize request;
        bool collapsed;
        // With a minimum of 20 x 5, 10 x 10 becomes 20 x 10 and 25 x 3 becomes 25 x 5: each side
        // is raised by itself. A collapsed control ignores the request and keeps 40 x 40.
        YSize size;
    } cases[] = {
        {{10, 10}, false, {20, 10}},
        {{25, 3}, false, {25, 5}},
        {{10, 10}, true, {40, 40}},
    };
    RecordingControl control(&window, "control", &log);
    new StackLayout(&window, 3);
    GoLive();
    for (const auto& c : cases)
    {
        // Size and limits are set anew in each pass, as the one before resized the control and
        // refreshed the display.
        control.StoreSize(YSize{40, 40});
        control.SetStoredMinimalSize(YSize{20, 5});
        control.Flags().SetCollapsed(c.collapsed);
        const int32_t before = Refreshes();
        control.Resize(c.request.width, c.request.height);
        EXPECT_EQ(control.GetSize(), c.size) << c.request.width << " " << c.collapsed;
        // The display follows, also for a collapsed control whose size stays.
        EXPECT_GT(Refreshes(), before);
        EXPECT_TRUE(window.Flags().WindowLive());
    }
}

TEST_F(LiveWindowTest, ACollapseRingCollapsesTogetherCallingTheHookOnce)
{
    RecordingControl a(&window, "a", &log);
    RecordingControl b(&window, "b", &log);
    RecordingControl c(&window, "c", &log);
    a.SetCollapseLink(&b);
    b.SetCollapseLink(&c);
    // Closes the ring, so passing the change along the links has to stop once it is back at the
    // control it started from.
    c.SetCollapseLink(&a);
    GoLive();
    log.clear();
    const int32_t before = Refreshes();
    a.SetCollapsed(true);
    for (const RecordingControl* member : {&a, &b, &c})
        EXPECT_TRUE(member->IsCollapsed()) << member->Name();
    EXPECT_EQ(a.collapseHooks, 1);
    EXPECT_EQ(b.collapseHooks, 0);
    EXPECT_EQ(c.collapseHooks, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:19"}));
    // The parent laid its children out again.
    EXPECT_GT(Refreshes(), before);
    a.SetCollapsed(true);
    EXPECT_EQ(a.collapseHooks, 1);
    // Started from b this time, so the hook runs on b, while a and c follow through the links.
    b.ToggleCollapsed();
    EXPECT_FALSE(b.IsCollapsed());
    EXPECT_FALSE(c.IsCollapsed());
    EXPECT_FALSE(a.IsCollapsed());
    EXPECT_EQ(b.collapseHooks, 1);
}

TEST_F(LiveWindowTest, ShowOnlyShowsOneControlOfTheLayout)
{
    auto* layout = new StackLayout(&window);
    YControl* pages[3];
    for (YControl*& page : pages)
    {
        page = new RecordingControl(&window, "page", &log);
        page->StoreSize(YSize{50, 20});
        layout->AddControl(page);
    }
    GoLive();
    // The cases run on the same pages, each from what the one before left. Without a target the
    // first page is shown.
    const struct
    {
        int target; // -1: none given
        bool update;
        int shown;
    } cases[] = {{-1, false, 0}, {2, true, 2}, {1, false, 1}, {-1, true, 0}};
    for (const auto& c : cases)
    {
        const int32_t before = Refreshes();
        layout->ShowOnly(c.target < 0 ? nullptr : pages[c.target], c.update);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pages[i]->IsVisible(), i == c.shown) << c.target << " " << i;
        EXPECT_TRUE(window.Flags().WindowLive());
        // Without update the pages change their visibility, but the style is not asked to prepare
        // anything during the call.
        EXPECT_EQ(Refreshes() > before, c.update) << c.target;
    }
    // A layout without controls changes nothing.
    StackLayout empty(nullptr);
    empty.ShowOnly(nullptr, true);
}

TEST_F(LiveWindowTest, TheSameCaptionOnlyDropsTheCachedContent)
{
    GoLive();
    window.SetCaption("Equalizer", 2);
    EXPECT_EQ(Ascii(Platform().GetWindowText(window.Handle())), "Equalizer");
    window.SetCaptionContent(YContent::FromLiteral("cached", 24));
    const int32_t before = Refreshes();
    // The same characters in other storage are the same caption.
    window.SetCaption(YString::FromAnsi("Equalizer"), 2);
    EXPECT_TRUE(window.GetCachedCaptionContent().IsNull());
    EXPECT_EQ(Refreshes(), before);
    window.SetCaption("Equalizer", 1);
    EXPECT_GT(Refreshes(), before);
    EXPECT_EQ(window.GetCaptionType(), 1);

    // A captioned window without help to show lost its help button on the way.
    EXPECT_EQ(window.GetCaptionButtonFlags(), 7u);
    const int32_t buttons = Refreshes();
    window.SetCaptionButtons(7);
    EXPECT_EQ(Refreshes(), buttons);
    window.SetCaptionButtons(3);
    EXPECT_GT(Refreshes(), buttons);
    EXPECT_EQ(window.GetCaptionButtonFlags(), 3u);
}

class CountingParent : public RecordingControl
{
public:
    using RecordingControl::RecordingControl;
    // Records the rectangle and does not pass it on to the base class, so the test sees exactly
    // what was asked for.
    void InvalidateRect(const YRectangle& rectangle) override { rectangles.push_back(rectangle); }
    std::vector<YRectangle> rectangles;
};

TEST_F(LiveWindowTest, HidingTellsTheRendererAndRepaintsWhereTheControlWas)
{
    auto* parent = new CountingParent(&window, "parent", &log);
    parent->StoreSize(YSize{100, 60});
    auto* hidden = new RecordingControl(parent, "hidden", &log);
    hidden->SetPosition(YPoint{10, 5});
    hidden->StoreSize(YSize{30, 20});
    auto* shown = new RecordingControl(hidden, "shown", &log);
    shown->StoreSize(YSize{5, 5});
    auto* alreadyHidden = new RecordingControl(hidden, "alreadyHidden", &log);
    alreadyHidden->Flags().SetVisible(false);
    GoLive();
    log.clear();
    hidden->SetVisible(false);
    // The control itself, then the child that was visible until now; alreadyHidden is left out, as
    // nothing changes for it on the screen.
    EXPECT_EQ(style.renderer->hidden, (std::vector<YControl*>{hidden, shown}));
    EXPECT_EQ(log, (std::vector<std::string>{"hidden:20", "shown:20"}));
    // Its rectangle in the parent, inside the parent's client border.
    ASSERT_EQ(parent->rectangles.size(), 1u);
    // The border is 3, so the left is 10 + 3 = 13 and the top 5 + 3 = 8. Right and bottom belong
    // to the rectangle: 13 + 30 - 1 = 42 and 8 + 20 - 1 = 27.
    EXPECT_EQ(parent->rectangles[0], (YRectangle{13, 8, 42, 27}));

    // Under a parent of no size the flag changes and nothing is repainted.
    hidden->SetVisible(true);
    parent->rectangles.clear();
    parent->StoreSize(YSize{0, 60});
    hidden->SetVisible(false);
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_TRUE(parent->rectangles.empty());

    // A client control brings its parent up to date instead.
    parent->StoreSize(YSize{100, 60});
    hidden->SetVisible(true);
    parent->SetClientControl(hidden);
    parent->rectangles.clear();
    const int32_t before = Refreshes();
    hidden->SetVisible(false);
    EXPECT_TRUE(parent->rectangles.empty());
    EXPECT_GT(Refreshes(), before);
}

TEST_F(LiveWindowTest, AControlAndItsLinkedControlShowAndHideTogether)
{
    RecordingControl target(&window, "target", &log);
    RecordingControl label(&window, "label", &log);
    target.SetLinkedControl(&label);
    GoLive();
    target.SetVisible(false);
    EXPECT_FALSE(label.IsVisible());
    YList<YControl*> both;
    both.Add(&target);
    both.Add(&label);
    YControlArray::Enable(both, false);
    EXPECT_FALSE(target.IsEnabled());
    EXPECT_FALSE(label.IsEnabled());
}

TEST_F(LiveWindowTest, ANewStyleReleasesTheOldOneAndSizesAgain)
{
    YControl child(&window, "child");
    GoLive();
    ASSERT_TRUE(window.Flags().MinimalSizesComputed());
    ControlTestStyle other;
    style.released.clear();
    window.SetStyle(&other);
    EXPECT_EQ(window.GetStyle(), &other);
    EXPECT_EQ(style.released, (std::vector<YControl*>{&window, &child}));
    // The next refresh, at once for a live window, computed the sizes with the new style.
    EXPECT_TRUE(window.Flags().MinimalSizesComputed());
    EXPECT_GT(other.updates, 0);
    EXPECT_TRUE(child.Flags().StylePrepared());

    const int32_t before = other.updates;
    window.SetStyle(&other);
    EXPECT_EQ(other.updates, before);
    ControlWindow second(&style);
    // child was given no style itself; it has the one of its window, and second gets that.
    second.UseStyleOf(&child);
    EXPECT_EQ(second.GetStyle(), &other);
    // other is destroyed at the end of this test, before the fixture's window, so the window must
    // not go on using it.
    window.SetStyle(&style);
}

class ChangeCounter : public YEventTarget
{
public:
    void OnChange(const YOnNotifyParams&) { ++count; }
    int32_t count = 0;
};

TEST_F(LiveWindowTest, AValueMenuChoiceStepsTheValue)
{
    using Choices = YValueList<const char*, const char* const*, int>;
    static const char* const names[] = {"Off", "Low", "High"};
    int32_t chosen = 0;
    Choices value(Choices::Reference::Bind(chosen), names, 3);
    YControlValue control(&window, "mode");
    control.SetValue(&value);
    ChangeCounter changes;
    control.onChange.AddHandler(&changes, &ChangeCounter::OnChange);
    GoLive();
    const int32_t before = Refreshes();
    control.ValueMenuChoice(-1);
    EXPECT_EQ(chosen, 0);
    // The handlers are not called at once: a change is queued, so the queue is what tells whether
    // one was raised.
    EXPECT_EQ(control.onChange.GetQueuedCount(), 0);
    EXPECT_EQ(Refreshes(), before);
    control.ValueMenuChoice(2);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(control.onChange.GetQueuedCount(), 1);
    EXPECT_GT(Refreshes(), before);
    // Drops the queued call, as the control and its handler are gone when the test ends.
    control.onChange.CancelPending();
}

class ClosingWindow : public ControlWindow
{
public:
    using ControlWindow::ControlWindow;
    // Answers then and there with mayClose; CloseButtonAction goes on to CancelWindow only when
    // the answer is true.
    void QueryClose(std::function<void(bool)> then) override { then(mayClose); }
    // Only counts, so the same window can be used for the second close.
    void CancelWindow() override { ++cancels; }
    bool mayClose = true;
    int32_t cancels = 0;
};

TEST_F(ControlTest, TheCloseButtonCancelsAWindowThatMayClose)
{
    ClosingWindow window(&style);
    window.CloseButtonAction();
    EXPECT_EQ(window.cancels, 1);
    window.mayClose = false;
    window.CloseButtonAction();
    EXPECT_EQ(window.cancels, 1);
}

TEST_F(ControlTest, NothingChangesOnScreenBeforeTheWindowIsLive)
{
    ControlWindow window(&style);
    RecordingControl child(&window, "child");
    child.StoreSize(YSize{10, 10});
    window.Create();
    child.SetVisible(false);
    child.SetVisible(true);
    child.Enable(false);
    child.SetCollapsed(true);
    child.SetCaption("c", 2);
    // Asked for outright, and still nothing reaches the style before the first refresh.
    window.UpdateDisplay();
    EXPECT_EQ(style.updates, 0);
    EXPECT_EQ(child.GetVisibleRect(), YRectangle());
    window.RefreshWindow();
    EXPECT_GT(style.updates, 0);
    EXPECT_FALSE(child.GetVisibleRect().IsEmpty());
}
} // namespace
