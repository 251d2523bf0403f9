#pragma once

#include <cstdint>

class YXMLItem;

// The attributes of controls' own XML elements, each read only when present.

// An optional "-" and the decimal digits that follow, up to the first other
// character (no digits read as 0), held to the 32-bit range. False, with the
// value unchanged, when the attribute is absent.
bool YReadIntegerAttribute(YXMLItem& element, const char* name, int32_t& value);
// A decimal real number; text that is not a number reads as 0.0.
bool YReadRealAttribute(YXMLItem& element, const char* name, double& value);
