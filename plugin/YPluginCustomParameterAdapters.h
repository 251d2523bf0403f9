#pragma once

#include <cstdint>

#include "foundation/YCallback.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "plugin/YPluginParameterAdapters.h"
#include "plugin/YPluginParameterRecord.h"

// A host parameter whose record belongs to its creator, not to an effect: nothing is notified
// but the creator, through a value callback run inside every SetParameter and a change event
// posted to the GUI thread for its editor parts. The user value keeps the creator's context.
class ParameterBaseCustom : public ParameterMainBase
{
public:
    enum UserValueTag : uint32_t
    {
        NoUserValue = 0,
        PlainUserValue = 1,
        OwnedUserValue = 2, // a YObject the adapter deletes
    };

    ParameterBaseCustom() = default;
    ~ParameterBaseCustom() override;

    // Writes nothing; only notifies.
    void SetParameter(int32_t index, double value, bool dontNotify) override;
    // Posts the change event to the global event processor.
    void UpdateEditor() override;
    bool IsRandomizable() override;

    // After a store: queues an editor update when notifying and the change event has a
    // handler; always runs the value callback.
    void NotifyChange(bool dontNotify);

    // Replaces the user value, deleting an owned object held before.
    void SetUserValue(UserValueTag tag, uint64_t value);
    UserValueTag GetUserValueTag() const noexcept { return m_userValueTag; }
    uint64_t GetUserValue() const noexcept { return m_userValue; }

    YPluginParameterRecord* record = nullptr; // not owned
    YEvent<YOnNotifyParams> changeEvent;
    YCallback<YOnNotifyParams> valueCallback;

private:
    void ReleaseUserValue() noexcept;

    UserValueTag m_userValueTag = NoUserValue;
    uint64_t m_userValue = 0;
};

// The record's back pointer to its custom adapter.
inline void YSetCustomAdapter(YPluginParameterRecord& record, ParameterBaseCustom* adapter)
{
    record.reserved272[2] = reinterpret_cast<uint64_t>(adapter);
}
inline ParameterBaseCustom* YGetCustomAdapter(const YPluginParameterRecord& record)
{
    return reinterpret_cast<ParameterBaseCustom*>(record.reserved272[2]);
}
