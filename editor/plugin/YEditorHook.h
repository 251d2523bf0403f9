#pragma once

#include "plugin/YPluginEditorHook.h"

class YAudioEffectPluginToAudioPluginAdapter;
class YControl;

// The GUI's side of the plug-in layer's editor hook: error windows, repaints, and the plug-in
// object's editor window (created, filled, sized and deleted here).
class YEditorHook : public YPluginEditorHook
{
public:
    void InvalidateDisplay(YObject* display) override;
    // The equalizer's contents shown by the control follow its bands.
    void UpdateModelControls(YObject* modelControl) override;
    void CreateEffectEditorContents(YObject* effect, void* place) override;
    void ShowError(YObject* parent, const YString& text) override;
    void OpenControllerEditor(YObject* plugin, YObject* parent, int32_t controller,
                              bool learn) override;
    void RepaintControllerEditor(YObject* window) override;
    void UpdateMultiParameterControls(YAudioPlugin& plugin, int32_t index) override;
    void ActualiseMultiParameterEditors(YAudioPlugin& plugin) override;
    void ShowActivePresets(YAudioPlugin& plugin, bool selector) override;
    bool InitializeWindows() override;
    YObject* CreateEditorWindow(YAudioPlugin& plugin) override;
    void CreateEditorContents(YAudioPlugin& plugin) override;
    void DestroyEditorContents(YAudioPlugin& plugin) override;
    void ClearEditorWindow(YObject* window) override;
    void FinishEditorRebuild(YObject* window) override;
    void ApplyEditorSize(YObject* window, YSize defaultSize, YSize storedSize) override;
    void ResizeEditorWindow(YObject* window, YSize size) override;
    void UpdateEditorDisplay(YObject* window) override;
    bool GetEditorSize(YObject* window, YSize& size) override;
    bool GetWorkAreaWidth(int32_t& width) override;
    void DeleteEditorWindow(YObject* window) override;
};

// Installs the module's one editor hook; nothing when it is installed already.
void YInstallEditorHook();

// The effect adapter's editor inside its editor window: the caption bar (the preset bar,
// whatever the active-presets view adds, "Bypass", "Panic") and the containers of the user
// controls, the parameter panel and the multiparameters. An exception is logged and leaves
// the editor as far as it was built.
void YCreateAdapterEditor(YAudioEffectPluginToAudioPluginAdapter& adapter);
// Builds the caption bar; the control the rest of the editor is built in.
YControl* YCreateAdapterCaptionBar(YAudioEffectPluginToAudioPluginAdapter& adapter);
// Rebuilds the panel for no plug-in, so that it lets go of its controls.
void YDestroyAdapterEditor(YAudioEffectPluginToAudioPluginAdapter& adapter);

// Logs the exception being handled (call it inside a catch block) as the editor's GUI
// entries do: "SYSTEM EXCEPTION! " with its message, under the entry's name.
void YLogEditorException(const char* where) noexcept;

// The text of the Panic button's description.
extern const char* const YPanicDescription;
