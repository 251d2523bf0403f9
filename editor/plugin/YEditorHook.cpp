#include "editor/plugin/YEditorHook.h"

#include <algorithm>
#include <exception>

#include "editor/equalizer/YEqualizerEditorContents.h"
#include "editor/plugin/YPluginParametersExt.h"
#include "editor/plugin/YActivePresetsView.h"
#include "editor/plugin/YAudioPluginEditor.h"
#include "editor/plugin/YControllerEditor.h"
#include "editor/plugin/YMultiParameterStrips.h"
#include "foundation/YContent.h"
#include "foundation/YDebugLog.h"
#include "foundation/YEventTarget.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YMemoryBlock.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YPanel.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YAudioPluginAutomationAdapter.h"
#include "plugin/YKorvantaAudioEffectPlugin.h"
#include "services/YModule.h"
#include "services/YWindowsModule.h"

const char* const YPanicDescription =
    "<name>! button</name> resets the plugin state. You can use it to force to plugin to rereport "
    "latency to the host and to avoid any audio problems.<p>For example, some plugins having a "
    "look-ahead feature report the size of the look-ahead delay as latency, but this is "
    "unconvenient to be done everytime the look-ahead changes as it usually causes the playback "
    "to stop. So after you tweak the latency to a correct value, just click this button to make "
    "the track in time with other minimizing phasing artifacts caused by the look-ahead delay "
    "mixing with undelayed audio signal in your host.<p>Another example, if some malfunctioning "
    "plugin generates extremely high values for the input of this plugin, a potential filter in "
    "it may start generating very high values as well and as a result the playback will stop. "
    "You can just click this button to reset the plugin and the playback will start again.";

namespace
{

// The caption buttons' content options: a short single-line text.
constexpr uint8_t CaptionTextFlags = 24;
// Where the handlers of the adapter's caption buttons live: in the Bypass button, so that they
// go with the buttons.
constexpr uint32_t HandlersTag = YAttachmentTag("YABH");
// The editor's own caption buttons: only help, as the host's window has its own frame buttons.
constexpr uint32_t EditorCaptionButtons = 8;

YAudioPlugin::YEditor* AsEditor(YObject* window)
{
    return dynamic_cast<YAudioPlugin::YEditor*>(window);
}

// Relays the caption buttons' clicks to the adapter. The Bypass button keeps its own state:
// the flag it shows is read by every block, so it is only touched atomically, here and when
// the editor's timer brings the button in line with the flag.
class AdapterCaptionHandlers : public YEventTarget
{
public:
    AdapterCaptionHandlers(YAudioEffectPluginToAudioPluginAdapter& adapter, YCaptionButton& bypass)
        : m_adapter(adapter), m_bypass(bypass)
    {
    }

    void OnBypass(const YCaptionButtonClickParams& params)
    {
        m_adapter.SetBypass(params.button->State());
        m_adapter.OnBypassClicked();
    }
    void OnPanic(const YCaptionButtonClickParams&) { m_adapter.OnPanicClicked(); }
    // The button shows the plug-in's bypass; true when it changed.
    bool Sync()
    {
        const bool on = m_adapter.GetBypass();
        if (m_bypass.ownState == on)
            return false;
        m_bypass.ownState = on;
        return true;
    }
    // The button follows a bypass the host or a loaded state set.
    void Follow(YControl& root)
    {
        if (Sync())
            root.UpdateDisplay();
    }

private:
    YAudioEffectPluginToAudioPluginAdapter& m_adapter;
    YCaptionButton& m_bypass;
};

} // namespace

void YEditorHook::InvalidateDisplay(YObject* display)
{
    // Other threads leave the repaint to the editor's timer, which runs the plug-in's update.
    if (!YIsGUIThread())
        return;
    // A graph editor repaints through its invalidator, on the invalidator thread's next pass:
    // once a period at most, however often the plug-in's update asks (the host's idle calls
    // and the editor's timer both run it). What its graphs show changes inside its plot's
    // frame; its buttons, zoomers and axis labels stay as they are.
    if (auto* graph = dynamic_cast<YGraphEditor*>(display))
    {
        if (graph->GetFrameRect().IsEmpty())
            graph->invalidator.InvalidateAll();
        else
            graph->invalidator.InvalidateRect(graph->GetFrameRect());
    }
    else if (auto* control = dynamic_cast<YControl*>(display))
        control->Invalidate();
}

void YEditorHook::UpdateModelControls(YObject* modelControl)
{
    if (YEqualizerEditorContents* contents = YEqualizerEditorContents::Of(modelControl))
        contents->RefreshBandControls();
}

void YEditorHook::CreateEffectEditorContents(YObject* effect, void* place)
{
    YCreateEqualizerEditorContents(effect, place);
}

void YEditorHook::ShowError(YObject* parent, const YString& text)
{
    YMessageDialogWindow::ShowError(YContent::FromText(text, 0), dynamic_cast<YControl*>(parent),
                                    YString());
}

void YEditorHook::OpenControllerEditor(YObject* plugin, YObject* parent, int32_t controller,
                                       bool learn)
{
    if (auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(plugin))
        adapter->OpenControllerEditor(parent, controller, learn);
}

void YEditorHook::RepaintControllerEditor(YObject* window)
{
    YRepaintControllerEditorWindow(window);
}

void YEditorHook::UpdateMultiParameterControls(YAudioPlugin& plugin, int32_t index)
{
    if (auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(&plugin))
        YUpdateMultiParameterStrips(*adapter, index);
}

void YEditorHook::ActualiseMultiParameterEditors(YAudioPlugin& plugin)
{
    if (auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(&plugin))
        YActualiseMultiParameterEditors(*adapter);
}

void YEditorHook::ShowActivePresets(YAudioPlugin& plugin, bool selector)
{
    if (auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(&plugin))
        YShowActivePresetsView(*adapter, selector);
}

bool YEditorHook::InitializeWindows()
{
    if (YWindows::GetGlobal() != nullptr)
        return true;
    YRegisterTexturedDefaultStyle();
    YWindows::CreateGlobal(dynamic_cast<YWindowsModule*>(YModuleInstance.load()), nullptr, nullptr);
    return YWindows::GetGlobal() != nullptr;
}

YObject* YEditorHook::CreateEditorWindow(YAudioPlugin& plugin)
{
    auto* editor = new YAudioPlugin::YEditor(nullptr, plugin.name, &plugin);
    try
    {
        editor->SetCaptionButtonFlags(EditorCaptionButtons);
        editor->CreateWindow(nullptr, YString(), 0, YPoint{}, YSize{1, 1});
    }
    catch (...)
    {
        delete editor;
        throw;
    }
    return editor;
}

void YEditorHook::CreateEditorContents(YAudioPlugin& plugin)
{
    if (auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(&plugin))
        YCreateAdapterEditor(*adapter);
}

void YEditorHook::DestroyEditorContents(YAudioPlugin& plugin)
{
    if (auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(&plugin))
        YDestroyAdapterEditor(*adapter);
}

void YEditorHook::ClearEditorWindow(YObject* window)
{
    YAudioPlugin::YEditor* editor = AsEditor(window);
    if (editor == nullptr)
        return;
    YTreeLocker lock(editor, YERWLock::Write);
    editor->onTimerUpdate = nullptr;
    editor->onStateRestored = nullptr;
    editor->DeleteContents(0);
    editor->DeleteCaptionButtons();
    // The rebuilt contents are laid out and measured anew.
    editor->Flags().SetSizeSettled(false);
    editor->Flags().SetMinimalSizesComputed(false);
    editor->UpdateTabOrder();
}

void YEditorHook::FinishEditorRebuild(YObject* window)
{
    YAudioPlugin::YEditor* editor = AsEditor(window);
    if (editor == nullptr)
        return;
    YTreeLocker lock(editor, YERWLock::Write);
    // A refresh while the contents were built measured them half made: the new controls
    // take the style's default sizes as on the first build and are prepared by the style,
    // then measured.
    editor->Flags().SetSizeSettled(false);
    editor->Flags().SetMinimalSizesComputed(false);
    // The caption was refreshed while the editor was empty, which took away its help button;
    // the finished contents decide again, as on a fresh editor.
    editor->SetCaptionButtonFlags(EditorCaptionButtons);
    editor->RefreshWindow();
    editor->SetStoredMinimalSize(YSize{});
    // Stored only: the host hears the size the contents give, not this one.
    editor->StoreSize(YSize{});
    editor->UpdateMinimalSizes();
}

void YEditorHook::ApplyEditorSize(YObject* window, YSize defaultSize, YSize storedSize)
{
    YAudioPlugin::YEditor* editor = AsEditor(window);
    if (editor == nullptr)
        return;
    YTreeLocker lock(editor, YERWLock::Write);
    YControlFlags& flags = editor->Flags();
    // The user sizes the editor by its grip in both directions, down to its minimal size, and
    // the host hears of each size; the host's window keeps the size, not the state file.
    flags.SetResizableX(true);
    flags.SetResizableY(true);
    flags.SetSaveWindowSize(false);
    // The window grows to what its contents need, and no further by itself.
    if (!flags.GrowToMinimalSize() || flags.SizeIsMinimal())
    {
        flags.SetGrowToMinimalSize(true);
        flags.SetSizeIsMinimal(false);
        editor->UpdateDisplay();
    }
    editor->defaultSize = defaultSize;
    if (storedSize.width > 0)
    {
        editor->UpdateMinimalSizes();
        const YSize minimal = editor->GetStoredMinimalSize();
        // The window keeps the size it is given from now on.
        flags.SetKeepWindowSize(true);
        editor->SetSize(YSize{std::max(storedSize.width, minimal.width),
                              std::max(storedSize.height, minimal.height)});
    }
    editor->UpdateTabOrder();
    editor->UpdateDisplay();
}

void YEditorHook::ResizeEditorWindow(YObject* window, YSize size)
{
    if (YAudioPlugin::YEditor* editor = AsEditor(window))
        editor->ApplyHostSize(size);
}

void YEditorHook::UpdateEditorDisplay(YObject* window)
{
    if (YAudioPlugin::YEditor* editor = AsEditor(window))
        editor->RequestUpdateDisplay();
}

bool YEditorHook::GetEditorSize(YObject* window, YSize& size)
{
    YAudioPlugin::YEditor* editor = AsEditor(window);
    if (editor == nullptr)
        return false;
    size = editor->GetCurrentSize();
    return true;
}

bool YEditorHook::GetWorkAreaWidth(int32_t& width)
{
    YWindows* manager = YWindows::GetGlobal();
    YWindowSystem* system = manager != nullptr ? manager->GetWindowSystem() : nullptr;
    if (system == nullptr)
        return false;
    width = system->GetWorkArea(nullptr).Width();
    return true;
}

void YEditorHook::DeleteEditorWindow(YObject* window)
{
    delete AsEditor(window);
}

void YInstallEditorHook()
{
    static YEditorHook hook;
    if (YGetInstalledPluginEditorHook() != &hook)
        YSetPluginEditorHook(&hook);
    // The shell reads its style settings first; the window system is the one made here, in
    // the installed style.
    YKorvantaAudioEffectPlugin::windowSystemSetUp = [](const YXMLItem&)
    {
        if (!hook.InitializeWindows())
            throw YException(YString::FromLiteral("The window system could not be set up."));
    };
}

void YLogEditorException(const char* where) noexcept
{
    try
    {
        const YString context = YString::FromLiteral(where);
        try
        {
            throw;
        }
        catch (const YException& exception)
        {
            const YSharedMemoryBlock text = exception.GetMessage().ToUTF8Buffer(true);
            YDebugLogSystemException(static_cast<const char*>(text.GetData()), context);
        }
        catch (const std::exception& exception)
        {
            YDebugLogSystemException(exception.what(), context);
        }
        catch (...)
        {
            YDebugLogSystemException(nullptr, context);
        }
    }
    catch (...)
    {
        // Logging itself failed: nothing is left to report it to.
    }
}

YControl* YCreateAdapterCaptionBar(YAudioEffectPluginToAudioPluginAdapter& adapter)
{
    auto* root = AsEditor(adapter.editorWindow);
    if (root == nullptr)
        throw YException("The editor has no window.");
    root->SetCaption(adapter.name, YCaptionTypeNormal);

    // Published and withdrawn under the set-up and editor locks that the editor's opening and
    // closing hold: the update thread loads a preset step only with both held.
    adapter.presetManager.refreshControl = root;
    YString documentation;
    if (YModule* module = YModuleInstance.load())
        documentation = module->LoadDocumentation(YString::FromLiteral("FPresets"));
    YObject* presets = adapter.presetManager.CreatePresetBar(root, true, false);
    if (auto* button = dynamic_cast<YCaptionButton*>(presets); button != nullptr)
    {
        if (!documentation.IsEmpty())
            button->description = documentation;
    }

    // With active presets the editor body is the view's edit face, else the root.
    YControl* body = root;
    if (auto* view = dynamic_cast<YControl*>(adapter.CreateActivePresetsView()))
        body = view;

    auto* bypass = new YCaptionButton(-1, true);
    bypass->flags |= YCaptionButton::KeepsNoState;
    bypass->name = YString::FromLiteral("Bypass");
    bypass->content =
        YContent::FromText(YTranslate(YString::FromLiteral("Bypass")), CaptionTextFlags);
    bypass->ownState = adapter.GetBypass();
    auto* handlers = new AdapterCaptionHandlers(adapter, *bypass);
    if (!bypass->attachments.Attach(HandlersTag, handlers, YAttachmentSlot::Owned))
    {
        delete handlers;
        delete bypass;
        throw YException("The Bypass button has no room for its handlers.");
    }
    bypass->onClick.AddHandler(handlers, &AdapterCaptionHandlers::OnBypass);
    adapter.bypassButton = bypass;
    root->AddCaptionButton(bypass);
    root->onTimerUpdate = [handlers, root] { handlers->Follow(*root); };
    root->onStateRestored = [handlers] { handlers->Sync(); };

    auto* panic = new YCaptionButton(-1, false);
    panic->name = YString::FromLiteral("Panic");
    panic->content = YContent::FromLiteral("!", CaptionTextFlags);
    // The mark alone is small: the bold font makes it read as a button.
    panic->content.MakePrivate().font = YStdFontBold;
    panic->description = YTranslate(YString::FromLiteral(YPanicDescription));
    panic->onClick.AddHandler(handlers, &AdapterCaptionHandlers::OnPanic);
    adapter.panicButton = panic;
    root->AddCaptionButton(panic);
    return body;
}

void YCreateAdapterEditor(YAudioEffectPluginToAudioPluginAdapter& adapter)
{
    try
    {
        YControl* body = YCreateAdapterCaptionBar(adapter);
        YTreeLocker lock(body, YERWLock::Write);
        // The body's containers only hold parts, so they are help groups: the editor's help
        // page lists the help of the parameter panel's and the strips' controls.
        auto* user = YContainer::HelpGroup(body, YString::FromLiteral("UserControls"));
        adapter.userControlsContainer = user;
        (new YLayoutTop(body))->AddControl(user);
        auto* parameters =
            YContainer::HelpGroup(body, YString::FromLiteral("PluginParametersContainer"));
        body->SetClientControl(parameters);
        YPluginParametersExt* panel = YCreateAdapterParameterPanel(adapter, parameters);
        parameters->SetClientControl(panel);
        // The strips of the multiparameters.
        auto* multi = YContainer::HelpGroup(parameters, YString::FromLiteral("MultiParameters"));
        (new YLayoutBottom(parameters))->AddControl(multi);
        YCreateMultiParameterEditors(adapter, multi);
        for (YAudioPlugin::AutomationAdapter* automation : adapter.GetAutomationAdapters())
            automation->ConnectEditorEvents();
    }
    catch (...)
    {
        YLogEditorException("YAudioEffectPluginToAudioPluginAdapter::CreateEditor");
    }
}

void YDestroyAdapterEditor(YAudioEffectPluginToAudioPluginAdapter& adapter)
{
    if (YAudioPlugin::YEditor* root = AsEditor(adapter.editorWindow))
    {
        root->onTimerUpdate = nullptr;
        root->onStateRestored = nullptr;
    }
    if (auto* panel = dynamic_cast<YPluginParameters*>(adapter.parameterPanel))
        panel->Rebuild(nullptr, false);
    adapter.bypassButton = nullptr;
    adapter.panicButton = nullptr;
    adapter.userControlsContainer = nullptr;
    adapter.presetManager.refreshControl = nullptr;
}
