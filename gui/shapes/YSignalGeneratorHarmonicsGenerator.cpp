/*
 * Builds a window that edits one generator's harmonic settings in place and, after a change, runs
 * the whole chain again through Regenerate: analysis, report, period image, waveform, then the
 * editor. Parameter controls, the position line, the seed button and a newly loaded file all meet
 * in that one method. The sample, its period and the report live in the generator, and the
 * window's graphs only point at them. Opening the window may reload a sample from its stored path,
 * but it does not regenerate anything.
 */
#include "gui/shapes/YSignalGeneratorHarmonicsGenerator.h"

#include <unistd.h>

#include <atomic>

#include "dsp/audiofiles/YAudioData.h"
#include "dsp/generator/YSignalGenerator.h"
#include "foundation/YException.h"
#include "foundation/YProcessRandomStates.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YValueControls.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/shapes/YSignalGeneratorEditor.h"
#include "gui/shapes/YSignalGeneratorEditorAdvanced.h"
#include "services/YFile.h"
#include "values/YValueUnits.h"

namespace
{
YString T(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

// Differs from the sample loader of the advanced window only in the dialog's title; the file types
// and the dialog name come from the shared function.
void AskForAudioFile(YControl* owner, std::function<void(const YString& path)> chosen)
{
    YAskForAudioFile(owner, T("Analyse audio file"), std::move(chosen));
}

// Separate from the advanced window's pointer of the same name, since each sits in its own file's
// unnamed namespace. Replacing one chooser leaves the other as it was.
std::atomic<YSignalGeneratorEditorHarmonicsGenerator::ChooseAudioFile> s_chooser{&AskForAudioFile};

// Only creates the panel; the caller must place it, either in a layout or as the window's client
// control.
YPanel* AddPanel(YControl* parent, const char* name, const char* caption, const char* help)
{
    auto* panel = new YPanel(parent, YString::FromLiteral(name), true);
    panel->SetControlType(YControlTypePanel);
    panel->SetCaption(T(caption), YCaptionTypeNormal);
    panel->SetHelp(T(help));
    return panel;
}

// A path from the host's state, a preset or the exchange may name a pipe or a device, whose
// reading would never end: only a regular file is read.
bool IsRegularFile(const YString& path)
{
    // The file is opened only to learn whether that is allowed, and the descriptor is closed at
    // once. The loader is later given the path, not this descriptor.
    const int descriptor = YFile::OpenRegularFile(path, false);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

// Both counts must be positive: data with 2 channels and a length of 0 counts as empty. The
// constructor uses this to decide whether there is anything to draw, and ReloadSample to decide
// whether loading is needed.
bool HoldsSamples(const YAudioData& data)
{
    return data.GetChannelCount() > 0 && data.GetLength() > 0;
}
} // namespace

// Returns the former pointer so that it can be restored. A null is accepted, and AnalyseAudioFile
// then does nothing.
YSignalGeneratorEditorHarmonicsGenerator::ChooseAudioFile
YSignalGeneratorEditorHarmonicsGenerator::SetAudioFileChooser(ChooseAudioFile chooser) noexcept
{
    return s_chooser.exchange(chooser);
}

// The generator and the editor are kept as references and the fields are bound by address, so both
// must outlive the window. The parameters are added in a fixed order that also sets their index in
// GetParameterControl: if every control is created, Harmonicity is 0, Sharpen is 4 and SampleRatio
// is 9.
YSignalGeneratorEditorHarmonicsGenerator::YSignalGeneratorEditorHarmonicsGenerator(
    YSignalGenerator& generator, YSignalGeneratorEditor& editor, int32_t kind)
    : YWindow(YString::FromLiteral("YSignalGeneratorHarmonicsGenerator")), m_generator(generator),
      m_editor(editor), m_kind(kind)
{
    CreateWindow(&editor, YString(), 1, YPoint{0, 0}, YSize{1, 1});
    // The axis counts in percent while the graphs below use a vertical range of -1 to 1, so a
    // sample of 0.5 belongs at the 50 mark. The two ranges have to be changed together.
    m_percentAxis.SetRange(-100, 100, 50);
    m_sampleImage.colorIndex = m_periodImage.colorIndex = 1;
    m_positionLine.colorIndex = 5;
    // The line works on the generator's field through this pointer, so Regenerate finds the
    // dragged position there without any copying.
    m_positionLine.value = &generator.SamplePosition;

    SetCaption(T("Harmonics generator"), YCaptionTypeNormal);
    SetHelp(T("<name>Harmonics generator</name> is a powerful tool, that can generate various "
              "harmonics-based timbres and even analyze a sample file and extract harmonics "
              "from it."));
    Flags().SetSaveSubControlState(false);
    const YCloseButtonRow buttons(this);

    auto* top = new YLayoutTop(this);
    YPanel* generatorPanel = AddPanel(
        this, "Generator", "Generator",
        "<name>Generator panel</name> contains parameters of the harmonics generator. By "
        "touching any of the parameters, the harmonics are changed, however only "
        "<reference>Random seed</reference> button changes the structure completely. Other "
        "parameters can be used to tweak the results.");
    top->AddControl(generatorPanel);
    AddParameter(
        generatorPanel, "Harmonicity", "Harmonicity", &generator.Harmonicity, -1, 1, 0.5,
        "<name>Harmonicity</name> controls the ratio between natural harmonics and those, which "
        "sound disharmonically (despite the title \"harmonics\"). Assuming 1st harmonic is the "
        "fundamental, 2nd harmonic is 1 octave above, 4th is 2 octaves above, both can be "
        "considered very natural. 3rd harmonic is a 1 octave and 5th above the fundamental, and "
        "is still pretty harmonic, but less than octaves. 5th harmonic is 2 octaves and major "
        "3rd above the fundamental. Such a tone may sound very disharmonic in minor scales for "
        "example. Higher harmonics are often very disharmonic and create a typical ringing "
        "timbres. <p>When harmonicity parameter is set to 100%, only octaves are allowed. By "
        "lowering the value more and more disharmonic harmonics are created and with 0% all "
        "frequencies are allowed. For values below 0% disharmonics are preferred, hence you can "
        "expect more ringing timbres.");
    AddParameter(generatorPanel, "Slope", "Slope", &generator.Slope, -1, 1, -0.5,
                 "<name>Slope</name> defines the amount of higher harmonics compared to lower "
                 "ones. When 0%, the higher harmonics have the same levels as lower ones. "
                 "Typically you use values below 0%, which attenuates the higher harmonics "
                 "making the resulting sound darker. Similarly values above 0% make the sound "
                 "brighter.");
    AddParameter(generatorPanel, "Fullness", "Fullness", &generator.Fullness, 0, 1, 0.5,
                 "<name>Fullness</name> controls the number of generated harmonics. With values "
                 "around 0% the resulting timbers will contain only a few harmonics making the "
                 "sound clear. Higher values increase number of harmonics making the timbre "
                 "rich.");
    AddParameter(generatorPanel, "FundamentalMinimum", "Fundamental minimum",
                 &generator.FundamentalMinimum, 0, 1, 0.75,
                 "<name>Fundamental minimum</name> controls the minimum level of the fundamental "
                 "(1st harmonic). Most sounds have the fundamental very strong as it carries the "
                 "pitch.");
    // The seed button is not a parameter: it is missing from m_controls, and its click reaches the
    // editor only through Regenerate, not through OnHarmonicsGeneratorChange.
    m_seedButton = new YButton(generatorPanel, YString::FromLiteral("NewSeed"),
                               YContent::FromText(T("Random seed"), 24));
    m_seedButton->SetHelp(T("<name>Random seed button</name> generates a new series of "
                            "harmonics. Pressing this button will create a whole new timbre."));
    m_seedButton->onButtonClick.AddHandler(this,
                                           &YSignalGeneratorEditorHarmonicsGenerator::NewSeed);
    (new YLayoutTop(generatorPanel))->AddControl(m_seedButton);

    // In the window's last layout, the top one, so that it stands under "Generator".
    YPanel* post = AddPanel(
        this, "PostProcessor", "Post-processor",
        "<name>Post-processor panel</name> contains parameters of the harmonics post-processor. "
        "The generator and sample analyzer first create a series of harmonics, the timbre. "
        "These harmonics are mixed depending on the <reference>Sample ratio</reference> "
        "parameter. After that the post-processor is engaged, which can further transform the "
        "harmonics in several ways.");
    top->AddControl(post);
    // This has to be a reference. The controls below keep the addresses of its fields, and with a
    // local copy they would edit settings the generator never sees and then dangle.
    YSignalGenerator::PostProcessSettings& p = generator.PostProcess;
    AddParameter(post, "Sharpen", "Sharpen", &p.Sharpen, -1, 1, 0,
                 "<name>Sharpen</name> is a sort of soft compression/expanding unit. Values "
                 "below 0% increase the level of silent harmonics, while values above 0% "
                 "increase their level.");
    AddParameter(post, "Noise", "Noise", &p.Noise, 0, 1, 0,
                 "<name>Noise</name> defines amount of noise added to the timbre. Noise can make "
                 "the results dirty providing much richer timbres.");
    AddParameter(post, "Clean", "Clean", &p.Clean, 0, 1, 0,
                 "<name>Clean</name> controls the threshold of a gate. It basically attenuates or "
                 "removes harmonics below this level making the output cleaner.");
    AddParameter(post, "Compress", "Compress", &p.Compress, 0, 1, 0,
                 "<name>Compress</name> smallers dynamic range of the harmonics by increasing "
                 "levels of the silent ones, but keeping levels of the loud ones.");
    AddParameter(post, "Harmonize", "Harmonize", &p.Harmonize, 0, 1, 0,
                 "<name>Harmonize</name> creates additional higher harmonics from existing ones. "
                 "This is especially useful to transform rich dirty disharmonic timbres into "
                 "similarly rich but more harmonic timbres.");

    YPanel* analyzer = AddPanel(
        this, "SampleAnalyzer", "Sample analyzer",
        "<name>Sample analyzer panel</name> contains paramters of the sample analyzer. If there "
        "is no sample loaded, the sample analyzer is turned off. Note that the samples are not "
        "stored with the plugin settings, only path to the target sample file is stored, so it "
        "can be used only on the same computer. However generated harmonics are not destroyed "
        "until you modify the settings somehow.");
    SetClientControl(analyzer);
    // The ratio starts with a default of 1, which according to its help text means the sample
    // analyzer alone; 0 would mean the generator alone.
    AddParameter(analyzer, "SampleRatio", "Sample ratio", &generator.SampleRatio, 0, 1, 1,
                 "<name>Sample ratio</name> controls the ratio between the harmonics generator "
                 "and the sample analyzer. When this is 0% the sample analyzer is disabled. When "
                 "this is 100% the harmonics generator is disabled.");
    m_fileButton =
        new YButton(analyzer, YString::FromLiteral("File"), YContent::FromText(T("Load file"), 24));
    m_fileButton->SetHelp(
        T("<name>Load file button</name> lets you select a sample file to analyzer."));
    m_fileButton->onButtonClick.AddHandler(
        this, &YSignalGeneratorEditorHarmonicsGenerator::AnalyseAudioFile);
    (new YLayoutTop(analyzer))->AddControl(m_fileButton);
    m_log = new YMultiLineEdit(analyzer, YString::FromLiteral("Log"), YString());
    m_log->SetControlType(YControlTypePanel);
    m_log->SetOption(YEdit::ReadOnlyOption, true);
    m_log->SetMinimalLines(2);
    m_log->SetLayoutRatio(YPoint{m_log->GetLayoutRatio().x, 0});
    // Shows the report the generator already holds, because no analysis runs while the window is
    // being built.
    m_log->SetText(generator.SampleInfo);
    (new YLayoutBottom(analyzer))->AddControl(m_log);
    auto* graphs = new YLayoutHorizontal(analyzer);

    m_sampleGraph = AddGraphEditor(
        analyzer, "Sample", "Sample",
        "<name>Sample graph</name> shows the analyzed sample and contains a position mark which "
        "shows the position in the sample which is analyzed and the harmonics are extracted "
        "from. You can drag this vertical line to specify this position.");
    // Dragging the line regenerates like a parameter change, but the line has no forward to the
    // editor's OnHarmonicsGeneratorChange.
    m_positionLine.onChange.AddHandler(this, &YSignalGeneratorEditorHarmonicsGenerator::Regenerate);
    m_sampleGraph->AddGraph(&m_positionLine, true);
    m_sampleGraph->AddGraph(&m_sampleImage, false);
    m_sampleGraph->yRange[0] = -1;
    m_sampleGraph->yRange[1] = 1;
    graphs->AddControl(m_sampleGraph);

    // Has to come before the test below, so that a sample just read from the stored path is drawn
    // as well.
    ReloadSample();
    // The image is given the address of the generator's own data, so the sample must stay where it
    // is as long as the image uses it.
    if (HoldsSamples(generator.Sample))
        m_sampleImage.SetAudioData(&generator.Sample, {});
    // The period is whatever the last analysis left in the generator; a sample reloaded above does
    // not change it.
    if (HoldsSamples(generator.SamplePeriod))
        m_periodImage.SetAudioData(&generator.SamplePeriod, {});

    m_periodGraph =
        AddGraphEditor(analyzer, "SamplePeriod", "Period",
                       "<name>Period graph</name> shows the image of one period of the analyzed "
                       "signal.");
    m_periodGraph->AddGraph(&m_periodImage, true);
    m_periodGraph->yRange[0] = -1;
    m_periodGraph->yRange[1] = 1;
    graphs->AddControl(m_periodGraph);
    RefreshWindow();
}

// The values, both images, the position line and the axis are members and are destroyed before the
// YWindow base. Deleting the controls here keeps them from outliving what they point at.
YSignalGeneratorEditorHarmonicsGenerator::~YSignalGeneratorEditorHarmonicsGenerator()
{
    // The controls point at the values and the graph editors at the graphs.
    DeleteContents(0);
}

// Binds one generator field to a control of the kind chosen for the window and connects its
// changes. The field is edited in place, and the range is given as fractions, so -1 to 1 reads as
// -100% to 100%.
YControl* YSignalGeneratorEditorHarmonicsGenerator::AddParameter(YControl* panel, const char* name,
                                                                 const char* label, double* field,
                                                                 double minimum, double maximum,
                                                                 double defaultValue,
                                                                 const char* help)
{
    auto* value = new YValuePercents(YValuePercents::Reference::Bind(*field), minimum, maximum);
    // Ownership is taken before the control is created, so the value is kept and later freed even
    // when no control comes back.
    m_values.emplace_back(value);
    YControl* control = YAddValueControl(panel, m_kind, YContent::FromText(T(label), 24),
                                         YString::FromAnsi(name), value, false);
    // A parameter without a control is left out of m_controls, so GetParameterCount drops by one
    // and the following parameters move down one index.
    if (control == nullptr)
        return nullptr;
    value->SetDefaultValue(defaultValue);
    control->SetHelp(T(help));
    // Connected only after the default and the help are set. Regenerate uses m_log and
    // m_periodGraph, which are still null while the constructor adds the parameters, so it must
    // not run during this setup.
    control->onChange.AddHandler(this, &YSignalGeneratorEditorHarmonicsGenerator::Regenerate);
    // The editor's event hears parameter changes only from here; Regenerate itself does not raise
    // it.
    control->onChange.ForwardTo(m_editor.OnHarmonicsGeneratorChange);
    m_controls.push_back(control);
    return control;
}

YGraphEditor* YSignalGeneratorEditorHarmonicsGenerator::AddGraphEditor(YControl* parent,
                                                                       const char* name,
                                                                       const char* caption,
                                                                       const char* help)
{
    auto* editor = new YGraphEditor(parent, YString::FromLiteral(name));
    editor->SetCaption(T(caption), YCaptionTypeSmall);
    editor->SetMinimalClientSize(YSize{250, 150});
    // Both graph editors share this one axis object, so changing its range changes the labels of
    // both.
    editor->leftRenderer = &m_percentAxis;
    editor->SetOption(YGraphEditor::BottomLabels | YGraphEditor::AxisLines, false);
    editor->SetHelp(T(help));
    return editor;
}

void YSignalGeneratorEditorHarmonicsGenerator::ReloadSample()
{
    // The tests run from left to right: samples already held are never replaced, an empty path is
    // not tried, and the file is opened only when both earlier tests let it through.
    if (HoldsSamples(m_generator.Sample) || m_generator.SampleFilePath.IsEmpty() ||
        !IsRegularFile(m_generator.SampleFilePath))
        return;
    try
    {
        // Loads straight into the generator, with no local in between, because this point is
        // reached only when there are no samples to lose.
        m_generator.Sample.LoadFromFile(m_generator.SampleFilePath);
    }
    catch (const YException&)
    {
        // The window opens with an empty sample.
    }
}

// The parameter is not used, which is why NewSeed and AnalyseAudioFileFrom can pass an empty one.
// It needs the log and the period graph to exist, so it can run only once the constructor has
// built them.
void YSignalGeneratorEditorHarmonicsGenerator::Regenerate(const YOnNotifyParams&)
{
    // Has to come first: the report and the period read by the next lines are its results, and
    // Update then builds the waveform from the new harmonics.
    m_generator.AnalyzeSample();
    m_log->SetText(m_generator.SampleInfo);
    // Handed over again after each analysis, because the period behind the pointer has just been
    // recomputed and may have another length.
    m_periodImage.SetAudioData(&m_generator.SamplePeriod, {});
    m_periodGraph->Invalidate();
    m_generator.Update();
    m_editor.Invalidate();
    // Posted last, so whoever hears of the change finds the harmonics and the waveform already up
    // to date.
    m_editor.PostChange();
}

void YSignalGeneratorEditorHarmonicsGenerator::NewSeed(const YOnClickParams&)
{
    // Only the seed changes; all parameters keep their values, so the new timbre follows the same
    // settings.
    m_generator.Seed = YProcessRandomStates::NextSeed();
    Regenerate(YOnNotifyParams{});
}

void YSignalGeneratorEditorHarmonicsGenerator::AnalyseAudioFile(const YOnClickParams&)
{
    // One read serves both the test and the call, so a chooser replaced in between cannot turn the
    // call into one through null.
    const ChooseAudioFile chooser = s_chooser.load();
    if (chooser == nullptr)
        return;
    // The dialog runs over this window: the path reaches only a window that is still there.
    chooser(this, [this, alive = GetLivenessToken()](const YString& path)
            {
                // The answer may come after the window has closed, and this is then a dangling
                // pointer, so the token is asked first.
                if (alive.IsAlive())
                    AnalyseAudioFileFrom(path);
            });
}

void YSignalGeneratorEditorHarmonicsGenerator::AnalyseAudioFileFrom(const YString& path)
{
    try
    {
        // Read aside first: a failed load keeps the sample and the path as they were.
        YAudioData sample;
        sample.LoadFromFile(path);
        m_generator.Sample = sample;
        // Stored together with the sample, so the path names the file the samples came from.
        // ReloadSample uses it when a window is opened while the generator holds no samples.
        m_generator.SampleFilePath = path;
        // The data behind the image has been replaced, so it is set again and the graph redrawn
        // here; Regenerate refreshes only the period graph.
        m_sampleImage.SetAudioData(&m_generator.Sample, {});
        m_sampleGraph->Invalidate();
        // Runs after the sample and the path are in place, since the analysis works on the
        // generator's own sample.
        Regenerate(YOnNotifyParams{});
    }
    catch (const YException& e)
    {
        YMessageDialogWindow::ShowError(YContent::FromText(e.GetMessage(), 24), this, YString());
    }
}
