#pragma once

#include <memory>
#include <vector>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YWindow.h"

class YPanel;
class YSignalGenerator;
class YSignalGeneratorEditor;
class YTracker;
class YValue;

// The "Advanced settings" window of a signal generator: the custom sample and its depth, the
// shape operations (phase, skew, full skew, halve) and the seven added harmonics with their
// phases. Its controls write the generator's fields in place; every change reaches the
// window's change notification (the editor recomputes the generator), the operations also
// the editor's transformation event, and the harmonic trackers, tagged 2 (k - 2) for the
// level of harmonic k and one more for its phase, reach OnHarmonicChange instead. There is
// no Cancel: the window keeps no copy.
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

    // Who asks the user for the custom sample's audio file (the file dialog), over the
    // window: the chosen path, or false when cancelled. Null: nobody can be asked.
    using ChooseAudioFile = bool (*)(YControl* owner, YString& path);
    static ChooseAudioFile SetAudioFileChooser(ChooseAudioFile chooser) noexcept;

    YTracker* GetDepthTracker() const noexcept { return m_depth; }
    YPanel* GetCustomSamplePanel() const noexcept { return m_customSample; }

    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnHarmonicChange;

private:
    YTracker* AddTracker(YControl* panel, const char* name, const YString& label, YValue* value);

    YSignalGenerator& m_generator;
    YPanel* m_customSample = nullptr;
    YTracker* m_depth = nullptr;
    std::vector<std::unique_ptr<YValue>> m_values;
};
