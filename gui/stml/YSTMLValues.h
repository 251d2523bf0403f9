#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YString.h"
#include "gui/stml/YSTMLItem.h"

// The value syntaxes of the mark-up's attributes. Attribute and element names
// are compared ignoring case.

bool YSTMLIsName(const YString& name, const char* expected);
// An optional "-" and decimal digits up to the first other character; no
// digit gives 0, and so do leading blanks or a "+".
int64_t YSTMLInteger(const YString& text);
// The same with the hexadecimal digits.
int64_t YSTMLHexadecimal(const YString& text);
// An integer held to 0 ... YSTMLMaximalPixels.
int32_t YSTMLPixels(const YString& text);
// Whether the integer's low 8 bits are not 0.
bool YSTMLFlag(const YString& text);
// A decimal fraction as the standard conversion reads it; no number gives 0.
double YSTMLFraction(const YString& text);
