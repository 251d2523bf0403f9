#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/plugin/YMultiParameterLearnMenu.h"
#include "foundation/YException.h"
#include "gui/controls/YButton.h"
#include "gui/styles/YTexturedStyle.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "tests/gui/menus/MenuTestSupport.h"

namespace
{

using Target = YAudioEffectPluginMultiParameterParameter;

// The learn button of the multiparameter the test names, as the editor's strip has it: a
// click opens the learn menu or ends learning.
class LearnButtonHandler : public YEventTarget
{
public:
    void Clicked(const YOnClickParams& params)
    {
        shown =
            YShowMultiParameterLearnMenu(*multiParameter, dynamic_cast<YControl*>(params.sender));
    }
    YAudioEffectPluginMultiParameter* multiParameter = nullptr;
    YMultiParameterLearnMenu* shown = nullptr;
};

// An adapter's four multiparameters and a pencil button at (20, 20) in the owner window.
class YMultiParameterLearnMenuTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        button = new YButton(&owner, "Menu", YStdIconPencil);
        button->SetPositionInParent(YPoint{20, 20});
        button->StoreSize(YSize{40, 20});
        button->Flags().SetGrowToMinimalSize(false);
        button->onButtonClick.AddHandler(&handler, &LearnButtonHandler::Clicked);
        handler.multiParameter = &adapter.multiParameters[0];
        owner.UpdateDisplay();
        Run();
    }
    YAudioEffectPluginMultiParameter& Use(int32_t index)
    {
        handler.multiParameter = &adapter.multiParameters[index];
        return *handler.multiParameter;
    }
    // Five targets on parameters 10 to 14, each with a range of its own.
    static void GiveFiveTargets(YAudioEffectPluginMultiParameter& m)
    {
        m.targets[0]->parameterIndex = 10;
        for (int32_t i = 1; i < 5; ++i)
        {
            auto* target = new Target();
            target->parameterIndex = 10 + i;
            target->maxValueRecord.floating.value = 0.1 * i;
            m.InsertTarget(i, target);
        }
    }
    static std::vector<int32_t> Parameters(const YAudioEffectPluginMultiParameter& m)
    {
        std::vector<int32_t> parameters;
        for (const Target* target : m.targets)
            parameters.push_back(target->parameterIndex);
        return parameters;
    }
    YPoint ButtonCentre() const
    {
        const YPoint at = button->GetPositionInWindow();
        const YPoint window = owner.GetPosition();
        return YPoint{window.x + at.x + 20, window.y + at.y + 10};
    }
    void ClickButton()
    {
        Press(ButtonCentre());
        Release(ButtonCentre());
    }
    // Opens the learn menu with the button; null when none shows.
    YMultiParameterLearnMenu* Open()
    {
        handler.shown = nullptr;
        ClickButton();
        YMultiParameterLearnMenu* menu = handler.shown;
        if (menu == nullptr || !menu->GetMenuWindow()->IsWindowShown())
            return nullptr;
        return menu;
    }
    void ClickItem(YMenu& menu, int32_t index)
    {
        Press(ItemCentre(menu, index));
        Release(ItemCentre(menu, index));
    }

    YAudioEffectPluginToAudioPluginAdapter adapter;
    YButton* button = nullptr;
    LearnButtonHandler handler;
};

// The two learn items, the multiparameter's command, a separator and the four reorder
// items; a multiparameter cannot be moved to its own place. A new menu replaces the one
// the multiparameter kept.
TEST_F(YMultiParameterLearnMenuTest, TheItemsComeInOrderWithTheirTagsAndTheOwnPlaceDisabled)
{
    const std::vector<int64_t> tags = {0, 1, 10, -1, 20, 21, 22, 23};
    for (int32_t k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        YAudioEffectPluginMultiParameter& m = Use(k);
        YMultiParameterLearnMenu* menu = Open();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(m.GetLearnMenu(), menu);
        EXPECT_EQ(&menu->GetMultiParameter(), &m);
        EXPECT_EQ(menu->GetMenuWindow()->GetOwner(), &owner);
        ASSERT_EQ(menu->GetCount(), 8);
        for (int32_t i = 0; i < 8; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(menu->GetItem(i)->tag, tags[i]);
            const bool ownPlace = i == 4 + k;
            EXPECT_EQ(menu->GetItem(i)->IsEnabled(), i != 3 && !ownPlace);
        }
        EXPECT_EQ(ShownText(*menu->GetItem(0)),
                  "[img]LearnRecords any parameters including ranges.");
        EXPECT_EQ(ShownText(*menu->GetItem(1)),
                  "[img]Clear & LearnClears current parameters and then records parameters.");
        EXPECT_EQ(ShownText(*menu->GetItem(2)),
                  "[img]Attach MIDI controllerOpens MIDI settings, "
                  "selects a free parameter and activates MIDI learn.");
        EXPECT_EQ(ShownText(*menu->GetItem(3)), "[item]");
        EXPECT_EQ(ShownText(*menu->GetItem(5)), "[img]Reorder -> Multiparameter 2");
        // The own place is no choice: the menu stays open.
        ClickItem(*menu, 4 + k);
        EXPECT_TRUE(menu->GetMenuWindow()->IsWindowShown());
        Key(ywin::VK_ESCAPE);
        EXPECT_FALSE(menu->GetMenuWindow()->IsWindowShown());
        // The next menu of the same multiparameter replaces this one.
        const YLivenessToken first = menu->GetLivenessToken();
        YMultiParameterLearnMenu* next = Open();
        ASSERT_NE(next, nullptr);
        EXPECT_FALSE(first.IsAlive());
        EXPECT_EQ(m.GetLearnMenu(), next);
        Key(ywin::VK_ESCAPE);
    }
}

// In the installed style every row is as tall as the learn items' title and description
// and the menu as wide as its widest row; the picture is the menu as a user sees it.
TEST_F(YMultiParameterLearnMenuTest, TheMenuInTheInstalledStyle)
{
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    LiveWindow strip(&textured, YSize{120, 60}, "Strip");
    strip.Open(YPoint{400, 100});
    YButton pencil(&strip, "Menu", YStdIconPencil);
    pencil.SetPositionInParent(YPoint{80, 20});
    pencil.StoreSize(YSize{24, 24});
    pencil.Flags().SetGrowToMinimalSize(false);
    strip.UpdateDisplay();
    Run();
    YMultiParameterLearnMenu* menu = YShowMultiParameterLearnMenu(Use(0), &pencil);
    Run();
    ASSERT_TRUE(menu->GetMenuWindow()->IsWindowShown());
    // Rows are as tall as the two-line items, and the menu as wide as its widest row.
    int32_t widest = 0;
    int32_t tallest = 0;
    for (int32_t i = 0; i < menu->GetCount(); ++i)
    {
        const YContent content = menu->GetItem(i)->GetContent();
        int32_t used = 0;
        tallest = std::max(tallest, content->MeasureForWidth(content, textured, 1000, &used));
        widest = std::max(widest, used);
    }
    const YRectangle client = menu->GetClientRect();
    EXPECT_EQ(client.right - client.left + 1, widest + 4);
    for (int32_t i = 0; i < menu->GetCount(); ++i)
    {
        const YRectangle r = menu->GetItemRect(i);
        EXPECT_EQ(r.bottom - r.top + 1, tallest + 2) << i;
    }
    YBitmap picture;
    ShotOf(*menu, picture);
    WriteArtefact(picture, "learn_menu.png");
    menu->CancelMenu();
    Run();
    EXPECT_FALSE(menu->GetMenuWindow()->IsWindowShown());
    // The menu goes with the editor, before the style it shows in.
    adapter.SetEditorOpen(false);
}

// Choosing by clicks starts learning on the multiparameter: "Clear & Learn" keeps the
// first of five targets alone, "Learn" keeps all five; both reset the learned bounds.
TEST_F(YMultiParameterLearnMenuTest, ChoosingALearnItemStartsLearning)
{
    const struct
    {
        int32_t item;
        std::vector<int32_t> parameters;
        bool clearing;
    } cases[] = {
        {1, {10}, true},
        {0, {10, 11, 12, 13, 14}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item);
        YAudioEffectPluginMultiParameter& m = Use(c.item == 1 ? 0 : 2);
        GiveFiveTargets(m);
        const Target* first = m.targets[0];
        m.targets[3]->learnedMinimum = 0.2;
        YMultiParameterLearnMenu* menu = Open();
        ASSERT_NE(menu, nullptr);
        ClickItem(*menu, c.item);
        EXPECT_FALSE(menu->GetMenuWindow()->IsWindowShown());
        EXPECT_TRUE(m.recording);
        EXPECT_EQ(m.clearing, c.clearing);
        EXPECT_EQ(Parameters(m), c.parameters);
        EXPECT_EQ(m.targets[0], first);
        for (const Target* target : m.targets)
        {
            EXPECT_EQ(target->learnedMinimum, -1.0);
            EXPECT_EQ(target->learnedMaximum, -1.0);
            EXPECT_EQ(target->placeholder, c.clearing);
        }
        // While it learns the same button ends learning and opens no menu.
        EXPECT_EQ(Open(), nullptr);
        EXPECT_FALSE(m.recording);
        EXPECT_EQ(m.GetLearnMenu(), menu);
    }
}

// Another choice goes to the multiparameter's commands: a reorder item moves it.
TEST_F(YMultiParameterLearnMenuTest, AReorderChoiceMovesTheMultiParameter)
{
    adapter.multiParameters[0].Name = YString("Moved");
    adapter.multiParameters[2].Name = YString("Third");
    YMultiParameterLearnMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetItem(6)->tag, 22);
    ClickItem(*menu, 6);
    EXPECT_FALSE(menu->GetMenuWindow()->IsWindowShown());
    EXPECT_EQ(Ascii(adapter.multiParameters[2].Name), "Moved");
    EXPECT_EQ(Ascii(adapter.multiParameters[1].Name), "Third");
    EXPECT_FALSE(adapter.multiParameters[0].recording);
}

// A menu that ends without a choice (Escape, the focus going elsewhere, the editor
// closing while it shows) starts nothing and leaves the targets as they were.
TEST_F(YMultiParameterLearnMenuTest, ClosingWithoutAChoiceStartsNothing)
{
    YAudioEffectPluginMultiParameter& m = Use(1);
    GiveFiveTargets(m);
    const std::vector<int32_t> five = Parameters(m);
    const struct
    {
        const char* how;
        std::function<void()> close;
        bool deletes;
    } cases[] = {
        {"Escape", [this] { Key(ywin::VK_ESCAPE); }, false},
        {"focus elsewhere",
         [this]
         {
             backend->FocusElsewhere();
             Run();
         },
         false},
        {"editor closed",
         [this]
         {
             adapter.SetEditorOpen(false);
             Run();
         },
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        YMultiParameterLearnMenu* menu = Open();
        ASSERT_NE(menu, nullptr);
        const YLivenessToken alive = menu->GetLivenessToken();
        // The close handler still runs, while the menu is whole, and hears no choice.
        std::vector<int32_t> asked;
        menu->carryOut = [&asked, real = menu->carryOut](int32_t tag)
        {
            asked.push_back(tag);
            real(tag);
        };
        c.close();
        EXPECT_EQ(asked, std::vector<int32_t>{-1});
        EXPECT_EQ(alive.IsAlive(), !c.deletes);
        if (alive.IsAlive())
        {
            EXPECT_FALSE(menu->GetMenuWindow()->IsWindowShown());
        }
        EXPECT_FALSE(m.recording);
        EXPECT_EQ(Parameters(m), five);
    }
    // The editor's closing took the last menu with it.
    EXPECT_EQ(m.GetLearnMenu(), nullptr);
    EXPECT_TRUE(TakeLog().empty());
}

// A start that fails inside the close notification leaves the window system's close
// unharmed: a refused start is dropped, any other failure is logged once; the menu is
// closed, nothing learns, and the button opens the next menu.
TEST_F(YMultiParameterLearnMenuTest, AFailingStartIsDroppedOrLoggedAndTheMenuCloses)
{
    const struct
    {
        const char* name;
        void (*fail)();
        std::vector<std::string> logged;
    } cases[] = {
        {"refused", [] { throw YException("Could not acquire mutex."); }, {}},
        {"broken",
         [] { throw std::runtime_error("broken"); },
         {"SYSTEM EXCEPTION! broken OnLearnMenuClosed"}},
    };
    YAudioEffectPluginMultiParameter& m = Use(3);
    GiveFiveTargets(m);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YMultiParameterLearnMenu* menu = Open();
        ASSERT_NE(menu, nullptr);
        std::vector<int32_t> asked;
        menu->carryOut = [&asked, fail = c.fail](int32_t tag)
        {
            asked.push_back(tag);
            fail();
        };
        ClickItem(*menu, 1);
        EXPECT_EQ(asked, std::vector<int32_t>{1});
        EXPECT_FALSE(menu->GetMenuWindow()->IsWindowShown());
        EXPECT_FALSE(m.recording);
        EXPECT_EQ(m.targets.Count(), 5);
        EXPECT_EQ(TakeLog(), c.logged);
    }
    YMultiParameterLearnMenu* next = Open();
    ASSERT_NE(next, nullptr);
    ClickItem(*next, 0);
    EXPECT_TRUE(m.recording);
    EXPECT_EQ(m.targets.Count(), 5);
}

} // namespace
