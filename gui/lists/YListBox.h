#pragma once

#include "foundation/YList.h"
#include "gui/lists/YListBoxItem.h"
#include "gui/lists/YListBoxT.h"

extern template class YListBoxT<YList<YListBoxItem, 2>>;

// The plain list box over YListBoxItem: the preset lists and the lists an XML
// window definition describes with its "item" sub-elements.
class YListBox : public YListBoxT<YList<YListBoxItem, 2>>
{
public:
    YListBox(YControl* parent, const YString& name);

    // The template's settings, then one single-line item per "item" sub-element
    // (its "text"), then "selected" again now that the items are there.
    void LoadFromXml(YXMLItem& element) override;
    // The current item; null without items.
    YListBoxItem* GetSelectedItem() const;
};
