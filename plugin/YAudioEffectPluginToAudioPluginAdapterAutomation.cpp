/*
 * Turns the records and groups of an effect's parameter block into automation adapters and keeps a
 * table that finds record adapters by index. The fixed records are walked first, then the dynamic
 * ones, then the groups, with one running number across both record arrays as the table key. When
 * the list can change, a rebuild drops the temporary adapters, walks the block again and then
 * repeats the look-ups that depend on parameter indices. The adapter's own records get their
 * adapters here too, but stay out of the table.
 */
#include <memory>

#include "foundation/YException.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginCustomParameterAdapters.h"
#include "plugin/YPluginParameterAdapters.h"
#include "plugin/YPluginSpecialParameterAdapters.h"

// The automation adapters of the effect's parameters and of the adapter's own records.

namespace
{
// Two texts joined with " - ", or whichever is not empty.
YString JoinedWithDash(const YString& first, const YString& second)
{
    // Two empty texts give an empty result, so a dash never stands alone: "A" and "B" give "A -
    // B", "A" and "" give "A".
    if (first.IsEmpty())
        return second;
    if (second.IsEmpty())
        return first;
    YString joined = first;
    joined.Append(YString(" - "));
    joined.Append(second);
    return joined;
}

// The record's two captions joined.
YString JoinedName(const YPluginParameterRecord& record)
{
    return JoinedWithDash(record.firstCaption, record.secondCaption);
}

// An adapter of the record's type over the base; null for the types that get none.
template <class Base> std::unique_ptr<Base> MakeRecordAdapter(const YPluginParameterRecord& record)
{
    // Group switches, texts and untyped records end in the default branch. Both callers turn the
    // null into an exception, so BuildAutomationAdapters has to sort those three out before it
    // calls this.
    switch (record.GetType())
    {
    case YPluginParameterType::Float:
        return std::make_unique<ParameterFloatT<Base>>();
    case YPluginParameterType::Integer:
        return std::make_unique<ParameterIntT<Base>>();
    case YPluginParameterType::Enumeration:
        return std::make_unique<ParameterEnumT<Base>>();
    case YPluginParameterType::OnOff:
        return std::make_unique<ParameterBoolT<Base>>();
    default:
        return nullptr;
    }
}

// A group path of the group's texts: third, then second.
YString GroupPath(const YPluginParameterGroup& group)
{
    return JoinedWithDash(group.thirdText, group.secondText);
}
} // namespace

void YAudioEffectPluginToAudioPluginAdapter::CreateAutomationAdapters()
{
    BuildAutomationAdapters(effectHost, effect, parameterTable, &parameterPanel, YString());
}

void YAudioEffectPluginToAudioPluginAdapter::BuildAutomationAdapters(YAudioEffectPluginHost* host,
                                                                     YAudioEffectPlugin* plugin,
                                                                     YParameterAdapterTable& table,
                                                                     YObject** editorSlot,
                                                                     const YString& caption)
{
    // Leaving here keeps the table, its count and the transport flags as they were; nothing has
    // been cleared yet.
    if (host == nullptr || plugin == nullptr || host->parameterBlock == nullptr)
        return;
    YPluginParameterBlock& block = *host->parameterBlock;
    const uint8_t flags = block.flags0;
    transport = (flags & YPluginParameterBlock::WantsTransport) != 0;
    transportRequest = transport;
    // The effect's own locking and the plug-in's processing share one lock.
    plugin->lock = &locks.ProcessingLock();
    block.queueState = &queueState;
    // A rebuild keeps the adapters of the record array, which are not temporary, so that the
    // host does not see them twice.
    YParameterAdapterTable kept;
    // Temporary entries are only left out of the copy. Destroying them is the work of
    // DropTemporaryAdapters, which a rebuild calls beforehand.
    for (int32_t bucket = 0; bucket < YParameterAdapterTable::BucketCount; ++bucket)
    {
        for (const YParameterAdapterTable::Entry& entry : table.Bucket(bucket))
        {
            if (!entry.adapter->temporary)
                kept.Insert(entry.parameterIndex, entry.adapter);
        }
    }
    table.Clear();
    parameterTableCount = 0;
    const bool dynamic = (flags & YPluginParameterBlock::HasDynamicPart) != 0;
    // Once set, the flag stays set, so RebuildAfterParameterChange keeps working even if a later
    // block has no dynamic part.
    dynamicParameterList = dynamicParameterList || dynamic;

    YString groupName;
    // Every record takes a number, exposed or not. If the middle one of three records is hidden,
    // the table holds keys 0 and 2 while parameterTableCount is 2, so the count must not be used
    // as an upper bound for indices.
    int32_t ordinal = 0;
    auto walkRecord = [&](YPluginParameterRecord& record, bool temporaryAdapter)
    {
        // This comes before the test for exposure, so a hidden record can end a group name too.
        if (record.HasFlag(YPluginParameterRecord::EndsGroupName))
            groupName = YString();
        const int32_t index = ordinal++;
        if (!record.HasFlag(YPluginParameterRecord::Exposed))
            return;
        // An adapter is reused only if the same record object sits at the same index. A record
        // that moved gets a new adapter, as the old one points to another record.
        if (auto* existing = dynamic_cast<ParameterBase*>(kept.Find(index));
            existing != nullptr && existing->record == &record)
        {
            // The name is needed even though this adapter is kept, because records after it may be
            // new and take it as their third name part.
            if (record.GetType() == YPluginParameterType::GroupSwitch)
                groupName = record.name;
            table.Insert(index, existing);
            ++parameterTableCount;
            return;
        }
        const YPluginParameterType type = record.GetType();
        // The index is already used up here, so later records keep their numbers.
        if (type == YPluginParameterType::None || type == YPluginParameterType::Text)
            return;
        std::unique_ptr<ParameterBase> adapter;
        if (type == YPluginParameterType::GroupSwitch)
        {
            // The name is set before the target is checked: a switch without a target gets no
            // adapter but still names the group for the records that follow.
            groupName = record.name;
            if (record.groupSwitch.target == nullptr)
                return;
            adapter = std::make_unique<ParameterGroupT<ParameterBase>>();
        }
        else
        {
            adapter = MakeRecordAdapter<ParameterBase>(record);
        }
        if (adapter == nullptr)
            throw YException("Invalid plugin parameter type.");
        adapter->effect = plugin;
        adapter->record = &record;
        adapter->parameterIndex = static_cast<uint32_t>(index);
        adapter->editorSlot = editorSlot;
        adapter->name = record.name;
        adapter->secondNamePart = JoinedName(record);
        adapter->thirdNamePart = groupName;
        adapter->plugin = this;
        adapter->sortKey = static_cast<uint32_t>(record.sortKey);
        adapter->caption = caption;
        adapter->temporary = temporaryAdapter;
        // The table takes the plain pointer while the unique_ptr still holds it; release below
        // empties the unique_ptr, so the order matters.
        table.Insert(index, adapter.get());
        ++parameterTableCount;
        AddAutomationAdapter(adapter.release());
    };
    for (int32_t i = 0; i < block.recordCount; ++i)
        walkRecord(block.records[i], false);
    if (dynamic)
    {
        // Numbering goes on from the fixed array: with 10 fixed records the first dynamic one has
        // index 10.
        for (YPluginParameterRecord* record : block.dynamicRecords)
            walkRecord(*record, true);
    }

    auto walkGroup = [&](YPluginParameterGroup& group)
    {
        // Signal generators, ADSRs and envelopes get the adapters of their kind; other groups
        // bring their own adapter.
        if (group.kind != YPluginParameterGroup::OwnAdapter)
        {
            if (effect != nullptr)
                YCreateSpecialParameterAdapters(*this, *effect, group, caption);
            return;
        }
        if (group.object == nullptr)
            return;
        // The cast is unchecked, so the object of an OwnAdapter group must be an
        // AutomationAdapter.
        auto* adapter = static_cast<AutomationAdapter*>(group.object);
        adapter->plugin = this;
        adapter->owned = false;
        // This depends on the block and not on the array the group is in: with a dynamic part,
        // groups of the fixed array are marked temporary as well, since each rebuild adds them
        // again.
        adapter->temporary = dynamic;
        adapter->caption = caption;
        adapter->groupPath = GroupPath(group);
        adapter->sortKey = group.sortKey;
        AddAutomationAdapter(adapter);
    };
    for (int32_t i = 0; i < block.groupCount; ++i)
        walkGroup(block.groups[i]);
    if (dynamic)
    {
        for (YPluginParameterGroup* group : block.dynamicGroups)
            walkGroup(*group);
    }
}

void YAudioEffectPluginToAudioPluginAdapter::RebuildAfterParameterChange()
{
    if (!dynamicParameterList)
        return;
    // The order is fixed: temporary adapters go before new ones are made, the index is rebuilt
    // from the new list, and only then can multiparameters and controllers look up their
    // parameters. Connecting comes last and covers kept adapters as well as new ones.
    DropTemporaryAdapters();
    CreateAutomationAdapters();
    RebuildParameterIndex();
    for (YMultiParameter& multiParameter : multiParameters)
        multiParameter.ResolveTargets();
    ResolveControllers();
    for (AutomationAdapter* adapter : GetAutomationAdapters())
        adapter->ConnectToModel();
}

YAudioPlugin::AutomationAdapter*
YAudioEffectPluginToAudioPluginAdapter::CreateCustomParameterAdapter(YPluginParameterRecord& record,
                                                                     const YString& caption,
                                                                     uint32_t sortKey)
{
    // Only float, integer, enumeration and on/off records can be used here; other types throw
    // before anything is added.
    std::unique_ptr<ParameterBaseCustom> adapter = MakeRecordAdapter<ParameterBaseCustom>(record);
    if (adapter == nullptr)
        throw YException("Invalid plugin parameter type.");
    adapter->record = &record;
    adapter->name = record.name;
    adapter->secondNamePart = JoinedName(record);
    adapter->plugin = this;
    adapter->caption = caption;
    adapter->sortKey = sortKey;
    ParameterBaseCustom* created = adapter.get();
    AddAutomationAdapter(adapter.release());
    // From here on YGetCustomAdapter finds the adapter from its record, which is how callers
    // attach handlers after this call.
    YSetCustomAdapter(record, created);
    return created;
}

void YAudioEffectPluginToAudioPluginAdapter::SendAutomation(int32_t index, double value)
{
    // The host's own change coming back is neither automation nor a move to learn.
    if (IsHostsOwnValue(index, value))
        return;
    // Learning sees just the values that passed the check above, and each multiparameter is
    // offered the change.
    YAudioPlugin::SendAutomation(index, value);
    for (YMultiParameter& multiParameter : multiParameters)
        multiParameter.LearnParameter(index, value);
}

void YAudioEffectPluginToAudioPluginAdapter::ResolveControllers()
{
    // The exact look-up by identifier; an empty name drives nothing.
    auto find = [this](const YString& identifier) -> int32_t
    { return identifier.IsEmpty() ? -1 : FindParameterByID(identifier); };
    for (YMIDIController& controller : controllers)
        controller.parameterIndex = find(controller.parameterName);
    for (YNoteController& controller : noteControllers)
        controller.parameterIndex = find(controller.parameterName);
}

void YAudioEffectPluginToAudioPluginAdapter::DropTemporaryAdapters()
{
    // The table goes first, since its entries are plain pointers to adapters that the next call
    // destroys. The number removed keeps parameterTableCount in step with the table.
    parameterTableCount -= parameterTable.RemoveTemporaryEntries();
    DestroyTemporaryAutomationAdapters();
}
