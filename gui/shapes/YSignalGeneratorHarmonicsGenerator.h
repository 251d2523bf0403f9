#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/YEventParams.h"
#include "gui/controls/YWindow.h"
#include "gui/graphs/YAudioImageGraph.h"
#include "gui/graphs/YAxisRenderer.h"
#include "gui/graphs/YLineGraph.h"
#include "gui/layouts/YButtonRows.h"

class YButton;
class YGraphEditor;
class YMultiLineEdit;
class YSignalGenerator;
class YSignalGeneratorEditor;
class YValue;

// The "Harmonics generator" window of a signal generator: the random-timbre generator's
// settings and its seed, the post-processor, and the sample analyzer with the analysed
// sample, its analysis position (a line dragged in the "Sample" graph), the detected period
// and the analysis report. It edits the generator in place and recomputes the harmonics and
// the waveform after every change; the editor's harmonics-generator event follows each
// parameter's change. Modeless; the editor keeps at most one.
class YSignalGeneratorEditorHarmonicsGenerator : public YWindow
{
public:
    // kind: 0 trackers, 1 knobs, 2 value buttons.
    YSignalGeneratorEditorHarmonicsGenerator(YSignalGenerator& generator,
                                             YSignalGeneratorEditor& editor, int32_t kind);
    ~YSignalGeneratorEditorHarmonicsGenerator() override;

    // Recomputes the harmonics, the report and the period from the settings, then the
    // waveform, and tells the editor.
    void Regenerate(const YOnNotifyParams& change);
    // A new "Seed" from the process-wide seed sequence, then Regenerate.
    void NewSeed(const YOnClickParams& click);
    // Asks for an audio file, analyses it and keeps its path; a failure is shown in the
    // error box and keeps the previous path.
    void AnalyseAudioFile(const YOnClickParams& click);
    void AnalyseAudioFileFrom(const YString& path);

    // Who asks the user for the file over the window and returns at once: chosen hears the
    // path once the user chose one, nothing when cancelled. The file dialog unless replaced;
    // returns the chooser replaced.
    using ChooseAudioFile = void (*)(YControl* owner,
                                     std::function<void(const YString& path)> chosen);
    static ChooseAudioFile SetAudioFileChooser(ChooseAudioFile chooser) noexcept;

    YControl* GetParameterControl(int32_t index) const noexcept
    {
        return index >= 0 && index < static_cast<int32_t>(m_controls.size()) ? m_controls[index]
                                                                             : nullptr;
    }
    int32_t GetParameterCount() const noexcept { return static_cast<int32_t>(m_controls.size()); }
    YGraphEditor* GetSampleGraph() const noexcept { return m_sampleGraph; }
    YGraphEditor* GetPeriodGraph() const noexcept { return m_periodGraph; }
    YMultiLineEdit* GetLog() const noexcept { return m_log; }
    YButton* GetSeedButton() const noexcept { return m_seedButton; }
    YButton* GetFileButton() const noexcept { return m_fileButton; }
    YAudioImageGraph& GetSampleImage() noexcept { return m_sampleImage; }
    YAudioImageGraph& GetPeriodImage() noexcept { return m_periodImage; }
    YLineGraphVertical<YGraphWithRangesBase<0, 1, 0, 1>>& GetPositionLine() noexcept
    {
        return m_positionLine;
    }

private:
    YControl* AddParameter(YControl* panel, const char* name, const char* label, double* field,
                           double minimum, double maximum, double defaultValue, const char* help);
    YGraphEditor* AddGraphEditor(YControl* parent, const char* name, const char* caption,
                                 const char* help);
    // The reload at opening: only a regular file, and any failure silent.
    void ReloadSample();

    YSignalGenerator& m_generator;
    YSignalGeneratorEditor& m_editor;
    int32_t m_kind;
    YAudioImageGraph m_sampleImage;
    YAudioImageGraph m_periodImage;
    YLineGraphVertical<YGraphWithRangesBase<0, 1, 0, 1>> m_positionLine;
    YAxisRendererPercents m_percentAxis;
    std::vector<std::unique_ptr<YValue>> m_values;
    std::vector<YControl*> m_controls;
    YGraphEditor* m_sampleGraph = nullptr;
    YGraphEditor* m_periodGraph = nullptr;
    YMultiLineEdit* m_log = nullptr;
    YButton* m_seedButton = nullptr;
    YButton* m_fileButton = nullptr;
};
