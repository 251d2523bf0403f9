#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/controls/YButton.h"
#include "gui/menus/YTabSet.h"
#include "gui/styles/YTexturedStyle.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/menus/MenuTestSupport.h"

namespace
{

// Letters 10 pixels wide and 14 high: "aaaa" measures 40.
class TenFont : public YContentFont
{
public:
    void GetTextSize(const YString& text, int32_t& width, int32_t& height) const override
    {
        width = 10 * text.Length();
        height = 14;
    }
    int32_t GetLineHeight() const override { return 14; }
};

// The menu style with tabs: L 5, R 5, O 3; a tab is a fill with a dark line at each end,
// the current one in colours of its own; buttons are 12 x 18.
class TabStyle : public MenuStyle
{
public:
    static YColor Tab() { return YColor::FromRGBA(20, 140, 60, 255); }
    static YColor CurrentTab() { return YColor::FromRGBA(250, 60, 60, 255); }

    void DrawTab(YControl*, YDrawer& drawer, const YRectangle& rectangle, bool selected) override
    {
        drawer.FillRectangle(rectangle, selected ? CurrentTab() : Tab(), YColorOp::Copy);
        const YColor edge =
            selected ? YColor::FromRGBA(120, 0, 0, 255) : YColor::FromRGBA(0, 40, 0, 255);
        for (const int32_t x : {rectangle.left, rectangle.right})
            drawer.FillRectangle(YRectangle{x, rectangle.top, x, rectangle.bottom}, edge,
                                 YColorOp::Copy);
    }
    using MenuStyle::GetSize;
    int32_t GetSize(int32_t id) override
    {
        if (id == YStyleSizeTabSetLeftSize || id == YStyleSizeTabSetRightSize)
            return 5;
        if (id == YStyleSizeTabSetOverlapSize)
            return 3;
        return MenuStyle::GetSize(id);
    }
    using MenuStyle::GetFont;
    const YContentFont& GetFont(int32_t) const override { return tenFont; }
    void GetDefaultControlSize(YControl* control, int32_t& width, int32_t& height) override
    {
        if (control->GetControlType() == YControlTypeButton)
        {
            width = 12;
            height = 18;
            return;
        }
        MenuStyle::GetDefaultControlSize(control, width, height);
    }

    TenFont tenFont;
};

// Made before the fixture's windows and gone after them.
struct TabStyleHolder
{
    TabStyle tabStyle;
};

// Runs its action where it is called: in a menu's close notification, for a shortcut.
class InNotification : public YEventTarget
{
public:
    void Closed(const YOnNotifyParams&)
    {
        if (action)
            action();
    }
    void Shortcut(const YOnKeyboardShortcutParams&)
    {
        if (action)
            action();
    }
    std::function<void()> action;
};

// Tab sets in the owner window (300 x 200 at 100, 100) in the tab style.
class YTabSetTest : protected TabStyleHolder, public MenuTest
{
protected:
    void SetUp() override
    {
        owner.SetStyle(&tabStyle);
        MenuTest::SetUp();
    }
    void TearDown() override
    {
        for (YTabSet* tabs : made)
            delete tabs;
        made.clear();
        Run();
    }
    static YContent Caption(int32_t letters)
    {
        return YContent::FromText(YString::FromAnsi(std::string(size_t(letters), 'a').c_str()), 24);
    }
    // A tab set at the point in the owner with tabs of the given widths (given, not
    // measured), the pages when given.
    YTabSet* Make(bool fitAll, const std::vector<int32_t>& widths, YSize size,
                  YPoint at = YPoint{10, 10}, const std::vector<YControl*>& pages = {})
    {
        auto* tabs = new YTabSet(&owner, "Tabs", fitAll);
        made.push_back(tabs);
        tabs->SetPositionInParent(at);
        tabs->StoreSize(size);
        tabs->Flags().SetGrowToMinimalSize(false);
        for (size_t i = 0; i < widths.size(); ++i)
            tabs->AddTab(Caption(widths[i] / 10), i < pages.size() ? pages[i] : nullptr, widths[i]);
        notes.Watch(*tabs);
        tabs->UpdateMinimalSizes();
        owner.UpdateDisplay();
        Run();
        return tabs;
    }
    YPoint Screen(const YControl& control, YPoint inControl) const
    {
        const YPoint window = owner.GetPosition();
        const YPoint at = control.GetPositionInWindow();
        return YPoint{window.x + at.x + inControl.x, window.y + at.y + inControl.y};
    }
    YPoint TabCentre(const YTabSet& tabs, int32_t index) const
    {
        const YRectangle r = tabs.GetTabRect(index);
        return Screen(tabs, YPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    YPoint Centre(const YControl& control) const
    {
        const YSize size = control.GetCurrentSize();
        return Screen(control, YPoint{size.width / 2, size.height / 2});
    }
    void Click(YPoint screen)
    {
        Press(screen);
        Release(screen);
    }
    void RightClick(YPoint screen)
    {
        backend->Advance(1000);
        backend->MouseMove(screen);
        backend->ButtonDown(ywin::Button::Right);
        Run();
        backend->ButtonUp(ywin::Button::Right);
        Run();
    }
    void CtrlKey(uint32_t key)
    {
        backend->SetKeyState(ywin::VK_CONTROL, true);
        Key(key);
        backend->SetKeyState(ywin::VK_CONTROL, false);
    }
    // The owner's pixel at the tab set's point.
    YColor PixelAt(const YTabSet& tabs, int32_t x, int32_t y)
    {
        YBitmap shown;
        Shot(owner, shown);
        const YPoint at = tabs.GetPositionInWindow();
        return shown.GetPixels()[(at.y + y) * shown.GetWidth() + at.x + x];
    }
    bool Shown(const YMenu* menu) const { return menu->GetMenuWindow()->IsWindowShown(); }

    std::vector<YTabSet*> made;
    ChangeNotes notes;
};

// Tabs of 40, 60 and 50 in a client area 241 pixels wide (S = L + R - O = 7): scrolling
// tabs overlap by O; with equal widths they share the room and the last ends at the
// client's right edge; with kept widths the extra 67 pixels go 22, 22 and the remaining
// 23 to the last.
TEST_F(YTabSetTest, TabRectanglesFollowTheLayoutMode)
{
    struct Mode
    {
        const char* name;
        bool fitAll;
        bool equal;
        int32_t lefts[3];
        int32_t rights[3];
    };
    const Mode modes[] = {
        {"scrolling", false, true, {0, 47, 114}, {49, 116, 173}},
        {"fit all, equal widths", true, true, {0, 79, 158}, {82, 161, 240}},
        {"fit all, kept widths", true, false, {0, 69, 158}, {72, 161, 241}},
    };
    for (const Mode& mode : modes)
    {
        SCOPED_TRACE(mode.name);
        YTabSet* tabs = Make(false, {40, 60, 50}, YSize{247, 24});
        tabs->SetOption(YTabSet::EqualWidths, mode.equal);
        tabs->SetFitAllButtons(mode.fitAll);
        owner.UpdateDisplay();
        Run();
        const YRectangle c = tabs->GetClientRect();
        if (mode.fitAll)
        {
            EXPECT_EQ(c.right - c.left + 1, 241);
        }
        for (int32_t k = 0; k < 3; ++k)
        {
            const YRectangle r = tabs->GetTabRect(k);
            EXPECT_EQ(r.left - c.left, mode.lefts[k]) << k;
            EXPECT_EQ(r.right - c.left, mode.rights[k]) << k;
            EXPECT_EQ(r.top, c.top);
            EXPECT_EQ(r.bottom, c.bottom);
        }
        EXPECT_EQ(tabs->GetTabAt(c.left + mode.lefts[1] + 20, c.top + 2), 1);
        // The current tab is drawn last: its edges show over both neighbours.
        tabs->SetCurrentTab(YValueHolder<int32_t>(1), false);
        Run();
        const int32_t y = (c.top + c.bottom) / 2;
        const YRectangle middle = tabs->GetTabRect(1);
        for (const int32_t x : {middle.left + 1, middle.right - 1})
        {
            const YColor pixel = PixelAt(*tabs, x, y);
            EXPECT_TRUE(SameColor(pixel, TabStyle::CurrentTab())) << x << " " << Describe(pixel);
        }
        const YColor first = PixelAt(*tabs, tabs->GetTabRect(0).left + 1, y);
        EXPECT_TRUE(SameColor(first, TabStyle::Tab())) << Describe(first);
        made.pop_back();
        delete tabs;
    }
}

// Two tabs measured 40 and 60: one tab at a time in scrolling mode, all of them in
// fit-all mode, either as wide as the widest or each its own width. A width given keeps.
TEST_F(YTabSetTest, TheMinimalWidthFollowsTheMode)
{
    YTabSet tabs(&owner, "Measured", false);
    YTabSet::Tab* first = tabs.AddTab(Caption(4), nullptr);
    tabs.AddTab(Caption(6), nullptr);
    EXPECT_EQ(first->width, 40);
    EXPECT_EQ(tabs.AddTab(Caption(6), nullptr, 25)->width, 25);
    YTabSet pair(&owner, "Pair", false);
    pair.AddTab(Caption(4), nullptr);
    pair.AddTab(Caption(6), nullptr);
    struct Case
    {
        bool fitAll;
        bool equal;
        int32_t width;
    };
    for (const Case& c : {Case{false, true, 70}, Case{true, true, 137}, Case{true, false, 117}})
    {
        pair.SetOption(YTabSet::EqualWidths, c.equal);
        pair.SetFitAllButtons(c.fitAll);
        int32_t width = 0;
        int32_t height = 0;
        pair.GetMinimalSize(width, height);
        EXPECT_EQ(width, c.width) << c.fitAll << c.equal;
        EXPECT_EQ(height, 14);
        EXPECT_EQ(pair.GetResizeFlags(), c.fitAll ? 0 : 3);
    }
    YTabSet empty(&owner, "Empty", false);
    int32_t width = 5;
    int32_t height = 5;
    empty.GetMinimalSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

// The first tab lays the row out at once, so its page shows and no other; later tabs wait
// until the window is live, then each one at once.
TEST_F(YTabSetTest, TheFirstTabLaysOutAtOnceLaterOnesOnceTheWindowIsLive)
{
    LiveWindow window(&tabStyle, YSize{200, 120}, "Later");
    ProbeControl a(&window, "PageA", YPoint{10, 40}, YSize{100, 50});
    ProbeControl b(&window, "PageB", YPoint{10, 40}, YSize{100, 50});
    ProbeControl c(&window, "PageC", YPoint{10, 40}, YSize{100, 50});
    YTabSet tabs(&window, "Tabs", false);
    tabs.AddTab(Caption(4), &a);
    tabs.AddTab(Caption(4), &b);
    EXPECT_TRUE(a.IsVisible());
    EXPECT_TRUE(b.IsVisible());
    window.Open(YPoint{400, 100});
    Run();
    EXPECT_TRUE(a.IsVisible());
    EXPECT_FALSE(b.IsVisible());
    tabs.AddTab(Caption(4), &c);
    EXPECT_FALSE(c.IsVisible());
    EXPECT_EQ(tabs.GetTabCount(), 3);
}

// Six tabs of 40 in a row too narrow for them: the current tab scrolls into view, the
// arrows scroll by a tab and are enabled only towards hidden tabs.
TEST_F(YTabSetTest, ScrollingBringsTheCurrentTabIntoViewAndTheArrowsScroll)
{
    YTabSet* tabs = Make(false, {40, 40, 40, 40, 40, 40}, YSize{150, 24});
    YButton* down = tabs->GetLeftButton();
    YButton* up = tabs->GetRightButton();
    ASSERT_TRUE(down->IsVisible());
    ASSERT_TRUE(up->IsVisible());
    const YRectangle c = tabs->GetClientRect();
    EXPECT_LT(c.right - c.left + 1, 6 * 47);
    EXPECT_EQ(tabs->GetScrollOffset(), 0);
    EXPECT_FALSE(down->IsEnabled());
    EXPECT_TRUE(up->IsEnabled());

    tabs->SetCurrentTab(YValueHolder<int32_t>(5), true);
    Run();
    EXPECT_GT(tabs->GetScrollOffset(), 0);
    EXPECT_EQ(tabs->GetTabRect(5).right, c.right);
    EXPECT_TRUE(down->IsEnabled());
    EXPECT_FALSE(up->IsEnabled());
    EXPECT_EQ(notes.Take(), 1);

    // "Down" scrolls so that the tab before the first one in view starts the row.
    const int32_t firstInView = tabs->GetTabAt(c.left, c.top);
    const int32_t offset = tabs->GetScrollOffset();
    Click(Centre(*down));
    EXPECT_LT(tabs->GetScrollOffset(), offset);
    EXPECT_EQ(tabs->GetTabRect(firstInView - 1).left, c.left);
    EXPECT_TRUE(up->IsEnabled());
    EXPECT_EQ(tabs->GetCurrentTab(), 5);
    EXPECT_EQ(notes.Take(), 0);

    tabs->SetCurrentTab(YValueHolder<int32_t>(0), false);
    Run();
    EXPECT_EQ(tabs->GetScrollOffset(), 0);
    EXPECT_FALSE(down->IsEnabled());
    // "Up" brings the tab after the last one in view in at the right edge.
    const int32_t lastInView = tabs->GetTabAt(c.right, c.bottom);
    Click(Centre(*up));
    EXPECT_GT(tabs->GetScrollOffset(), 0);
    EXPECT_EQ(tabs->GetTabRect(lastInView + 1).right, c.right);
    EXPECT_TRUE(down->IsEnabled());

    // Everything in view: shown but disabled; in fit-all mode hidden.
    YTabSet* few = Make(false, {40}, YSize{150, 24}, YPoint{10, 50});
    EXPECT_TRUE(few->GetLeftButton()->IsVisible());
    EXPECT_FALSE(few->GetLeftButton()->IsEnabled());
    EXPECT_FALSE(few->GetRightButton()->IsEnabled());
    EXPECT_EQ(few->GetScrollOffset(), 0);
    YTabSet* fit = Make(true, {40, 40, 40, 40, 40, 40}, YSize{150, 24}, YPoint{10, 90});
    EXPECT_FALSE(fit->GetLeftButton()->IsVisible());
    EXPECT_FALSE(fit->GetRightButton()->IsVisible());
    fit->SetCurrentTab(YValueHolder<int32_t>(5), false);
    EXPECT_EQ(fit->GetScrollOffset(), 0);
    EXPECT_EQ(fit->GetTabRect(5).right, fit->GetClientRect().right);
}

// A click or an arrow key makes a tab current and shows its page alone, with one change
// notification. A bound variable that its owner sets outside the tabs means no current
// tab (no page, none drawn current, no scrolling) until the tab set next sets it.
TEST_F(YTabSetTest, ClicksKeysAndABoundVariableChooseTheTab)
{
    ProbeControl a(&owner, "PageA", YPoint{10, 60}, YSize{100, 50});
    ProbeControl b(&owner, "PageB", YPoint{10, 60}, YSize{100, 50});
    ProbeControl c(&owner, "PageC", YPoint{10, 60}, YSize{100, 50});
    YTabSet* tabs = Make(false, {40, 40, 40}, YSize{247, 24}, YPoint{10, 10}, {&a, &b, &c});
    const auto shownPages = [&]
    {
        return std::string(a.IsVisible() ? "a" : "") + (b.IsVisible() ? "b" : "") +
               (c.IsVisible() ? "c" : "");
    };
    EXPECT_EQ(shownPages(), "a");

    Click(TabCentre(*tabs, 2));
    EXPECT_EQ(tabs->GetCurrentTab(), 2);
    EXPECT_EQ(shownPages(), "c");
    EXPECT_EQ(notes.Take(), 1);
    EXPECT_EQ(tabs->GetHoveredTab(), 2);
    EXPECT_EQ(ShownCursor(), YStdCursorLink);
    Key(ywin::VK_LEFT);
    EXPECT_EQ(tabs->GetCurrentTab(), 1);
    EXPECT_EQ(shownPages(), "b");
    EXPECT_EQ(notes.Take(), 1);
    Key(ywin::VK_RIGHT);
    Key(ywin::VK_RIGHT);
    EXPECT_EQ(tabs->GetCurrentTab(), 2);
    EXPECT_EQ(notes.Take(), 1);

    int32_t variable = 1;
    tabs->SetCurrentTab(YValueHolder<int32_t>::Bound(&variable), false);
    Run();
    EXPECT_EQ(shownPages(), "b");
    EXPECT_EQ(notes.Take(), 0);
    for (const int32_t outside : {9, -4})
    {
        SCOPED_TRACE(outside);
        variable = outside;
        owner.UpdateDisplay();
        Run();
        EXPECT_EQ(shownPages(), "");
        EXPECT_EQ(tabs->GetScrollOffset(), 0);
        YBitmap shown;
        Shot(owner, shown);
        const YPoint at = tabs->GetPositionInWindow();
        const YRectangle row = tabs->GetClientRect();
        for (int32_t x = row.left; x <= row.right; ++x)
        {
            const YColor pixel =
                shown
                    .GetPixels()[(at.y + (row.top + row.bottom) / 2) * shown.GetWidth() + at.x + x];
            ASSERT_FALSE(SameColor(pixel, TabStyle::CurrentTab())) << x;
        }
    }
    // The next step from the keyboard is held within the tabs and lands in the variable.
    Key(ywin::VK_RIGHT);
    EXPECT_EQ(variable, 0);
    EXPECT_EQ(shownPages(), "a");
    variable = 9;
    Key(ywin::VK_LEFT);
    EXPECT_EQ(variable, 2);
    EXPECT_EQ(shownPages(), "c");
    EXPECT_EQ(notes.Take(), 2);
    // Back to the own index.
    tabs->SetCurrentTab(YValueHolder<int32_t>(), false);
    EXPECT_EQ(tabs->GetCurrentTab(), 2);
    Key(ywin::VK_LEFT);
    EXPECT_EQ(variable, 2);
    EXPECT_EQ(tabs->GetCurrentTab(), 1);
}

// A right click in scrolling mode lists the tabs; the one chosen becomes current with one
// change notification. Fit-all mode shows no menu.
TEST_F(YTabSetTest, TheContextMenuListsTheTabsAndChoosesOne)
{
    YTabSet* tabs = Make(false, {40, 60, 50}, YSize{247, 24});
    RightClick(TabCentre(*tabs, 0));
    YMenu* menu = tabs->GetContextMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Shown(menu));
    EXPECT_EQ(Ascii(menu->GetName()), "YTabSetContextMenu");
    ASSERT_EQ(menu->GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(menu->GetItem(i)->tag, i);
        EXPECT_EQ(menu->GetItem(i)->content.Get(), tabs->GetTab(i)->caption.Get());
    }
    EXPECT_EQ(notes.Take(), 0);
    Click(ItemCentre(*menu, 2));
    EXPECT_FALSE(Shown(menu));
    EXPECT_EQ(tabs->GetCurrentTab(), 2);
    EXPECT_EQ(notes.Take(), 1);

    // Closing without a choice changes nothing.
    RightClick(TabCentre(*tabs, 0));
    ASSERT_TRUE(Shown(tabs->GetContextMenu()));
    Key(ywin::VK_ESCAPE);
    EXPECT_FALSE(Shown(tabs->GetContextMenu()));
    EXPECT_EQ(tabs->GetCurrentTab(), 2);
    EXPECT_EQ(notes.Take(), 0);

    tabs->SetFitAllButtons(true);
    Run();
    YMenu* before = tabs->GetContextMenu();
    RightClick(TabCentre(*tabs, 1));
    EXPECT_EQ(tabs->GetContextMenu(), before);
    EXPECT_FALSE(Shown(before));
    EXPECT_EQ(notes.Take(), 0);
}

// A context menu replaced while it is open is cancelled first (no choice reported); one
// replaced from inside its own close notification lives until that has ended. Both go
// from a posted call.
TEST_F(YTabSetTest, AContextMenuReplacedWhileOpenIsCancelledAndDeletedLater)
{
    YTabSet* tabs = Make(false, {40, 60, 50}, YSize{247, 24});
    RightClick(TabCentre(*tabs, 0));
    YMenu* first = tabs->GetContextMenu();
    ASSERT_TRUE(Shown(first));
    const YLivenessToken firstAlive = first->GetLivenessToken();
    tabs->ShowContextMenu();
    YMenu* second = tabs->GetContextMenu();
    ASSERT_NE(second, first);
    EXPECT_TRUE(firstAlive.IsAlive());
    EXPECT_FALSE(first->GetMenuWindow()->IsWindowShown());
    Run();
    EXPECT_FALSE(firstAlive.IsAlive());
    EXPECT_TRUE(Shown(second));
    EXPECT_EQ(tabs->GetCurrentTab(), 0);
    EXPECT_EQ(notes.Take(), 0);

    // The second menu's choice shows a third menu from inside its notification.
    InNotification replace;
    replace.action = [&] { tabs->ShowContextMenu(); };
    second->onClose.AddHandler(&replace, &InNotification::Closed);
    const YLivenessToken secondAlive = second->GetLivenessToken();
    Click(ItemCentre(*second, 1));
    EXPECT_EQ(tabs->GetCurrentTab(), 1);
    EXPECT_EQ(notes.Take(), 1);
    EXPECT_FALSE(secondAlive.IsAlive());
    YMenu* third = tabs->GetContextMenu();
    ASSERT_NE(third, second);
    EXPECT_TRUE(Shown(third));
    // Keys and moves reach the third menu alone.
    MoveTo(ItemCentre(*third, 2));
    Key(ywin::VK_ESCAPE);
    EXPECT_FALSE(Shown(third));
    EXPECT_EQ(tabs->GetCurrentTab(), 1);
}

// "selected" holds the current index; a stored index is held within the tabs and comes
// back without a change notification.
TEST_F(YTabSetTest, TheSelectedTabIsStoredAndRestoredWithinTheTabs)
{
    YTabSet* tabs = Make(false, {40, 40, 40}, YSize{247, 24});
    tabs->SetCurrentTab(YValueHolder<int32_t>(1), false);
    YXMLItem stored("Tabs");
    EXPECT_TRUE(tabs->StoreState(stored));
    EXPECT_EQ(Ascii(stored.GetAttribute("selected", YString())), "1");
    struct Case
    {
        const char* stored;
        int32_t current;
    };
    for (const Case& c : {Case{"9", 2}, Case{"-2", 0}, Case{"1", 1}})
    {
        YXMLItem element("Tabs");
        element.SetAttribute("selected", YString::FromAnsi(c.stored));
        tabs->RestoreState(element);
        Run();
        EXPECT_EQ(tabs->GetCurrentTab(), c.current) << c.stored;
    }
    EXPECT_EQ(notes.Take(), 0);
    EXPECT_TRUE(tabs->HasBuiltInHelp());
    YXMLItem help("help");
    tabs->GetHelpInfo(help);
    EXPECT_NE(Ascii(help.GetAttribute("control", YString())).find("Tab-set"), std::string::npos);
}

// The current page's shortcuts work while the tab set has the focus; the release of a
// shortcut's key goes no further, other keys' releases do.
TEST_F(YTabSetTest, APagesShortcutFiresWhileTheTabSetHasTheFocus)
{
    ProbeControl page(&owner, "Page", YPoint{10, 60}, YSize{100, 50});
    ProbeControl other(&owner, "Other", YPoint{10, 60}, YSize{100, 50});
    YTabSet* tabs = Make(false, {40, 40}, YSize{247, 24}, YPoint{10, 10}, {&page, &other});
    std::string fired;
    InNotification log;
    YKeyboardShortcut entry;
    entry.keyCode = 'S';
    entry.modifierMask = 16;
    entry.target = &log;
    entry.method = YHandlerMethodOf<YOnKeyboardShortcutParams>(&InNotification::Shortcut);
    entry.invoker = &YInvokeHandler<YOnKeyboardShortcutParams>;
    log.action = [&] { fired += "S"; };
    page.shortcuts.AddHandlerEntry(entry);
    Click(TabCentre(*tabs, 0));
    ASSERT_EQ(tabs->GetFocusedControl(), tabs);

    CtrlKey('S');
    EXPECT_EQ(fired, "S");
    Key('S');
    EXPECT_EQ(fired, "S");
    YControlEvent release;
    release.code = YControlEvent::KeyRelease;
    release.key = 'S';
    release.modifiers = 16;
    EXPECT_EQ(tabs->PreviewEvent(nullptr, release), 1);
    release.modifiers = 0;
    EXPECT_EQ(tabs->PreviewEvent(nullptr, release), 0);
    // Another page's shortcuts are not the current page's.
    Click(TabCentre(*tabs, 1));
    CtrlKey('S');
    EXPECT_EQ(fired, "S");
}

// A scrolled row with its arrows beside a fit-all row, the picture a person looks at.
TEST_F(YTabSetTest, AScrolledAndAFitAllTabSetAsShown)
{
    YTabSet* scrolled = Make(false, {40, 60, 50, 40, 60}, YSize{200, 24});
    scrolled->SetCurrentTab(YValueHolder<int32_t>(3), false);
    YTabSet* fit = Make(true, {40, 60, 50}, YSize{280, 24}, YPoint{10, 60});
    fit->SetCurrentTab(YValueHolder<int32_t>(1), false);
    Run();
    EXPECT_GT(scrolled->GetScrollOffset(), 0);
    YBitmap shown;
    Shot(owner, shown);
    WriteArtefact(shown, "tabset_scrolled_and_fit_all.png");
    const YPoint at = fit->GetPositionInWindow();
    const YRectangle r = fit->GetTabRect(1);
    const YColor pixel =
        shown.GetPixels()[(at.y + (r.top + r.bottom) / 2) * shown.GetWidth() + at.x + r.left + 1];
    EXPECT_TRUE(SameColor(pixel, TabStyle::CurrentTab())) << Describe(pixel);
}

// The same two rows in the installed style, with measured captions: the current tab looks
// unlike its neighbours.
TEST_F(YTabSetTest, TabSetsInTheInstalledStyle)
{
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    LiveWindow window(&textured, YSize{320, 110}, "Installed");
    const auto make = [&](bool fitAll, YPoint at, YSize size)
    {
        auto* tabs = new YTabSet(&window, YString::FromAnsi(fitAll ? "Fit" : "Scrolled"), fitAll);
        for (const char* text : {"Bands", "Analyzer", "Colours", "Presets", "Options"})
            tabs->AddTab(YContent::FromText(YString::FromAnsi(text), 24), nullptr);
        tabs->SetPositionInParent(at);
        tabs->StoreSize(size);
        tabs->Flags().SetGrowToMinimalSize(false);
        tabs->UpdateMinimalSizes();
        return tabs;
    };
    YTabSet* scrolled = make(false, YPoint{10, 10}, YSize{300, 30});
    YTabSet* fit = make(true, YPoint{10, 60}, YSize{300, 30});
    window.Open(YPoint{100, 100});
    Run();
    scrolled->SetCurrentTab(YValueHolder<int32_t>(4), false);
    fit->SetCurrentTab(YValueHolder<int32_t>(1), false);
    Run();
    EXPECT_GT(scrolled->GetTab(0)->width, 0);
    EXPECT_GT(scrolled->GetScrollOffset(), 0);
    EXPECT_EQ(scrolled->GetTabRect(4).right, scrolled->GetClientRect().right);
    EXPECT_TRUE(scrolled->GetLeftButton()->IsEnabled());
    YBitmap shown;
    Shot(window, shown);
    WriteArtefact(shown, "tabset_installed_style.png");
    // The middle column of the current tab against that of its neighbour.
    const auto column = [&](const YTabSet& tabs, int32_t index)
    {
        const YRectangle r = tabs.GetTabRect(index);
        const YPoint at = tabs.GetPositionInWindow();
        std::vector<uint32_t> pixels;
        for (int32_t y = r.top; y <= r.bottom; ++y)
        {
            const YColor c = shown.GetPixels()[(at.y + y) * shown.GetWidth() + at.x + r.left + 6];
            pixels.push_back(uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue);
        }
        return pixels;
    };
    EXPECT_NE(column(*fit, 1), column(*fit, 2));
    EXPECT_EQ(column(*fit, 2), column(*fit, 3));
    delete scrolled;
    delete fit;
}

// A long row walked from the keyboard: every step brings the new current tab wholly into
// view, and a key past either end leaves the tab, the view and the notifications alone.
TEST_F(YTabSetTest, ArrowKeysWalkAManyTabRowAndStopAtItsEnds)
{
    constexpr int32_t count = 25;
    YTabSet* tabs = Make(false, std::vector<int32_t>(count, 40), YSize{150, 24});
    const YRectangle c = tabs->GetClientRect();
    Click(TabCentre(*tabs, 0));
    EXPECT_EQ(notes.Take(), 0);
    const auto wholeInView = [&](int32_t index)
    {
        const YRectangle r = tabs->GetTabRect(index);
        return r.left >= c.left && r.right <= c.right;
    };
    struct Step
    {
        uint32_t key;
        int32_t presses;
        int32_t current;
        int32_t changes;
    };
    const Step steps[] = {
        {ywin::VK_LEFT, 3, 0, 0},          {ywin::VK_RIGHT, count - 1, count - 1, count - 1},
        {ywin::VK_RIGHT, 3, count - 1, 0}, {ywin::VK_LEFT, count - 1, 0, count - 1},
        {ywin::VK_LEFT, 2, 0, 0},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.key == ywin::VK_LEFT ? "left" : "right");
        for (int32_t i = 0; i < step.presses; ++i)
        {
            const int32_t before = tabs->GetScrollOffset();
            Key(step.key);
            ASSERT_TRUE(wholeInView(tabs->GetCurrentTab())) << tabs->GetCurrentTab();
            if (step.changes == 0)
            {
                EXPECT_EQ(tabs->GetScrollOffset(), before);
            }
        }
        EXPECT_EQ(tabs->GetCurrentTab(), step.current);
        EXPECT_EQ(notes.Take(), step.changes);
        const bool atEnd = step.current == count - 1;
        EXPECT_EQ(tabs->GetLeftButton()->IsEnabled(), atEnd);
        EXPECT_EQ(tabs->GetRightButton()->IsEnabled(), !atEnd);
        if (atEnd)
        {
            EXPECT_EQ(tabs->GetTabRect(count - 1).right, c.right);
            YBitmap shown;
            Shot(owner, shown);
            WriteArtefact(shown, "tabset_many_tabs_at_the_end.png");
            const YRectangle r = tabs->GetTabRect(count - 1);
            const YColor pixel = PixelAt(*tabs, r.left + 2, (r.top + r.bottom) / 2);
            EXPECT_TRUE(SameColor(pixel, TabStyle::CurrentTab())) << Describe(pixel);
        }
        else
        {
            EXPECT_EQ(tabs->GetScrollOffset(), 0);
        }
    }
}

// A tab set without tabs takes keys, clicks and a right click without a change; the
// first tab added afterwards becomes current and shows its page.
TEST_F(YTabSetTest, AnEmptyRowTakesInputQuietlyUntilItsFirstTab)
{
    ProbeControl page(&owner, "Page", YPoint{10, 60}, YSize{100, 50});
    page.SetVisible(false);
    YTabSet* tabs = Make(false, {}, YSize{150, 24});
    EXPECT_FALSE(tabs->GetLeftButton()->IsVisible());
    Click(Centre(*tabs));
    for (const uint32_t key : {ywin::VK_LEFT, ywin::VK_RIGHT, ywin::VK_RIGHT})
        Key(key);
    RightClick(Centre(*tabs));
    EXPECT_EQ(notes.Take(), 0);
    EXPECT_EQ(tabs->GetCurrentTab(), 0);
    EXPECT_EQ(tabs->GetHoveredTab(), -1);
    if (YMenu* menu = tabs->GetContextMenu())
    {
        EXPECT_EQ(menu->GetCount(), 0);
    }

    tabs->AddTab(Caption(4), &page, 40);
    owner.UpdateDisplay();
    Run();
    EXPECT_TRUE(page.IsVisible());
    Click(TabCentre(*tabs, 0));
    Key(ywin::VK_RIGHT);
    EXPECT_EQ(tabs->GetCurrentTab(), 0);
    EXPECT_EQ(notes.Take(), 0);
    YBitmap shown;
    Shot(owner, shown);
    WriteArtefact(shown, "tabset_first_tab_of_an_empty_row.png");
    const YRectangle r = tabs->GetTabRect(0);
    const YColor pixel = PixelAt(*tabs, r.left + 2, (r.top + r.bottom) / 2);
    EXPECT_TRUE(SameColor(pixel, TabStyle::CurrentTab())) << Describe(pixel);
}

// A disabled tab set is drawn and keeps its tab: clicks and keys change nothing.
TEST_F(YTabSetTest, ADisabledRowIgnoresClicksAndKeys)
{
    ProbeControl a(&owner, "PageA", YPoint{10, 60}, YSize{100, 50});
    ProbeControl b(&owner, "PageB", YPoint{10, 60}, YSize{100, 50});
    YTabSet* tabs = Make(false, {40, 40}, YSize{150, 24}, YPoint{10, 10}, {&a, &b});
    Click(TabCentre(*tabs, 0));
    tabs->Enable(false);
    Run();
    Click(TabCentre(*tabs, 1));
    Key(ywin::VK_RIGHT);
    EXPECT_EQ(tabs->GetCurrentTab(), 0);
    EXPECT_TRUE(a.IsVisible());
    EXPECT_FALSE(b.IsVisible());
    EXPECT_EQ(notes.Take(), 0);
}

} // namespace
