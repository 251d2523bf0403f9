/*
 * Places the equalizer's graphs, buttons and band panel into the analyzer's graph editor and keeps
 * them in step with the model. Create hands the new contents to the graph editor as an owned
 * attachment, then Build fills the parent and, near its end, publishes the editor to the effect
 * and the model. Resetting and inverting share one path: change the bands under the model lock,
 * release it, rebuild the filters, refresh the controls, update the effect. A refresh may start on
 * any thread; one from outside the GUI thread is posted, and further ones merge into it while it
 * waits.
 */
#include "editor/equalizer/YEqualizerEditorContents.h"

#include <array>
#include <atomic>
#include <exception>
#include <mutex>

#include "editor/equalizer/YAreasEditor.h"
#include "editor/equalizer/YEqualizerBandList.h"
#include "editor/equalizer/YEqualizerBandWindow.h"
#include "editor/equalizer/YEqualizerGraphs.h"
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YSynchronizer.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YControlContent.h"
#include "gui/controls/YPanel.h"
#include "gui/images/YBitmap.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/windowsystem/YWindows.h"
#include "plugin/YPluginEditorHook.h"
#include "services/YModule.h"
#include "services/YResourceTable.h"
#include "values/YValueText.h"

namespace
{

constexpr uint8_t TextFlags = 24;

// The band points' pictures live until the process ends: contents that show them come and go.
struct Pictures
{
    YBitmap points[YEqualizerBase::BandCount];
    // Goes up before the first image is read, so a load that fails counts too. It is atomic
    // because PointImageLoads reads it outside the call_once.
    std::atomic<int32_t> pointLoads{0};
};

Pictures& GetPictures()
{
    // Never deleted, so no static destructor takes the bitmaps away at exit while YPullPointIcons
    // or a control still points at them.
    static Pictures* pictures = new Pictures();
    return *pictures;
}

YResource* FindResource(const YString& name)
{
    // The module pointer is read once into a local, so the null check and the lookup see the same
    // value.
    YModule* module = YModuleInstance.load();
    if (module == nullptr)
        throw YException(YFormat("Cannot find requested resource ({0}).").Arg(name).ToString());
    return module->resources.Find(name);
}

void LogFailure(const char* where, const std::exception* failure)
{
    YDebugLogSystemException(failure != nullptr ? failure->what() : nullptr,
                             YString::FromLiteral(where));
}

// Loads and tints the point images once per process; a failure stops there, and the
// images not yet loaded stay empty.
void LoadPointImages()
{
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            Pictures& pictures = GetPictures();
            pictures.pointLoads.fetch_add(1);
            // An exception leaving the lambda would keep the once flag unset and make the next
            // caller load again. Catching it here makes one attempt final.
            try
            {
                for (int32_t i = 0; i < YEqualizerBase::BandCount; ++i)
                {
                    const YString name = YFormat("eqeqpoint{0}").ArgInteger(i + 1).ToString();
                    pictures.points[i].LoadTGAFromResource(*FindResource(name));
                }
                // Tinting waits until every image has loaded, so a failed load also skips the
                // tinting of the images before it.
                for (int32_t i = 0; i < YEqualizerBase::BandCount; ++i)
                    pictures.points[i].ColorizeToHue(YEqualizerEditorContents::BandColor(i));
            }
            catch (const std::exception& failure)
            {
                LogFailure("Load point image", &failure);
            }
            // Runs after a failure as well: each icon entry gets a valid bitmap address, even if
            // that bitmap is empty.
            for (int32_t i = 0; i < YEqualizerBase::BandCount; ++i)
                YPullPointIcons[i] = &pictures.points[i];
        });
}

void GainText(YString& text, YGraphEditor&, double value)
{
    text = YFormat("{+0.2} dB").ArgDouble(value).ToString();
}

void FrequencyText(YString& text, YGraphEditor&, double value)
{
    // The x axis works in log10 of the frequency, so a value of 3 stands for 1000 Hz.
    text = YFormatFrequencyLog10(value);
}

YString Tr(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

const char* const s_areasHelp =
    "<name>Areas button</name> displays settings of visual areas, which are useful for better "
    "orientation in the frequency spectrum.";
const char* const s_autoListenHelp =
    "<name>Auto-listen button</name> enables auto-listen feature, which temporarily changes the "
    "equalizer shape when dragging a band to let you show what the particular band is actually "
    "doing. For example, when dragging a peak filter, the equalizer disables other bands and "
    "changes this one to a band pass filter, so that you would listen to the frequencies the "
    "peak filter is modifying. <p>Also when this is enabled, you can click anywhere in the field "
    "and the equalizer will let you listen to frequencies at that position. Vertical position "
    "controls the band-width. You can also hold shift to get this feature.";
const char* const s_graphHelp =
    "<name>Equalizer shape graph</name> defines the frequency response. You can use it to edit "
    "each eq band or you can use the separate editors underneath. Double-click on a band point "
    "to enable or disable it. Click using the right mouse button on a band point to edit "
    "additional settings.";
const char* const s_graphNote = "<p>Note that response for low-pass, high-pass, band-pass and "
                                "notch filters differs from the Tandrel plugin.";

} // namespace

YColor YEqualizerEditorContents::BandColor(int32_t band)
{
    YColor colour{};
    colour.alpha = 255;
    // Masking keeps the index in 0 to 7, so band 8 gets the colour of band 0 and the hue below
    // cannot exceed 7 * 32 - 1 = 223, which fits the byte. Band 3 gives hue 3 * 32 - 1 = 95 and,
    // being odd, value 60.
    const int32_t b = band & 7;
    colour.SetHSV(static_cast<uint8_t>(b * 32 - (b > 0 ? 1 : 0)), 100, (b & 1) == 0 ? 120 : 60);
    return colour;
}

YBitmap* YEqualizerEditorContents::GetPointImage(int32_t band)
{
    if (band < 0 || band >= YEqualizerBase::BandCount)
        return nullptr;
    // The first valid request loads all the pictures, not just this band's. Later calls only pass
    // the once flag, and the address returned stays the same for the life of the process.
    LoadPointImages();
    return &GetPictures().points[band];
}

int32_t YEqualizerEditorContents::PointImageLoads()
{
    return GetPictures().pointLoads.load();
}

YEqualizerEditorContents::YEqualizerEditorContents(YEqualizerAudioEffectPlugin& effect)
    : m_effect(effect), m_graphs(std::make_shared<YEqualizerGraphs>(&effect.equalizer)),
      m_frequencyAxis(YEqualizerBase::MinFrequencyLog, YEqualizerBase::MaxFrequencyLog)
{
    // The band list and the band window get nothing but this struct, so the model, the automation
    // and the graphs must be in it before Build creates the list.
    bands.model = &effect.equalizer;
    bands.automation = &effect.bandAutomation;
    bands.graphs = m_graphs.get();
    // Closes the loop for edits made in the graph: the change handler calls RefreshBand on the
    // graphs, which pass it on to this object's RefreshBand.
    m_graphs->bandControls = this;
    m_graphs->ConnectBands(effect.bandAutomation);
    m_refreshEvent.AddHandler(this, &YEqualizerEditorContents::OnRefreshPosted);
    m_graphs->bands.rightClickEvent.AddHandler(this, &YEqualizerEditorContents::OnBandRightClick);
}

YEqualizerEditorContents::~YEqualizerEditorContents()
{
    // A refresh still waiting in the queue would call into this object, so it is cancelled before
    // anything is taken down.
    m_refreshEvent.CancelPending();
    // The band window works on the lists and goes before them.
    YDeleteBandWindow(bands);
    // A running areas command can hold the graphs longer than this object lives. With the pointer
    // cleared, their RefreshBand does nothing instead of calling a destroyed object.
    m_graphs->bandControls = nullptr;
    // The analyzer's display goes before the graphs a running areas command may keep.
    m_display.reset();
}

YEqualizerEditorContents* YEqualizerEditorContents::Of(YObject* control)
{
    auto* editor = dynamic_cast<YControl*>(control);
    if (editor == nullptr)
        return nullptr;
    // The tag finds the attachment and the cast confirms its type, so a control without these
    // contents yields null.
    return dynamic_cast<YEqualizerEditorContents*>(editor->GetAttachments().Find(Tag));
}

YEqualizerEditorContents* YEqualizerEditorContents::Create(YEqualizerAudioEffectPlugin& effect,
                                                           YControl* parent)
{
    if (parent == nullptr)
        return nullptr;
    std::unique_ptr<YEqualizerEditorContents> contents(new YEqualizerEditorContents(effect));
    // The analyzer's display is set before its graph editor is made.
    contents->m_display = std::make_unique<Display>(effect.analyzer);
    GraphEditor* editor = contents->m_display->CreateGraphEditor(parent);
    contents->m_editor = editor;
    // Until the attachment succeeds the unique_ptr is the owner, so a refusal destroys the
    // contents as the exception leaves.
    if (!editor->GetAttachments().Attach(Tag, contents.get(), YAttachmentSlot::Owned))
        throw YException("The graph editor has no room for the equalizer's contents.");
    // The editor owns the contents from here on, so the unique_ptr must let go before Build can
    // throw, or they would be deleted twice.
    YEqualizerEditorContents* built = contents.release();
    built->Build(parent);
    return built;
}

void YEqualizerEditorContents::Build(YControl* parent)
{
    YEqualizerBase& model = m_effect.equalizer;
    GraphEditor* editor = m_editor;
    AddGraphsToEditor();
    parent->SetClientControl(editor);

    new YLayoutTop(editor);
    m_areasButton =
        m_display->AddPanelButton(editor, "Areas", YContent::FromText(Tr("Areas"), TextFlags),
                                  YString::FromLiteral(s_areasHelp));
    m_areasButton->onButtonClick.AddHandler(this, &YEqualizerEditorContents::OnAreasClick);
    m_autoListenButton = m_display->AddPanelButton(editor, "AutoListen",
                                                   YContent::FromText(Tr("Auto-listen"), TextFlags),
                                                   YString::FromLiteral(s_autoListenHelp));
    // The button keeps no state of its own: it reads and writes the model's flag through the two
    // functions below, so a restored project shows once the button is redrawn.
    m_autoListenButton->SetSwitchable(true);
    // Read on other threads as the filters are built: written under the model lock, and
    // every change rebuilds them.
    m_autoListenButton->SetSwitchedAccess(
        [&model]
        { return std::atomic_ref<bool>(model.autoListen.enabled).load(std::memory_order_relaxed); },
        [&model](bool on)
        {
            {
                YSynchronizerLocker locked(model.modelLock);
                std::atomic_ref<bool>(model.autoListen.enabled)
                    .store(on, std::memory_order_relaxed);
            }
            // Called after the inner block has released the model lock, in the same order as
            // ResetBands and InvertGains.
            model.UpdateFilters();
        });
    m_display->CreateControlPanel(editor, true, false, true);
    // The buttons along the graph show the project's settings, which its state restores:
    // the window's state keeps none of them.
    for (YControl* child : editor->GetChildren())
    {
        // This loop has to follow CreateControlPanel, so that the buttons added there are covered
        // along with the two made above.
        if (dynamic_cast<YButton*>(child) != nullptr)
            child->Flags().SetEnableSaveState(false);
    }

    m_bandsPanel = new YPanel(parent, YString::FromLiteral("editors"), true);
    m_bandsPanel->SetCaption(Tr("Bands"), YCaptionTypeSmall);
    // The window's state keeps whether the panel is collapsed, never its controls' values.
    m_bandsPanel->Flags().SetCollapsable(true);
    m_bandsPanel->Flags().SetSaveSubControlState(false);
    m_bandsPanel->SetCollapsed(true);
    (new YLayoutBottom(parent))->AddControl(m_bandsPanel);
    // Fills the control lists in bands, which the type button update at the end of Build relies
    // on.
    YEqualizerBandList::CreateBandList(m_bandsPanel, bands);

    // The plain name identifies the button, while its caption and help are translated. Capturing
    // by reference is fine because the lambda is used only inside Build.
    const auto captionButton =
        [&](const char* name, const char* help,
            void (YEqualizerEditorContents::*handler)(const YCaptionButtonClickParams&))
    {
        auto* button = new YCaptionButton(-1);
        button->name = YString::FromLiteral(name);
        button->content = YContent::FromText(Tr(name), TextFlags);
        button->description = Tr(help);
        button->onClick.AddHandler(this, handler);
        m_bandsPanel->AddCaptionButton(button);
    };
    captionButton("Reset", "<name>Reset button</name> restores the original equalizer settings.",
                  &YEqualizerEditorContents::OnResetClick);
    captionButton("Invert", "<name>Invert button</name> inverts gains of all bands.",
                  &YEqualizerEditorContents::OnInvertClick);

    {
        // The editor is published only once its graphs and controls exist, so other threads never
        // reach it half built. The effect lock is taken before the model lock; code that needs
        // both must keep this order to avoid a deadlock.
        YSynchronizerLocker locked(m_effect.lock);
        m_effect.editorDisplay = editor;
        m_effect.analyzerEditor = editor;
        YSynchronizerLocker modelLocked(model.modelLock);
        model.curveControl = editor;
    }
    for (int32_t b = 0; b < YEqualizerBase::BandCount; ++b)
        UpdateBandTypeControls(b);
}

void YEqualizerEditorContents::AddGraphsToEditor()
{
    // Comes first so that the shared icon table is filled before the band graph can be drawn.
    LoadPointImages();
    YEqualizerGraphs& graphs = *m_graphs;
    GraphEditor* editor = m_editor;
    // The bands are the project's: the window's state neither keeps nor restores them.
    graphs.bands.keepsState = false;
    // The order matters: the areas are added last so that they lie behind the other graphs.
    editor->AddGraph(&graphs.bands, true);
    editor->AddGraph(&graphs.autoListen, true);
    editor->AddGraph(&graphs.curve, true);
    editor->AddGraph(&graphs.secondCurve, true);
    editor->AddGraph(&graphs.areas, true);
    // The auto-listen graph is the one graph left out of this list.
    for (YGraph* graph : std::initializer_list<YGraph*>{&graphs.bands, &graphs.curve,
                                                        &graphs.secondCurve, &graphs.areas})
        graph->SetFlag(YGraph::OnTopFlag, true);
    graphs.curve.colorIndex = 1;
    graphs.curve.ownColor = YColor{};
    // The second curve only shows: the editor offers it no input.
    graphs.secondCurve.SetFlag(YGraph::InteractiveFlag, false);

    editor->xRange[0] = YEqualizerBase::MinFrequencyLog;
    editor->xRange[1] = YEqualizerBase::MaxFrequencyLog;
    editor->SetXValueToText(&FrequencyText);
    // The editor receives only the address of this member, and of the gain axis below, so both
    // renderers must stay in place while the editor uses them.
    editor->bottomRenderer = &m_frequencyAxis;
    editor->yRange[0] = -YEqualizerBase::MaxGain;
    editor->yRange[1] = YEqualizerBase::MaxGain;
    editor->SetYValueToText(&GainText);
    editor->leftRenderer = &graphs.gainAxis;
    // The gain axis labels the left side; the analyzer's dB axis keeps the right one.
    editor->SetOption(YGraphEditor::LeftLabels, true);
    editor->SetHelp(Tr(s_graphHelp).Append(Tr(s_graphNote)));
}

void YEqualizerEditorContents::InvalidateCurve()
{
    YInvalidateDisplay(m_effect.equalizer.curveControl);
}

void YEqualizerEditorContents::UpdateBandTypeControls(int32_t band)
{
    YUpdateBandTypeControls(bands, band);
}

void YEqualizerEditorContents::RefreshBand(int32_t band)
{
    // The band indexes the arrays below directly, so an index out of range is dropped here.
    if (band < 0 || band >= YEqualizerBase::BandCount)
        return;
    bands.controls[band].InvalidateAll();
    // The panel and Q controls are optional and may be null for a band.
    if (bands.panelControl[band] != nullptr)
        bands.panelControl[band]->Actualise();
    if (bands.qControl[band] != nullptr)
        bands.qControl[band]->Actualise();
    bands.gainControls[band].InvalidateAll();
    UpdateBandTypeControls(band);
    // A window open on another band is left alone, since none of its values changed.
    if (bands.bandWindow != nullptr && bands.bandWindow->GetBandIndex() == band)
        bands.bandWindow->RefreshValueControls();
}

void YEqualizerEditorContents::RefreshBandControls()
{
    if (!YIsGUIThread())
    {
        // A load on the host's thread: the controls follow on the GUI thread.
        if (m_refreshPosted.exchange(true))
            return;
        YOnNotifyParams params;
        params.sender = this;
        if (!m_refreshEvent.Post(&YEventProcessor::GetGlobal(), params))
        {
            // Nothing was queued, so the flag is taken back; left set, it would block every later
            // refresh from another thread.
            m_refreshPosted.store(false);
            return;
        }
        if (YWindows::GetGlobal() != nullptr)
            YWindows::SetEventsPending();
        return;
    }
    RefreshOnGuiThread();
}

void YEqualizerEditorContents::OnRefreshPosted(const YOnNotifyParams&)
{
    // Cleared before the refresh, not after: a change that arrives while the controls are being
    // updated can then post another refresh instead of being lost.
    m_refreshPosted.store(false);
    RefreshOnGuiThread();
}

void YEqualizerEditorContents::RefreshOnGuiThread()
{
    // The curve control is null until Build publishes it and again once the effect clears it, and
    // in both states there is nothing to refresh.
    if (m_effect.equalizer.curveControl == nullptr)
        return;
    // The one refresh of every band control, which the band list and window use too.
    YRefreshBandControls(bands);
    InvalidateCurve();
    if (m_autoListenButton != nullptr)
        m_autoListenButton->Invalidate();
}

void YEqualizerEditorContents::ResetBands()
{
    YEqualizerBase& model = m_effect.equalizer;
    {
        // The lock covers the reset and its change note together, and ends before UpdateFilters
        // runs.
        YSynchronizerLocker locked(model.modelLock);
        model.ResetBandPoints(true);
        model.NoteBandChange();
    }
    model.UpdateFilters();
    RefreshBandControls();
    m_effect.UpdateProcessing();
}

void YEqualizerEditorContents::InvertGains()
{
    YEqualizerBase& model = m_effect.equalizer;
    {
        YSynchronizerLocker locked(model.modelLock);
        for (int32_t b = 0; b < model.bands.Count(); ++b)
        {
            double& gain = model.bands[b]->y;
            // Flips the sign in dB, so gains of 6 and -3 become -6 and 3, and inverting twice
            // restores them. Each field goes through the load and store helpers although the lock
            // is held.
            YEqualizerBase::StoreBandField(gain, -YEqualizerBase::LoadBandField(gain));
        }
        model.NoteBandChange();
    }
    model.UpdateFilters();
    RefreshBandControls();
    m_effect.UpdateProcessing();
}

void YEqualizerEditorContents::OnBandRightClick(const YOnItemParams<int>& click)
{
    YOpenBandWindow(bands, click.item, true);
}

void YEqualizerEditorContents::OnAreasClick(const YOnClickParams& click)
{
    // A sender that is not a control becomes null here, and ShowAreasMenu then uses the areas
    // button.
    ShowAreasMenu(dynamic_cast<YControl*>(click.sender));
}

void YEqualizerEditorContents::OnAreasChanged(const YOnNotifyParams&)
{
    InvalidateCurve();
}

void YEqualizerEditorContents::ShowAreasMenu(YControl* sender)
{
    if (sender == nullptr)
        sender = m_areasButton;
    // The menu and the window return at once; the host may close the editor before the user
    // ends them, which ends them too. The areas editor keeps its graph alive.
    const YLivenessToken alive = sender->GetLivenessToken();
    // The areas editor points into these graphs, so the command holds a share of them for as long
    // as it exists.
    const std::shared_ptr<YEqualizerGraphs> graphs = m_graphs;
    // The shared pointer lets copies of the command refer to one editor, and the unique pointer
    // inside lets the command hand that editor over.
    auto areasEditor = std::make_shared<std::unique_ptr<YFrequencyAreasEditor>>(
        std::make_unique<YFrequencyAreasEditor>(
            sender, YString::FromLiteral("YEqualizerAreasEditor"), &graphs->areas));
    YFrequencyAreasEditor& presetsOf = **areasEditor;
    presetsOf.onChange.AddHandler(this, &YEqualizerEditorContents::OnAreasChanged);
    // The menu pops up at the button; a chosen preset goes into the areas editor (whose change
    // redraws the curve), and the editor entry shows it over the button.
    presetsOf.GetPresets().ShowPresetMenu(
        sender, Tr("Shows a preset editor providing additional features."),
        Tr("Closes this menu."),
        [this, sender, alive, graphs, areasEditor]
        {
            // The liveness check comes first because sender and this may be gone by the time the
            // entry is chosen. Moving the editor out leaves the inner pointer null, so choosing
            // the entry again does nothing.
            if (alive.IsAlive() && *areasEditor != nullptr)
                YControl::ShowModalOnce(std::move(*areasEditor), sender,
                                        [this, graphs](int32_t) { InvalidateCurve(); });
        });
}

void YCreateEqualizerEditorContents(YObject* effect, void* place)
{
    // The cast filters out other effects. The place is not checked beyond null: the caller must
    // pass the address of a YControl pointer, and if that pointer is null, Create builds nothing.
    auto* equalizer = dynamic_cast<YEqualizerAudioEffectPlugin*>(effect);
    if (equalizer == nullptr || place == nullptr)
        return;
    YEqualizerEditorContents::Create(*equalizer, static_cast<YControl**>(place)[0]);
}
