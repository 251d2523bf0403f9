// The small operations of the controls, layouts, bitmaps and graph editor that the editor's
// pieces lean on, as one table of their edge cases against the classes as built.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/YList.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YControl.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/images/YBitmap.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSwitch.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/controls/LiveWindowSupport.h"

namespace
{

// A control that counts its repaint requests.
class CountingControl : public YControl
{
public:
    CountingControl(YControl* parent, const char* name) : YControl(parent, YString::FromAnsi(name))
    {
    }
    // Counts first, then passes the request on, so the control still repaints as an ordinary one
    // would.
    void Invalidate() override
    {
        ++invalidations;
        YControl::Invalidate();
    }
    // Requests made while the YControl constructor runs are not counted, because virtual calls do
    // not reach this class until its base is complete.
    int32_t invalidations = 0;
};

// Ignores the graph and the value, so its text can never be mistaken for the default percent text.
void ExclamationText(YString& text, YGraphEditor&, double)
{
    text = YString::FromLiteral("!");
}

// The window is a member, so it exists before the test body makes its controls and goes after
// them.
class ControlOperationsTest : public LiveTest
{
protected:
    ControlOperationsTest() : window(&style, YSize{300, 200}) {}
    LiveWindow window;
};

// The cases run in table order on one window. Each makes its own controls as locals, so that they
// are gone before the next case starts.
TEST_F(ControlOperationsTest, EdgeCasesOfTheSharedOperations)
{
    struct Case
    {
        const char* what;
        // The checks capture by reference and are run inside the test body, while everything they
        // refer to is alive.
        std::function<void()> check;
    };
    const Case cases[] = {
        {"two controls without names get consecutive decimal names",
         [&]
         {
             YControl first(&window, YString());
             YControl second(&window, YString());
             // Only the difference of the two numbers is fixed, as the first depends on how many
             // unnamed controls came before. A name that is not a number makes stol throw, which
             // fails the test.
             const long a = std::stol(Ascii(first.GetName()));
             const long b = std::stol(Ascii(second.GetName()));
             EXPECT_EQ(b, a + 1);
         }},
        {"a hidden parent hides a visible child",
         [&]
         {
             YControl parent(&window, YString::FromLiteral("parent"));
             YControl child(&parent, YString::FromLiteral("child"));
             parent.StoreSize(YSize{50, 50});
             child.StoreSize(YSize{20, 20});
             // Establishes that the child shows at first, so the later false can come only from
             // hiding the parent.
             EXPECT_TRUE(child.IsShowing());
             parent.SetVisible(false);
             // Hiding the parent leaves the child's own flag alone; IsShowing is the call that
             // takes the parents into account.
             EXPECT_TRUE(child.IsVisible());
             EXPECT_FALSE(child.IsShowing());
         }},
        {"a collapsed control whose collapsed size is 0 shows at its normal size",
         [&]
         {
             YControl control(&window, YString::FromLiteral("collapsing"));
             control.StoreSize(YSize{40, 30});
             control.SetCollapsedSize(YSize{0, 0});
             control.SetCollapsed(true);
             EXPECT_EQ(control.GetCurrentSize(), (YSize{40, 30}));
             EXPECT_TRUE(control.IsShowing());
             // Each dimension falls back separately: the width of 0 gives way to the normal 40,
             // while the height of 12 is used.
             control.SetCollapsedSize(YSize{0, 12});
             EXPECT_EQ(control.GetCurrentSize(), (YSize{40, 12}));
         }},
        {"a null value-to-text hook brings back the default (percent) text",
         [&]
         {
             YGraphEditor editor(&window, "Editor");
             editor.SetXValueToText(&ExclamationText);
             editor.SetYValueToText(&ExclamationText);
             editor.SetRightYValueToText(&ExclamationText);
             // Proves the hook was in effect before it is removed; without this the percent checks
             // below could pass with a setter that does nothing.
             EXPECT_EQ(Ascii(editor.YValueToText(0.5)), "!");
             editor.SetXValueToText(nullptr);
             editor.SetYValueToText(nullptr);
             editor.SetRightYValueToText(nullptr);
             EXPECT_EQ(Ascii(editor.FormatX(0.5)), "50.0%");
             EXPECT_EQ(Ascii(editor.YValueToText(0.5)), "50.0%");
             // Small values get a second decimal: 0.004 reads 0.40%, where 0.5 above reads 50.0%.
             EXPECT_EQ(Ascii(editor.RightYValueToText(0.004)), "0.40%");
         }},
        {"a box that joins a radio group on while the group has one on goes off",
         [&]
         {
             // Declared ahead of the boxes, so it is destroyed after them and their group pointers
             // stay valid to the end.
             YCheckBoxGroup group;
             YCheckBox first(&window, YString::FromLiteral("first"));
             YCheckBox second(&window, YString::FromLiteral("second"));
             YCheckBox third(&window, YString::FromLiteral("third"));
             // Outside a group the boxes do not exclude each other, so both can be on before they
             // join.
             first.SetState(1);
             second.SetState(1);
             bool bound = true;
             // The third box gets its on state from the bound flag instead of SetState, so the
             // group must also switch off a box of that kind and write the change back to the
             // flag.
             third.BindFlag(&bound);
             // The order of joining decides: the group has no box on yet, so the first keeps its
             // state and the later ones give way.
             first.SetGroup(&group);
             second.SetGroup(&group);
             third.SetGroup(&group);
             EXPECT_EQ(group.current, &first);
             EXPECT_EQ(first.GetState(), 1);
             EXPECT_EQ(second.GetState(), 0);
             EXPECT_FALSE(bound) << "the flag a box is bound to goes off with it";
             // A box that was switched off on joining is still a member.
             EXPECT_EQ(group.members.Count(), 3);
         }},
        {"a box that joins an empty radio group on becomes its current box",
         [&]
         {
             YCheckBoxGroup group;
             YCheckBox off(&window, YString::FromLiteral("off"));
             YCheckBox on(&window, YString::FromLiteral("on"));
             on.SetState(1);
             off.SetGroup(&group);
             // A box that joins while off does not become current, so a group may have members and
             // no current box.
             EXPECT_EQ(group.current, nullptr);
             on.SetGroup(&group);
             EXPECT_EQ(group.current, &on);
             EXPECT_EQ(on.GetState(), 1);
         }},
        {"NextCell adds a row past the last one and wraps at the column count",
         [&]
         {
             YControl owner(&window, YString::FromLiteral("owner"));
             auto* grid = new YLayoutGrid(&owner, 3, 1);
             // Moves from column 0 to column 2, the last of three, so the next step has to wrap.
             grid->Skip(2);
             EXPECT_EQ(grid->GetCurrentRow(), 0);
             EXPECT_EQ(grid->GetCurrentColumn(), 2);
             // Steps past the only row the grid was made with, to column 0 of row 1.
             grid->NextCell();
             EXPECT_EQ(grid->GetCurrentRow(), 1);
             EXPECT_EQ(grid->GetCurrentColumn(), 0);
             grid->NextCell();
             EXPECT_EQ(grid->GetRowCount(), 2);
             EXPECT_EQ(grid->GetCurrentColumn(), 1);
         }},
        {"a column span covers its cells, cut to the row, and skips them when asked",
         [&]
         {
             YControl owner(&window, YString::FromLiteral("owner"));
             // Starts with no rows at all; the first AddControl has to make one.
             auto* grid = new YLayoutGrid(&owner, 4, 0);
             YControl wide(&owner, YString::FromLiteral("wide"));
             YControl next(&owner, YString::FromLiteral("next"));
             YControl last(&owner, YString::FromLiteral("last"));
             grid->AddControl(&wide);
             // The control sits in column 0 and covers columns 0 and 1. The true moves the current
             // cell past the covered one, so the next control lands in column 2.
             grid->SetColumnSpan(&wide, 2, true);
             grid->AddControl(&next);
             EXPECT_EQ(grid->ColumnSpan(&wide, 0), 2);
             EXPECT_EQ(grid->GetCell(0, 2), &next) << "the covered cell is passed over";
             // From column 2 only columns 2 and 3 remain, so 5 is cut to 2. With false the current
             // cell stays at 3 although the span now covers it.
             grid->SetColumnSpan(&next, 5, false);
             EXPECT_EQ(grid->ColumnSpan(&next, 2), 2) << "cut to the columns left";
             EXPECT_EQ(grid->GetCurrentColumn(), 3) << "nothing skipped unless asked";
             // Gives column 3 back before the last control is placed there.
             grid->SetColumnSpan(&next, 1, false);
             grid->AddControl(&last);
             EXPECT_EQ(grid->GetCell(0, 3), &last);
             grid->SetColumnSpan(&last, 0, true);
             EXPECT_EQ(grid->ColumnSpan(&last, 3), 1) << "a span is at least 1";
         }},
        {"a switch layout arranges its first visible control alone",
         [&]
         {
             YControl owner(&window, YString::FromLiteral("owner"));
             auto* pages = new YLayoutSwitch(&owner);
             YControl hidden(&owner, YString::FromLiteral("hidden"));
             YControl shown(&owner, YString::FromLiteral("shown"));
             YControl later(&owner, YString::FromLiteral("later"));
             for (YControl* page : {&hidden, &shown, &later})
             {
                 // The same full ratio goes to each page, so differences in the final sizes come
                 // from the choice of page and not from the ratios.
                 page->SetLayoutRatio(YPoint{100, 100});
                 pages->AddControl(page);
             }
             hidden.SetVisible(false);
             // The corners are inclusive, so 0..99 by 0..49 is 100 by 50. The hidden page is
             // passed over although it was added first, and the later one stays at size 0 although
             // it is visible.
             pages->Arrange(&owner, YRectangle{0, 0, 99, 49});
             EXPECT_EQ(shown.GetSize(), (YSize{100, 50}));
             EXPECT_EQ(hidden.GetSize(), (YSize{0, 0}));
             EXPECT_EQ(later.GetSize(), (YSize{0, 0}));
         }},
        {"every control of a list of controls is asked to repaint",
         [&]
         {
             CountingControl a(&window, "a");
             CountingControl b(&window, "b");
             YList<YControl*> controls;
             controls.Add(&a);
             // The list may hold null entries, which are stepped over. The repeated entry further
             // down is asked once per occurrence, hence the count of 2.
             controls.Add(nullptr);
             controls.Add(&b);
             controls.Add(&a);
             controls.InvalidateAll();
             EXPECT_EQ(a.invalidations, 2);
             EXPECT_EQ(b.invalidations, 1);
             // An empty list must be accepted too.
             YList<YControl*>().InvalidateAll();
         }},
        {"a new button is a plain unswitched button",
         [&]
         {
             YButton button(&window, YString::FromLiteral("button"), YContent());
             EXPECT_EQ(button.GetControlType(), YControlTypeButton);
             EXPECT_FALSE(button.IsSwitched());
             EXPECT_FALSE(button.IsSwitchable());
             EXPECT_EQ(button.Flags().Byte(10), 0);
             EXPECT_EQ(button.GetModalValue(), 0);
             // The starting values are not uniform: the modal value begins at 0, the unswitched
             // value and the icon at -1.
             EXPECT_EQ(button.GetUnswitchedValue(), -1);
             EXPECT_EQ(button.GetIcon(), -1);
         }},
        {"a freed bitmap is empty with an empty clip",
         [&]
         {
             YBitmap bitmap;
             bitmap.Create(YSize{8, 4});
             bitmap.Free();
             EXPECT_EQ(bitmap.GetWidth(), 0);
             EXPECT_EQ(bitmap.GetHeight(), 0);
             EXPECT_TRUE(bitmap.IsEmpty());
             // With inclusive corners an empty rectangle ends one before its start; 0, 0, 0, 0
             // would still hold one pixel.
             EXPECT_EQ(bitmap.GetClipRectangle(), (YRectangle{0, 0, -1, -1}));
             // Freeing an already empty bitmap must do no harm, and the destructor still follows.
             bitmap.Free();
         }},
    };
    for (const Case& c : cases)
    {
        // The trace names the failing case. The checks use EXPECT throughout, so one failure does
        // not keep the later cases from running.
        SCOPED_TRACE(c.what);
        c.check();
    }
}

} // namespace
