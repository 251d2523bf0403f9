#pragma once

#include <cstdint>
#include <functional>

class YControl;
class YString;

// Asks the name of a new preset in the text-entry dialog over the parent, offering "Preset "
// and index + 1, and returns at once. An empty text (blanks are a name) asks again, offering
// nothing; once the user entered a name, named hears it exactly as typed. Nothing when the
// user cancels or the parent goes first.
void YAskPresetNameInDialog(int32_t index, YControl* parent,
                            std::function<void(const YString& name)> named);
