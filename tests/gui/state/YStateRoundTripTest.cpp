/*
 * Drives one window full of controls through its state file and back. Controls builds the window
 * with known starting values; the test changes them by simulated mouse, wheel and keys or by
 * direct calls, then hides the window so that its state is written. Walk flattens the XML, as
 * libxml2 reads it, into lines that are compared with a fixed list. A second Controls, built under
 * the same window name, must then show the same values and the same pixels, so the first has to be
 * hidden and gone before the second opens.
 */
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YSplitter.h"
#include "gui/controls/YValueControls.h"
#include "gui/controls/YZoomer.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/state/StateTestSupport.h"
#include "values/YValueList.h"
#include "values/YValueNumber.h"

namespace
{
using IntValue = YValueNumber<int, int, 1, 0>;
using ListValue = YValueList<const char*, const char* const*, int>;
// The order matters: the state file keeps the index, so "fast" is stored as 2. The count of 3
// given to speedValue has to match this array.
const char* const speeds[] = {"slow", "medium", "fast"};

// One window of every kind of control that keeps state, each at a place of its own.
struct Controls
{
    // The quoted names given to the controls become the element names in the file, and the
    // construction order here is the order in which those elements are expected there.
    explicit Controls(YStyle* style)
        : window(style, YSize{400, 300}, "Mixer"), panel(&window, "Panel"),
          mute(&window, "Mute", YContent()), r0(&window, "Choice0", -1), r1(&window, "Choice1", -1),
          r2(&window, "Choice2", -1), edit(&window, "Name", "start"),
          notes(&window, "Notes", "one\ntwo"), bar(&window, "Bar", 2, 0, 99, 0, 10, 1),
          zoomer(&window, "Zoom", 1, 0.0, 10.0, YZoomer::ZoomInButton, 0.01),
          splitter(&window, "Split", false), levelValue(IntValue::Reference::Bind(level), 0, 100),
          lowValue(IntValue::Reference::Bind(low), 0, 100),
          highValue(IntValue::Reference::Bind(high), 0, 100),
          speedValue(ListValue::Reference::Bind(speed), speeds, 3),
          tracker(&window, "Level", &levelValue),
          range(&window, "Band", &lowValue, false, &highValue, false),
          selector(&window, "Speed", &speedValue)
    {
        // The caption button is no child element in the file: its name becomes an attribute of the
        // root, "pin=1". The member only keeps a pointer for reaching the button later.
        pin = new YCaptionButton(0, true);
        pin->name = "pin";
        window.AddCaptionButton(pin);
        panel.SetCollapsable(true);
        mute.SetThreeState(true);
        // The three buttons link in a ring, r0 to r1 to r2 and back to r0, and share one variable.
        // Clicking r2 puts its number, 2, into group.
        r0.SetGroup(&group, 0, &r1);
        r1.SetGroup(&group, 1, &r2);
        r2.SetGroup(&group, 2, &r0);
        for (YButton* radio : {&r0, &r1, &r2})
            radio->SetSwitchable(true);
        splitter.SetDimensions(YSize{1, 3});
        // The rectangles stay inside 400 x 300 and do not overlap, so a press five pixels in from
        // a control's corner meets that control and no other.
        Place(panel, 300, 10, 80, 40);
        Place(mute, 10, 10, 60, 20);
        Place(r0, 10, 40, 40, 20);
        Place(r1, 60, 40, 40, 20);
        Place(r2, 110, 40, 40, 20);
        Place(edit, 10, 70, 200, 24);
        Place(notes, 10, 100, 200, 60);
        Place(bar, 220, 70, 16, 100);
        Place(zoomer, 10, 170, 200, 20);
        Place(splitter, 250, 100, 100, 150);
        Place(tracker, 10, 200, 200, 20);
        Place(range, 10, 225, 200, 20);
        Place(selector, 10, 255, 200, 24);
        for (YControl* control : {static_cast<YControl*>(&tracker), static_cast<YControl*>(&range)})
            control->Flags().SetGrowToMinimalSize(false);
    }
    static void Place(YControl& control, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        control.SetPositionInParent(YPoint{x, y});
        control.StoreSize(YSize{w, h});
    }

    // Declared first, so that it exists before the controls that take its address and is destroyed
    // after them.
    LiveWindow window;
    YCaptionButton* pin;
    YPanel panel;
    YCheckBox mute;
    int32_t group = 0;
    YButton r0, r1, r2;
    YEdit edit;
    YMultiLineEdit notes;
    YScrollBar bar;
    YZoomer zoomer;
    YSplitter splitter;
    // These stand before the values bound to them, and those before the trackers and the selector
    // that point to the values; moving them would leave a binding to something not yet
    // constructed. The starting numbers differ from the ones expected after the restore.
    int level = 10, low = 20, high = 30, speed = 0;
    IntValue levelValue, lowValue, highValue;
    ListValue speedValue;
    YTracker tracker;
    YTracker range;
    YSelector selector;
};

// Every element of the document as the reference parser reads it: "path: a=1 b=2" with the
// attributes in the file's order.
void Walk(xmlNode* node, const std::string& path, std::vector<std::string>& out)
{
    // Siblings are taken by the loop and children by recursion, so a parent's line comes before
    // those of its children.
    for (; node != nullptr; node = node->next)
    {
        // Text nodes, such as the white space between elements, are passed over.
        if (node->type != XML_ELEMENT_NODE)
            continue;
        const std::string here = path.empty()
                                     ? std::string(reinterpret_cast<const char*>(node->name))
                                     : path + "/" + reinterpret_cast<const char*>(node->name);
        std::string line = here + ":";
        for (xmlAttr* attribute = node->properties; attribute != nullptr;
             attribute = attribute->next)
        {
            // The string is a copy that the caller must free. An empty attribute has no child
            // nodes and gives null, which is written as nothing after the "=".
            xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
            line += std::string(" ") + reinterpret_cast<const char*>(attribute->name) + "=" +
                    (value != nullptr ? reinterpret_cast<const char*>(value) : "");
            xmlFree(value);
        }
        out.push_back(line);
        Walk(node->children, here, out);
    }
}

// Turns a place in the control into screen coordinates. With the window at (100, 100) and a
// control at (10, 10) in it, the default press is at (115, 115). It does not settle, so the caller
// does that before looking at the result.
void Click(ywin::HeadlessBackend& backend, ywin::Platform& platform, LiveWindow& window,
           YControl& control, int32_t x = 5)
{
    ywin::Rect rectangle;
    platform.GetWindowRect(window.Handle(), rectangle);
    const YPoint at = control.GetPositionInWindow();
    backend.MouseMove(YPoint{rectangle.left + at.x + x, rectangle.top + at.y + 5});
    backend.ButtonDown(ywin::Button::Left);
    backend.ButtonUp(ywin::Button::Left);
}

// One notch of the wheel up over the control.
void WheelUp(ywin::HeadlessBackend& backend, ywin::Platform& platform, LiveWindow& window,
             YControl& control)
{
    ywin::Rect rectangle;
    platform.GetWindowRect(window.Handle(), rectangle);
    const YPoint at = control.GetPositionInWindow();
    backend.MouseMove(YPoint{rectangle.left + at.x + 5, rectangle.top + at.y + 5});
    backend.Wheel(120);
}

// The state of a window changed by the user goes into its file, which the reference parser
// reads as the document below, and a second window of the name shows all of it again.
TEST_F(StateTest, EveryControlsStateGoesThroughTheFileAndComesBack)
{
    // Kept outside the block because the picture is compared after the first window is gone.
    YBitmap first;
    {
        Controls c(&style);
        c.window.Open(YPoint{100, 100});
        Settle();
        Click(*backend, Platform(), c.window, c.mute);
        Settle();
        Click(*backend, Platform(), c.window, c.mute);
        Settle();
        Click(*backend, Platform(), c.window, c.r2);
        Settle();
        // A notch gives a tracker four steps, one increment of an integer; the last third of
        // the selector is "fast".
        WheelUp(*backend, Platform(), c.window, c.tracker);
        Settle();
        Click(*backend, Platform(), c.window, c.selector, 180);
        Settle();
        // The two ends are changed through the bound variables instead of by input; Actualise
        // follows once both are set.
        c.low = 25;
        c.high = 60;
        c.range.Actualise();
        Settle();
        // Stops here if the input did not arrive, so that a later mismatch points to storing or
        // restoring.
        ASSERT_EQ(c.level, 11);
        ASSERT_EQ(c.speed, 2);
        c.edit.SetFocus();
        Settle();
        // The characters go in before the existing text: "start" becomes "edstart", with the
        // cursor after the second character.
        for (const char16_t ch : std::u16string(u"ed"))
            backend->Char(ch);
        Settle();
        c.panel.SetCollapsed(true);
        c.pin->State() = true;
        c.bar.SetRange(0, 99, 42, 10, false);
        c.zoomer.SetAll(0.0, 10.0, 2.5, 1.25, false);
        // Ten pixels from the first row to the second, as a drag of the bar gives.
        c.splitter.GetRows()[0].size -= 10;
        // The sum stays the same: rows of 48, 48 and 48 become 38, 58 and 48, both 144.
        c.splitter.GetRows()[1].size += 10;
        c.notes.SetText(YString::FromAnsi("alpha\nbeta"));
        Settle();
        ASSERT_EQ(c.mute.GetState(), 2);
        ASSERT_EQ(c.group, 2);
        Shot(c.window, first);
        WriteArtefact(first, "state-round-trip-first.png");
        // Hiding writes the file, so the changes and the picture have to be finished by now.
        c.window.HideWindow();
        Settle();
    }

    const std::string file = StateFile("Mixer");
    // Without a recovery option the parser returns null for XML that is not well formed, which the
    // assertion below catches.
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(
        xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET), xmlFreeDoc);
    ASSERT_NE(document, nullptr) << "the reference parser reads the file";
    std::vector<std::string> elements;
    Walk(xmlDocGetRootElement(document.get()), "", elements);
    // Attributes are expected in alphabetical order. The line break in Notes survives only if it
    // was written as a character reference, since a parser turns a plain one in an attribute into
    // a space. The upper end of Band is an element of its own below it.
    const std::vector<std::string> expected = {
        "ControlState: pin=1 windowposx=100 windowposy=100 windowsizex=400 windowsizey=300",
        "ControlState/Panel: collapsed=1",
        "ControlState/Mute: check=2",
        "ControlState/Choice0: switched=0",
        "ControlState/Choice1: switched=0",
        "ControlState/Choice2: switched=1",
        "ControlState/Name: text=edstart",
        "ControlState/Notes: text=alpha\nbeta",
        "ControlState/Bar: mmax=99 mmin=0 pagesize=10 pos=42",
        "ControlState/Zoom: mmax=10 mmin=0 pagesize=1.25 pos=2.5",
        "ControlState/Split: columns0=94 row0=38 row1=58 row2=48",
        "ControlState/Level: value=11",
        "ControlState/Band: value=25",
        "ControlState/Band/MaxValue: value=60",
        "ControlState/Speed: selected=2",
    };
    EXPECT_EQ(elements, expected);

    Controls again(&style);
    // Opened away from (100, 100) on purpose, so that the position checked next can only come from
    // the file.
    again.window.Open(YPoint{500, 400});
    Settle();
    EXPECT_EQ(again.window.GetPosition().x, 100);
    EXPECT_TRUE(again.panel.Flags().Collapsed());
    EXPECT_TRUE(again.pin->State());
    EXPECT_EQ(again.mute.GetState(), 2);
    EXPECT_EQ(again.group, 2);
    EXPECT_EQ(Ascii(again.edit.GetText()), "edstart");
    EXPECT_EQ(Ascii(again.notes.GetText()), "alpha\nbeta");
    EXPECT_EQ(again.bar.GetScrollPosition(), 42);
    // 2.5 and 1.25 are exact in binary, so plain equality holds after the trip through text.
    EXPECT_EQ(again.zoomer.viewStart, 2.5);
    EXPECT_EQ(again.zoomer.viewSize, 1.25);
    EXPECT_EQ(again.splitter.GetRows()[0].size, 38);
    EXPECT_EQ(again.splitter.GetRows()[1].size, 58);
    EXPECT_EQ(again.level, 11);
    EXPECT_EQ(again.low, 25);
    EXPECT_EQ(again.high, 60);
    EXPECT_EQ(again.speed, 2);
    EXPECT_EQ(again.selector.GetSelected(), 2);
    // Focus and cursor are not among the stored attributes, so they are set by hand to match the
    // first picture, taken after two typed characters.
    again.edit.SetFocus();
    again.edit.SetCursorPos(2);
    Settle();
    YBitmap second;
    Shot(again.window, second);
    WriteArtefact(second, "state-round-trip-second.png");
    EXPECT_EQ(DifferingPixels(first, second), 0);
    // Keeps this window from saving its state when it goes away.
    again.window.Flags().SetAutoSaveState(false);
}

} // namespace
