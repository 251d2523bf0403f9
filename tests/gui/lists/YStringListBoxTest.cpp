/*
 * Runs a string list box in a window through a subclass that notes the text and flags of what it
 * draws before it passes the call on. The fixture builds and shows the list, and the tests then
 * change items, repaint or restore a state and compare the notes, the visible counts and the
 * checks. Noted texts pile up until they are taken, so a test empties them before the paint it
 * wants to judge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/lists/YStringListBox.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{

// A string list that notes the text of every content it draws.
class NotingList : public YStringListBox
{
public:
    using YStringListBox::YStringListBox;
    void DrawItemContent(YDrawer& drawer, const YContent& content, const YRectangle& rectangle,
                         YDrawState state, int32_t index) override
    {
        drawn.push_back(Ascii(content.GetText()));
        flags.push_back(content->textFlags);
        YStringListBox::DrawItemContent(drawer, content, rectangle, state, index);
    }
    // Empties the noted texts but leaves flags alone, so flags covers the paints since the list
    // was made.
    std::string TakeDrawn()
    {
        std::string joined;
        for (const std::string& text : drawn)
            joined += (joined.empty() ? "" : " ") + text;
        drawn.clear();
        return joined;
    }

    std::vector<std::string> drawn;
    std::vector<uint8_t> flags;
};

class Counted : public YObject
{
public:
    explicit Counted(int32_t& deleted) : deleted(deleted) {}
    ~Counted() override { ++deleted; }
    int32_t& deleted;
};

class YStringListBoxTest : public ListTest
{
protected:
    ~YStringListBoxTest() override { delete strings; }

    NotingList& MakeStrings(const std::vector<const char*>& texts, bool measured)
    {
        delete strings;
        strings = new NotingList(&window, "Strings");
        if (measured)
            strings->SetItemHeight(0);
        for (const char* text : texts)
            strings->AddItem(new YStringListBoxItem(YString::FromAnsi(text)));
        Show(*strings);
        return *strings;
    }
    void Repaint()
    {
        strings->Invalidate();
        Settle();
    }

    NotingList* strings = nullptr;
};

// The list keeps no content: a new text is drawn at the next paint, while the layout
// follows only at the next Actualise.
TEST_F(YStringListBoxTest, AChangedTextShowsAtTheNextPaintAndTheLayoutAtTheNextActualise)
{
    NotingList& l = MakeStrings({"20", "20", "20", "20"}, true);
    // Drops what the first showing drew, so the next result holds one repaint.
    l.TakeDrawn();
    Repaint();
    EXPECT_EQ(l.TakeDrawn(), "20 20 20");
    EXPECT_EQ(l.fullyVisibleCount, 2);
    EXPECT_EQ(l.visibleCount, 3);
    for (const uint8_t flags : l.flags)
        EXPECT_EQ(flags, 8 | YContentData::SingleLine);

    l.GetItem(0)->text = "5";
    Repaint();
    EXPECT_EQ(l.TakeDrawn(), "5 20 20");
    EXPECT_EQ(l.fullyVisibleCount, 2);
    l.Actualise();
    Settle();
    // The counts agree with rows as high as the number in their text: 20 + 20 fit and a third is
    // cut, while 5 + 20 + 20 fit and the fourth is cut.
    EXPECT_EQ(l.fullyVisibleCount, 3);
    EXPECT_EQ(l.visibleCount, 4);
    EXPECT_EQ(l.TakeDrawn(), "5 20 20 20");
}

TEST_F(YStringListBoxTest, TheStateMatchesTextsIgnoringCaseAndDataDiesWithItsItem)
{
    NotingList& l = MakeStrings({"Alpha", "Beta", "Gamma"}, false);
    l.SetFlag(YStringListBox::ItemChecks, true);
    YXMLItem state("state");
    state.SetAttribute("selected", "BETA");
    YXMLItem* entry = state.AddSubItem("item");
    entry->SetAttribute("id", "gamma");
    entry->SetAttribute("check", "1");
    // Item 0 is checked here but has no entry in the state, so the 0 expected below shows that
    // restoring clears it.
    l.SetItemCheck(0, 1, false);
    l.RestoreState(state);
    EXPECT_EQ(l.current, 1);
    EXPECT_EQ(YListItemTraits<YStringListBoxItem>::GetCheck(*l.GetItem(0)), 0);
    EXPECT_EQ(YListItemTraits<YStringListBoxItem>::GetCheck(*l.GetItem(2)), 1);

    YXMLItem stored("state");
    EXPECT_TRUE(l.StoreState(stored));
    EXPECT_EQ(Ascii(stored.GetAttribute("selected", YString())), "Beta");

    int32_t deleted = 0;
    l.GetItem(0)->SetOwnedData(new Counted(deleted));
    l.GetItem(1)->SetOwnedData(new Counted(deleted));
    // Replacing the owned data of item 1 deletes its first object, which makes the count 1.
    // Deleting item 0 makes it 2, and deleting the list with item 1 still in it makes it 3.
    l.GetItem(1)->SetOwnedData(new Counted(deleted));
    EXPECT_EQ(deleted, 1);
    l.GetItem(2)->SetData(1, 7);
    l.DeleteItem(l.GetItem(0));
    EXPECT_EQ(deleted, 2);
    delete strings;
    // The fixture's destructor deletes this pointer too, so it must be null by then.
    strings = nullptr;
    EXPECT_EQ(deleted, 3);
}

} // namespace
