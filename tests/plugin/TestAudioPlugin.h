#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/YException.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YAudioPluginAdapter.h"
#include "plugin/YAudioPluginAutomationAdapter.h"
#include "tests/foundation/TestStrings.h"

// A host interface that records what the plug-in sends it.
class RecordingHostAdapter : public YAudioPluginAdapter
{
public:
    void SendAutomation(int32_t index, double value) override
    {
        automation.emplace_back(index, value);
    }
    void BeginEdit(int32_t index) override { begun.push_back(index); }
    void EndEdit(int32_t index) override { ended.push_back(index); }
    void SendBypassAutomation(bool on) override { bypass.push_back(on); }
    void GenerateMIDIEvent(int32_t offset, const uint8_t* message) override
    {
        // Reads three bytes whatever the message type, so the caller must supply at least three.
        // Offset 5 with bytes 144, 60, 100 is stored as {5, 144, 60, 100}.
        midi.push_back({offset, message[0], message[1], message[2]});
    }
    void ReportLatency(int32_t latency) override { latencies.push_back(latency); }
    bool ChangeEditorSize(const YSize& size) override
    {
        // Recorded before the answer is given, so refused sizes appear in the list too.
        sizes.push_back(size);
        return acceptSizes;
    }

    std::vector<std::pair<int32_t, double>> automation;
    std::vector<int32_t> begun;
    std::vector<int32_t> ended;
    std::vector<bool> bypass;
    std::vector<std::vector<int32_t>> midi;
    std::vector<int32_t> latencies;
    std::vector<YSize> sizes;
    bool acceptSizes = true;
};

// An adapter over its own values that logs every call reaching it. Its texts name the
// adapter and the local index, so a test sees who answered.
class RecordingAdapter : public YAudioPlugin::AutomationAdapter
{
public:
    RecordingAdapter(YAudioPlugin* owner, int32_t count, std::string id = "a")
        : AutomationAdapter(owner, count), id(std::move(id)), values(count, 0.0)
    {
        // The count is shared by all instances and falls in the destructor, which lets a test
        // check that an adapter's owner really deleted it.
        ++alive;
    }
    ~RecordingAdapter() override { --alive; }

    int32_t GetNumParameters() override { return parameterCount; }
    void SetParameter(int32_t local, double value, bool dontNotify) override
    {
        // Logging comes before the range check, so a call with a bad index is still visible, and a
        // staged throw leaves the value unchanged. Index 1 with 0.5 and dontNotify set logs "Set 1
        // 0.500000 quiet".
        Log("Set " + std::to_string(local) + " " + std::to_string(value) +
            (dontNotify ? " quiet" : ""));
        if (local >= 0 && local < static_cast<int32_t>(values.size()))
            values[local] = value;
    }
    double GetParameter(int32_t local) override
    {
        Log("Get " + std::to_string(local));
        // An index outside the values yields -1.0 rather than an out-of-bounds read.
        return local >= 0 && local < static_cast<int32_t>(values.size()) ? values[local] : -1.0;
    }
    YString GetParameterName(int32_t local) override { return Named("Name", local); }
    YString GetParameterValueName(int32_t local) override { return Named("Value", local); }
    YString GetParameterValueNameFrom01(int32_t local, double value) override
    {
        return Named("From01 " + std::to_string(value), local);
    }
    double ParseParameterValueName(int32_t local, const YString& text) override
    {
        Log("Parse " + std::to_string(local));
        // Only the logging is added here; the result comes from the base class's parsing.
        return AutomationAdapter::ParseParameterValueName(local, text);
    }
    YString GetParameterUnitsName(int32_t local) override { return Named("Units", local); }
    int32_t GetParameterType(int32_t local) override
    {
        Log("Type " + std::to_string(local));
        return 7;
    }
    double GetParameterDefaultValue(int32_t local) override
    {
        Log("Default " + std::to_string(local));
        return 0.25;
    }
    bool IsInterpolated(int32_t local) override
    {
        // Indices past the end of the vector count as not interpolated, so with the default empty
        // vector no parameter is. The query is not logged.
        return local >= 0 && local < static_cast<int32_t>(interpolated.size()) &&
               interpolated[local];
    }
    void UpdateEditor() override
    {
        // Counted before the hook runs, so the hook already sees its own call included. The
        // counter is atomic, so a test can read it while another thread updates.
        ++editorUpdates;
        if (onUpdateEditor)
            onUpdateEditor();
    }
    bool IsRandomizable() override { return randomizable; }

    YString Named(const std::string& what, int32_t local)
    {
        // The log keeps just the first word of the description, while the returned text keeps all
        // of it. For id "a", "From01 0.500000" and index 2, the log gets "From01 2" and the text
        // is "a From01 0.500000 2".
        Log(what.substr(0, what.find(' ')) + " " + std::to_string(local));
        return YString::FromAnsi((id + " " + what + " " + std::to_string(local)).c_str());
    }
    void Log(const std::string& entry)
    {
        // A prefix match at position 0: "Set 1" also stops "Set 10 ...". The empty check is needed
        // because an empty prefix would match every entry. An entry that throws is not added to
        // the log.
        if (!throwOn.empty() && entry.rfind(throwOn, 0) == 0)
        {
            if (throwsYException)
                throw YException("Failed.");
            throw std::runtime_error("adapter failure");
        }
        log.push_back(entry);
    }

    std::string id;
    std::vector<double> values;
    std::vector<bool> interpolated;
    std::vector<std::string> log;
    std::string throwOn; // a log entry's first word that throws instead
    bool throwsYException = true;
    bool randomizable = true;
    std::atomic<int> editorUpdates{0};
    // A plain function pointer, so a lambda assigned here cannot capture anything.
    void (*onUpdateEditor)() = nullptr;

    static inline int alive = 0;
};

// The plug-in object with a latency and tail of the test's choice; it counts set-ups and
// shows the state they leave.
class TestAudioPlugin : public YAudioPlugin
{
public:
    // The update request thread makes virtual calls on this object: it ends first.
    ~TestAudioPlugin() override { StopAutomationUpdateRequests(); }

    int32_t GetProcessingLatency() override { return processingLatency; }
    int32_t GetTailSize() override { return tail; }
    void InitProcessing() override
    {
        // The counter and the hook come before the base set-up, so the hook can alter the object
        // before the base class works on it. If the hook throws, the attempt is counted but the
        // base set-up does not run.
        ++setUps;
        if (onInitProcessing)
            onInitProcessing(*this);
        YAudioPlugin::InitProcessing();
    }
    void Store(YPluginStoreContext& context) override
    {
        // Only the saving flag and the node pointer are kept; the base class is not called. The
        // pointer is not owned, so it must not be followed once the node is gone.
        stores.emplace_back(context.saving, context.node);
    }

    // A new adapter of that many parameters, added (the plug-in owns it).
    RecordingAdapter* Add(int32_t count, std::string id = "a", uint32_t key = 0)
    {
        auto* adapter = new RecordingAdapter(this, count, std::move(id));
        // Set before the adapter is handed over, so the key is already in place when the plug-in
        // receives it.
        adapter->sortKey = key;
        AddAutomationAdapter(adapter);
        return adapter;
    }

    using YAudioPlugin::activeChannelMode;
    using YAudioPlugin::automaticGainActive;
    using YAudioPlugin::automaticGainControl;
    using YAudioPlugin::bypassDelayLength;
    using YAudioPlugin::bypassDelays;
    using YAudioPlugin::dryDelay;
    using YAudioPlugin::dryDelayLength;
    using YAudioPlugin::surroundDryDelays;
    using YAudioPlugin::Upsampler;
    using YAudioPlugin::activeSurroundChannels;
    using YAudioPlugin::activeSurroundCount;
    using YAudioPlugin::configuredInputCount;
    using YAudioPlugin::configuredOutputCount;
    using YAudioPlugin::effectInputChannels;
    using YAudioPlugin::inputChannelsPerBus;
    using YAudioPlugin::interpolatedIndices;
    using YAudioPlugin::interpolationTable;
    using YAudioPlugin::outputChannelsPerBus;
    using YAudioPlugin::parameterIdentifierMapBuilt;
    using YAudioPlugin::parameterNameMapBuilt;
    using YAudioPlugin::processedChannels;
    using YAudioPlugin::Store;

    int32_t processingLatency = 0;
    int32_t tail = -1;
    int setUps = 0;
    void (*onInitProcessing)(TestAudioPlugin&) = nullptr;
    std::vector<std::pair<uint32_t, YXMLItem*>> stores;
};
