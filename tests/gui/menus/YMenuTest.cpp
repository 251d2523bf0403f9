#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/menus/YMenu.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/menus/MenuTestSupport.h"

namespace
{

using Menus = MenuTest;

// How the user ends a modal menu of three items, the middle one disabled.
enum class Gesture
{
    ClickFirst,
    ClickDisabledThenEscape,
    PressFirstReleaseThird,
    Escape,
    DownDownEnter,
    DownEnterOnDisabledThenSpace,
    FocusElsewhere,
};

TEST_F(Menus, AModalMenuAnswersWhatTheUserChose)
{
    const struct
    {
        const char* name;
        Gesture gesture;
        int32_t result;
        int64_t tag;
    } cases[] = {
        {"click on the first", Gesture::ClickFirst, 1, 10},
        {"a disabled item is never chosen", Gesture::ClickDisabledThenEscape, 2, -1},
        {"press on one, release on another", Gesture::PressFirstReleaseThird, 2, -1},
        {"Escape", Gesture::Escape, 2, -1},
        {"Down, Down, Enter", Gesture::DownDownEnter, 1, 12},
        {"Up and Down land on a disabled item, which cannot be chosen",
         Gesture::DownEnterOnDisabledThenSpace, 2, -1},
        {"the focus goes elsewhere", Gesture::FocusElsewhere, 2, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<YMenu> menu(MakeMenu({"20", "20", "20"}));
        menu->GetItem(1)->SetEnabled(false);
        bool shownAtPointer = false;
        backend->MouseMove(YPoint{150, 150});
        Later(
            [&]
            {
                shownAtPointer = menu->GetMenuWindow()->GetPosition().x == 150 &&
                                 menu->GetMenuWindow()->GetPosition().y == 150 &&
                                 menu->GetMenuWindow()->IsWindowShown();
                switch (c.gesture)
                {
                case Gesture::ClickFirst:
                    Press(ItemCentre(*menu, 0), false);
                    Release(ItemCentre(*menu, 0), false);
                    break;
                case Gesture::ClickDisabledThenEscape:
                    Press(ItemCentre(*menu, 1), false);
                    Release(ItemCentre(*menu, 1), false);
                    Settle();
                    Key(ywin::VK_ESCAPE, false);
                    break;
                case Gesture::PressFirstReleaseThird:
                    Press(ItemCentre(*menu, 0), false);
                    MoveTo(ItemCentre(*menu, 2), false);
                    Release(ItemCentre(*menu, 2), false);
                    Settle();
                    Key(ywin::VK_ESCAPE, false);
                    break;
                case Gesture::Escape:
                    Key(ywin::VK_ESCAPE, false);
                    break;
                case Gesture::DownDownEnter:
                    Key(ywin::VK_DOWN, false);
                    Key(ywin::VK_DOWN, false);
                    Key(ywin::VK_RETURN, false);
                    break;
                case Gesture::DownEnterOnDisabledThenSpace:
                    Key(ywin::VK_DOWN, false);
                    Key(ywin::VK_RETURN, false);
                    Key(ywin::VK_SPACE, false);
                    Settle();
                    Key(ywin::VK_ESCAPE, false);
                    break;
                case Gesture::FocusElsewhere:
                    backend->FocusElsewhere();
                    break;
                }
            });
        EXPECT_EQ(menu->ShowModal(&owner), c.result);
        EXPECT_EQ(menu->chosenTag, c.tag);
        EXPECT_EQ(menu->chosenItem != nullptr, c.result == 1);
        EXPECT_TRUE(shownAtPointer);
        EXPECT_FALSE(menu->GetMenuWindow()->IsWindowShown());
        Run();
    }
}

// A press beside a modal menu, on its owner's window, ends it without a choice: the owner
// takes the focus the menu had, as on a display. Escape ends a menu the press left open, so
// that a fault shows as a failure rather than a loop that never returns.
TEST_F(Menus, APressBesideAModalMenuOnItsOwnerEndsItWithoutAChoice)
{
    std::unique_ptr<YMenu> menu(MakeMenu({"20", "20"}));
    backend->MouseMove(YPoint{150, 150});
    bool endedByThePress = false;
    Later(
        [&]
        {
            const YPoint beside{110, 110};
            // The menu opened at the pointer, below and right of the press.
            ASSERT_GT(menu->GetMenuWindow()->GetPosition().x, beside.x);
            Press(beside, false);
            Release(beside, false);
            Settle();
            endedByThePress = menu->GetMenuWindow()->GetModalResult() != 0;
            if (!endedByThePress)
                Key(ywin::VK_ESCAPE, false);
        });
    EXPECT_EQ(menu->ShowModal(&owner), 2);
    EXPECT_TRUE(endedByThePress);
    EXPECT_EQ(menu->chosenItem, nullptr);
    EXPECT_EQ(menu->chosenTag, -1);
    EXPECT_FALSE(menu->GetMenuWindow()->IsWindowShown());
    Run();
    EXPECT_TRUE(owner.IsWindowActive()) << "the press left the focus with the owner";
}

// An item whose tag is -1 is still a choice.
TEST_F(Menus, AChosenItemWithTagMinusOneCounts)
{
    std::unique_ptr<YMenu> menu(MakeMenu({"20"}));
    menu->GetItem(0)->tag = -1;
    int32_t posted = 0;
    struct Counter : YEventTarget
    {
        int32_t* count;
        void Chosen(const YOnNotifyParams&) { ++*count; }
    } counter;
    counter.count = &posted;
    menu->GetItem(0)->onChosen.AddHandler(&counter, &Counter::Chosen);
    Later([&] { Key(ywin::VK_RETURN, false); });
    EXPECT_EQ(menu->ShowModal(&owner), 1);
    EXPECT_EQ(menu->chosenItem, menu->GetItem(0));
    EXPECT_EQ(menu->chosenTag, -1);
    Run();
    EXPECT_EQ(posted, 1) << "the item's own event is posted once";
}

// The layout: columns flow as the work area's height demands and its width allows; each
// column is the widest item plus 4.
TEST_F(Menus, LongMenusFlowIntoColumnsThatFitTheWorkArea)
{
    const struct
    {
        const char* name;
        int32_t count;
        const char* text;
        int32_t areaWidth;
        int32_t areaHeight;
        int32_t columns;
    } cases[] = {
        {"a few items, one column", 5, "20", 1920, 1040, 1},
        {"60 rows of 22 in 1040 pixels", 60, "20", 1920, 1040, 2},
        {"no room for a second column", 60, "20", 30, 1040, 1},
        {"many columns held to the width", 400, "20", 200, 220, 200 / 16},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        backend->SetMonitors(
            {ywin::Monitor{ywin::Rect::FromSize(0, 0, c.areaWidth, c.areaHeight + 40),
                           ywin::Rect::FromSize(0, 0, c.areaWidth, c.areaHeight), true}});
        std::unique_ptr<YMenu> menu(MakeMenu({}));
        for (int32_t i = 0; i < c.count; ++i)
            menu->AddItem(Item(c.text, i));
        menu->ShowModeless(&owner);
        Run();
        EXPECT_EQ(menu->columnCount, c.columns);
        // The number font: "20" is 20 high and 2 x 6 wide; rows get 2 more pixels.
        EXPECT_EQ(menu->itemHeight, 22);
        const YRectangle client = menu->GetClientRect();
        EXPECT_EQ(client.right - client.left + 1, c.columns * (12 + 4));
        EXPECT_EQ(client.bottom - client.top + 1, (c.count + c.columns - 1) / c.columns * 22);
        // Every item is in view.
        EXPECT_FALSE(menu->GetItemRect(c.count - 1).IsEmpty());
        const YRectangle placed = menu->GetMenuWindow()->GetRect();
        EXPECT_LE(menu->GetMenuWindow()->GetPosition().x + placed.right, c.areaWidth);
        // Fewer items later take fewer columns again.
        while (menu->GetCount() > 3)
            menu->DeleteItem(menu->GetItem(menu->GetCount() - 1));
        menu->Relayout();
        EXPECT_EQ(menu->columnCount, 1);
        menu->CancelMenu();
        Run();
    }
}

} // namespace

namespace
{

// A root of three items whose second opens a sub-menu of two, each owned by the test.
class SubMenus : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        root.reset(MakeMenu({"20", "20", "20"}, "Root"));
        sub.reset(MakeMenu({"20", "20"}, "Sub"));
        sub->GetItem(0)->tag = 100;
        root->GetItem(1)->SetSubMenu(sub.get(), false);
    }
    void TearDown() override
    {
        // The test's own menus go in order: the sub-menu's item link first.
        if (root != nullptr && root->GetCount() > 1)
            root->GetItem(1)->SetSubMenu(nullptr, false);
        sub.reset();
        root.reset();
    }

    std::unique_ptr<YMenu> root;
    std::unique_ptr<YMenu> sub;
};

TEST_F(SubMenus, HoveringOpensTheSubMenuBesideItsItemAfterThePostedEvent)
{
    backend->MouseMove(YPoint{150, 150});
    bool openAfterMove = false;
    YPoint subAt;
    YPoint expected;
    int32_t result = 0;
    Later(
        [&]
        {
            backend->MouseMove(ItemCentre(*root, 1));
            Run();
            openAfterMove = sub->GetMenuWindow()->IsWindowShown() && root->openSubMenu == sub.get();
            subAt = sub->GetMenuWindow()->GetPosition();
            const YRectangle item = root->GetItemRect(1);
            expected = YPoint{root->GetMenuWindow()->GetPosition().x +
                                  root->GetMenuWindow()->GetCurrentSize().width,
                              root->GetMenuWindow()->GetPosition().y +
                                  root->GetPositionInWindow().y + item.top};
            // A click into the chain's own menu keeps the chain; the item is chosen.
            Press(ItemCentre(*sub, 0), false);
            Release(ItemCentre(*sub, 0), false);
            Run();
            if (root->GetMenuWindow()->GetModalResult() == 0)
            {
                ADD_FAILURE() << "the click chose nothing";
                root->CancelMenu();
            }
        });
    result = root->ShowModal(&owner);
    EXPECT_TRUE(openAfterMove);
    EXPECT_EQ(subAt.x, expected.x);
    EXPECT_EQ(subAt.y, expected.y);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(root->chosenTag, 100) << "the root reports the sub-menu's choice";
    EXPECT_FALSE(sub->GetMenuWindow()->IsWindowShown());
    EXPECT_EQ(root->openSubMenu, nullptr);
}

TEST_F(SubMenus, RightOpensLeftClosesOnlyTheSubMenuEscapeEndsTheChain)
{
    bool openedByRight = false;
    bool subHasKeyboard = false;
    bool closedByLeft = false;
    bool rootStillShown = false;
    bool reopened = false;
    Later(
        [&]
        {
            Key(ywin::VK_DOWN, false);
            Run();
            // Down made the item current, whose sub-menu opened; the keyboard stayed.
            Key(ywin::VK_RIGHT, false);
            Run();
            openedByRight = sub->GetMenuWindow()->IsWindowShown();
            subHasKeyboard = sub->GetMenuWindow()->IsWindowActive();
            Key(ywin::VK_LEFT, false);
            Run();
            closedByLeft = !sub->GetMenuWindow()->IsWindowShown() && sub->parentMenu == nullptr &&
                           root->openSubMenu == nullptr;
            rootStillShown = root->GetMenuWindow()->IsWindowShown();
            Key(ywin::VK_RIGHT, false);
            Run();
            reopened = sub->GetMenuWindow()->IsWindowShown();
            Key(ywin::VK_ESCAPE, false);
        });
    EXPECT_EQ(root->ShowModal(&owner), 2);
    EXPECT_TRUE(openedByRight);
    EXPECT_TRUE(subHasKeyboard);
    EXPECT_TRUE(closedByLeft);
    EXPECT_TRUE(rootStillShown);
    EXPECT_TRUE(reopened);
    EXPECT_FALSE(sub->GetMenuWindow()->IsWindowShown());
    EXPECT_FALSE(root->GetMenuWindow()->IsWindowShown());
}

// A click into another window of ours ends a modal and a modeless chain.
TEST_F(SubMenus, AClickIntoAnotherOwnWindowClosesTheChain)
{
    // A window the modal menu does not block.
    LiveWindow other(&menuStyle, YSize{200, 200}, "Other");
    other.Open(YPoint{900, 100});
    Run();
    for (const bool modal : {true, false})
    {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        root->SetCurrentIndex(0, false);
        // The menu opens at the pointer, away from the other window.
        backend->MouseMove(YPoint{150, 150});
        CloseCounter counter;
        int32_t& closes = counter.count;
        root->onClose.AddHandler(&counter, &CloseCounter::Closed);
        const auto gesture = [&]
        {
            Key(ywin::VK_DOWN, false);
            Key(ywin::VK_RIGHT, false);
            Run();
            EXPECT_TRUE(sub->GetMenuWindow()->IsWindowShown());
            // A click into the chain (on the item of the open sub-menu) keeps it.
            Press(ItemCentre(*root, 1), false);
            Release(ItemCentre(*root, 1), false);
            Run();
            EXPECT_TRUE(sub->GetMenuWindow()->IsWindowShown());
            EXPECT_EQ(root->GetMenuWindow()->GetModalResult(), 0);
            Press(YPoint{other.GetPosition().x + 50, other.GetPosition().y + 50}, false);
            Release(YPoint{other.GetPosition().x + 50, other.GetPosition().y + 50}, false);
            Run();
            if (root->GetMenuWindow()->IsWindowShown() &&
                root->GetMenuWindow()->GetModalResult() == 0)
            {
                ADD_FAILURE() << "the chain stayed open";
                root->CancelMenu();
            }
        };
        if (modal)
        {
            Later(gesture);
            EXPECT_EQ(root->ShowModal(&owner), 2);
        }
        else
        {
            root->ShowModeless(&owner);
            Run();
            gesture();
            Run();
        }
        EXPECT_FALSE(root->GetMenuWindow()->IsWindowShown());
        EXPECT_FALSE(sub->GetMenuWindow()->IsWindowShown());
        EXPECT_EQ(root->chosenItem, nullptr);
        // The close notification is how a modeless caller hears the end.
        EXPECT_EQ(closes, modal ? 0 : 1);
        root->onClose.DisconnectTarget(&counter);
        Run();
    }
}

// A root deleted by a posted call while its sub-menu is open leaves no link to it: the
// keys and moves that follow reach a chain that knows it is gone.
TEST_F(SubMenus, ARootDeletedWhileItsSubMenuIsOpenLeavesNoLinks)
{
    CloseCounter counter;
    int32_t& closes = counter.count;
    root->onClose.AddHandler(&counter, &CloseCounter::Closed);
    root->ShowModeless(&owner);
    Run();
    Key(ywin::VK_DOWN);
    Key(ywin::VK_RIGHT);
    ASSERT_EQ(sub->parentMenu, root.get());
    Later([&] { root.reset(); });
    Run();
    EXPECT_EQ(closes, 1) << "the showing ended with its notification";
    EXPECT_EQ(sub->parentMenu, nullptr);
    EXPECT_FALSE(sub->GetMenuWindow()->IsWindowShown());
    // The sub-menu shown again on its own: Left, Escape and moves touch nothing freed.
    sub->ShowModeless(&owner);
    Run();
    Key(ywin::VK_LEFT);
    MoveTo(ItemCentre(*sub, 1));
    Key(ywin::VK_ESCAPE);
    EXPECT_FALSE(sub->GetMenuWindow()->IsWindowShown());
}

// A menu already in the chain is not opened from it again: the walks up and down end.
TEST_F(SubMenus, AMenuIsNeverTwiceInOneChain)
{
    sub->GetItem(1)->SetSubMenu(root.get(), false);
    root->ShowModeless(&owner);
    Run();
    Key(ywin::VK_DOWN);
    Key(ywin::VK_RIGHT);
    ASSERT_EQ(root->openSubMenu, sub.get());
    Key(ywin::VK_DOWN);
    Key(ywin::VK_RIGHT);
    EXPECT_EQ(sub->openSubMenu, nullptr);
    EXPECT_EQ(sub->GetRootMenu(), root.get());
    Key(ywin::VK_ESCAPE);
    EXPECT_FALSE(root->GetMenuWindow()->IsWindowShown());
    sub->GetItem(1)->SetSubMenu(nullptr, false);
}

// A menu opened at the screen's corner, and its sub-menu, stay inside the work area; the
// picture shows the arrow of the item with a sub-menu.
TEST_F(SubMenus, MenusNearTheEdgeMoveInsideTheWorkArea)
{
    backend->MouseMove(YPoint{1900, 1050});
    YRectangle rootPlace;
    YRectangle subPlace;
    YBitmap rootPicture;
    YBitmap subPicture;
    YRectangle withArrow;
    YRectangle plain;
    Later(
        [&]
        {
            Key(ywin::VK_DOWN, false);
            Run();
            rootPlace = system->GetWindowRectangle(root->GetMenuWindow());
            subPlace = system->GetWindowRectangle(sub->GetMenuWindow());
            ShotOf(*root, rootPicture);
            ShotOf(*sub, subPicture);
            withArrow = root->GetItemRect(1);
            plain = root->GetItemRect(0);
            Key(ywin::VK_ESCAPE, false);
        });
    EXPECT_EQ(root->ShowModal(&owner), 2);
    // The default screen: 1920 x 1080 with a work area 40 pixels shorter.
    for (const YRectangle& r : {rootPlace, subPlace})
    {
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, 1919);
        EXPECT_LE(r.bottom, 1039);
        EXPECT_GT(r.right, r.left);
    }
    EXPECT_EQ(rootPlace.right, 1919);
    EXPECT_EQ(rootPlace.bottom, 1039);
    // The arrow sits at the right end of the item with the sub-menu and nowhere else.
    ASSERT_GT(rootPicture.GetWidth(), 0);
    const auto arrowsInRow = [&](int32_t y)
    {
        int32_t count = 0;
        for (int32_t x = 0; x < rootPicture.GetWidth(); ++x)
        {
            const YColor c = rootPicture.GetPixels()[y * rootPicture.GetWidth() + x];
            const YColor arrow = MenuStyle::Arrow();
            // Blending an opaque picture may round by one.
            count += std::abs(c.red - arrow.red) <= 1 && std::abs(c.green - arrow.green) <= 1 &&
                     std::abs(c.blue - arrow.blue) <= 1;
        }
        return count;
    };
    const YPoint at = root->GetPositionInWindow();
    EXPECT_GT(arrowsInRow(at.y + (withArrow.top + withArrow.bottom) / 2), 0);
    EXPECT_EQ(arrowsInRow(at.y + (plain.top + plain.bottom) / 2), 0);
    // Root and sub-menu side by side, for a person to look at.
    YBitmap both;
    const int32_t w = rootPicture.GetWidth() + 4 + subPicture.GetWidth();
    const int32_t h = std::max(rootPicture.GetHeight(), subPicture.GetHeight());
    Paint(both, w, h,
          [&](int32_t x, int32_t y)
          {
              if (x < rootPicture.GetWidth() && y < rootPicture.GetHeight())
                  return rootPicture.GetPixels()[y * rootPicture.GetWidth() + x];
              const int32_t sx = x - rootPicture.GetWidth() - 4;
              if (sx >= 0 && y < subPicture.GetHeight())
                  return subPicture.GetPixels()[y * subPicture.GetWidth() + sx];
              return YColor::FromRGBA(255, 255, 255, 255);
          });
    WriteArtefact(both, "menu_with_open_sub_menu.png");
}

} // namespace

namespace
{

using OwnerEnds = SubMenus;

// The owner's window goes while a chain of menus it opened is shown: closed by the user
// (the close box) or by the program, or hidden (as a host hides an editor). The whole
// chain leaves the screen with it, the sub-menu that had the keyboard too, and keys
// pressed afterwards choose nothing. A closed owner ends the showing, which a modeless
// caller hears; a hidden one takes the root menu along and brings it back when it is
// shown again, without the sub-menu, and Escape then ends it.
TEST_F(OwnerEnds, AChainOpenWhenItsOwnerGoesLeavesTheScreenWithoutAChoice)
{
    const struct
    {
        const char* name;
        std::function<void()> end;
        bool hidden;
    } cases[] = {
        {"the user closes the owner",
         [&] { backend->RequestClose(system->GetWindowHandle(&owner)); }, false},
        {"the owner is closed", [&] { owner.CloseWindow(); }, false},
        {"the owner is hidden", [&] { owner.HideWindow(); }, true},
    };
    YBitmap picture;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!owner.IsWindowShown())
        {
            owner.Open(YPoint{100, 100});
            Run();
        }
        CloseCounter counter;
        int32_t& closes = counter.count;
        root->onClose.AddHandler(&counter, &CloseCounter::Closed);
        root->SetCurrentIndex(0, false);
        backend->MouseMove(YPoint{150, 150});
        root->ShowModeless(&owner);
        Run();
        Key(ywin::VK_DOWN);
        Key(ywin::VK_RIGHT);
        ASSERT_TRUE(sub->GetMenuWindow()->IsWindowShown());
        ASSERT_TRUE(sub->GetMenuWindow()->IsWindowActive());
        c.end();
        Run();
        EXPECT_FALSE(root->GetMenuWindow()->IsWindowShown());
        EXPECT_FALSE(sub->GetMenuWindow()->IsWindowShown());
        EXPECT_EQ(root->openSubMenu, nullptr);
        // Enter on the sub-menu's first item, had it kept the keyboard, would choose it.
        Key(ywin::VK_RETURN);
        EXPECT_EQ(root->chosenItem, nullptr);
        EXPECT_EQ(sub->chosenItem, nullptr);
        EXPECT_EQ(closes, c.hidden ? 0 : 1);
        if (c.hidden)
        {
            owner.ShowWindow();
            Run();
            EXPECT_TRUE(root->GetMenuWindow()->IsWindowShown());
            EXPECT_FALSE(sub->GetMenuWindow()->IsWindowShown());
            ShotWithOpenMenu(*root, picture);
            WriteArtefact(picture, "menu-back-with-its-shown-owner.png");
            root->GetMenuWindow()->ActivateWindow();
            Run();
            Key(ywin::VK_ESCAPE);
            EXPECT_FALSE(root->GetMenuWindow()->IsWindowShown());
            EXPECT_EQ(closes, 1);
        }
        root->onClose.DisconnectTarget(&counter);
        Run();
    }
}

// A modal chain whose owner is closed or hidden from a posted call (as the host closes the
// editor) ends its loop as cancelled, with no menu of it left on the screen.
TEST_F(OwnerEnds, AModalChainEndsWhenItsOwnerIsClosedOrHidden)
{
    for (const bool close : {true, false})
    {
        SCOPED_TRACE(close ? "closed" : "hidden");
        if (!owner.IsWindowShown())
        {
            owner.Open(YPoint{100, 100});
            Run();
        }
        root->SetCurrentIndex(0, false);
        backend->MouseMove(YPoint{150, 150});
        bool subOpened = false;
        Later(
            [&]
            {
                Key(ywin::VK_DOWN, false);
                Key(ywin::VK_RIGHT, false);
                Run();
                subOpened = sub->GetMenuWindow()->IsWindowShown();
                if (close)
                    owner.CloseWindow();
                else
                    owner.HideWindow();
                Run();
                EXPECT_FALSE(sub->GetMenuWindow()->IsWindowShown());
                // A hidden owner keeps the modal root waiting; its showing again brings the
                // root back, which Escape ends.
                if (!close)
                {
                    owner.ShowWindow();
                    Run();
                    EXPECT_TRUE(root->GetMenuWindow()->IsWindowShown());
                    YBitmap picture;
                    ShotWithOpenMenu(*root, picture);
                    WriteArtefact(picture, "modal-menu-back-with-its-owner.png");
                    root->GetMenuWindow()->ActivateWindow();
                    Key(ywin::VK_ESCAPE, false);
                    Run();
                }
                // A loop left running fails here rather than hanging the test.
                if (root->GetMenuWindow()->GetModalResult() == 0)
                {
                    ADD_FAILURE() << "the modal loop still runs";
                    root->CancelMenu();
                }
            });
        EXPECT_EQ(root->ShowModal(&owner), 2);
        EXPECT_TRUE(subOpened);
        EXPECT_FALSE(root->GetMenuWindow()->IsWindowShown());
        EXPECT_FALSE(sub->GetMenuWindow()->IsWindowShown());
        EXPECT_EQ(root->chosenItem, nullptr);
        Run();
    }
}

} // namespace
