/*
 * Builds the menu behind a multiparameter's learn button and turns the picked item into a command
 * on that multiparameter. The showing function fills the menu, hands it to the multiparameter and
 * returns while the menu is still open. The work happens later: the close notification reaches the
 * relay, and the chosen tag goes through carryOut to StartLearning.
 */
#include "editor/plugin/YMultiParameterLearnMenu.h"

#include <algorithm>
#include <limits>

#include "foundation/YDebugLog.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "plugin/YAudioEffectPluginMultiParameter.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

YMultiParameterLearnMenu::YMultiParameterLearnMenu(YAudioEffectPluginMultiParameter& multiParameter)
    : YMenu(nullptr, YString()), m_multiParameter(multiParameter)
{
    // Unless carryOut is replaced, StartLearning receives the attach and reorder tags as well as 0
    // and 1, and also the -1 of a menu closed without a choice.
    carryOut = [this](int32_t tag) { m_multiParameter.StartLearning(tag); };
    onClose.AddHandler(&m_relay, &CloseRelay::Closed);
}

YMultiParameterLearnMenu::~YMultiParameterLearnMenu()
{
    // Has to run in this body: closing notifies m_relay, which calls back into this object and
    // uses carryOut, and both members are destroyed before the base destructor runs.
    LeaveChain();
}

void YMultiParameterLearnMenu::OnLearnMenuClosed() noexcept
{
    const int64_t chosen = chosenItem != nullptr ? chosenTag : -1;
    // Clamping keeps an outsized tag outsized. A plain cast to 32 bits could wrap it, for example
    // 4294967296 to 0, which is the tag of Learn.
    const auto tag = static_cast<int32_t>(std::clamp<int64_t>(
        chosen, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    YRunGuarded("OnLearnMenuClosed",
                [&]
                {
                    if (carryOut)
                        carryOut(tag);
                });
}

void YAddMultiParameterMenuItems(YMenu& menu,
                                 const YAudioEffectPluginMultiParameter& multiParameter)
{
    menu.AddItem(new YMenuItem(
        YTranslate(YString("Attach MIDI controller")),
        YTranslate(
            YString("Opens MIDI settings, selects a free parameter and activates MIDI learn.")),
        YStdIconProcess, YAudioEffectPluginMultiParameter::AttachControllerCommand));
    menu.AddSeparator();
    const YString reorder = YTranslate(YString("Reorder -> Multiparameter "));
    for (int32_t k = 0; k < YAudioEffectPluginToAudioPluginAdapter::MultiParameterCount; ++k)
    {
        YString text = reorder;
        text.Append(YString::FromInteger(k + 1));
        auto* item = new YMenuItem(text, YStdIconProcess,
                                   YAudioEffectPluginMultiParameter::FirstReorderCommand + k);
        // The text counts from 1 and the tag from 0: for index 2 the disabled item is
        // "Multiparameter 3" with tag 22.
        item->SetEnabled(static_cast<uint32_t>(k) != multiParameter.index);
        menu.AddItem(item);
    }
}

YMultiParameterLearnMenu*
YShowMultiParameterLearnMenu(YAudioEffectPluginMultiParameter& multiParameter,
                             YControl* learnButton)
{
    if (multiParameter.recording)
    {
        multiParameter.StopLearning();
        return nullptr;
    }
    auto* menu = new YMultiParameterLearnMenu(multiParameter);
    multiParameter.SetLearnMenu(menu);
    menu->AddItem(new YMenuItem(YTranslate(YString("Learn")),
                                YTranslate(YString("Records any parameters including ranges.")),
                                YStdIconPencil, YMultiParameterLearnMenu::LearnTag));
    menu->AddItem(
        new YMenuItem(YTranslate(YString("Clear & Learn")),
                      YTranslate(YString("Clears current parameters and then records parameters.")),
                      YStdIconPencil, YMultiParameterLearnMenu::ClearAndLearnTag));
    YAddMultiParameterMenuItems(*menu, multiParameter);
    menu->ShowModeless(learnButton);
    return menu;
}
