#pragma once

#include <cstdint>
#include <memory>

#include "dsp/generator/YSignalGenerator.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "gui/controls/YControl.h"
#include "gui/graphs/YBarGraphAxes.h"
#include "gui/images/YAlphaMask.h"
#include "gui/shapes/YRetiredWindows.h"
#include "gui/shapes/YSignalGeneratorEditorAdvanced.h"
#include "gui/shapes/YSignalGeneratorHarmonicsGenerator.h"
#include "gui/shapes/YSignalGeneratorViewer.h"
#include "gui/shapes/YStepSequencerEditor.h"
#include "values/YValueNumber.h"
#include "values/YValueStep.h"
#include "values/YValueUnits.h"

class YBitmap;
class YButton;
class YContainer;
class YContentImage;
class YGraphEditor;
class YMenu;
class YTracker;

// The editor of a signal generator: a shape page (main shape, custom-shape depth, step
// depth, smoothness, the waveform viewer with its phase drag and signal type menu, the
// step-sequencer window) and a harmonics page (count, randomize, the level and phase bars),
// switched by two mode buttons, with a button that turns the shape into harmonics. Its
// events tell the plug-in's automation which part of the generator the user changed; the
// step events are those of the step-sequencer owner it hands to its window. Window
// descriptions build it as "signalgeneratoreditor".
class YSignalGeneratorEditor : public YControl, public YStepSequencerOwner
{
public:
    static constexpr int32_t ShapeCount = 16;
    // The tags of the signal type menu beyond the shapes.
    static constexpr int32_t PresetsTag = 100;
    static constexpr int32_t RandomizeTag = 101;

    // controlKind: 0 and 1 trackers, 2 value buttons for the shape page's values;
    // layoutOption chooses its three-column (0) or five-column grid.
    YSignalGeneratorEditor(YControl* parent, const YString& name,
                           const YSignalGeneratorHolder& holder = YSignalGeneratorHolder(),
                           int32_t controlKind = 0, int32_t layoutOption = 0);
    ~YSignalGeneratorEditor() override;

    // The control's attributes, then "type": one of the basic shapes' names, in any case.
    void LoadFromXml(YXMLItem& element) override;
    void UpdateVisibleRect() override;
    void Actualise() override;
    void GetHelpInfo(YXMLItem& description) override;
    bool HasBuiltInHelp() override { return true; }
    // The generator's settings under the state's "value".
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;
    // Deletes the replaced windows whose own dialogs have returned meanwhile.
    void OnTimer() override;

    // The handlers of the editor's controls and windows.
    void UpdateMode();
    void OnModeButton(const YOnNotifyParams& change);
    void OnConvertToHarmonics(const YOnClickParams& click);
    void OnPresetLoaded(const YOnNotifyParams& change);
    void ApplyControls(const YOnNotifyParams& change);
    void OnGraphChange();
    void OnCountChange(const YOnNotifyParams& change);
    void OnRandomize(const YOnClickParams& click);
    void OnShapeHarmonicChange(const YOnNotifyParams& change);
    void OnEditStepSequencer(const YOnClickParams& click);
    // The custom shape in a modal envelope window; the generator is recomputed after it
    // whatever its result.
    void OnEditCustomShape(const YOnClickParams& click);
    void OpenAdvancedEditor(const YOnClickParams& click);
    // The "Generator" button: the harmonics generator window, replacing one opened before.
    void OpenHarmonicsGenerator(const YOnClickParams& click);
    // The signal type menu over the viewer, and the action of its entries by tag.
    void ShowSignalTypeMenu(const YOnClickParams& click);
    void OnSignalTypeMenu(int32_t tag);

    YSignalGenerator& GetGenerator() const noexcept { return *generator; }
    int32_t GetLayoutFlag() const noexcept { return layoutFlag; }
    YContainer* GetShapePanel() const noexcept { return shapePanel; }
    YContainer* GetHarmonicsPanel() const noexcept { return harmonicsPanel; }
    YButton* GetModeButton(int32_t mode) const noexcept
    {
        return mode == 0 ? shapeButton : harmonicsButton;
    }
    YButton* GetConvertButton() const noexcept { return convertButton; }
    YControl* GetShapeControl() const noexcept { return shapeControl; }
    YControl* GetEnvelopeDepthControl() const noexcept { return envelopeDepthControl; }
    YControl* GetStepDepthControl() const noexcept { return stepDepthControl; }
    YControl* GetSmoothnessControl() const noexcept { return smoothnessControl; }
    YSignalGeneratorViewer* GetViewer() const noexcept { return viewer; }
    YTracker* GetCountTracker() const noexcept { return countTracker; }
    YHarmonicsGraphs& GetHarmonics() noexcept { return harmonics; }
    const YAlphaMask& GetModeIcon(int32_t mode) const noexcept { return modeIcons[mode & 1]; }
    YStepSequencerEditor* GetStepSequencerWindow() const noexcept
    {
        return stepSequencerWindow.Get();
    }
    YSignalGeneratorEditorAdvanced* GetAdvancedWindow() const noexcept
    {
        return advancedWindow.Get();
    }
    YSignalGeneratorEditorHarmonicsGenerator* GetHarmonicsGeneratorWindow() const noexcept
    {
        return harmonicsGeneratorWindow.Get();
    }
    int32_t GetControlKind() const noexcept { return controlKind; }
    YMenu* GetSignalTypeMenu() const noexcept { return signalTypeMenu.get(); }
    const YBitmap* GetShapePreview(int32_t shape) const noexcept
    {
        return shape >= 0 && shape < ShapeCount ? shapePreviews[shape].get() : nullptr;
    }
    YRetiredWindows& GetRetiredWindows() noexcept { return retiredWindows; }

    // The events of the automation adapters (the step events are the owner's).
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnParametersChange;
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnViewerPhaseChange;
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnTransformationsChange;
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnCustomShapeChange;
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnHarmonicsGeneratorChange;
    YEvent<YOnItemParams<int>, YHandlerNoAdditionals> OnShapeHarmonicLevelChange;
    YEvent<YOnItemParams<int>, YHandlerNoAdditionals> OnShapeHarmonicPhaseChange;
    YEvent<YOnItemParams<int>, YHandlerNoAdditionals> OnHarmonicMagnitudeChange;
    YEvent<YOnItemParams<int>, YHandlerNoAdditionals> OnHarmonicPhaseChange;

private:
    using ShapeValue =
        YValueUnitT<YValueStepDouble, YFormatSignalGeneratorShape, YParseSignalGeneratorShape>;
    using CountValue = YValueNumber<int, int, 1, 0>;

    void BuildModeButtons();
    void BuildShapePage();
    void BuildHarmonicsPage();
    YGraphEditor* AddHarmonicsEditor(const char* name, const char* help, YHarmonicsBarGraph& graph,
                                     float* values);
    void OnShapeControlChange(const YOnNotifyParams& change);
    void OnViewerPhase(const YOnNotifyParams& change);
    void OnMagnitudeBar(const YOnItemParams<int>& change);
    void OnPhaseBar(const YOnItemParams<int>& change);
    void OnSignalTypeItem(const YOnNotifyParams& closed);
    void OnRandomizeClick(const YOnClickParams& click);
    void UpdateHarmonicsAxis();
    void DrawShapePreview(YBitmap& bitmap, int32_t shape);

    int32_t controlKind;
    int32_t layoutFlag = 0;
    YContainer* shapePanel = nullptr;
    YContainer* harmonicsPanel = nullptr;
    YButton* shapeButton = nullptr;
    YButton* harmonicsButton = nullptr;
    YButton* convertButton = nullptr;
    YAlphaMask modeIcons[2];
    std::unique_ptr<YContentImage> modeImages[2];
    std::unique_ptr<YBitmap> shapePreviews[ShapeCount];
    std::unique_ptr<YContentImage> previewImages[ShapeCount];
    YRetiredWindows retiredWindows;
    YOwnedWindowSlot<YSignalGeneratorEditorAdvanced> advancedWindow{retiredWindows};
    YOwnedWindowSlot<YStepSequencerEditor> stepSequencerWindow{retiredWindows};
    YOwnedWindowSlot<YSignalGeneratorEditorHarmonicsGenerator> harmonicsGeneratorWindow{
        retiredWindows};
    YSignalGenerator embeddedGenerator;
    YSignalGenerator* generator;
    YControl* shapeControl = nullptr;
    YControl* envelopeDepthControl = nullptr;
    YControl* stepDepthControl = nullptr;
    YControl* smoothnessControl = nullptr;
    YSignalGeneratorViewer* viewer = nullptr;
    YTracker* countTracker = nullptr;
    // Bound to the generator's settings, so that the controls read and write them in place.
    std::unique_ptr<ShapeValue> shapeValue;
    std::unique_ptr<YValuePercents> envelopeDepthValue, stepDepthValue, smoothnessValue;
    std::unique_ptr<CountValue> countValue;
    YHarmonicsGraphs harmonics;
    std::unique_ptr<YMenu> signalTypeMenu;
};
