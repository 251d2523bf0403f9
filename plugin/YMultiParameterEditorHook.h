#pragma once

#include <cstdint>

class YObject;
class YAudioEffectPluginToAudioPluginAdapter;

// Where the shell connects the commands of a multiparameter editor window to its controls
// (name and group edits, the mode and value mode switchers, "Set current value as defaut",
// the bank buttons Load, "Reverse" and "Auto-gain", the "Move to bank" menu) and those of the
// strips' switch buttons. The GUI calls the free functions below as it builds these controls;
// without an installed hook they do nothing, and the controls show their bound values only.
class YMultiParameterEditorHook
{
public:
    virtual ~YMultiParameterEditorHook() = default;

    // A multiparameter editor window was built (editor/plugin's MultiParameterEditor).
    virtual void ConnectEditor(YObject* editor) { (void)editor; }
    // The editor made the bank menu of a Process click, before showing it.
    virtual void ConnectBankMenu(YObject* editor, YObject* menu) { (void)editor, (void)menu; }
    // A strip's switch button of the multiparameter (0 to 3) was made.
    virtual void ConnectSwitchButton(YAudioEffectPluginToAudioPluginAdapter& adapter,
                                     YObject* button, int32_t index)
    {
        (void)adapter, (void)button, (void)index;
    }
};

// Installs the hook (null removes it) and answers the previous one; the hook must stay alive
// until it is removed.
YMultiParameterEditorHook* YSetMultiParameterEditorHook(YMultiParameterEditorHook* hook);
YMultiParameterEditorHook* YGetMultiParameterEditorHook();

// The hook's calls; nothing without a hook or for a null object.
void YConnectMultiParameterEditor(YObject* editor);
void YConnectMultiParameterBankMenu(YObject* editor, YObject* menu);
void YConnectMultiParameterSwitch(YAudioEffectPluginToAudioPluginAdapter& adapter, YObject* button,
                                  int32_t index);
