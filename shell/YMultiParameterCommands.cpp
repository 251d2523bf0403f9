/*
 * Turns clicks and edits in multiparameter editor windows, switch buttons and bank menus into
 * changes of the multiparameter. One shared handler object, handed out through the plug-in layer's
 * hook, is attached to controls as they appear; it keeps no pointer to a window, so each handler
 * finds its editor or adapter from the event's sender. The command functions then alter names,
 * bank values or the position and redraw the window and the plug-in's controls. Where a command
 * drives targets or starts a ramp, it does so outside its own hold of the global plug-in lock,
 * because those calls take the lock themselves.
 */
#include "shell/YMultiParameterCommands.h"

#include <algorithm>

#include "editor/plugin/YAudioPluginEditor.h"
#include "editor/plugin/YMultiParameterEditor.h"
#include "foundation/YEventTarget.h"
#include "foundation/YException.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YValueControls.h"
#include "gui/menus/YMenu.h"
#include "plugin/YMultiParameterEditorHook.h"
#include "plugin/YPluginCustomParameterAdapters.h"
#include "plugin/YPluginLocks.h"

namespace
{

using Target = YAudioEffectPluginMultiParameterParameter;

// The count is held to at least 2 because GoToBank divides by the count less one: a stored
// BankCount of 0 or 1 counts as 2. The upper limit keeps a bank within the columns the window has.
int32_t BankCountOf(const YAudioEffectPluginMultiParameter& multiParameter)
{
    return std::clamp(multiParameter.BankCount, 2, MultiParameterEditor::BankColumnCount);
}

// The plug-in editor's multiparameter controls, under the global plug-in lock.
void RefreshLocked(MultiParameterEditor& editor)
{
    // Takes the lock itself, so callers let go of their own hold before they come here.
    YHeldPluginLock held(YGlobalPluginLock());
    editor.GetPlugin().UpdateMultiParameterControls();
}

// The multiparameter at the bank's position, its targets driven there.
void GoToBank(MultiParameterEditor& editor, int32_t bank)
{
    YAudioEffectPluginMultiParameter& m = editor.GetMultiParameter();
    // Banks are spread evenly over 0 to 1: with a count of 5, bank 2 gives 2 / 4 = 0.5 and bank 4
    // gives 1.0. Without the cast the division would be in integers, and every bank but the last
    // would land on 0.
    const double position = static_cast<double>(bank) / (BankCountOf(m) - 1);
    m.valueRecord.floating.value = position;
    // Both fields get the same position before the targets are driven, so neither still holds the
    // old one. The caller must not hold the plug-in lock here.
    m.valueRecord.floating.interpolationValue = position;
    m.ApplyToParameters(true);
}

MultiParameterEditor* EditorOf(YObject* sender)
{
    // A null sender, one that is no control, or a control in another kind of window gives null,
    // which the handlers take as nothing to do.
    auto* control = dynamic_cast<YControl*>(sender);
    return control != nullptr ? dynamic_cast<MultiParameterEditor*>(control->GetRoot()) : nullptr;
}

// The controls' handlers, for every editor window: each finds its window from the control.
class Commands : public YEventTarget, public YMultiParameterEditorHook
{
public:
    void ConnectEditor(YObject* object) override
    {
        auto* editor = dynamic_cast<MultiParameterEditor*>(object);
        if (editor == nullptr)
            return;
        // Three controls share one handler; the casts give the list a single element type. A
        // control the window doesn't have is skipped.
        for (YControl* edit : {static_cast<YControl*>(editor->GetNameEdit()),
                               static_cast<YControl*>(editor->GetGroupEdit()),
                               static_cast<YControl*>(editor->GetValueModeSwitcher())})
        {
            if (edit != nullptr)
                edit->onChange.AddHandler(this, &Commands::OnNameChange);
        }
        if (YSwitcher* mode = editor->GetModeSwitcher())
            mode->onChange.AddHandler(this, &Commands::OnModeChange);
        if (YButton* button = editor->GetSetDefaultButton())
            button->onButtonClick.AddHandler(this, &Commands::OnSetDefault);
        if (YButton* button = editor->GetReverseButton())
            button->onButtonClick.AddHandler(this, &Commands::OnReverse);
        if (YButton* button = editor->GetAutoGainButton())
            button->onButtonClick.AddHandler(this, &Commands::OnAutoGain);
        for (int32_t bank = 0; bank < MultiParameterEditor::BankColumnCount; ++bank)
        {
            // The handler is connected without a bank number; OnBankLoad reads it from property 0
            // of the button that was clicked.
            if (YButton* load = editor->GetBankButton(bank, 0))
                load->onButtonClick.AddHandler(this, &Commands::OnBankLoad);
        }
    }
    void ConnectSwitchButton(YAudioEffectPluginToAudioPluginAdapter&, YObject* object,
                             int32_t index) override
    {
        auto* button = dynamic_cast<YButton*>(object);
        // The index travels with the button. If it can't be attached, no handler is connected
        // either, as OnSwitch could not tell which multiparameter was meant.
        if (button == nullptr || !button->GetAttachments().AttachValue(SwitchIndexTag, index))
            return;
        button->onButtonClick.AddHandler(this, &Commands::OnSwitch);
    }
    void ConnectBankMenu(YObject*, YObject* object) override
    {
        // Connected to the closing of the menu, so the handler also runs when the user dismisses
        // it without a choice.
        if (auto* menu = dynamic_cast<YMenu*>(object))
            menu->onClose.AddHandler(this, &Commands::OnMoveBank);
    }

private:
    // The multiparameter a switch button stands for.
    static constexpr uint32_t SwitchIndexTag = YAttachmentTag("YMPS");

    void OnSwitch(const YOnClickParams& params)
    {
        auto* button = dynamic_cast<YControl*>(params.sender);
        int64_t index = -1;
        if (button == nullptr || !button->GetAttachments().FindValue(SwitchIndexTag, index))
            return;
        // The adapter is looked up at the click, through the plug-in editor the button sits in,
        // and is not remembered from the time of connecting.
        auto* editor = dynamic_cast<YAudioPlugin::YEditor*>(button->GetRoot());
        auto* adapter = editor != nullptr
                            ? dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(editor->plugin)
                            : nullptr;
        if (adapter != nullptr)
            YMultiParameterCommands::Switch(*adapter, static_cast<int32_t>(index));
    }
    void OnNameChange(const YOnNotifyParams& params)
    {
        if (MultiParameterEditor* editor = EditorOf(params.sender))
            YMultiParameterCommands::OnNameChange(*editor);
    }
    void OnModeChange(const YOnNotifyParams& params)
    {
        if (MultiParameterEditor* editor = EditorOf(params.sender))
            YMultiParameterCommands::OnModeChange(*editor);
    }
    void OnSetDefault(const YOnClickParams& params)
    {
        if (MultiParameterEditor* editor = EditorOf(params.sender))
            YMultiParameterCommands::SetDefault(*editor);
    }
    void OnReverse(const YOnClickParams& params)
    {
        if (MultiParameterEditor* editor = EditorOf(params.sender))
            YMultiParameterCommands::ReverseBanks(*editor);
    }
    void OnAutoGain(const YOnClickParams& params)
    {
        MultiParameterEditor* editor = EditorOf(params.sender);
        if (editor == nullptr)
            return;
        // A measurement can fail with a message for the user; it is shown over the editor window
        // here instead of leaving the event handler.
        try
        {
            YMultiParameterCommands::AutoGain(*editor);
        }
        catch (const YException& exception)
        {
            YMessageDialogWindow::ShowError(YContent::FromText(exception.GetMessage(), 24), editor,
                                            YString());
        }
    }
    void OnBankLoad(const YOnClickParams& params)
    {
        auto* button = dynamic_cast<YControl*>(params.sender);
        // EditorOf gives an editor only for a sender that is a control, so the button can't be
        // null inside this branch.
        if (MultiParameterEditor* editor = EditorOf(params.sender); editor != nullptr)
            YMultiParameterCommands::LoadBank(*editor,
                                              static_cast<int32_t>(button->GetProperty(0)));
    }
    void OnMoveBank(const YOnNotifyParams& params)
    {
        auto* menu = dynamic_cast<YMenu*>(params.sender);
        if (menu == nullptr || menu->chosenItem == nullptr)
            return;
        // The menu has a window of its own, whose owner leads back to the editor. A menu that is
        // not that editor's present process menu is ignored, since the source bank is read from
        // the editor and would not belong to this choice.
        YWindow* window = menu->GetMenuWindow();
        auto* editor =
            dynamic_cast<MultiParameterEditor*>(window != nullptr ? window->GetOwner() : nullptr);
        if (editor == nullptr || editor->GetProcessMenu() != menu)
            return;
        YMultiParameterCommands::MoveBank(*editor, static_cast<int32_t>(menu->chosenTag));
    }
};

} // namespace

void YMultiParameterCommands::OnNameChange(MultiParameterEditor& editor)
{
    {
        // The inner scope ends this hold before RefreshLocked takes the lock again. The value mode
        // switcher arrives here too; then the two texts are simply written back as they are.
        YHeldPluginLock held(YGlobalPluginLock());
        YAudioEffectPluginMultiParameter& m = editor.GetMultiParameter();
        m.Name = editor.GetNameEdit()->GetText();
        m.Group = editor.GetGroupEdit()->GetText();
    }
    RefreshLocked(editor);
}

void YMultiParameterCommands::OnModeChange(MultiParameterEditor& editor)
{
    {
        YHeldPluginLock held(YGlobalPluginLock());
        editor.UpdateLayout();
        editor.UpdateBankIndicators();
    }
    editor.UpdateDisplay();
    RefreshLocked(editor);
}

void YMultiParameterCommands::LoadBank(MultiParameterEditor& editor, int32_t bank)
{
    // A bank outside the range goes to the nearest end: with a count of 4, bank 9 loads bank 3,
    // which is position 1.0. The position must be set before the indicators are updated, as they
    // follow it.
    GoToBank(editor, std::clamp(bank, 0, BankCountOf(editor.GetMultiParameter()) - 1));
    editor.UpdateBankIndicators();
    RefreshLocked(editor);
}

void YMultiParameterCommands::ReverseBanks(MultiParameterEditor& editor)
{
    YAudioEffectPluginMultiParameter& m = editor.GetMultiParameter();
    {
        YHeldPluginLock held(YGlobalPluginLock());
        const int32_t banks = BankCountOf(m);
        // Only the banks in use are turned round: with a count of 3, values A B C X become C B A
        // X.
        for (Target* target : m.targets)
            std::reverse(target->bankValues, target->bankValues + banks);
    }
    // The position has not moved, but the values behind it have, so the targets must be driven
    // again. This waits until the lock above is released.
    m.ApplyToParameters(true);
    editor.Update();
    RefreshLocked(editor);
}

void YMultiParameterCommands::MoveBank(MultiParameterEditor& editor, int32_t destination)
{
    if (destination < 0 || destination >= 100)
        return;
    YAudioEffectPluginMultiParameter& m = editor.GetMultiParameter();
    // Limits come from the number of stored values, not from the banks in use, so a bank can also
    // be moved to or from a place beyond the current count.
    const int32_t last = Target::BankValueCount - 1;
    const int32_t s = std::clamp(editor.GetProcessedBank(), 0, last);
    const int32_t d = std::clamp(destination, 0, last);
    {
        YHeldPluginLock held(YGlobalPluginLock());
        for (Target* target : m.targets)
        {
            // For values A B C D, moving bank 3 to 1 gives A D B C, and moving bank 1 to 3 gives A
            // C D B. Equal source and destination rotate a single element, which changes nothing.
            float* values = target->bankValues;
            // The banks between move one place towards the source's.
            if (s >= d)
                std::rotate(values + d, values + s, values + s + 1);
            else
                std::rotate(values + s, values + s + 1, values + d + 1);
        }
    }
    // The position follows the moved bank. If it went beyond the banks in use, the last used one
    // is taken: with a count of 4 and a destination of 6, bank 3.
    GoToBank(editor, std::min(d, BankCountOf(m) - 1));
    editor.Update();
    RefreshLocked(editor);
}

void YMultiParameterCommands::SetDefault(MultiParameterEditor& editor)
{
    YPluginFloatValue& value = editor.GetMultiParameter().valueRecord.floating;
    // Only the default changes; the value stays where it is, so no target needs driving.
    value.defaultValue = value.value;
    editor.GetPlugin().UpdateMultiParameterControls();
}

void YMultiParameterCommands::Switch(YAudioEffectPluginToAudioPluginAdapter& adapter, int32_t index)
{
    if (index < 0 || index >= YAudioEffectPluginToAudioPluginAdapter::MultiParameterCount)
        return;
    YAudioEffectPluginMultiParameter& m = adapter.multiParameters[index];
    // Runs before the lock is taken below, as Switch takes it itself. The host is told afterwards,
    // and only if the value has a custom adapter to tell it through.
    m.Switch();
    if (ParameterBaseCustom* host = YGetCustomAdapter(m.valueRecord))
        host->SendAllAutomation();
    YHeldPluginLock held(YGlobalPluginLock());
    adapter.UpdateMultiParameterControls();
}

void YMultiParameterCommands::Install()
{
    // A function static lives until the program ends, so the hook's pointer and the connected
    // handlers stay valid for every window. Calling this again registers the same object.
    static Commands commands;
    YSetMultiParameterEditorHook(&commands);
}
