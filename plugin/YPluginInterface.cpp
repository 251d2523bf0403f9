#include "plugin/YPluginInterface.h"

#include <memory>

#include "foundation/YDebugLog.h"
#include "plugin/YPlugin.h"

int64_t YRunPluginInterface(const char* functionName, YPluginEffectFactory factory, void* instance,
                            int64_t request, YPluginRequestBlock* block)
{
    int64_t answer = -1;
    YRunGuarded(functionName,
                [&]
                {
                    // An effect made here whose first request fails is deleted again: the
                    // caller never learns its address.
                    std::unique_ptr<YPlugin> created;
                    YPlugin* effect = static_cast<YPlugin*>(instance);
                    if (effect == nullptr)
                    {
                        if (factory == nullptr)
                            return;
                        created.reset(factory());
                        if ((effect = created.get()) == nullptr)
                            return;
                    }
                    if (request == 7)
                        answer = reinterpret_cast<int64_t>(effect);
                    else
                    {
                        YPluginRequestBlock empty;
                        // Request 1 deletes the effect itself.
                        if (request == 1)
                            created.release();
                        answer = effect->Dispatch(request, block != nullptr ? block : &empty);
                    }
                    created.release();
                });
    return answer;
}
