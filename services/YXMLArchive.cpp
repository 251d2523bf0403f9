/*
 * Converts between typed settings and the text attributes of the archive's Item, which must be set
 * before a helper is called. The readers call HasAttribute, which caches the attribute it finds,
 * and then take the text from that cache, so each read replaces the item's cached attribute.
 */
#include "services/YXMLArchive.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/YStringConversion.h"
#include "services/YXMLItem.h"

double YXMLArchive::ReadDouble(const YString& name, double defaultValue) const
{
    if (!Item->HasAttribute(name))
        return defaultValue;
    double value = YStringConversion::ToDouble(Item->GetCachedAttribute());
    return std::isfinite(value) ? value : defaultValue;
}

int32_t YXMLArchive::ReadInt32(const YString& name, int32_t defaultValue) const
{
    if (!Item->HasAttribute(name))
        return defaultValue;
    const int64_t value = YStringConversion::StringToInteger(Item->GetCachedAttribute(), 10);
    // Clamped in 64 bits before the cast, so 3000000000 gives 2147483647 instead of wrapping to a
    // negative number.
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

uint8_t YXMLArchive::ReadByte(const YString& name, uint8_t defaultValue) const
{
    if (!Item->HasAttribute(name))
        return defaultValue;
    // Only the low byte counts, whatever the text's magnitude.
    uint64_t value =
        static_cast<uint64_t>(YStringConversion::StringToInteger(Item->GetCachedAttribute(), 10));
    // 300 gives 44 and -1 gives 255.
    return static_cast<uint8_t>(value & 0xFF);
}

void YXMLArchive::WriteDouble(const YString& name, double value) const
{
    Item->SetDoubleAttribute(name, value);
}

void YXMLArchive::WriteDoubleOrRemove(const YString& name, double value, double defaultValue) const
{
    // A NaN fails this comparison and so removes the attribute. Removing also clears a value
    // written earlier, which a later read would otherwise return in place of the default.
    if (std::fabs(value - defaultValue) >= 1e-50)
        WriteDouble(name, value);
    else
        Item->RemoveAttribute(name);
}

void YXMLArchive::WriteIntegerOrRemove(const YString& name, int32_t value,
                                       int32_t defaultValue) const
{
    if (value != defaultValue)
        Item->SetIntAttribute(name, value);
    else
        Item->RemoveAttribute(name);
}
