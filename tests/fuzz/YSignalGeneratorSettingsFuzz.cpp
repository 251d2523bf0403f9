// Signal-generator settings from a preset or a saved state: a document the generator refuses
// leaves it as it was; one it takes gives counts and step types in range and a finite period
// that ends on a copy of its first sample; and the settings written back read into a fresh
// generator as the same settings, the envelopes apart.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "dsp/generator/YSignalGenerator.h"
#include "dsp/generator/YSignalGeneratorShapes.h"
#include "foundation/YException.h"
#include "services/YXMLItem.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/fuzz/support/YFuzzDocument.h"

namespace
{
constexpr int32_t N = YSignalGenerator::PeriodLength;

// The settings as the generator writes them, as document text.
std::string Written(YSignalGenerator& generator)
{
    YXMLItem item("value");
    generator.StoreToXml(item);
    return YFuzzDocumentText(item);
}

// The same without the envelope elements.
std::string WrittenWithoutEnvelopes(YSignalGenerator& generator)
{
    YXMLItem item("value");
    generator.StoreToXml(item);
    item.RemoveSubItems(YString("Envelope"));
    if (YXMLItem* operations = item.FindSubItem(YString("Operations")))
    {
        operations->RemoveSubItems(YString("Transform"));
        operations->RemoveSubItems(YString("AmplitudeTransform"));
    }
    return YFuzzDocumentText(item);
}

void CheckTaken(const YSignalGenerator& generator)
{
    Y_FUZZ_CHECK(generator.Count >= 0 && generator.Count <= YSignalGenerator::HarmonicCount);
    Y_FUZZ_CHECK(generator.StepItemCount >= 1 &&
                 generator.StepItemCount <= YSignalGenerator::MaxSteps);
    for (int8_t type : generator.StepTypes)
        Y_FUZZ_CHECK(type >= 0 && type < YSignalGeneratorShapes::StepShapeCount);
    for (int32_t i = 0; i <= N; ++i)
        Y_FUZZ_CHECK_TEXT(
            std::isfinite(generator.Waveform[i]),
            ("sample " + std::to_string(i) + " is " + std::to_string(generator.Waveform[i]))
                .c_str());
    Y_FUZZ_CHECK(generator.Waveform[N] == generator.Waveform[0]);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    if (input.Size() > (size_t(1) << 18))
        return 0;
    YXMLItem root;
    if (!YFuzzReadDocument(input.Data(), input.Count(), root))
        return 0;

    auto generator = std::make_unique<YSignalGenerator>();
    const std::string before = Written(*generator);
    try
    {
        generator->LoadFromXml(root);
    }
    catch (const YException&)
    {
        Y_FUZZ_CHECK(Written(*generator) == before);
        return 0;
    }
    CheckTaken(*generator);

    // Written and read into a fresh generator, the settings keep their guarantees and read
    // back the same. The envelopes are left out of the comparison: their reading sets apart
    // points that stand together (by 1e-10, anew at each reading), and their own target
    // checks them.
    YXMLItem written("value");
    generator->StoreToXml(written);
    auto again = std::make_unique<YSignalGenerator>();
    again->LoadFromXml(written);
    CheckTaken(*again);
    const std::string first = WrittenWithoutEnvelopes(*generator);
    const std::string second = WrittenWithoutEnvelopes(*again);
    Y_FUZZ_CHECK_TEXT(second == first, (first + "\nread back as\n" + second).c_str());
    return 0;
}
