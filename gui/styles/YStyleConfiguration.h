#pragma once

#include <cstdint>

#include "foundation/YEventParams.h"
#include "gui/controls/YWindow.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YXMLItem.h"

class YBaseStyle;
class YContent;
class YLayout;

// The window in which the user changes a style while it is in use: its four main colours
// (each change goes into the style's definition at once and every window of the style is
// brought up to date), presets of them, and in the full form whole definitions loaded from
// or saved to style resource files. OK keeps what is in effect; Cancel puts back the
// style's settings as they were when the window was built.
class YBaseStyleConfiguration : public YWindow
{
public:
    // The kind name of its presets.
    static constexpr const char* PresetKind = "ybasestyleconfiguration";
    // The file type and the file dialog of the definition commands.
    static constexpr const char* DefinitionDialogName = "BaseStyleLoadDialog";
    static constexpr const char* DefinitionExtensions = "yrf";

    // Builds the window over the parent (which may be null) and takes the style's settings
    // as the snapshot for Cancel. With windowOnly nothing more is made: a derived window
    // adds its own controls.
    YBaseStyleConfiguration(YControl* parent, YBaseStyle* style, bool windowOnly);
    ~YBaseStyleConfiguration() noexcept override;

    // Writes the style's four main colours into its definition, reads it again and brings
    // the style's windows up to date. Throws when the style has no resources.
    void ApplyMainColors();
    // The Cancel button: CancelWindow.
    void OnCancel(const YOnClickParams&);
    // While the window shows: the snapshot back into the style (when its style cannot be
    // loaded again, its colours and factors on the style in use), the definition read
    // again, the windows brought up to date; then the window closed with 2, whatever failed
    // (the failure goes to the debug log). Escape and the close button come here too.
    void CancelWindow() override;
    // The definition buttons: a style resource file chosen in the file dialog replaces the
    // style's resources, or the style's resources are written to one. Both return at once
    // and act once the file is chosen. A failure shows a fixed message; a failed save leaves
    // the file that was there untouched.
    void LoadDefinitionFile(const YOnClickParams&);
    void SaveDefinitionFile(const YOnClickParams&);
    void LoadDefinitionFrom(const YString& path);
    void SaveDefinitionTo(const YString& path);

    // Presets: "value0" ... "value3", the main colours in the colour text form.
    bool LoadPreset(YXMLItem& preset);
    bool StorePreset(YXMLItem& preset);
    // Four swatches of 24 x 24 style units side by side, in index order; a missing value
    // is opaque black.
    static bool CreatePresetIcon(YObject* control, YXMLItem& preset, YContent& content);

    // Some operation of the window changed the style (Cancel counts).
    bool IsChanged() const noexcept { return m_changed; }
    YBaseStyle* GetConfiguredStyle() const noexcept { return m_style; }
    YPresetManagerT<YBaseStyleConfiguration>& GetPresets() noexcept { return m_presets; }
    const YXMLItem& GetSavedSettings() const noexcept { return m_savedSettings; }

protected:
    // The preset manager set up and its bar put into the caption of the control.
    void SetUpPresets(YControl* barOwner);
    // The four label and colour button pairs into a 4-column grid on the parent.
    void AddColorRows(YControl* parent);
    // OK (modal value 1) and Cancel into the layout.
    void AddOkCancel(YLayout* layout);
    // The style's definition read again, changed set, the windows of the style updated.
    void ReloadDefinition();

    YBaseStyle* m_style;
    bool m_changed = false;
    YPresetManagerT<YBaseStyleConfiguration> m_presets;
    YXMLItem m_savedSettings;

private:
    void OnColorChange(const YOnNotifyParams&) { ApplyMainColors(); }
};

template <> struct YPresetTraits<YBaseStyleConfiguration>
{
    static bool Load(YBaseStyleConfiguration& window, YXMLItem& settings, YObject* control);
    static bool Store(YBaseStyleConfiguration& window, YXMLItem& preset, int32_t index,
                      YObject* parent, bool replacing);
    static YObject* Sender(YBaseStyleConfiguration& window, YPresetManagerBase& manager);
    // The content is a YContent.
    static bool MakeRow(YXMLItem& preset, void* content, YObject* control);
};
