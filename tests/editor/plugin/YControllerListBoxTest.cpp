/*
 * Tests two list boxes that show an adapter's 32 controllers and 32 note controllers as rows with
 * check boxes. The fixture names each record by array and index, and owns both the adapter and the
 * one list on show; a test makes a list and drives it by mouse, by its methods or by writing
 * straight to the records. Results are read back from the records' enabled bytes, the check events
 * and the pixels of the drawn box. The records outlive the list, and a newly made list replaces
 * the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/plugin/YMIDIControllerListBoxes.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{

// The check events of one list, by row index.
template <class List> class CheckEvents : public YEventTarget
{
public:
    using Item = typename List::Item;
    explicit CheckEvents(List& list) { list.OnItemCheck.AddHandler(this, &CheckEvents::Checked); }
    void Checked(const YOnItemParams<Item*>& params) { rows.push_back(params.item->index); }
    std::vector<int32_t> rows;
};

class YControllerListBoxTest : public ListTest
{
protected:
    YControllerListBoxTest()
    {
        // The letter tells the arrays apart and the number gives the row, so "N5" can come only
        // from note controller 5.
        for (int32_t i = 0; i < 32; ++i)
        {
            adapter.controllers[i].parameterName =
                YString::FromAnsi(("C" + std::to_string(i)).c_str());
            adapter.noteControllers[i].parameterName =
                YString::FromAnsi(("N" + std::to_string(i)).c_str());
        }
    }
    // This body runs before the members go, so the list is deleted while the adapter whose records
    // it shows still exists.
    ~YControllerListBoxTest() override { delete shown; }

    // Six rows in view.
    template <class List> List& Make(const char* name)
    {
        // A reference returned by an earlier Make is dead from here on.
        delete shown;
        auto* list = new List(&window, YString::FromAnsi(name), &adapter);
        shown = list;
        Show(*list, YSize{120, 126});
        return *list;
    }
    template <class List> void ClickBox(List& list, int32_t row)
    {
        const YRectangle box = list.GetCheckBoxRect(row);
        Click(YPoint{box.left + 1, box.top + 1});
    }
    template <class List> YColor BoxPixel(List& list, int32_t row)
    {
        YBitmap screen;
        Shot(screen);
        const YRectangle box = list.GetCheckBoxRect(row);
        const YPoint origin = list.GetOrigin();
        // Pixels lie row after row. With a screen 200 wide, the origin at (10, 20) and the box at
        // (3, 5), the index is (20 + 5 + 2) * 200 + 10 + 3 + 2 = 5415, two pixels in from the
        // box's corner.
        return screen
            .GetPixels()[(origin.y + box.top + 2) * screen.GetWidth() + origin.x + box.left + 2];
    }
    // The enabled bytes of one array.
    template <class Records> std::string Bytes(const Records& records)
    {
        // One digit per record in index order, so comparing the whole string also catches a change
        // to a row the test did not touch.
        std::string bytes;
        for (const auto& record : records)
            bytes += char('0' + record.GetEnabledByte());
        return bytes;
    }

    YAudioEffectPluginToAudioPluginAdapter adapter;
    YControl* shown = nullptr;
};

TEST_F(YControllerListBoxTest, ARowsCheckBoxSwitchesItsOwnController)
{
    const std::string off(32, '0');
    {
        YControllerListBox& l = Make<YControllerListBox>("Controllers");
        CheckEvents<YControllerListBox> checks(l);
        EXPECT_EQ(l.GetCount(), 32);
        EXPECT_TRUE(l.HasFlag(YControllerListBox::ItemChecks));
        ClickBox(l, 5);
        EXPECT_TRUE(adapter.controllers[5].IsEnabled());
        EXPECT_EQ(Bytes(adapter.noteControllers), off);
        EXPECT_EQ(checks.rows, std::vector<int32_t>{5});
        EXPECT_EQ(BoxPixel(l, 5), ListStyle::Box(1));
        // The second click has to take the same box back to off.
        ClickBox(l, 5);
        EXPECT_EQ(Bytes(adapter.controllers), off);
    }
    {
        YNoteControllerListBox& l = Make<YNoteControllerListBox>("NoteControllers");
        ClickBox(l, 5);
        EXPECT_TRUE(adapter.noteControllers[5].IsEnabled());
        EXPECT_EQ(Bytes(adapter.controllers), off);
        EXPECT_EQ(Ascii(YListItemTraits<YNoteControllerListBoxItem>::GetText(*l.GetItem(5))), "N5");
    }
}

// The row shows the record's byte, whatever the item's own bits 0 and 1 hold; 2 draws
// grayed and 3 checked.
TEST_F(YControllerListBoxTest, TheCheckStateIsTheRecordsEnabledByte)
{
    using Traits = YListItemTraits<YControllerListBoxItem>;
    YControllerListBox& l = Make<YControllerListBox>("Controllers");
    struct Case
    {
        int8_t stored;
        int32_t shown;
        YColor box;
    };
    const std::vector<Case> cases = {{0, 0, ListStyle::Box(0)},
                                     {1, 1, ListStyle::Box(1)},
                                     {2, 2, ListStyle::Box(2)},
                                     {3, 3, ListStyle::Box(1)}};
    // The low two bits start as 3 so that GetFlags has something to replace: 39 has to read as 36
    // for a stored 0 and as 38 for a stored 2.
    l.GetItem(1)->flags = 36 | 3;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        adapter.controllers[1].enabledRecord.StoreOnOffValue(c.stored);
        // The byte was written straight to the record, so the row is repainted before its pixel is
        // read.
        l.Invalidate();
        Settle();
        EXPECT_EQ(Traits::GetCheck(*l.GetItem(1)), c.shown);
        EXPECT_EQ(Traits::GetFlags(*l.GetItem(1)), 36 | c.shown);
        EXPECT_EQ(BoxPixel(l, 1), c.box);
    }
    // Selecting writes the item's own bits and never the record's.
    adapter.controllers[1].enabledRecord.StoreOnOffValue(0);
    l.SetFlag(YControllerListBox::MultiSelect, true);
    l.SetItemSelected(1, true, false);
    // 39 | 8 is 47. Had the selection been written back from what GetFlags returns, the record's 0
    // would have replaced the low bits and left 44.
    EXPECT_EQ(l.GetItem(1)->flags, 36 | 8 | 3);
    EXPECT_EQ(adapter.controllers[1].GetEnabledByte(), 0);
}

// Setting state 2 writes 1; since the row then shows 1, not 2, setting 2 again writes,
// repaints and posts again.
TEST_F(YControllerListBoxTest, SettingGrayedEnablesAndPostsEachTime)
{
    YControllerListBox& l = Make<YControllerListBox>("Controllers");
    CheckEvents<YControllerListBox> checks(l);
    l.SetItemCheck(3, 2, true);
    Settle();
    EXPECT_EQ(adapter.controllers[3].GetEnabledByte(), 1);
    l.SetItemCheck(3, 2, true);
    Settle();
    EXPECT_EQ(adapter.controllers[3].GetEnabledByte(), 1);
    // The row already shows 1, so this call posts nothing: two events in all, not three.
    l.SetItemCheck(3, 1, true);
    Settle();
    EXPECT_EQ(checks.rows, (std::vector<int32_t>{3, 3}));
}

TEST_F(YControllerListBoxTest, RowsShowTheParameterNameAsItIsNow)
{
    using Traits = YListItemTraits<YControllerListBoxItem>;
    YControllerListBox& l = Make<YControllerListBox>("Controllers");
    adapter.controllers[2].parameterName = YString();
    EXPECT_TRUE(Traits::GetContent(*l.GetItem(2)).GetText().IsEmpty());
    EXPECT_EQ(Traits::GetContent(*l.GetItem(2))->textFlags, 24);
    adapter.controllers[2].parameterName = "Gain";
    EXPECT_EQ(Ascii(Traits::GetContent(*l.GetItem(2)).GetText()), "Gain");
    // The search ignores case and sees the new name, not the "C2" the row was made with.
    EXPECT_EQ(l.FindItemByText("gain"), 2);
    // The empty name still shows its check box.
    adapter.controllers[4].parameterName = YString();
    adapter.controllers[4].SetEnabled(true);
    l.Invalidate();
    Settle();
    EXPECT_EQ(BoxPixel(l, 4), ListStyle::Box(1));
}

// The state is the control's alone: no item states are written, and restoring clears
// the selection but leaves every enabled byte.
TEST_F(YControllerListBoxTest, TheStateNeverTouchesTheControllers)
{
    YControllerListBox& l = Make<YControllerListBox>("Controllers");
    l.SetFlag(YControllerListBox::MultiSelect, true);
    adapter.controllers[0].SetEnabled(true);
    // The string now starts with 10000002. Writing this row back through SetItemCheck would turn
    // the 2 into a 1 and show up below.
    adapter.controllers[7].enabledRecord.StoreOnOffValue(2);
    l.SetItemSelected(6, true, false);
    l.SetCurrentIndex(6, false);
    YXMLItem state("state");
    l.StoreState(state);
    EXPECT_FALSE(state.HasAttribute("selected"));
    EXPECT_EQ(state.GetSubItemCount(), 0);

    YXMLItem restored("state");
    // If applied, these entries would select row 2 and uncheck row 0, which is enabled.
    restored.SetAttribute("selected", "C2");
    YXMLItem* entry = restored.AddSubItem("item");
    entry->SetAttribute("id", "C0");
    entry->SetAttribute("check", "0");
    const std::string before = Bytes(adapter.controllers);
    l.RestoreState(restored);
    EXPECT_EQ(Bytes(adapter.controllers), before);
    for (int32_t i = 0; i < l.GetCount(); ++i)
        EXPECT_EQ(l.GetItem(i)->flags & YListItemFlags::Selected, 0) << i;
    EXPECT_EQ(l.current, 6);

    // Destroying the list frees its rows (the sanitizers see them) and no record.
    delete shown;
    // Null again, so that the fixture's destructor does not delete the list a second time.
    shown = nullptr;
    EXPECT_EQ(Bytes(adapter.controllers), before);
    EXPECT_EQ(Ascii(adapter.controllers[31].parameterName), "C31");
}

} // namespace
