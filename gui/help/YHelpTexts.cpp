/*
 * Holds the usage texts for the kinds of standard controls and puts the right ones into a
 * control's help item. A caller names a kind and a set of condition bits; YFillHelp picks the
 * record at that index, sets the name and description and adds each line whose conditions are met.
 * YDescribeControl runs the base class's help first and then the same filling, under a read lock.
 * The texts are constant tables translated when used, and they carry STML tags, since the context
 * help shows them as STML and the manual turns them into HTML.
 */
#include "gui/help/YHelpTexts.h"

#include <iterator>
#include <span>

#include "foundation/YTranslate.h"
#include "gui/controls/YControl.h"
#include "services/YXMLItem.h"

namespace
{
// One usage line. Its conditions are bits that must all be given for the line to appear; the
// default of 0 makes it unconditional.
struct Line
{
    // The English text is also what the translation is given, so a changed wording reaches it as a
    // new text. Semantic tags used here should be ones that both the context help's tag sets and
    // the HTML conversion know, as "control" is.
    const char* text;
    uint32_t conditions = 0;
};

// One kind of control. The span points at one of the constant tables, which live as long as the
// program, so several records can share a table without copying it. An empty span means that the
// kind has no usage lines.
struct Record
{
    // Null where the type leaves the attribute to others.
    const char* title;
    // Where this is null and nothing else sets the attribute, the manual's section for the kind
    // has no text before its list.
    const char* description;
    std::span<const Line> lines;
};

using namespace YHelpCondition;

// The lines that several value controls share.
constexpr const char* s_clickDrag =
    "<control>Click/drag using left mouse button</control> to change the value.";
constexpr const char* s_defaultValue =
    "<control>Right mouse button</control> selects default value.";
constexpr const char* s_fineChange =
    "<control>Mouse wheel</control>, <control>arrow keys</control> and vertical drag using "
    "<control>middle mouse button</control> or using <control>left mouse button while holding "
    "Ctrl</control> modifies the value more accurately.";
constexpr const char* s_homeEnd =
    "<control>Home key</control> configures minimal possible value, conversely <control>end "
    "key</control> setups a maximal one.";
constexpr const char* s_restore =
    "<control>Esc or Backspace keys</control> restore the original value when hit during "
    "dragging.";

// Serves both the tracker and the knob, so a change here shows in both. Five lines always appear,
// the sixth only with EditAsText.
constexpr Line s_valueLines[] = {
    {s_clickDrag},
    {s_defaultValue},
    {s_fineChange},
    {s_homeEnd},
    {s_restore},
    {"<control>Shift + left mouse button</control> lets you edit the value as text.", EditAsText},
};

// The bottom and the top limit each have a line of their own for text entry, and both hang on
// EditAsText, so the two come and go together.
constexpr Line s_intervalLines[] = {
    {"<control>Click/drag using left mouse button</control> to change the bottom limit."},
    {"<control>Shift + left mouse button</control> lets you edit the bottom value as text.",
     EditAsText},
    {"<control>Click/drag using right mouse button</control> to change the top limit."},
    {"<control>Shift + right mouse button</control> lets you edit the top value as text.",
     EditAsText},
    {"<control>Mouse wheel</control>, <control>arrow keys</control> and vertical drag using "
     "<control>middle mouse button</control> or using <control>left mouse button while holding "
     "Ctrl</control> modifies the bottom limit more accurately."},
    {s_restore},
    {"<control>Home key</control> configures minimal possible value, conversely <control>End "
     "key</control> setups maximal one to the bottom limit. Hold <control>Alt key</control> to "
     "apply remarked tasks to the top limit."},
};

// Differs from the tracker's table in two points: there is no line on restoring the value, and
// text entry also names the double-click.
constexpr Line s_valueButtonLines[] = {
    {s_clickDrag},
    {s_defaultValue},
    {s_fineChange},
    {s_homeEnd},
    {"<control>Shift + left mouse button</control> or <control>double-click using left mouse "
     "button</control> lets you edit the value as text.",
     EditAsText},
};

constexpr Line s_switcherLines[] = {
    {"<control>Left mouse button</control> shows a menu with list of all possible values. This "
     "function might be unavailable in certain cases when the number of possible values is too "
     "high."},
    {"<control>Up</control> and <control>down</control> arrow keys, <control>buttons</control> "
     "in the control and <control>mouse-wheel</control> increase or decrease the value."},
};

constexpr Line s_editLines[] = {
    {"<control>Shift+arrows/home/end</control> modifies selection."},
    {"<control>Ctrl+C</control> copies selected text to clipboard."},
    {"<control>Ctrl+V</control> pastes text from clipboard replacing selected text or inserting "
     "it into current cursor position."},
    {"<control>Ctrl+A</control> selects the whole text."},
    {"<control>Ctrl+Tab</control> inserts a tabulator character. This combination is provided "
     "because tab key alone moves keyboard focus to the next control."},
};

// The record for the combo edit uses this table alone, so the plain edit's lines are not shown for
// it.
constexpr Line s_comboEditLines[] = {
    {"<control>Up, Down or Space key</control> or a click on the button shows the menu."},
};

constexpr Line s_zoomerLines[] = {
    {"<control>Plus (+) button</control> zooms-in."},
    {"<control>Minus (-) button</control> zooms-out."},
    {"<control>Slash (/) button</control> zooms to default ratio, which typically means full "
     "zoom-out."},
};

constexpr Line s_tabSetLines[] = {
    {"<control>Left mouse button</control> selects a tab."},
    {"<control>Right mouse button</control> shows a menu containing all of the tabs. This can be "
     "useful when there are too many of them and cannot fit in the control."},
    {"<control>Left and right arrows</control> select neighboring tab."},
    {"Click on one of the buttons on the border to scroll in the control and show currently "
     "invisible tabs."},
};

constexpr Line s_splitterLines[] = {
    {"<control>Drag a separator</control> to resize a row or column."},
    {"<control>Drag a crossing of two separators</control> to resize all affected rows and "
     "columns."},
};

// Each line here has a condition, so what appears depends wholly on the bits the caller gives: the
// zoomer line asks for AnyZoom, the other three for BothZooms.
constexpr Line s_graphEditorLines[] = {
    {"<control>Zoomers</control> below and on the right control zoom and position of the view.",
     AnyZoom},
    {"<control>Mouse wheel</control> zooms in or out. Alternatively you can zoom in using "
     "<control>Alt + right button double click</control> and out using <control>Alt + left "
     "button double click</control>. You can also use keyboard <control>numbers 0 to "
     "9</control> to quickly set zoom level.",
     BothZooms},
    {"<control>Drag a rectangle using the left mouse button while holding Alt</control> zooms "
     "into the selected rectangle if possible.",
     BothZooms},
    {"<control>Drag using the left mouse button while holding Alt and Ctrl</control> to scroll "
     "the view. This is not possible when zoomed all the way out.",
     BothZooms},
};

// Used by a record without title or description, as is the next table. The context help still
// shows the lines, because a usage line alone is enough for its usage section; the manual skips
// the kind unless "controlname" is set elsewhere.
constexpr Line s_envelopeLines[] = {
    {"<control>Left mouse button</control> can be used to select points. If there is a "
     "<i>point</i>, you can move it (or the entire selection) by dragging it. If there is a "
     "<i>curvature circle</i>, you can setup tension by dragging it. If there is a "
     "<i>line</i>, you can drag both edge points of it. If there is a <i>smoothing "
     "controller</i>, you can drag its size. Hold <control>Shift</control> to drag more "
     "accurately. Hold <control>Ctrl</control> to create a new point and remove any points "
     "above or below."},
    {"<control>Left mouse button double click</control> can be used to create a new point. If "
     "there is a <i>point</i>, it will be removed instead. If there is a <i>curvature "
     "circle</i>, zero tension will be set. If there is a <i>smoothing controller</i>, zero "
     "size will be set."},
    {"<control>Right mouse button</control> shows a context menu relevant to object under the "
     "cursor or the entire selection. Hold <control>Ctrl</control> to create or remove any "
     "points above or below."},
    {"<control>Middle mouse button</control> drag creates a new point and removes any points "
     "above or below. It is equal to holding Ctrl and dragging using left mouse button."},
    {"<control>Mouse wheel</control> over a point modifies its smoothing controller. If the "
     "point is selected, the entire selection is modified."},
    {"<control>Ctrl+A</control> selects all points. <control>Delete</control> deletes all "
     "selected points."},
};

constexpr Line s_pullPointLines[] = {
    {"<control>Left mouse button</control> can be used to drag a <i>point</i> or <i>point "
     "width</i>. Hold <control>Ctrl</control> for more accuracy. Hold <control>Shift</control> "
     "to keep X coordinate and move just with Y. Hold <control>Alt</control> to keep Y "
     "coordinate and move just with X."},
    {"<control>Left mouse button double-click</control> enables or disables the point."},
    {"<control>Mouse wheel</control> modifies a <i>point width</i>. Hold "
     "<control>Ctrl</control> for more accuracy."},
};

constexpr Line s_vectorEditorLines[] = {
    {"<control>Click/drag using left mouse button</control> to set the vector direction."},
};

// Shared by the single and the multi-selection listbox. The lines on Ctrl and Shift clicks follow
// the MultiSelect bit and not the kind, so a caller has to pass the bit even with the
// multi-selection kind. With conditions 0, five of the eight lines are added.
constexpr Line s_listLines[] = {
    {"<control>Left mouse button</control> selects an item. If you click on a check-box, the "
     "item will be checked/unchecked."},
    {"<control>Left mouse button drag</control> changes the order of items by moving selected "
     "item(s).",
     Movable},
    {"<control>Mouse-wheel</control> scrolls the view."},
    {"<control>Arrow keys</control>, <control>page-up</control> and <control>page-down</control> "
     "move the selection."},
    {"<control>Space</control> checks or unchecks selected item(s)."},
    {"<control>Home</control> key selects the first item, <control>End</control> selects the "
     "last one."},
    {"<control>Click with Ctrl</control> switches items selection state.", MultiSelect},
    {"<control>Click with Shift</control> selects all items from the clicked one to the "
     "selected one.",
     MultiSelect},
};

// Kept apart from the list table: Enter opens and closes items here, and no line depends on a
// condition.
constexpr Line s_treeLines[] = {
    {"<control>Left mouse button</control> selects an item. If you click on a check-box, the "
     "item will be checked/unchecked."},
    {"<control>Mouse-wheel</control>, <control>up</control> and <control>down</control> arrow "
     "keys, <control>page-up</control> and <control>page-down</control> move the selection."},
    {"<control>Enter</control> opens/closes selected item."},
    {"<control>Space</control> checks or unchecks selected item."},
    {"<control>Home</control> key selects the topmost item, <control>End</control> selects the "
     "last one."},
};

// Given to both the tracker and the interval tracker, which differ in title and lines.
constexpr const char* s_trackerDescription =
    "Tracker (also known an slider) is an alternative to common knob control. However the "
    "tracker is typically quite small, easy to use and capable of quite high precision and in "
    "most cases provides immediate text or similar representation of value you are editing.";

// In the order of YHelpType.
constexpr Record s_records[] = {
    {"Tracker", s_trackerDescription, s_valueLines},
    {"Interval tracker", s_trackerDescription, s_intervalLines},
    {"Knob", "Knob is an alternative to trackers, which simulates physical knobs.", s_valueLines},
    {"Value button",
     "Value button is an alternative to the tracker and its main advantage is that it is very "
     "small. In some cases the button simply serves as a clickable item and a menu is shown "
     "when clicked. However mouse wheel and other controls still do work.",
     s_valueButtonLines},
    {"Switcher",
     "Switcher is an alternative to tracker or knob controls, but it has only a limited set of "
     "values.",
     s_switcherLines},
    {"Progress-bar",
     "Progressbar shows state during a time consuming operation. The operation shall finish "
     "when the percentage reaches 100%.",
     {}},
    {"Edit",
     "Edit control provides standard way to specify any kind of text string. It can have "
     "limited length or limited set of allowed characters. ",
     s_editLines},
    {"Combo-edit",
     "Combo-edit control is editable like normal editor, however you can use button located on "
     "the right side to show a menu containing predefined values ",
     s_comboEditLines},
    {"Zoomer", "Zoomer provides a simple way to zoom and move in an enlargeable view. ",
     s_zoomerLines},
    {"Tab-set",
     "Tab-set is typically used whereever there is too much to edit, but not enough space to "
     "fit. It can be also used to switch between possible alternatives.",
     s_tabSetLines},
    {"Splitter", "Splitter is typically used to subdivide an area between multiple editors. ",
     s_splitterLines},
    {"File selector",
     "File selector contains a directory tree you use to move across the file system. In many "
     "cases the range is limited to a subtree to maintain better organisation. Next to the tree "
     "you can see list of files present in selected directory. There is a splitter between both "
     "of them you can use to change size of both of the lists.",
     {}},
    {"Graph editor", "Graph editor will show and edit one or more graphs.", s_graphEditorLines},
    {nullptr, nullptr, s_envelopeLines},
    {nullptr, nullptr, s_pullPointLines},
    {"Signal-generator editor",
     "Signal-generator is an incredible way to select a custom shape. It has several predefined "
     "signal shapes you can select directly by clicking on it and selecting requested shape in "
     "menu displayed afterwards. Or you can use the main shape tracker to select a combination "
     "of adjacent signals what provides you inexhaustible number of resulting shapes. Then you "
     "can use the custom shapes to combine selected signal with anything you can draw using "
     "envelopes. You can also combine the results with a fully featured step sequencer. "
     "Smoothing may diminish abrupt edges generate from the step sequencer for example. Finally "
     "you can use advanced features to perform more complicated transformations, add harmonics "
     "and much more.",
     {}},
    {"Vector editor", "Vector editor is a simple control used to specify a 2D vector.",
     s_vectorEditorLines},
    {"Listbox", nullptr, s_listLines},
    {"Multi-selection listbox", nullptr, s_listLines},
    {"Tree-control", nullptr, s_treeLines},
};
// Catches a kind added without its record: there are 20 records, so TreeControl must have the
// value 19. Only the counts are compared, so two swapped records would pass and give each kind the
// other's text. A kind added after TreeControl needs this line changed as well.
static_assert(std::size(s_records) == static_cast<size_t>(YHelpType::TreeControl) + 1);

// The tables are compile-time constants, so translation has to wait until a text is used.
YString Translated(const char* text)
{
    return YTranslate(YString::FromAnsi(text));
}
} // namespace

// Fills in only what the record has: a null title or description leaves the attribute as it was,
// so a control can supply its own. The lines are added in table order.
void YFillHelp(YXMLItem& help, YHelpType type, uint32_t conditions)
{
    // The kind is the index itself, so it has to be one of the enumerators up to TreeControl.
    const Record& record = s_records[static_cast<size_t>(type)];
    if (record.title != nullptr)
        help.SetAttribute("controlname", Translated(record.title));
    if (record.description != nullptr)
        help.SetAttribute("control", Translated(record.description));
    for (const Line& line : record.lines)
    {
        // Keeps a line when no bit it asks for is absent. A line with conditions 3 and a caller's
        // 1 gives 3 & ~1 = 2, so it is left out; with 3 or 7 the result is 0 and it is added.
        // Extra bits from the caller change nothing.
        if ((line.conditions & ~conditions) == 0)
            help.AddSubItem("controlitem")->SetText(Translated(line.text));
    }
}

void YDescribeControl(YControl& control, YXMLItem& help, YHelpType type, uint32_t conditions)
{
    // The lock is held to the end of the function, so both the base call and the filling run under
    // it.
    YTreeLocker lock(&control, YERWLock::Read);
    // Naming the class bypasses virtual dispatch. An override of GetHelpInfo can therefore call
    // this function without ending up in itself again.
    control.YControl::GetHelpInfo(help);
    // Comes after the base call, so where both set an attribute the kind's text is set last.
    YFillHelp(help, type, conditions);
}
