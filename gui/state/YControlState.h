#pragma once

#include <cstdint>

#include "foundation/YString.h"

class YXMLItem;

// The number forms of stored control state, shared by every control that keeps some: numbers
// with a fraction are written with twelve significant digits and read without regard to the
// process locale (a text without a number reads as 0, never as NaN or infinity); an absent
// attribute reads as the current value written with six decimals.
YString YStateDoubleText(double value);
double YReadStateDouble(const YXMLItem& element, const YString& name, double current);
// An integer attribute, the current value when absent, held to the 32-bit range.
int32_t YReadStateInteger(const YXMLItem& element, const YString& name, int32_t current);
// The names of numbered attributes, "row{0}" and "columns{0}" of splitters, "graph{0}".
YString YStateIndexedName(const char* pattern, int32_t index);

// Lets top-level windows read their state file at their first full refresh and write it
// when they are hidden (the window system's start calls it).
void YInstallStateFiles() noexcept;
