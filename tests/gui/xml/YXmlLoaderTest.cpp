/*
 * Checks that the XML loader turns descriptions into the right controls, layouts and values. Most
 * tests build a tree or a value from a short markup, flatten it into text with the helpers here
 * and compare that text with a literal, so the order in which a helper appends its parts belongs
 * to the expectation. Values and some creators come from the shared loader behind Loader::Get(),
 * while the tests of table filling and of threads use a loader of their own, whose tables start
 * out empty. Further tests cast the built objects to their classes and read single settings, or
 * check what an exception leaves behind.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YLocale.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YColorEditor.h"
#include "gui/controls/YComboEdit.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YControlContent.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YSplitter.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/controls/YZoomer.h"
#include "gui/layouts/YLayout.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutOccupyBorder.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/lists/YFileListBox.h"
#include "gui/lists/YListBox.h"
#include "gui/menus/YMenuBar.h"
#include "gui/menus/YTabSet.h"
#include "gui/stml/YSTMLObject.h"
#include "gui/xml/YXmlLoader.h"
#include "services/YMLParser.h"
#include "services/YXMLItem.h"
#include "services/YXMLParser.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "values/YValueEnum.h"
#include "values/YValueNumber.h"
#include "values/YValueStep.h"
#include "values/YValueUnits.h"

namespace
{
using Loader = YControl::YXmlLoader;

// The element a description's text parses into; the text quotes attribute values
// with single quotes for readability, the parser reads double ones.
std::unique_ptr<YXMLItem> Parse(const std::string& markup)
{
    return ParseMarkup(markup);
}

// The class name of the object's dynamic type.
template <typename T> std::string ClassOf(const T& object)
{
    // The demangler allocates its result with malloc, hence std::free as the deleter. Any status
    // other than 0 means there is no readable name, and the raw type name is returned instead. The
    // returned string is a copy made before the buffer is freed.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? name.get() : typeid(object).name();
}

// True only for a name made up of digits alone; an empty name gives false. A control whose
// description says id='12' would therefore also be dumped as "#", so the markups here use ids with
// letters.
bool IsNumbered(const YString& name)
{
    const std::string text = Ascii(name);
    if (text.empty())
        return false;
    for (char c : text)
    {
        // isdigit is undefined for negative arguments other than EOF, which a plain char can be,
        // hence the cast.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// Compares addresses, not classes, so two layouts of the same class keep different indexes. The
// result is -1 when the parent does not hold the layout, which covers a control placed by none.
int32_t LayoutIndex(const YControl& parent, const YLayout* layout)
{
    const YList<YLayout*>& layouts = parent.GetLayouts();
    for (int32_t i = 0; i < layouts.Count(); ++i)
    {
        if (layouts[i] == layout)
            return i;
    }
    return -1;
}

// One line per control, children indented under their parent: its class, its given
// name ("#" for a numbered one), the index of the parent's layout that places it ("-"
// for none) and "client" for the parent's client control; a control with layouts
// lists their classes first.
void Dump(const YControl& control, const std::string& indent, std::string& out)
{
    // The layouts line belongs to the control whose children follow, so a nested control's layouts
    // appear below its own line, at its children's indent.
    if (control.GetLayouts().Count() > 0)
    {
        out += indent + "layouts";
        for (YLayout* layout : control.GetLayouts())
            out += " " + ClassOf(*layout);
        out += "\n";
    }
    for (YControl* child : control.GetChildren())
    {
        out += indent + ClassOf(*child) + " " +
               (IsNumbered(child->GetName()) ? std::string("#") : Ascii(child->GetName()));
        // Indexes count from 0 in the parent's list: with a left and then a grid, a panel inside
        // the grid prints as "L1".
        const int32_t index = LayoutIndex(control, child->GetPlacingLayout());
        out += index < 0 ? " -" : " L" + std::to_string(index);
        if (control.GetClientControl() == child)
            out += " client";
        out += "\n";
        // Two more spaces per level are the only sign of depth, so the expected texts have to
        // match them exactly.
        Dump(*child, indent + "  ", out);
    }
}

// The root gets no line of its own; the text starts with its layouts or its first child, and is
// empty for a root that has neither.
std::string DumpOf(const YControl& root)
{
    std::string out;
    Dump(root, "", out);
    return out;
}

// A root control built from the description's root element.
std::unique_ptr<YControl> Build(const std::string& markup)
{
    // The root is constructed here under a fixed name, not by a creator, so its class is YControl
    // whatever the outer element is called. The description is freed on return while the tree
    // lives on. An exception from loading passes through and destroys the root, so a test that
    // wants to see a partial tree has to hold the root itself.
    auto item = Parse(markup);
    auto root = std::make_unique<YControl>(nullptr, YString::FromLiteral("root"));
    root->LoadFromXml(*item);
    return root;
}

// Each row pairs a markup with the dump it must produce, which pins both the nesting and the
// layout that places a control. In the grid row, p prints as "L1" because the grid is the second
// layout, and the control after the grid's end prints "-" because it stands in no layout element.
TEST(YXmlLoaderWalk, DescriptionsBuildTheirTrees)
{
    const struct
    {
        const char* what;
        const char* markup;
        // Lines end in a newline, the last one too. A child's fields are class, name and
        // placement, so "YControl # -" is an unnamed control that no layout places.
        const char* dump;
    } cases[] = {
        {"a control inside a control is placed by no layout",
         "<control><panel id='a'><control id='b'/><control/></panel></control>",
         "YPanel a -\n  YControl b -\n  YControl # -\n"},
        {"a control inside a layout element goes to that layout, not an earlier one",
         "<control><left/><grid><panel id='p'/></grid><control id='free'/></control>",
         "layouts YLayoutLeft YLayoutGrid\nYPanel p L1\nYControl free -\n"},
        {"two layout elements in a row keep their own controls",
         "<control><left><control id='a'/></left><top><control id='b'/>"
         "<control id='c'/></top></control>",
         "layouts YLayoutLeft YLayoutTop\nYControl a L0\nYControl b L1\nYControl c L1\n"},
        {"a layout inside a layout takes its own and every later control of the outer one",
         "<control><vertical><control id='a'/><horizontal><control id='b'/></horizontal>"
         "<control id='c'/></vertical></control>",
         "layouts YLayoutVertical YLayoutHorizontal\nYControl a L0\nYControl b L1\n"
         "YControl c L1\n"},
        {"a client control inside a layout stays out of it",
         "<control><bottom><container id='fill' clientlayout='1'/><control id='x'/>"
         "</bottom></control>",
         "layouts YLayoutBottom\nYContainer fill - client\nYControl x L0\n"},
        {"names in capitals",
         "<control><PANEL id='p'/><Grid><Control id='q'/></Grid><OCCUPYBORDER/></control>",
         "layouts YLayoutGrid YLayoutOccupyBorder\nYPanel p -\nYControl q L0\n"},
        {"overlay is the switch layout",
         "<control><overlay><panel id='one'/><panel id='two'/></overlay></control>",
         "layouts YLayoutSwitch\nYPanel one L0\nYPanel two L0\n"},
        {"unknown elements are skipped with their subtrees",
         "<control><widget><panel id='never'/><grid><control id='nor'/></grid></widget>"
         "<right><gadget/><control id='after'/></right></control>",
         "layouts YLayoutRight\nYControl after L0\n"},
        {"value elements of a value control pass through",
         "<control><tracker id='t'><value type='frequency'/><maxvalue type='int'/>"
         "<control id='inner'/></tracker></control>",
         "YTracker t -\n  YControl inner -\n"},
        {"every layout name builds its class",
         "<control><grid/><top/><left/><right/><bottom/><corner/><vertical/><horizontal/>"
         "<overlay/><occupyborder/></control>",
         "layouts YLayoutGrid YLayoutTop YLayoutLeft YLayoutRight YLayoutBottom "
         "YLayoutCorner YLayoutVertical YLayoutHorizontal YLayoutSwitch "
         "YLayoutOccupyBorder\n"},
    };
    // EXPECT keeps the loop going, so one wrong row does not hide the others. The built tree is a
    // temporary that lives until the comparison is done.
    for (const auto& c : cases)
        EXPECT_EQ(DumpOf(*Build(c.markup)), c.dump) << c.what;
}

// With three columns, the control spanning two takes columns 0 and 1 of row 0, the next one fills
// column 2, and the third wraps to row 1, column 0. The expected cells below follow from that.
TEST(YXmlLoaderWalk, LayoutsReadTheirOwnAndTheirControlsSettings)
{
    auto root = Build("<control><grid columns='3' layoutspace='4'><control id='wide' hspan='2'/>"
                      "<control id='next'/><control id='tall' vspan='2'/></grid>"
                      "<occupyborder x1='5' y1='6' x2='7' y2='8'/></control>");
    ASSERT_EQ(root->GetLayouts().Count(), 2);
    // Layouts are listed in document order, so index 0 is the grid and index 1 the border. The
    // cast gives null for another class, and the ASSERT after it stops the test before the pointer
    // is used.
    auto* grid = dynamic_cast<YLayoutGrid*>(root->GetLayouts()[0]);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetColumnCount(), 3);
    EXPECT_EQ(grid->GetSpace(), 4);
    EXPECT_EQ(grid->GetCell(0, 0), root->GetChild(0));
    EXPECT_EQ(grid->ColumnSpan(root->GetChild(0), 0), 2);
    EXPECT_EQ(grid->GetCell(0, 2), root->GetChild(1));
    EXPECT_EQ(grid->GetCell(1, 0), root->GetChild(2));
    // The rows a control spans are kept in the high half of its layout space.
    EXPECT_EQ(root->GetChild(2)->GetLayoutSpace() >> 16, 2);
    auto* border = dynamic_cast<YLayoutOccupyBorder*>(root->GetLayouts()[1]);
    ASSERT_NE(border, nullptr);
    // Packs the four one-digit borders into one number: 5 + 6 * 10 + 7 * 100 + 8 * 1000 = 8765.
    // Two swapped sides would change a digit, so one comparison also checks the order left, top,
    // right, bottom.
    EXPECT_EQ(border->GetBorderLeft() + border->GetBorderTop() * 10 +
                  border->GetBorderRight() * 100 + border->GetBorderBottom() * 1000,
              8765);
}

TEST(YXmlLoaderWalk, TheLoaderFillsItsTablesOnlyWhenAnElementIsThere)
{
    // A local loader is needed here because the shared one may already have been filled by an
    // earlier test.
    Loader loader;
    YControl parent(nullptr, YString::FromLiteral("p"));
    auto empty = Parse("<control/>");
    // The element has no children, so the walk finds nothing to look up and the tables must stay
    // empty.
    loader.LoadControls(&parent, *empty, false);
    EXPECT_FALSE(loader.IsInitialized());
    EXPECT_EQ(loader.GetControlCount(), 0);

    // An unknown name is enough to fill the tables, since the loader has to search them to find
    // out that it is unknown. Nothing is built for it, as the child count of 0 shows.
    auto one = Parse("<control><nothing/></control>");
    loader.LoadControls(&parent, *one, false);
    EXPECT_TRUE(loader.IsInitialized());
    EXPECT_EQ(parent.GetChildCount(), 0);
    // The layouts and the control classes built so far, the shape editors' "vector2deditor"
    // and "signalgeneratoreditor" among them; the value types all.
    EXPECT_EQ(loader.GetControlCount(), 41);
    // Registering another value type changes this number, which is also expected in the test of
    // the starting definitions and in the one with threads.
    EXPECT_EQ(loader.GetValueCount(), 30);
    // A second call must neither add entries nor fill the tables again, so the count stays the
    // same.
    loader.Initialize();
    EXPECT_EQ(loader.GetControlCount(), 41);
}

// Calls the creator directly instead of walking a description. No layout is being filled at that
// moment, so the new panel must report a null placing layout although it has become a child of the
// parent.
TEST(YXmlLoaderWalk, AControlOutsideTheLoaderWithoutALayoutIsPlacedByNone)
{
    YControl parent(nullptr, YString::FromLiteral("p"));
    auto item = Parse("<panel id='lonely'/>");
    // When this test runs alone, nothing before it has filled the shared loader's tables, so they
    // are filled explicitly before the lookup.
    Loader::Get().Initialize();
    Loader::Creator* creator = Loader::Get().FindCreator(YString::FromLiteral("panel"));
    ASSERT_NE(creator, nullptr);
    creator->Create(&parent, *item, true);
    ASSERT_EQ(parent.GetChildCount(), 1);
    EXPECT_EQ(Ascii(parent.GetChild(0)->GetName()), "lonely");
    EXPECT_EQ(parent.GetChild(0)->GetPlacingLayout(), nullptr);
}

// What an element without attributes builds, as one line of its observable state.
std::string DefaultsOf(const YControl& control)
{
    // The common fields come first and the casts below then append their parts in a fixed order. A
    // control can match several of them: a tracker is both a value control and a content control,
    // so its line reads "no value" and then its text. Moving one block changes the expected
    // strings of the classes that match it.
    const YControlFlags& flags = control.Flags();
    std::string text = ClassOf(control) + " type " + std::to_string(control.GetControlType()) +
                       " tabstop " + std::to_string(flags.TabStop()) + " passive " +
                       std::to_string(flags.Passive()) + " document " +
                       std::to_string(flags.DocumentWithImage()) + " minimal " +
                       std::to_string(control.GetMinimalClientSize().width) + "x" +
                       std::to_string(control.GetMinimalClientSize().height);
    // Tells only whether a value is attached, not which one; the value controls built without
    // attributes have none.
    if (auto* value = dynamic_cast<const YControlValue*>(&control))
        text += value->GetValue() == nullptr ? " no value" : " a value";
    if (auto* content = dynamic_cast<const YControlContent*>(&control))
    {
        // The control arrives as const, and the const_cast is there to call GetContent on it. The
        // content is then only read, and a null one is reported instead of being dereferenced.
        YContent shown = const_cast<YControlContent*>(content)->GetContent();
        text += shown.IsNull() ? " no content"
                               : " text '" + Ascii(shown.GetText()) + "' flags " +
                                     std::to_string(shown->textFlags);
        text += " ratio " + std::to_string(control.GetLayoutRatio().x) + "," +
                std::to_string(control.GetLayoutRatio().y);
    }
    if (auto* button = dynamic_cast<const YButton*>(&control))
        text += " handlers " + std::to_string(button->onButtonClick.GetHandlerCount());
    // The limits and the value are floating-point numbers, which std::to_string writes with six
    // decimals, hence "0.000000..100.000000" in the table. The scroll bar below prints whole
    // numbers in the same form.
    if (auto* bar = dynamic_cast<const YProgressBar*>(&control))
        text += " range " + std::to_string(bar->minimum) + ".." + std::to_string(bar->maximum) +
                " at " + std::to_string(bar->GetValue()) + " ratio " +
                std::to_string(control.GetLayoutRatio().x) + "," +
                std::to_string(control.GetLayoutRatio().y);
    if (auto* bar = dynamic_cast<const YScrollBar*>(&control))
        text += " range " + std::to_string(bar->minimum) + ".." + std::to_string(bar->maximum) +
                " at " + std::to_string(bar->position) + " page " + std::to_string(bar->pageSize) +
                " step " + std::to_string(bar->step);
    // An edit is not caught by the content cast above, as its expected line has no flags part, so
    // its text and ratio are added here. A combo edit matches this cast as well as the next one,
    // which is why its line ends with the menu button after the edit's own fields.
    if (auto* edit = dynamic_cast<const YEdit*>(&control))
        text += " text '" + Ascii(edit->GetText()) + "' multiline " +
                std::to_string(edit->IsMultiLine()) + " key " +
                std::to_string(edit->GetKeyButton() != nullptr) + " ratio " +
                std::to_string(control.GetLayoutRatio().x) + "," +
                std::to_string(control.GetLayoutRatio().y);
    if (auto* combo = dynamic_cast<const YComboEdit*>(&control))
        text += " menu button " + std::to_string(combo->GetMenuButton() != nullptr);
    if (auto* list = dynamic_cast<const YListBox*>(&control))
        text += " items " + std::to_string(list->GetCount());
    if (auto* box = dynamic_cast<const YCheckBox*>(&control))
        text += " state " + std::to_string(box->GetState());
    // The file list box does not match the YListBox cast above, otherwise its item count would
    // appear twice in the line.
    if (auto* files = dynamic_cast<const YFileListBox*>(&control))
        text += " folders " + std::to_string(files->showFolders) + " icons " +
                std::to_string(files->systemIcons) + " items " + std::to_string(files->GetCount());
    return text;
}

// The overload for layouts works the same way, but a class that matches none of the casts, such as
// the corner or the switch layout, is described by its name alone.
std::string DefaultsOf(YLayout& layout)
{
    std::string text = ClassOf(layout);
    if (auto* grid = dynamic_cast<YLayoutGrid*>(&layout))
        text += " columns " + std::to_string(grid->GetColumnCount()) + " rows " +
                std::to_string(grid->GetRowCount());
    // The direction alone does not identify a layout: top and vertical both report 1, left and
    // horizontal both report 0. The class name in front tells them apart.
    if (auto* side = dynamic_cast<YLayoutSideBase*>(&layout))
        text += " direction " + std::to_string(side->GetDirection());
    if (auto* border = dynamic_cast<YLayoutOccupyBorder*>(&layout))
        text += " borders " + std::to_string(border->GetBorderLeft()) + " " +
                std::to_string(border->GetBorderTop()) + " " +
                std::to_string(border->GetBorderRight()) + " " +
                std::to_string(border->GetBorderBottom());
    return text;
}

// The rows pin what an element gets before any attribute is read, so a changed constructor default
// shows up here by element name. Controls and layouts share the table, and the loop finds out from
// the built root which kind a row is.
TEST(YXmlLoaderCreators, ElementsWithoutAttributesGetTheirConstructionDefaults)
{
    const struct
    {
        const char* element;
        const char* defaults;
    } cases[] = {
        {"control", "YControl type 4 tabstop 1 passive 0 document 0 minimal 0x0"},
        {"panel", "YPanel type 3 tabstop 0 passive 1 document 0 minimal 0x0"},
        {"container", "YContainer type 0 tabstop 0 passive 1 document 1 minimal 0x0"},
        {"static", "YStatic type 5 tabstop 0 passive 1 document 0 minimal 0x0 text '' flags 24 "
                   "ratio 0,100"},
        {"multilinestatic", "YStaticMultiLine type 5 tabstop 0 passive 1 document 0 minimal 0x0 "
                            "text '' flags 8 ratio 100,100"},
        {"button", "YButton type 6 tabstop 1 passive 0 document 0 minimal 0x0 text '' flags 24 "
                   "ratio 100,100 handlers 0"},
        {"repeaterbutton", "YRepeaterButton type 6 tabstop 1 passive 0 document 0 minimal 0x0 "
                           "text '' flags 24 ratio 100,100 handlers 0"},
        {"checkbox", "YCheckBox type 8 tabstop 1 passive 0 document 0 minimal 0x0 text '' "
                     "flags 24 ratio 100,100 state 0"},
        {"comboedit", "YComboEdit type 14 tabstop 1 passive 0 document 0 minimal 0x0 text '' "
                      "multiline 0 key 1 ratio 100,0 menu button 1"},
        {"edit", "YEdit type 14 tabstop 1 passive 0 document 0 minimal 0x0 text '' multiline 0 "
                 "key 1 ratio 100,0"},
        {"multilineedit", "YMultiLineEdit type 14 tabstop 1 passive 0 document 0 minimal 0x0 "
                          "text '' multiline 1 key 1 ratio 100,100"},
        {"listbox", "YListBox type 17 tabstop 1 passive 0 document 0 minimal 0x0 items 0"},
        {"filelistbox", "YFileListBox type 17 tabstop 1 passive 0 document 0 minimal 0x0 folders 0 "
                        "icons 1 items 0"},
        {"treecontrol", "YTreeControl type 18 tabstop 1 passive 0 document 0 minimal 0x0"},
        {"progressbar", "YProgressBar type 16 tabstop 0 passive 1 document 0 minimal 0x0 range "
                        "0.000000..100.000000 at 0.000000 ratio 100,0"},
        {"scrollbar", "YScrollBar type 13 tabstop 0 passive 0 document 0 minimal 0x0 range "
                      "0..100 at 0 page 10 step 1"},
        {"zoomer", "YZoomer type 0 tabstop 0 passive 0 document 0 minimal 0x0"},
        {"grapheditor", "YGraphEditor type 4 tabstop 1 passive 0 document 0 minimal 0x0"},
        {"splitter", "YSplitter type 1 tabstop 0 passive 1 document 1 minimal 0x0"},
        {"tracker", "YTracker type 9 tabstop 1 passive 0 document 0 minimal 0x0 no value text '' "
                    "flags 24 ratio 100,0"},
        {"rotator", "YRotator type 10 tabstop 1 passive 0 document 0 minimal 0x0 no value text '' "
                    "flags 24 ratio 0,0"},
        {"knob", "YKnob type 11 tabstop 1 passive 0 document 0 minimal 0x0 no value text '' "
                 "flags 24 ratio 100,0"},
        {"switcher",
         "YSwitcher type 15 tabstop 1 passive 0 document 0 minimal 0x0 no value text '' "
         "flags 24 ratio 100,0"},
        {"grid", "YLayoutGrid columns 1 rows 0"},
        {"top", "YLayoutTop direction 1"},
        {"left", "YLayoutLeft direction 0"},
        {"right", "YLayoutRight direction 2"},
        {"bottom", "YLayoutBottom direction 3"},
        {"corner", "YLayoutCorner"},
        {"vertical", "YLayoutVertical direction 1"},
        {"horizontal", "YLayoutHorizontal direction 0"},
        {"overlay", "YLayoutSwitch"},
        {"occupyborder", "YLayoutOccupyBorder borders 0 0 0 0"},
    };
    for (const auto& c : cases)
    {
        // Starting from a std::string makes the additions concatenate; the name and the literals
        // are plain character pointers.
        auto root = Build(std::string("<control><") + c.element + "/></control>");
        // A control element gives the root one child and no layout, a layout element gives it one
        // layout and no child. For "grid" the child count is 0, so the second branch describes the
        // layout. An element that gives neither is reported as a failure instead of being passed
        // over.
        if (root->GetChildCount() == 1)
            EXPECT_EQ(DefaultsOf(*root->GetChild(0)), c.defaults) << c.element;
        else if (root->GetLayouts().Count() == 1)
            EXPECT_EQ(DefaultsOf(*root->GetLayouts()[0]), c.defaults) << c.element;
        else
            ADD_FAILURE() << c.element << " built nothing";
    }
}

// A menu bar's "item" elements become entries: with items of their own an entry with its
// menu, else an action entry.
TEST(YXmlLoaderCreators, AMenuBarReadsItsEntriesAndTheirMenus)
{
    auto root = Build("<control><menubar><item text='File'><item text='Open' id='3'/>"
                      "<item text='Save' id='4'/></item><item text='Help'/></menubar></control>");
    // The items must not be counted as controls: the bar is the only child, whatever stands inside
    // it.
    ASSERT_EQ(root->GetChildCount(), 1);
    auto* bar = dynamic_cast<YMenuBar*>(root->GetChild(0));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetEntryCount(), 2);
    EXPECT_EQ(Ascii(bar->GetEntry(0)->caption->text), "File");
    ASSERT_NE(bar->GetEntry(0)->menu, nullptr);
    ASSERT_EQ(bar->GetEntry(0)->menu->GetCount(), 2);
    // Index 1 is "Save", and its id='4' arrives as the tag, which shows that the id of a menu item
    // is read as a number.
    EXPECT_EQ(bar->GetEntry(0)->menu->GetItem(1)->tag, 4);
    // "Help" has no items of its own, so it gets no menu, not an empty one.
    EXPECT_EQ(bar->GetEntry(1)->menu, nullptr);
    // Loading entries opens or selects none of them; -1 stands for no current entry.
    EXPECT_EQ(bar->GetCurrentEntry(), -1);
}

// "tabset" builds a scrolling tab set; "fitallbuttons" sets the mode, and each "item" of
// "items" becomes a tab without page of the given size.
TEST(YXmlLoaderCreators, ATabSetReadsItsModeAndItsTabs)
{
    // The bare element fixes the starting state, so that the mode and the tabs checked further
    // down can only come from the attributes and items.
    auto plain = Build("<control><tabset/></control>");
    ASSERT_EQ(plain->GetChildCount(), 1);
    auto* bare = dynamic_cast<YTabSet*>(plain->GetChild(0));
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->IsFitAllButtons());
    EXPECT_EQ(bare->GetTabCount(), 0);

    // The second item is written in capitals and must still count, while the element named "other"
    // must not, so three sub-elements give two tabs.
    auto root = Build("<control><tabset fitallbuttons='1'><items><item text='Low' size='30'/>"
                      "<ITEM text='High' size='45'/><other text='No'/></items></tabset></control>");
    auto* tabs = dynamic_cast<YTabSet*>(root->GetChild(0));
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->IsFitAllButtons());
    ASSERT_EQ(tabs->GetTabCount(), 2);
    EXPECT_EQ(Ascii(tabs->GetTab(0)->caption->text), "Low");
    EXPECT_EQ(tabs->GetTab(0)->width, 30);
    EXPECT_EQ(Ascii(tabs->GetTab(1)->caption->text), "High");
    EXPECT_EQ(tabs->GetTab(1)->width, 45);
    EXPECT_EQ(tabs->GetTab(1)->page, nullptr);
    // The first tab becomes current without being asked for in the description.
    EXPECT_EQ(tabs->GetCurrentTab(), 0);
}

// A list box takes its items directly and a combo edit takes them from an "items" element. In
// both, the sub-elements have to reach the control itself and not the search for control creators.
TEST(YXmlLoaderCreators, ControlsReadTheSubElementsThatAreNotControls)
{
    auto root = Build("<control><listbox id='list'><item text='Low'/><item text='High'/>"
                      "</listbox><comboedit id='combo'><items><item text='a'/><item text='b'/>"
                      "<item text='c'/></items></comboedit></control>");
    // Two children for five items: no item has turned into a control of the root.
    ASSERT_EQ(root->GetChildCount(), 2);
    auto* list = dynamic_cast<YListBox*>(root->GetChild(0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 2);
    auto* combo = dynamic_cast<YComboEdit*>(root->GetChild(1));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetItems().size(), 3u);
}

TEST(YXmlLoaderCreators, AnErrorInTheMiddleLeavesWhatWasBuiltAndBuildsNoMore)
{
    auto item = Parse("<control><panel id='first'/><left><control id='second'/>"
                      "<control id='bad' layoutplacement='sideways'/><control id='never'/>"
                      "</left><panel id='nor'/></control>");
    // The root is held here and not made by Build, because the exception would destroy a root that
    // Build still owned, and the partial tree could not be looked at.
    YControl root(nullptr, YString::FromLiteral("root"));
    std::string message;
    try
    {
        root.LoadFromXml(*item);
    }
    catch (const YException& e)
    {
        message = Ascii(e.GetMessage());
    }
    // Compared after the handler, so a load that throws nothing fails here with an empty message.
    EXPECT_EQ(message, "Invalid YAlignment identifier to parse (sideways).");
    // The failing control was constructed and stays a child, placed by no layout.
    EXPECT_EQ(DumpOf(root), "layouts YLayoutLeft\nYPanel first -\nYControl second L0\n"
                            "YControl bad -\n");
}

// A value's definition as one line: key, limits, value, default, steps and format.
template <typename T, typename S, int isInt, int mode>
bool DescribeNumber(YValue* value, std::string& out)
{
    // The cast also succeeds for classes derived from this instantiation, which is how named types
    // such as the volume are described. On a mismatch out is left untouched, so the caller can try
    // the next combination with the same string.
    auto* number = dynamic_cast<YValueNumber<T, S, isInt, mode>*>(value);
    if (number == nullptr)
        return false;
    char text[256];
    // Converting to double lets one format serve all the number types. Seventeen significant
    // digits identify a double exactly, so 0.1f prints as 0.10000000149011612 and can't be
    // mistaken for 0.1. An int64_t beyond 2^53 could lose digits, but the values described here
    // are far smaller.
    std::snprintf(text, sizeof text, "%.17g..%.17g at %.17g default %.17g inc %.17g/%.17g %s",
                  double(number->GetMin()), double(number->GetMax()), double(number->GetValue()),
                  double(number->GetDefaultValue()), double(number->GetInc()),
                  double(number->GetMaxInc()), Ascii(number->GetDisplayFormat()).c_str());
    out = text;
    return true;
}

// An enumeration is recognised first and described by its index and number of names. For the rest,
// the chain of negated calls stops at the first combination that matches and has filled out. A
// value outside these combinations reads "unknown class" and fails its comparison visibly.
std::string Describe(YValue* value)
{
    std::string out;
    if (auto* index = dynamic_cast<YValueIndex*>(value))
        out = "index " + std::to_string(index->GetValue()) + " of " +
              std::to_string(index->GetStepCount());
    else if (!DescribeNumber<double, double, 0, 0>(value, out) &&
             !DescribeNumber<double, double, 0, 1>(value, out) &&
             !DescribeNumber<float, double, 0, 0>(value, out) &&
             !DescribeNumber<int, int, 1, 0>(value, out) &&
             !DescribeNumber<short, int, 1, 0>(value, out) &&
             !DescribeNumber<int64_t, int64_t, 1, 0>(value, out))
        out = "unknown class";
    return ClassOf(*value) + " key " + Ascii(value->GetKey()) + ": " + out;
}

// The number as the table writes it, with 17 significant digits.
std::string Number(double x)
{
    // Has to use the same format as DescribeNumber, since the two texts are compared character by
    // character.
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// The value is written twice, as value and as default, because a freshly created value stands at
// its default. Range(0, 100, 0, 1, 10) gives "0..100 at 0 default 0 inc 1/10 {0}".
std::string Range(double min, double max, double value, double inc, double maxInc,
                  const char* format = "{0}")
{
    return Number(min) + ".." + Number(max) + " at " + Number(value) + " default " + Number(value) +
           " inc " + Number(inc) + "/" + Number(maxInc) + " " + format;
}

// CreateValue hands back a raw pointer that the caller must delete, so it goes straight into a
// unique_ptr. It is null for an unknown type, and a missing type lets the exception through. The
// element is gone when this returns, so only the value itself may be used.
std::unique_ptr<YValue> ValueOf(const std::string& markup)
{
    auto item = Parse(markup);
    return std::unique_ptr<YValue>(Loader::Get().CreateValue(*item));
}

// Checks the exact class as well as the numbers, because several types share a definition: int and
// int16 have the same text and differ only in their class.
TEST(YXmlLoaderValues, EveryTypeStartsFromItsDefinition)
{
    const struct
    {
        const char* type;
        // A type_info cannot be copied, so the row keeps a reference; the object behind typeid
        // lives until the program ends.
        const std::type_info& type_info;
        // Written through Range for numbers and as a literal for enumerations. Steps can be
        // checked by hand: for frequencylinear the range is 20000 - 20 = 19980, and its steps
        // 19.98 and 199.8 are a thousandth and a hundredth of that. The frequencylog limits are
        // the base-10 logarithms of 20 and 20000.
        std::string definition;
    } cases[] = {
        {"int", typeid(YValueNumber<int, int, 1, 0>), Range(0, 100, 0, 1, 10)},
        {"int32", typeid(YValueNumber<int, int, 1, 0>), Range(0, 100, 0, 1, 10)},
        {"int64", typeid(YValueNumber<int64_t, int64_t, 1, 0>), Range(0, 100, 0, 1, 10)},
        {"int16", typeid(YValueNumber<short, int, 1, 0>), Range(0, 100, 0, 1, 10)},
        {"float", typeid(YValueNumber<float, double, 0, 0>), Range(0, 100, 0, double(0.1f), 1)},
        {"double", typeid(YValueNumber<double, double, 0, 0>), Range(0, 100, 0, 0.1, 1)},
        {"stepdouble", typeid(YValueStepDouble), Range(0, 100, 0, 0.1, 1)},
        {"percents", typeid(YValuePercents), Range(0, 1, 0, 0.001, 0.01)},
        {"signalgeneratorshape", typeid(YValueSignalGeneratorShape), Range(0, 15, 5, 0.015, 0.15)},
        {"frequency", typeid(YValueFrequency), Range(20, 20000, 1000, 1, 100)},
        {"frequencylog", typeid(YValueFrequencyLog),
         Range(1.3010299956639813, 4.301029995663981, 2, 0.003, 0.03)},
        {"frequencylinear", typeid(YValueFrequencyLinear), Range(20, 20000, 1000, 19.98, 199.8)},
        {"volume", typeid(YValueVolume),
         Range(0, 1, 1, 0.00039999998989515007, 0.10000000149011612)},
        {"panorama", typeid(YValuePan), Range(-1, 1, 0, double(0.01f), double(0.1f))},
        {"pitch", typeid(YValuePitch), Range(0.25, 4, 1, 0.0375, 0.375, "{0;+.02}")},
        {"timems", typeid(YValueTimeMS), Range(0, 1, 1, double(0.001f), double(0.01f))},
        {"stdicon", typeid(YValueEnum<YStdIcon>), "index 0 of 53"},
        {"stdbitmap", typeid(YValueEnum<YStdBitmap>), "index 0 of 5"},
        {"stdcursor", typeid(YValueEnum<YStdCursor>), "index 0 of 14"},
        {"stdfont", typeid(YValueEnum<YStdFont>), "index 0 of 8"},
        {"stdcolor", typeid(YValueEnum<YStdColor>), "index 0 of 8"},
        {"horizontalobjectlayout", typeid(YValueEnum<YHorizontalObjectLayout>), "index 0 of 3"},
        {"verticalobjectlayout", typeid(YValueEnum<YVerticalObjectLayout>), "index 0 of 3"},
        {"language", typeid(YValueEnum<YLocale::Language>), "index 0 of 142"},
        {"country", typeid(YValueEnum<YLocale::Country>), "index 0 of 241"},
        {"threadpriority", typeid(YValueEnum<YThread::Priority>), "index 0 of 7"},
        {"controltype", typeid(YValueEnum<YControlType>), "index 0 of 22"},
        {"captiontype", typeid(YValueEnum<YCaptionType>), "index 0 of 4"},
        {"modalvalue", typeid(YValueEnum<YModalValue>), "index 0 of 5"},
        {"checkboxstate", typeid(YValueEnum<YCheckBoxState>), "index 0 of 3"},
    };
    for (const auto& c : cases)
    {
        auto value = ValueOf(std::string("<value type='") + c.type + "'/>");
        ASSERT_NE(value, nullptr) << c.type;
        // typeid applied to a reference to a polymorphic object gives its dynamic class, so a base
        // class that merely describes itself the same way would not pass.
        const YValue& made = *value;
        EXPECT_TRUE(typeid(made) == c.type_info) << c.type << ": " << ClassOf(made);
        std::string described = Describe(value.get());
        // Cuts off the class name, which was compared through typeid already, and starts at " key
        // ". The key is "value" throughout because these elements have no id.
        EXPECT_EQ(described.substr(described.find(" key ")), " key value: " + c.definition)
            << c.type;
        // An enumeration stays within its names however far it is stepped.
        if (auto* index = dynamic_cast<YValueIndex*>(value.get()))
        {
            // 1000 steps exceed the longest enumeration in the table, 241 countries, so the index
            // has to stop at the last name. The 5000 steps back from there must stop at 0 instead
            // of going negative or wrapping around.
            index->Step(1000);
            EXPECT_EQ(index->GetValue(), index->GetStepCount() - 1) << c.type;
            index->Step(-5000);
            EXPECT_EQ(index->GetValue(), 0) << c.type;
        }
    }
    // Equal to the number of rows above, so a type registered without a row here makes the test
    // fail.
    EXPECT_EQ(Loader::Get().GetValueCount(), 30);
}

TEST(YXmlLoaderValues, TheToolkitsEnumerationsStartAtTheirFirstName)
{
    const struct
    {
        const char* word;
        // Compared with its capitals: the two object layouts show "Left" and "Top", while the
        // other names are in lower case.
        const char* text;
        double position;
    } cases[] = {
        {"stdicon", "left", 0},
        {"stdbitmap", "yes", 0},
        {"stdcursor", "arrow", 0},
        {"stdfont", "normal", 0},
        {"stdcolor", "text", 0},
        {"horizontalobjectlayout", "Left", 0},
        {"verticalobjectlayout", "Top", 0},
        {"controltype", "empty", 0},
        {"captiontype", "none", 0},
        {"modalvalue", "none", 0},
        {"checkboxstate", "off", 0},
    };
    for (const auto& c : cases)
    {
        auto value = ValueOf(std::string("<value type='") + c.word + "'/>");
        ASSERT_NE(value, nullptr) << c.word;
        EXPECT_EQ(Ascii(value->GetDisplayText()), c.text) << c.word;
        // Get01 gives the position as a floating-point number, hence the tolerance instead of an
        // exact comparison.
        EXPECT_NEAR(value->Get01(), c.position, 1e-12) << c.word;
    }
}

TEST(YXmlLoaderValues, TheElementsDefinitionIsReadOverTheStart)
{
    const struct
    {
        const char* markup;
        // The full line with the class name, unlike in the table of starting definitions. It shows
        // that an id replaces the key, that a given value also becomes the default (70 at both
        // places), that type names ignore case, and that an enumeration's -4 is held at index 0.
        const char* described;
    } cases[] = {
        // Limits and steps of the element; the start's step rule is not applied again.
        {"<value type='volume' min='0' max='0.01' inc='0.5' maxinc='2' value='0.004'/>",
         "YValueVolume key value: 0..0.01 at 0.0040000000000000001 default 0.0040000000000000001 "
         "inc 0.5/2 {0}"},
        {"<value type='pitch' id='tune' max='2' format='{0;.03}'/>",
         "YValuePitch key tune: 0.25..2 at 1 default 1 inc 0.037499999999999999/0.375 {0;.03}"},
        {"<value type='INT' value='70'/>",
         "YValueNumber<int, int, 1, 0> key value: 0..100 at 70 default 70 inc 1/10 {0}"},
        {"<value type='stdicon' value='-4'/>", "YValueEnum<YStdIcon> key value: index 0 of 53"},
    };
    for (const auto& c : cases)
    {
        auto value = ValueOf(c.markup);
        ASSERT_NE(value, nullptr) << c.markup;
        EXPECT_EQ(Describe(value.get()), c.described) << c.markup;
    }
}

TEST(YXmlLoaderValues, AMissingTypeThrowsAndAnUnknownOneGivesNull)
{
    auto untyped = Parse("<value min='1'/>");
    std::string message;
    try
    {
        // The delete matters only if no exception comes: the value would be freed, and the empty
        // message would then fail the comparison below.
        delete Loader::Get().CreateValue(*untyped);
    }
    catch (const YException& e)
    {
        message = Ascii(e.GetMessage());
    }
    EXPECT_EQ(message, "Could not find required attribute (type).");
    // An unknown type is no error for the loader. It answers null, and the caller has to check for
    // that before using the value.
    EXPECT_EQ(ValueOf("<value type='colour'/>"), nullptr);
    EXPECT_EQ(ValueOf("<value type=''/>"), nullptr);
}

TEST(YXmlLoaderThreads, AFreshLoaderAskedByManyThreadsAtOnceAnswersEveryone)
{
    // The loader must be new, since the point is that the threads meet tables nobody has filled
    // yet.
    Loader loader;
    // Each thread reads its own element: reading one caches the attribute found last, so an
    // element is no more shared between threads than any other document.
    std::vector<std::unique_ptr<YXMLItem>> values;
    for (int i = 0; i < 8; ++i)
        values.push_back(Parse("<value type='frequency'/>"));
    // ready works as a starting gate and found collects the results. The threads only count, and
    // the expectations are checked on the main thread after the joins.
    std::atomic<int> ready{0};
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
    {
        // The index is captured by value because the loop variable changes while the threads run.
        // The rest is captured by reference and outlives the threads, as they are joined before
        // the test ends.
        threads.emplace_back(
            [&, i]
            {
                // Each thread reports itself and then yields until all eight have done so. Without
                // the gate the first thread could finish filling the tables before the last one
                // starts, and the test would hardly exercise simultaneous calls.
                ++ready;
                while (ready.load() < 8)
                    std::this_thread::yield();
                std::unique_ptr<YValue> made(loader.CreateValue(*values[i]));
                // A value and a control creator are both looked up, so a thread that sees only
                // part of the tables is not counted.
                if (made != nullptr &&
                    loader.FindCreator(YString::FromLiteral("button")) != nullptr)
                    ++found;
            });
    }
    // Joining comes before the counter is read, so found holds the results of all eight threads.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(found.load(), 8);
    // Filling the tables more than once must leave no extra entries, so the count is the same as
    // after a single use.
    EXPECT_EQ(loader.GetValueCount(), 30);
}
} // namespace

// Stands outside the unnamed namespace but can still call its helpers, because their names are
// visible in the rest of the file.
TEST(YXmlLoaderCreators, ColourElementsStartFromTheirOwnColourAndReadColor)
{
    auto root = Build("<control><colorselectbutton id='pick'/>"
                      "<colorselectbutton id='red' color='FF000080'/><coloreditor id='plain'/>"
                      "<coloreditor id='orange' color='FF8000'/></control>");
    ASSERT_EQ(root->GetChildCount(), 4);
    auto* pick = dynamic_cast<YColorSelectButton*>(root->GetChild(0));
    auto* red = dynamic_cast<YColorSelectButton*>(root->GetChild(1));
    auto* plain = dynamic_cast<YColorEditor*>(root->GetChild(2));
    auto* orange = dynamic_cast<YColorEditor*>(root->GetChild(3));
    // One check for the four casts, made before any of the pointers is used.
    ASSERT_TRUE(pick != nullptr && red != nullptr && plain != nullptr && orange != nullptr);
    EXPECT_EQ(DefaultsOf(*pick), "YColorSelectButton type 6 tabstop 1 passive 0 document 0 "
                                 "minimal 0x0 text '' flags 24 ratio 100,100 handlers 0");
    // Without the attribute the button starts at zero in all four channels, unlike the editor
    // further down, which starts at FFFFFFFF.
    EXPECT_EQ(Ascii(pick->GetColor().ToText()), "00000000");
    EXPECT_EQ(Ascii(red->GetColor().ToText()), "FF000080");
    EXPECT_EQ(Ascii(red->GetName()), "red");

    EXPECT_EQ(DefaultsOf(*plain), "YColorEditor type 3 tabstop 0 passive 1 document 0 minimal 0x0");
    // No colour yet: every channel at its start, the hex edit empty.
    EXPECT_EQ(Ascii(plain->GetColor().ToText()), "FFFFFFFF");
    // The hex edit tells the two states apart: an editor without a colour reports FFFFFFFF but
    // leaves the edit empty, whereas a given colour is written into it.
    EXPECT_EQ(Ascii(plain->GetHexEdit()->GetText()), "");
    // Six digits leave out the last channel, which is then filled with FF: FF8000 is read as
    // FF8000FF.
    EXPECT_EQ(Ascii(orange->GetColor().ToText()), "FF8000FF");
    EXPECT_EQ(Ascii(orange->GetHexEdit()->GetText()), "FF8000FF");
    // The hue is not in degrees. Red 255, green 128, blue 0 lies at 60 * 128 / 255 = 30.1 of 360
    // degrees, and the same share of 255 is 21.3, which gives 21.
    EXPECT_EQ(orange->GetHue(), 21);
    // The editor's colour is its own: setting one writes no outside variable.
    orange->SetColor(YValueHolder<YColor>(YColor::FromRGBA(1, 2, 3, 4)));
    // The text lists the channels in the order of FromRGBA, two hexadecimal digits each, so 1, 2,
    // 3, 4 reads 01020304.
    EXPECT_EQ(Ascii(orange->GetColor().ToText()), "01020304");
}
