#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/menus/YMenuBar.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/menus/MenuTestSupport.h"

namespace
{

// Every menu event as "menu:<tag>" or "action:<caption>", and the entries' own events.
class BarEvents : public YEventTarget
{
public:
    void Menu(const YOnMenuParams& params)
    {
        if (params.menu == nullptr)
            seen.push_back("action");
        else
            seen.push_back("menu:" + std::to_string(static_cast<YMenuItem*>(params.item)->tag));
    }
    void Chosen(const YOnNotifyParams&) { seen.push_back("entry"); }
    std::string Take()
    {
        std::string joined;
        for (const std::string& s : seen)
            joined += (joined.empty() ? "" : " ") + s;
        seen.clear();
        return joined;
    }
    std::vector<std::string> seen;
};

// A bar at (10, 10) in the owner with entries of 5, 10 and 8 characters (30, 60 and 48
// pixels of the number font, which makes letters 0 high), the first two with menus, the last
// an action entry.
class MenuBars : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        bar = new YMenuBar(&owner, "Bar");
        bar->SetPositionInParent(YPoint{10, 10});
        bar->StoreSize(YSize{250, 26});
        bar->Flags().SetGrowToMinimalSize(false);
        first = MakeMenu({"20", "20"}, "First");
        second = MakeMenu({"20", "20", "20"}, "Second");
        bar->AddEntry(new YMenuBar::Entry(Caption("aaaaa"), first, true, true));
        bar->AddEntry(new YMenuBar::Entry(Caption("bbbbbbbbbb"), second, true, true));
        auto* action = new YMenuBar::Entry(Caption("cccccccc"), nullptr, false, true);
        action->onChosen.AddHandler(&events, &BarEvents::Chosen);
        bar->AddEntry(action);
        bar->onMenu.AddHandler(&events, &BarEvents::Menu);
        owner.UpdateDisplay();
        Run();
    }
    static YContent Caption(const char* text)
    {
        return YContent::FromText(YString::FromAnsi(text), 24);
    }
    YPoint EntryCentre(int32_t index) const
    {
        const YRectangle r = bar->GetEntryRect(index);
        const YPoint at = bar->GetPositionInWindow();
        const YPoint window = owner.GetPosition();
        return YPoint{window.x + at.x + (r.left + r.right) / 2,
                      window.y + at.y + (r.top + r.bottom) / 2};
    }
    bool Shown(YMenu* menu) const { return menu->GetMenuWindow()->IsWindowShown(); }

    YMenuBar* bar = nullptr;
    YMenu* first = nullptr;
    YMenu* second = nullptr;
    BarEvents events;
};

// Entry k runs from X(k) over its width plus L and R; the next starts O before its end.
TEST_F(MenuBars, EntriesOverlapByTheStylesOverlap)
{
    const YRectangle client = bar->GetClientRect();
    const int32_t widths[] = {30, 60, 48};
    int32_t x = client.left;
    for (int32_t k = 0; k < 3; ++k)
    {
        const YRectangle r = bar->GetEntryRect(k);
        EXPECT_EQ(r.left, x) << k;
        EXPECT_EQ(r.right, x + widths[k] + 5 + 5 - 1) << k;
        EXPECT_EQ(r.top, client.top);
        EXPECT_EQ(r.bottom, client.bottom);
        x += widths[k] + 5 + 5 - 3;
    }
    int32_t w = 0;
    int32_t h = 0;
    bar->GetMinimalSize(w, h);
    EXPECT_EQ(w, 30 + 60 + 48 + 3 * 10 - 2 * 3);
    // The overlap pixels show the current entry, drawn last.
    bar->SetCurrentEntry(1);
    Run();
    YBitmap shown;
    Shot(owner, shown);
    const YRectangle overlap = bar->GetEntryRect(1);
    const YPoint at = bar->GetPositionInWindow();
    const YColor left =
        shown.GetPixels()[(at.y + overlap.top + 5) * shown.GetWidth() + at.x + overlap.left];
    const YColor right =
        shown.GetPixels()[(at.y + overlap.top + 5) * shown.GetWidth() + at.x + overlap.right];
    EXPECT_TRUE(SameColor(left, MenuStyle::CurrentEntry())) << Describe(left);
    EXPECT_TRUE(SameColor(right, MenuStyle::CurrentEntry())) << Describe(right);
    WriteArtefact(shown, "menu_bar.png");
}

TEST_F(MenuBars, PressingOpensMovingSwitchesAndChoosingReportsOnce)
{
    // A press opens the entry's menu below it.
    Press(EntryCentre(0));
    Release(EntryCentre(0));
    ASSERT_TRUE(Shown(first));
    const YPoint menuAt = first->GetMenuWindow()->GetPosition();
    EXPECT_EQ(menuAt.x,
              owner.GetPosition().x + bar->GetPositionInWindow().x + bar->GetEntryRect(0).left);
    EXPECT_EQ(menuAt.y,
              owner.GetPosition().y + bar->GetPositionInWindow().y + bar->GetCurrentSize().height);
    // Moving along the bar switches menus.
    MoveTo(EntryCentre(1));
    EXPECT_FALSE(Shown(first));
    EXPECT_TRUE(Shown(second));
    EXPECT_EQ(bar->GetCurrentEntry(), 1);
    // Left and Right in the menu move along the bar and stay at its ends.
    Key(ywin::VK_LEFT);
    EXPECT_EQ(bar->GetCurrentEntry(), 0);
    EXPECT_TRUE(Shown(first));
    Key(ywin::VK_LEFT);
    EXPECT_EQ(bar->GetCurrentEntry(), 0);
    // Escape closes the menu and leaves the entry highlighted.
    Key(ywin::VK_ESCAPE);
    EXPECT_FALSE(Shown(first));
    EXPECT_EQ(bar->GetCurrentEntry(), 0);
    EXPECT_FALSE(bar->IsOpen());
    EXPECT_EQ(events.Take(), "");
    // A choice posts the bar's event once and closes the bar.
    MoveTo(EntryCentre(1));
    Press(EntryCentre(1));
    Release(EntryCentre(1));
    ASSERT_TRUE(Shown(second));
    Press(ItemCentre(*second, 2));
    Release(ItemCentre(*second, 2));
    EXPECT_FALSE(Shown(second));
    EXPECT_EQ(events.Take(), "menu:12");
    EXPECT_EQ(bar->GetCurrentEntry(), -1);
    // A press on the open entry closes its menu.
    Press(EntryCentre(0));
    Release(EntryCentre(0));
    ASSERT_TRUE(Shown(first));
    Press(EntryCentre(0));
    Release(EntryCentre(0));
    EXPECT_FALSE(Shown(first));
    EXPECT_FALSE(bar->IsOpen());
    // An action entry posts its own event and the bar's once; nothing stays highlighted.
    Press(EntryCentre(2));
    EXPECT_EQ(bar->GetCurrentEntry(), -1);
    EXPECT_FALSE(bar->IsOpen());
    Release(EntryCentre(2));
    EXPECT_EQ(events.Take(), "entry action");
}

// With the keyboard: the focus highlights the first entry, Enter opens its menu below it,
// where Down and Enter choose; Right moves along the closed bar, Enter opens there and
// Escape leaves the entry highlighted; Enter on an action entry opens and posts nothing.
TEST_F(MenuBars, EnterOpensTheCurrentEntrysMenuWhereTheKeysChoose)
{
    bar->SetFocus();
    Run();
    ASSERT_EQ(owner.GetFocusedControl(), bar);
    EXPECT_EQ(bar->GetCurrentEntry(), 0);
    EXPECT_FALSE(Shown(first));
    Key(ywin::VK_RETURN);
    ASSERT_TRUE(Shown(first));
    EXPECT_TRUE(bar->IsOpen());
    const YPoint barAt = bar->GetPositionInWindow();
    const YPoint menuAt = first->GetMenuWindow()->GetPosition();
    EXPECT_EQ(menuAt.x, owner.GetPosition().x + barAt.x + bar->GetEntryRect(0).left);
    EXPECT_EQ(menuAt.y, owner.GetPosition().y + barAt.y + bar->GetCurrentSize().height);
    EXPECT_TRUE(first->GetMenuWindow()->IsWindowActive());

    // The bar with its open menu below the entry, as the screen shows them.
    YBitmap window;
    YBitmap menu;
    Shot(owner, window);
    ShotOf(*first, menu);
    const YPoint offset{menuAt.x - owner.GetPosition().x, menuAt.y - owner.GetPosition().y};
    const YRectangle entry = bar->GetEntryRect(0);
    EXPECT_TRUE(SameColor(window.GetPixels()[(barAt.y + entry.top + 5) * window.GetWidth() +
                                             barAt.x + entry.left + 5],
                          MenuStyle::CurrentEntry()));
    YBitmap both;
    Paint(both, std::max(window.GetWidth(), offset.x + menu.GetWidth()),
          std::max(window.GetHeight(), offset.y + menu.GetHeight()),
          [&](int32_t x, int32_t y)
          {
              const int32_t mx = x - offset.x;
              const int32_t my = y - offset.y;
              if (mx >= 0 && my >= 0 && mx < menu.GetWidth() && my < menu.GetHeight())
                  return menu.GetPixels()[my * menu.GetWidth() + mx];
              if (x < window.GetWidth() && y < window.GetHeight())
                  return window.GetPixels()[y * window.GetWidth() + x];
              return YColor::FromRGBA(255, 255, 255, 255);
          });
    WriteArtefact(both, "menu_bar_with_open_menu.png");

    Key(ywin::VK_DOWN);
    Key(ywin::VK_DOWN);
    Key(ywin::VK_RETURN);
    EXPECT_FALSE(Shown(first));
    EXPECT_EQ(events.Take(), "menu:11");
    EXPECT_FALSE(bar->IsOpen());
    EXPECT_EQ(bar->GetCurrentEntry(), -1);
    // The bar's window has the keyboard again.
    Key(ywin::VK_RIGHT);
    Key(ywin::VK_RIGHT);
    EXPECT_EQ(bar->GetCurrentEntry(), 1);
    EXPECT_FALSE(Shown(second));
    Key(ywin::VK_RETURN);
    ASSERT_TRUE(Shown(second));
    Key(ywin::VK_ESCAPE);
    EXPECT_FALSE(Shown(second));
    EXPECT_EQ(bar->GetCurrentEntry(), 1);
    Key(ywin::VK_RIGHT);
    EXPECT_EQ(bar->GetCurrentEntry(), 2);
    Key(ywin::VK_RETURN);
    EXPECT_FALSE(Shown(first));
    EXPECT_FALSE(Shown(second));
    EXPECT_EQ(events.Take(), "");
}

// A menu deleted before the bar leaves its entry as an action entry; an empty bar keeps no
// current entry and ignores Left and Right.
TEST_F(MenuBars, AGoneMenuMakesAnActionEntryAndAnEmptyBarHasNoCurrentEntry)
{
    delete first;
    EXPECT_EQ(bar->GetEntry(0)->menu, nullptr);
    Press(EntryCentre(0));
    Release(EntryCentre(0));
    EXPECT_EQ(events.Take(), "action");

    YMenuBar empty(&owner, "Empty");
    for (const int32_t index : {0, 5, -3})
    {
        empty.SetCurrentEntry(index);
        EXPECT_EQ(empty.GetCurrentEntry(), -1) << index;
    }
    YControlEvent key;
    key.code = YControlEvent::KeyPress;
    for (const uint32_t k : {ywin::VK_LEFT, ywin::VK_RIGHT, ywin::VK_DOWN})
    {
        key.key = k;
        empty.OnEvent(key);
        EXPECT_EQ(empty.GetCurrentEntry(), -1);
    }
    bar->SetCurrentEntry(7);
    EXPECT_EQ(bar->GetCurrentEntry(), -1);
}

} // namespace
