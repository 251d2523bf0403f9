#pragma once

#include <cstdint>
#include <functional>

#include "services/YOnlineServiceSettings.h"

class YControl;
class YPresetManagerBase;

// The automatic online exchange a preset window's opener runs before it builds the window;
// returns at once. When the manager has an exchange address, the exchange is due by the file's
// "LastOnlineExchange" and there is an owner, the exchange runs aside over the owner
// (YRunAside), with copies of the manager's name, address and interval, its progress and a
// Cancel showing meanwhile; every failure of the exchange is swallowed, so then runs with the
// number of presets received from the posted calls once it ended. Otherwise then runs at once
// with 0 (without an owner nothing could end or cancel a run aside). A cancelled run, or one
// whose owner went meanwhile, does not run then. A YException that then throws later shows in
// the error box over the owner.
void YRunDuePresetExchange(const YPresetManagerBase& manager, YControl* owner,
                           std::function<void(int32_t received)> then,
                           const YOnlineTimeouts& timeouts = {});
