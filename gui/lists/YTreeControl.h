#pragma once

#include "gui/lists/YTreeControlItem.h"
#include "gui/lists/YTreeControlT.h"

extern template class YTreeControlT<YTreeControlItem>;

// The generic tree over YTreeControlItem: trees built in code and the trees an XML
// window definition describes with nested "item" elements.
class YTreeControl : public YTreeControlT<YTreeControlItem>
{
public:
    YTreeControl(YControl* parent, const YString& name);

    // Replaces the root by a fresh node without children.
    void ResetRoot();
    // The tree's settings, then a fresh root read from the first "item" sub-element
    // (an empty one is added to the definition when there is none) with its
    // descendants; the last node marked "selected" becomes current without an event.
    void LoadFromXml(YXMLItem& element) override;
};
