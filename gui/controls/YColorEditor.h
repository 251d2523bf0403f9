#pragma once

#include <cstdint>
#include <memory>

#include "foundation/YColor.h"
#include "foundation/YContent.h"
#include "foundation/YList.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YColorControls.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YValueHolder.h"
#include "presets/model/YPresetManagerT.h"
#include "values/YValueNumber.h"

class YEdit;
class YTracker;
class YColorEditor;

// Colour presets hold the colour text under "value".
template <> struct YPresetTraits<YColorEditor>
{
    static bool Load(YColorEditor& editor, YXMLItem& settings, YObject* control);
    static bool Store(YColorEditor& editor, YXMLItem& preset, int32_t index, YObject* parent,
                      bool replacing);
    static YObject* Sender(YColorEditor& editor, YPresetManagerBase& manager);
    // The content is a YContent. The row is the manager's editor's, whoever lists it (the
    // preset window passes itself as the control).
    static bool MakeRow(YColorEditor& editor, YXMLItem& preset, void* content, YObject* control);
};

// The panel in which the user picks one colour: trackers for red, green, blue and alpha
// and for hue, saturation and value, the colour field, a palette of sixteen colours, the
// field's mode boxes, a hex edit of the colour text, "copy" and "paste" caption buttons
// (the clipboard format "KorvantaColor") and colour presets (key "ycolor"). Every change
// the user makes goes through SetColor and ends with the editor's change notification.
class YColorEditor : public YPanel
{
public:
    // Where each mode box carries its mode number.
    static constexpr uint32_t ModeTag = 0;
    // The largest clipboard document a paste reads; more is no colour.
    static constexpr int32_t MaxClipboardBytes = 64 * 1024;

    // The colour is the editor's own or the caller's variable; the editor shows none of it
    // until the owner calls SetColor.
    YColorEditor(YControl* parent, const YString& name,
                 const YValueHolder<YColor>& colour = YValueHolder<YColor>());
    ~YColorEditor() override;

    // The panel's attributes and sub-elements, then "color" (no change notification).
    void LoadFromXml(YXMLItem& element) override;
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    // Fills the inner rectangle with the colour.
    void Paint(YDrawer& drawer) override;
    // The colour under "color", read back only with SaveSubControlState; the field then
    // takes the mode of the checked mode box.
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;

    // Takes the holder as the edited colour and brings channels, hue, saturation and
    // value (black keeps hue and saturation, grey keeps the hue), the trackers, the field
    // (when asked) and the hex text in line with it.
    void SetColor(const YValueHolder<YColor>& colour, bool updateField = true);
    // The colour of the four channel values.
    YColor GetColor() const;
    int32_t GetHue() const noexcept { return m_components[0]; }
    int32_t GetSaturation() const noexcept { return m_components[1]; }
    int32_t GetValue() const noexcept { return m_components[2]; }

    YColorEditorField* GetField() const noexcept { return m_field; }
    YEdit* GetHexEdit() const noexcept { return m_hexEdit; }
    const YList<YTracker*>& GetTrackers() const noexcept { return m_trackers; }
    const YCheckBoxGroup& GetModeBoxes() const noexcept { return m_modeBoxes; }
    YPresetManagerT<YColorEditor>& GetPresets() noexcept { return m_presets; }

    // The sixteen palette colours, opaque.
    static const YColor (&Palette())[16];

    // The handlers of the editor's controls.
    void OnChannelChanged(const YOnNotifyParams& change);
    void OnHSVChanged(const YOnNotifyParams& change);
    void OnPaletteButton(const YOnClickParams& click);
    void OnFieldChanged(const YOnNotifyParams& change);
    void OnFieldModeChanged(const YOnNotifyParams& change);
    void OnHexChanged(const YOnNotifyParams& change);
    void OnCopy(const YCaptionButtonClickParams& click);
    void OnPaste(const YCaptionButtonClickParams& click);
    // The colour onto the clipboard, and back; a clipboard without a colour changes
    // nothing (false).
    void CopyToClipboard();
    bool PasteFromClipboard();

    // The preset's "value" becomes the colour (no change notification).
    bool LoadPreset(YXMLItem& preset);
    // The content shows the preset's colour as a 48 x 24 picture.
    bool MakePresetItemContent(YXMLItem& preset, YContent& content);

private:
    using Number = YValueNumber<int, int, 1, 0>;

    // The field's mode from the checked mode box; renders the field again.
    void ApplyCheckedMode();

    int m_channels[4] = {255, 255, 255, 255};
    int m_components[3] = {255, 255, 255};
    std::unique_ptr<Number> m_channelValues[4];
    std::unique_ptr<Number> m_componentValues[3];
    YValueHolder<YColor> m_colour;
    YColorEditorField* m_field = nullptr;
    YCheckBoxGroup m_modeBoxes;
    YList<YTracker*> m_trackers;
    YEdit* m_hexEdit = nullptr;
    YPresetManagerT<YColorEditor> m_presets;
};
