#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>

#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YException.h"
#include "plugin/YPluginEditorHook.h"
#include "plugin/YPluginSystem.h"
#include "services/YConfiguration.h"

namespace
{
// The key of the host object's slot that holds the adapter.
constexpr int32_t AdapterSlotKey = 0;

void SetUpPresetTrigger(YPluginParameterRecord& record, const char* name)
{
    record.type = YPluginParameterType::Float;
    record.name = YString::FromLiteral(name);
    record.floating = {0.0, 1.0, 0.0, 0.0, 0.0, 0.0, YPluginFloatValue::Linear};
    record.flags &= ~YPluginParameterRecord::Randomizable;
}

// Entries of the GUI processor's pending list made room for at set-up.
constexpr size_t PendingEventRoom = 64;

// The adapter a request of the effect reaches through its host object.
template <typename Call> void WithAdapter(YPluginHost* host, const char* where, Call call)
{
    YAudioEffectPluginToAudioPluginAdapter* adapter =
        YAudioEffectPluginToAudioPluginAdapter::FromHost(host);
    if (adapter != nullptr)
        YRunGuarded(where, [&] { call(*adapter); });
}
} // namespace

YAudioEffectPluginToAudioPluginAdapter::YAudioEffectPluginToAudioPluginAdapter()
{
    // The adapter always takes MIDI.
    midiInput = true;
    for (int32_t i = 0; i < MultiParameterCount; ++i)
    {
        multiParameters[i].plugin = this;
        multiParameters[i].index = static_cast<uint32_t>(i);
    }
    for (YMIDIController& controller : controllers)
        controller.plugin = this;
    for (YNoteController& controller : noteControllers)
        controller.plugin = this;
    queueState.ClearQueues();
    queueState.ResetFactors();
    queueState.version = StateVersion;
    queueState.editorMode = &editorMode;
    SetUpPresetTrigger(presetTriggers[0], "Preset trigger - previous");
    SetUpPresetTrigger(presetTriggers[1], "Preset trigger - next");
    presetStepEvent.AddHandler(this, &YAudioEffectPluginToAudioPluginAdapter::OnPresetStep);
    // The audio thread posts the preset step's wake-up: its record and the GUI processor's
    // entry for it find their room made here. The processor's room is shared with the other
    // posts of the process; it only grows, and this much covers what waits at a time. The
    // audio thread never grows it: a post that finds it full is dropped and counted (a preset
    // step stays in its sum and is loaded by the next update).
    presetStepEvent.ReserveQueue(1);
    // So does MIDI learning: a pair that finds no room is dropped, and the moving controller
    // reports itself again.
    controllerLearnEvent.ReserveQueue(DeferredLearnCapacity);
    noteLearnEvent.ReserveQueue(DeferredLearnCapacity);
    YEventProcessor::GetGlobal().Reserve(PendingEventRoom);
    setUpEvent.AddHandler(this, &YAudioEffectPluginToAudioPluginAdapter::OnSetUp);
    windowDeleteEvent.AddHandler(this, &YAudioEffectPluginToAudioPluginAdapter::OnDeleteWindows);
    multiParameterEditorsCloseEvent.AddHandler(
        this, &YAudioEffectPluginToAudioPluginAdapter::OnCloseMultiParameterEditors);
    multiParameterRefreshEvent.AddHandler(
        this, &YAudioEffectPluginToAudioPluginAdapter::OnMultiParameterRefresh);
    activePresetsViewEvent.AddHandler(
        this, &YAudioEffectPluginToAudioPluginAdapter::OnShowActivePresetsView);
}

YAudioEffectPluginToAudioPluginAdapter::~YAudioEffectPluginToAudioPluginAdapter()
{
    // The update request thread calls into this object after every period and posts editor
    // updates: it ends before any part of the object goes.
    StopAutomationUpdateRequests();
    // The editor shows the effect and its adapters: it goes before them.
    DestroyEditor();
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::~YAudioEffectPluginToAudioPluginAdapter",
                [&]
                {
                    // The adapters refer to the effect's records: they go first.
                    ClearAutomationAdapters();
                    if (effectHost != nullptr)
                    {
                        YAudioEffectPluginHost* host = effectHost;
                        effectHost = nullptr;
                        effect = nullptr;
                        delete host;
                    }
                });
    // Gathering the open windows takes memory: out of it they are left, and the
    // destructor still ends.
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::CloseEditorWindows",
                [&] { CloseEditorWindows(); });
    DeleteQueuedWindows();
}

YAudioEffectPluginToAudioPluginAdapter*
YAudioEffectPluginToAudioPluginAdapter::FromHost(YPluginHost* host) noexcept
{
    if (host == nullptr)
        return nullptr;
    for (const YPluginHost::Slot& slot : host->slots)
    {
        if (slot.key == AdapterSlotKey && slot.value.type == YPluginRequestEntry::Value)
            return reinterpret_cast<YAudioEffectPluginToAudioPluginAdapter*>(slot.value.value);
    }
    return nullptr;
}

void YAudioEffectPluginToAudioPluginAdapter::RegisterWithHost(YAudioEffectPluginHost* host,
                                                              YAudioEffectPlugin* plugin,
                                                              int32_t index)
{
    // Requests 2 and 3 belong to the parameter panel, which installs its handlers while it
    // is attached; without one they answer 0.
    host->handlers[1] = nullptr;
    host->handlers[2] = nullptr;
    host->handlers[3] = [](YPluginHost* h, int64_t, YPluginRequestBlock*)
    {
        WithAdapter(h, "YAudioPlugin::DestroyTemporaryAutomationAdapters",
                    [](YAudioEffectPluginToAudioPluginAdapter& adapter)
                    { adapter.DropTemporaryAdapters(); });
    };
    host->handlers[4] = [](YPluginHost* h, int64_t, YPluginRequestBlock*)
    {
        WithAdapter(h, "YAudioEffectPluginToAudioPluginAdapter::RebuildAfterParameterChange",
                    [](YAudioEffectPluginToAudioPluginAdapter& adapter)
                    { adapter.RebuildAfterParameterChange(); });
    };
    host->handlers[5] = [](YPluginHost* h, int64_t, YPluginRequestBlock*)
    {
        WithAdapter(h, "YAudioEffectPluginToAudioPluginAdapter::ConnectToModel",
                    [](YAudioEffectPluginToAudioPluginAdapter& adapter)
                    {
                        if (!adapter.dynamicParameterList)
                            return;
                        for (AutomationAdapter* automation : adapter.GetAutomationAdapters())
                            automation->ConnectToModel();
                    });
    };
    host->handlers[6] = [](YPluginHost* h, int64_t, YPluginRequestBlock*)
    {
        WithAdapter(h, "YAudioEffectPluginToAudioPluginAdapter::UpdateMaxBufferSize",
                    [](YAudioEffectPluginToAudioPluginAdapter& adapter)
                    { adapter.UpdateMaxBufferSize(); });
    };
    bool stored = false;
    for (YPluginHost::Slot& slot : host->slots)
    {
        if (slot.key == -1)
        {
            slot.key = AdapterSlotKey;
            slot.value.type = YPluginRequestEntry::Value;
            slot.value.value = reinterpret_cast<uint64_t>(this);
            stored = true;
            break;
        }
    }
    if (!stored)
        throw YException("The plug-in host has no free slot.");
    // An object the effect names listens to the plug-in's MIDI.
    YPluginParameterBlock* block = host->parameterBlock;
    if (plugin != nullptr && block != nullptr && block->registeredObject != nullptr)
    {
        if (auto* processor = dynamic_cast<YMIDIProcessor*>(block->registeredObject))
        {
            listeners.Add(processor);
            processor->channelMask = static_cast<uint32_t>(index);
        }
    }
}

void YAudioEffectPluginToAudioPluginAdapter::Initialize(const YString& productName,
                                                        const YString& maker,
                                                        YPluginInterfaceFunction function,
                                                        const YSize* editorSize)
{
    try
    {
        YPluginSystem system;
        YPluginHost* created = nullptr;
        if (system.LoadPlugin(productName, function, created) != YPluginSystem::Loaded)
            throw YException("Error creating plugin.");
        effectHost = static_cast<YAudioEffectPluginHost*>(created);
        effect = static_cast<YAudioEffectPlugin*>(reinterpret_cast<YPlugin*>(
            static_cast<uintptr_t>(YPluginHost::SendRequest7(effectHost))));
        if (editorSize != nullptr)
            defaultEditorSize = *editorSize;
        name = productName;
        makerName = maker;
        YPluginParameterBlock& block = *effectHost->parameterBlock;
        CreatePinNames(block.inputBusCount);
        hasGainReduction =
            hasGainReduction || (block.flags1 & YPluginParameterBlock::LeavesGainReduction) != 0;
        RegisterWithHost(effectHost, effect, -1);
        CreateAutomationAdapters();
        presetManager.presetObject = this;
        presetManager.name = productName;
        presetManager.refreshControl = nullptr;
        LoadPresetFile(YGetPresetFilePath(presetManager));
        CreateMultiParameterParameters();
        CreateControllerParameters();
        CreateCustomParameterAdapter(presetTriggers[0], YString(), PresetTriggerSortKey);
        CreateCustomParameterAdapter(presetTriggers[1], YString(), PresetTriggerSortKey);
        RebuildParameterIndex();
        editorMode = GetEditorMode();
        const bool defaults = YConfiguration(*this).LoadDefaultSettings();
        LoadActivePresetList(!defaults);
        UpdateMaxBufferSize();
    }
    catch (const YException&)
    {
        throw;
    }
    catch (const std::exception& exception)
    {
        YDebugLogSystemException(exception.what(),
                                 "YAudioEffectPluginToAudioPluginAdapter::Initialize");
        throw;
    }
}

void YAudioEffectPluginToAudioPluginAdapter::LoadPresetFile(const YString& path)
{
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::LoadPresetFile",
                [&]
                {
                    // A file that does not parse must not cost the presets the list points to.
                    YXMLItem file;
                    if (!YReadPresetFile(path, file).IsRead())
                        return;
                    presetList.FreeStorage();
                    presetFile.Assign(file);
                    for (YXMLItem* item : presetFile.GetSubItems())
                    {
                        if (YIsPresetElement(*item, "preset"))
                            presetList.Add(item);
                    }
                });
}

void YAudioEffectPluginToAudioPluginAdapter::ActualiseAfterLoading()
{
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::ActualiseAfterLoading",
                [&]
                {
                    YInvalidateDisplay(editorRoot);
                    // Open multiparameter editors show what was loaded.
                    ActualiseMultiParameterEditors();
                    ActualiseActivePresetsAfterLoading();
                });
}

bool YAudioEffectPluginToAudioPluginAdapter::GetPresetName(YXMLItem& preset, YString& text)
{
    static const YString key = YString::FromLiteral("name");
    if (!preset.HasAttribute(key))
        return false;
    text = preset.GetAttribute(key, YString());
    if (text.IsEmpty())
        text = YString("Unnamed preset");
    return true;
}

bool YAudioEffectPluginToAudioPluginAdapter::SavePreset(YXMLItem& preset, int32_t index,
                                                        YObject* parent, bool silent)
{
    if (!YAskNewPresetName(preset, index, parent, silent))
        return false;
    SaveSettings(preset);
    return true;
}

bool YAudioEffectPluginToAudioPluginAdapter::LoadPreset(YXMLItem& preset)
{
    const bool loaded = LoadSettings(preset);
    NotifyHostAllParameters();
    // The preset commands tell the user when a preset could not be loaded.
    return loaded;
}

void YAudioEffectPluginToAudioPluginAdapter::PostItem(YEvent<YOnItemParams<int32_t>>& event,
                                                      int32_t item)
{
    const YOnItemParams<int32_t> params = ItemRecord(item);
    event.Post(params.processor, params);
}

void YAudioEffectPluginToAudioPluginAdapter::StepPreset(int32_t step)
{
    // The step goes into the sum first: whichever loader runs next takes it. With a window
    // system the GUI thread is woken to load it, unless a wake-up still waits (it loads this
    // step too) or another thread holds the event lock (the audio thread, which steps on MIDI,
    // never waits for it); the next ProcessUpdate or update period loads it then.
    pendingPresetStep.fetch_add(step);
    if (YGetPluginEditorHook() != nullptr)
    {
        const YOnItemParams<int32_t> params = ItemRecord(step);
        presetStepEvent.TryPostUnlessWaiting(params.processor, params,
                                             [](const auto&, const auto&) { return true; });
    }
}

void YAudioEffectPluginToAudioPluginAdapter::OnPresetStep(const YOnItemParams<int32_t>&)
{
    LoadPendingPresetStep();
}

void YAudioEffectPluginToAudioPluginAdapter::SetEditorOpen(bool open)
{
    YAudioPlugin::SetEditorOpen(open);
    // Blocks read it to decide whether the analyzer is fed.
    YRelaxedStore(queueState.editorOpen, static_cast<uint8_t>(open ? 1 : 0));
    if (!open)
        CloseEditorWindows();
}

void YAudioEffectPluginToAudioPluginAdapter::TakeMultiParameterEditors(YList<YObject*>& owned)
{
    for (int32_t i = 0; i < MultiParameterCount; ++i)
    {
        multiParameterEditorReferences[i] = nullptr;
        if (multiParameterEditors[i].window != nullptr && multiParameterEditors[i].owned)
            owned.Add(multiParameterEditors[i].window);
        multiParameterEditors[i] = EditorWindow();
    }
}

void YAudioEffectPluginToAudioPluginAdapter::CloseMultiParameterEditors()
{
    // The editor code opens and replaces these windows on the GUI thread without a lock:
    // from another thread the closing is handed to it.
    if (!YIsGUIThread())
    {
        if (YGetPluginEditorHook() == nullptr ||
            m_multiParameterEditorsClosePosted.exchange(true, std::memory_order_acq_rel))
            return;
        YOnNotifyParams params;
        params.processor = &YEventProcessor::GetGlobal();
        params.sender = this;
        if (!multiParameterEditorsCloseEvent.Post(params.processor, params))
            m_multiParameterEditorsClosePosted.store(false, std::memory_order_release);
        return;
    }
    YList<YObject*> owned;
    TakeMultiParameterEditors(owned);
    DeleteOwnedWindows(owned);
}

void YAudioEffectPluginToAudioPluginAdapter::OnCloseMultiParameterEditors(const YOnNotifyParams&)
{
    m_multiParameterEditorsClosePosted.store(false, std::memory_order_release);
    CloseMultiParameterEditors();
}

void YAudioEffectPluginToAudioPluginAdapter::CloseEditorWindows()
{
    YList<YObject*> owned;
    TakeMultiParameterEditors(owned);
    // The learn menus go with the editor, on the GUI thread like the windows.
    for (YAudioEffectPluginMultiParameter& multiParameter : multiParameters)
    {
        if (YObject* menu = multiParameter.TakeLearnMenu())
            owned.Add(menu);
    }
    std::atomic_ref<YObject*>(controllerEditorReference).store(nullptr);
    if (controllerEditor.window != nullptr && controllerEditor.owned)
        owned.Add(controllerEditor.window);
    controllerEditor = EditorWindow();
    DeleteOwnedWindows(owned);
}

void YAudioEffectPluginToAudioPluginAdapter::DeleteOwnedWindows(const YList<YObject*>& owned)
{
    if (owned.IsEmpty())
        return;
    // Windows belong to the GUI thread: from another thread they are deleted there.
    {
        YSynchronizerLocker held(m_windowDeleteLock);
        for (YObject* window : owned)
            m_windowsToDelete.Add(window);
    }
    if (YIsGUIThread())
    {
        DeleteQueuedWindows();
        return;
    }
    YOnNotifyParams params;
    params.processor = &YEventProcessor::GetGlobal();
    params.sender = this;
    windowDeleteEvent.Post(params.processor, params);
}

void YAudioEffectPluginToAudioPluginAdapter::OnDeleteWindows(const YOnNotifyParams&)
{
    DeleteQueuedWindows();
}

void YAudioEffectPluginToAudioPluginAdapter::DeleteQueuedWindows()
{
    // Taken whole, not copied: the deletion needs no memory, also from the destructor.
    YList<YObject*> windows = [&]
    {
        YSynchronizerLocker held(m_windowDeleteLock);
        return std::move(m_windowsToDelete);
    }();
    for (YObject* window : windows)
        delete window;
}

void YAudioEffectPluginToAudioPluginAdapter::CreateEditorContents()
{
    editorRoot = editorWindow;
    if (YPluginEditorHook* hook = YGetInstalledPluginEditorHook())
        hook->CreateEditorContents(*this);
}

void YAudioEffectPluginToAudioPluginAdapter::DestroyEditorContents()
{
    // Blocks feed the meters while they hold the processing lock: the references go under
    // it, so that a running block ends before the meters do and the next one feeds none.
    {
        YSynchronizerLocker held(locks.ProcessingLock());
        for (YPluginLevelMeter*& meter : meters)
            meter = nullptr;
        metersPanel = nullptr;
        meterDisplay = nullptr;
    }
    // The panel lets go of its controls before the pointers into the tree are forgotten.
    if (YPluginEditorHook* hook = YGetInstalledPluginEditorHook())
        hook->DestroyEditorContents(*this);
    parameterPanel = nullptr;
    editorRoot = nullptr;
    bypassButton = nullptr;
    userControlsContainer = nullptr;
    for (YObject*& control : multiParameterControls)
        control = nullptr;
    multiParameterControlFlag = 0;
    activePresetsPanel = nullptr;
    activePresetsEditorPanel = nullptr;
    activePresetSelector = nullptr;
    for (YObject*& item : activePresetsItems)
        item = nullptr;
    activePresetsEditButton = nullptr;
    pictureBackground = nullptr;
    picture = nullptr;
    editorsContainer = nullptr;
    for (int32_t i = 0; i < MultiParameterCount; ++i)
    {
        sidePanelKnobs[i] = nullptr;
        sidePanelSwitches[i] = nullptr;
    }
}

void YAudioEffectPluginToAudioPluginAdapter::OnBypassClicked()
{
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::OnBypassClicked",
                [&]
                {
                    if (hostAdapter != nullptr)
                        hostAdapter->SendBypassAutomation(GetBypass());
                });
}

void YAudioEffectPluginToAudioPluginAdapter::OnPanicClicked()
{
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::OnPanicClicked",
                [&]
                {
                    // The set-up takes the three locks in their order itself, and runs its
                    // last steps without them; the reset goes in with the set-up.
                    SetUpProcessing(true);
                    // Reported even when unchanged: the host lines the track up again.
                    if (hostAdapter != nullptr)
                        hostAdapter->ReportLatency(GetLatency());
                });
}

void YAudioEffectPluginToAudioPluginAdapter::InvalidateEditor()
{
    YInvalidateDisplay(editorWindow);
}

bool YAudioEffectPluginToAudioPluginAdapter::ApplyOutputGain(double gain)
{
    if (effect == nullptr || effect->parameters.records == nullptr)
        return false;
    // A factor that is no positive number would leave no sensible level.
    if (!(gain > 0.0) || !std::isfinite(gain))
        return false;
    YPluginParameterBlock& block = effect->parameters;
    for (int32_t i = 0; i < block.recordCount; ++i)
    {
        YPluginParameterRecord& record = block.records[i];
        if (!record.HasFlag(YPluginParameterRecord::OutputGain))
            continue;
        if (record.GetType() == YPluginParameterType::Float)
        {
            // Blocks read the value meanwhile.
            const YPluginFloatValue& value = record.floating;
            record.StoreFloatValue(std::clamp(record.LoadFloatValue() + 20.0 * std::log10(gain),
                                              value.minimum, value.maximum));
        }
        YInvalidateDisplay(editorWindow);
        return true;
    }
    return false;
}

void YAudioEffectPluginToAudioPluginAdapter::UpdateProcessing()
{
    if (effect != nullptr)
        effect->UpdateProcessing();
}

int32_t YAudioEffectPluginToAudioPluginAdapter::GetNumInputChannels()
{
    return std::max(YAudioPlugin::GetNumInputChannels(), 1);
}

int32_t YAudioEffectPluginToAudioPluginAdapter::GetNumProcessedChannels()
{
    return std::max(YAudioPlugin::GetNumProcessedChannels(), 1);
}

int32_t YAudioEffectPluginToAudioPluginAdapter::GetNumOutputChannels()
{
    return std::max(YAudioPlugin::GetNumOutputChannels(), 1);
}

int32_t YAudioEffectPluginToAudioPluginAdapter::GetNumOutputChannelsAlways()
{
    return std::max(YAudioPlugin::GetNumOutputChannelsAlways(), 1);
}

int32_t YAudioEffectPluginToAudioPluginAdapter::GetNumInputBuses()
{
    const int32_t buses = YAudioPlugin::GetNumInputBuses();
    if (effectHost == nullptr || effectHost->parameterBlock == nullptr)
        return buses;
    return std::min(buses, effectHost->parameterBlock->maxInputBusCount);
}

int32_t YAudioEffectPluginToAudioPluginAdapter::GetProcessingLatency()
{
    return effect != nullptr ? effect->GetLatency() : 0;
}

int32_t YAudioEffectPluginToAudioPluginAdapter::GetTailSize()
{
    return effect != nullptr ? effect->GetTailSize() : -1;
}
