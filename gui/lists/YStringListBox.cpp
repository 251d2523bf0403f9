/*
 * Builds a text item's content and replaces its data, deleting an owned object before the new
 * value is stored.
 */
#include "gui/lists/YStringListBox.h"

template class YListBoxT<YList<YStringListBoxItem, 2>>;

YContent YStringListBoxItem::MakeContent() const
{
    return YListBoxSupport::MakeTextContent(text);
}

void YStringListBoxItem::SetData(int32_t mode, uint64_t value)
{
    if (dataMode == OwnedData && data != 0)
        delete reinterpret_cast<YObject*>(data);
    dataMode = mode;
    data = value;
}
