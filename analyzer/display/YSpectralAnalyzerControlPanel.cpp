/*
 * Builds the analyzer's panel of buttons and carries out several of the actions behind them.
 * CreateControlPanel makes each button through AddPanelButton and ties its switch either straight
 * to a settings field or, for state shared with the audio thread, to a getter and setter on the
 * analyzer. Actions that change the analyzer's set-up end in Reapply, which applies the settings
 * as they then stand. The actions run inside YRunGuarded, and those that use the analyzer test
 * m_analyzer first, because the display can lose its analyzer while the buttons still exist.
 */
#include <optional>

#include "analyzer/display/YSpectralAnalyzerGraphsT.h"
#include "foundation/YContent.h"
#include "foundation/YDebugLog.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/layouts/YLayout.h"

namespace
{

// The text the panel's buttons show, untranslated.
YContent Caption(const char* text)
{
    return YContent::FromLiteral(text, 0);
}

} // namespace

// Creates a button without background under container and hands it to the container's last layout.
// The layout must therefore be in place before the panel is built: with several, the one added
// last receives the button, and with none the button only gets its parent. The help text is
// translated here, so callers pass it untranslated. container must not be null; CreateControlPanel
// checks that.
template <typename T, int32_t P>
YButton* YSpectralAnalyzerGraphsT<T, P>::AddPanelButton(YControl* container, const YString& name,
                                                        const YContent& content,
                                                        const YString& help)
{
    auto* button = new YButton(container, name, content);
    button->SetDrawBackground(false);
    button->SetFont(1);
    const YList<YLayout*>& layouts = container->GetLayouts();
    if (!layouts.IsEmpty())
        layouts[layouts.Count() - 1]->AddControl(button);
    button->SetHelp(YTranslate(help, YString()));
    return button;
}

// Adds the buttons in the order of the calls below, which is also the order in which the layout
// receives them. Without a container or an analyzer nothing is created. The switches keep the raw
// analyzer pointer or point into its settings, so they must not be used once the analyzer is
// destroyed. sideChain and pre each add one optional button, while fullSettings only picks the
// handler of the Settings button.
template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::CreateControlPanel(YControl* container, bool fullSettings,
                                                        bool sideChain, bool pre)
{
    Analyzer* analyzer = m_analyzer;
    if (container == nullptr || analyzer == nullptr)
        return;
    typename Analyzer::Settings& settings = analyzer->GetSettings();
    using Handler = void (YSpectralAnalyzerGraphsT::*)(const YOnClickParams&);
    // The common step of toggle and icon. A null handler is allowed and means that the click needs
    // no action beyond what the button's switch does itself.
    const auto add =
        [&](const char* name, const YContent& content, const char* help, Handler handler)
    {
        YButton* button = AddPanelButton(container, YString::FromLiteral(name), content,
                                         YString::FromLiteral(help));
        if (handler != nullptr)
            button->onButtonClick.AddHandler(this, handler);
        return button;
    };
    // A button whose switch is bound to *flag, so the state has no second copy that could drift
    // from the settings. The handler only adds what else has to follow the click.
    const auto toggle = [&](const char* name, const char* help, bool* flag, Handler handler)
    {
        YButton* button = add(name, Caption(name), help, handler);
        button->SetSwitchable(true);
        button->SetSwitched(YValueHolder<bool>::Bound(flag));
        return button;
    };
    const auto icon = [&](const char* name, int32_t number, const char* help, Handler handler)
    {
        YButton* button = add(name, YContent::FromStdIcon(number, 0), help, handler);
        // The icons keep their minimal width.
        button->SetLayoutRatio(YPoint{0, button->GetLayoutRatio().y});
        return button;
    };

    toggle("Analyzer", "<name>Analyzer button</name> enables or disables the analyzer.",
           &settings.enabled, &YSpectralAnalyzerGraphsT::OnEnableClick);
    // Only the average processor's fill flag is switched here; the other processors keep theirs.
    toggle("Fill",
           "<name>Fill button</name> enables or disables the full-sized analyzer "
           "microsonogram.",
           &settings.processors[Engine::ProcessorAverage].showColorValuesFill,
           &YSpectralAnalyzerGraphsT::OnFillClick);
    toggle("Sonogram", "<name>Sonogram button</name> enables or disables the sonogram.",
           &settings.sonogramEnabled, &YSpectralAnalyzerGraphsT::OnSonogramClick);
    add("Settings", Caption("Settings"),
        "<name>Settingsbutton</name> shows settings of the analyzer and sonogram.",
        fullSettings ? &YSpectralAnalyzerGraphsT::OnSettingsFullClick
                     : &YSpectralAnalyzerGraphsT::OnSettingsClick);
    if (sideChain)
    {
        // Nothing has to follow this switch, so it has no handler. The later SetFont(3) replaces
        // the font that AddPanelButton has already set.
        toggle("Side-chain",
               "<name>Side-chain button</name> makes the analyzer & sonogram work with the "
               "sidechain signal instead of the normal input.",
               &settings.useSideChain, nullptr)
            ->SetFont(3);
    }
    if (pre)
    {
        // The audio thread reads "Pre": the button reaches it as the atomic it is.
        YButton* button = add("Pre", Caption("Pre"),
                              "<name>Pre button</name> makes the analyzer & sonogram work with "
                              "the input signal instead of the output.",
                              nullptr);
        button->SetSwitchable(true);
        // Both functions fetch the settings again on each call and go through Load and Store. The
        // plain bool pointer that toggle takes would not fit this field.
        button->SetSwitchedAccess([analyzer] { return analyzer->GetSettings().pre.Load(); },
                                  [analyzer](bool on) { analyzer->GetSettings().pre.Store(on); });
        button->SetFont(3);
    }
    {
        // The engine's freeze flag, which its feed reads on the audio thread.
        YButton* button = icon("Pause", YStdIconPause,
                               "<name><img icon=pause> button</name> stops the analyzer "
                               "temporarily.",
                               nullptr);
        button->SetSwitchable(true);
        // The frozen state belongs to the analyzer and not to its settings, so the button asks for
        // it each time instead of being bound to a field.
        button->SetSwitchedAccess([analyzer] { return analyzer->IsFrozen(); },
                                  [analyzer](bool on) { analyzer->SetFrozen(on); });
    }
    {
        YButton* button = icon("Normalize", YStdIconUp,
                               "<name><img icon=up> button</name> controls the normalization, "
                               "which makes the loudest frequency reach 0dB.",
                               nullptr);
        button->SetSwitchable(true);
        // Wire gives the curves a pointer to this same field, so the next paint follows the switch
        // with neither a handler nor Reapply.
        button->SetSwitched(YValueHolder<bool>::Bound(&settings.normalize));
    }
    icon("Reset", YStdIconCancel,
         "<name><img icon=Cancel> button</name> resets analyzer state. This is particularly "
         "useful when analyzing infinite average and maximum.",
         &YSpectralAnalyzerGraphsT::OnResetClick);
    // Asked once, while the panel is being built: a later change of the answer does not add or
    // remove the two buttons.
    if (analyzer->IsComparisonOffered())
    {
        icon("Copy", YStdIconClipboardCopy,
             "<name><img icon=ClipboardCopy> button</name> copies current analysis to "
             "clipboard. Then you can use the paste button to show the analysis in any of "
             "analyzer instanced.",
             &YSpectralAnalyzerGraphsT::OnCopyClick);
        icon("Paste", YStdIconClipboardPaste,
             "<name><img icon=ClipboardPaste> button</name> pastes analysis from the system "
             "clipboard and displays it in the graph.",
             &YSpectralAnalyzerGraphsT::OnPasteClick);
    }
}

// Applies the current settings at the input sample rate the analyzer already has, so that nothing
// but the settings changes. After DetachAnalyzer the pointer is null and the call does nothing.
template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::Reapply(bool rebuild)
{
    if (m_analyzer != nullptr)
        m_analyzer->ApplySettings(m_analyzer->GetInputSampleRate(), rebuild);
}

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::OnEnable()
{
    YRunGuarded("OnEnable", [this] { Reapply(true); });
}

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::OnEnableMicroSonogram()
{
    YRunGuarded("OnEnableMicroSonogram",
                [this]
                {
                    // The colour rows show only with the analyzer: every click on "Fill" switches
                    // it on.
                    if (m_analyzer != nullptr)
                        m_analyzer->GetSettings().enabled = true;
                    // This must come after the flag is set: applied first, the settings would
                    // still say that the analyzer is off.
                    Reapply(true);
                });
}

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::OnSonogramEnable()
{
    YRunGuarded("OnSonogramEnable", [this] { Reapply(true); });
}

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::OnShowSettings()
{
    YRunGuarded("OnShowSettings", [this] { ShowSettingsWindow(false); });
}

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::OnShowSettingsFull()
{
    YRunGuarded("OnShowSettingsFull", [this] { ShowSettingsWindow(true); });
}

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::OnReset()
{
    YRunGuarded("OnReset",
                [this]
                {
                    if (m_analyzer != nullptr)
                        m_analyzer->Reset();
                });
}

template <typename T, int32_t P> void YSpectralAnalyzerGraphsT<T, P>::OnComparePaste()
{
    YRunGuarded("OnComparePaste",
                [this]
                {
                    // The target is the analyzer's own comparison store, the one Wire hands to the
                    // comparison graph as its stored data, so the pasted result appears in that
                    // curve.
                    if (m_analyzer != nullptr)
                        m_analyzer->PasteResults(m_analyzer->GetComparison());
                });
}

template <typename T, int32_t P>
void YSpectralAnalyzerGraphsT<T, P>::OnCopyClick(const YOnClickParams&)
{
    YRunGuarded("OnCompareCopy",
                [this]
                {
                    if (m_analyzer != nullptr)
                        m_analyzer->OnCompareCopy(std::nullopt);
                });
}

// The bodies of these member templates are visible only in this source, so the class instantiation
// in YSpectralAnalyzerGraphsT.cpp does not cover them. A method added here needs its own line
// below, or a call from another source fails to link.
template void YSpectralAnalyzerGraphsT<float, 1024>::CreateControlPanel(YControl*, bool, bool,
                                                                        bool);
template YButton* YSpectralAnalyzerGraphsT<float, 1024>::AddPanelButton(YControl*, const YString&,
                                                                        const YContent&,
                                                                        const YString&);
template void YSpectralAnalyzerGraphsT<float, 1024>::OnEnable();
template void YSpectralAnalyzerGraphsT<float, 1024>::OnEnableMicroSonogram();
template void YSpectralAnalyzerGraphsT<float, 1024>::OnSonogramEnable();
template void YSpectralAnalyzerGraphsT<float, 1024>::OnShowSettings();
template void YSpectralAnalyzerGraphsT<float, 1024>::OnShowSettingsFull();
template void YSpectralAnalyzerGraphsT<float, 1024>::OnReset();
template void YSpectralAnalyzerGraphsT<float, 1024>::OnComparePaste();
template void YSpectralAnalyzerGraphsT<float, 1024>::Reapply(bool);
template void YSpectralAnalyzerGraphsT<float, 1024>::OnCopyClick(const YOnClickParams&);
