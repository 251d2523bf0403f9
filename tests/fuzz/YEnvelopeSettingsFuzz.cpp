// Envelope settings: an envelope read from a settings document, validated, compiled and
// rendered, written back and read again, and used as the custom curves of an ADSR.

#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/envelope/YADSR.h"
#include "dsp/envelope/YEnvelope.h"
#include "dsp/envelope/YEnvelopeComputer.h"
#include "services/YXMLArchive.h"
#include "services/YXMLItem.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/fuzz/support/YFuzzDocument.h"

namespace
{

bool Same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// What reading guarantees of every field, whatever the text held.
void CheckRead(const YEnvelope& envelope)
{
    Y_FUZZ_CHECK(std::isfinite(envelope.MinX) && std::isfinite(envelope.MaxX));
    Y_FUZZ_CHECK(std::isfinite(envelope.MinY) && std::isfinite(envelope.MaxY));
    for (const YEnvelope::Point* p : envelope.Points)
    {
        Y_FUZZ_CHECK(std::isfinite(p->X) && std::isfinite(p->Y));
        Y_FUZZ_CHECK(p->CurvatureX >= -1 && p->CurvatureX <= 1);
        Y_FUZZ_CHECK(p->CurvatureY >= -1 && p->CurvatureY <= 1);
        Y_FUZZ_CHECK(std::isfinite(p->SmoothX1) && std::isfinite(p->SmoothX2));
        Y_FUZZ_CHECK(p->Type >= 0 && p->Type < YEnvelope::PointTypeCount);
        Y_FUZZ_CHECK(p->SmoothingType == 0 || p->SmoothingType == 1);
        if ((p->Flags & YEnvelope::LockSides) != 0)
            Y_FUZZ_CHECK(p->SmoothX2 == p->SmoothX1);
        if (envelope.MinX <= envelope.MaxX)
            Y_FUZZ_CHECK(p->X >= envelope.MinX && p->X <= envelope.MaxX);
        if (envelope.MinY <= envelope.MaxY)
            Y_FUZZ_CHECK(p->Y >= envelope.MinY && p->Y <= envelope.MaxY);
        YString text;
        p->CurvatureText(text);
    }
}

// Renders write exactly their count, and a copy of the computer answers as it does.
void CheckComputer(YEnvelopeComputer& computer, double x, double step)
{
    constexpr int32_t count = 64;
    std::vector<double> doubles(count + 1, 12345.0);
    std::vector<float> floats(count + 1, 12345.0f);
    computer.Rewind(-YEnvelopeComputer::OpenEnd);
    computer.RenderDouble(doubles.data(), x, step, count);
    Y_FUZZ_CHECK(doubles[count] == 12345.0);
    computer.Rewind(-YEnvelopeComputer::OpenEnd);
    computer.RenderFloat(floats.data(), x, step, count);
    Y_FUZZ_CHECK(floats[count] == 12345.0f);

    YEnvelopeComputer copy(computer);
    for (int32_t i = 0; i <= 8; ++i)
    {
        double at = x + step * 8 * i;
        computer.Rewind(at);
        copy.Rewind(at);
        Y_FUZZ_CHECK(Same(computer.Evaluate(at), copy.Evaluate(at)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    uint8_t choice = input.TakeByte();

    YXMLItem root;
    if (!YFuzzReadDocument(input.Data(), input.Count(), root))
        return 0;

    YEnvelope envelope;
    envelope.SerializeRanges = choice & 1;
    envelope.Serialize(YXMLArchive{0, &root});
    CheckRead(envelope);

    // Every type read is a known one, so compiling cannot fail.
    YEnvelopeComputer computer;
    computer.Compile(envelope, (choice & 2) == 0 ? YEnvelopeComputer::SegmentKinds::Sse
                                                 : YEnvelopeComputer::SegmentKinds::Plain);
    Y_FUZZ_CHECK(computer.GetSegments().Count() >= 1);
    for (const YEnvelopeComputer::Item* item : computer.GetSegments())
        Y_FUZZ_CHECK(item != nullptr);
    double width = envelope.MaxX - envelope.MinX;
    CheckComputer(computer, envelope.MinX, width / 64);
    CheckComputer(computer, envelope.MinX - width, (choice & 4) != 0 ? 1e-300 : 1.0);

    // Written and read back, the envelope keeps its guarantees; validation may only drop
    // points that the 12-digit texts bring together.
    YXMLItem written("Envelope");
    envelope.Serialize(YXMLArchive{1, &written});
    YEnvelope reread;
    reread.SerializeRanges = envelope.SerializeRanges;
    reread.Serialize(YXMLArchive{0, &written});
    CheckRead(reread);
    Y_FUZZ_CHECK(reread.Points.Count() <= envelope.Points.Count());

    // The same envelopes as the custom curves of an ADSR.
    YADSR adsr;
    adsr.Custom = 1;
    adsr.Attack = 0.5;
    adsr.Release = (choice & 8) != 0 ? 0 : 1;
    adsr.CustomEnvelope.Points.Assign(envelope.Points);
    adsr.CustomReleaseEnvelope.Points.Assign(reread.Points);
    adsr.CustomReleaseEnvelope.MinY = reread.MinY;
    adsr.CustomReleaseEnvelope.MaxY = reread.MaxY;
    adsr.Update();
    CheckComputer(adsr.Computer, 0, adsr.StageEnd[5] / 64);
    return 0;
}
