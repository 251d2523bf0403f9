#include "foundation/YEventProcessor.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginCustomParameterAdapters.h"
#include "plugin/YPluginEditorHook.h"

// The adapter's side of the multiparameters: their host parameters, the position changes from
// the host and the editor, and the look-up of stored parameter names.

namespace
{

// Sort keys of the multiparameters' parameters beside the position.
constexpr uint32_t FirstTargetSortKey = 3;
constexpr uint32_t EditRecordSortKey = 71;

// The multiparameter whose position the notifying host parameter is; -1 for none.
int32_t MultiParameterOfHost(const YOnNotifyParams& params)
{
    auto* host = static_cast<ParameterBaseCustom*>(params.sender);
    if (host == nullptr)
        return -1;
    const uint64_t i = host->GetUserValue();
    if (i >= static_cast<uint64_t>(YAudioEffectPluginToAudioPluginAdapter::MultiParameterCount))
        return -1;
    return static_cast<int32_t>(i);
}

} // namespace

void YAudioEffectPluginToAudioPluginAdapter::CreateMultiParameterParameters()
{
    for (int32_t i = 0; i < MultiParameterCount; ++i)
    {
        YMultiParameter& multiParameter = multiParameters[i];
        YString caption = YString::FromAnsi("MultiParameter ");
        caption.Append(YString::FromInteger(i + 1));

        // The position: no caption, its own sort key; every change applies the targets.
        YPluginParameterRecord& position = multiParameter.valueRecord;
        position.name = caption;
        position.flags &= ~YPluginParameterRecord::Randomizable;
        CreateCustomParameterAdapter(position, YString(), static_cast<uint32_t>(position.sortKey));
        ParameterBaseCustom* host = YGetCustomAdapter(position);
        host->SetUserValue(ParameterBaseCustom::PlainUserValue, static_cast<uint64_t>(i));
        host->valueCallback.AddHandler(
            this, &YAudioEffectPluginToAudioPluginAdapter::OnMultiParameterHostValue);
        host->valueCallback.AddHandler(
            this, &YAudioEffectPluginToAudioPluginAdapter::OnMultiParameterValueChanged);

        YMultiParameterParameter& first = *multiParameter.targets[0];
        for (YPluginParameterRecord* record :
             {&first.valueRecord, &first.maxValueRecord, &first.rangeRecord,
              &multiParameter.switchTimeRecord})
        {
            record->flags &= ~YPluginParameterRecord::Randomizable;
            CreateCustomParameterAdapter(*record, caption, FirstTargetSortKey);
            YGetCustomAdapter(*record)->SetUserValue(ParameterBaseCustom::PlainUserValue,
                                                     static_cast<uint64_t>(i));
            ShowHostEditsInEditors(*record);
        }
        for (int32_t k = 0; k < YMultiParameter::EditedTargets - 1; ++k)
        {
            for (YPluginParameterRecord* record :
                 {&multiParameter.editValues[k], &multiParameter.editMaxValues[k],
                  &multiParameter.editRanges[k]})
            {
                record->flags &= ~YPluginParameterRecord::Randomizable;
                CreateCustomParameterAdapter(*record, caption, EditRecordSortKey);
                ShowHostEditsInEditors(*record);
            }
        }
    }
}

void YAudioEffectPluginToAudioPluginAdapter::ShowHostEditsInEditors(YPluginParameterRecord& record)
{
    // The change event is posted to the GUI thread, once the editor updates run.
    if (ParameterBaseCustom* host = YGetCustomAdapter(record))
        host->changeEvent.AddHandler(
            this, &YAudioEffectPluginToAudioPluginAdapter::OnMultiParameterTargetEdited);
}

void YAudioEffectPluginToAudioPluginAdapter::OnMultiParameterTargetEdited(const YOnNotifyParams&)
{
    ActualiseMultiParameterEditors();
}

void YAudioEffectPluginToAudioPluginAdapter::OnMultiParameterHostValue(
    const YOnNotifyParams& params)
{
    const int32_t i = MultiParameterOfHost(params);
    if (i < 0)
        return;
    // The processing lock before the global plug-in lock that applying takes. The audio
    // thread (a MIDI controller on the position) does not wait: the apply is left pending.
    YHeldPluginLock processing(locks.ProcessingLock(), !YAudioThreadScope::IsActive());
    if (!processing.IsHeld())
    {
        multiParameters[i].MarkPendingApply();
        return;
    }
    multiParameters[i].ApplyToParameters(false);
}

void YAudioEffectPluginToAudioPluginAdapter::OnMultiParameterValueChanged(
    const YOnNotifyParams& params)
{
    // The strips show the new position; they exist only while the editor's panel does,
    // which the GUI side checks on its own thread.
    const int32_t i = MultiParameterOfHost(params);
    if (i >= 0)
        UpdateMultiParameterControl(i);
}

void YAudioEffectPluginToAudioPluginAdapter::OnMultiParameterControlChanged(int32_t index)
{
    if (index < 0 || index >= MultiParameterCount)
        return;
    {
        YHeldPluginLock processing(locks.ProcessingLock());
        multiParameters[index].ApplyToParameters(true);
    }
    UpdateMultiParameterControls();
}

void YAudioEffectPluginToAudioPluginAdapter::UpdateMultiParameterControls()
{
    RefreshMultiParameterControls(-1);
}

void YAudioEffectPluginToAudioPluginAdapter::UpdateMultiParameterControl(int32_t index)
{
    if (index >= 0 && index < MultiParameterCount)
        RefreshMultiParameterControls(index);
}

void YAudioEffectPluginToAudioPluginAdapter::ActualiseMultiParameterEditors()
{
    RefreshMultiParameterControls(-2);
}

void YAudioEffectPluginToAudioPluginAdapter::RefreshMultiParameterControls(int32_t index)
{
    YPluginEditorHook* hook = YGetPluginEditorHook();
    if (hook == nullptr)
        return;
    // The GUI thread refreshes at once unless another thread holds the editor lock: this
    // thread may hold the processing lock (a block run on it), which comes after.
    if (YIsGUIThread() && RefreshMultiParameterControlsHeld(index, false))
        return;
    // Posting allocates: the audio thread leaves the refresh to the next one.
    if (YAudioThreadScope::IsActive())
        return;
    PostItem(multiParameterRefreshEvent, index);
}

void YAudioEffectPluginToAudioPluginAdapter::OnMultiParameterRefresh(
    const YOnItemParams<int32_t>& params)
{
    // A posted call holds no instance lock: it waits for a load or save to end.
    RefreshMultiParameterControlsHeld(params.item, true);
}

bool YAudioEffectPluginToAudioPluginAdapter::RefreshMultiParameterControlsHeld(int32_t index,
                                                                               bool mayWait)
{
    YPluginEditorHook* hook = YGetPluginEditorHook();
    if (hook == nullptr)
        return true;
    // The controls read the multiparameters, names and targets included, which a load on
    // another thread (a host's, or the update thread's switch of slots) replaces under the
    // editor lock; the editor lock comes before the window tree's.
    const YHeldPluginLock held(locks.EditorLock(), mayWait);
    if (!held.IsHeld())
        return false;
    if (index == -2)
        hook->ActualiseMultiParameterEditors(*this);
    else
        hook->UpdateMultiParameterControls(*this, index);
    return true;
}

int32_t YAudioEffectPluginToAudioPluginAdapter::FindStoredParameter(YString& name)
{
    // The look-up with the older names; the name becomes the identifier found.
    if (name.IsEmpty())
        return -1;
    return FindParameterByName(name, &name);
}
