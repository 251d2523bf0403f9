/*
 * Loads a dialog from markup into a live window, then checks it in turn: the controls and layouts
 * created, their geometry, and their answers to simulated mouse and keyboard input. The fixture
 * opens the way for each step by letting the window settle and draining the global event queue, so
 * positions and states are read only after pending work is done. Input goes through the backend in
 * screen coordinates, which ties the click helper to the point where the test opens the window.
 * The later checks depend on the earlier ones, since controls are found by name and cast to the
 * type their markup element gives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/images/YBitmap.h"
#include "gui/layouts/YLayoutGrid.h"
#include "services/YMLParser.h"
#include "services/YXMLItem.h"
#include "services/YXMLParser.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"

namespace
{
// A settings dialog as its description gives it: a caption line, a two-column grid of
// labels with trackers and check boxes, and a row of buttons at the bottom.
const char* const SettingsDialog =
    "<window>"
    "<top><static id='title' caption='Band settings' minclientsizex='120' minclientsizey='14'/>"
    "</top>"
    "<bottom><button id='ok' caption='OK' minclientsizex='60' minclientsizey='20'/>"
    "<button id='cancel' caption='Cancel' minclientsizex='60' minclientsizey='20'/></bottom>"
    "<grid columns='2'>"
    "<static id='frequencylabel' caption='Frequency' minclientsizex='60' minclientsizey='16'/>"
    "<tracker id='frequency' minclientsizex='150' minclientsizey='16'>"
    "<value type='frequency'/></tracker>"
    "<static id='gainlabel' caption='Gain' minclientsizex='60' minclientsizey='16'/>"
    "<tracker id='gain' minclientsizex='150' minclientsizey='16'><value type='volume'/></tracker>"
    "<checkbox id='bypass' caption='Bypass' minclientsizex='70' minclientsizey='16'/>"
    "<checkbox id='solo' caption='Solo' minclientsizex='70' minclientsizey='16' check='1'/>"
    "<static id='namelabel' caption='Name' minclientsizex='60' minclientsizey='16'/>"
    "<edit id='name' minclientsizex='120' minclientsizey='16'/>"
    "</grid>"
    "</window>";

std::unique_ptr<YXMLItem> Parse(const std::string& markup)
{
    return ParseMarkup(markup);
}

// Looks at direct children only and returns the first match, or null if there is none; callers
// that dereference the result at once need a name that exists.
YControl* Find(YControl& root, const char* name)
{
    for (YControl* child : root.GetChildren())
    {
        if (Ascii(child->GetName()) == name)
            return child;
    }
    return nullptr;
}

bool Overlap(const YRectangle& a, const YRectangle& b)
{
    // Right and bottom edges count as part of a rectangle. Spans 0 to 59 and 60 to 119 are
    // therefore apart, while 0 to 59 and 59 to 118 overlap by one pixel.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

class XmlWindowTest : public LiveTest
{
protected:
    void Run()
    {
        do
            Settle();
        // The comma expression processes the events and then yields true, so the window settles
        // again after each batch. The loop ends only when settling leaves nothing pending.
        while (YEventProcessor::GetGlobal().GetPendingCount() > 0 &&
               (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
    }
    // The control's centre on the screen, the window being at (100, 100).
    static YPoint Centre(YControl& control)
    {
        const YPoint at = control.GetPositionInWindow();
        const YSize size = control.GetCurrentSize();
        // The 100s must match the point given to Open. A control at x 10 with width 60 gives 100 +
        // 10 + 30 = 140.
        return YPoint{100 + at.x + size.width / 2, 100 + at.y + size.height / 2};
    }
    void ClickOn(YControl& control)
    {
        backend->MouseMove(Centre(control));
        backend->ButtonDown(ywin::Button::Left);
        // The press is handled before the release is sent, so the control sees two separate steps.
        Run();
        backend->ButtonUp(ywin::Button::Left);
        Run();
        backend->Advance(1000);
    }
};

TEST_F(XmlWindowTest, ASettingsDialogFromItsDescriptionShowsAndTakesClicks)
{
    LiveWindow window(&style, YSize{320, 160}, "Settings");
    // The parsed tree is a temporary, destroyed at the end of this statement.
    window.LoadFromXml(*Parse(SettingsDialog));
    window.Open(YPoint{100, 100});
    Run();

    const char* const names[] = {"title",     "ok",        "cancel", "frequencylabel",
                                 "frequency", "gainlabel", "gain",   "bypass",
                                 "solo",      "namelabel", "name"};
    // Fatal on a mismatch, because the loop below indexes all eleven. Children follow the markup's
    // order, so the buttons come before the grid's controls.
    ASSERT_EQ(window.GetChildCount(), 11);
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(Ascii(window.GetChild(i)->GetName()), names[i]);
    // Also in markup order: top, bottom, grid. That is why index 2 is taken as the grid further
    // down.
    ASSERT_EQ(window.GetLayouts().Count(), 3);

    // Every control lies inside the window, and no two of them overlap (the grid's cells
    // among them).
    const YSize size = window.GetCurrentSize();
    YRectangle inside;
    // Edges are inclusive, so a width of 320 ends at 319.
    inside.right = size.width - 1;
    inside.bottom = size.height - 1;
    for (YControl* child : window.GetChildren())
    {
        const YRectangle r = child->GetRectInParent();
        EXPECT_FALSE(r.IsEmpty()) << Ascii(child->GetName());
        EXPECT_TRUE(inside.Contains(r.left, r.top) && inside.Contains(r.right, r.bottom))
            << Ascii(child->GetName());
        for (YControl* other : window.GetChildren())
        {
            if (other != child)
            {
                EXPECT_FALSE(Overlap(r, other->GetRectInParent()))
                    << Ascii(child->GetName()) << " and " << Ascii(other->GetName());
            }
        }
    }
    // The grid holds its six controls in two columns, label beside control.
    auto* grid = dynamic_cast<YLayoutGrid*>(window.GetLayouts()[2]);
    ASSERT_NE(grid, nullptr);
    // Cells are given as row, then column, and fill row by row: frequency is the second child, at
    // (0, 1), and bypass the fifth, at (2, 0).
    EXPECT_EQ(grid->GetCell(0, 1), Find(window, "frequency"));
    EXPECT_EQ(grid->GetCell(2, 0), Find(window, "bypass"));
    EXPECT_LT(Find(window, "frequencylabel")->GetRectInParent().right,
              Find(window, "frequency")->GetRectInParent().left);

    auto& bypass = static_cast<YCheckBox&>(*Find(window, "bypass"));
    auto& solo = static_cast<YCheckBox&>(*Find(window, "solo"));
    EXPECT_EQ(bypass.GetState(), 0);
    // Solo starts checked through check='1' in the markup, so the two clicks cover both directions
    // of the toggle.
    EXPECT_EQ(solo.GetState(), 1);
    ClickOn(bypass);
    EXPECT_EQ(bypass.GetState(), 1);
    ClickOn(solo);
    EXPECT_EQ(solo.GetState(), 0);

    // Characters typed after a click on the edit reach it.
    auto& name = static_cast<YEdit&>(*Find(window, "name"));
    ClickOn(name);
    for (char16_t c : std::u16string(u"Low shelf"))
        backend->Char(c);
    Run();
    EXPECT_EQ(Ascii(name.GetText()), "Low shelf");

    int clicks = 0;
    struct Counter : YEventTarget
    {
        // A local struct cannot use the function's local variables, so the count is reached
        // through a pointer, which must be set before the first click.
        int* count;
        void Click(const YOnClickParams&) { ++*count; }
    } counter;
    counter.count = &clicks;
    static_cast<YButton&>(*Find(window, "ok")).onButtonClick.AddHandler(&counter, &Counter::Click);
    ClickOn(*Find(window, "ok"));
    EXPECT_EQ(clicks, 1);

    YBitmap shown;
    ExpectShownWhole(window);
    // Taken after all input, so the picture has Bypass checked, Solo cleared and the name filled
    // in.
    Shot(window, shown);
    WriteArtefact(shown, "xml-settings-dialog.png");
}
} // namespace
