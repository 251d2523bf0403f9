/*
 * Builds the analyzer's modal settings window and carries its edits back to the analyzer. The
 * constructor stacks a top row, a small grid and two tabbed pages, and most controls are bound
 * straight to fields of the analyzer's settings record, so there is no separate apply step. What
 * differs per control is the change handler: it refreshes the display settings, re-applies the
 * record, or re-applies it with a rebuild. The display owns the window while it shows and finds it
 * through m_settingsWindow, which the window's constructor sets and its destructor clears. The
 * preset traits near the end pass loading and storing on to the analyzer, after noting which
 * preset is about to be named.
 */
#include "analyzer/display/YSpectralAnalyzerSettings.h"

#include <memory>

#include "analyzer/display/YSpectralAnalyzerGraphEditor.h"
#include "foundation/YContent.h"
#include "foundation/YDebugLog.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YColorControls.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YParameterControls.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YValueControls.h"
#include "gui/controls/YValueToColor.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutOccupyBorder.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/layouts/YLayoutSwitch.h"
#include "gui/menus/YTabSet.h"
#include "values/YValueEnum.h"
#include "values/YValueNumber.h"
#include "values/YValueText.h"
#include "values/YValueUnits.h"

namespace
{

// 20 Hz and 20 kHz on the log10 axis of the prefilter curve.
constexpr double LowestLog = 1.3010299956639813;
// Three decades above the low end, as 20000 / 20 = 1000 and log10 of 1000 is 3.
constexpr double HighestLog = 4.301029995663981;
// Shared by slope, gain, resolution and peak threshold, so these four read alike.
const char* const LevelFormat = "{+0.2} dB";

// For names that identify a control, a preset list or a window: the text stays as written in any
// language.
YString Literal(const char* text)
{
    return YString::FromLiteral(text);
}

// For text the user reads. Pass the source text, since it is what the translation is looked up by.
YString Translated(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

// Translates by itself, so callers hand over the untranslated text.
YContent Label(const char* text)
{
    return YContent::FromText(Translated(text), 24);
}

// x arrives as log10 of the frequency because the prefilter editor's x range is set in log10: 1
// kHz comes in as 3.0.
void FrequencyText(YString& text, YGraphEditor&, double x)
{
    text = YFormatFrequencyLog10(x);
}

// Has the signature the editor expects for its value texts; the result depends on y alone.
void LevelText(YString& text, YGraphEditor&, double y)
{
    text = YGraphGainText(nullptr, y);
}

// A framed panel of the page with its small caption.
YPanel* FramedPanel(YControl* page, const char* name, const char* caption)
{
    auto* panel = new YPanel(page, YString::FromLiteral(name), true);
    panel->SetCaption(Translated(caption), 1);
    return panel;
}

// A number value over the caller's variable with its default, steps and format.
template <class Value, class V>
Value* MakeValue(V& variable, V min, V max, V fallback, const char* format = nullptr)
{
    // The value refers to the caller's variable instead of holding its own number, so the variable
    // must outlive the control; settings fields and window members both do. V is deduced from the
    // variable, both limits and the default together, so a double field needs 0.0 and not 0 as its
    // limit, or the call does not compile.
    auto* value = new Value(Value::Reference::Bind(variable), min, max);
    value->SetDefaultValue(fallback);
    // Without a format the value class keeps the one it has by itself.
    if (format != nullptr)
        value->SetDisplayFormat(YString::FromLiteral(format));
    return value;
}

} // namespace

// Needs a display that still has its analyzer, since the build methods dereference it unchecked;
// ShowSettingsWindow tests this first. The order of the calls below is the order on screen,
// because new controls go into the container's newest layout. The full form adds the Enable
// button, averaging and smoothness.
template <typename T, int32_t P>
YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::YAdvancedSettings(
    const YString& name, YSpectralAnalyzerGraphsT& display, bool full)
    : YWindow(name), m_analyzer(display.GetAnalyzer()), m_display(&display)
{
    // The display names new presets over the window it knows open.
    if (display.m_settingsWindow == nullptr)
        display.m_settingsWindow = this;
    CreateWindow(nullptr, Translated("Analyzer settings"), 1, YPoint{0, 0}, YSize{1, 1});
    // The window looks like the analyzer's editor it opens over.
    if (CustomGraphEditor* editor = display.GetGraphEditor())
        UseStyleOf(editor);
    SetCaptionType(YCaptionTypeNormal);
    SetMinimalClientSize(YSize{ScaleSizeX(300), GetMinimalClientSize().height});
    Flags().SetSaveSubControlState(false);

    const YOkCancelButtonRow buttons(this, false);
    m_okButton = buttons.okButton;

    // An analyzer without an owner value is treated like one whose value is 0. The number picks
    // the width of the first grid and is passed on to its value controls.
    const int32_t* owner = m_analyzer->GetOwnerValue();
    const int32_t kind = owner != nullptr ? *owner : 0;
    BuildTopRow(full);
    new YLayoutOccupyBorder(this, 0, 6, 0, 6);
    BuildFirstGrid(full, kind);
    new YLayoutOccupyBorder(this, 0, 6, 0, 0);

    auto* tabs = new YTabSet(this, Literal("Header"), true);
    (new YLayoutTop(this))->AddControl(tabs);
    tabs->SetFont(4);
    // The tabs share the window's width.
    tabs->SetLayoutRatio(YPoint{100, tabs->GetLayoutRatio().y});
    tabs->SetHelp(Translated(
        "<name>Settings tab</name> contains the main analyzers settings - measurement & "
        "display options. <name>Prefiltering tab</name> contains a weighting filter settings. "
        "This basically lets you adjust gain to each frequency and can be used to simulate "
        "human auditory system for example."));
    // The two pages share one place and the tabs choose which of them shows. A further page has to
    // be added to the switch layout and also be given to a tab.
    auto* pages = new YLayoutSwitch(this);
    auto* settingsPage = new YContainer(this, Literal("Settings"), false);
    auto* prefilterPage = new YContainer(this, Literal("Prefilter"), false);
    pages->AddControl(settingsPage);
    pages->AddControl(prefilterPage);
    tabs->AddTab(Label("Settings"), settingsPage);
    tabs->AddTab(Label("Prefiltering"), prefilterPage);

    // The sonogram panel comes last of the three because it takes what the page has left as its
    // client control, while the two panels before it are stacked from the top.
    BuildBasicPanel(settingsPage);
    BuildAppearancePanel(settingsPage);
    BuildSonogramPanel(settingsPage);
    BuildPrefilterPage(prefilterPage);

    // The preset bar was already made in BuildTopRow; here its manager learns what it works on.
    // With the window as the preset object, loading and storing arrive at the YPresetTraits
    // functions for the window further down.
    m_settingsPresets.name = Literal("YSpectralAnalyzer");
    m_settingsPresets.presetObject = this;
    m_settingsPresets.refreshControl = this;

    // Has to follow the build of the appearance panel, which fills the group pointers this call
    // goes through.
    UpdateAppearanceEnabling();
    RefreshWindow();
}

template <typename T, int32_t P>
YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::~YAdvancedSettings()
{
    // The controls go first: they point at the graph, the axis and the presets.
    DeleteContents(0);
    // The curve belongs to the analyzer and stays behind. The graph lets go of it after the editor
    // that showed the graph has been deleted.
    m_prefilterGraph.AttachEnvelope(nullptr, false);
    // A window made while another was registered did not register itself, so it must not clear the
    // other's entry. The display has to be alive here, and the prefilter editor borrows its
    // frequency axis as well.
    if (m_display->m_settingsWindow == this)
        m_display->m_settingsWindow = nullptr;
}

// A null handler means an edit needs no follow-up beyond writing the bound variable, so the
// builders can pass nullptr freely. Buttons do not come through here: they use onButtonClick.
template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::Watch(YControl* control, Handler handler)
{
    if (control != nullptr && handler != nullptr)
        control->onChange.AddHandler(this, handler);
}

// The button is a child of the container but is placed by the row it is given. It comes back
// unbound: the caller connects it to a flag or to access functions. The height replaces the
// button's minimal height, while the minimal width stays as its text and icon made it.
template <typename T, int32_t P>
YButton* YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::AddToggle(
    YControl* container, YLayout* row, const YString& name, const YString& text, int32_t icon,
    int32_t font, int32_t height)
{
    auto* button = new YButton(container, name, YContent::FromTextAndStdIcon(text, icon));
    button->SetSwitchable(true);
    button->SetDrawBackground(false);
    button->SetFont(font);
    button->SetMinimalClientSize(YSize{button->GetMinimalClientSize().width, height});
    row->AddControl(button);
    return button;
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::BuildTopRow(bool full)
{
    Settings& s = m_analyzer->GetSettings();
    auto* row = new YLayoutTop(this);
    m_settingsPresets.CreatePresetBar(this, true, false);
    if (full)
    {
        // The short form leaves this button out, so there the analyzer cannot be switched on or
        // off from the window.
        YButton* enabled =
            AddToggle(this, row, Literal("enabled"), Translated("Enable"), YStdIconEnable, 0, 32);
        // The click writes the bound flag; OnEnableClick then updates the display settings and
        // re-applies with a rebuild. The enable toggles of the appearance groups share that
        // handler.
        enabled->SetSwitched(YValueHolder<bool>::Bound(&s.enabled));
        enabled->SetHelp(Translated("<name>Enable button</name> enables the analyzer."));
        enabled->onButtonClick.AddHandler(this, &YAdvancedSettings::OnEnableClick);
    }
    // A local copy, so the two access functions below hold the analyzer's pointer and do not reach
    // through the window.
    Analyzer* analyzer = m_analyzer;
    YButton* freeze =
        AddToggle(this, row, Literal("freeze"), Translated("Freeze"), YStdIconPause, 0, 32);
    // The engine's own flag, which its feed reads on the audio thread: the panel's "Pause"
    // shows the same.
    freeze->SetSwitchedAccess([analyzer] { return analyzer->IsFrozen(); },
                              [analyzer](bool on) { analyzer->SetFrozen(on); });
    freeze->SetHelp(Translated("<name>Freeze button</name> stops processing temporarily."));
    YButton* normalize =
        AddToggle(this, row, Literal("normalize"), Translated("Normalize"), YStdIconProcess, 0, 32);
    // Changing the bound flag is all this button does; it starts no re-apply and no rebuild.
    normalize->SetSwitched(YValueHolder<bool>::Bound(&s.normalize));
    normalize->SetHelp(
        Translated("<name>Normalize button</name> makes the loudest frequency reach 0dB."));
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::BuildFirstGrid(bool full, int32_t kind)
{
    Settings& s = m_analyzer->GetSettings();
    // Six columns need both the full form and a non-zero kind. The full form with kind 0 gets two,
    // and so does the short form with kind 3.
    new YLayoutGrid(this, full && kind != 0 ? 6 : 2, 0);
    // Opacity is part of both forms and belongs to the appearance: a change refreshes the display
    // settings and leaves the analysis as it is.
    m_opacity = YAddValueControl(this, kind, Label("Opacity"), Literal("Opacity"),
                                 MakeValue<YValuePercents>(s.alpha, 0.0, 1.0, 0.5), true);
    m_opacity->SetHelp(Translated("<name>Opacity</name> controls opacity of all analyzer graphs."));
    Watch(m_opacity, &YAdvancedSettings::OnAppearanceChange);
    if (full)
    {
        auto* averaging = MakeValue<YValueTimeMS>(s.averageLength, 0.0, 1.0, 0.1);
        // Over the range 0 to 1 the small step divides the control into 1000 positions and the
        // large one into 100.
        averaging->SetInc(0.001);
        averaging->SetMaxInc(0.01);
        m_averaging =
            YAddValueControl(this, kind, Label("Averaging"), Literal("Averaging"), averaging, true);
        m_averaging->SetHelp(Translated(
            "<name>Averaging</name> makes the analyser show mean values over a specified "
            "period of time, which makes the values \"jump\" less and display more "
            "user-friendly value, which is however not so accurate in the time-domain."));
        // The averaging length takes a rebuild, whereas smoothness below has its own setter and
        // needs just a repaint. Both control pointers are assigned in the full form alone, so code
        // that uses them must allow for the short form.
        Watch(m_averaging, &YAdvancedSettings::OnRebuild);
        // The range stops at 0.2 where the other percentage controls here run to 1.0, so a stored
        // value above that lies outside what this control offers.
        m_smoothness =
            YAddValueControl(this, kind, Label("Smoothness"), Literal("Smoothness"),
                             MakeValue<YValuePercents>(s.smoothness, 0.0, 0.2, 0.01), true);
        m_smoothness->SetHelp(Translated(
            "<name>Smoothness</name> makes the analyser smooth out the curve, so it contains "
            "less buming. It approximates energy in each frequency and resulting graph should "
            "be easier to understand."));
        Watch(m_smoothness, &YAdvancedSettings::OnSmoothnessChange);
    }
    auto* viewType = new YSelector(this, Literal("ViewType"));
    // The order of the items is their meaning, because the selected index is what the settings
    // keep: 0 is the smooth curve, 1 third octaves, 2 full octaves. Put new entries at the end, or
    // stored settings change their view.
    for (const char* item : {"Normal", "1/3 oct", "1 oct"})
        viewType->AddItem(Label(item));
    viewType->SetSelected(YValueHolder<int32_t>::Bound(&s.viewType), false);
    AddLabel(Label("View type"), viewType);
    viewType->SetHelp(Translated(
        "<name>View type</name> controls the way the spectrum is displayed. By default a "
        "smooth curve is presented. This view provides the best resolution and detail, but "
        "other modes (1/3 octave, 1 octave) may be easier to read."));
}

// Each box gets a top layout of its own, so successive calls stack downward. Flag, help and
// handler may each be null: a box without a flag is left for the caller to connect, as
// "EnableWhenHidden" is, one without help shows none, and one without a handler just writes its
// flag.
template <typename T, int32_t P>
YCheckBox* YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::AddCheckBox(
    YControl* container, const char* name, const char* text, bool* flag, const char* help,
    Handler handler)
{
    auto* box = new YCheckBox(container, Literal(name), Label(text));
    if (flag != nullptr)
        box->BindFlag(flag);
    if (help != nullptr)
        box->SetHelp(Translated(help));
    (new YLayoutTop(container))->AddControl(box);
    Watch(box, handler);
    return box;
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::BuildBasicPanel(YControl* page)
{
    Settings& s = m_analyzer->GetSettings();
    YPanel* panel = FramedPanel(page, "Basic", "Basic settings");
    (new YLayoutTop(page))->AddControl(panel);

    // Goes through a rebuild, like averaging, channel mode, overlap and FFT size. The handler
    // passed with each control in this panel is the decision to check when adding one.
    AddCheckBox(panel, "SuperResolution", "Super-resolution mode", &s.superResolution,
                "<name>Super-resolution mode</name> activates a special processing algorithm, "
                "which provides high resolution even in low frequency spectrum. Using standard "
                "FFT algorithms you can increase FFT size to get better bass resolution, but "
                "this also slows down the response. Super-resolution mode performs complicated "
                "processing, which keeps quick response in high frequencies as they are "
                "naturally quicker, but also highly enhances bass spectrum resolution. It "
                "requires additional CPU power.",
                &YAdvancedSettings::OnRebuild);
    // No handler: the flag in the record is the whole effect of this box, with no re-apply started
    // from here.
    AddCheckBox(panel, "MaximizedSmoothing", "Analytical smoothing", &s.maximizedSmoothing,
                "<name>Analytical smoothing mode</name> activates a more complicated smoothing "
                "algorithm, which provides more accurate results, however it may require much "
                "more CPU power. Unlike normal smoothing this method doesn't change proportions "
                "of frequencies with higher magnitudes. It is useful mostly for technical "
                "analysis and for most musical signals it is often better to use the default "
                "smoothing method.",
                nullptr);
    // The audio thread reads the flag: the box reaches it as the atomic it is.
    YCheckBox* hidden = AddCheckBox(
        panel, "EnableWhenHidden", "Enable when hidden", nullptr,
        "<name>Enable when hidden</name> causes the engine to process even when GUI is hidden. "
        "Otherwise the sonogram is stopped, therefore will not be immediately available when "
        "the GUI is shown again.",
        nullptr);
    Analyzer* analyzer = m_analyzer;
    hidden->SetCheckedAccess([analyzer] { return analyzer->GetSettings().enableWhenHidden.Load(); },
                             [analyzer](bool on)
                             { analyzer->GetSettings().enableWhenHidden.Store(on); });

    // From here on new controls go into this grid instead of separate rows, in the order they are
    // made, so moving a block of code moves its control on screen.
    new YLayoutGrid(panel, 4, 0);
    // Used for continuous and stepped numbers; the switcher below serves enumerations and powers
    // of two. Both capture by reference, which holds because they are called within this method
    // and nowhere else, and both return the control so a member can keep it.
    const auto number =
        [&](const char* name, const char* label, YValue* value, Handler handler, const char* help)
    {
        YControl* control =
            YAddLabeledValueControl(panel, 0, Label(label), Literal(name), value, true);
        control->SetHelp(Translated(help));
        Watch(control, handler);
        return control;
    };
    const auto switcher =
        [&](const char* name, const char* label, YValue* value, Handler handler, const char* help)
    {
        auto* control = new YSwitcher(panel, Literal(name), value, true);
        panel->AddLabel(Label(label), control);
        control->SetHelp(Translated(help));
        Watch(control, handler);
        return control;
    };
    using Int = YValueNumber<int, int, 1, 0>;
    // Slope is re-applied without a rebuild, as are deharmonize, decay, gain, time resolution and
    // window type.
    m_slope = number(
        "Slope", "Slope", MakeValue<YValueGain>(s.slope, -9.0, 9.0, 3.0, LevelFormat),
        &YAdvancedSettings::OnReapply,
        "<name>Slope</name> makes the analyser increase magnitude of higher frequencies, since "
        "they are typically lower in energy. 3dB per octave is a typical value, which makes "
        "pink noise horizontal as pink noise contains equal energy in each octave. Therefore if "
        "you set slope to 3dB, the response would be the same for the FFT and 1/3 octave "
        "graphs.");
    m_deharmonize = number(
        "Deharmonize", "Deharmonize", MakeValue<YValuePercents>(s.deharmonize, 0.0, 1.0, 0.0),
        &YAdvancedSettings::OnReapply,
        "<name>Deharmonize</name> tries to remove harmonics in the content and leave only "
        "fundamentals. This may help you find the dominant frequencies in the signal.");
    m_decay = number(
        "Decay", "Decay", MakeValue<YValuePercents>(s.decay, 0.0, 1.0, 0.0),
        &YAdvancedSettings::OnReapply,
        "<name>Decay</name> controls the speed the magnitudes return to the minimum value, the "
        "silence. It is an alternative to averaging, which affects both the speed the "
        "frequencies gain and lose their magnitudes. With 0% the magnitude goes to minimum "
        "immediately. With 100% it stays the same forever, so it makes it basically computes "
        "the maximum.");
    m_gain = number("Gain", "Gain", MakeValue<YValueGain>(s.gain, -48.0, 48.0, 0.0, LevelFormat),
                    &YAdvancedSettings::OnReapply,
                    "<name>Gain</name> makes all frequencies change magnitude by specified "
                    "amount. This has no meaning when normalization is enabled.");
    // The value is negative, with -60 as the default: -180 gives the tallest range and -30 the
    // shortest. The field is an integer, so the limits are written without a decimal point to
    // match it.
    auto* resolution = MakeValue<Int>(s.resolutionDb, -180, -30, -60, LevelFormat);
    resolution->SetInc(1);
    resolution->SetMaxInc(10);
    // Changes what is drawn and not what is analysed, so updating the display settings is enough.
    m_resolution = number(
        "Resolution", "Resolution", resolution, &YAdvancedSettings::OnGraphsChange,
        "<name>Resolution</name> defines vertical range on the display. Human auditory system "
        "has a resolution of about 90dB and the relevant range is usually less than 60dB. "
        "However you may want to use a higher resolution to check for technical problems - "
        "aliasing, distortion etc.");
    // The new window length is staged and committed by the re-apply, never written into
    // the window the audio thread is using.
    m_timeResolution = number(
        "TimeResolution", "Time resolution",
        MakeValue<YValuePercents>(s.timeResolution, 0.0, 1.0, 0.0), &YAdvancedSettings::OnReapply,
        "<name>Time resolution</name> improves time resolution, but lowers spectral "
        "resolution. This is typically useful for more scientific analyses, where the signal "
        "is moving quickly and you need to follow its movements quickly. This is often "
        "advantageous for sonograms with very high FFT sizes.");
    // Peak detection is not bound to the record like the rest: the analyzer hands out the two
    // numbers through getters and takes them back as a pair. The controls edit these window
    // copies, which must be loaded before the controls are made and again in Refresh, or an old
    // copy of one would be sent along with an edit of the other.
    m_peakAmount = m_analyzer->GetPeakDetectionAmount();
    m_peakThreshold = m_analyzer->GetPeakDetectionThreshold();
    m_peakDetection = number(
        "PeakDetection", "Peak detection", MakeValue<YValuePercents>(m_peakAmount, 0.0, 1.0, 0.0),
        &YAdvancedSettings::OnPeakChange,
        "<name>Peak detection</name> tries to remove skirts of separate sinusoids letting you "
        "view the frequencies contained in your audio material. This may be handy when "
        "performing more scientific analyses.");
    // Has a handler of its own because a new threshold is followed by a re-apply, while a new
    // amount is just handed to the analyzer.
    m_peakThresholdControl =
        number("PeakDetectionThreshold", "Peak threshold",
               MakeValue<YValueGain>(m_peakThreshold, -100.0, 0.0, -40.0, LevelFormat),
               &YAdvancedSettings::OnPeakThresholdChange,
               "<name>Peak threshold</name> defines the level of a peak below the maximum used for "
               "peak detection. You can use this to control which peaks get through and get rid of "
               "small insignificant ones.");
    m_channelMode = switcher(
        "ChannelMode", "Channel mode",
        new YValueEnum<YSpectralAnalyzerChannelMode>(YValueIndex::Reference::Bind(s.channelMode)),
        &YAdvancedSettings::OnRebuild,
        "<name>Channel mode</name> defines which channels should be analyzed. By default all "
        "channels are merged into a mono sum, which is then analyzed. However you may want to "
        "analyze separate channels or display left and right channel at once.");
    // The field holds the exponent of two, not the factor: the default 2 stands for 2^2 = 4, shown
    // as 4x, and the limits 0 and 12 for 1x and 4096x.
    m_overlap = switcher(
        "Overlap", "Overlap", MakeValue<YValue2Pow>(s.overlapPow, 0, 12, 2, "{0}x"),
        &YAdvancedSettings::OnRebuild,
        "<name>Overlapping</name> makes the analyser perform multiple FFT processing on the "
        "same data which results in better precision at the cost of higher CPU impact. With "
        "higher overlapping the response also speeds up.");
    // Also an exponent: 10 is 1024 samples, the default 12 is 4096 and the limit 18 is 262144.
    m_fftSize = switcher(
        "FFTSize", "FFT size", MakeValue<YValue2Pow>(s.fftSizePow, 10, 18, 12, "{0}"),
        &YAdvancedSettings::OnRebuild,
        "<name>FFT size</name> defines FFT processing block size. It basically controls the "
        "resolution. However for higher resolution in bass content it is recommended to use "
        "super-resolution mode instead as it keeps the quick response in higher frequencies.");
    // Unlike the three switchers above, a new window type is re-applied without a rebuild.
    m_windowType = switcher(
        "WindowType", "Window type",
        new YValueEnum<YSignalWindowType>(YValueIndex::Reference::Bind(s.windowType)),
        &YAdvancedSettings::OnReapply,
        "<name>Window type</name> defines type of the window used to preprocess source "
        "samples. This has several consequences in the frequency response, but it is a little "
        "scientific parameter. If you do not have specific requirements you can just leave "
        "this default.");
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::BuildAppearancePanel(YControl* page)
{
    Settings& s = m_analyzer->GetSettings();
    m_appearance = FramedPanel(page, "Appearance", "Appearance");
    (new YLayoutTop(page))->AddControl(m_appearance);
    // Two parallel rows: the enable toggles above, the option groups beneath. AddAppearanceGroup
    // appends one entry to each, which keeps every toggle in step with its group.
    m_enableRow = new YLayoutTop(m_appearance);
    m_groupRow = new YLayoutTop(m_appearance);
    const bool comparisons = m_analyzer->IsComparisonOffered();
    // Listed in the order of the processor kinds, since the same index selects the options in the
    // record. Each string serves as the group's fixed name and, translated, as the text of its
    // toggle.
    const char* const names[Engine::ProcessorKindCount] = {"Average", "Average (infinite)",
                                                           "Maximum", "Maximum (infinite)"};
    for (int32_t i = 0; i < Engine::ProcessorKindCount; ++i)
    {
        ProcessorOptions& p = s.processors[i];
        // Everything passed is a pointer into the settings record, so one builder can serve the
        // processors and the comparison alike. The first group alone carries help texts, because
        // all groups have the same options.
        YControl* group =
            AddAppearanceGroup(Literal(names[i]), i == 0, &p.enabled, &p.peaks, &p.showColorValues,
                               &p.showColorValuesFill, &p.fill, &p.overrideColor, &p.color);
        m_groups[i] = group;
        if (!comparisons)
            continue;
        auto* copy = new YButton(group, Literal("comparecopy"),
                                 YContent::FromStdIcon(YStdIconClipboardCopy, 0));
        copy->SetDrawBackground(false);
        // The button remembers which processor kind it copies. One click handler serves all copy
        // buttons and reads the kind back from this property.
        copy->SetProperty(0, i);
        copy->SetHelp(Translated("<name><img icon=clipboardcopy> button</name> copies current "
                                 "state into a clipboard so you can paste into another analyzer "
                                 "for comparison."));
        copy->onButtonClick.AddHandler(this, &YAdvancedSettings::OnCompareCopyClick);
        (new YLayoutTop(group))->AddControl(copy);
    }
    if (comparisons)
    {
        ProcessorOptions& c = s.comparison;
        YControl* group = AddAppearanceGroup(Literal("Comparison"), false, &s.comparisonEnable,
                                             &c.peaks, &c.showColorValues, &c.showColorValuesFill,
                                             &c.fill, &c.overrideColor, &c.color);
        // The comparison takes the slot after the last processor kind. When comparisons are not
        // offered, no group is made for it, and UpdateAppearanceEnabling tests the pointer for
        // that case.
        m_groups[Engine::ProcessorKindCount] = group;
        auto* paste = new YButton(group, Literal("comparepaste"),
                                  YContent::FromStdIcon(YStdIconClipboardPaste, 0));
        paste->SetDrawBackground(false);
        // A paste switches the comparison on: the button works while the group is greyed.
        paste->Flags().SetIgnoreParentEnable(true);
        paste->SetHelp(Translated(
            "<name><img icon=clipboardpaste> button</name> pastes a comparison from system "
            "clipboard."));
        paste->onButtonClick.AddHandler(this, &YAdvancedSettings::OnComparePasteClick);
        (new YLayoutTop(group))->AddControl(paste);
    }
}

// Makes one toggle and one group of options from pointers into the settings. The toggle triggers a
// rebuild through OnEnableClick, while the options inside the group refresh the display settings
// alone.
template <typename T, int32_t P>
YControl* YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::AddAppearanceGroup(
    const YString& name, bool first, bool* enabled, bool* peaks, bool* colorValues,
    bool* colorValuesFill, bool* fillInterior, bool* overrideColor, YColor* color)
{
    YButton* enable = AddToggle(m_appearance, m_enableRow, Literal("Enable"), YTranslate(name),
                                YStdIconEnable, 1, 24);
    enable->SetSwitched(YValueHolder<bool>::Bound(enabled));
    enable->onButtonClick.AddHandler(this, &YAdvancedSettings::OnEnableClick);

    // An option group is documented as one section: its help is that of its controls.
    auto* group = YContainer::HelpGroup(m_appearance, name);
    m_groupRow->AddControl(group);
    // Gives null for every group after the first, and AddCheckBox then sets no help.
    const auto help = [first](const char* text) { return first ? text : nullptr; };
    const Handler change = &YAdvancedSettings::OnAppearanceChange;
    AddCheckBox(group, "ShowPeaks", "Show peaks", peaks,
                help("<name>Show peaks</name> enables detection of frequencies with highest "
                     "magnitudes. Displayed are those frequencies, which are at most 20dB lower "
                     "than the maximum, and there may be at most 8 of them. Note that this "
                     "feature requires additional CPU power. "),
                change);
    AddCheckBox(group, "ShowColorValues", "Show sonogram", colorValues,
                help("<name>Show sonogram</name> displays a small single-state sonogram in the "
                     "bottom of the graph. This may help you compare relevant frequencies, "
                     "because it is usually easier to compare colors than graph values."),
                change);
    AddCheckBox(group, "ShowColorValuesFill", "Full sonogram", colorValuesFill,
                help("<name>Full sonogram</name> makes the sonogram enabled by "
                     "<reference>Show sonogram</reference> fill the whole area."),
                change);
    AddCheckBox(group, "FillInterior", "Fill interior", fillInterior,
                help("<name>Fill interior</name> makes the resulting graph filled. Note that "
                     "this takes additional CPU power."),
                change);
    AddCheckBox(group, "OverrideColor", "Override color", overrideColor,
                help("<name>Override color</name> changes color of the graph to the one "
                     "editable below."),
                change);
    auto* colour =
        new YColorSelectButton(group, Literal("Color"), YValueHolder<YColor>::Bound(color));
    (new YLayoutTop(group))->AddControl(colour);
    // The colour is written through the bound pointer like the flags, so it needs the same
    // follow-up.
    Watch(colour, change);
    return group;
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::BuildSonogramPanel(YControl* page)
{
    Settings& s = m_analyzer->GetSettings();
    YPanel* panel = FramedPanel(page, "Sonogram", "Sonogram settings");
    // Takes the space the two panels above have left, so the colour map grows with the page.
    page->SetClientControl(panel);
    // Edits the record's five colours in place. The editor has its own preset bar, separate from
    // the window's presets.
    auto* colours = new YValueToColor<5>::Editor(panel, Literal("Colors"), s.scaleColors);
    m_colors = colours;
    colours->GetPresets().CreatePresetBar(colours, true, false);
    Watch(colours, &YAdvancedSettings::OnAppearanceChange);
    // Made before the opacity control so that the control lands at the bottom; the colour editor
    // then becomes the client and fills what remains above it.
    new YLayoutBottom(panel);
    auto* opacity = new YTracker(panel, Literal("Opacity"),
                                 MakeValue<YValuePercents>(s.sonogramAlpha, 0.0, 1.0, 1.0), true);
    panel->AddLabel(Label("Opacity"), opacity);
    opacity->SetHelp(Translated("<name>Opacity</name> controls opacity of the sonogram."));
    Watch(opacity, &YAdvancedSettings::OnAppearanceChange);
    panel->SetClientControl(colours);
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::BuildPrefilterPage(YControl* page)
{
    Settings& s = m_analyzer->GetSettings();
    // The depth control and its label go into this grid, and the curve editor takes the rest of
    // the page.
    new YLayoutGrid(page, 2, 0);
    m_depth = new YTracker(page, Literal("Depth"),
                           MakeValue<YValuePercents>(s.prefilterDepth, 0.0, 1.0, 1.0), true);
    page->AddLabel(Label("Depth"), m_depth);
    m_depth->SetHelp(Translated(
        "<name>Depth</name> controls the amount of prefiltering. 100% makes the analyzer follow "
        "the prefiltering graph precisely, 0% essentially disables this feature."));
    Watch(m_depth, &YAdvancedSettings::OnPrefilterChange);

    auto* editor = new YGraphEditor(page, Literal("Prefiltering"));
    m_prefilterEditor = editor;
    editor->SetCaption(Translated("Prefiltering"), 2);
    editor->SetMinimalClientSize(YSize{ScaleSizeX(500), ScaleSizeY(300)});
    page->SetClientControl(editor);

    // The display lock, not the processing lock: a paint or a drag step never holds what
    // the audio thread must take.
    m_prefilterGraph.synchronizer = &m_analyzer->GetDisplayLock();
    // An edit re-applies once, when the drag ends: the re-apply takes the processing lock
    // for its commit, which would make the audio thread skip blocks at every pointer move.
    m_prefilterGraph.SetFlag(YEnvelopeGraph::NotifyImmediately, false);
    // The graph edits the analyzer's own curve, not a copy, so the handler has nothing to copy
    // back and just re-applies. The destructor detaches it again.
    m_prefilterGraph.AttachEnvelope(&m_analyzer->GetPrefilterCurve(), false);
    m_prefilterGraph.onChange.AddHandler(this, &YAdvancedSettings::OnPrefilterChange);
    editor->AddGraph(&m_prefilterGraph, true);
    editor->SetOption(
        YGraphEditor::LiveReadout | YGraphEditor::LeftLabels | YGraphEditor::BottomLabels, true);
    // The range is in log10 of the frequency and so 3.0 wide, one unit per decade; FrequencyText
    // expects the same unit.
    editor->xRange[0] = LowestLog;
    editor->xRange[1] = HighestLog;
    editor->SetXValueToText(&FrequencyText);
    editor->SetYValueToText(&LevelText);
    m_prefilterAxis.SetRange(-90.0, 20.0, 10, true);
    // Borrowed from the display, so frequencies are labelled by the same renderer object the
    // display uses. The left axis belongs to the window because its range differs.
    editor->bottomRenderer = &m_display->GetFrequencyAxis();
    editor->leftRenderer = &m_prefilterAxis;

    // Without this pointer the prefilter's Load and Store functions report failure, so it is set
    // before the preset bar is made.
    m_prefilterObject.window = this;
    m_prefilterPresets.name = Literal("YSpectralAnalyzerPrefilter");
    m_prefilterPresets.presetObject = &m_prefilterObject;
    m_prefilterPresets.refreshControl = editor;
    // A preset replaces the curve without a drag on the graph, so the manager's change event has
    // to start the re-apply itself.
    m_prefilterPresets.changeEvent.AddHandler(this, &YAdvancedSettings::OnPrefilterChange);
    m_prefilterPresets.CreatePresetBar(editor, true, false);
}

// Brings the greying of the option groups in line with the enable flags. Slots without a group are
// skipped, which covers an analyzer that offers no comparison. Call it after anything that may
// change those flags: a toggle, a paste or a refresh from outside.
template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::UpdateAppearanceEnabling()
{
    const Settings& s = m_analyzer->GetSettings();
    for (int32_t i = 0; i < Engine::ProcessorKindCount; ++i)
        if (m_groups[i] != nullptr)
            m_groups[i]->Flags().SetEnablesChildren(s.processors[i].enabled);
    if (YControl* comparison = m_groups[Engine::ProcessorKindCount])
        comparison->Flags().SetEnablesChildren(s.comparisonEnable);
    UpdateDisplay();
}

// For changes made outside the window. Controls bound to the record already refer to the current
// values, so just the two peak copies must be read again before the redraw.
template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::Refresh()
{
    m_peakAmount = m_analyzer->GetPeakDetectionAmount();
    m_peakThreshold = m_analyzer->GetPeakDetectionThreshold();
    UpdateAppearanceEnabling();
}

// Relies on the index and the replacing flag from the last SetPresetNaming. Both Store functions
// call that before they start saving, so the question concerns the preset being stored.
template <typename T, int32_t P>
bool YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::AskNewPresetName(YXMLItem& preset)
{
    return YAskNewPresetName(preset, m_namingIndex, this, m_namingReplaces);
}

// --- The change actions ---

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::OnReapply(const YOnNotifyParams&)
{
    // The light form: the record is applied again at the last preparation's input rate, without a
    // rebuild.
    YRunGuarded("OnReapply", [this] { m_display->Reapply(false); });
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::OnRebuild(const YOnNotifyParams&)
{
    // The heavy form, for settings a plain re-apply does not cover, such as FFT size, overlap and
    // channel mode.
    YRunGuarded("OnRebuild", [this] { m_display->Reapply(true); });
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::OnGraphsChange(const YOnNotifyParams&)
{
    YRunGuarded("OnGraphsChange", [this] { m_analyzer->UpdateDisplaySettings(); });
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::OnAppearanceChange(const YOnNotifyParams&)
{
    YRunGuarded("OnAppearanceChange",
                [this]
                {
                    // The greying is renewed too, since this handler also serves the options
                    // inside the groups.
                    m_analyzer->UpdateDisplaySettings();
                    UpdateAppearanceEnabling();
                });
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::OnSmoothnessChange(const YOnNotifyParams&)
{
    YRunGuarded("OnSmoothnessChange",
                [this]
                {
                    // The control has already written the record; the setter is what hands the
                    // value to the analyzer. No re-apply follows, so a repaint is asked for
                    // explicitly.
                    m_analyzer->SetSmoothness(m_analyzer->GetSettings().smoothness);
                    m_display->Repaint();
                });
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::OnPeakChange(const YOnNotifyParams&)
{
    // Both numbers go together although one changed, which is why the window keeps the pair.
    YRunGuarded("OnPeakChange",
                [this] { m_analyzer->SetPeakDetection(m_peakAmount, m_peakThreshold); });
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::OnPeakThresholdChange(
    const YOnNotifyParams&)
{
    YRunGuarded("OnPeakThresholdChange",
                [this]
                {
                    // The pair is handed over before the re-apply, so the re-apply runs with the
                    // new threshold already set.
                    m_analyzer->SetPeakDetection(m_peakAmount, m_peakThreshold);
                    m_display->Reapply(false);
                });
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::OnPrefilterChange(const YOnNotifyParams&)
{
    // Reached from the depth control, from the end of a drag on the curve and from a change in the
    // prefilter presets.
    YRunGuarded("OnPrefilterChange", [this] { m_display->Reapply(false); });
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::OnEnableClick(const YOnClickParams&)
{
    YRunGuarded("OnEnableChange",
                [this]
                {
                    // Shared by the analyzer's Enable button and the toggles of the groups.
                    // Visibility is updated first, then the rebuild takes in what is now switched
                    // on or off, and last the groups are greyed to match.
                    m_analyzer->UpdateDisplaySettings();
                    m_display->Reapply(true);
                    UpdateAppearanceEnabling();
                });
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::OnCompareCopyClick(
    const YOnClickParams& click)
{
    YRunGuarded("OnCompareCopy",
                [this, &click]
                {
                    // Property 0 holds the processor kind that BuildAppearancePanel stored. A
                    // sender that is not a control is ignored instead of being copied as kind 0.
                    auto* button = dynamic_cast<YControl*>(click.sender);
                    if (button != nullptr)
                        m_analyzer->OnCompareCopy(static_cast<int32_t>(button->GetProperty(0)));
                });
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::YAdvancedSettings::OnComparePasteClick(const YOnClickParams&)
{
    // The paste runs guarded on its own: a clipboard without an analysis only refreshes.
    m_display->OnComparePaste();
    // The paste may have switched the comparison on, so its group must be enabled to match.
    YRunGuarded("OnComparePaste", [this] { UpdateAppearanceEnabling(); });
}

// --- The display's side of the window ---

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::ShowSettingsWindow(bool full)
{
    // A window the editor's end cancelled is let go: it no longer runs.
    if (m_shownSettings != nullptr && !m_shownSettings->Flags().DialogRunning())
        m_shownSettings.reset();
    // Tested after the reset above, because the window's destructor clears m_settingsWindow: the
    // other way round, a cancelled window would block the new one. While a window is open, another
    // request does nothing, in whichever form it was asked for.
    if (m_analyzer == nullptr || m_settingsWindow != nullptr)
        return;
    // The display holds the window while it shows: its controls point into the display. The
    // end lets it go; the host's loop runs meanwhile.
    m_shownSettings =
        std::make_unique<YAdvancedSettings>(YString::FromLiteral("AnalyzerSettings"), *this, full);
    // The end callback destroys the window, and its destructor clears m_settingsWindow. Code added
    // after this call must not assume that the window still exists.
    m_shownSettings->ShowModal(m_editor, [this](int32_t) { m_shownSettings.reset(); });
}

template <typename T, int32_t P>
bool YSpectralAnalyzerGraphsT<T, P>::AskNewPresetName(YXMLItem& preset)
{
    // With no window open the answer is false and nothing is asked.
    return m_settingsWindow != nullptr && m_settingsWindow->AskNewPresetName(preset);
}

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::RefreshSettingsWindow()
{
    // On the GUI thread the refresh happens at once, and without an open window it does nothing.
    if (YIsGUIThread())
    {
        if (m_settingsWindow != nullptr)
            m_settingsWindow->Refresh();
        return;
    }
    // Off the GUI thread the window pointer is not even read, as the window may be closing there.
    // Several calls before the GUI thread gets round to it end in a single refresh.
    PostOnce(m_refreshPosted, m_refreshEvent);
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::OnRefreshSettingsWindow(const YOnNotifyParams&)
{
    // Cleared before the refresh: a change reported while the refresh runs then posts again.
    // Cleared afterwards, that change could be missed.
    m_refreshPosted.store(false);
    // The window may have been closed between the post and this call.
    if (m_settingsWindow != nullptr)
        m_settingsWindow->Refresh();
}

// --- Presets ---

bool YPresetTraits<YAnalyzerSettingsWindow>::Load(YAnalyzerSettingsWindow& window,
                                                  YXMLItem& settings, YObject*)
{
    return window.GetAnalyzer().LoadSettingsPreset(settings);
}

bool YPresetTraits<YAnalyzerSettingsWindow>::Store(YAnalyzerSettingsWindow& window,
                                                   YXMLItem& preset, int32_t index, YObject*,
                                                   bool replacing)
{
    // Must come before the save, because AskNewPresetName reads the index and the flag noted here.
    window.SetPresetNaming(index, replacing);
    return window.GetAnalyzer().SaveSettingsPreset(preset);
}

YObject* YPresetTraits<YAnalyzerSettingsWindow>::Sender(YAnalyzerSettingsWindow& window,
                                                        YPresetManagerBase&)
{
    // The window itself stands as the sender of its preset events.
    return &window;
}

bool YPresetTraits<YAnalyzerSettingsWindow::PrefilteringPresetBase>::Load(Object& object,
                                                                          YXMLItem& settings,
                                                                          YObject*)
{
    // The helper object points back to its window; one that has not been connected yet fails the
    // load instead of reaching through null.
    return object.window != nullptr && object.window->GetAnalyzer().LoadPrefilterPreset(settings);
}

bool YPresetTraits<YAnalyzerSettingsWindow::PrefilteringPresetBase>::Store(Object& object,
                                                                           YXMLItem& preset,
                                                                           int32_t index, YObject*,
                                                                           bool replacing)
{
    // Refused before anything is noted or saved when the helper object has no window.
    if (object.window == nullptr)
        return false;
    // Naming goes through the same two window members as for the settings presets, so each store
    // has to set them afresh.
    object.window->SetPresetNaming(index, replacing);
    return object.window->GetAnalyzer().SavePrefilterPreset(preset);
}

YObject* YPresetTraits<YAnalyzerSettingsWindow::PrefilteringPresetBase>::Sender(Object& object,
                                                                                YPresetManagerBase&)
{
    return object.window;
}

// The template bodies live in this source, so they must be instantiated here for the type in use.
// Another sample type or point count needs its own set of these lines.
template class YSpectralAnalyzerGraphsT<float, 1024>::YAdvancedSettings;
// These are members of the display, not of the window, so instantiating the window class does not
// cover them. A further display method defined here needs a line of its own, or its callers
// elsewhere will not link.
template void YSpectralAnalyzerGraphsT<float, 1024>::ShowSettingsWindow(bool);
template bool YSpectralAnalyzerGraphsT<float, 1024>::AskNewPresetName(YXMLItem&);
template void YSpectralAnalyzerGraphsT<float, 1024>::RefreshSettingsWindow();
template void
YSpectralAnalyzerGraphsT<float, 1024>::OnRefreshSettingsWindow(const YOnNotifyParams&);
