/*
 * Exercises the host's half of the plugin protocol: requests an effect sends to the host, requests
 * the host sends to an effect, and loading with its failures. Both directions pass a request
 * number and a block of entries through a plain function. Handlers and the scripted effect record
 * what they receive in global or static storage, so a test clears that storage before it relies on
 * it. The loading tests also run a real TestEffect, whose count of living instances shows whether
 * it was deleted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/YObject.h"
#include "plugin/YAudioEffectPluginHost.h"
#include "plugin/YPluginSystem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/plugin/TestEffect.h"

namespace
{

// Counts its living instances, so a test can tell by the total whether an owned object was
// deleted.
struct Tracked : YObject
{
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    static inline int alive = 0;
};

// What the handlers saw.
struct HandlerCall
{
    int64_t argument;
    uint64_t entry0;
};
// One list per request number. Requests start at 1 here, so index 0 stays empty.
std::vector<HandlerCall> g_calls[8];

// The request number is a template argument because a handler is stored as a plain function
// pointer and has nowhere else to keep it. Each N writes to its own list.
template <int N> void Handler(YPluginHost*, int64_t argument, YPluginRequestBlock* block)
{
    g_calls[N].push_back({argument, block->entries[0].value});
}

TEST(PluginHostRequests, AnswerAsTheHostTableSays)
{
    YPluginHost host;
    struct Case
    {
        int64_t request;
        uint64_t entry0;
        int64_t answer;
    };
    // Requests 1 to 7 answer 0 even though no handler is set. The numbers outside that range, 0,
    // 8, 100 and -1, answer -1.
    const std::vector<Case> withoutHandlers = {
        {0, 5, -1}, {1, 0, 0}, {2, 0, 0},  {3, 7, 0},    {4, 0, 0},   {5, 0, 0},
        {6, 0, 0},  {7, 0, 0}, {8, 0, -1}, {100, 0, -1}, {-1, 0, -1},
    };
    for (const Case& c : withoutHandlers)
    {
        SCOPED_TRACE(c.request);
        YPluginRequestBlock block;
        block.entries[0].type = YPluginRequestEntry::Value;
        block.entries[0].value = c.entry0;
        EXPECT_EQ(YPluginHost::RequestCallback(&host, c.request, &block), c.answer);
    }

    // The array is offset by one: handlers[i] serves request i + 1, so request 3 lands in
    // handlers[2].
    host.handlers[0] = &Handler<1>;
    host.handlers[1] = &Handler<2>;
    host.handlers[2] = &Handler<3>;
    host.handlers[3] = &Handler<4>;
    host.handlers[4] = &Handler<5>;
    host.handlers[5] = &Handler<6>;
    host.handlers[6] = &Handler<7>;
    for (int request = 1; request <= 7; ++request)
    {
        SCOPED_TRACE(request);
        g_calls[request].clear();
        YPluginRequestBlock block;
        block.entries[0].type = YPluginRequestEntry::Value;
        // The low 32 bits, 0xFFFFFFFE, are -2 when read as a signed index. The high half shows
        // that the index is cut to 32 bits while the block still carries all 64.
        block.entries[0].value = 0xAAAA0000FFFFFFFEu;
        EXPECT_EQ(YPluginHost::RequestCallback(&host, request, &block), 0);
        ASSERT_EQ(g_calls[request].size(), 1u);
        // Handler 3 gets entry 0 as a parameter index, the others their request number.
        EXPECT_EQ(g_calls[request][0].argument, request == 3 ? -2 : request);
        EXPECT_EQ(g_calls[request][0].entry0, 0xAAAA0000FFFFFFFEu);
    }
}

TEST(PluginHostRequests, TheHostsValueSlotsReleaseWhatTheyOwn)
{
    {
        YPluginHost host;
        for (const YPluginHost::Slot& slot : host.slots)
            EXPECT_EQ(slot.key, -1);
        // Only key -1 marks a slot as free. Key 0 is a slot in use, so its object must be deleted
        // along with the host.
        host.slots[0].key = 0;
        host.slots[0].value = {YPluginRequestEntry::OwnedObject, 0,
                               reinterpret_cast<uint64_t>(new Tracked())};
        host.slots[5].key = 0x74506445;
        // A Value entry is a plain number. Treating 42 as a pointer to delete would crash here.
        host.slots[5].value = {YPluginRequestEntry::Value, 0, 42};
        // A free slot's value is never touched.
        Tracked kept;
        // kept is declared after host and so is destroyed before it. When the host goes, this
        // pointer dangles, and the free key must keep the host from following it.
        host.slots[7].value = {YPluginRequestEntry::OwnedObject, 0,
                               reinterpret_cast<uint64_t>(&kept)};
        EXPECT_EQ(Tracked::alive, 2);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

// An interface function of an effect that the test steers request by request.
struct ScriptedEffect
{
    static inline int64_t answers[8] = {};
    static inline std::vector<int64_t> requests;
    static inline YPluginRequestEntry lastEntries[4];

    static int64_t Interface(void* instance, int64_t request, YPluginRequestBlock* block)
    {
        (void)instance;
        requests.push_back(request);
        // The entries are copied because the block belongs to the caller and need not outlive the
        // request.
        for (int i = 0; i < 4; ++i)
            lastEntries[i] = block->entries[i];
        // Request 105 answers more than 32 bits on purpose: 0x100000007 becomes 7 once its upper
        // half is cut off.
        return request < 8 ? answers[request] : (request == 105 ? 0x100000007 : 0);
    }
    // Call this before setting answers, as it zeroes them. lastEntries keeps its old contents
    // until the next request overwrites them.
    static void Reset()
    {
        requests.clear();
        for (int64_t& answer : answers)
            answer = 0;
    }
};

TEST(PluginHostRequests, CreatingAnInstanceHandsTheEffectTheHostAndItsCallback)
{
    ScriptedEffect::Reset();
    YAudioEffectPluginHost host;
    host.interfaceFunction = &ScriptedEffect::Interface;
    struct Case
    {
        int64_t answer;
        int32_t result;
        void* instance;
    };
    for (Case c : {Case{0x5000, 0, reinterpret_cast<void*>(0x5000)}, Case{0, 1, nullptr},
                   Case{-1, 1, nullptr}})
    {
        ScriptedEffect::answers[0] = c.answer;
        // Cleared so that the instance from the successful first case cannot carry over into the
        // failing ones.
        host.instance = nullptr;
        EXPECT_EQ(host.CreatePlugin(), c.result);
        EXPECT_EQ(host.instance, c.instance) << "-1, a failed request, is no instance either";
        EXPECT_EQ(ScriptedEffect::requests.back(), 0);
        // Entry 0 is the object and entry 1 the function to call with it. The effect needs both to
        // send requests back to its host.
        EXPECT_EQ(ScriptedEffect::lastEntries[0].value, reinterpret_cast<uint64_t>(&host));
        EXPECT_EQ(ScriptedEffect::lastEntries[1].value,
                  reinterpret_cast<uint64_t>(&YPluginHost::RequestCallback));
        for (const YPluginRequestEntry& entry : ScriptedEffect::lastEntries)
            EXPECT_EQ(entry.type, YPluginRequestEntry::Value);
    }
    YPluginHost plain;
    EXPECT_EQ(plain.CreatePlugin(), 1) << "a plain host object cannot create an effect";
}

TEST(PluginHostRequests, TheAudioRequestsAndTheEditorContentsRequests)
{
    ScriptedEffect::Reset();
    YAudioEffectPluginHost host;
    host.interfaceFunction = &ScriptedEffect::Interface;
    EXPECT_EQ(host.GetTailSize(), 7) << "truncated to 32 bits";
    host.ProcessUpdate();
    int place = 0;
    host.CreateEditorContents(&place);
    EXPECT_EQ(host.editorContents, 1);
    EXPECT_EQ(ScriptedEffect::lastEntries[0].value, reinterpret_cast<uint64_t>(&place));
    host.DestroyEditorContents(&place);
    EXPECT_EQ(host.editorContents, 0);
    EXPECT_EQ(ScriptedEffect::lastEntries[0].value, reinterpret_cast<uint64_t>(&place));
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_EQ(ScriptedEffect::lastEntries[i].type, YPluginRequestEntry::Value);
        EXPECT_EQ(ScriptedEffect::lastEntries[i].value, 0u);
    }
    // The calls above in order: tail size is 105, the update 106, creating the editor contents 5
    // and destroying them 6.
    EXPECT_EQ(ScriptedEffect::requests, (std::vector<int64_t>{105, 106, 5, 6}));

    YAudioEffectPluginHost unconnected;
    // With no interface function the request fails with -1. The editor call below has no answer to
    // give and must simply return.
    EXPECT_EQ(unconnected.GetTailSize(), -1);
    unconnected.CreateEditorContents(&place);
}

TEST(LoadPlugin, AnswersItsFailuresAndLeavesNothingBehind)
{
    // answer0 and answer2 script the replies to requests 0 and 2, and requests lists what the
    // effect should then have received, in order.
    struct Case
    {
        YPluginInterfaceFunction function;
        int64_t answer0;
        int64_t answer2;
        int32_t result;
        std::vector<int64_t> requests;
    };
    // A load sends request 0 to create the effect and then request 2 for its parameter block, and
    // 0 or -1 is a failure for either. With 0x5000 and then 0, the effect sees 0, 2 and 1. When
    // request 0 itself fails there is nothing to delete, so request 1 must not follow.
    const std::vector<Case> cases = {
        {nullptr, 0x5000, 0x6000, YPluginSystem::NoInterfaceFunction, {}},
        {&ScriptedEffect::Interface, 0, 0x6000, YPluginSystem::NoEffect, {0}},
        {&ScriptedEffect::Interface, -1, 0x6000, YPluginSystem::NoEffect, {0}},
        // The effect exists already: it is deleted with request 1.
        {&ScriptedEffect::Interface, 0x5000, 0, YPluginSystem::NoParameterBlock, {0, 2, 1}},
        {&ScriptedEffect::Interface, 0x5000, -1, YPluginSystem::NoParameterBlock, {0, 2, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.result);
        ScriptedEffect::Reset();
        ScriptedEffect::answers[0] = c.answer0;
        ScriptedEffect::answers[2] = c.answer2;
        YPluginSystem system;
        YPluginHost* host = nullptr;
        EXPECT_EQ(system.LoadPlugin("Effect", c.function, host), c.result);
        EXPECT_EQ(host, nullptr);
        EXPECT_EQ(ScriptedEffect::requests, c.requests);
    }
}

TEST(LoadPlugin, ConnectsARealEffectAndDeletesItWithTheHostObject)
{
    // Declared outside the inner block so that it outlives the plugin system: a loaded host
    // belongs to the caller, who deletes it below.
    YPluginHost* host = nullptr;
    {
        YPluginSystem system;
        ASSERT_EQ(system.LoadPlugin("Equalizer", &TestEffectInterface, host),
                  YPluginSystem::Loaded);
    }
    ASSERT_NE(host, nullptr);
    TestEffect* effect = TestEffect::lastCreated;
    // instance holds the address of the YPlugin part, so the effect is converted before the
    // comparison. A derived object and its base need not share an address.
    EXPECT_EQ(host->instance, static_cast<YPlugin*>(effect));
    EXPECT_EQ(host->parameterBlock, &effect->parameters);
    EXPECT_EQ(effect->log, (std::vector<std::string>{"OnLoaded"}));
    EXPECT_EQ(Ascii(host->name), "Equalizer");
    EXPECT_NE(host->pluginSystem, nullptr);

    // The effect reaches its host through the callback it was given.
    host->handlers[1] = &Handler<2>;
    g_calls[2].clear();
    YPluginRequestBlock block;
    // effect->host is the effect's own record of its host, filled by request 0. Request 2 travels
    // through it to handlers[1] and so into g_calls[2], while request 8 is beyond the host's table
    // and answers -1.
    EXPECT_EQ(YPluginHost::CallPlugin(&effect->host, 2, &block), 0);
    EXPECT_EQ(g_calls[2].size(), 1u);
    EXPECT_EQ(YPluginHost::CallPlugin(&effect->host, 8, &block), -1);

    EXPECT_EQ(TestEffect::alive, 1);
    delete host;
    EXPECT_EQ(TestEffect::alive, 0);
}

TEST(LoadPlugin, AnEffectWithoutAParameterBlockIsDeleted)
{
    // An effect whose request 2 fails: the leak of the unfinished load.
    struct NoBlock
    {
        static int64_t Interface(void* instance, int64_t request, YPluginRequestBlock* block)
        {
            // Only request 2 is intercepted. The others reach the real effect, so its instance
            // count proves that the failed load deleted it.
            if (request == 2)
                return 0;
            return TestEffectInterface(instance, request, block);
        }
    };
    YPluginSystem system;
    YPluginHost* host = nullptr;
    EXPECT_EQ(system.LoadPlugin("Equalizer", &NoBlock::Interface, host),
              YPluginSystem::NoParameterBlock);
    EXPECT_EQ(host, nullptr);
    EXPECT_EQ(TestEffect::alive, 0);
}

} // namespace
