/*
 * Exercises the caption that the textured style builds for a control: which buttons it gets, where
 * they stand, what they ask of the control and where the text goes. A test sets flags or caption
 * buttons on a control, calls UpdateControl so that the style builds or refreshes the caption
 * instance, and reads that instance through GetCaptionInstance. The controls note the calls that
 * reach them in one string, so the checks cover order as well as occurrence. Button clicks are
 * posted and take effect only when ProcessPendingEvents runs. Controls are given back with
 * ReleaseControl before they go out of scope.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YPanel.h"
#include "gui/fonts/YFont.h"
#include "tests/gui/WindowSystemTestSupport.h"
#include "tests/gui/styles/TexturedDefinitions.h"

namespace
{
// A top-level window that writes down the window operations its caption
// asks for.
class CaptionWindow : public TestWindow
{
public:
    CaptionWindow()
    {
        SetControlType(YControlTypeWindow);
        SetCaption("Caption", YCaptionTypeNormal);
        // Both directions must be resizable for the caption to offer a maximize button; a case
        // below turns one of them off and expects the button gone.
        SetResizable(true, true);
        // The size comes from TestWindow. The positions expected below count on a width of 200.
        SetSize(size);
    }
    YString GetCaption() const override { return YControl::GetCaption(); }
    // Answers from the flag that Maximize and Restore change, so that a second press on the
    // maximize button finds the window maximized and asks for restore.
    bool IsMaximized() const override { return maximized; }
    void Maximize() override
    {
        calls += "maximize;";
        maximized = true;
    }
    void Restore() override
    {
        calls += "restore;";
        maximized = false;
    }
    bool CanMinimize() const override { return true; }
    void Minimize() override { calls += "minimize;"; }
    // Records the call and passes it on, so that the collapsed state really changes.
    void SetCollapsed(bool collapsed) override
    {
        calls += collapsed ? "collapse;" : "expand;";
        TestWindow::SetCollapsed(collapsed);
    }
    // Answers at once, before returning, with whatever the test has put in closes. The record is
    // written first, so a refused close still leaves "query;" in calls.
    void QueryClose(std::function<void(bool)> then) override
    {
        calls += "query;";
        then(closes);
    }
    // Notes whether help was asked for the window itself or for some other control.
    void ShowContextHelp(int32_t flag, YControl* control) override
    {
        calls += "help " + std::to_string(flag) + (control == this ? " self;" : ";");
    }
    bool maximized = false;
    // The answer QueryClose gives. False stands for a window that refuses to close, and then
    // cancels must not go up.
    bool closes = true;
    std::string calls;
};

// A panel inside a window, with the same record of calls.
class CaptionPanelControl : public YControl
{
public:
    explicit CaptionPanelControl(YControl* parent) : YControl(parent, "Inner")
    {
        SetControlType(YControlTypePanel);
        SetCaption("Inner", YCaptionTypeSmall);
        SetSize(YSize{120, 60});
    }
    // The base call is needed for toggling: without it the panel would stay expanded, and the
    // second toggle would ask for "collapse;" again.
    void SetCollapsed(bool collapsed) override
    {
        calls += collapsed ? "collapse;" : "expand;";
        YControl::SetCollapsed(collapsed);
    }
    // No test expects this entry. It is recorded so that a double click which maximized the panel
    // rather than collapsing it would show in calls.
    void Maximize() override { calls += "maximize;"; }
    std::string calls;
};

// Writes the row in the order of placed, which runs from the right edge leftwards. A button with a
// gap before it is marked by "| ", and each name is followed by a space, hence the space at the
// end of the expected strings. "Close | Button1 Button0 " therefore reads, on screen from left to
// right, as Button0, Button1, gap, Close.
std::string Names(const YTexturedStyle::ControlCaptionInstance& instance)
{
    std::string names;
    for (const auto& placed : instance.placed)
        names += (placed.gap != 0 ? "| " : "") + Ascii(placed.button->GetName()) + " ";
    return names;
}

// GoogleTest makes a new fixture object for each test, so each one starts with a freshly loaded
// style and no captions left from another.
class TexturedCaptions : public ::testing::Test
{
protected:
    // Caption buttons are 20 wide: the general size of the small definition.
    void SetUp() override { LoadTextured(style); }
    TexturedTestStyle style;
};

// Each case changes a new window before its first UpdateControl, so the row checked is the one
// built from nothing, not one adapted from an earlier state.
TEST_F(TexturedCaptions, StackTheButtonsFromTheRightByWhatTheControlAllows)
{
    struct Case
    {
        const char* what;
        std::function<void(CaptionWindow&)> setUp;
        const char* names;
    };
    // Lives outside the loop because a window is given its address; it must outlast each of those
    // windows.
    YBitmap background;
    background.Create(YSize{2, 2});
    // The flags are bits: 1 close, 2 maximize, 4 minimize, 8 help, so 9 = 8 + 1 gives close and
    // help. A set bit is not enough by itself: a background bitmap or a fixed direction still
    // removes maximize, and using the parent's help removes help. Collapse has no bit here; it
    // comes from SetCollapsable.
    const Case cases[] = {
        {"a resizable top-level window with flags 15", [](CaptionWindow&) {},
         "Close Maximize Minimize Help "},
        {"a background bitmap leaves out maximize",
         [&](CaptionWindow& w) { w.SetBackgroundBitmap(&background); }, "Close Minimize Help "},
        {"a window resizable one way only", [](CaptionWindow& w) { w.SetResizable(true, false); },
         "Close Minimize Help "},
        {"flags 9: close and help", [](CaptionWindow& w) { w.SetCaptionButtonFlags(9); },
         "Close Help "},
        {"a collapsable window using its parent's help",
         [](CaptionWindow& w)
         {
             w.SetCollapsable(true);
             w.SetUseParentHelp(true);
         },
         "Close Maximize Minimize Collapse "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CaptionWindow window;
        c.setUp(window);
        style.UpdateControl(&window);
        auto* instance = YTexturedStyle::GetCaptionInstance(&window);
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(Names(*instance), c.names);
        // None of these buttons is hidden, so the count of shown buttons must equal the length of
        // the row.
        EXPECT_EQ(instance->shownCount, int32_t(instance->placed.size()));
        EXPECT_EQ(Ascii(instance->panel->GetName()), "CaptionPanel");
        EXPECT_EQ(instance->panel->GetParent(), &window);
        // The Empty type has no ground of its own, so the panel holds the buttons without painting
        // over the caption beneath it.
        EXPECT_EQ(instance->panel->GetControlType(), YControlTypeEmpty);
        for (const auto& placed : instance->placed)
            EXPECT_EQ(placed.button->GetControlType(), YControlTypeCaptionButton);
        style.ReleaseControl(&window);
        // The control outlives its caption here, so a lookup after the release must find nothing
        // rather than an instance that is gone.
        EXPECT_EQ(YTexturedStyle::GetCaptionInstance(&window), nullptr);
    }

    // A collapsable panel inside a window shows collapse and help only.
    CaptionWindow window;
    // Declared after its parent, so it is destroyed before it.
    CaptionPanelControl panel(&window);
    panel.SetCollapsable(true);
    style.UpdateControl(&panel);
    EXPECT_EQ(Names(*YTexturedStyle::GetCaptionInstance(&panel)), "Collapse Help ");
    style.ReleaseControl(&panel);
}

// Follows one window through a maximized caption, a hidden one and a shown one, reading the same
// instance pointer throughout: an update has to refresh the instance in place.
TEST_F(TexturedCaptions, PlaceThePanelAndLeaveTheTextTheRoomTheButtonsLeave)
{
    CaptionWindow window;
    window.SetCaptionButtonFlags(1);
    window.maximized = true;
    window.SetCaptionButtonFlags(3);
    // The flags in force at this update are 3, close and maximize, which makes two buttons.
    style.UpdateControl(&window);
    auto* instance = YTexturedStyle::GetCaptionInstance(&window);
    ASSERT_NE(instance, nullptr);
    // The normal caption is 14 high; the window 200 wide.
    EXPECT_EQ(instance->panel->GetSize(), (YSize{200, 14}));
    EXPECT_EQ(instance->panel->GetPositionInParent(), (YPoint{0, 0}));
    // A maximized window's maximize button shows switched on.
    ASSERT_NE(instance->maximizeButton, nullptr);
    EXPECT_TRUE(instance->maximizeButton->IsSwitched());
    // Rectangles include their right and bottom edges. Two buttons of 20 take the right 40 of 200
    // pixels, so the free part ends at 200 - 40 - 1 = 159, and in a caption 14 high the last row
    // is 13.
    EXPECT_EQ(instance->GetInnerRectangle(), (YRectangle{0, 0, 200 - 2 * 20 - 1, 13}));
    // The caption type set to 0 hides the panel and keeps its buttons.
    YButton* close = instance->closeButton;
    window.SetCaptionType(YCaptionTypeNone);
    style.UpdateControl(&window);
    EXPECT_FALSE(instance->panel->IsVisible());
    EXPECT_EQ(instance->closeButton, close);
    window.SetCaptionType(YCaptionTypeNormal);
    style.UpdateControl(&window);
    EXPECT_TRUE(instance->panel->IsVisible());
    // Showing the panel again brings back the button made at the first update, not a new one.
    EXPECT_EQ(instance->closeButton, close);
    style.ReleaseControl(&window);
}

// The row is filled from the right, first with the standard buttons and then with the control's
// own, the last one added standing nearest to them. The positions are worked out for a window 200
// wide.
TEST_F(TexturedCaptions, ShowTheControlsCaptionButtonsLeftOfTheStandardOnes)
{
    CaptionWindow window;
    window.SetCaptionButtonFlags(1);
    // The window owns the caption buttons it is given.
    auto& a = *new YCaptionButton(YStdIconAdd);
    auto& b = *new YCaptionButton(YStdIconDelete, true);
    // Separate asks for a gap between this button and the one already placed to its right.
    b.flags |= YCaptionButton::Separate;
    b.description = "Deletes";
    // More than the general 20, so this button must come out 30 wide while the other one keeps 20.
    b.minimalWidth = 30;
    window.AddCaptionButton(&a);
    window.AddCaptionButton(&b);
    style.UpdateControl(&window);
    auto* instance = YTexturedStyle::GetCaptionInstance(&window);
    ASSERT_NE(instance, nullptr);
    // B stands right of A, an 8-pixel gap between it and close.
    EXPECT_EQ(Names(*instance), "Close | Button1 Button0 ");
    YButton* shownB = style.GetSpecialCaptionButton(&b);
    ASSERT_NE(shownB, nullptr);
    EXPECT_EQ(Ascii(shownB->GetHelp()), "Deletes");
    EXPECT_EQ(shownB->GetSize().width, 30);
    EXPECT_TRUE(shownB->IsSwitchable());
    // 199 - 78 = 121 is the last free pixel: close takes 20, the gap 8, the wide button 30 and the
    // other 20. The leftmost button then begins at 122, right after it.
    EXPECT_EQ(instance->GetInnerRectangle().right, 199 - 20 - 8 - 30 - 20);
    // Each stands where the room it takes begins, close at the panel's right edge.
    EXPECT_EQ(instance->closeButton->GetPositionInParent(), (YPoint{200 - 20, 0}));
    EXPECT_EQ(shownB->GetPositionInParent(), (YPoint{200 - 20 - 8 - 30, 0}));
    EXPECT_EQ(style.GetSpecialCaptionButton(&a)->GetPositionInParent(),
              (YPoint{200 - 20 - 8 - 30 - 20, 0}));

    // A separate button shown first gets no gap.
    CaptionWindow alone;
    // Without standard buttons the caption button is the first one in the row and has no neighbour
    // to be parted from.
    alone.SetCaptionButtonFlags(0);
    auto& first = *new YCaptionButton(YStdIconEye);
    first.flags |= YCaptionButton::Separate;
    alone.AddCaptionButton(&first);
    style.UpdateControl(&alone);
    EXPECT_EQ(Names(*YTexturedStyle::GetCaptionInstance(&alone)), "Button0 ");
    style.ReleaseControl(&alone);

    // Clicking the switchable button writes its state and calls the caption
    // button's handlers with it.
    struct Listener : YEventTarget
    {
        void OnClick(const YCaptionButtonClickParams& click) { seen.push_back(click.button); }
        std::vector<YCaptionButton*> seen;
    } listener;
    b.onClick.AddHandler(&listener, &Listener::OnClick);
    bool state = false;
    // Bound after the update that made the shown button, so the click has to reach it through the
    // caption button itself. The state starts as false, and the true expected below can only have
    // been written by the click.
    b.boundState = &state;
    // The click is posted: its handlers run when the posted events do.
    style.GetSpecialCaptionButton(&b)->Click();
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    EXPECT_TRUE(state);
    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.seen[0], &b);

    // Releasing the window removes its special buttons; the other window's
    // caption button tags went with that window's release.
    style.ReleaseControl(&window);
    // The window still owns both caption buttons at this point, so these lookups are given live
    // objects and must find that their link to a shown button is gone.
    EXPECT_EQ(style.GetSpecialCaptionButton(&a), nullptr);
    EXPECT_EQ(style.GetSpecialCaptionButton(&b), nullptr);
    EXPECT_EQ(YTexturedStyle::GetCaptionInstance(&window), nullptr);
}

// A hidden caption button leaves no hole in the row: the buttons left of it move up to
// its neighbour, the caption text gets its room, and showing it again opens the room.
TEST_F(TexturedCaptions, GiveAHiddenCaptionButtonNoRoom)
{
    CaptionWindow window;
    window.SetCaptionButtonFlags(1);
    auto& a = *new YCaptionButton(YStdIconAdd);
    auto& b = *new YCaptionButton(YStdIconDelete);
    auto& c = *new YCaptionButton(YStdIconEye);
    // Cleared before the first update, so the row is built with a hidden button in its middle.
    b.flags &= ~YCaptionButton::Shown;
    window.AddCaptionButton(&a);
    window.AddCaptionButton(&b);
    window.AddCaptionButton(&c);
    style.UpdateControl(&window);
    auto* instance = YTexturedStyle::GetCaptionInstance(&window);
    ASSERT_NE(instance, nullptr);
    // A hidden button is still made and can be looked up; it is only invisible and skipped when
    // the row is placed.
    EXPECT_FALSE(style.GetSpecialCaptionButton(&b)->IsVisible());
    EXPECT_EQ(style.GetSpecialCaptionButton(&c)->GetPositionInParent(), (YPoint{200 - 40, 0}));
    EXPECT_EQ(style.GetSpecialCaptionButton(&a)->GetPositionInParent(), (YPoint{200 - 60, 0}));
    // Close, the third and the first button take 20 each, so the free part ends at 199 - 60 = 139.
    EXPECT_EQ(instance->GetInnerRectangle().right, 199 - 60);

    b.flags |= YCaptionButton::Shown;
    // The update moves the buttons already made: close stays at 180 and the third at 160, the
    // shown one takes 140 and pushes the first from 140 to 120. The instance read before the
    // change is read again, so it must still be the same one.
    style.UpdateControl(&window);
    EXPECT_TRUE(style.GetSpecialCaptionButton(&b)->IsVisible());
    EXPECT_EQ(style.GetSpecialCaptionButton(&b)->GetPositionInParent(), (YPoint{200 - 60, 0}));
    EXPECT_EQ(style.GetSpecialCaptionButton(&a)->GetPositionInParent(), (YPoint{200 - 80, 0}));
    EXPECT_EQ(instance->GetInnerRectangle().right, 199 - 80);
    style.ReleaseControl(&window);
}

// One window takes every action in turn and its record is compared once at the end, so an action
// that was missed, doubled or out of order shows there.
TEST_F(TexturedCaptions, ActOnTheStandardButtonsAndTheDoubleClick)
{
    CaptionWindow window;
    window.SetCollapsable(false);
    style.UpdateControl(&window);
    auto* instance = YTexturedStyle::GetCaptionInstance(&window);
    ASSERT_NE(instance, nullptr);
    // The events are run after each click, not once for all, because the second click must find
    // the window already maximized to ask for restore.
    instance->maximizeButton->Click();
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    instance->maximizeButton->Click();
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    instance->minimizeButton->Click();
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    instance->helpButton->Click();
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    // A refused close: the question is asked, but the window must not be cancelled. The same click
    // with closes set to true then cancels it exactly once.
    window.closes = false;
    instance->closeButton->Click();
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    EXPECT_EQ(window.cancels, 0);
    window.closes = true;
    instance->closeButton->Click();
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    EXPECT_EQ(window.cancels, 1);
    YOnClickParams doubleClick;
    // The event is fired by hand, so the test names the sender itself; the later double clicks set
    // it anew for their own panel. Its handlers have run when Fire returns, so no pending events
    // are processed.
    doubleClick.sender = instance->panel;
    instance->panel->onDoubleClick.Fire(doubleClick);
    instance->panel->onDoubleClick.Fire(doubleClick);
    // The two "query;" entries are the refused and the accepted close. The last
    // "maximize;restore;" comes from the two double clicks, which toggle as the button does.
    EXPECT_EQ(window.calls, "maximize;restore;minimize;help 1 self;query;query;maximize;restore;");

    // Without a maximize button a double click does nothing.
    CaptionWindow plain;
    plain.SetCaptionButtonFlags(1);
    style.UpdateControl(&plain);
    auto* plainInstance = YTexturedStyle::GetCaptionInstance(&plain);
    doubleClick.sender = plainInstance->panel;
    plainInstance->panel->onDoubleClick.Fire(doubleClick);
    EXPECT_EQ(plain.calls, "");

    // A collapsable panel toggles, by double click and by its button.
    CaptionPanelControl panel(&window);
    panel.SetCollapsable(true);
    style.UpdateControl(&panel);
    auto* panelInstance = YTexturedStyle::GetCaptionInstance(&panel);
    doubleClick.sender = panelInstance->panel;
    panelInstance->panel->onDoubleClick.Fire(doubleClick);
    panelInstance->collapseButton->Click();
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    // The double click collapses the panel, and the button then finds it collapsed and expands it.
    EXPECT_EQ(panel.calls, "collapse;expand;");
    style.ReleaseControl(&panel);
    style.ReleaseControl(&plain);
    style.ReleaseControl(&window);
}

// A drawer that keeps where the caption's text went.
class TextRecorder : public YDrawer
{
public:
    // Each call overwrites the one before, so the checks see the last text drawn.
    void AlignedTextOut(YFont*, YRectangle r, const YString& shown, uint8_t textFlags,
                        const YColor& c, YColorOp) override
    {
        rectangle = r;
        text = Ascii(shown);
        flags = textFlags;
        colour = c;
    }
    YRectangle rectangle;
    std::string text;
    uint8_t flags = 0;
    YColor colour;
};

TEST_F(TexturedCaptions, CentreTheTextWhereTheButtonsLeaveRoom)
{
    // The text's width: each character's advance plus the spacing.
    YFont* font = style.GetFont(YStdFontNormal, nullptr, YDrawStateEnabled);
    // The spacing is added after the last character too, so the sum is a little more than the ink
    // when the spacing is positive. The rectangles expected below are worked out from this sum.
    auto width = [font](const std::string& text)
    {
        int32_t w = 0;
        for (char c : text)
        {
            const uint16_t character = uint16_t(c);
            w += font->GetGlyph(character)->advanceX + font->CharSpacing;
        }
        return w;
    };
    // A text of about the width asked for.
    auto textOf = [&](int32_t wanted)
    {
        std::string text;
        // Stops before the letter that would pass the wanted width, so the text falls short of it
        // by less than one letter.
        while (width(text + "n") <= wanted)
            text += "n";
        return text;
    };
    // The window is 200 wide; its close button takes the right 20 pixels.
    const YRectangle free{0, 0, 179, 13};
    struct Case
    {
        const char* what;
        std::string text;
        bool centred;
        // Takes the measured width of the text and gives the rectangle it should be drawn in, so
        // the cases hold for whatever widths the font has.
        std::function<YRectangle(int32_t)> where;
    };
    const Case cases[] = {
        {"a short text is centred in the whole caption", "Hi", true,
         [](int32_t w) {
             // The same margin is left on both sides. For a text 20 wide it is (200 - 20) / 2 =
             // 90, giving 90 to 109, well short of the button at 180.
             return YRectangle{(200 - w) / 2, 0, 199 - (200 - w) / 2, 13};
         }},
        {"a text whose centred place reaches the buttons is centred left of them", textOf(170),
         true,
         [free](int32_t w) {
             // For a text 170 wide, centring in all 200 pixels would give 15 to 184 and run under
             // the button. Centred in the free 180 it gets a margin of 5 and goes from 5 to 174.
             return YRectangle{(180 - w) / 2, 0, free.right - (180 - w) / 2, 13};
         }},
        {"a text wider than the caption stays left of the buttons", textOf(260), true,
         [free](int32_t) { return free; }},
        {"without centring the text takes the free part", "Hi", false,
         [free](int32_t) { return free; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Centring is part of the definition, so each case loads a style of its own. The fixture's
        // style serves only to measure the text.
        TexturedTestStyle captions;
        LoadTextured(
            captions, [&](DefinitionBuilder& d)
            { Item(d, "window/normalcaption").SetAttribute("centertext", c.centred ? "1" : "0"); });
        CaptionWindow window;
        window.SetCaptionButtonFlags(1);
        window.SetCaption(YString::FromAnsi(c.text.c_str()), YCaptionTypeNormal);
        captions.UpdateControl(&window);
        TextRecorder recorder;
        captions.DrawControl(&window, recorder);
        EXPECT_EQ(recorder.text, c.text);
        EXPECT_EQ(recorder.flags, 24);
        EXPECT_EQ(recorder.colour, (YColor{255, 255, 255, 255}));
        EXPECT_EQ(recorder.rectangle, c.where(width(c.text)));
        captions.ReleaseControl(&window);
    }
}

// Covers two tables that can be full: the control's own, which costs it the whole caption, and
// that of one caption button, which costs only that button. Each refusal must log one message.
TEST_F(TexturedCaptions, RefuseATagInAFullTableAndSayWhichControl)
{
    std::vector<std::string> logged;
    // A lambda without captures cannot reach the local vector, but it can use a static, so the
    // hook finds the log through this pointer.
    static std::vector<std::string>* sink;
    sink = &logged;
    YDebugLogHook previous =
        YSetDebugLogHook([](const YString& text) { sink->push_back(Ascii(text)); });
    {
        CaptionWindow window;
        // Sixteen different tags fill the window's table, which leaves no place for the style's
        // own.
        for (uint32_t i = 0; i < 16; ++i)
            ASSERT_TRUE(window.GetAttachments().Attach(0x41414100 + i, nullptr, 1));
        style.UpdateControl(&window);
        EXPECT_EQ(YTexturedStyle::GetCaptionInstance(&window), nullptr);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("TestWindow"), std::string::npos) << logged[0];
        // Releasing a control that never got a caption instance must work as well.
        style.ReleaseControl(&window);
    }
    {
        logged.clear();
        CaptionWindow window;
        window.SetCaptionButtonFlags(0);
        auto& full = *new YCaptionButton(YStdIconAdd);
        auto& room = *new YCaptionButton(YStdIconPlus);
        // A caption button's table is full with eight entries.
        for (uint32_t i = 0; i < 8; ++i)
            ASSERT_TRUE(full.attachments.Attach(0x42424200 + i, nullptr, 1));
        window.AddCaptionButton(&full);
        window.AddCaptionButton(&room);
        style.UpdateControl(&window);
        // The second button keeps its number though the first was left out: names follow the place
        // in the control's list, not the place in the row.
        EXPECT_EQ(Names(*YTexturedStyle::GetCaptionInstance(&window)), "Button1 ");
        EXPECT_EQ(style.GetSpecialCaptionButton(&full), nullptr);
        EXPECT_EQ(logged.size(), 1u);
        style.ReleaseControl(&window);
    }
    // Puts the former hook back before the vector it writes to goes out of scope.
    YSetDebugLogHook(previous);
}
} // namespace
