#pragma once

#include <cstdint>

#include "foundation/YString.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "gui/styles/YStyleElement.h"
#include "services/YXMLItem.h"

// The number forms of the textured style's definition items: an attribute
// looked up ignoring case, a missing one read from the default written out.

// An optional "-" and decimal digits up to the first other character; no
// digit gives 0.
inline int64_t YStyleReadInteger(const YXMLItem& item, const YString& name, int64_t defaultValue)
{
    return YStringConversion::StringToInteger(
        item.GetAttribute(name, YString::FromInteger(defaultValue)));
}

// An integer that is a length: held to the style's bounds.
inline int32_t YStyleReadLength(const YXMLItem& item, const YString& name, int64_t defaultValue)
{
    return YStyleBounds::HoldLength(YStyleReadInteger(item, name, defaultValue));
}

// A decimal number (the default written with six decimals); text without a
// number gives 0.
inline double YStyleReadNumber(const YXMLItem& item, const YString& name, double defaultValue)
{
    return YStringConversion::ToDouble(
        item.GetAttribute(name, YString::FromDouble(defaultValue, 6)));
}

// Whether the item has the attribute (an empty one included).
inline bool YStyleHasAttribute(const YXMLItem& item, const YString& name)
{
    for (const auto* attribute : item.GetAttributes())
    {
        if (YStringConversion::CompareNoCase(attribute->name, 0, name, 0, YCompareWhole) == 0)
            return true;
    }
    return false;
}
