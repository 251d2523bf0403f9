#pragma once

#include "foundation/YString.h"

class YValue;

// Creates the value that a value-type word of a control description names
// ("percents", "frequency", "int", "stepdouble" ...; case is ignored), with the
// number, minimum and maximum such a value starts from before its definition
// is read. Null for a word that names no value type.
YValue* YCreateValueOfType(const YString& word);
