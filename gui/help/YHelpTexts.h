#pragma once

#include <cstdint>

class YControl;
class YXMLItem;

// The control types whose help texts the toolkit carries: a title, a description and
// usage lines, each line with the conditions under which it applies.
enum class YHelpType
{
    Tracker,
    IntervalTracker,
    Knob,
    ValueButton,
    Switcher,
    ProgressBar,
    Edit,
    // Applied over the edit's texts: it replaces the title and the description and adds
    // the menu line.
    ComboEdit,
    Zoomer,
    TabSet,
    Splitter,
    FileSelector,
    GraphEditor,
    // Lines only, added to the description of the graph editor that shows the graph.
    EnvelopeGraph,
    PullPointGraph,
    SignalGeneratorEditor,
    VectorEditor,
    ListBox,
    MultiSelectListBox,
    TreeControl,
};

// Conditions of usage lines; a line is added when every bit it names is given.
namespace YHelpCondition
{
constexpr uint32_t EditAsText = 1;
constexpr uint32_t AnyZoom = 2;
constexpr uint32_t BothZooms = 4;
constexpr uint32_t Movable = 8;
constexpr uint32_t MultiSelect = 16;
} // namespace YHelpCondition

// Sets "controlname" and "control" of the help description to the type's translated
// title and description (where the type has them) and appends a "controlitem" sub item
// for each of its lines whose conditions hold, translated, in order.
void YFillHelp(YXMLItem& help, YHelpType type, uint32_t conditions = 0);

// What a control type's help operation does: under the shared tree lock, the control's
// own help text ("info", when not empty), then the type's texts.
void YDescribeControl(YControl& control, YXMLItem& help, YHelpType type, uint32_t conditions = 0);

// Stands before every paragraph of a help page and of the context help's meaning.
inline constexpr char YHelpParagraphSeparator[] = "<justify><s/></justify>";
