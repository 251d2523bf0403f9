/*
 * Builds a window whose trackers and envelope graphs are bound directly to the fields of one
 * generator, so moving a control edits the generator with no copy in between. The constructor does
 * the wiring and decides which event each control's change is forwarded to. The on/off buttons and
 * the sample loader go through handlers instead, which write the generator, refresh the controls
 * and post the change. The file chooser is one atomic function pointer shared by all these
 * windows, and its answer passes a liveness check before it touches the window.
 */
#include "gui/shapes/YSignalGeneratorEditorAdvanced.h"

#include <atomic>
#include <string>

#include "dsp/audiofiles/YAudioData.h"
#include "dsp/generator/YSignalGenerator.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YValueControls.h"
#include "gui/files/YFileDialog.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/shapes/YEnvelopeEditor.h"
#include "gui/shapes/YRetiredWindows.h"
#include "gui/shapes/YSignalGeneratorEditor.h"
#include "values/YValueUnits.h"

namespace
{
// Only text the user reads goes through here; control names such as "Depth" are passed
// untranslated, so they stay the same in every language.
YString T(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

void AskForAudioFile(YControl* owner, std::function<void(const YString& path)> chosen)
{
    YAskForAudioFile(owner, T("Load custom sample"), std::move(chosen));
}

std::atomic<YSignalGeneratorEditorAdvanced::ChooseAudioFile> s_chooser{&AskForAudioFile};

// A framed panel with a normal caption, stacked below the container's others.
YPanel* AddPanel(YControl* container, const char* name, const char* caption, const char* help)
{
    auto* panel = new YPanel(container, YString::FromLiteral(name), true);
    panel->SetControlType(YControlTypePanel);
    panel->SetCaption(T(caption), YCaptionTypeNormal);
    panel->SetHelp(T(help));
    (new YLayoutTop(container))->AddControl(panel);
    return panel;
}
} // namespace

// The default choosers of both windows end here and differ only in the title, so a change to the
// extension list or the dialog name affects both.
void YAskForAudioFile(YControl* owner, const YString& title,
                      std::function<void(const YString& path)> chosen)
{
    YFileDialog::Ask(owner, YString::FromLiteral("AudioFileAnalysis"), false, title,
                     T("Audio files"), YString::FromLiteral("wav;mp3;flac"), YString(),
                     std::move(chosen));
}

// The swap is one atomic step, and the returned pointer lets a caller put the previous chooser
// back later.
YSignalGeneratorEditorAdvanced::ChooseAudioFile
YSignalGeneratorEditorAdvanced::SetAudioFileChooser(ChooseAudioFile chooser) noexcept
{
    return s_chooser.exchange(chooser);
}

// The values, graphs and m_generator all refer to the generator's own fields, so the generator
// must outlive the window. Both transformation graphs have to exist before UpdateTransformStates
// runs at the end, because it dereferences m_transforms without a test.
YSignalGeneratorEditorAdvanced::YSignalGeneratorEditorAdvanced(YSignalGenerator& generator,
                                                               YSignalGeneratorEditor& editor)
    : YWindow(YString::FromLiteral("AdvancedShapeEditor")), m_generator(generator)
{
    CreateWindow(nullptr, T("Advanced settings"), 1, YPoint{0, 0}, YSize{1, 1});
    SetCaptionType(YCaptionTypeNormal);
    SetMinimalClientSize(YSize{300, GetMinimalClientSize().height});
    Flags().SetSaveSubControlState(false);

    const YOkCancelButtonRow buttons(this, false);
    auto* container = new YContainer(this, YString::FromLiteral("Container"), false);
    (new YLayoutTop(this))->AddControl(container);

    m_customSample = AddPanel(container, "CustomSample", "Custom sample",
                              "<name>Custom sample panel</name> contains paramters of the custom "
                              "sample you can load and mix with the other sources.");
    m_depth = AddTracker(
        m_customSample, "Depth", T("Depth"),
        new YValuePercents(YValuePercents::Reference::Bind(generator.CustomSampleDepth), 0, 1));
    m_depth->onChange.ForwardTo(onChange);
    // The panel's contents mean something only once a sample is there; its caption, with
    // the button that loads one, stays usable.
    m_customSample->Flags().SetEnablesChildren(generator.CustomSampleEnabled != 0);
    auto* load = new YCaptionButton(-1, false);
    load->name = YString::FromLiteral("Load");
    load->content = YContent::FromText(T("Load sample"), 24);
    load->description = T("Load sample");
    load->onClick.AddHandler(this, &YSignalGeneratorEditorAdvanced::LoadCustomSample);
    m_customSample->AddCaptionButton(load);

    YPanel* shape =
        AddPanel(container, "Shape", "Shape",
                 "<name>Shape panel</name> contains paramters modifying shape of the signal.");
    // Each row carries the address of a generator field, so the loop binds the tracker to the
    // field itself. Phase gets a value in degrees, the other three get percentages, and all four
    // run from -1 to 1.
    const struct
    {
        const char* name;
        const char* label;
        double* field;
        bool degrees;
    } operations[] = {{"Phase", "Phase", &generator.Phase, true},
                      {"Skew", "Skew", &generator.Skew, false},
                      {"FullSkew", "Full skew", &generator.FullSkew, false},
                      {"Halve", "Halve", &generator.Halve, false}};
    for (const auto& operation : operations)
    {
        // The cast gives both branches of the conditional the common type YValue*, which
        // AddTracker takes.
        YValue* value =
            operation.degrees
                ? static_cast<YValue*>(new YValueDegreesFrom01(
                      YValueDegreesFrom01::Reference::Bind(*operation.field), -1, 1))
                : new YValuePercents(YValuePercents::Reference::Bind(*operation.field), -1, 1);
        YTracker* tracker = AddTracker(shape, operation.name, T(operation.label), value);
        tracker->onChange.ForwardTo(onChange);
        tracker->onChange.ForwardTo(editor.OnTransformationsChange);
    }

    YPanel* harmonics = AddPanel(container, "Harmonics", "Harmonics",
                                 "<name>Harmonics panel</name> lets you add separate harmonics of "
                                 "the original signal.");
    auto* grid = new YLayoutGrid(harmonics, 3, 0);
    // Harmonic k sits at index k - 2, because the fundamental has no tracker here. So k = 2 uses
    // element 0 with tags 0 and 1, and k = 8 uses element 6 with tags 12 and 13. Both generator
    // arrays must hold at least seven elements.
    for (int32_t k = 2; k <= 8; ++k)
    {
        const std::string number = std::to_string(k);
        YTracker* level = AddTracker(
            harmonics, number.c_str(), YString::FromAnsi(number.c_str()),
            new YValuePercents(YValuePercents::Reference::Bind(generator.Harmonic[k - 2]), -1, 1));
        auto* phaseValue = new YValueDegreesFrom01(
            YValueDegreesFrom01::Reference::Bind(generator.HarmonicPhase[k - 2]), 0, 1);
        // The phase tracker has no label and bypasses AddTracker, so its default and its ownership
        // in m_values are set up here by hand.
        phaseValue->SetDefaultValue(0);
        m_values.emplace_back(phaseValue);
        auto* phase = new YTracker(harmonics, YString::FromAnsi((number + "phase").c_str()),
                                   phaseValue, false);
        phase->SetControlType(YControlTypeTracker);
        grid->AddControl(phase);
        level->SetProperty(0, 2 * (k - 2));
        phase->SetProperty(0, 2 * (k - 2) + 1);
        level->onChange.ForwardTo(OnHarmonicChange);
        phase->onChange.ForwardTo(OnHarmonicChange);
    }
    auto* transforms = new YLayoutHorizontal(this);
    // The envelope is held by address, but the enabled flag is a copy taken now and serves only to
    // give the button its starting state.
    const struct
    {
        const char* name;
        const char* caption;
        const char* help;
        YEnvelope* envelope;
        uint8_t enabled;
    } graphs[] = {
        {"Transform", "Shape transformation",
         "<name>Shape transformation graph</name> lets you perform arbitrary modification on the "
         "graph shape. Y axis represents position in the source signal attached to position in "
         "the target signal.",
         &generator.Transform, generator.TransformEnable},
        {"AmplitudeTransform", "Amplitude transformation",
         "<name>Amplitude transformation graph</name> lets you perform arbitrary modification on "
         "the graph amplitude. X axis represents original values, Y axis defines resulting "
         "values.",
         &generator.AmplitudeTransform, generator.AmplitudeTransformEnable},
    };
    for (int32_t i = 0; i < 2; ++i)
    {
        auto* graph = new YEnvelopeEditorControl(this, YString::FromLiteral(graphs[i].name),
                                                 graphs[i].envelope);
        graph->SetCaption(T(graphs[i].caption), YCaptionTypeSmall);
        graph->SetHelp(T(graphs[i].help));
        graph->onChange.ForwardTo(onChange);
        transforms->AddControl(graph);
        m_transforms[i] = graph;
        m_enabledStates[i] = graphs[i].enabled != 0;
        auto* enabled = new YCaptionButton(YStdIconEnable, true);
        enabled->name = YString::FromLiteral("Enabled");
        // The button works on this bool through its address, and OnEnabledClick reads the same
        // bool, so it relies on the state being already switched when the click arrives.
        enabled->boundState = &m_enabledStates[i];
        enabled->onClick.AddHandler(this, &YSignalGeneratorEditorAdvanced::OnEnabledClick);
        graph->AddCaptionButton(enabled);
        m_enabledButtons[i] = enabled;
    }
    UpdateTransformStates();
    RefreshWindow();
}

void YSignalGeneratorEditorAdvanced::UpdateTransformStates()
{
    // Reads the generator's flags and not m_enabledStates, so a caller has to write the flags
    // before calling this.
    const uint8_t flags[2] = {m_generator.TransformEnable, m_generator.AmplitudeTransformEnable};
    for (int32_t i = 0; i < 2; ++i)
    {
        // The graph greys, the control and its caption button stay usable.
        if (YControl* graph = m_transforms[i]->GetGraphEditor())
            graph->Enable(flags[i] != 0);
        m_transforms[i]->UpdateDisplay();
    }
}

void YSignalGeneratorEditorAdvanced::OnEnabledClick(const YCaptionButtonClickParams&)
{
    // One handler serves both buttons and copies both states, whichever was clicked. With states
    // {true, false}, a click on the second button gives {true, true}, so both flags become 1 and
    // the first is merely rewritten.
    m_generator.TransformEnable = m_enabledStates[0] ? 1 : 0;
    m_generator.AmplitudeTransformEnable = m_enabledStates[1] ? 1 : 0;
    PostChange();
    UpdateTransformStates();
}

// Members are destroyed before the YWindow base, so without this body m_values would free the
// values while the controls still pointed at them.
YSignalGeneratorEditorAdvanced::~YSignalGeneratorEditorAdvanced()
{
    // The trackers point at the values.
    DeleteContents(0);
}

// Takes ownership of the value: m_values keeps it until the window goes, while the tracker gets
// only the plain pointer.
YTracker* YSignalGeneratorEditorAdvanced::AddTracker(YControl* panel, const char* name,
                                                     const YString& label, YValue* value)
{
    // The default can be set only through the numeric class, so a value of another type passes
    // through with its own default.
    if (auto* number = dynamic_cast<YValueNumber<double, double, 0, 0>*>(value))
        number->SetDefaultValue(0);
    m_values.emplace_back(value);
    auto* tracker = new YTracker(panel, YString::FromAnsi(name), value, false);
    tracker->SetControlType(YControlTypeTracker);
    panel->AddLabel(YContent::FromText(label, 24), tracker);
    return tracker;
}

void YSignalGeneratorEditorAdvanced::LoadCustomSample(const YCaptionButtonClickParams&)
{
    // Loaded once into a local, so that a chooser swapped in meanwhile cannot come between the
    // null test and the call.
    const ChooseAudioFile chooser = s_chooser.load();
    if (chooser == nullptr)
        return;
    // The dialog runs over this window: the path reaches only a window that is still there.
    chooser(this, [this, alive = GetLivenessToken()](const YString& path)
            {
                // The lambda holds a plain this pointer, so the token has to be asked before any
                // member is used.
                if (alive.IsAlive())
                    LoadCustomSampleFrom(path);
            });
}

void YSignalGeneratorEditorAdvanced::LoadCustomSampleFrom(const YString& path)
{
    try
    {
        YAudioData sample;
        // Loading into a local means a throw here skips every step below, with the generator not
        // yet touched.
        sample.LoadFromFile(path);
        m_generator.SetCustomSample(sample);
        m_generator.Update();
        // The constructor enabled the panel's contents only if a sample was already set, so the
        // first successful load has to do it here.
        m_customSample->Flags().SetEnablesChildren(true);
        UpdateDisplay();
        PostChange();
    }
    catch (const YException& e)
    {
        YMessageDialogWindow::ShowError(YContent::FromText(e.GetMessage(), 24), this, YString());
    }
}
