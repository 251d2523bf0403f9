/*
 * A recording plug-in effect for tests. Requests enter through the interface function, which hands
 * the factory to the generic plug-in body, and each overridden operation passes through one
 * logging call that either appends a line or throws. Tests read the log, set the answers
 * beforehand, and reach the newest instance through a static pointer. Records must be filled and
 * then published before the parameter block refers to them.
 */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/YException.h"
#include "plugin/YAudioEffectPlugin.h"
#include "plugin/YPluginInterface.h"

// An audio effect that logs every operation the requests reach, with its arguments, and
// answers what the test sets. Its records are whatever the test puts into `records`.
class TestEffect : public YAudioEffectPlugin
{
public:
    TestEffect() { ++alive; }
    ~TestEffect() override { --alive; }

    // Points the parameter block at the records (call after filling them).
    void PublishRecords()
    {
        // The block borrows the vector's storage, so growing the vector afterwards can leave this
        // pointer dangling; publish again after adding records.
        parameters.records = records.data();
        parameters.recordCount = static_cast<int32_t>(records.size());
    }

    void OnLoaded() override { Log("OnLoaded"); }
    void CommitParameterValues() override
    {
        // Logging comes first, so a throw requested for this name also keeps the base class from
        // committing anything.
        Log("CommitParameterValues");
        YAudioEffectPlugin::CommitParameterValues();
    }
    void ParameterChanged(int32_t index) override
    {
        Log("ParameterChanged " + std::to_string(index));
    }
    void UpdateProcessing() override { Log("UpdateProcessing"); }
    void CreateEditorContents(void* place) override { Log("CreateEditorContents " + Hex(place)); }
    void DestroyEditorContents(void* place) override { Log("DestroyEditorContents " + Hex(place)); }
    void StoreExtraSettings(YPluginStoreContext& context) override
    {
        // Records whether the effect lock was held, seen from another thread.
        Log(std::string("StoreExtraSettings ") + (context.saving != 0 ? "save" : "load") +
            (LockHeldElsewhere() ? " locked" : " unlocked"));
    }
    void SettingsLoaded() override { Log("SettingsLoaded"); }
    void HandleRequest13() override { Log("HandleRequest13"); }
    int32_t HandleRequest14(uint64_t argument) override
    {
        Log("HandleRequest14 " + std::to_string(argument));
        return answer14;
    }
    int32_t Randomize(double amount) override
    {
        // std::to_string prints six decimals, so an amount of 0.5 is logged as "Randomize
        // 0.500000".
        Log("Randomize " + std::to_string(amount));
        return YAudioEffectPlugin::Randomize(amount);
    }
    void RandomizeGroups() override { Log("RandomizeGroups"); }
    int64_t HandleExtendedRequest(uint64_t first, uint64_t second) override
    {
        Log("HandleExtendedRequest " + std::to_string(first) + " " + std::to_string(second));
        return answer20;
    }
    int32_t SetProcessingFormat(int32_t channels, double rate) override
    {
        Log("SetProcessingFormat " + std::to_string(channels) + " " + std::to_string(rate));
        // The base still takes in the format, but its result is dropped so that the test's answer
        // decides what the caller sees.
        YAudioEffectPlugin::SetProcessingFormat(channels, rate);
        return answer100;
    }
    void HandleRequest107() override { Log("HandleRequest107"); }
    void Process(const YProcessingContext* context, float** inputs, float** outputs,
                 int32_t count) override
    {
        // Only the pointers and the count are logged; the sample buffers are neither read nor
        // written.
        Log("Process " + Hex(context) + " " + Hex(inputs) + " " + Hex(outputs) + " " +
            std::to_string(count));
    }
    void ProcessUpdate() override { Log("ProcessUpdate"); }
    int32_t GetLatency() override
    {
        Log("GetLatency");
        return latency;
    }
    int32_t GetTailSize() override
    {
        Log("GetTailSize");
        return tail;
    }
    void HandleRequest104(uint32_t count) override
    {
        Log("HandleRequest104 " + std::to_string(count));
    }

    // Gives the address as a decimal number, so expected log lines must be built with this same
    // function.
    static std::string Hex(const void* p) { return std::to_string(reinterpret_cast<uintptr_t>(p)); }
    void Log(const std::string& entry)
    {
        // Compares the whole operation name up to the first space: "Randomize" matches "Randomize
        // 0.500000" but not "RandomizeGroups". A throwing operation leaves no log entry.
        if (throwOn == entry.substr(0, entry.find(' ')))
        {
            if (throwsYException)
                throw YException("Failed.");
            throw std::runtime_error("test failure");
        }
        log.push_back(entry);
    }
    bool LockHeldElsewhere();

    std::vector<std::string> log;
    std::vector<YPluginParameterRecord> records;
    int32_t answer14 = -1;
    int64_t answer20 = -1;
    int32_t answer100 = 0;
    int32_t latency = 0;
    int32_t tail = 0;
    std::string throwOn; // an operation name that throws
    bool throwsYException = true;

    static inline int alive = 0;
    // Overwritten by each creation and not reset by the destructor, so use it only while that
    // instance lives.
    static inline TestEffect* lastCreated = nullptr;
};

// Whether another thread finds the lock taken.
inline bool LockHeldByAnotherThread(YLock& lock)
{
    bool held = false;
    // The try runs on its own thread because a lock that lets its owner enter again would look
    // free to the thread holding it. Joining before the return makes the result safe to read.
    std::thread(
        [&]
        {
            // A zero timeout makes this a try without waiting; a nonzero result counts as held,
            // and a lock that was obtained is released at once.
            held = lock.Acquire(0) != 0;
            if (!held)
                lock.Release();
        })
        .join();
    return held;
}

inline bool TestEffect::LockHeldElsewhere()
{
    return LockHeldByAnotherThread(*lock);
}

// The factory and the interface function over the generic body, as a library exports it.
inline YPlugin* CreateTestEffect()
{
    TestEffect::lastCreated = new TestEffect();
    return TestEffect::lastCreated;
}

inline int64_t TestEffectInterface(void* instance, int64_t request, YPluginRequestBlock* block)
{
    return YRunPluginInterface("TestEffectInterface", &CreateTestEffect, instance, request, block);
}
