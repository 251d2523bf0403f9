/*
 * Reports changes to a parameter's creator instead of storing values: each store runs the value
 * callback directly, while editors are told through an update queued with the plug-in.
 */
#include "plugin/YPluginCustomParameterAdapters.h"

#include "foundation/YEventProcessor.h"

ParameterBaseCustom::~ParameterBaseCustom()
{
    ReleaseUserValue();
}

void ParameterBaseCustom::SetParameter(int32_t, double, bool dontNotify)
{
    NotifyChange(dontNotify);
}

void ParameterBaseCustom::UpdateEditor()
{
    // The global processor lives as long as the process.
    YEventProcessor* processor = &YEventProcessor::GetGlobal();
    YOnNotifyParams params;
    params.processor = processor;
    params.sender = this;
    changeEvent.Post(processor, params);
}

bool ParameterBaseCustom::IsRandomizable()
{
    return record != nullptr && record->HasFlag(YPluginParameterRecord::Randomizable);
}

void ParameterBaseCustom::NotifyChange(bool dontNotify)
{
    // An adapter without a plug-in skips the queueing but still reaches its creator through the
    // callback below.
    if (!dontNotify && plugin != nullptr && changeEvent.HasHandlers())
        plugin->NeedUpdateEditor(this);
    YOnNotifyParams params;
    params.sender = this;
    valueCallback.Call(params);
}

void ParameterBaseCustom::SetUserValue(UserValueTag tag, uint64_t value)
{
    // Goes first, while the old tag still tells whether the old value must be deleted.
    ReleaseUserValue();
    m_userValueTag = tag;
    m_userValue = value;
}

void ParameterBaseCustom::ReleaseUserValue() noexcept
{
    if (m_userValueTag == OwnedUserValue)
        delete reinterpret_cast<YObject*>(m_userValue);
    // Clearing both fields makes a repeated release harmless.
    m_userValueTag = NoUserValue;
    m_userValue = 0;
}
