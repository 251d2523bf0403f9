#pragma once

#include "foundation/YList.h"

class YControl;

// Operations on a group of controls, each under its own tree's lock.
struct YControlArray
{
    // YControl::Enable for each control, in order.
    static void Enable(const YList<YControl*>& controls, bool enable);
};
