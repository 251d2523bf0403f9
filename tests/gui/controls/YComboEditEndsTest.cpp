#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gui/controls/YButton.h"
#include "gui/controls/YComboEdit.h"
#include "gui/styles/YTexturedStyle.h"
#include "tests/gui/controls/EditTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{

// Combo edits in the installed style, so that the open list shows its texts.
class ComboEnds : public EditTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadInstalledStyle(textured));
        window.SetStyle(&textured);
    }
    ~ComboEnds() override { window.SetStyle(&editStyle); }
    YComboEdit* MakeCombo(const std::vector<const char*>& texts)
    {
        auto* combo = new YComboEdit(&window, "Combo");
        combo->SetPositionInParent(YPoint{10, 10});
        combo->StoreSize(YSize{120, 24});
        combo->Flags().SetGrowToMinimalSize(false);
        combo->onChange.AddHandler(&counter, &ChangeCounter::Changed);
        std::vector<YString> items;
        for (const char* text : texts)
            items.push_back(YString::FromAnsi(text));
        combo->SetItems(items);
        if (!window.IsWindowShown())
            Open();
        else
        {
            window.UpdateDisplay();
            Settle();
        }
        combo->SetFocus();
        Settle();
        return combo;
    }
    static bool Shown(const YComboEdit& combo)
    {
        return combo.GetMenu() != nullptr && combo.GetMenu()->GetMenuWindow()->IsWindowShown();
    }
    YTexturedStyle textured;
};

// The drop-down list worked from the keyboard at its ends: keys past the first and the
// last entry stay there, Enter takes the entry reached, and an empty list takes no choice
// and still ends with Escape.
TEST_F(ComboEnds, KeysAtTheEndsOfTheDropDownChooseTheEntryReached)
{
    const struct
    {
        const char* name;
        std::vector<const char*> texts;
        std::vector<uint32_t> keys;
        bool stillShown;
        const char* text;
        const char* picture; // the list before the last key, or null
    } cases[] = {
        {"Down past the last",
         {"one", "two", "three"},
         {ywin::VK_DOWN, ywin::VK_DOWN, ywin::VK_DOWN, ywin::VK_DOWN, ywin::VK_RETURN},
         false,
         "three",
         "combo-list-at-its-last-entry.png"},
        {"Up past the first",
         {"one", "two"},
         {ywin::VK_UP, ywin::VK_PRIOR, ywin::VK_SPACE},
         false,
         "one",
         nullptr},
        {"End then Page Down",
         {"one", "two", "three"},
         {ywin::VK_END, ywin::VK_NEXT, ywin::VK_RETURN},
         false,
         "three",
         nullptr},
        {"one entry, every key",
         {"only"},
         {ywin::VK_DOWN, ywin::VK_NEXT, ywin::VK_END, ywin::VK_UP, ywin::VK_HOME, ywin::VK_RETURN},
         false,
         "only",
         nullptr},
        {"no entry, Enter and Space",
         {},
         {ywin::VK_DOWN, ywin::VK_RETURN, ywin::VK_SPACE},
         true,
         "",
         "combo-empty-list-open.png"},
        {"no entry, then Escape", {}, {ywin::VK_END, ywin::VK_ESCAPE}, false, "", nullptr},
    };
    YBitmap picture;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YComboEdit* combo = MakeCombo(c.texts);
        Key(ywin::VK_DOWN);
        ASSERT_TRUE(Shown(*combo));
        for (size_t k = 0; k < c.keys.size(); ++k)
        {
            // The list as the user sees it before the last key.
            if (k + 1 == c.keys.size() && c.picture != nullptr)
            {
                EXPECT_EQ(combo->GetMenu()->current,
                          std::max<int32_t>(int32_t(c.texts.size()) - 1, 0));
                ImageToBitmap(
                    backend->Screenshot(system->GetWindowHandle(combo->GetMenu()->GetMenuWindow())),
                    picture);
            }
            Key(c.keys[k]);
        }
        if (c.picture != nullptr)
            WriteArtefact(picture, c.picture);
        SettleAndDispatch();
        EXPECT_EQ(Shown(*combo), c.stillShown);
        EXPECT_EQ(Ascii(combo->GetText()), c.text);
        if (Shown(*combo))
        {
            Key(ywin::VK_ESCAPE);
            EXPECT_FALSE(Shown(*combo));
        }
        delete combo;
        Settle();
    }
    EXPECT_EQ(counter.changes, 0);
}

// The combo edit goes while its list is open (its window's controls are replaced): the
// list goes with it, and the user's next keys and clicks reach a window that still works.
TEST_F(ComboEnds, AComboDeletedWhileItsListIsOpenTakesTheListAlong)
{
    YComboEdit* combo = MakeCombo({"one", "two", "three"});
    Key(ywin::VK_DOWN);
    ASSERT_TRUE(Shown(*combo));
    const ywin::WindowHandle listWindow =
        system->GetWindowHandle(combo->GetMenu()->GetMenuWindow());
    EXPECT_FALSE(window.IsWindowActive());
    delete combo;
    SettleAndDispatch();
    EXPECT_TRUE(window.IsWindowActive());
    ywin::NativeWindowState state;
    EXPECT_FALSE(backend->GetNativeState(listWindow, state) && state.visible);
    // Keys the list would have taken go to the window, which stays.
    Key(ywin::VK_DOWN);
    Key(ywin::VK_RETURN);
    SettleAndDispatch();
    EXPECT_TRUE(window.IsWindowShown());

    YEdit* edit = MakeEdit("");
    window.UpdateDisplay();
    edit->SetFocus();
    Settle();
    Type(u"ok");
    EXPECT_EQ(Ascii(edit->GetText()), "ok");
    YBitmap shown;
    ShootWindow(window, "combo-deleted-with-open-list.png", shown);
    delete edit;
}

} // namespace
