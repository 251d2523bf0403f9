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

        YMultiParameterParameter& first = *multiParameter.targets[0];
        for (YPluginParameterRecord* record :
             {&first.valueRecord, &first.maxValueRecord, &first.rangeRecord,
              &multiParameter.switchTimeRecord})
        {
            record->flags &= ~YPluginParameterRecord::Randomizable;
            CreateCustomParameterAdapter(*record, caption, FirstTargetSortKey);
            YGetCustomAdapter(*record)->SetUserValue(ParameterBaseCustom::PlainUserValue,
                                                     static_cast<uint64_t>(i));
        }
        for (int32_t k = 0; k < YMultiParameter::EditedTargets - 1; ++k)
        {
            for (YPluginParameterRecord* record :
                 {&multiParameter.editValues[k], &multiParameter.editMaxValues[k],
                  &multiParameter.editRanges[k]})
            {
                record->flags &= ~YPluginParameterRecord::Randomizable;
                CreateCustomParameterAdapter(*record, caption, EditRecordSortKey);
            }
        }
    }
}

void YAudioEffectPluginToAudioPluginAdapter::OnMultiParameterHostValue(
    const YOnNotifyParams& params)
{
    auto* host = static_cast<ParameterBaseCustom*>(params.sender);
    if (host == nullptr)
        return;
    const uint64_t i = host->GetUserValue();
    if (i >= static_cast<uint64_t>(MultiParameterCount))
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
    for (YObject* control : multiParameterControls)
        YUpdateModelControls(control);
}

int32_t YAudioEffectPluginToAudioPluginAdapter::FindStoredParameter(YString& name)
{
    // The look-up with the older names; the name becomes the identifier found.
    if (name.IsEmpty())
        return -1;
    return FindParameterByName(name, &name);
}
