#include <gtest/gtest.h>

#include <string>

#include "gui/menus/YMenu.h"
#include "gui/styles/YTexturedStyle.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/menus/MenuTestSupport.h"

namespace
{

// Names from the file system show literally: the mark-up characters become entities and
// nothing else changes.
TEST(YMenuItemText, PlainTextEscapesTheMarkUpCharacters)
{
    const struct
    {
        const char* text;
        const char* plain;
    } cases[] = {
        {"", ""},
        {"Preset 1", "Preset 1"},
        {"A<B & <hline>", "A&lt;B &amp; &lt;hline&gt;"},
        {"&amp;", "&amp;amp;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ascii(YMenuItem::PlainText(YString::FromAnsi(c.text))), c.plain) << c.text;
}

// Only the standard icons have names: -1 and every number outside the table give the
// empty cell, so no name is read past the table's end.
TEST(YMenuItemText, TheIconCellNamesOnlyStandardIcons)
{
    const struct
    {
        int32_t icon;
        const char* cell;
    } cases[] = {
        {-1, ""},
        {-7, ""},
        {53, ""},
        {1000, ""},
        {0, "<img icon=left align=center valign=center>"},
        {1, "<img icon=right align=center valign=center>"},
        {32, "<img icon=pencil align=center valign=center>"},
        {52, "<img icon=phone align=center valign=center>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ascii(YMenuItem::IconCell(c.icon)), c.cell) << c.icon;
}

// A tag is read like the digits of a 32-bit number: up to the first other character, held
// to the range.
TEST(YMenuItemText, XmlTagsAreHeldToThe32BitRange)
{
    const struct
    {
        const char* text;
        int64_t tag;
    } cases[] = {
        {"0", 0},
        {"17", 17},
        {"-1", -1},
        {"12ab", 12},
        {"x5", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", 2147483647},
        {"99999999999", 2147483647},
        {"-2147483648", -2147483648LL},
        {"-99999999999999999999", -2147483648LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YMenu::ParseTag(YString::FromAnsi(c.text)), c.tag) << c.text;
}

// A name through PlainText shows exactly its characters; the same text as mark-up does not
// (it does not even parse).
TEST(YMenuItemText, APlainNameShowsLiterallyMarkUpStaysMarkUp)
{
    const YString name("A<B & <hline>");
    EXPECT_EQ(ShownText(YMenuItem(YMenuItem::PlainText(name), -1, 0)), "A<B & <hline>");
    EXPECT_EQ(ShownText(YMenuItem(YMenuItem::PlainText(name), YStdIconPencil, 0)),
              "[img]A<B & <hline>");
    EXPECT_ANY_THROW(YMenuItem(name, -1, 0));
    EXPECT_EQ(ShownText(YMenuItem(YString("A &amp; <hline>"), -1, 0)), "A & [item]");
    EXPECT_EQ(ShownText(YMenuItem(YString("<b>Bold</b> text"), -1, 0)), "Bold text");
}

using MenuItems = MenuTest;

// An owning item deletes its sub-menu, another leaves it alive; a separator is disabled.
TEST_F(MenuItems, AnOwningItemDeletesItsSubMenu)
{
    int32_t deleted = 0;
    auto* kept = new CountedMenu(&owner, deleted);
    {
        YMenuItem owning(YString("Own"), -1, 1);
        owning.SetSubMenu(new CountedMenu(&owner, deleted), true);
        YMenuItem borrowing(YString("Borrow"), -1, 2);
        borrowing.SetSubMenu(kept, false);
    }
    EXPECT_EQ(deleted, 1);
    delete kept;
    EXPECT_EQ(deleted, 2);

    YMenuItem item(YString("<b>Bold</b>"), 32, 5);
    EXPECT_EQ(item.flags, 36);
    EXPECT_EQ(item.tag, 5);
    // The text is mark-up: the content shows a parsed document.
    EXPECT_NE(item.GetContent()->flags & YContentData::HasDocument, 0);

    std::unique_ptr<YMenu> menu(MakeMenu({"20"}));
    menu->AddSeparator();
    ASSERT_EQ(menu->GetCount(), 2);
    EXPECT_FALSE(menu->GetItem(1)->IsEnabled());
    EXPECT_FALSE(menu->CanChoose(1));
    EXPECT_TRUE(menu->CanChoose(0));
}

// Items come from "item" elements in any case with their text, icon and tag; an item with
// items of its own gets an owned sub-menu, at most 16 levels deep.
TEST_F(MenuItems, XmlItemsAndSubMenusNestBoundedly)
{
    YXMLItem element(YString("menu"));
    YXMLItem* first = element.AddSubItem(YString("item"));
    first->SetAttribute(YString("text"), YString("Open"));
    first->SetAttribute(YString("icon"), YString("pencil"));
    first->SetAttribute(YString("id"), YString("99999999999"));
    YXMLItem* unknown = element.AddSubItem(YString("ITEM"));
    unknown->SetAttribute(YString("icon"), YString("no such icon"));
    element.AddSubItem(YString("note"));
    // 20 levels of nested items under the third item.
    YXMLItem* level = element.AddSubItem(YString("item"));
    for (int32_t i = 0; i < 20; ++i)
    {
        level = level->AddSubItem(YString("item"));
        level->SetAttribute(YString("id"), YString::FromInteger(i));
    }
    YMenu menu(&owner, "Xml");
    menu.LoadFromXml(element);
    ASSERT_EQ(menu.GetCount(), 3);
    EXPECT_EQ(menu.GetItem(0)->tag, 2147483647);
    EXPECT_EQ(menu.GetItem(1)->tag, 0);
    EXPECT_EQ(menu.GetItem(0)->subMenu, nullptr);
    int32_t depth = 0;
    const YMenuItem* item = menu.GetItem(2);
    while (item->subMenu != nullptr)
    {
        EXPECT_TRUE(item->ownsSubMenu);
        auto* sub = static_cast<YMenu*>(item->subMenu);
        ASSERT_EQ(sub->GetCount(), 1);
        item = sub->GetItem(0);
        ++depth;
    }
    EXPECT_EQ(depth, YMenu::MaximalXmlDepth - 1);
    EXPECT_EQ(item->tag, YMenu::MaximalXmlDepth - 2);
}

} // namespace

namespace
{

// In the installed style the rows of items with and without icons measure alike and the
// menu is as wide as its widest row; the picture shows icons, a separator and the arrow
// of an item with a sub-menu.
TEST_F(MenuItems, AMenuInTheInstalledStyle)
{
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    YMenu menu(nullptr, "Installed");
    menu.GetMenuWindow()->SetStyle(&textured);
    YMenu sub(nullptr, "Sub");
    menu.AddItem(new YMenuItem(YString("Open"), YStdIconDown, 1));
    menu.AddItem(new YMenuItem(YString("A much longer item text"), -1, 2));
    menu.AddSeparator();
    auto* withSub = new YMenuItem(YString("Pencil"), YStdIconPencil, 3);
    withSub->SetSubMenu(&sub, false);
    menu.AddItem(withSub);
    const YContent longest = menu.GetItem(1)->GetContent();
    int32_t used = 0;
    longest->MeasureForWidth(longest, textured, 1000, &used);
    menu.ShowModeless(YControl::KeepOwner);
    Run();
    const YRectangle client = menu.GetClientRect();
    const YBitmap* arrow = textured.GetIcon(YStdIconRight, &menu, menu.GetDrawState());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(client.right - client.left + 1, used + arrow->GetWidth() + menu.arrowSpacing + 4);
    EXPECT_EQ(menu.GetItemRect(0).bottom - menu.GetItemRect(0).top,
              menu.GetItemRect(1).bottom - menu.GetItemRect(1).top);
    YBitmap picture;
    ShotOf(menu, picture);
    WriteArtefact(picture, "menu_installed_style.png");
    menu.CancelMenu();
    Run();
    withSub->SetSubMenu(nullptr, false);
}

} // namespace
