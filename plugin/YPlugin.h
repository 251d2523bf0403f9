#pragma once

#include <cstdint>

#include "foundation/YEventTarget.h"
#include "foundation/YSynchronizer.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginParameterBlock.h"
#include "plugin/YPluginStoreContext.h"

class YXMLItem;

// An effect reached through the effect interface: it answers numbered requests (Dispatch)
// and shows its parameters through the parameter block. Requests without a meaning answer -1.
class YPlugin : public YEventTarget
{
public:
    YPlugin() = default;
    ~YPlugin() override;

    // Requests 0 to 20.
    virtual int64_t Dispatch(int64_t request, YPluginRequestBlock* block);
    // Stores the host callback and its context; answers the effect's address.
    virtual void* SetHost(void* context, YPluginInterfaceFunction callback);
    virtual void OnLoaded();
    // Copies the value of every floating-point record into its committed value.
    virtual void CommitParameterValues();
    virtual void ParameterChanged(int32_t index);
    // Re-derives the processing state from the records.
    virtual void UpdateProcessing();
    // The place holds the parent control in which the effect builds its editor contents.
    virtual void CreateEditorContents(void* place);
    virtual void DestroyEditorContents(void* place);
    // Write and read every record and the extra settings. They answer true when they ran to
    // the end, so that a caller of requests 11 and 12 can tell success (the Part's own form
    // always answered false); false for a null node.
    virtual bool SaveSettings(YXMLItem* node);
    virtual bool LoadSettings(YXMLItem* node);
    // Settings that are not parameter records.
    virtual void StoreExtraSettings(YPluginStoreContext& context);
    // The records from the first index up to the next group switch after it (or the end),
    // with digits stripped from their names. Loading then brings the processing up to date
    // and asks the host (request 2) to re-read every value.
    virtual void SaveParameterGroup(int32_t firstIndex, YXMLItem* node);
    virtual void LoadParameterGroup(int32_t firstIndex, YXMLItem* node);
    virtual void SettingsLoaded();
    virtual void HandleRequest13();
    virtual int32_t HandleRequest14(uint64_t argument);
    // Randomises every randomizable record by the amount (1 = fully random), and with a full
    // amount also the groups' presets.
    virtual int32_t Randomize(double amount);
    virtual void RandomizeGroups();
    virtual void RefreshParameterPresets();
    virtual int64_t HandleExtendedRequest(uint64_t first, uint64_t second);

    // Calls UpdateProcessing when the block's processing-update-pending bit is set, and
    // clears the bit.
    void UpdateProcessingIfPending();

    // One record: nothing unless force is set or the record is randomizable.
    static void RandomizeParameter(YPluginParameterRecord& record, double amount, bool force);
    // One record as the attribute "parameter" + key of the node; with strip digits, spaces
    // and digits are removed from both ends of that name.
    static void SaveParameter(YXMLItem& node, const YPluginParameterRecord& record,
                              bool stripDigits);
    static void LoadParameter(YXMLItem& node, YPluginParameterRecord& record, bool stripDigits);
    static YString GetParameterAttributeName(const YPluginParameterRecord& record,
                                             bool stripDigits);

    // The host's request function and context (Dispatch 0 sets them); reach the host with
    // YPluginHost::CallPlugin(&host, ...).
    YPluginPartner host;
    YLock effectLock;
    // The lock the effect's operations take: its own, or the plug-in object's processing lock.
    YLock* lock = &effectLock;
    YPluginParameterBlock parameters;

private:
    int64_t DeleteThis();
    bool IsRecordIndex(int32_t index) const noexcept;
};
