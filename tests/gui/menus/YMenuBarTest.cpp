#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/menus/YMenuBar.h"
#include "gui/styles/YTexturedStyle.h"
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
    Shot(owner, window);
    const YRectangle entry = bar->GetEntryRect(0);
    EXPECT_TRUE(SameColor(window.GetPixels()[(barAt.y + entry.top + 5) * window.GetWidth() +
                                             barAt.x + entry.left + 5],
                          MenuStyle::CurrentEntry()));
    YBitmap both;
    ShotWithOpenMenu(*first, both);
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

// The pixels of the rectangle (in the picture) that differ from its top-left pixel.
int32_t Ink(const YBitmap& picture, const YRectangle& r)
{
    const YColor ground = picture.GetPixels()[r.top * picture.GetWidth() + r.left];
    int32_t ink = 0;
    for (int32_t y = r.top; y <= r.bottom; ++y)
        for (int32_t x = r.left; x <= r.right; ++x)
            ink += SameColor(picture.GetPixels()[y * picture.GetWidth() + x], ground) ? 0 : 1;
    return ink;
}

using InstalledMenuBar = MenuTest;

// A menu bar as a person sees it in the installed style: a click on "File" opens its menu
// below the entry, and the texts of the bar and of the menu can be read.
TEST_F(InstalledMenuBar, AClickOpensAMenuWhoseTextsShow)
{
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    // The owner and the menus outlive this style: they go back to the flat one first.
    std::vector<YControl*> styled{&owner};
    struct StyleBack
    {
        std::vector<YControl*>& controls;
        YStyle* style;
        ~StyleBack()
        {
            for (YControl* control : controls)
                control->SetStyle(style);
        }
    } back{styled, &menuStyle};
    owner.SetStyle(&textured);
    auto* bar = new YMenuBar(&owner, "Bar");
    bar->SetPositionInParent(YPoint{4, 4});
    bar->StoreSize(YSize{280, 24});
    bar->Flags().SetGrowToMinimalSize(false);
    YMenu* file = MakeMenu({"New preset", "Open...", "Save as..."}, "File");
    YMenu* edit = MakeMenu({"Copy", "Paste"}, "Edit");
    for (YMenu* menu : {file, edit})
    {
        menu->GetMenuWindow()->SetStyle(&textured);
        styled.push_back(menu->GetMenuWindow());
    }
    const auto caption = [](const char* text)
    { return YContent::FromText(YString::FromAnsi(text), 24); };
    bar->AddEntry(new YMenuBar::Entry(caption("File"), file, true, true));
    bar->AddEntry(new YMenuBar::Entry(caption("Edit"), edit, true, true));
    bar->AddEntry(new YMenuBar::Entry(caption("Help"), nullptr, false, true));
    owner.UpdateDisplay();
    Run();

    const YRectangle entry = bar->GetEntryRect(0);
    const YPoint barAt = bar->GetPositionInWindow();
    const YPoint window = owner.GetPosition();
    const YPoint centre{window.x + barAt.x + (entry.left + entry.right) / 2,
                        window.y + barAt.y + (entry.top + entry.bottom) / 2};
    Press(centre);
    Release(centre);
    ASSERT_TRUE(file->GetMenuWindow()->IsWindowShown());
    EXPECT_FALSE(edit->GetMenuWindow()->IsWindowShown());
    const YPoint menuAt = file->GetMenuWindow()->GetPosition();
    EXPECT_EQ(menuAt.y, window.y + barAt.y + bar->GetCurrentSize().height);

    // The texts are drawn: each entry of the bar and each item of the menu has ink.
    YBitmap shown;
    YBitmap menu;
    Shot(owner, shown);
    ShotOf(*file, menu);
    const YPoint itemsAt = file->GetPositionInWindow();
    for (int32_t i = 0; i < 6; ++i)
    {
        const bool onBar = i < 3;
        const YRectangle r = onBar ? bar->GetEntryRect(i) : file->GetItemRect(i - 3);
        const YPoint at = onBar ? barAt : itemsAt;
        EXPECT_GT(Ink(onBar ? shown : menu,
                      YRectangle{at.x + r.left, at.y + r.top, at.x + r.right, at.y + r.bottom}),
                  10)
            << (onBar ? "entry " : "item ") << i % 3;
    }
    YBitmap both;
    ShotWithOpenMenu(*file, both);
    WriteArtefact(both, "menu_bar_with_open_menu_installed_style.png");
    file->CancelMenu();
    Run();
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
