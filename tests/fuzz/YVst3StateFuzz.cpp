// The state a VST 3 host hands back, through a host stream of its own habits: the first byte
// chooses how much each read delivers, whether the host claims more than it was asked for,
// and whether the rest is a settings text the target deflates as the plug-in stores it or the
// stream itself. The product's component either refuses the state and keeps every parameter,
// or takes it and then shows parameters in [0, 1], turns finite input into finite output, and
// saves a state that loads back and saves the same.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hosts/YVst3Factory.h"
#include "platform/YVst3.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/fuzz/support/YFuzzDeflate.h"
#include "tests/hosts/Vst3TestHost.h"
#include "tests/support/YOwnTestHome.h"

using namespace Vst3;

namespace
{
constexpr int32 BlockSize = 64;

// A host stream that may deliver fewer bytes a read than asked, or claim more.
class HostStream : public Vst3Test::MemoryStream
{
public:
    using MemoryStream::MemoryStream;
    tresult read(void* buffer, int32 count, int32* read) override
    {
        tresult answer = MemoryStream::read(buffer, count, read);
        if (overstate && read != nullptr && *read > 0)
            *read = count + 1;
        return answer;
    }
    bool overstate = false;
};

// The component made once, in a home of its own so that no user file takes part, initialised,
// set up and active as hosts do.
struct Product
{
    Product()
    {
        UseOwnTestHome("fuzz_YVst3StateFuzz");
        void* object = nullptr;
        YVst3Factory* factory = YVst3Factory::Get();
        if (factory->createInstance(YVst3Factory::ClassId.bytes, IComponent_iid.bytes, &object) !=
            kResultOk)
            abort();
        factory->release();
        component = static_cast<IComponent*>(object);
        component->queryInterface(IAudioProcessor_iid.bytes, &object);
        processor = static_cast<IAudioProcessor*>(object);
        component->queryInterface(IEditController_iid.bytes, &object);
        controller = static_cast<IEditController*>(object);
        if (component->initialize(&context) != kResultOk ||
            controller->initialize(&context) != kResultOk)
            abort();
        SpeakerArrangement stereo = kStereo;
        processor->setBusArrangements(&stereo, 1, &stereo, 1);
        ProcessSetup setup{0, kSample32, BlockSize, 48000.0};
        if (processor->setupProcessing(setup) != kResultOk || component->setActive(1) != kResultOk)
            abort();
        processor->setProcessing(1);
        for (int32 index = 0; index < controller->getParameterCount(); ++index)
        {
            ParameterInfo info{};
            if (controller->getParameterInfo(index, info) == kResultOk)
                ids.push_back(info.id);
        }
        initial = Save();
        if (initial.empty())
            abort();
    }
    ~Product()
    {
        processor->setProcessing(0);
        component->setActive(0);
        controller->terminate();
        component->terminate();
        processor->release();
        controller->release();
        component->release();
    }

    std::vector<char> Save()
    {
        Vst3Test::MemoryStream stream;
        if (component->getState(&stream) != kResultOk)
            return {};
        return stream.bytes;
    }
    bool Load(const std::vector<char>& bytes)
    {
        Vst3Test::MemoryStream stream(bytes);
        return component->setState(&stream) == kResultOk;
    }
    std::vector<double> Parameters()
    {
        std::vector<double> values;
        for (ParamID id : ids)
            values.push_back(controller->getParamNormalized(id));
        return values;
    }

    Vst3Test::Context context;
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IEditController* controller = nullptr;
    std::vector<ParamID> ids;
    std::vector<char> initial;
};

Product& TheProduct()
{
    static Product product;
    return product;
}

// Same bits, so that NaN equals NaN.
bool Same(const std::vector<double>& a, const std::vector<double>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](double x, double y)
                      { return x == y || (std::isnan(x) && std::isnan(y)); });
}

void CheckProcessing(Product& product)
{
    for (int block = 0; block < 4; ++block)
    {
        Vst3Test::Block data(BlockSize);
        for (size_t c = 0; c < data.inputData.size(); ++c)
        {
            for (int32 i = 0; i < BlockSize; ++i)
                data.inputData[c][size_t(i)] =
                    0.5f * std::sin(0.1f * static_cast<float>(i + block * BlockSize) +
                                    static_cast<float>(c));
        }
        Y_FUZZ_CHECK(product.processor->process(data.data) == kResultOk);
        for (size_t c = 0; c < data.outputData.size(); ++c)
            YFuzzCheckFiniteBlock(data.outputData[c].data(), BlockSize, c, block);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Product& product = TheProduct();
    YFuzzInput input(data, size);
    const uint8_t habits = input.TakeByte();
    if (input.Size() > (size_t(1) << 20))
        return 0;
    // Bit 0: the rest is the stream itself; bits 1 to 6: reads of 1 to 64 bytes, or all the
    // host has; bit 7: the host claims more than it was asked for.
    const bool raw = (habits & 1) != 0;
    const int32 perRead = (habits >> 1) & 63;
    const bool overstate = (habits & 0x80) != 0;

    // Each input starts from the first state, so that a run replays alone.
    Y_FUZZ_CHECK(product.Load(product.initial));
    const std::vector<double> before = product.Parameters();
    std::vector<uint8_t> bytes =
        raw ? std::vector<uint8_t>(input.Data(), input.Data() + input.Size())
            : YFuzzDeflate(input.Data(), input.Size(), 9);
    HostStream stream(std::vector<char>(bytes.begin(), bytes.end()));
    if (perRead != 0)
        stream.readLimit = perRead;
    stream.overstate = overstate;
    if (product.component->setState(&stream) != kResultOk)
    {
        Y_FUZZ_CHECK(Same(product.Parameters(), before));
        return 0;
    }
    // A host that claims bytes it never gave hands over no state.
    Y_FUZZ_CHECK(!overstate || bytes.empty());
    const std::vector<double> after = product.Parameters();
    for (size_t i = 0; i < after.size(); ++i)
        Y_FUZZ_CHECK_TEXT(
            after[i] >= 0.0 && after[i] <= 1.0,
            ("parameter " + std::to_string(product.ids[i]) + " is " + std::to_string(after[i]))
                .c_str());
    CheckProcessing(product);
    const std::vector<char> saved = product.Save();
    Y_FUZZ_CHECK(!saved.empty());
    Y_FUZZ_CHECK(product.Load(saved));
    Y_FUZZ_CHECK(product.Save() == saved);
    return 0;
}
