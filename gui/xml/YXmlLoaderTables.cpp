/*
 * Holds the vocabulary of the window descriptions: which element name builds which layout or
 * control, with which starting arguments, and which type names a typed value may have. RegisterAll
 * runs once, from the loader's Initialize, and passes each entry to RegisterLayout,
 * RegisterControl or RegisterValue, which put a creator into the loader's tables. The construction
 * functions set defaults only; the element's attributes are read afterwards and override them.
 * Changing an argument here therefore changes every description that leaves that setting out.
 */
#include "foundation/YContent.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YColorEditor.h"
#include "gui/controls/YComboEdit.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YSplitter.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/controls/YZoomer.h"
#include "gui/files/YDirectoryTreeControl.h"
#include "gui/files/YFileSelector.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutCorner.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutOccupyBorder.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/layouts/YLayoutSwitch.h"
#include "gui/lists/YFileListBox.h"
#include "gui/lists/YListBox.h"
#include "gui/lists/YTreeControl.h"
#include "gui/menus/YMenuBar.h"
#include "gui/menus/YTabSet.h"
#include "gui/xml/YXmlLoader.h"

namespace
{
// The multi-line edit of a description takes the height a layout gives it.
YMultiLineEdit* NewMultiLineEdit(YControl* parent)
{
    // Needs several steps after construction, so it is a named function where the other controls
    // use a lambda. It has the same signature and goes to RegisterControl in the same way.
    auto* edit = new YMultiLineEdit(parent, {}, {}, true);
    edit->UpdateScrollBars();
    // Replaces the vertical part of the ratio by 100 and keeps the horizontal part the constructor
    // chose.
    edit->SetLayoutRatio(YPoint{edit->GetLayoutRatio().x, 100});
    return edit;
}

// The empty caption a captioned control starts with: centred vertically, one line.
YContent Caption()
{
    return YContent::FromText(YString(), 24);
}

// The names CreateValue accepts in an element's "type". Being listed here is not enough:
// YCreateValueOfType must know the name too, from the value library or from ToolkitValueTypes in
// YXmlLoader.cpp. A new toolkit enumeration thus needs an entry in both lists; with one only
// there, CreateValue finds no creator and returns null.
const char* const ValueTypes[] = {"int",
                                  "int32",
                                  "int64",
                                  "int16",
                                  "float",
                                  "double",
                                  "stepdouble",
                                  "percents",
                                  "signalgeneratorshape",
                                  "frequency",
                                  "frequencylog",
                                  "frequencylinear",
                                  "volume",
                                  "panorama",
                                  "pitch",
                                  "timems",
                                  "stdicon",
                                  "stdbitmap",
                                  "stdcursor",
                                  "stdfont",
                                  "stdcolor",
                                  "horizontalobjectlayout",
                                  "verticalobjectlayout",
                                  "language",
                                  "country",
                                  "threadpriority",
                                  "controltype",
                                  "captiontype",
                                  "modalvalue",
                                  "checkboxstate"};
} // namespace

// The element and type names of the window descriptions, each with what it builds
// and the defaults it starts from; the layouts first, then the controls, then the
// typed values. A class joins with one line here.
void YControl::YXmlLoader::RegisterAll()
{
    // The class is given explicitly because a lambda does not let the compiler deduce it. The
    // lambda must capture nothing and return exactly a pointer to that class, or it does not
    // convert to the plain function pointer the creator stores. Layouts and controls share one
    // table, so a layout and a control cannot both be found under one name.
    RegisterLayout<YLayoutGrid>("grid", [](YControl* o) { return new YLayoutGrid(o, 1, 0); });
    RegisterLayout<YLayoutTop>("top", [](YControl* o) { return new YLayoutTop(o); });
    RegisterLayout<YLayoutLeft>("left", [](YControl* o) { return new YLayoutLeft(o); });
    RegisterLayout<YLayoutRight>("right", [](YControl* o) { return new YLayoutRight(o); });
    RegisterLayout<YLayoutBottom>("bottom", [](YControl* o) { return new YLayoutBottom(o); });
    RegisterLayout<YLayoutCorner>("corner", [](YControl* o) { return new YLayoutCorner(o); });
    RegisterLayout<YLayoutVertical>("vertical", [](YControl* o) { return new YLayoutVertical(o); });
    RegisterLayout<YLayoutHorizontal>("horizontal",
                                      [](YControl* o) { return new YLayoutHorizontal(o); });
    // The element name differs from the class here: descriptions write "overlay" for
    // YLayoutSwitch, while "switcher" further down is a control.
    RegisterLayout<YLayoutSwitch>("overlay", [](YControl* o) { return new YLayoutSwitch(o); });
    // All four borders start at 0, so an element that sets none occupies no border.
    RegisterLayout<YLayoutOccupyBorder>("occupyborder", [](YControl* o)
                                        { return new YLayoutOccupyBorder(o, 0, 0, 0, 0); });

    // The empty second argument is the control's name. The control keeps its numbered name until
    // the "id" of its element renames it.
    RegisterControl<YControl>("control", [](YControl* p) { return new YControl(p, {}); });
    RegisterControl<YPanel>("panel", [](YControl* p) { return new YPanel(p, {}, true); });
    // Made by the class's HelpGroup function and not by a constructor call, so a change to
    // HelpGroup also changes what "container" elements build.
    RegisterControl<YContainer>("container",
                                [](YControl* p) { return YContainer::HelpGroup(p, {}); });
    // Caption gives the static, the buttons and the check box the same empty starting text and
    // alignment, so a change there reaches all of them.
    RegisterControl<YStatic>("static", [](YControl* p) { return new YStatic(p, {}, Caption()); });
    RegisterControl<YStaticMultiLine>("multilinestatic", [](YControl* p)
                                      { return new YStaticMultiLine(p, {}, {}, 8); });
    RegisterControl<YButton>("button", [](YControl* p) { return new YButton(p, {}, Caption()); });
    RegisterControl<YRepeaterButton>("repeaterbutton", [](YControl* p)
                                     { return new YRepeaterButton(p, {}, Caption()); });
    RegisterControl<YCheckBox>("checkbox",
                               [](YControl* p) { return new YCheckBox(p, {}, Caption()); });
    RegisterControl<YComboEdit>("comboedit",
                                [](YControl* p) { return new YComboEdit(p, {}, true); });
    RegisterControl<YEdit>("edit", [](YControl* p) { return new YEdit(p, {}, {}, true); });
    RegisterControl<YMenuBar>("menubar", [](YControl* p) { return new YMenuBar(p, {}); });
    // The name without a lambda is enough, since NewMultiLineEdit already has the type
    // RegisterControl expects.
    RegisterControl<YMultiLineEdit>("multilineedit", NewMultiLineEdit);
    RegisterControl<YTabSet>("tabset", [](YControl* p) { return new YTabSet(p, {}, false); });
    RegisterControl<YListBox>("listbox", [](YControl* p) { return new YListBox(p, {}); });
    // Lists of a description show no folders, with the rows of system icons.
    RegisterControl<YFileListBox>("filelistbox",
                                  [](YControl* p) { return new YFileListBox(p, {}, false, true); });
    RegisterControl<YTreeControl>("treecontrol",
                                  [](YControl* p) { return new YTreeControl(p, {}); });
    // The computer as the root, folders only, with their icons and settings.
    RegisterControl<YDirectoryTreeControl>(
        "directorytree",
        [](YControl* p) { return new YDirectoryTreeControl(p, {}, {}, false, true); });
    // The computer as the root, no types, both button rows and system icons.
    RegisterControl<YFileSelector>(
        "fileselector", [](YControl* p)
        { return new YFileSelector(p, {}, {}, nullptr, YFileSelector::StandardFlags); });
    RegisterControl<YProgressBar>("progressbar",
                                  [](YControl* p) { return new YProgressBar(p, {}); });
    // These numbers are the state of a scroll bar whose element sets nothing; descriptions that
    // rely on them change with them.
    RegisterControl<YScrollBar>("scrollbar", [](YControl* p)
                                { return new YScrollBar(p, {}, 2, 0, 100, 0, 10, 1); });
    RegisterControl<YTracker>("tracker", [](YControl* p) { return new YTracker(p, {}); });
    RegisterControl<YRotator>("rotator", [](YControl* p) { return new YRotator(p, {}); });
    RegisterControl<YKnob>("knob", [](YControl* p) { return new YKnob(p, {}); });
    RegisterControl<YZoomer>("zoomer", [](YControl* p) { return new YZoomer(p, {}); });
    RegisterControl<YSplitter>("splitter", [](YControl* p) { return new YSplitter(p, {}, false); });
    RegisterControl<YSwitcher>("switcher", [](YControl* p) { return new YSwitcher(p, {}); });
    RegisterControl<YGraphEditor>("grapheditor",
                                  [](YControl* p) { return new YGraphEditor(p, {}); });
    // A select button starts with a colour of its own, transparent black; an editor keeps
    // its colour itself and shows none until "color" or its owner sets one.
    RegisterControl<YColorSelectButton>(
        "colorselectbutton",
        [](YControl* p) { return new YColorSelectButton(p, {}, YValueHolder<YColor>(YColor{})); });
    RegisterControl<YColorEditor>("coloreditor",
                                  [](YControl* p) { return new YColorEditor(p, {}); });

    // Each creator keeps its type name and hands it to YCreateValueOfType when a value is asked
    // for. Nothing is checked here, so a misspelt name shows up only later, as a null from
    // CreateValue.
    for (const char* type : ValueTypes)
        RegisterValue(type);
}
