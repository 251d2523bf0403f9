/*
 * Feeds a live window a table of damaged or extreme XML descriptions and checks how each load
 * ends. A row's markup is parsed, loaded into a fresh window, and the outcome is compared with the
 * row's message and child count. The window is then opened, settled and captured whether or not
 * loading threw, so a half-built tree has to get through layout and painting too. The capture is
 * written out as a picture before its area is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "gui/images/YBitmap.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"

namespace
{
// Both strings are repeated whole, so a pair opened as top, panel must be passed to close as
// panel, top. Nested("(", ")", 2, "x") gives "((x))", and a depth of 0 gives inside alone.
std::string Nested(const char* open, const char* close, int depth, const char* inside)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inside;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

using XmlHostileLayoutTest = LiveTest;

// Descriptions a style author may get wrong or an attacker may write: they build what they
// can or fail with the loader's message, and the window that shows them opens at a sane
// size, lays out and paints without a crash or a huge allocation.
TEST_F(XmlHostileLayoutTest, DamagedDescriptionsBuildWhatTheyCanOrFailClearly)
{
    const struct
    {
        const char* name;
        const char* picture; // the artefact of the window shown
        std::string markup;
        // Compared in full, so the wording and the offending value in parentheses both count.
        const char* error; // the loader's message, "" when it loads
        // Direct children only, counted after a failed load as well. In the row without a type the
        // first static and the tracker remain and the second static is not built, which makes 2.
        // In the row of 120 nested panels only the outermost panel counts, because the layout
        // elements around the panels are no children.
        int32_t children;  // the controls the window got
    } cases[] = {
        {"unknown elements and attributes", "xml-hostile-unknown.png",
         "<window><frobnicate a='1'><button id='hidden'/></frobnicate>"
         "<top bogus='x'><button id='b' wibble='3' caption='B'/></top></window>",
         "", 1},
        {"huge and negative numbers", "xml-hostile-numbers.png",
         "<window><top><static id='s' caption='S' sizex='99999999999999999999' "
         "sizey='-99999999999999' posx='-2147483649' posy='2147483648' "
         "minclientsizex='2147483647' minclientsizey='-2147483648' layoutratiox='2147483647' "
         "layoutratioy='-5' layoutborderx='2147483647' layoutbordery='-2147483648' "
         "borderx='70000' bordery='-70000'/></top>"
         "<grid columns='2147483647' columnspancount='-7'><static caption='a' hspan='99999' "
         "vspan='-3'/><static caption='b' minclientsizex='-50' minclientsizey='-50'/></grid>"
         "</window>",
         "", 3},
        {"a grid of countless rows", "xml-hostile-rows.png",
         "<window><grid rows='2147483647'><static caption='x'/></grid></window>", "", 1},
        {"a value without its type", "xml-hostile-no-type.png",
         "<window><top><static caption='before'/><tracker id='t'><value min='0'/></tracker>"
         "<static caption='after'/></top></window>",
         "Could not find required attribute (type).", 2},
        {"values out of every range", "xml-hostile-values.png",
         "<window><top><tracker><value type='int' min='5' max='-5' default='1e999'/></tracker>"
         "<knob><value type='frequency' min='-1' max='nan' default='inf'/></knob>"
         "<tracker><value type='nosuchtype'/></tracker></top></window>",
         "", 3},
        {"missing names of icons, bitmaps, fonts and styles", "xml-hostile-names.png",
         "<window font='nosuchfont'><top><button caption='x' icon='nosuchicon' font='12345'/>"
         "<static bitmap='nosuchbitmap' stml='&lt;img icon=nosuch&gt;&lt;tr&gt;&lt;td&gt;'/>"
         "<button controltype='999' captiontype='-1' layoutplacement='sideways'/></top></window>",
         "Invalid YAlignment identifier to parse (sideways).", 3},
        {"deeply nested panels", "xml-hostile-nested.png",
         "<window>" + Nested("<top><panel>", "</panel></top>", 120, "<static caption='deep'/>") +
             "</window>",
         "", 1},
        {"controls' own attributes out of range", "xml-hostile-controls.png",
         "<window><top>"
         "<splitter columns='2147483647' rows='-9'><static caption='in'/></splitter>"
         "<zoomer mmin='nan' mmax='-inf' minpagesize='-1' pagesize='1e308' position='inf'/>"
         "<scrollbar mmin='100' mmax='-100' pagesize='-5' increase='0' position='2147483647'/>"
         "<progressbar mmin='1' mmax='1' value='nan'/>"
         "<listbox selected='99999999999'><item text='one'/><item/></listbox>"
         "<edit maxlength='-1' text='abc' cursorpos='2147483647' selectionstart='-5' "
         "selectionend='99999' showchar=''/>"
         "<tabset><items><item text='t' size='2147483647'/><item size='-2147483648'/></items>"
         "</tabset>"
         "<menubar><item text='m'>" +
             Nested("<item text='n'>", "</item>", 40, "<item text='leaf'/>") +
             "</item></menubar>"
             "</top></window>",
         "", 8},
        {"a combo item without its text", "xml-hostile-combo.png",
         "<window><top><comboedit><items><item text='a'/><item/></items></comboedit></top>"
         "</window>",
         "Could not find required attribute (text).", 1},
        {"a layout inside a layout inside a control", "xml-hostile-layouts.png",
         "<window><top><left><bottom><static caption='x'/></bottom></left>"
         "<button caption='after'/></top></window>",
         "", 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<YXMLItem> description = ParseMarkup(c.markup);
        // ASSERT leaves the whole test, so a markup that gives no element also stops the rows
        // after it, while the EXPECTs below let the loop go on.
        ASSERT_NE(description, nullptr);
        // One window per row keeps the controls of a half-finished load out of the next row's
        // count.
        LiveWindow window(&style, YSize{300, 200}, "Hostile");
        std::string error;
        try
        {
            window.LoadFromXml(*description);
        }
        catch (const YException& e)
        {
            // Only a YException becomes text here; an exception of another type would leave the
            // loop and fail the test.
            error = Ascii(e.GetMessage());
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(window.GetChildCount(), c.children);
        window.Open(YPoint{100, 100});
        SettleAndDispatch();
        const YSize size = window.GetCurrentSize();
        EXPECT_GE(size.width, 0);
        EXPECT_GE(size.height, 0);
        YBitmap shown;
        Shot(window, shown);
        WriteArtefact(shown, c.picture);
        // Limits the area and not the sides: 16384 x 16384 is 268435456 pixels, which a 32768 x
        // 8192 capture would just meet. The cast comes before the multiplication so that two large
        // sides cannot overflow 32 bits.
        EXPECT_LE(int64_t(shown.GetWidth()) * shown.GetHeight(), int64_t(16384) * 16384);
    }
}
} // namespace
