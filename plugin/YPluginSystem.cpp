/*
 * Turns a plug-in's entry function into a hosted effect, handing it over only once both creation
 * and the request for its parameter block have succeeded.
 */
#include "plugin/YPluginSystem.h"

#include <memory>

#include "plugin/YAudioEffectPluginHost.h"

YPluginSystem::~YPluginSystem()
{
    valueSlot.Release();
}

int32_t YPluginSystem::LoadPlugin(YString name, YPluginInterfaceFunction function,
                                  YPluginHost*& host)
{
    if (function == nullptr)
        return NoInterfaceFunction;
    auto created = std::make_unique<YAudioEffectPluginHost>();
    created->interfaceFunction = function;
    if (created->CreatePlugin() != 0)
        return NoEffect;
    YPluginRequestBlock block;
    int64_t answer = YPluginHost::CallPlugin(created.get(), 2, &block);
    // Both 0 and -1 mean no block, so neither value reaches the pointer cast below.
    if (answer == 0 || answer == -1)
    {
        // The effect exists already: it goes with the host object.
        created->DeletePlugin();
        return NoParameterBlock;
    }
    created->parameterBlock = reinterpret_cast<YPluginParameterBlock*>(answer);
    created->OnPluginCreated();
    YPluginHost::CallPlugin(created.get(), 3, &block);
    created->pluginSystem = this;
    created->name = name;
    // The caller owns the object from here on; every failure return leaves host untouched.
    host = created.release();
    return Loaded;
}
