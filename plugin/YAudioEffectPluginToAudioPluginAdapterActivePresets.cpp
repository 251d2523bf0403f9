#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginEditorHook.h"
#include "services/YFile.h"
#include "services/YHexaStream.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"

// The active presets: a list of complete settings shipped beside the plug-in.

namespace
{
// The largest list that is read: hundreds of presets, each a few kilobytes of compressed
// settings. A larger file at the list's path is refused unread.
constexpr int64_t ActivePresetListMaxSize = int64_t{4} << 20;
} // namespace

void YAudioEffectPluginToAudioPluginAdapter::LoadActivePresetList(bool loadFirst)
{
    if (loadFirst)
    {
        activePresetsEdit = false;
        activePresetsEditShown = false;
    }
    try
    {
        YXMLItem file;
        file.LoadFromFile(YFile::CombinePath(YFile::GetSystemPath(YFile::UserData),
                                             YString::Concat(name, "presets.active")),
                          ActivePresetListMaxSize);
        const YString prefix = file.GetAttribute("NamePrefix", "");
        for (int32_t i = 0; i < file.GetSubItemCount(); ++i)
        {
            const YXMLItem& item = *file.GetSubItem(i);
            if (!(item.GetName() == YString("preset")))
                continue;
            activePresets.Add(ActivePreset{YString::Concat(prefix, item.GetAttribute("Name", "")),
                                           item.GetText()});
        }
    }
    catch (const YException&)
    {
        // No list, or the entries read before the damage.
    }
    if (loadFirst)
    {
        currentActivePreset = 0;
        LoadActivePreset();
    }
}

void YAudioEffectPluginToAudioPluginAdapter::LoadActivePreset()
{
    // Unnamed until a document's root element names it: text without markup loads nothing.
    YXMLItem tree;
    int32_t index = -1;
    const bool decoded =
        YRunGuarded("LoadActivePreset",
                    [&]
                    {
                        // A restored state may name an entry of another list: nothing is loaded
                        // then.
                        if (currentActivePreset < 0 || currentActivePreset >= activePresets.Count())
                            return;
                        const YString data = activePresets[currentActivePreset].data;
                        YMemoryStream memory;
                        memory.WriteText(data);
                        memory.Seek(0, YSeekFromStart);
                        YHexaStream hex(&memory);
                        tree.ReadCompressed(hex);
                        if (!tree.GetName().IsEmpty())
                            index = currentActivePreset;
                    });
    if (!decoded || index < 0)
        return;
    LoadSettings(tree);
    AssignDefaultMultiParameterControllers();
    currentActivePreset = index;
    activePresetsEdit = false;
    // The view, where one exists, shows the simplified face again.
    ShowActivePresetsView(false);
}

void YAudioEffectPluginToAudioPluginAdapter::ActualiseActivePresetsAfterLoading()
{
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::ActualiseActivePresetsAfterLoading",
                [&] { ShowActivePresetsView(true); });
}

void YAudioEffectPluginToAudioPluginAdapter::ShowActivePresetsView(bool selector)
{
    YPluginEditorHook* hook = YGetPluginEditorHook();
    if (hook == nullptr)
        return;
    if (YIsGUIThread())
    {
        hook->ShowActivePresets(*this, selector);
        return;
    }
    // Posting allocates: the audio thread, which loads no settings, leaves it.
    if (YAudioThreadScope::IsActive())
        return;
    PostItem(activePresetsViewEvent, selector ? 1 : 0);
}

void YAudioEffectPluginToAudioPluginAdapter::OnShowActivePresetsView(
    const YOnItemParams<int32_t>& params)
{
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::ActualiseActivePresetsAfterLoading",
                [&]
                {
                    if (YPluginEditorHook* hook = YGetPluginEditorHook())
                        hook->ShowActivePresets(*this, params.item != 0);
                });
}
