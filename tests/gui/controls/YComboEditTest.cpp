#include <gtest/gtest.h>

#include <string>

#include "gui/controls/YButton.h"
#include "gui/controls/YComboEdit.h"
#include "services/YXMLItem.h"
#include "tests/gui/controls/EditTestSupport.h"

namespace
{

using YComboEditTest = EditTest;

// The list comes from the "item" elements of "items" in any case; other elements are
// skipped; an item without its text is refused.
TEST_F(YComboEditTest, TheListComesFromTheItemElements)
{
    YComboEdit combo(nullptr, "Combo");
    YXMLItem element(YString("comboedit"));
    YXMLItem* items = element.AddSubItem(YString("items"));
    items->AddSubItem(YString("item"))->SetAttribute(YString("text"), YString("A"));
    items->AddSubItem(YString("note"))->SetAttribute(YString("text"), YString("skipped"));
    items->AddSubItem(YString("ITEM"))->SetAttribute(YString("text"), YString("B"));
    combo.LoadFromXml(element);
    ASSERT_EQ(2u, combo.GetItems().size());
    EXPECT_EQ("A", Ascii(combo.GetItems()[0]));
    EXPECT_EQ("B", Ascii(combo.GetItems()[1]));

    // Without "items" the list is empty, and the element gains an empty one.
    YXMLItem bare(YString("comboedit"));
    combo.LoadFromXml(bare);
    EXPECT_TRUE(combo.GetItems().empty());
    EXPECT_NE(nullptr, bare.FindSubItem(YString("items")));

    YXMLItem broken(YString("comboedit"));
    broken.AddSubItem(YString("items"))->AddSubItem(YString("item"));
    EXPECT_EQ("Could not find required attribute (text).",
              ThrownText([&] { combo.LoadFromXml(broken); }));
}

// Up, Down and the "Menu" button open the drop-down list over the combo edit; a choice
// becomes the text without a change notification, also one that differs only in case;
// Escape leaves the text.
TEST_F(YComboEditTest, AChoiceFromTheListBecomesTheText)
{
    auto* combo = new YComboEdit(&window, "Combo");
    combo->SetPositionInParent(YPoint{10, 10});
    combo->StoreSize(YSize{120, 24});
    combo->Flags().SetGrowToMinimalSize(false);
    combo->onChange.AddHandler(&counter, &ChangeCounter::Changed);
    combo->SetItems({YString("A"), YString("B"), YString("b")});
    Open();
    combo->SetFocus();
    EXPECT_FALSE(combo->GetMenuButton()->Flags().TabStop());
    const auto texts = [combo]
    {
        std::string joined;
        for (int32_t i = 0; i < combo->GetMenu()->GetCount(); ++i)
            joined += (joined.empty() ? "" : " ") + Ascii(combo->GetMenu()->GetItem(i)->GetText());
        return joined;
    };
    const auto shown = [combo]
    { return combo->GetMenu() != nullptr && combo->GetMenu()->GetMenuWindow()->IsWindowShown(); };
    for (uint32_t key : {ywin::VK_UP, ywin::VK_DOWN})
    {
        combo->SetFocus();
        Key(key);
        ASSERT_TRUE(shown()) << key;
        EXPECT_EQ(combo->GetMenu()->GetMenuWindow()->GetOwner(), &window);
        EXPECT_EQ(texts(), "A B b");
        // The menu has the keyboard: Escape ends it and the text stays.
        Key(ywin::VK_ESCAPE);
        EXPECT_FALSE(shown());
        EXPECT_EQ("", Ascii(combo->GetText()));
    }
    combo->SetFocus();
    Key(ywin::VK_DOWN);
    ASSERT_TRUE(shown());
    combo->GetMenu()->SetCurrentIndex(0, false);
    Key(ywin::VK_DOWN);
    Key(ywin::VK_RETURN);
    EXPECT_FALSE(shown());
    EXPECT_EQ("B", Ascii(combo->GetText()));
    combo->GetMenuButton()->Click();
    Settle();
    ASSERT_TRUE(shown());
    combo->GetMenu()->SetCurrentIndex(2, false);
    Key(ywin::VK_RETURN);
    EXPECT_EQ("b", Ascii(combo->GetText()));
    combo->OnMenuItemChosen(-1);
    EXPECT_EQ("b", Ascii(combo->GetText()));
    EXPECT_EQ(0, counter.changes);

    // Other keys edit as in any edit.
    combo->SetFocus();
    Key(ywin::VK_END);
    Type(u"x");
    EXPECT_EQ("bx", Ascii(combo->GetText()));
}

} // namespace
