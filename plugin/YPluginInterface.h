#pragma once

#include <cstdint>

#include "plugin/YPluginHost.h"

class YPlugin;

// Makes a new effect for the interface function.
using YPluginEffectFactory = YPlugin* (*)();

// The body of an exported effect interface function. A null instance first creates the
// effect through the factory; request 7 answers the instance without dispatching; every
// other request goes to the instance's Dispatch. Every exception is caught (a YException
// silently, any other reported under the function's name) and answers -1, the answer of an
// unknown request; so does a failed creation. A null block counts as an empty one.
int64_t YRunPluginInterface(const char* functionName, YPluginEffectFactory factory, void* instance,
                            int64_t request, YPluginRequestBlock* block);
