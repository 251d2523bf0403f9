/*
 * Checks the help descriptions that controls write into a YXMLItem: a title, a description, usage
 * lines and the control's own text. Cases pairs a way to produce a description with the texts
 * expected from it, Check runs one case, and Read turns the XML item into a plain Described for
 * comparison. The same cases run once untranslated and once with an installed translation table,
 * which is shared state and has to be removed afterwards. The remaining tests cover list boxes,
 * several fills into one item and a control without built-in help.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/YTranslate.h"
#include "foundation/YTranslationTable.h"
#include "gui/controls/YComboEdit.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YSplitter.h"
#include "gui/controls/YValueControls.h"
#include "gui/controls/YZoomer.h"
#include "gui/graphs/YGraph.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/help/YHelpTexts.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "values/YValueNumber.h"

namespace
{
using IntValue = YValueNumber<int, int, 1, 0>;

// The common lines of the value controls.
const char* const V1 = "<control>Click/drag using left mouse button</control> to change the value.";
// The number in a name is the line's place in the longest list that uses it: a tracker edited as
// text expects V1 to V6 in exactly this order.
const char* const V2 = "<control>Right mouse button</control> selects default value.";
const char* const V3 =
    "<control>Mouse wheel</control>, <control>arrow keys</control> and vertical drag using "
    "<control>middle mouse button</control> or using <control>left mouse button while holding "
    "Ctrl</control> modifies the value more accurately.";
const char* const V4 = "<control>Home key</control> configures minimal possible value, "
                       "conversely <control>end key</control> setups a maximal one.";
// Trackers, knobs and interval trackers expect this line, but value buttons stop at V4.
const char* const V5 = "<control>Esc or Backspace keys</control> restore the original value "
                       "when hit during dragging.";
// Expected from trackers and knobs only while EditAsText is set. Value buttons have their own
// wording for this, and interval trackers have one line for each limit.
const char* const V6 =
    "<control>Shift + left mouse button</control> lets you edit the value as text.";

// Shared by the plain and the interval tracker, which differ in title and lines but not in
// description.
const char* const TrackerText =
    "Tracker (also known an slider) is an alternative to common knob control. However the "
    "tracker is typically quite small, easy to use and capable of quite high precision and in "
    "most cases provides immediate text or similar representation of value you are editing.";
// An interval tracker replaces most of the common lines with its own. There is no Interval6,
// because the sixth place is taken by V5: the full list is Interval1 to Interval5, V5, Interval7.
const char* const Interval1 =
    "<control>Click/drag using left mouse button</control> to change the bottom limit.";
// This line and Interval4 depend on EditAsText. Without it the list shrinks from seven lines to
// five and the others keep their order.
const char* const Interval2 =
    "<control>Shift + left mouse button</control> lets you edit the bottom value as text.";
const char* const Interval3 =
    "<control>Click/drag using right mouse button</control> to change the top limit.";
const char* const Interval4 =
    "<control>Shift + right mouse button</control> lets you edit the top value as text.";
const char* const Interval5 =
    "<control>Mouse wheel</control>, <control>arrow keys</control> and vertical drag using "
    "<control>middle mouse button</control> or using <control>left mouse button while holding "
    "Ctrl</control> modifies the bottom limit more accurately.";
const char* const Interval7 =
    "<control>Home key</control> configures minimal possible value, conversely <control>End "
    "key</control> setups maximal one to the bottom limit. Hold <control>Alt key</control> to "
    "apply remarked tasks to the top limit.";
// Expected from both YKnob and YRotator, which also share the title "Knob".
const char* const KnobText = "Knob is an alternative to trackers, which simulates physical knobs.";
const char* const ValueButtonText =
    "Value button is an alternative to the tracker and its main advantage is that it is very "
    "small. In some cases the button simply serves as a clickable item and a menu is shown when "
    "clicked. However mouse wheel and other controls still do work.";
// Takes the fifth place in a value button's list when EditAsText is set, where a tracker would
// have V5 and then V6.
const char* const ValueButtonAsText =
    "<control>Shift + left mouse button</control> or <control>double-click using left mouse "
    "button</control> lets you edit the value as text.";
const char* const SwitcherText =
    "Switcher is an alternative to tracker or knob controls, but it has only a limited set of "
    "values.";
// A switcher uses none of the common value lines; these two are its whole list.
const char* const Switcher1 =
    "<control>Left mouse button</control> shows a menu with list of all possible values. This "
    "function might be unavailable in certain cases when the number of possible values is too "
    "high.";
const char* const Switcher2 =
    "<control>Up</control> and <control>down</control> arrow keys, <control>buttons</control> in "
    "the control and <control>mouse-wheel</control> increase or decrease the value.";
const char* const ProgressText = "Progressbar shows state during a time consuming operation. The "
                                 "operation shall finish when the percentage reaches 100%.";
// Texts are compared character by character, so the space at the end of this one counts, as it
// does in the combo, zoomer and splitter descriptions.
const char* const EditText = "Edit control provides standard way to specify any kind of text "
                             "string. It can have limited length or limited set of allowed "
                             "characters. ";
// The five edit lines are expected from single-line and multi-line edits alike, and a combo edit
// starts with them too.
const char* const Edit1 = "<control>Shift+arrows/home/end</control> modifies selection.";
const char* const Edit2 = "<control>Ctrl+C</control> copies selected text to clipboard.";
const char* const Edit3 = "<control>Ctrl+V</control> pastes text from clipboard replacing "
                          "selected text or inserting it into current cursor position.";
const char* const Edit4 = "<control>Ctrl+A</control> selects the whole text.";
const char* const Edit5 = "<control>Ctrl+Tab</control> inserts a tabulator character. This "
                          "combination is provided because tab key alone moves keyboard focus "
                          "to the next control.";
const char* const ComboText = "Combo-edit control is editable like normal editor, however you "
                              "can use button located on the right side to show a menu "
                              "containing predefined values ";
// Sixth because it follows the five edit lines in the combo edit's list.
const char* const Combo6 =
    "<control>Up, Down or Space key</control> or a click on the button shows the menu.";
const char* const ZoomerText =
    "Zoomer provides a simple way to zoom and move in an enlargeable view. ";
const char* const Zoomer1 = "<control>Plus (+) button</control> zooms-in.";
const char* const Zoomer2 = "<control>Minus (-) button</control> zooms-out.";
const char* const Zoomer3 = "<control>Slash (/) button</control> zooms to default ratio, which "
                            "typically means full zoom-out.";
const char* const SplitterText =
    "Splitter is typically used to subdivide an area between multiple editors. ";
const char* const Splitter1 = "<control>Drag a separator</control> to resize a row or column.";
const char* const Splitter2 = "<control>Drag a crossing of two separators</control> to resize "
                              "all affected rows and columns.";
const char* const TabSetText =
    "Tab-set is typically used whereever there is too much to edit, but not enough space to "
    "fit. It can be also used to switch between possible alternatives.";
const char* const Tab1 = "<control>Left mouse button</control> selects a tab.";
const char* const Tab2 = "<control>Right mouse button</control> shows a menu containing all of "
                         "the tabs. This can be useful when there are too many of them and "
                         "cannot fit in the control.";
const char* const Tab3 = "<control>Left and right arrows</control> select neighboring tab.";
const char* const Tab4 = "Click on one of the buttons on the border to scroll in the control "
                         "and show currently invisible tabs.";
const char* const FileSelectorText =
    "File selector contains a directory tree you use to move across the file system. In many "
    "cases the range is limited to a subtree to maintain better organisation. Next to the tree "
    "you can see list of files present in selected directory. There is a splitter between both "
    "of them you can use to change size of both of the lists.";
const char* const GraphText = "Graph editor will show and edit one or more graphs.";
// Expected as soon as either zoom option is on, horizontal or vertical.
const char* const Graph1 =
    "<control>Zoomers</control> below and on the right control zoom and position of the view.";
// This line, Graph3 and Graph4 need both zoom options. With one zoom the editor gives Graph1
// alone, and with none it gives no line of its own.
const char* const Graph2 =
    "<control>Mouse wheel</control> zooms in or out. Alternatively you can zoom in using "
    "<control>Alt + right button double click</control> and out using <control>Alt + left "
    "button double click</control>. You can also use keyboard <control>numbers 0 to 9</control> "
    "to quickly set zoom level.";
const char* const Graph3 = "<control>Drag a rectangle using the left mouse button while holding "
                           "Alt</control> zooms into the selected rectangle if possible.";
const char* const Graph4 = "<control>Drag using the left mouse button while holding Alt and "
                           "Ctrl</control> to scroll the view. This is not possible when zoomed "
                           "all the way out.";
// Each element is one usage line, made of adjacent literals that the language joins. The commas
// separate the six lines, so losing one would silently merge two lines and shift the rest.
const char* const Envelope[] = {
    "<control>Left mouse button</control> can be used to select points. If there is a "
    "<i>point</i>, you can move it (or the entire selection) by dragging it. If there is a "
    "<i>curvature circle</i>, you can setup tension by dragging it. If there is a <i>line</i>, "
    "you can drag both edge points of it. If there is a <i>smoothing controller</i>, you can "
    "drag its size. Hold <control>Shift</control> to drag more accurately. Hold "
    "<control>Ctrl</control> to create a new point and remove any points above or below.",
    "<control>Left mouse button double click</control> can be used to create a new point. If "
    "there is a <i>point</i>, it will be removed instead. If there is a <i>curvature "
    "circle</i>, zero tension will be set. If there is a <i>smoothing controller</i>, zero size "
    "will be set.",
    "<control>Right mouse button</control> shows a context menu relevant to object under the "
    "cursor or the entire selection. Hold <control>Ctrl</control> to create or remove any "
    "points above or below.",
    "<control>Middle mouse button</control> drag creates a new point and removes any points "
    "above or below. It is equal to holding Ctrl and dragging using left mouse button.",
    "<control>Mouse wheel</control> over a point modifies its smoothing controller. If the "
    "point is selected, the entire selection is modified.",
    "<control>Ctrl+A</control> selects all points. <control>Delete</control> deletes all "
    "selected points.",
};
const char* const SignalText =
    "Signal-generator is an incredible way to select a custom shape. It has several predefined "
    "signal shapes you can select directly by clicking on it and selecting requested shape in "
    "menu displayed afterwards. Or you can use the main shape tracker to select a combination "
    "of adjacent signals what provides you inexhaustible number of resulting shapes. Then you "
    "can use the custom shapes to combine selected signal with anything you can draw using "
    "envelopes. You can also combine the results with a fully featured step sequencer. "
    "Smoothing may diminish abrupt edges generate from the step sequencer for example. Finally "
    "you can use advanced features to perform more complicated transformations, add harmonics "
    "and much more.";
const char* const VectorText = "Vector editor is a simple control used to specify a 2D vector.";
const char* const Vector1 =
    "<control>Click/drag using left mouse button</control> to set the vector direction.";

// A graph that describes itself as the envelope graph does.
class EnvelopeLikeGraph : public YGraph
{
public:
    // Lets the tests see what a graph adds to its editor's description. The editor cases with
    // envelopes still expect the editor's title and description, so this fill must contribute
    // lines without replacing either.
    void GetHelpInfo(YXMLItem& help) override { YFillHelp(help, YHelpType::EnvelopeGraph); }
};

// A plain copy of one description. The flags are kept beside the strings because a missing
// attribute and an empty one both read as an empty string.
struct Described
{
    bool hasTitle = false;
    std::string title;
    bool hasDescription = false;
    std::string description;
    std::vector<std::string> lines;
    bool hasInfo = false;
    std::string info;
};

// Reads the attributes and then the sub-items in order, checking on the way that each sub-item is
// well placed in the tree. It can use EXPECT but not ASSERT, since Google Test's fatal checks work
// only in functions that return void.
Described Read(YXMLItem& help)
{
    Described d;
    d.hasTitle = help.HasAttribute("controlname");
    d.title = Ascii(help.GetAttribute("controlname", YString()));
    d.hasDescription = help.HasAttribute("control");
    d.description = Ascii(help.GetAttribute("control", YString()));
    d.hasInfo = help.HasAttribute("info");
    d.info = Ascii(help.GetAttribute("info", YString()));
    for (int32_t i = 0; i < help.GetSubItemCount(); ++i)
    {
        // Every child counts as a usage line, so one with another name would otherwise slip into
        // the list. The parent and depth checks make sure that the line was really linked into
        // this item and not just stored in it.
        EXPECT_EQ(Ascii(help.GetSubItem(i)->GetName()), "controlitem");
        EXPECT_EQ(help.GetSubItem(i)->GetParent(), &help);
        EXPECT_EQ(help.GetSubItem(i)->GetDepth(), help.GetDepth() + 1);
        d.lines.push_back(Ascii(help.GetSubItem(i)->GetText()));
    }
    return d;
}

// Holds what the controls of the cases refer to. A control made in Check is destroyed when Check
// returns, so the window, the values and the graphs here outlive it.
class HelpTexts : public LiveTest
{
protected:
    HelpTexts() : window(&style, YSize{400, 300})
    {
        // This body runs after all members are built, so the two bound integers hold 1 and 2
        // whatever the construction of the values did to them.
        lower = 1;
        upper = 2;
    }

    // Declared before the values that bind to them. If they came later, their own initializers
    // would run after the values were built.
    int lower = 0, upper = 0;
    LiveWindow window;
    IntValue value{IntValue::Reference::Bind(lower), 0, 100};
    IntValue maxValue{IntValue::Reference::Bind(upper), 0, 100};
    // The graph editor cases take their graphs from this array by index, so a case may ask for two
    // at most.
    EnvelopeLikeGraph envelopes[2];

    // One expectation. Exactly one of make and fill is set in each entry, and Check chooses its
    // path by testing make.
    struct Case
    {
        const char* name;
        // Makes the control in the window, or null where the type is only a record.
        std::function<std::unique_ptr<YControl>(HelpTexts&)> make;
        // Fills the description where no control of the type is built here.
        std::function<void(YXMLItem&)> fill;
        // Title, description and lines are given untranslated; Check puts the translation prefix
        // in front of them when it is needed. The pointers refer to string literals, so copies of
        // a case stay valid.
        const char* title;
        const char* description;
        std::vector<const char*> lines;
    };

    static std::unique_ptr<YControl> ValueControl(std::unique_ptr<YControlValue> control,
                                                  bool editAsText)
    {
        // Set in both directions, so a case does not depend on the option's default.
        control->SetOption(YControlValue::EditAsText, editAsText);
        return control;
    }

    std::vector<Case> Cases()
    {
        // Returns a maker for one kind of tracker. The maker runs long after Cases has returned,
        // so it copies both flags instead of referring to them.
        auto tracker = [](bool interval, bool asText)
        {
            return [=](HelpTexts& t)
            {
                // A second value turns the tracker into an interval tracker with a bottom and a
                // top limit; a null pointer gives the plain one.
                return ValueControl(std::make_unique<YTracker>(&t.window, "t", &t.value, false,
                                                               interval ? &t.maxValue : nullptr),
                                    asText);
            };
        };
        // Makes an editor with the given zoom options and number of graphs. The graphs are those
        // of the fixture, so the same two objects are added to a new editor in case after case.
        auto graphEditor = [](bool x, bool y, int graphs)
        {
            return [=](HelpTexts& t) -> std::unique_ptr<YControl>
            {
                auto editor = std::make_unique<YGraphEditor>(&t.window, "g");
                // Both zooms are written even when off, because the expected lines depend on their
                // exact combination.
                editor->SetOption(YGraphEditor::XZoom, x);
                editor->SetOption(YGraphEditor::YZoom, y);
                for (int i = 0; i < graphs; ++i)
                    editor->AddGraph(&t.envelopes[i], false);
                return editor;
            };
        };
        // Each graph describes itself and repeated lines are not merged, so two envelopes give the
        // six lines twice, twelve in all.
        std::vector<const char*> envelopeTwice(std::begin(Envelope), std::end(Envelope));
        envelopeTwice.insert(envelopeTwice.end(), std::begin(Envelope), std::end(Envelope));
        // The editor's own lines come before those of its graphs: 4 + 12 = 16 lines here, and 1 +
        // 12 = 13 in the list with one zoom.
        std::vector<const char*> bothZoomsAndEnvelopes = {Graph1, Graph2, Graph3, Graph4};
        bothZoomsAndEnvelopes.insert(bothZoomsAndEnvelopes.end(), envelopeTwice.begin(),
                                     envelopeTwice.end());
        std::vector<const char*> oneZoomAndEnvelopes = {Graph1};
        oneZoomAndEnvelopes.insert(oneZoomAndEnvelopes.end(), envelopeTwice.begin(),
                                   envelopeTwice.end());
        // Fields are filled by position: name, make, fill, title, description, lines. An empty
        // pair of braces in second or third place leaves that function unset, and in last place it
        // means that no line is expected.
        return {
            {"tracker", tracker(false, false), {}, "Tracker", TrackerText, {V1, V2, V3, V4, V5}},
            {"tracker as text",
             tracker(false, true),
             {},
             "Tracker",
             TrackerText,
             {V1, V2, V3, V4, V5, V6}},
            {"interval tracker",
             tracker(true, false),
             {},
             "Interval tracker",
             TrackerText,
             {Interval1, Interval3, Interval5, V5, Interval7}},
            {"interval tracker as text",
             tracker(true, true),
             {},
             "Interval tracker",
             TrackerText,
             {Interval1, Interval2, Interval3, Interval4, Interval5, V5, Interval7}},
            {"knob",
             [](HelpTexts& t)
             { return ValueControl(std::make_unique<YKnob>(&t.window, "k", &t.value), false); },
             {},
             "Knob",
             KnobText,
             {V1, V2, V3, V4, V5}},
            {"rotator as text",
             [](HelpTexts& t)
             { return ValueControl(std::make_unique<YRotator>(&t.window, "r", &t.value), true); },
             {},
             "Knob",
             KnobText,
             {V1, V2, V3, V4, V5, V6}},
            {"value button",
             [](HelpTexts& t) {
                 return ValueControl(std::make_unique<YValueButton>(&t.window, "v", &t.value),
                                     false);
             },
             {},
             "Value button",
             ValueButtonText,
             {V1, V2, V3, V4}},
            {"value button as text",
             [](HelpTexts& t) {
                 return ValueControl(std::make_unique<YValueButton>(&t.window, "v", &t.value),
                                     true);
             },
             {},
             "Value button",
             ValueButtonText,
             {V1, V2, V3, V4, ValueButtonAsText}},
            {"switcher",
             [](HelpTexts& t) { return std::make_unique<YSwitcher>(&t.window, "s", &t.value); },
             {},
             "Switcher",
             SwitcherText,
             {Switcher1, Switcher2}},
            {"progress bar",
             [](HelpTexts& t) { return std::make_unique<YProgressBar>(&t.window, "p"); },
             {},
             "Progress-bar",
             ProgressText,
             {}},
            {"edit",
             [](HelpTexts& t) { return std::make_unique<YEdit>(&t.window, "e", "x"); },
             {},
             "Edit",
             EditText,
             {Edit1, Edit2, Edit3, Edit4, Edit5}},
            {"multi-line edit",
             [](HelpTexts& t) { return std::make_unique<YMultiLineEdit>(&t.window, "m", "x"); },
             {},
             "Edit",
             EditText,
             {Edit1, Edit2, Edit3, Edit4, Edit5}},
            {"combo edit",
             [](HelpTexts& t) { return std::make_unique<YComboEdit>(&t.window, "c"); },
             {},
             "Combo-edit",
             ComboText,
             {Edit1, Edit2, Edit3, Edit4, Edit5, Combo6}},
            {"zoomer",
             [](HelpTexts& t) { return std::make_unique<YZoomer>(&t.window, "z"); },
             {},
             "Zoomer",
             ZoomerText,
             {Zoomer1, Zoomer2, Zoomer3}},
            {"splitter",
             [](HelpTexts& t) { return std::make_unique<YSplitter>(&t.window, "sp", false); },
             {},
             "Splitter",
             SplitterText,
             {Splitter1, Splitter2}},
            {"tab set",
             {},
             [](YXMLItem& h) { YFillHelp(h, YHelpType::TabSet); },
             "Tab-set",
             TabSetText,
             {Tab1, Tab2, Tab3, Tab4}},
            {"file selector",
             {},
             [](YXMLItem& h) { YFillHelp(h, YHelpType::FileSelector); },
             "File selector",
             FileSelectorText,
             {}},
            {"graph editor, both zooms",
             graphEditor(true, true, 0),
             {},
             "Graph editor",
             GraphText,
             {Graph1, Graph2, Graph3, Graph4}},
            {"graph editor, x zoom",
             graphEditor(true, false, 0),
             {},
             "Graph editor",
             GraphText,
             {Graph1}},
            {"graph editor, y zoom",
             graphEditor(false, true, 0),
             {},
             "Graph editor",
             GraphText,
             {Graph1}},
            {"graph editor, no zoom",
             graphEditor(false, false, 0),
             {},
             "Graph editor",
             GraphText,
             {}},
            {"graph editor, no zoom, two envelopes",
             graphEditor(false, false, 2),
             {},
             "Graph editor",
             GraphText,
             envelopeTwice},
            {"graph editor, both zooms, two envelopes",
             graphEditor(true, true, 2),
             {},
             "Graph editor",
             GraphText,
             bothZoomsAndEnvelopes},
            {"graph editor, x zoom, two envelopes",
             graphEditor(true, false, 2),
             {},
             "Graph editor",
             GraphText,
             oneZoomAndEnvelopes},
            {"signal-generator editor",
             {},
             [](YXMLItem& h) { YFillHelp(h, YHelpType::SignalGeneratorEditor); },
             "Signal-generator editor",
             SignalText,
             {}},
            {"vector editor",
             {},
             [](YXMLItem& h) { YFillHelp(h, YHelpType::VectorEditor); },
             "Vector editor",
             VectorText,
             {Vector1}},
        };
    }

    // Produces the description of one case, either through a new control or by a direct fill, and
    // compares every part of it. The translated flag says whether the table with the "[de] " texts
    // is installed; the caller has to make sure that this is true.
    void Check(const Case& c, const char* help, bool translated)
    {
        SCOPED_TRACE(std::string(c.name) + (help[0] != 0 ? ", with a help text" : ""));
        // With translation the tracker's title is expected as "[de] Tracker", and each line gets
        // the same prefix.
        const std::string prefix = translated ? "[de] " : "";
        YXMLItem description("help");
        std::unique_ptr<YControl> control;
        if (c.make)
        {
            control = c.make(*this);
            // Set even when the text is empty, which must then leave no info attribute behind.
            control->SetHelp(YString::FromAnsi(help));
            control->GetHelpInfo(description);
            EXPECT_TRUE(control->HasBuiltInHelp());
        }
        else
        {
            // There is no control to carry a help text on this path, so info must be missing
            // whatever help holds.
            c.fill(description);
        }
        const Described d = Read(description);
        EXPECT_TRUE(d.hasTitle);
        EXPECT_EQ(d.title, prefix + c.title);
        EXPECT_TRUE(d.hasDescription);
        EXPECT_EQ(d.description, prefix + c.description);
        // Fatal, because the loop below indexes the lines read by the expected count. A mismatch
        // ends this Check alone, and the calling test goes on with its next case.
        ASSERT_EQ(d.lines.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(d.lines[i], prefix + c.lines[i]) << "line " << i;
        // The control's own text is stored as it is, never translated.
        EXPECT_EQ(d.hasInfo, c.make && help[0] != 0);
        // The comparison with the unprefixed text holds in the translated run too, so a translated
        // own text would fail here.
        if (c.make && help[0] != 0)
        {
            EXPECT_EQ(d.info, help);
        }
    }
};

TEST_F(HelpTexts, EveryTypeGivesItsTitleDescriptionAndLinesUnderItsConditions)
{
    // Each case runs without and with an own text. The maker is called anew in each Check, so
    // nothing carries over from one run to the other.
    for (const Case& c : Cases())
    {
        Check(c, "", false);
        // The text holds an STML tag, which must arrive in info unchanged: the description keeps
        // the source text and does not convert it.
        Check(c, "<name>Gain</name> sets the level.", false);
    }
}

TEST_F(HelpTexts, EveryTextIsTranslatedButTheControlsOwnHelp)
{
    const char* help = "<name>Gain</name> sets the level.";
    auto table = std::make_unique<YTranslationTable>();
    // Collects every expected text from the cases themselves, so a new case is covered without
    // further work. Shared texts such as V1 are added several times, always with the same
    // translation.
    for (const Case& c : Cases())
    {
        for (const char* text : {c.title, c.description})
            table->Add(YString::FromAnsi(text), YString(),
                       YString::FromAnsi((std::string("[de] ") + text).c_str()));
        for (const char* line : c.lines)
            table->Add(YString::FromAnsi(line), YString(),
                       YString::FromAnsi((std::string("[de] ") + line).c_str()));
    }
    // Gives the control's own text an entry as well. Without it the text would stay unchanged even
    // if it were looked up, and the test would prove nothing about it.
    table->Add(YString::FromAnsi(help), YString(), "translated help");
    // Hands the finished table over, so the local pointer is empty from here on. It has to happen
    // before the Check calls, which build the descriptions.
    YTranslationTable::Install(std::move(table));
    for (const Case& c : Cases())
        Check(c, help, true);
    // The installed table is global, so leaving it in place would let it affect later tests. A
    // failed ASSERT inside Check returns only from Check, so this line is still reached.
    YTranslationTable::DeleteInstalled();
}

TEST_F(HelpTexts, ListsKeepTheirTitlesAndConditionalLines)
{
    // A plain list has five lines, being movable adds one and multi-selection adds two, so both
    // together give 5 + 1 + 2 = 8.
    struct
    {
        bool movable, multiSelect;
        const char* title;
        int lines;
    } cases[] = {{false, false, "Listbox", 5},
                 {true, false, "Listbox", 6},
                 {false, true, "Multi-selection listbox", 7},
                 {true, true, "Multi-selection listbox", 8}};
    for (const auto& c : cases)
    {
        YXMLItem help("help");
        // The type and the condition bits are separate arguments, and multiSelect drives both. The
        // conditions are bits joined with or, where 0u stands for a condition that does not hold.
        YFillHelp(help, c.multiSelect ? YHelpType::MultiSelectListBox : YHelpType::ListBox,
                  (c.movable ? YHelpCondition::Movable : 0u) |
                      (c.multiSelect ? YHelpCondition::MultiSelect : 0u));
        const Described d = Read(help);
        EXPECT_EQ(d.title, c.title);
        // Lists have a title but no description, unlike the entries in Cases, so they are checked
        // here and not through Check.
        EXPECT_FALSE(d.hasDescription);
        EXPECT_EQ(static_cast<int>(d.lines.size()), c.lines);
    }
}

// Filling one description for a control and then for its parent: the parent's attributes
// replace the control's, the rest stay, and the lines of both follow in that order.
TEST_F(HelpTexts, AParentAddsToTheDescriptionOfItsChild)
{
    // Both controls are children of the window. The splitter acts as the parent only because it
    // fills the item second.
    YZoomer zoomer(&window, "z");
    zoomer.SetHelp("zoomer help");
    YSplitter splitter(&window, "s", false);
    YXMLItem help("help");
    zoomer.GetHelpInfo(help);
    splitter.GetHelpInfo(help);
    const Described d = Read(help);
    EXPECT_EQ(d.title, "Splitter");
    EXPECT_EQ(d.description, SplitterText);
    // The splitter has no help text yet, so it writes no info and the zoomer's text stays,
    // although title and description have been replaced.
    EXPECT_EQ(d.info, "zoomer help");
    EXPECT_EQ(d.lines, (std::vector<std::string>{Zoomer1, Zoomer2, Zoomer3, Splitter1, Splitter2}));

    // Now that the splitter has a text of its own, filling the same item again replaces info. This
    // fill may add its lines once more, so only info is compared.
    splitter.SetHelp("splitter help");
    splitter.GetHelpInfo(help);
    EXPECT_EQ(Read(help).info, "splitter help");
}

TEST_F(HelpTexts, APlainControlGivesOnlyItsOwnText)
{
    // A bare YControl has no built-in help, so without an own text it must leave the item
    // untouched, with neither attributes nor lines.
    YControl plain(&window, "plain");
    YXMLItem help("help");
    plain.GetHelpInfo(help);
    EXPECT_TRUE(help.GetAttributes().IsEmpty());
    EXPECT_EQ(help.GetSubItemCount(), 0);
    EXPECT_FALSE(plain.HasBuiltInHelp());
    // The same item is filled again, and the own text is now the one thing added. Its markup is
    // stored as given, and there is still no title and no line.
    plain.SetHelp("own <b>text</b>");
    plain.GetHelpInfo(help);
    const Described d = Read(help);
    EXPECT_EQ(d.info, "own <b>text</b>");
    EXPECT_FALSE(d.hasTitle);
    EXPECT_EQ(help.GetSubItemCount(), 0);
}
} // namespace
