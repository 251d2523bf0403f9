#pragma once

#include <cstdint>

#include "foundation/YString.h"

class YControl;
class YValue;
struct YPluginParameterRecord;

// The control for a plug-in parameter record, by the record's type: for numbers a tracker
// (kind 0), a knob (kind 1) or a value button (kind 2), an integer marked so a switcher;
// for enumerations a switcher or a selector; for on/off parameters a check box or a toggle
// button; for texts an edit. The number and enumeration values are bound to the record's
// current value and owned by the control; valueOut (when given) receives the number value
// made, needsLabelOut whether the caller must put a label beside the control (false for
// knobs and on/off parameters). Null for a type without a control.
YControl* YCreateParameterControl(YPluginParameterRecord& record, YControl* parent,
                                  YValue** valueOut, bool* needsLabelOut, int32_t kind);

// The display text of a value through its parameter record's formatter (the value's
// display-text function with the record as its context).
YString YParameterDisplayText(YValue& value, const YString& text);
