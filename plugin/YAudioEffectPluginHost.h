#pragma once

#include <cstdint>

#include "plugin/YPluginHost.h"

// The host object of an audio effect: it creates the effect with its own request callback
// and sends the audio requests that the effect adapter sends through it.
class YAudioEffectPluginHost : public YPluginHost
{
public:
    // Request 0 with YPluginHost::RequestCallback.
    int32_t CreatePlugin() override;
    // Request 105: the effect's tail size, truncated to 32 bits.
    virtual int32_t GetTailSize();
    // Request 106; the answer is ignored.
    virtual void ProcessUpdate();
};
