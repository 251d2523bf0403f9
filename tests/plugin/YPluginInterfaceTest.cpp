/*
 * Drives an effect purely through its interface function and compares answers and logged calls
 * with what each request should cause. The fixture creates the effect with request 0 and deletes
 * it with request 1, and a large table covers the requests in between. Further tests look at
 * pending updates, null blocks, locking during deletion and exceptions. The tests without the
 * fixture start from no instance or build the effect directly, and so have to clean up themselves.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "foundation/YDebugLog.h"
#include "foundation/YObject.h"
#include "plugin/YPluginInterface.h"
#include "services/YXMLItem.h"
#include "tests/foundation/ConcurrencySupport.h"
#include "tests/plugin/TestEffect.h"

namespace
{

// Entry values that the fixture replaces by pointers of its own.
constexpr uint64_t NodeArgument = 0xFFFF000000000001u;
// The three amounts resolve to the addresses of amounts[0] to amounts[2], which hold 0.0, 1.0 and
// 0.999. No ordinary argument in the table may equal one of these markers, or Resolve would
// replace it too.
constexpr uint64_t AmountZero = 0xFFFF000000000002u;
constexpr uint64_t AmountFull = 0xFFFF000000000003u;
constexpr uint64_t AmountAlmostFull = 0xFFFF000000000004u;
constexpr uint64_t RateArgument = 0xFFFF000000000005u;

// Says where the expected answer comes from. Value uses the number in the case, while the other
// two are addresses that exist only once the fixture has created the effect.
enum class Answer
{
    Value,
    ParameterBlock,
    Instance,
};

struct RequestCase
{
    int64_t request;
    std::vector<uint64_t> entries;
    Answer kind;
    int64_t answer;
    std::vector<std::string> log;
};

// Drives an effect the way a caller in another library would: through a plain function
// pointer and hand-built blocks, never through the effect's class.
class InterfaceFunction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        YPluginRequestBlock block;
        // Entry 0 is the host object and entry 1 its callback. The instance passed along is null
        // because request 0 is what creates it.
        block.entries[0] = {YPluginRequestEntry::Value, 0, reinterpret_cast<uint64_t>(&hostObject)};
        block.entries[1] = {YPluginRequestEntry::Value, 0,
                            reinterpret_cast<uint64_t>(&HostCallback)};
        instance = reinterpret_cast<void*>(function(nullptr, 0, &block));
        effect = TestEffect::lastCreated;
        ASSERT_EQ(instance, static_cast<YPlugin*>(effect)) << "request 0 answers the new effect";
        // Each answer is distinctive, so a mixed-up request shows. 0x123456789 does not fit in 32
        // bits, which proves that request 20 returns the full 64.
        effect->answer14 = -5;
        effect->answer20 = 0x123456789;
        effect->answer100 = -3;
        effect->latency = 32768;
        effect->tail = 4410;
        effect->records.resize(2);
        // Record 0 does not ask for a processing update and record 1 does, so request 4 can be
        // seen both with and without one.
        effect->records[0].flags &= ~YPluginParameterRecord::NeedsProcessingUpdate;
        effect->records[1].flags |= YPluginParameterRecord::NeedsProcessingUpdate;
        for (YPluginParameterRecord& record : effect->records)
            record.flags &= ~YPluginParameterRecord::Randomizable;
        // Published only after the resize, since resizing a vector may move its elements.
        effect->PublishRecords();
    }

    void TearDown() override
    {
        // A test that deletes the effect itself must set instance to null. Otherwise this would
        // send request 1 to a freed object.
        if (instance != nullptr)
        {
            YPluginRequestBlock block;
            EXPECT_EQ(function(instance, 1, &block), 0);
        }
        EXPECT_EQ(TestEffect::alive, 0);
    }

    // Sends values as Value entries, with markers turned into pointers, and leaves the remaining
    // entries as the block was constructed. There must be no more values than the block has
    // entries.
    int64_t Send(int64_t request, const std::vector<uint64_t>& values)
    {
        YPluginRequestBlock block;
        for (size_t i = 0; i < values.size(); ++i)
        {
            block.entries[i].type = YPluginRequestEntry::Value;
            block.entries[i].value = Resolve(values[i]);
        }
        return function(instance, request, &block);
    }

    uint64_t Resolve(uint64_t value)
    {
        switch (value)
        {
        case NodeArgument:
            return reinterpret_cast<uint64_t>(&node);
        case AmountZero:
            return reinterpret_cast<uint64_t>(&amounts[0]);
        case AmountFull:
            return reinterpret_cast<uint64_t>(&amounts[1]);
        case AmountAlmostFull:
            return reinterpret_cast<uint64_t>(&amounts[2]);
        case RateArgument:
            return reinterpret_cast<uint64_t>(&rate);
        default:
            return value;
        }
    }

    static int64_t HostCallback(void*, int64_t, YPluginRequestBlock*) { return 0; }

    YPluginInterfaceFunction function = &TestEffectInterface;
    int hostObject = 0;
    void* instance = nullptr;
    TestEffect* effect = nullptr;
    YXMLItem node{"settings"};
    double amounts[3] = {0.0, 1.0, 0.999};
    double rate = 48000;
};

// The rows run in order on one effect, so whatever a row changes stays in place for the rows after
// it. Only the log is cleared in between.
TEST_F(InterfaceFunction, AnswersEveryRequestAsTheTablesSay)
{
    // Request 4 reads the low 32 bits as a signed index: 0xFFFFFFFF is -1 and 0xABCD000000000000
    // is 0. Index 0 skips the update because record 0 lacks the flag, while -1 and 2, outside the
    // two records, do cause one. A null node makes requests 11 and 12 answer 0, but a null amount
    // or rate makes 15 and 100 answer -1. Request 15 adds RandomizeGroups at exactly 1.0 and not
    // at 0.999. Numbers without a meaning answer -1 and log nothing.
    const std::vector<RequestCase> cases = {
        {2, {}, Answer::ParameterBlock, 0, {}},
        {3, {}, Answer::Value, 0, {"OnLoaded"}},
        {4, {0xFFFFFFFFu}, Answer::Value, 0, {"ParameterChanged -1", "UpdateProcessing"}},
        {4, {2}, Answer::Value, 0, {"ParameterChanged 2", "UpdateProcessing"}},
        {4, {0}, Answer::Value, 0, {"ParameterChanged 0"}},
        {4, {0xABCD000000000000u}, Answer::Value, 0, {"ParameterChanged 0"}},
        {4, {1}, Answer::Value, 0, {"ParameterChanged 1", "UpdateProcessing"}},
        {5, {1234}, Answer::Value, 0, {"CreateEditorContents 1234"}},
        {6, {1234}, Answer::Value, 0, {"DestroyEditorContents 1234"}},
        {7, {}, Answer::Instance, 0, {}},
        {8, {}, Answer::Value, -1, {}},
        {9, {}, Answer::Value, -1, {}},
        {10, {}, Answer::Value, -1, {}},
        {11, {NodeArgument}, Answer::Value, 1, {"StoreExtraSettings save unlocked"}},
        {11, {0}, Answer::Value, 0, {}},
        {12,
         {NodeArgument},
         Answer::Value,
         1,
         {"StoreExtraSettings load locked", "SettingsLoaded", "UpdateProcessing",
          "CommitParameterValues"}},
        {12, {0}, Answer::Value, 0, {}},
        {13, {}, Answer::Value, 0, {"HandleRequest13"}},
        {14, {77}, Answer::Value, -5, {"HandleRequest14 77"}},
        {15, {AmountZero}, Answer::Value, 0, {"Randomize 0.000000", "UpdateProcessing"}},
        {15,
         {AmountFull},
         Answer::Value,
         0,
         {"Randomize 1.000000", "RandomizeGroups", "UpdateProcessing"}},
        {15, {AmountAlmostFull}, Answer::Value, 0, {"Randomize 0.999000", "UpdateProcessing"}},
        {15, {0}, Answer::Value, -1, {}},
        {16, {}, Answer::Value, -1, {}},
        {17, {}, Answer::Value, -1, {}},
        {18, {}, Answer::Value, -1, {}},
        {19, {}, Answer::Value, -1, {}},
        {20, {5, 6}, Answer::Value, 0x123456789, {"HandleExtendedRequest 5 6"}},
        {21, {}, Answer::Value, -1, {}},
        {99, {}, Answer::Value, -1, {}},
        {-1, {}, Answer::Value, -1, {}},
        {100,
         {2, RateArgument},
         Answer::Value,
         -3,
         {"SetProcessingFormat 2 48000.000000", "UpdateProcessing", "CommitParameterValues"}},
        {100, {2, 0}, Answer::Value, -1, {}},
        {101, {11, 22, 33, 64}, Answer::Value, 0, {"Process 11 22 33 64"}},
        {102, {}, Answer::Value, 1, {}},
        {103, {}, Answer::Value, 32768, {"GetLatency"}},
        {104, {512}, Answer::Value, 0, {"HandleRequest104 512"}},
        {105, {}, Answer::Value, 4410, {"GetTailSize"}},
        {106, {}, Answer::Value, 0, {"ProcessUpdate"}},
        {107, {}, Answer::Value, 0, {"HandleRequest107"}},
        {108, {}, Answer::Value, -1, {}},
        {1000, {}, Answer::Value, -1, {}},
    };
    for (const RequestCase& c : cases)
    {
        SCOPED_TRACE("request " + std::to_string(c.request));
        effect->log.clear();
        int64_t expected = c.answer;
        if (c.kind == Answer::ParameterBlock)
            expected = reinterpret_cast<int64_t>(&effect->parameters);
        else if (c.kind == Answer::Instance)
            expected = reinterpret_cast<int64_t>(instance);
        EXPECT_EQ(Send(c.request, c.entries), expected);
        EXPECT_EQ(effect->log, c.log);
    }
    // Left by the first row of request 100. The second row, with its null rate, must not have
    // overwritten the sample rate.
    EXPECT_EQ(effect->channelCount, 2);
    EXPECT_EQ(effect->sampleRate, 48000);
}

TEST_F(InterfaceFunction, RequestZeroGivesTheEffectItsHost)
{
    EXPECT_EQ(effect->host.instance, &hostObject);
    EXPECT_EQ(effect->host.interfaceFunction, &HostCallback);
}

TEST_F(InterfaceFunction, APendingProcessingUpdateRunsOnce)
{
    // Nothing is pending yet, so this call must not log anything.
    effect->UpdateProcessingIfPending();
    // The second flag is set only to show that running the update clears its own bit and leaves
    // the others alone. The first call below runs the update, and the second finds the bit already
    // cleared.
    effect->parameters.flags1 |=
        YPluginParameterBlock::ProcessingUpdatePending | YPluginParameterBlock::LeavesGainReduction;
    effect->UpdateProcessingIfPending();
    effect->UpdateProcessingIfPending();
    EXPECT_EQ(effect->log, std::vector<std::string>{"UpdateProcessing"});
    EXPECT_EQ(effect->parameters.flags1, YPluginParameterBlock::LeavesGainReduction);
}

TEST_F(InterfaceFunction, ANullBlockCountsAsAnEmptyOne)
{
    // Missing entries read as zero. Request 4 therefore gets index 0 and request 15 a null amount,
    // which it refuses, while request 103 needs no entries at all.
    EXPECT_EQ(function(instance, 4, nullptr), 0);
    EXPECT_EQ(effect->log, (std::vector<std::string>{"ParameterChanged 0"}));
    EXPECT_EQ(function(instance, 15, nullptr), -1);
    EXPECT_EQ(function(instance, 103, nullptr), 32768);
}

TEST_F(InterfaceFunction, DeletionWaitsForTheEffectLock)
{
    std::atomic<bool> deleted{false};
    // The test thread plays the part of a running Process, so request 1 on the other thread has to
    // block until the lock is released.
    ASSERT_EQ(effect->lock->Acquire(YSynchronizer::Infinite), 0u);
    std::thread deleter(
        [&]
        {
            YPluginRequestBlock block;
            EXPECT_EQ(function(instance, 1, &block), 0);
            deleted = true;
        });
    // Gives the deleter time to reach the lock. If it starts late the checks below still hold, so
    // a slow machine cannot make the test fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(deleted.load()) << "a running Process holds the lock";
    EXPECT_EQ(TestEffect::alive, 1);
    // From here on the deleter may free the effect at any moment, so effect must not be used
    // again.
    effect->lock->Release();
    deleter.join();
    EXPECT_TRUE(deleted.load());
    EXPECT_EQ(TestEffect::alive, 0);
    instance = nullptr;
}

TEST_F(InterfaceFunction, DeletionTakesTheLockTheEffectWasPointedAt)
{
    YLock processingLock;
    // The lock is held by pointer, and deletion must take the one it points at now. processingLock
    // has to outlive the effect, which is why the thread is joined before the test ends.
    effect->lock = &processingLock;
    ASSERT_EQ(processingLock.Acquire(YSynchronizer::Infinite), 0u);
    std::thread deleter(
        [&]
        {
            YPluginRequestBlock block;
            function(instance, 1, &block);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(TestEffect::alive, 1);
    processingLock.Release();
    deleter.join();
    EXPECT_EQ(TestEffect::alive, 0);
    instance = nullptr;
}

// Global because CaptureLog receives nothing but the text and has no other place to put it.
std::vector<std::u16string> g_logged;

void CaptureLog(const YString& text)
{
    g_logged.push_back(Chars(text));
}

TEST_F(InterfaceFunction, EveryExceptionAnswersMinusOne)
{
    struct Case
    {
        bool yException;
        bool logged;
    };
    // A YException is answered with -1 silently. With throwsYException off, the answer is the same
    // but one line is logged, naming the interface function.
    for (Case c : {Case{true, false}, Case{false, true}})
    {
        g_logged.clear();
        YDebugLogHook previous = YSetDebugLogHook(&CaptureLog);
        effect->throwOn = "GetLatency";
        effect->throwsYException = c.yException;
        EXPECT_EQ(Send(103, {}), -1);
        // Restored before the assertion, which leaves the test on failure and would otherwise keep
        // CaptureLog installed for later tests.
        YSetDebugLogHook(previous);
        ASSERT_EQ(g_logged.size(), c.logged ? 1u : 0u);
        if (c.logged)
        {
            EXPECT_EQ(g_logged[0].find(u"SYSTEM EXCEPTION! "), 0u);
            EXPECT_NE(g_logged[0].find(u"TestEffectInterface"), std::u16string::npos);
        }
    }
    effect->throwOn.clear();
    EXPECT_EQ(Send(103, {}), 32768) << "the effect lives on";
}

// Without an instance, request 7 creates the effect and answers its address. With one, it answers
// that same address and must not create another. No fixture cleans up here, so the test sends
// request 1 itself.
TEST(InterfaceFunctionCreation, RequestSevenWithoutInstanceCreatesAndAnswersTheEffect)
{
    YPluginRequestBlock block;
    YPluginInterfaceFunction function = &TestEffectInterface;
    int64_t answer = function(nullptr, 7, &block);
    ASSERT_EQ(TestEffect::alive, 1);
    EXPECT_EQ(answer, reinterpret_cast<int64_t>(static_cast<YPlugin*>(TestEffect::lastCreated)));
    EXPECT_EQ(function(reinterpret_cast<void*>(answer), 7, &block), answer);
    EXPECT_EQ(function(reinterpret_cast<void*>(answer), 1, &block), 0);
    EXPECT_EQ(TestEffect::alive, 0);
}

YPlugin* FailingFactory()
{
    throw YException("Failed.");
}

YPlugin* NoFactoryResult()
{
    return nullptr;
}

// Creation succeeds here, but request 3 then calls OnLoaded, which throws. By that time the effect
// exists, so it has to be deleted.
YPlugin* ThrowingEffectFactory()
{
    TestEffect* effect = new TestEffect();
    effect->throwOn = "OnLoaded";
    return effect;
}

TEST(InterfaceFunctionCreation, AFailedCreationAnswersMinusOneAndLeavesNothing)
{
    YPluginRequestBlock block;
    // The cast gives the null factory the same type as the others, because a loop over a braced
    // list needs one common element type.
    for (YPluginEffectFactory factory : {&FailingFactory, &NoFactoryResult, &ThrowingEffectFactory,
                                         static_cast<YPluginEffectFactory>(nullptr)})
    {
        // The null instance makes the call go through the factory first. A factory that throws,
        // returns null or is null itself stops there, before request 3 can reach an effect.
        EXPECT_EQ(YRunPluginInterface("Test", factory, nullptr, 3, &block), -1);
        EXPECT_EQ(TestEffect::alive, 0) << "an effect whose first request failed is deleted";
    }
}

struct Tracked : YObject
{
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    static inline int alive = 0;
};

TEST(EffectDestruction, DeletesTheQueueStatesObjectAndLeavesTheRecordsToTheEffect)
{
    auto* effect = new TestEffect();
    // The effect takes ownership of this object, and the count at the end shows whether its
    // destruction deleted it.
    effect->parameters.ownQueueState.ownedObject = new Tracked();
    // Null entries in either list must not disturb the destruction.
    effect->parameters.dynamicRecords.Add(nullptr);
    effect->parameters.dynamicGroups.Add(nullptr);
    // The vector frees these records itself. If the base class deleted the published ones as well,
    // they would be freed twice.
    effect->records.resize(3);
    effect->PublishRecords();
    // Deleted through the base pointer, so the virtual destructor has to run both the effect's
    // cleanup and that of YPlugin.
    delete static_cast<YPlugin*>(effect);
    EXPECT_EQ(Tracked::alive, 0);
}

} // namespace
