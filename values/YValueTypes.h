#pragma once

#include <span>

#include "foundation/YString.h"

class YValue;

// A value type of control descriptions: its word and how its value starts.
struct YValueType
{
    const char* word;
    YValue* (*create)();
};

// Creates the value that a value-type word of a control description names
// ("percents", "frequency", "int", "stepdouble" ...; case is ignored), with the
// number, minimum and maximum such a value starts from before its definition
// is read: one of this library's types, else one of more (the types of the
// libraries above, such as the GUI toolkit's enumerations). Null for a word that
// names no value type.
YValue* YCreateValueOfType(const YString& word, std::span<const YValueType> more = {});
