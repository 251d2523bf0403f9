#pragma once

#include <cstdint>
#include <functional>

#include "foundation/YEventParams.h"
#include "foundation/YObject.h"
#include "foundation/YString.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YWindow.h"
#include "gui/lists/YStringListBox.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

class YButton;
class YCheckBox;
class YColorBox;
class YControlValue;
class YEdit;
class YEditTextDialog;
class YEnvelopeEditorControl;
class YLayoutSwitch;
class YMenu;
class YScroller;
class YSwitcher;
class YTracker;
class YValue;

// The window in which the user shapes one of the adapter's four multiparameters: name, group,
// mode, value mode, switch time, the target list with the range, inversion and shape of the
// selected target, and in Banks mode the bank columns with their load, save, random and
// process buttons. Every control is bound to the multiparameter's fields or to those of the
// selected target, so the audio side sees an edit at once; changes of the target list and of
// the bank order are made under the global plug-in lock.
//
// The adapter creates and deletes the window (closing only hides it). The commands of the name
// and mode controls, "Set current value as defaut", Load, "Reverse", "Auto-gain" and "Move to
// bank" are connected by the plug-in layer's multiparameter editor hook when one is installed.
class MultiParameterEditor : public YWindow
{
public:
    static constexpr int32_t BankColumnCount = 32;
    // The key under which the three value controls carry their number (0 Value, 1 MaxValue,
    // 2 Depth).
    static constexpr uint32_t ValueControlKey = 0x68637041;

    // The context of one bank value's text convertor: which target and bank it shows.
    class ValueConvertorPresetTag : public YObject
    {
    public:
        ValueConvertorPresetTag(MultiParameterEditor* editor, int32_t target, int32_t bank)
            : editor(editor), target(target), bank(bank)
        {
        }
        MultiParameterEditor* editor;
        int32_t target;
        int32_t bank;
    };

    // Builds the window for the adapter's multiparameter (0 to 3), then Update and
    // UpdateLayout.
    MultiParameterEditor(YAudioEffectPluginToAudioPluginAdapter& adapter, int32_t index);
    // The contents first (their controls read the values while they go), then the value
    // objects, then the window.
    ~MultiParameterEditor() noexcept override;

    // Rebuilds the target list and the bank value columns and binds the controls to the
    // selected target, under the global plug-in lock.
    void Update();
    // Shows the page of the current mode and the columns of the existing banks.
    void UpdateLayout();
    // Lights the bank indicators from the multiparameter's position.
    void UpdateBankIndicators();
    // Takes the host's edits of targets 2 to 4 in, then shows the values again.
    void Actualise() override;

    // Handlers.
    void OnSelectParameter(const YOnNotifyParams& params);
    void OnParameterClick(const YOnClickParams& click);
    void OnAddParameter(const YOnClickParams& click);
    void OnDeleteParameter(const YOnClickParams& click);
    void OnSelectionChanged(const YOnNotifyParams& params);
    void OnShapeEnabledClick(const YCaptionButtonClickParams& click);
    void OnChanged(const YOnNotifyParams& params);
    void OnValueChanged(const YOnNotifyParams& params);
    void OnTargetChecked(const YOnItemParams<YStringListBoxItem*>& params);
    void OnShapeChanged(const YOnNotifyParams& params);
    void OnBanksChanged(const YOnNotifyParams& params);
    void OnSaveBank(const YOnClickParams& click);
    void OnSortBanks(const YOnClickParams& click);
    void OnBankProcess(const YOnClickParams& click);
    void OnRandomBank(const YOnClickParams& click);
    void OnInfo(const YOnClickParams& click);
    void SetInformation(const YOnStringParams& params);
    // The caption buttons: the multiparameter through the clipboard.
    void OnCopy(const YCaptionButtonClickParams& click);
    void OnPaste(const YCaptionButtonClickParams& click);

    // The bank b handlers for a caller without a click (tests, the commands).
    void SaveBank(int32_t bank);
    void SortBanks(bool decreasing);
    void ShowBankMenu(int32_t bank);
    void RandomBank(int32_t bank);
    void Copy();
    void Paste();

    // Text convertors (display-text functions) of the Value and MaxValue objects and of the
    // bank values.
    static YString ConvertValueText(YValue& value, const YString& text);
    static YString ConvertMaxValueText(YValue& value, const YString& text);
    static YString ConvertBankValueText(YValue& value, const YString& text);

    // The parameter selector of the add and select commands, which returns at once and tells
    // then the chosen parameter, or a negative number when cancelled: the parameter selector
    // window unless replaced (tests); null restores it. Returns the one replaced.
    using ParameterSelector = void (*)(YAudioEffectPluginToAudioPluginAdapter& adapter,
                                       YControl* owner, int32_t preselected,
                                       std::function<void(int32_t chosen)> then);
    static ParameterSelector SetParameterSelector(ParameterSelector selector) noexcept;
    // The message of a refused deletion; replaceable for tests like the selector.
    using MessageShower = void (*)(YControl* owner, const YString& text);
    static MessageShower SetMessageShower(MessageShower shower) noexcept;

    // The largest clipboard document a paste reads.
    static constexpr int32_t MaximalPasteSize = 64 * 1024;

    int32_t GetIndex() const noexcept { return m_index; }
    YAudioEffectPluginMultiParameter& GetMultiParameter() const noexcept
    {
        return *m_multiParameter;
    }
    YAudioEffectPluginToAudioPluginAdapter& GetPlugin() const noexcept { return *m_plugin; }
    int32_t GetSelectedTarget() const noexcept { return m_selected; }

    YEdit* GetNameEdit() const noexcept { return m_name; }
    YEdit* GetGroupEdit() const noexcept { return m_group; }
    YSwitcher* GetModeSwitcher() const noexcept { return m_mode; }
    YSwitcher* GetValueModeSwitcher() const noexcept { return m_valueMode; }
    YSwitcher* GetRangeModeSwitcher() const noexcept { return m_rangeMode; }
    YTracker* GetSwitchTimeTracker() const noexcept { return m_switchTime; }
    YButton* GetSetDefaultButton() const noexcept { return m_setDefault; }
    YButton* GetInfoButton() const noexcept { return m_info; }
    YStringListBox* GetTargetList() const noexcept { return m_list; }
    YButton* GetAddButton() const noexcept { return m_add; }
    YButton* GetDeleteButton() const noexcept { return m_delete; }
    YButton* GetParameterButton() const noexcept { return m_parameterButton; }
    YControl* GetParametersPanel() const noexcept { return m_parameters; }
    YControl* GetNormalPage() const noexcept { return m_normalPage; }
    YControl* GetBankPage() const noexcept { return m_bankPage; }
    YLayoutSwitch* GetPageSwitch() const noexcept { return m_pageSwitch; }
    // 0 Value, 1 MaxValue, 2 Depth.
    YControlValue* GetValueControl(int32_t which) const noexcept
    {
        return which >= 0 && which < 3 ? m_valueControls[which] : nullptr;
    }
    YCheckBox* GetInvertCheckBox() const noexcept { return m_invert; }
    YCheckBox* GetUseFirstRangeCheckBox() const noexcept { return m_useFirstRange; }
    YEnvelopeEditorControl* GetShapeEditor() const noexcept { return m_shape; }
    YCaptionButton* GetShapeEnabledButton() const noexcept { return m_shapeEnabled; }
    YCheckBox* GetInterpolateCheckBox() const noexcept { return m_interpolate; }
    YTracker* GetBankCountTracker() const noexcept { return m_bankCount; }
    YButton* GetSortButton(bool decreasing) const noexcept { return m_sort[decreasing ? 1 : 0]; }
    YButton* GetReverseButton() const noexcept { return m_reverse; }
    // Null when the effect has no output gain.
    YButton* GetAutoGainButton() const noexcept { return m_autoGain; }
    YScroller* GetScroller() const noexcept { return m_scroller; }
    YControl* GetBankColumn(int32_t bank) const noexcept { return m_bankColumns[bank & 31]; }
    YColorBox* GetBankIndicator(int32_t bank) const noexcept { return m_indicators[bank & 31]; }
    YControl* GetBankValueColumn(int32_t bank) const noexcept { return m_valueColumns[bank & 31]; }
    // Load (0), Save (1), Random (2) and Process (3) of a bank column.
    YButton* GetBankButton(int32_t bank, int32_t which) const noexcept
    {
        return m_bankButtons[bank & 31][which & 3];
    }
    YCaptionButton* GetCopyButton() const noexcept { return m_copy; }
    YCaptionButton* GetPasteButton() const noexcept { return m_pasteButton; }
    int32_t GetProcessedBank() const noexcept { return m_processedBank; }
    YMenu* GetProcessMenu() const noexcept { return m_processMenu; }
    YEditTextDialog* GetInformationDialog() const noexcept { return m_informationDialog; }

private:
    // The selected target, or null when the multiparameter has none.
    YAudioEffectPluginMultiParameterParameter* SelectedTarget() const;
    void BuildGlobalPanel();
    void BuildParametersPanel();
    void BuildNormalPage(int32_t editorMode);
    void BuildBankPage();
    // The parts of Update.
    void RebuildBankValues();
    void BindSelectedTarget();
    // The enabling of the Normal page's controls for the selected target.
    void UpdateEnabling();
    // The page and columns of the mode, the switch time's enabling.
    void ShowModePage();
    // Shows the parameter selector and returns at once; then hears the chosen parameter
    // (it then changes the target list under the lock with the multiparameter switched off
    // meanwhile), and nothing when the selector was cancelled or the window went.
    void ChooseParameter(int32_t preselected, std::function<void(int32_t chosen)> then);

    YAudioEffectPluginToAudioPluginAdapter* m_plugin;
    YAudioEffectPluginMultiParameter* m_multiParameter;
    int32_t m_index;

    YEdit* m_name = nullptr;
    YEdit* m_group = nullptr;
    YSwitcher* m_mode = nullptr;
    YSwitcher* m_valueMode = nullptr;
    YSwitcher* m_rangeMode = nullptr;
    YTracker* m_switchTime = nullptr;
    YButton* m_setDefault = nullptr;
    YButton* m_info = nullptr;
    YStringListBox* m_list = nullptr;
    YButton* m_add = nullptr;
    YButton* m_delete = nullptr;
    YButton* m_parameterButton = nullptr;
    YControl* m_parameters = nullptr;
    int32_t m_selected = 0;
    // The multiparameter's load count that Update showed.
    uint32_t m_shownLoads = 0;

    YControl* m_normalPage = nullptr;
    YControl* m_bankPage = nullptr;
    YLayoutSwitch* m_pageSwitch = nullptr;
    YControlValue* m_valueControls[3] = {};
    YCheckBox* m_invert = nullptr;
    YCheckBox* m_useFirstRange = nullptr;
    YEnvelopeEditorControl* m_shape = nullptr;
    YCaptionButton* m_shapeEnabled = nullptr;
    YCheckBox* m_interpolate = nullptr;
    YTracker* m_bankCount = nullptr;
    YButton* m_sort[2] = {};
    YButton* m_reverse = nullptr;
    YButton* m_autoGain = nullptr;
    YCaptionButton* m_copy = nullptr;
    YCaptionButton* m_pasteButton = nullptr;

    YControl* m_bankColumns[BankColumnCount] = {};
    YColorBox* m_indicators[BankColumnCount] = {};
    YControl* m_valueColumns[BankColumnCount] = {};
    YButton* m_bankButtons[BankColumnCount][4] = {};
    YScroller* m_scroller = nullptr;

    // The value objects the controls show; Update binds the last four to the selected target.
    YValue* m_switchTimeValue = nullptr;
    YValue* m_values[3] = {};
    YValue* m_rangeModeValue = nullptr;
    // The editor's own numbers behind them while no target is bound.
    double m_ownValues[3] = {0.5, 0.5, 1.0};
    int32_t m_ownRangeMode = 0;
    bool m_ownFlags[4] = {};
    bool m_ownInterpolate = true;

    int32_t m_processedBank = 0;
    YMenu* m_processMenu = nullptr;
    YEditTextDialog* m_informationDialog = nullptr;
};
