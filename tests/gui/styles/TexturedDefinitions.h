/*
 * Builds a complete textured definition in memory and loads it into a style, so a test needs no
 * style file. TexturedDefinition extends the small base definition with items made by AddElement
 * and AddFrame. LoadTextured passes that builder to the test's change, turns it into bytes, reads
 * them with LoadBinary and then runs LoadDefinition. Inside a change, Item finds or creates the
 * element to alter. StateControl supplies a control whose drawing state the test sets directly.
 */
#pragma once

#include <functional>
#include <string>

#include "gui/controls/YControl.h"
#include "gui/styles/YTexturedStyle.h"
#include "tests/gui/styles/StyleDefinitions.h"

// Small textured definitions written by the tests: the base definition and
// every item the textured style requires, each element a flat colour of its
// own (no gradient) unless the test changes it.

// The textured style with its loaded tables open to the test.
class TexturedTestStyle : public YTexturedStyle
{
public:
    using YBaseStyle::m_defaultControlSizes;
    using YBaseStyle::m_minimalControlSizes;
    using YBaseStyle::m_sizes;
    using YBaseStyle::m_stateAlphas;
};

// A sub item with a "normal" state of that flat colour.
inline YXMLItem* AddElement(YXMLItem* parent, const char* name, const char* colour)
{
    // Returns the element, not its state, so a caller can set attributes on the element itself.
    // The state is the first sub item, which callers reach with GetSubItem(0).
    YXMLItem* element = parent->AddSubItem(YString::FromAnsi(name));
    YXMLItem* normal = element->AddSubItem("normal");
    normal->SetAttribute("color", YString::FromAnsi(colour));
    normal->SetAttribute("Gradient", "0");
    return element;
}

// The three captions share one colour and differ in height (10, 14 and 20), so a measured height
// tells which caption was used.
inline void AddFrame(YXMLItem& root, const char* name, const char* colour)
{
    YXMLItem* frame = root.AddSubItem(YString::FromAnsi(name));
    AddElement(frame, "image", colour);
    const char* captions[] = {"smallcaption", "normalcaption", "largecaption"};
    const char* heights[] = {"10", "14", "20"};
    for (int i = 0; i < 3; ++i)
    {
        YXMLItem* caption = AddElement(frame, captions[i], "203040FF");
        // The height and border belong to the caption element, beside its "normal" state and not
        // inside it.
        caption->SetAttribute("captionheight", YString::FromAnsi(heights[i]));
        caption->SetAttribute("topborder", "2");
    }
}

// The small base definition with every textured item.
inline DefinitionBuilder TexturedDefinition()
{
    DefinitionBuilder d = SmallDefinition();
    YXMLItem& root = d.Root();
    AddFrame(root, "window", "101010FF");
    AddFrame(root, "panel", "202020FF");
    AddFrame(root, "control", "303030FF");
    AddFrame(root, "edit", "404040FF");
    AddFrame(root, "menu", "505050FF");
    AddElement(root.AddSubItem("button"), "image", "606060FF");
    AddElement(root.AddSubItem("captionbutton"), "image", "707070FF");
    YXMLItem* checkBox = root.AddSubItem("checkbox");
    AddElement(checkBox, "image", "808080FF");
    AddElement(checkBox, "on", "00FF00FF");
    AddElement(checkBox, "off", "FF0000FF");
    AddElement(checkBox, "grayed", "888888FF");
    // These two get no "valuebutton", unlike the rotator and knob below; a test that wants one
    // adds it through Item.
    for (const char* name : {"tracker", "progressbar"})
    {
        YXMLItem* tracker = root.AddSubItem(YString::FromAnsi(name));
        AddElement(tracker, "image", "0000A0FF");
        AddElement(tracker, "selector", "A0A000FF");
    }
    for (const char* name : {"rotator", "knob"})
    {
        YXMLItem* rotating = root.AddSubItem(YString::FromAnsi(name));
        AddElement(rotating, "image", "102030FF");
        AddElement(rotating, "selector", "FFFFFFFF");
        AddElement(rotating, "valuebutton", "304050FF");
    }
    for (const char* name : {"hscrollbar", "vscrollbar"})
    {
        YXMLItem* bar = root.AddSubItem(YString::FromAnsi(name));
        AddElement(bar, "image", "222222FF");
        // The height goes on the locator's "normal" state, while the arrow size below goes on the
        // bar itself.
        AddElement(bar, "locator", "DDDDDDFF")->GetSubItem(0)->SetAttribute("height", "6");
        bar->SetAttribute("arrowsize", "16");
    }
    for (const char* name : {"tabset", "menubar"})
    {
        YXMLItem* bar = root.AddSubItem(YString::FromAnsi(name));
        AddElement(bar, "image", "111111FF");
        AddElement(bar, "item", "333333FF");
        AddElement(bar, "selecteditem", "555555FF");
    }
    YXMLItem* icons = root.AddSubItem("controlcheckbox");
    // Each value is the id of a resource added just below, so the two must be renamed together.
    icons->SetAttribute("iconon", "iconon");
    icons->SetAttribute("iconoff", "iconoff");
    icons->SetAttribute("icongrayed", "icongrayed");
    // The braces of YColor take blue first, so {0, 0, 255, 255} is opaque red.
    d.AddResource("iconon", SolidTga(4, 4, YColor{0, 255, 0, 255}));
    d.AddResource("iconoff", SolidTga(4, 4, YColor{0, 0, 255, 255}));
    d.AddResource("icongrayed", SolidTga(4, 4, YColor{128, 128, 128, 255}));
    YXMLItem* list = root.AddSubItem("listcontrol");
    AddElement(list, "selector", "FFFF0080");
    AddElement(list, "selecteditem", "0000FFFF");
    // AddFrame has already made this item, so it is looked up and extended here.
    YXMLItem* menu = root.FindSubItem("menu");
    AddElement(menu, "selector", "FF00FF80");
    AddElement(menu, "selecteditem", "00FFFFFF");
    root.AddSubItem("treecontrol");
    YXMLItem* splitter = root.AddSubItem("splitter");
    AddElement(splitter, "vimage", "446688FF");
    AddElement(splitter, "himage", "886644FF");
    return d;
}

// Loads the textured definition after the change.
inline void LoadTextured(YTexturedStyle& style,
                         const std::function<void(DefinitionBuilder&)>& change = {})
{
    DefinitionBuilder d = TexturedDefinition();
    // The default change is an empty function, and calling that would throw.
    if (change)
        change(d);
    BytesStream stream(d.Build());
    style.LoadBinary(stream);
    style.LoadDefinition(nullptr);
}

// The first sub item of each name along the path ("tracker/valuebutton").
inline YXMLItem& Item(DefinitionBuilder& d, const std::string& path)
{
    // For "tracker/valuebutton" the first pass takes "tracker" and moves start to 8; the second
    // finds no slash, takes the rest and stops. Missing items are created, so a misspelt path adds
    // a new item instead of failing.
    YXMLItem* item = &d.Root();
    size_t start = 0;
    while (start <= path.size())
    {
        size_t slash = path.find('/', start);
        std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        item = item->GetOrAddSubItem(YString::FromAnsi(name.c_str()));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return *item;
}

// A control of a style test in a drawing state of the test's choice.
template <class Base> class StateControl : public Base
{
public:
    template <class... Arguments>
    explicit StateControl(Arguments&&... arguments) : Base(arguments...)
    {
    }
    // Replaces whatever state Base would work out, so the drawing depends on the field alone.
    YDrawState GetDrawState() const override { return state; }
    // 1 is the enabled bit by itself; 0 draws the control disabled.
    YDrawState state = 1;
};
