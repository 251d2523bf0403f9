#pragma once

#include <cstdint>

class YControl;
class YXMLItem;

// Asks the name of a new preset in the text-entry dialog over the parent, offering "Preset "
// and index + 1, until the user enters a text that is not empty (blanks are a name) or
// cancels. On success the text, exactly as typed, becomes the preset's "name"; a cancelled
// dialog leaves the element untouched and answers false.
bool YAskPresetNameInDialog(YXMLItem& preset, int32_t index, YControl* parent);
