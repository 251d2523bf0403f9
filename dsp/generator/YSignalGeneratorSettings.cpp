/*
 * Moves a signal generator's settings between memory and an XML item, and brings stored numbers
 * into range on the way in. StoreToXml writes the fields of the current mode; LoadFromXml copies
 * the generator, lets ReadSettings fill the copy, then assigns it back under Lock and calls
 * Update. The YSerializeArray functions hold both directions in one body, chosen by the archive's
 * first member: 1 writes, 0 reads. Names and defaults must agree between the two sides, since a
 * value equal to its default may be left out.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "dsp/generator/YSignalGenerator.h"
#include "dsp/generator/YSignalGeneratorShapes.h"
#include "foundation/YStringConversion.h"
#include "services/YXMLArchive.h"
#include "services/YXMLItem.h"

namespace
{

constexpr int32_t N = YSignalGenerator::PeriodLength;

// Builds the keys that writer and reader share: "Item" and 3 give "Item3".
YString IndexedName(const YString& prefix, int32_t index)
{
    return YString::Concat(prefix, YString::FromInteger(index));
}

// The text of entry name: a sub item's required "value", else the attribute, else missing.
bool ReadEntryText(YXMLItem& item, const YString& name, YString& text)
{
    // GetCachedSubItem takes no name: it relies on the HasSubItem call just before it, so no other
    // lookup on the same item may come between them. The attribute pair below works the same way.
    if (item.HasSubItem(name))
    {
        text = item.GetCachedSubItem()->GetRequiredAttribute("value");
        return true;
    }
    if (item.HasAttribute(name))
    {
        text = item.GetCachedAttribute();
        return true;
    }
    // text keeps what the caller had in it; the int8_t reader uses the false result to choose its
    // default.
    return false;
}

// A decimal whose 64-bit accumulation wraps, so that every unsigned value written reads back.
uint64_t ReadWrappingDecimal(const YString& text)
{
    const int32_t length = text.Length();
    int32_t i = 0;
    const bool negative = length > 0 && text.CharAt(0) == u'-';
    if (negative)
    {
        i = 1;
    }
    uint64_t value = 0;
    // Stops at the first character that is not a digit, so "12x" gives 12 and text without leading
    // digits gives 0.
    for (; i < length && text.CharAt(i) >= u'0' && text.CharAt(i) <= u'9'; ++i)
    {
        value = value * 10u + static_cast<uint64_t>(text.CharAt(i) - u'0');
    }
    // Negation wraps modulo 2^64: "-1" returns 18446744073709551615, the same 64 bits as the
    // signed number.
    return negative ? 0 - value : value;
}

// Brings count into 1..MaxSteps in place and, when types is given, the types into 0..36, the rows
// of the step shape table. types must hold MaxSteps entries whatever the count is, because those
// past the count are clamped too.
void ClampSteps(int32_t& count, int8_t* types)
{
    count = std::clamp(count, 1, YSignalGenerator::MaxSteps);
    if (types != nullptr)
    {
        for (int32_t i = 0; i < YSignalGenerator::MaxSteps; ++i)
        {
            types[i] = static_cast<int8_t>(
                std::clamp<int32_t>(types[i], 0, YSignalGeneratorShapes::StepShapeCount - 1));
        }
    }
}

// Stored floats that are NaN or infinite read as 0: one of them would make the
// whole synthesized period NaN.
void ZeroNonFinite(float* values, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (!std::isfinite(values[i]))
            values[i] = 0.0f;
    }
}

// Stored numbers beyond the ranges the editors keep are brought to the nearer end: a depth,
// level or amount far outside them overflows the synthesis into a period of NaN.
void ClampValues(float* values, int32_t count, float low, float high)
{
    // std::clamp does not mend a NaN, so the values must be free of it beforehand; the float
    // YSerializeArray sees to that for the step values.
    for (int32_t i = 0; i < count; ++i)
        values[i] = std::clamp(values[i], low, high);
}

// The attribute's value brought into [low, high]; current, as it is, when there is none.
double ClampedDouble(const YXMLArchive& archive, const YString& name, double current, double low,
                     double high)
{
    // Tested first because current is handed back unclamped: the range applies to stored numbers,
    // not to the value already in memory.
    if (!archive.Item->HasAttribute(name))
        return current;
    return std::clamp(archive.ReadDouble(name, current), low, high);
}

// A stored set whose largest value lies beyond limit is scaled to a largest of 1. The
// synthesis normalises the period, so harmonic magnitudes scaled together give the same one;
// a custom period is what the loader makes of a sample (a peak of 1).
void ScaleDownBeyond(float* values, int32_t count, float limit)
{
    // With a limit of 16, the set 20, 5 becomes 1, 0.25, while a set peaking at exactly 16 is left
    // alone. Infinities must be zeroed beforehand: one would become the peak, turning itself into
    // NaN and the finite values into 0.
    float peak = 0.0f;
    for (int32_t i = 0; i < count; ++i)
        peak = std::max(peak, std::fabs(values[i]));
    if (peak <= limit)
        return;
    for (int32_t i = 0; i < count; ++i)
        values[i] /= peak;
}

// Phases count in whole periods: one beyond a period is taken modulo 1, which keeps the
// harmonic where it was and its angle finite. A phase of 1, the top of the editor's bar, stays.
void WrapPhases(float* phases, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        // fmod keeps the sign: 2.25 becomes 0.25 and -1.5 becomes -0.5.
        if (std::fabs(phases[i]) > 1.0f)
            phases[i] = std::fmod(phases[i], 1.0f);
    }
}

// The largest harmonic magnitude the analysis of a period of peak 1 can give is near 1.13.
constexpr float MagnitudeLimit = 16.0f;
// What a custom period loaded from a sample may reach beyond its peak of 1 through rounding.
constexpr float CustomPeakLimit = 1.001f;

// Expects finite input. The magnitudes share one divisor, so their ratios survive, while the
// phases are wrapped one at a time.
void LimitHarmonics(float* magnitudes, float* phases, int32_t count)
{
    ScaleDownBeyond(magnitudes, count, MagnitudeLimit);
    WrapPhases(phases, count);
}

// The sub item, or the empty stand-in when the item has none.
YXMLItem* SubItemOrEmpty(YXMLItem& item, const YString& name, YXMLItem& empty)
{
    // The result may point at empty, which the caller owns and must keep alive as long as it uses
    // the pointer.
    return item.HasSubItem(name) ? item.GetCachedSubItem() : &empty;
}

// Used before a nested structure is written, so that sub items left by an earlier store into the
// same item do not mix with the new ones.
YXMLItem* ClearedSubItem(YXMLItem& item, const YString& name)
{
    YXMLItem* sub = item.GetOrAddSubItem(name);
    sub->DeleteSubItems();
    return sub;
}

void SerializeEnvelopeInto(YXMLItem& item, const YString& name, YEnvelope& envelope)
{
    envelope.Serialize(YXMLArchive{1, ClearedSubItem(item, name)});
}

// A missing sub item leaves the envelope as it is instead of resetting it.
void ReadEnvelopeFrom(YXMLItem& item, const YString& name, YEnvelope& envelope)
{
    if (item.HasSubItem(name))
    {
        envelope.Serialize(YXMLArchive{0, item.GetCachedSubItem()});
    }
}

} // namespace

// Entry i is named prefix followed by first + i. The callers here pass a default of 0, so zeros
// are dropped: types 0, 3, 0 store just Types1 with the value 3, and the reader fills the gaps
// with 0.
void YSerializeArray(const YXMLArchive& archive, int8_t* values, int32_t count,
                     const YString& prefix, int32_t first, int8_t defaultValue)
{
    YXMLItem& item = *archive.Item;
    for (int32_t i = 0; i < count; ++i)
    {
        const YString name = IndexedName(prefix, first + i);
        if (!archive.IsReading())
        {
            if ((values[i] == 0) == (defaultValue == 0))
            {
                // Removing, not merely skipping, matters when an item is stored into again: an old
                // entry would otherwise come back on the next load.
                item.RemoveAttribute(name);
            }
            else
            {
                item.SetIntAttribute(name, values[i]);
            }
            continue;
        }
        YString text;
        // The number is narrowed without a range check; both callers here pass the types through
        // ClampSteps afterwards.
        values[i] = ReadEntryText(item, name, text)
                        ? static_cast<int8_t>(YStringConversion::StringToInteger(text, 10))
                        : defaultValue;
    }
}

// Unlike the int8_t overload, this one has no default and writes zeros as well.
void YSerializeArray(const YXMLArchive& archive, float* values, int32_t count,
                     const YString& prefix, int32_t first)
{
    YXMLItem& item = *archive.Item;
    for (int32_t i = 0; i < count; ++i)
    {
        const YString name = IndexedName(prefix, first + i);
        if (!archive.IsReading())
        {
            item.SetAttribute(name, YStringConversion::FloatToStoredString(values[i]));
            continue;
        }
        YString text;
        ReadEntryText(item, name, text);
        // A value beyond the float range would become infinite: it reads as 0 too.
        const double value = YStringConversion::ToDouble(text);
        // The comparison is false for NaN too, which therefore takes the 0 branch. 1e39 is a valid
        // double but lies above the float maximum of about 3.4e38, so it has to be caught before
        // the cast.
        values[i] = std::fabs(value) <= std::numeric_limits<float>::max()
                        ? static_cast<float>(value)
                        : 0.0f;
    }
}

// Writes MaxSteps values whatever the count, so those past the active steps survive a round trip,
// but types for the active steps only. values must therefore hold MaxSteps entries; types may be
// null.
void YWriteStepSequence(YXMLItem& item, const float* values, int32_t count, const int8_t* types)
{
    const YXMLArchive archive{1, &item};
    item.SetIntAttribute("Count", count);
    // Casting away const is acceptable because a writing archive makes YSerializeArray read the
    // array without changing it.
    YSerializeArray(archive, const_cast<float*>(values), YSignalGenerator::MaxSteps, "Item", 0);
    if (types != nullptr)
    {
        YSerializeArray(archive, const_cast<int8_t*>(types),
                        std::clamp(count, 0, YSignalGenerator::MaxSteps), "Types", 0, 0);
    }
}

// count is both input and output: it is the fallback when "Count" is missing, and it comes back in
// 1..MaxSteps, so a stored 0 returns as 1.
void YReadStepSequence(YXMLItem& item, float* values, int32_t& count, int8_t* types)
{
    const YXMLArchive archive{0, &item};
    int32_t steps = archive.ReadInt32("Count", count);
    ClampSteps(steps, nullptr);
    count = steps;
    YSerializeArray(archive, values, YSignalGenerator::MaxSteps, "Item", 0);
    if (types != nullptr)
    {
        YSerializeArray(archive, types, steps, "Types", 0, 0);
        // steps is already in range; this pass is for the types. Entries past steps keep the
        // caller's numbers, brought into range as well.
        ClampSteps(steps, types);
    }
}

// Modes other than the two handled here store just the mode and the preset index. The result is
// always true.
bool YSignalGenerator::StoreToXml(YXMLItem& item)
{
    const YXMLArchive archive{1, &item};
    item.SetAttribute("Mode", YGetEnumText<YSignalGeneratorMode>(Mode));
    if (Mode == YSignalGeneratorModeNormal)
    {
        item.SetDoubleAttribute("value", Shape);
        item.SetDoubleAttribute("Smoothness", Smoothness);
        item.SetDoubleAttribute("EnvelopeDepth", EnvelopeDepth);
        SerializeEnvelopeInto(item, "Envelope", Envelope);

        YXMLItem* step = ClearedSubItem(item, "Step");
        const YXMLArchive stepArchive{1, step};
        // Keeps the array writes below within MaxSteps entries.
        const int32_t steps = std::clamp(StepItemCount, 1, MaxSteps);
        step->SetIntAttribute("StepItemCount", StepItemCount);
        step->SetDoubleAttribute("StepDepth", StepDepth);
        // The default is on, and ReadSettings falls back to the same 1. Changing one default
        // without the other would flip the setting on load.
        stepArchive.WriteIntegerOrRemove("StepBaseLowest", StepBaseLowest ? 1 : 0, 1);
        YSerializeArray(stepArchive, StepValues, steps, "Item", 0);
        YSerializeArray(stepArchive, StepTypes, steps, "Types", 0, 0);

        if (CustomSampleEnabled)
        {
            YXMLItem* custom = item.GetOrAddSubItem("CustomSample");
            custom->SetDoubleAttribute("Depth", CustomSampleDepth);
            custom->WriteHexBuffer(CustomSample, N * 4, true);
        }

        YXMLItem* operations = item.GetOrAddSubItem("Operations");
        const YXMLArchive ops{1, operations};
        ops.WriteDoubleOrRemove("Phase", Phase, 0.0);
        ops.WriteDoubleOrRemove("Skew", Skew, 0.0);
        ops.WriteDoubleOrRemove("FullSkew", FullSkew, 0.0);
        ops.WriteDoubleOrRemove("Halve", Halve, 0.0);
        // The names count harmonics from 2 while the arrays start at 0: "Harmonic8" is
        // Harmonic[6].
        for (int32_t k = 2; k <= 8; ++k)
        {
            ops.WriteDoubleOrRemove(IndexedName("Harmonic", k), Harmonic[k - 2], 0.0);
            ops.WriteDoubleOrRemove(IndexedName("HarmonicPhase", k), HarmonicPhase[k - 2], 0.0);
        }
        ops.WriteIntegerOrRemove("TransformEnable", TransformEnable, 0);
        ops.WriteIntegerOrRemove("AmplitudeTransformEnable", AmplitudeTransformEnable, 0);
        SerializeEnvelopeInto(*operations, "Transform", Transform);
        SerializeEnvelopeInto(*operations, "AmplitudeTransform", AmplitudeTransform);
    }
    else if (Mode == YSignalGeneratorModeHarmonics)
    {
        YXMLItem* harmonics = item.GetOrAddSubItem("Harmonics");
        const YXMLArchive h{1, harmonics};
        // Sets the length of both hex buffers at 4 bytes a float: 100 harmonics give 400 bytes in
        // each.
        const int32_t count = std::clamp(Count, 0, HarmonicCount);
        harmonics->SetIntAttribute("Count", Count);
        harmonics->GetOrAddSubItem("Magnitudes")->WriteHexBuffer(Magnitudes, count * 4, true);
        harmonics->GetOrAddSubItem("Phases")->WriteHexBuffer(Phases, count * 4, true);
        harmonics->SetDoubleAttribute("Harmonicity", Harmonicity);
        harmonics->SetDoubleAttribute("Slope", Slope);
        harmonics->SetDoubleAttribute("Fullness", Fullness);
        harmonics->SetDoubleAttribute("FundamentalMinimum", FundamentalMinimum);
        harmonics->SetUInt64Attribute("Seed", Seed);
        harmonics->SetDoubleAttribute("SampleRatio", SampleRatio);
        harmonics->SetDoubleAttribute("SamplePosition", SamplePosition);
        harmonics->SetAttribute("SampleFilePath", SampleFilePath);
        h.WriteDoubleOrRemove("PostProcess.Sharpen", PostProcess.Sharpen, 0.0);
        h.WriteDoubleOrRemove("PostProcess.Noise", PostProcess.Noise, 0.0);
        h.WriteDoubleOrRemove("PostProcess.Clean", PostProcess.Clean, 0.0);
        h.WriteDoubleOrRemove("PostProcess.Compress", PostProcess.Compress, 0.0);
        h.WriteDoubleOrRemove("PostProcess.Harmonize", PostProcess.Harmonize, 0.0);
    }
    Presets.SerializeCurrentPresetIndex(archive);
    return true;
}

// Lock is held for the two copies but not while the XML is read, so threads waiting for it are not
// held up by parsing. An exception from ReadSettings leaves before the second copy.
void YSignalGenerator::LoadFromXml(YXMLItem& item)
{
    // Read into a copy, so that malformed data leaves this generator as it was.
    auto staged = std::unique_ptr<YSignalGenerator>(new YSignalGenerator(StagingTag{}));
    {
        YSynchronizerLocker locker(Lock);
        *staged = *this;
    }
    staged->Presets.currentPresetIndex = Presets.currentPresetIndex;
    staged->ReadSettings(item);
    {
        YSynchronizerLocker locker(Lock);
        YSynchronizer* const lock = Lock;
        *this = *staged;
        // Put back while the locker is still in scope, so this generator goes on with the lock
        // object it had, whatever the assignment brought over from staged.
        Lock = lock;
        Presets.currentPresetIndex = staged->Presets.currentPresetIndex;
    }
    // Comes after the block above has closed, so this function no longer holds Lock when it runs.
    Update();
}

// Changes fields one after another without taking the lock, and a throw halfway leaves them mixed,
// hence the staged copy. A missing entry differs by field: Smoothness, Shape and StepDepth keep
// their value, while EnvelopeDepth and the PostProcess amounts go back to 0.
void YSignalGenerator::ReadSettings(YXMLItem& item)
{
    const YXMLArchive archive{0, &item};
    Mode = item.HasAttribute("Mode") ? YParseSignalGeneratorMode(item.GetCachedAttribute())
                                     : YSignalGeneratorModeNormal;
    YXMLItem empty;
    if (Mode == YSignalGeneratorModeNormal)
    {
        Smoothness = ClampedDouble(archive, "Smoothness", Smoothness, 0.0, 1.0);
        Shape = archive.ReadDouble("value", Shape);
        EnvelopeDepth = ClampedDouble(archive, "EnvelopeDepth", 0.0, 0.0, 1.0);
        ReadEnvelopeFrom(item, "Envelope", Envelope);

        if (item.HasSubItem("Step"))
        {
            YXMLItem* step = item.GetCachedSubItem();
            const YXMLArchive stepArchive{0, step};
            StepItemCount = stepArchive.ReadInt32("StepItemCount", StepItemCount);
            // Must come before the arrays are read, since the count decides how many entries are
            // written into StepValues and StepTypes.
            ClampSteps(StepItemCount, nullptr);
            StepDepth = ClampedDouble(stepArchive, "StepDepth", StepDepth, 0.0, 1.0);
            StepBaseLowest = stepArchive.ReadByte("StepBaseLowest", 1);
            YSerializeArray(stepArchive, StepValues, StepItemCount, "Item", 0);
            ClampValues(StepValues, StepItemCount, -1.0f, 1.0f);
            YSerializeArray(stepArchive, StepTypes, StepItemCount, "Types", 0, 0);
            // A second pass for the types: a stored 50 becomes 36 and -1 becomes 0.
            ClampSteps(StepItemCount, StepTypes);
        }

        // The presence of the sub item is itself the enable flag; no attribute is read for it.
        if (item.HasSubItem("CustomSample"))
        {
            YXMLItem* custom = item.GetCachedSubItem();
            CustomSampleEnabled = 1;
            CustomSampleDepth =
                ClampedDouble(YXMLArchive{0, custom}, "Depth", CustomSampleDepth, 0.0, 1.0);
            custom->ReadHexBuffer(CustomSample, N * 4, true);
            // Hex data can hold any bit pattern, so non-finite samples go before the peak is
            // measured. In the other order, one infinity would wipe out the whole sample.
            ZeroNonFinite(CustomSample, N);
            ScaleDownBeyond(CustomSample, N, CustomPeakLimit);
        }
        else
        {
            CustomSampleEnabled = 0;
            CustomSampleDepth = 0;
        }

        // Without "Operations" the numbers below become 0 and the two switches go off, but the two
        // envelopes stay as they were.
        YXMLItem* operations = SubItemOrEmpty(item, "Operations", empty);
        const YXMLArchive ops{0, operations};
        Phase = ops.ReadDouble("Phase", 0.0);
        Skew = ops.ReadDouble("Skew", 0.0);
        FullSkew = ops.ReadDouble("FullSkew", 0.0);
        Halve = ops.ReadDouble("Halve", 0.0);
        for (int32_t k = 2; k <= 8; ++k)
        {
            Harmonic[k - 2] = ClampedDouble(ops, IndexedName("Harmonic", k), 0.0, -1.0, 1.0);
            HarmonicPhase[k - 2] = ops.ReadDouble(IndexedName("HarmonicPhase", k), 0.0);
        }
        TransformEnable = ops.ReadByte("TransformEnable", 0);
        AmplitudeTransformEnable = ops.ReadByte("AmplitudeTransformEnable", 0);
        ReadEnvelopeFrom(*operations, "Transform", Transform);
        ReadEnvelopeFrom(*operations, "AmplitudeTransform", AmplitudeTransform);
    }
    else if (Mode == YSignalGeneratorModeHarmonics)
    {
        YXMLItem* harmonics = SubItemOrEmpty(item, "Harmonics", empty);
        const YXMLArchive h{0, harmonics};
        // Clamped first because it sets how much is read into Magnitudes and Phases.
        Count = std::clamp(h.ReadInt32("Count", Count), 0, HarmonicCount);
        // Two layouts are accepted: hex buffers, as StoreToXml writes them, or one entry per
        // harmonic, with X0, X1 and so on for magnitudes and Y0, Y1 for phases.
        if (harmonics->HasSubItem("Magnitudes"))
        {
            if (Count > 0)
            {
                harmonics->GetCachedSubItem()->ReadHexBuffer(Magnitudes, Count * 4, true);
                YXMLItem none;
                SubItemOrEmpty(*harmonics, "Phases", none)->ReadHexBuffer(Phases, Count * 4, true);
                ZeroNonFinite(Magnitudes, Count);
                ZeroNonFinite(Phases, Count);
                LimitHarmonics(Magnitudes, Phases, Count);
            }
        }
        else
        {
            YSerializeArray(h, Magnitudes, Count, "X", 0);
            YSerializeArray(h, Phases, Count, "Y", 0);
            // ZeroNonFinite is not needed on this path, as the float YSerializeArray has already
            // turned such entries into 0.
            LimitHarmonics(Magnitudes, Phases, Count);
        }
        // The ranges the randomiser keeps these in.
        Harmonicity = ClampedDouble(h, "Harmonicity", Harmonicity, -1.0, 1.0);
        Slope = ClampedDouble(h, "Slope", Slope, -1.0, 1.0);
        Fullness = ClampedDouble(h, "Fullness", Fullness, 0.0, 1.0);
        FundamentalMinimum = ClampedDouble(h, "FundamentalMinimum", FundamentalMinimum, 0.0, 1.0);
        if (harmonics->HasAttribute("Seed"))
        {
            // Parsed as an integer because a double carries 53 bits of precision and would alter
            // large seeds.
            Seed = ReadWrappingDecimal(harmonics->GetCachedAttribute());
        }
        SampleRatio = ClampedDouble(h, "SampleRatio", SampleRatio, 0.0, 1.0);
        SamplePosition = h.ReadDouble("SamplePosition", SamplePosition);
        if (harmonics->HasAttribute("SampleFilePath"))
        {
            SampleFilePath = harmonics->GetCachedAttribute();
        }
        PostProcess.Sharpen = ClampedDouble(h, "PostProcess.Sharpen", 0.0, -1.0, 1.0);
        PostProcess.Noise = ClampedDouble(h, "PostProcess.Noise", 0.0, 0.0, 1.0);
        PostProcess.Clean = ClampedDouble(h, "PostProcess.Clean", 0.0, 0.0, 1.0);
        PostProcess.Compress = ClampedDouble(h, "PostProcess.Compress", 0.0, 0.0, 1.0);
        PostProcess.Harmonize = ClampedDouble(h, "PostProcess.Harmonize", 0.0, 0.0, 1.0);
    }
    Presets.SerializeCurrentPresetIndex(archive);
}
