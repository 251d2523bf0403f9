#pragma once

#include "foundation/YString.h"

class YControl;

// The styled text the context help shows for the control: the help of the control and
// of the ancestors it takes its help from, the help page of the last of them (returned
// in helpControl) and the usage of its kind, after the help tag sets. Empty when there
// is nothing to show.
YString YComposeContextHelp(YControl* control, YControl*& helpControl);
