// The state a host stores and hands back: any bytes may come, from a damaged project, another
// plug-in's chunk or a hand-edited settings text. The first byte chooses the form: even, the
// rest is a settings text the target deflates as the plug-in stores it; odd, the rest is the
// chunk itself. The product's plug-in behind its VST 2.4 entry either refuses the state and
// keeps every parameter, or takes it and then shows parameters in [0, 1], turns a block of
// finite input into finite output, and saves a state that loads back and saves the same.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/YVstAudioPluginAdapter.h"
#include "hosts/YVstPluginMain.h"
#include "platform/YVst2.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/fuzz/support/YFuzzDeflate.h"
#include "tests/support/YOwnTestHome.h"

using namespace Vst2;

namespace
{
constexpr VstInt32 BlockSize = 64;

VstIntPtr Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

// The plug-in made once, in a home of its own so that no user file takes part.
struct Product
{
    Product()
    {
        UseOwnTestHome("fuzz_YHostStateFuzz");
        YAudioPluginVSTAdapter* adapter = YCreateVSTPlugin(&Host);
        if (adapter == nullptr)
            abort();
        effect = adapter->GetAEffect();
        Dispatch(effOpen);
        Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
        Dispatch(effSetBlockSize, 0, BlockSize);
        Dispatch(effMainsChanged, 0, 1);
        initial = Chunk();
        if (initial.empty())
            abort();
    }
    ~Product() { Dispatch(effClose); }

    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    std::vector<uint8_t> Chunk()
    {
        void* data = nullptr;
        const VstIntPtr size = Dispatch(effGetChunk, 0, 0, &data);
        if (size <= 0 || data == nullptr)
            return {};
        return {static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size};
    }
    bool Load(std::vector<uint8_t> bytes)
    {
        return Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()) == 1;
    }
    std::vector<float> Parameters()
    {
        std::vector<float> values;
        for (VstInt32 index = 0; index < effect->numParams; ++index)
            values.push_back(effect->getParameter(effect, index));
        return values;
    }

    AEffect* effect = nullptr;
    std::vector<uint8_t> initial;
};

Product& TheProduct()
{
    static Product product;
    return product;
}

// Same bits, so that NaN equals NaN.
bool Same(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i]))))
            return false;
    }
    return true;
}

void CheckProcessing(Product& product)
{
    const int32_t channels = std::max(product.effect->numInputs, product.effect->numOutputs);
    std::vector<std::vector<float>> in(static_cast<size_t>(channels),
                                       std::vector<float>(BlockSize));
    std::vector<std::vector<float>> out(static_cast<size_t>(channels),
                                        std::vector<float>(BlockSize, 0.0f));
    std::vector<float*> inputs, outputs;
    for (int32_t c = 0; c < channels; ++c)
    {
        for (VstInt32 i = 0; i < BlockSize; ++i)
            in[c][i] = 0.5f * std::sin(0.1f * static_cast<float>(i + c));
        inputs.push_back(in[c].data());
        outputs.push_back(out[c].data());
    }
    for (int block = 0; block < 4; ++block)
    {
        product.effect->processReplacing(product.effect, inputs.data(), outputs.data(), BlockSize);
        for (int32_t c = 0; c < product.effect->numOutputs; ++c)
            YFuzzCheckFiniteBlock(out[c].data(), BlockSize, size_t(c), block);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Product& product = TheProduct();
    YFuzzInput input(data, size);
    const bool raw = (input.TakeByte() & 1) != 0;
    if (input.Size() > (size_t(1) << 20))
        return 0;
    // Each input starts from the plug-in's first state, so that a run replays alone.
    Y_FUZZ_CHECK(product.Load(product.initial));
    const std::vector<float> before = product.Parameters();
    const std::vector<uint8_t> chunk =
        raw ? std::vector<uint8_t>(input.Data(), input.Data() + input.Size())
            : YFuzzDeflate(input.Data(), input.Size(), 1);
    if (chunk.empty())
        return 0;
    if (!product.Load(chunk))
    {
        Y_FUZZ_CHECK(Same(product.Parameters(), before));
        return 0;
    }
    const std::vector<float> after = product.Parameters();
    for (size_t i = 0; i < after.size(); ++i)
        Y_FUZZ_CHECK_TEXT(
            after[i] >= 0.0f && after[i] <= 1.0f,
            ("parameter " + std::to_string(i) + " is " + std::to_string(after[i])).c_str());
    CheckProcessing(product);
    const std::vector<uint8_t> saved = product.Chunk();
    Y_FUZZ_CHECK(!saved.empty());
    Y_FUZZ_CHECK(product.Load(saved));
    Y_FUZZ_CHECK(product.Chunk() == saved);
    return 0;
}
