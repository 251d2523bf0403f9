#include <gtest/gtest.h>

#include <string>

#include "gui/controls/YEdit.h"
#include "gui/controls/YPopupMenu.h"
#include "gui/controls/YValueControls.h"
#include "gui/menus/YMenu.h"
#include "gui/menus/YMenuPopups.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/menus/MenuTestSupport.h"
#include "values/YValueList.h"

namespace
{

class YMenuPopupsTest : public MenuTest
{
protected:
    ~YMenuPopupsTest() override { YPopupMenu::SetFactory(nullptr); }
};

// The edit's context menu is a real popup menu: its items with their enabled states, and a
// click on one does what it says.
TEST_F(YMenuPopupsTest, TheEditsContextMenuIsAPopupMenu)
{
    YMenuPopups::Install();
    LiveWindow window(&menuStyle, YSize{300, 120}, "EditWindow");
    auto* edit = new YEdit(&window, "Edit", YString("A<B"), false);
    edit->SetPositionInParent(YPoint{10, 10});
    edit->StoreSize(YSize{100, 24});
    edit->Flags().SetGrowToMinimalSize(false);
    window.Open(YPoint{500, 300});
    Run();
    const YPoint at{500 + edit->GetOrigin().x + 20, 300 + edit->GetOrigin().y + 10};
    backend->MouseMove(at);
    backend->ButtonDown(ywin::Button::Right);
    backend->ButtonUp(ywin::Button::Right);
    Run();
    auto* shown = dynamic_cast<YWindow*>(system->GetForegroundControl());
    ASSERT_NE(shown, nullptr);
    auto* menu = dynamic_cast<YMenu*>(shown->GetClientControl());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(shown->GetPosition().x, at.x);
    EXPECT_EQ(shown->GetPosition().y, at.y);
    ASSERT_EQ(menu->GetCount(), 4);
    // Copy and Cut need a selection; Clear needs a text.
    EXPECT_FALSE(menu->GetItem(0)->IsEnabled());
    EXPECT_FALSE(menu->GetItem(2)->IsEnabled());
    EXPECT_TRUE(menu->GetItem(3)->IsEnabled());
    Press(ItemCentre(*menu, 3));
    Release(ItemCentre(*menu, 3));
    EXPECT_FALSE(shown->IsWindowShown());
    EXPECT_EQ(Ascii(edit->GetText()), "");

    // Escape chooses nothing; the text stays.
    edit->SetText(YString("kept"));
    backend->MouseMove(at);
    backend->ButtonDown(ywin::Button::Right);
    backend->ButtonUp(ywin::Button::Right);
    Run();
    Key(ywin::VK_ESCAPE);
    EXPECT_EQ(Ascii(edit->GetText()), "kept");
}

// Two quick Enters on a switcher: the second menu replaces the first while the first is
// still shown. The first ends without a choice and the second one chooses.
TEST_F(YMenuPopupsTest, ASwitchersMenuReplacedWhileShownEndsWithoutAChoice)
{
    using ListValue = YValueList<const char*, const char* const*, int>;
    YMenuPopups::Install();
    static const char* const three[] = {"Low", "Mid", "High"};
    int index = 0;
    ListValue list(ListValue::Reference::Bind(index), three, 3);
    LiveWindow window(&menuStyle, YSize{300, 120}, "SwitcherWindow");
    auto* switcher = new YSwitcher(&window, "Switcher", &list);
    switcher->SetPositionInParent(YPoint{10, 10});
    switcher->StoreSize(YSize{120, 24});
    switcher->Flags().SetGrowToMinimalSize(false);
    window.Open(YPoint{500, 300});
    Run();
    switcher->SetFocus();
    Run();
    // Both presses reach the switcher before the first menu takes the keyboard.
    Key(ywin::VK_RETURN, false);
    Key(ywin::VK_RETURN);
    YPopupMenu* second = switcher->GetValueMenu();
    ASSERT_NE(second, nullptr);
    auto* shown = dynamic_cast<YWindow*>(system->GetForegroundControl());
    ASSERT_NE(shown, nullptr);
    auto* menu = dynamic_cast<YMenu*>(shown->GetClientControl());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetCount(), 3);
    EXPECT_EQ(index, 0) << "the replaced menu chose nothing";
    Press(ItemCentre(*menu, 2));
    Release(ItemCentre(*menu, 2));
    EXPECT_FALSE(shown->IsWindowShown());
    EXPECT_EQ(index, 2);
    EXPECT_EQ(switcher->GetValueMenu(), second);
}

} // namespace
