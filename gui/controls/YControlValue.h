#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <memory>

#include "gui/controls/YControlContent.h"
#include "gui/controls/YPopupMenu.h"

class YValue;
class YWindow;

namespace YCharFilter
{
class Interface;
}

// A content control that shows a typed value and changes it through the value's own
// operations; with a second (maximum) value it edits a range and shows "lower .. upper".
// The values are read under the tree lock (read) and changed under it (write); every
// change ends with Actualise and the change notification.
class YControlValue : public YControlContent
{
public:
    // Options and state, one bit each of the control's option byte. The bits 32 and 64
    // are the derived control's own options, which it names (YTracker::AbsoluteDrag).
    enum Option : uint8_t
    {
        OwnsValue = 1,
        OwnsMaxValue = 2,
        ValueMenuEnabled = 4,
        EditAsText = 8,
        RelativeDrag = 16,
    };

    YControlValue(YControl* parent, const YString& name, YValue* value = nullptr,
                  bool ownsValue = false, YValue* maxValue = nullptr, bool ownsMaxValue = false);
    ~YControlValue() override;

    // The values shown, or null.
    YValue* GetValue() const noexcept { return m_value; }
    YValue* GetSecondValue() const noexcept { return m_maxValue; }
    // Replaces the value (an owned old one is deleted; the value held already is
    // kept as it is), then Actualise.
    void SetValue(YValue* value, bool owns = false);
    void SetSecondValue(YValue* value, bool owns = false);

    bool HasOption(Option option) const noexcept { return Flags().HasOption(option); }
    void SetOption(Option option, bool on) noexcept { Flags().SetOption(option, on); }

    // The alpha of the bar painted behind the content up to the value's position; 0
    // paints none.
    uint8_t fillAlpha = 0;

    // The common properties and the content, then the sub-elements "value" and
    // "maxvalue" (their "type" names the kind of value; an unknown one gives none).
    void LoadFromXml(YXMLItem& element) override;
    void UpdateVisibleRect() override;
    // The value bar, then the content.
    void Paint(YDrawer& drawer) override;
    // The content from the value(s); a range whose lower end lies above its upper end
    // is exchanged first.
    void Actualise() override;
    // The value under its key, the maximum value in the sub-element "MaxValue"; a restore
    // shows them and calls the change handlers at once.
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;

    // --- Value operations

    // Moves the value (the maximum value with onMax) by the steps; nothing for 0.
    void Step(int32_t steps, bool onMax);
    // The position, limited to 0..1.
    void SetFraction(double position, bool onMax);
    // Both values to their defaults; one notification when either changed.
    void ResetToDefault();
    // A value, no maximum value, and at least one step.
    bool HasSteps() const;
    // The confirmed text of the text entry; notifies even when nothing changed.
    void OnValueText(const YString& text);
    void OnMaxValueText(const YString& text);
    // Sets the target to the position saved at a press (a cancelled drag), notifying.
    void RestoreFraction(double position, bool onMax);

    // The text entry for the value (0) or the maximum value (1).
    void EditValue(int32_t which);
    // Steps a stepped value with wrap-around (+1 or -1).
    void CycleStep(int32_t direction);
    // The list of the value's steps: a plain menu (it replaces the one before), or a
    // window of grouped columns.
    void ShowValueMenu();
    // The action of the plain menu: the value steps to the chosen index; a negative
    // index (nothing chosen), or one no longer below the step count, changes nothing.
    void ValueMenuChoice(int32_t index);

    // The text entry the control opens: over the owner, with the caption, the text and
    // the character filter. The hook shows it and returns; confirmed hears the text the user
    // confirmed (nothing on Cancel).
    struct TextEntry
    {
        YControl* owner;
        YString caption;
        YString text;
        const YCharFilter::Interface* filter;
    };
    using TextEntryHook = void (*)(const TextEntry& entry,
                                   std::function<void(const YString& answer)> confirmed);
    // Installs the dialog the text entry runs (null: none, no entry opens).
    static void SetTextEntryHook(TextEntryHook hook) noexcept;

    // The window of grouped columns ShowValueMenu builds for the steps (modal results
    // 100 + step); owned by the caller.
    YWindow* CreateGroupedMenu(const std::vector<YContent>& contents,
                               const std::vector<YString>& texts);
    // The index of a position among count steps, halves going up (0 below 2 steps).
    static int32_t NearestStep(double position, int32_t count) noexcept;
    // The last plain value menu, or null.
    YPopupMenu* GetValueMenu() const noexcept { return m_valueMenu.get(); }
    // The first word of a text that begins with an ASCII letter, else empty.
    static YString MenuKey(const YString& text);
    // Whether the texts are offered as grouped columns: more than 19 steps and five
    // consecutive equal non-empty keys (case ignored).
    static bool IsGrouped(const std::vector<YString>& texts);

protected:
    // Shared input rules of the value controls (control coordinates, event modifiers).
    static constexpr uint8_t CtrlKey = 16;
    static constexpr uint8_t AltKey = 32;
    static constexpr uint8_t ShiftKey = 64;
    // Notches of a wheel delta: delta / 120 from one notch on, else its sign.
    static int32_t Notches(int64_t delta) noexcept;
    YPoint ToControl(const YControlEvent& event) const noexcept;
    bool ShiftEdit(const YControlEvent& event) const noexcept
    {
        return HasOption(EditAsText) && (event.modifiers & ShiftKey) != 0;
    }
    // Starts a relative drag at the point.
    void BeginRelativeDrag(YPoint at);
    // One move of a relative drag: speed steps per pixel up, the pointer held at the
    // press point (the press point follows it where it cannot be moved back).
    void DragRelative(YPoint at, int32_t speed, bool onMax);
    // A key press or release: Escape and Backspace restore the press position while
    // restore holds (their releases count while cancelRelease holds); Home, End and the
    // arrows as CommonKey. True when handled.
    bool HandleKey(const YControlEvent& event, bool restore, bool cancelRelease, bool onMax);
    // Home, End and the arrows on the target; true when the key is one of them.
    bool CommonKey(uint32_t key, bool onMax);
    // The target's position now (0 without the value).
    double FractionOf(bool onMax) const;

    YPoint m_pressPoint;
    double m_pressFraction = 0;

private:
    void ReplaceValue(YValue*& slot, Option ownBit, YValue* value, bool owns);
    void TextConfirmed(const YString& text, bool onMax);
    void ShowPlainMenu(const std::vector<YString>& texts);
    void ShowGroupedMenu(const std::vector<YContent>& contents, const std::vector<YString>& texts);

    YValue* m_value = nullptr;
    YValue* m_maxValue = nullptr;
    std::unique_ptr<YPopupMenu> m_valueMenu;
};
