/*
 * Sends the creation, tail-size and update requests of an audio effect, with a fresh request block
 * for the last two.
 */
#include "plugin/YAudioEffectPluginHost.h"

int32_t YAudioEffectPluginHost::CreatePlugin()
{
    return CreatePluginInstance(&YPluginHost::RequestCallback);
}

int32_t YAudioEffectPluginHost::GetTailSize()
{
    YPluginRequestBlock block;
    return static_cast<int32_t>(CallPlugin(this, 105, &block));
}

void YAudioEffectPluginHost::ProcessUpdate()
{
    YPluginRequestBlock block;
    CallPlugin(this, 106, &block);
}
