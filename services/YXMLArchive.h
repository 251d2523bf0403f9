#pragma once

#include <cstdint>

#include "foundation/YString.h"

class YXMLItem;

// The direction record of every serialise operation of the signal-processing blocks: one
// routine per object reads it from the item (Direction 0) or writes it into the item (any
// other Direction). The helpers hold the text forms the settings share.
struct YXMLArchive
{
    uint8_t Direction = 0;
    YXMLItem* Item = nullptr;

    bool IsReading() const noexcept { return Direction == 0; }

    // The attribute read as a double (YStringConversion::ToDouble); a missing attribute,
    // and a value that is not finite, give the default.
    double ReadDouble(const YString& name, double defaultValue) const;
    // The attribute's signed decimal value, limited to the 32-bit range; missing gives the
    // default.
    int32_t ReadInt32(const YString& name, int32_t defaultValue) const;
    // The low 8 bits of the attribute's signed decimal value; missing gives the default.
    uint8_t ReadByte(const YString& name, uint8_t defaultValue) const;

    // The value in general notation with 12 significant digits.
    void WriteDouble(const YString& name, double value) const;
    // The value, or no attribute when it lies within 1e-50 of the default.
    void WriteDoubleOrRemove(const YString& name, double value, double defaultValue) const;
    // The value as signed decimal text, or no attribute when it equals the default.
    void WriteIntegerOrRemove(const YString& name, int32_t value, int32_t defaultValue) const;
};
