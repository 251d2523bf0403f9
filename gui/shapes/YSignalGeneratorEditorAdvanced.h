#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YWindow.h"

class YEnvelopeEditorControl;
class YPanel;
class YSignalGenerator;
class YSignalGeneratorEditor;
class YTracker;
class YValue;

// The file dialog over the owner for opening one of the readable audio files, under the
// title; returns at once and chosen hears the path once the user chose one.
void YAskForAudioFile(YControl* owner, const YString& title,
                      std::function<void(const YString& path)> chosen);

// The "Advanced settings" window of a signal generator: the custom sample and its depth, the
// shape operations (phase, skew, full skew, halve), the seven added harmonics with their
// phases and the shape and amplitude transformation envelopes with their on/off buttons. Its
// controls write the generator's fields in place; every change reaches the window's change
// notification (the editor recomputes the generator), the operations also the editor's
// transformation event, and the harmonic trackers, tagged 2 (k - 2) for the level of harmonic k and
// one more for its phase, reach OnHarmonicChange instead. There is no Cancel: the window keeps no
// copy.
class YSignalGeneratorEditorAdvanced : public YWindow
{
public:
    YSignalGeneratorEditorAdvanced(YSignalGenerator& generator, YSignalGeneratorEditor& editor);
    ~YSignalGeneratorEditorAdvanced() override;

    // Asks for an audio file and loads it as the custom sample; nothing without a chooser.
    void LoadCustomSample(const YCaptionButtonClickParams& click);
    // Loads the file's first channel as the custom sample, recomputes the generator, enables
    // the depth and posts the change; a failure is shown in the error box and leaves the
    // generator's custom sample as it was.
    void LoadCustomSampleFrom(const YString& path);

    // Who asks the user for the custom sample's audio file over the window and returns at
    // once: chosen hears the path once the user chose one, nothing when cancelled. The file
    // dialog unless replaced; null: nobody can be asked. Returns the chooser replaced.
    using ChooseAudioFile = void (*)(YControl* owner,
                                     std::function<void(const YString& path)> chosen);
    static ChooseAudioFile SetAudioFileChooser(ChooseAudioFile chooser) noexcept;

    // The transformation graphs are enabled exactly while their generator flags are set; their
    // "Enabled" buttons stay usable.
    void UpdateTransformStates();
    void OnEnabledClick(const YCaptionButtonClickParams& click);

    YTracker* GetDepthTracker() const noexcept { return m_depth; }
    // 0 the shape transformation, 1 the amplitude transformation.
    YEnvelopeEditorControl* GetTransform(int32_t index) const noexcept
    {
        return m_transforms[index & 1];
    }
    YCaptionButton* GetEnabledButton(int32_t index) const noexcept
    {
        return m_enabledButtons[index & 1];
    }
    YPanel* GetCustomSamplePanel() const noexcept { return m_customSample; }

    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnHarmonicChange;

private:
    YTracker* AddTracker(YControl* panel, const char* name, const YString& label, YValue* value);

    YSignalGenerator& m_generator;
    YPanel* m_customSample = nullptr;
    YTracker* m_depth = nullptr;
    YEnvelopeEditorControl* m_transforms[2] = {};
    YCaptionButton* m_enabledButtons[2] = {};
    // The buttons' states, mirrored into the generator's byte flags by their clicks.
    bool m_enabledStates[2] = {};
    std::vector<std::unique_ptr<YValue>> m_values;
};
