#include "hosts/YVstPluginMain.h"

#include <memory>

#include "foundation/YDebugLog.h"
#include "hosts/YCreateAudioPlugin.h"
#include "hosts/YVstAudioPluginAdapter.h"
#include "services/YModule.h"

namespace
{
// Counts a creation in while it runs, so that an adapter closing meanwhile on another thread
// cannot release the module this creation fetched.
class CreationCount
{
public:
    CreationCount() { YAdapterCreated(); }
    ~CreationCount() { YAdapterDestroyed(); }
    CreationCount(const CreationCount&) = delete;
    CreationCount& operator=(const CreationCount&) = delete;
};
} // namespace

Vst2::YAudioPluginVSTAdapter* YCreateVSTPlugin(Vst2::audioMasterCallback host)
{
    Vst2::YAudioPluginVSTAdapter* adapter = nullptr;
    YRunGuarded("VST Plugin main",
                [&]
                {
                    CreationCount creating;
                    YGetModuleInstance();
                    std::unique_ptr<YAudioPlugin> plugin(YCreateAudioPlugin());
                    if (plugin != nullptr)
                        adapter = new Vst2::YAudioPluginVSTAdapter(host, std::move(plugin));
                });
    if (adapter == nullptr)
        YDebugLog("Error creating Vst plugin object.");
    return adapter;
}
