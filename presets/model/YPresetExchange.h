#pragma once

#include <cstdint>

#include "foundation/YDateTime.h"
#include "foundation/YString.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YOnlinePresetExchange.h"
#include "services/YOnlineServiceSettings.h"
#include "services/YXMLItem.h"

// The online preset exchange of one preset manager: it receives the presets the exchange
// server offers, merges them into the manager's presets file, sends the user's own presets
// that were never exchanged and marks them. The server is spoken to as
// services/YOnlinePresetExchange.h says.

// One complete exchange with the server at the address ("http://host[:port]/path"); answers
// the number of presets added to the manager's presets file. One blocking call: every request
// is bounded by the time-outs, and no lock is held while the network is waited for, so the
// file is read again, under its lock, whenever it is saved, and the exchange's changes are
// made to what it holds then. Throws:
// - "No server has been set for this service." for an empty address, contacting nothing and
//   leaving the file alone;
// - the reading's message when the presets file exists but cannot be read: nothing is written;
// - "Could not access the preset exchange server." when the server gives no usable presets
//   (the start of this exchange is saved as "LastOnlineExchange" first, so that the automatic
//   exchange waits for its interval), or when sending fails (nothing is saved, so the next
//   exchange sends again);
// - the client's message when the connection for sending cannot be made (nothing is saved).
// - "The presets offered would make the presets file too large." when the merged file would be
//   larger than YPresetFileMaxSize, which its reader refuses: only the start is saved.
// A received preset without "name", or with an "ExchangeIndex" number outside 0 to 2^31 - 2
// (the next index must still fit), ends the exchange with 0, saving nothing.
int32_t YExchangePresetsOnline(YPresetManagerBase& manager, const YString& address,
                               YPresetExchangeProgress* progress,
                               const YOnlineTimeouts& timeouts = {});

// Whether the automatic exchange is due for a presets file's root: when it has no readable
// "LastOnlineExchange", or more than the interval (in days) has passed from then to now. A
// time in the future is not due.
bool YIsPresetExchangeDue(const YXMLItem& root, int32_t intervalDays, const YDateTime& now);

// The on-off setting "OnlinePresetExchange" of the plug-in configuration. The exchange is off
// until the user turns it on: Apply writes "0" when the setting is missing, and gives the
// manager the exchange address only when the setting is on and a server is configured (else
// clears it). Set stores the user's choice and sets or clears the address the same way.
// Failures of the configuration file pass on.
void YApplyOnlinePresetExchangeSetting(YPresetManagerBase& manager,
                                       const YOnlineServiceSettings& settings);
void YSetOnlinePresetExchange(YPresetManagerBase& manager, const YOnlineServiceSettings& settings,
                              bool on);
