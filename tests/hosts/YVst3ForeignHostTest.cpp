// The built bundle in a host compiled from its own copy of the interface declarations, as every
// real host is: the host's classes share the layout of the library's interfaces but not their
// types. Under the sanitizer build the library's calls on the host's objects are checked as in
// such a host.
#include <gtest/gtest.h>

// Everything the test host's headers include comes first, so that the namespace below gets the
// interface declarations and the host objects alone.
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

#include "tests/hosts/TestProductState.h"
#include "tests/services/TestFolder.h"

namespace ForeignHost
{
#include "tests/hosts/Vst3TestHost.h"
} // namespace ForeignHost

using namespace ForeignHost::Vst3;
using namespace ForeignHost::Vst3Test;

namespace
{
const Uid ClassId = MakeUid(0x4B6F7276, 0x616E7461, 0x5941656A, 0x5941656A);

class Vst3ForeignHost : public TestHome
{
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        ASSERT_EQ(bundle.Load(VELLUMBRA_VST3_BUNDLE), "");
        factory = bundle.factory;
    }
    void TearDown() override
    {
        const auto [left, exited] = bundle.Unload();
        EXPECT_EQ(left, 0u);
        EXPECT_TRUE(exited);
        TestHome::TearDown();
    }

    LoadedBundle bundle;
    IPluginFactory* factory = nullptr;
};
} // namespace

// The calls a host makes in a session, in each equalizer mode: the context and the handler held,
// the peers connected, the state saved and loaded through the host's stream, blocks with
// parameter changes, notes and the host's output lists, and the context released at the end.
TEST_F(Vst3ForeignHost, RunsASessionOnTheHostsObjectsInEveryMode)
{
    for (const char* mode : {"Normal", "Linear-phase", "Linear-phase FFT based"})
    {
        SCOPED_TRACE(mode);
        void* object = nullptr;
        ASSERT_EQ(factory->createInstance(ClassId.bytes, IComponent_iid.bytes, &object),
                  kResultOk);
        auto* component = static_cast<IComponent*>(object);
        ASSERT_EQ(component->queryInterface(IAudioProcessor_iid.bytes, &object), kResultOk);
        auto* processor = static_cast<IAudioProcessor*>(object);
        ASSERT_EQ(component->queryInterface(IEditController_iid.bytes, &object), kResultOk);
        auto* controller = static_cast<IEditController*>(object);
        ASSERT_EQ(component->queryInterface(IConnectionPoint_iid.bytes, &object), kResultOk);
        auto* connection = static_cast<IConnectionPoint*>(object);

        Context context;
        RecordingHandler handler;
        Peer peer;
        ASSERT_EQ(component->initialize(&context), kResultOk);
        ASSERT_EQ(controller->initialize(&context), kResultOk);
        EXPECT_GT(context.references, 1u);
        EXPECT_EQ(controller->setComponentHandler(&handler), kResultOk);
        EXPECT_EQ(connection->connect(&peer), kResultOk);

        MemoryStream saved;
        ASSERT_EQ(component->getState(&saved), kResultOk);
        const std::string text = WithRootAttribute(
            Uncompress(reinterpret_cast<const unsigned char*>(saved.bytes.data()),
                       saved.bytes.size()),
            "parametermodeEnum", mode);
        ASSERT_FALSE(text.empty());
        const std::vector<unsigned char> bytes = Compress(text);
        MemoryStream state(std::vector<char>(bytes.begin(), bytes.end()));
        MemoryStream again(state.bytes);
        ASSERT_EQ(component->setState(&state), kResultOk);
        ASSERT_EQ(controller->setComponentState(&again), kResultOk);
        MemoryStream loaded;
        ASSERT_EQ(component->getState(&loaded), kResultOk);
        EXPECT_NE(Uncompress(reinterpret_cast<const unsigned char*>(loaded.bytes.data()),
                             loaded.bytes.size())
                      .find("parametermodeEnum=\"" + std::string(mode) + "\""),
                  std::string::npos);

        SpeakerArrangement stereo = kStereo;
        ASSERT_EQ(processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultOk);
        ProcessSetup setup{0, kSample32, 512, 48000};
        ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
        ASSERT_EQ(component->setActive(1), kResultOk);
        processor->setProcessing(1);
        const std::vector<float> noise = Noise(512, 7);
        const int64_t latency = processor->getLatencySamples();
        bool sound = false;
        for (int64_t done = 0, b = 0; done < latency + 2048; done += 512 - b % 3 * 150, ++b)
        {
            Block block(static_cast<int32>(512 - b % 3 * 150));
            std::copy_n(noise.begin(), block.samples, block.inputData[0].begin());
            std::copy_n(noise.begin(), block.samples, block.inputData[1].begin());
            block.changes.Add(1, {{0, 0.3}, {block.samples / 2, 0.6}});
            block.events.events.push_back(b % 2 == 0 ? EventList::NoteOn(0, 60, 0.7f)
                                                     : EventList::NoteOff(0, 60, 0.0f));
            ASSERT_EQ(processor->process(block.data), kResultOk);
            for (const auto& channel : block.outputData)
            {
                ASSERT_TRUE(std::all_of(channel.begin(), channel.begin() + block.samples,
                                        [](float x) { return std::isfinite(x); }));
                sound = sound || std::any_of(channel.begin(), channel.begin() + block.samples,
                                             [](float x) { return x != 0.0f; });
            }
        }
        EXPECT_TRUE(sound) << "the input never came out past the latency of " << latency;
        processor->setProcessing(0);
        EXPECT_EQ(component->setActive(0), kResultOk);

        EXPECT_EQ(connection->disconnect(&peer), kResultOk);
        EXPECT_EQ(component->terminate(), kResultOk);
        EXPECT_EQ(controller->terminate(), kResultOk);
        EXPECT_EQ(context.references, 1u) << "the context was not given back";
        connection->release();
        controller->release();
        processor->release();
        EXPECT_EQ(component->release(), 0u);
    }
}
