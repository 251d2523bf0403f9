/*
 * Reads one numeric attribute from an XML element and writes the caller's value only when that
 * attribute exists, so a default set beforehand survives.
 */
#include "gui/controls/YControlAttributes.h"

#include "foundation/YStringConversion.h"
#include "gui/controls/YControlInternal.h"
#include "services/YXMLItem.h"

bool YReadIntegerAttribute(YXMLItem& element, const char* name, int32_t& value)
{
    if (!element.HasAttribute(YString::FromLiteral(name)))
        return false;
    // GetCachedAttribute takes no name: it relies on the HasAttribute call just before it.
    value = YSaturate(YStringConversion::StringToInteger(element.GetCachedAttribute()));
    return true;
}

bool YReadRealAttribute(YXMLItem& element, const char* name, double& value)
{
    if (!element.HasAttribute(YString::FromLiteral(name)))
        return false;
    value = YStringConversion::ToDouble(element.GetCachedAttribute());
    return true;
}
