#pragma once

#include "foundation/YString.h"

// Whether the name can be an element's or an attribute's name: the XML writer refuses others.
bool YIsXMLName(const YString& name);
