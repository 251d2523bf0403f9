#include "plugin/YAudioEffectPlugin.h"

#include <algorithm>

#include "foundation/YRelaxedAtomic.h"
#include "plugin/YPluginLocks.h"

int64_t YAudioEffectPlugin::Dispatch(int64_t request, YPluginRequestBlock* block)
{
    switch (request)
    {
    case 100:
    {
        // The rate comes as a pointer from an outside caller: none means no request.
        const double* rate = block->GetPointer<const double>(1);
        if (rate == nullptr)
            return -1;
        int32_t answer = SetProcessingFormat(block->GetInteger(0), *rate);
        UpdateProcessing();
        CommitParameterValues();
        CompleteProcessingSetUpUnlocked();
        ProcessingFormatComplete();
        return answer;
    }
    case 101:
        Process(block->GetPointer<const YProcessingContext>(0), block->GetPointer<float*>(1),
                block->GetPointer<float*>(2), block->GetInteger(3));
        return 0;
    case 102:
        return HandleRequest102();
    case 103:
        return GetLatency();
    case 104:
        HandleRequest104(static_cast<uint32_t>(block->entries[0].value));
        return 0;
    case 105:
        return GetTailSize();
    case 106:
        ProcessUpdate();
        return 0;
    case 107:
        HandleRequest107();
        return 0;
    default:
        return YPlugin::Dispatch(request, block);
    }
}

int32_t YAudioEffectPlugin::SetProcessingFormat(int32_t channels, double rate)
{
    // A block that finds the effect busy reads these without the lock.
    YRelaxedStore(busyChannelCount, std::min(YRelaxedLoad(busyChannelCount), channels));
    YRelaxedStore(channelCount, channels);
    // The set-up completed after the locks are let go reads it, maybe on another thread.
    YRelaxedStore(sampleRate, rate);
    return 0;
}

void YAudioEffectPlugin::ProcessingFormatComplete() noexcept
{
    YRelaxedStore(busyChannelCount, YRelaxedLoad(channelCount));
}

void YAudioEffectPlugin::HandleRequest107()
{
}

int32_t YAudioEffectPlugin::HandleRequest102()
{
    return 1;
}

void YAudioEffectPlugin::CompleteProcessingSetUpUnlocked()
{
    YPluginInstanceLocker::RunUnlocked(
        [](void* effect) { static_cast<YAudioEffectPlugin*>(effect)->CompleteProcessingSetUp(); },
        this);
}
