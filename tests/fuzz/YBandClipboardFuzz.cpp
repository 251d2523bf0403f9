// A band pasted from the clipboard or loaded from a band file, whose document any program may
// have written: every field of the band it gives lies in the range the filters take, and the
// band written and read again is the same band.

#include <cmath>
#include <cstdint>
#include <string>

#include "editor/equalizer/YEqualizerBandClipboard.h"
#include "equalizer/YEqualizerBase.h"
#include "services/YXMLItem.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/fuzz/support/YFuzzDocument.h"

namespace
{
using Band = YEqualizerBase::BandPoint;
using Traits = YClipboardItemTraits<Band>;

void CheckInRange(const Band& band)
{
    Y_FUZZ_CHECK(band.x >= YEqualizerBase::MinFrequencyLog &&
                 band.x <= YEqualizerBase::MaxFrequencyLog);
    Y_FUZZ_CHECK(band.y >= -YEqualizerBase::MaxGain && band.y <= YEqualizerBase::MaxGain);
    Y_FUZZ_CHECK(band.q >= 0.0 && band.q <= 1.0);
    Y_FUZZ_CHECK(std::isfinite(band.GetQ()) && band.GetQ() > 0.0);
    Y_FUZZ_CHECK(band.type >= FilterType::Peak && band.type <= FilterType::Notch);
    Y_FUZZ_CHECK(band.order >= 0 && band.order <= YEqualizerBase::MaxOrder);
    Y_FUZZ_CHECK(band.harmonicsMaxCount >= 1 &&
                 band.harmonicsMaxCount <= YEqualizerBase::MaxHarmonicsCount);
    Y_FUZZ_CHECK(band.harmonicsDepth >= -1.0 && band.harmonicsDepth <= 1.0);
    Y_FUZZ_CHECK(band.harmonicsSemitones >= 1.0 && band.harmonicsSemitones <= 48.0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    const uint8_t start = input.TakeByte();
    if (input.Size() > size_t(YEqualizerBandClipboard::MaxDocumentSize))
        return 0;
    YXMLItem document;
    if (!YFuzzReadDocument(input.Data(), input.Count(), document))
        return 0;

    // Pasted over one of the bands a reset makes.
    Band band = YEqualizerBase::DefaultBand(start % 8);
    Traits::Load(band, document);
    CheckInRange(band);

    YXMLItem written("band");
    Traits::Save(band, written);
    Band again = YEqualizerBase::DefaultBand((start + 1) % 8);
    Traits::Load(again, written);
    CheckInRange(again);
    YXMLItem rewritten("band");
    Traits::Save(again, rewritten);
    Y_FUZZ_CHECK_TEXT(YFuzzDocumentText(rewritten) == YFuzzDocumentText(written),
                      (YFuzzDocumentText(written) + "\n" + YFuzzDocumentText(rewritten)).c_str());
    return 0;
}
