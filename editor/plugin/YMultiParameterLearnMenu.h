#pragma once

#include <cstdint>
#include <functional>

#include "gui/menus/YMenu.h"

class YAudioEffectPluginMultiParameter;

// A multiparameter's learn menu: "Learn" (tag 0) and "Clear & Learn" (tag 1), then the
// multiparameter's own commands. It is shown modeless; when it closes, the chosen tag (-1
// when nothing was chosen) is carried out on the multiparameter.
class YMultiParameterLearnMenu : public YMenu
{
public:
    static constexpr int64_t LearnTag = 0;
    static constexpr int64_t ClearAndLearnTag = 1;

    // Carries the choices out with the multiparameter's StartLearning.
    explicit YMultiParameterLearnMenu(YAudioEffectPluginMultiParameter& multiParameter);
    // A menu deleted while shown closes first, while it is still whole, with no choice.
    ~YMultiParameterLearnMenu() override;

    YAudioEffectPluginMultiParameter& GetMultiParameter() const noexcept
    {
        return m_multiParameter;
    }

    // What a closing does with the chosen tag: 0 learns, 1 clears and learns, any other
    // tag goes to the multiparameter's commands, which ignore tags they do not know.
    std::function<void(int32_t tag)> carryOut;

private:
    // Hears the close notification for the menu, which is no handler target itself.
    struct CloseRelay : YEventTarget
    {
        explicit CloseRelay(YMultiParameterLearnMenu& menu) : menu(menu) {}
        void Closed(const YOnNotifyParams&) { menu.OnLearnMenuClosed(); }
        YMultiParameterLearnMenu& menu;
    };

    // Runs inside the window's close: a failure must not unwind through the window
    // system, so a refused start is dropped and anything else is logged.
    void OnLearnMenuClosed() noexcept;

    YAudioEffectPluginMultiParameter& m_multiParameter;
    CloseRelay m_relay{*this};
};

// The multiparameter's own commands, appended to the menu: "Attach MIDI controller" (tag
// 10), a separator, and "Reorder -> Multiparameter 1" to "4" (tags 20 to 23), the one of
// its own position disabled.
void YAddMultiParameterMenuItems(YMenu& menu,
                                 const YAudioEffectPluginMultiParameter& multiParameter);

// What the learn button does: while the multiparameter learns, learning ends and the
// answer is null. Otherwise a new learn menu replaces the one the multiparameter kept, is
// shown modeless at the pointer with the button as its owner, and is answered. GUI thread
// only.
YMultiParameterLearnMenu*
YShowMultiParameterLearnMenu(YAudioEffectPluginMultiParameter& multiParameter,
                             YControl* learnButton);
