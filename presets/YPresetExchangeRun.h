#pragma once

#include <cstdint>

#include "services/YOnlineServiceSettings.h"

class YControl;
class YPresetManagerBase;

// The automatic online exchange a preset window's opener runs before it builds the window.
// Nothing for a manager without exchange address, nor when the exchange is not due by the
// file's "LastOnlineExchange". Otherwise the exchange runs on a worker thread, with copies of
// the manager's name, address and interval, while the GUI thread shows its progress window
// and keeps handling messages; every failure of the exchange is swallowed, so the window
// always opens. Answers the number of presets received.
int32_t YRunDuePresetExchange(YPresetManagerBase& manager, YControl* parent,
                              const YOnlineTimeouts& timeouts = {});
