/*
 * Tests how a generator's settings are written to XML items and read back. StoreToXml writes the
 * fields of the current mode, and LoadFromXml reads them, limits them and rebuilds the waveform,
 * so the tests compare both fields and the finished period. The helpers build items by hand or
 * through a fully enabled generator, and pack float tables with zlib directly, so that the reader
 * is not checked only against its own writer. The later tests feed the reader missing, malformed
 * and extreme values: a malformed item must leave the generator as it was, and an extreme number
 * must still give a finite period.
 */
#include "dsp/generator/YSignalGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <zlib.h>

#include "dsp/YProcessRandomStates.h"
#include "dsp/YXMLArchive.h"
#include "dsp/generator/YGeneratorVectorOps.h"
#include "foundation/YException.h"
#include "services/YXMLItem.h"
#include "tests/dsp/generator/YSignalGeneratorTestSupport.h"

namespace
{

constexpr int32_t N = YSignalGenerator::PeriodLength;

// The lookup has to come first: GetCachedAttribute takes no name and returns what HasAttribute has
// just found. The marker text keeps a missing attribute apart from an empty one.
std::string Attr(YXMLItem& item, const char* name)
{
    return item.HasAttribute(YString::FromAnsi(name)) ? Text(item.GetCachedAttribute()) : std::string("<none>");
}

// The hex text of zlib's own compression of the bytes, independent of the writer.
YString ZlibHex(const void* data, size_t size)
{
    // compressBound gives room for the worst case; compress2 then replaces length with the size
    // really used, and only that many bytes become text.
    uLongf length = compressBound(size);
    std::vector<Bytef> packed(length);
    compress2(packed.data(), &length, static_cast<const Bytef*>(data), size, 9);
    std::string hex;
    const char* digits = "0123456789ABCDEF";
    for (uLongf i = 0; i < length; ++i)
    {
        // The high half of a byte comes first, so 0x4F is written as "4F".
        hex += digits[packed[i] >> 4];
        hex += digits[packed[i] & 15];
    }
    return YString::FromAnsi(hex.c_str());
}

TEST(YSignalGeneratorSettingsTest, NormalModeRoundTripsEveryField)
{
    auto a = MakeGenerator();
    // The values from here on differ from the ones a fresh generator holds, so a field that is not
    // stored or not read shows up as a mismatch below.
    a->Shape = 3.25;
    a->Smoothness = 0.125;
    a->EnvelopeDepth = 0.3;
    a->Envelope.Points[1]->Y = 0.5;
    a->StepItemCount = 5;
    a->StepDepth = 0.4;
    // The lowest-base flag is set to 0 because a missing attribute reads as 1; the reverse would
    // not prove that the flag was stored.
    a->StepBaseLowest = 0;
    a->StepValues[2] = 0.1234567f;
    a->StepTypes[1] = 3;
    a->StepTypes[4] = 36;
    a->CustomSampleEnabled = 1;
    a->CustomSampleDepth = 0.6;
    for (int32_t k = 0; k < N; ++k)
    {
        a->CustomSample[k] = static_cast<float>(std::sin(k * 0.01));
    }
    a->Phase = 0.1;
    a->Skew = -0.2;
    a->FullSkew = 0.3;
    a->Halve = -0.4;
    for (int32_t k = 0; k < 7; ++k)
    {
        a->Harmonic[k] = 0.01 * (k + 1);
        a->HarmonicPhase[k] = 0.05 * k;
    }
    a->TransformEnable = 1;
    a->AmplitudeTransformEnable = 1;
    a->Transform.Points[1]->Y = 0.75;
    a->Presets.currentPresetIndex = 4;
    YXMLItem item("value");
    ASSERT_TRUE(a->StoreToXml(item));
    EXPECT_EQ(Attr(item, "Mode"), "Normal");
    EXPECT_FALSE(item.HasSubItem("Harmonics"));
    YXMLItem* step = item.FindSubItem("Step");
    ASSERT_NE(step, nullptr);
    // Seven digits are enough here to give the same float again, as the exact comparison after
    // loading confirms.
    EXPECT_EQ(Attr(*step, "Item2"), "0.1234567");
    // Step types of 0 are left out of the item, so an absent type stands for 0.
    EXPECT_EQ(Attr(*step, "Types0"), "<none>");
    EXPECT_EQ(Attr(*step, "Types1"), "3");
    EXPECT_EQ(Attr(*step, "StepBaseLowest"), "0");
    // With five steps the entries end at Item4; levels beyond the count are not written.
    EXPECT_EQ(Attr(*step, "Item5"), "<none>");
    EXPECT_EQ(Attr(item, "CurrentPresetIndex"), "4");
    // The custom period is zlib data of its little-endian floats.
    YXMLItem reference;
    // Packs the period with zlib itself, so the hex reader is checked here without any help from
    // the project's writer.
    reference.SetText(ZlibHex(a->CustomSample, sizeof a->CustomSample));
    std::vector<float> decoded(N);
    // Stops the test if fewer bytes come back, so that the comparison after it never runs on a
    // partly filled buffer.
    ASSERT_EQ(reference.ReadHexBuffer(decoded.data(), N * 4, true), N * 4);
    EXPECT_EQ(std::memcmp(decoded.data(), a->CustomSample, N * 4), 0);

    auto b = MakeGenerator();
    b->LoadFromXml(item);
    // These comparisons are exact: the text must carry enough digits to restore each double to the
    // bit.
    EXPECT_EQ(b->Shape, 3.25);
    EXPECT_EQ(b->Smoothness, 0.125);
    EXPECT_EQ(b->EnvelopeDepth, 0.3);
    EXPECT_EQ(b->Envelope.Points[1]->Y, 0.5);
    EXPECT_EQ(b->StepItemCount, 5);
    EXPECT_EQ(b->StepDepth, 0.4);
    EXPECT_EQ(b->StepBaseLowest, 0);
    EXPECT_EQ(b->StepValues[2], a->StepValues[2]);
    EXPECT_EQ(b->StepTypes[1], 3);
    EXPECT_EQ(b->StepTypes[4], 36);
    EXPECT_EQ(b->CustomSampleEnabled, 1);
    EXPECT_EQ(b->CustomSampleDepth, 0.6);
    EXPECT_EQ(std::memcmp(b->CustomSample, a->CustomSample, N * 4), 0);
    EXPECT_EQ(b->Phase, 0.1);
    EXPECT_EQ(b->Skew, -0.2);
    EXPECT_EQ(b->FullSkew, 0.3);
    EXPECT_EQ(b->Halve, -0.4);
    for (int32_t k = 0; k < 7; ++k)
    {
        // Doubles are kept exactly.
        EXPECT_EQ(b->Harmonic[k], a->Harmonic[k]);
        EXPECT_EQ(b->HarmonicPhase[k], a->HarmonicPhase[k]);
    }
    EXPECT_EQ(b->TransformEnable, 1);
    EXPECT_EQ(b->AmplitudeTransformEnable, 1);
    EXPECT_EQ(b->Transform.Points[1]->Y, 0.75);
    EXPECT_EQ(b->Presets.currentPresetIndex, 4);
    // The fields of the first generator were set directly, so its waveform is still the old one,
    // whereas loading has already built the second's.
    a->Update();
    // The waveform holds one entry more than the period, so index N is compared as well.
    for (int32_t k = 0; k <= N; ++k)
    {
        ASSERT_NEAR(a->Waveform[k], b->Waveform[k], 1e-5) << k;
    }
}

TEST(YSignalGeneratorSettingsTest, HarmonicsModeRoundTripsEveryField)
{
    auto a = MakeGenerator();
    a->Mode = YSignalGeneratorModeHarmonics;
    a->Count = 40;
    for (int32_t i = 0; i < 40; ++i)
    {
        a->Magnitudes[i] = 1.0f / (i + 1);
        a->Phases[i] = 0.01f * i;
    }
    a->Harmonicity = -0.3;
    a->Slope = 0.7;
    a->Fullness = 0.2;
    a->FundamentalMinimum = 0.9;
    // This is 2^64 - 1. It fits neither a signed 64-bit integer nor a double without loss, so a
    // reader that passed through either type would fail.
    a->Seed = 18446744073709551615ull;
    a->SampleRatio = 0.33;
    a->SamplePosition = 0.66;
    a->SampleFilePath = "/tmp/a b.wav";
    a->PostProcess = {0.1, 0.2, 0.3, 0.4, 0.5};
    YXMLItem item("value");
    a->StoreToXml(item);
    EXPECT_EQ(Attr(item, "Mode"), "Harmonics");
    // Harmonics mode leaves out the step settings, just as normal mode leaves out the harmonics.
    EXPECT_FALSE(item.HasSubItem("Step"));
    YXMLItem* h = item.FindSubItem("Harmonics");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Attr(*h, "Seed"), "18446744073709551615");
    EXPECT_EQ(Attr(*h, "Slope"), "0.7");

    auto b = MakeGenerator();
    // A marker for normal mode: loading a harmonics item must not reset the fields that this item
    // does not carry.
    b->Shape = 7.0;
    b->LoadFromXml(item);
    EXPECT_EQ(b->Mode, YSignalGeneratorModeHarmonics);
    EXPECT_EQ(b->Shape, 7.0); // the other mode's data stays
    EXPECT_EQ(b->Count, 40);
    // Compares 40 floats of 4 bytes each, bit for bit, in line with the Count stored above.
    EXPECT_EQ(std::memcmp(b->Magnitudes, a->Magnitudes, 40 * 4), 0);
    EXPECT_EQ(std::memcmp(b->Phases, a->Phases, 40 * 4), 0);
    EXPECT_EQ(b->Harmonicity, -0.3);
    EXPECT_EQ(b->Fullness, 0.2);
    EXPECT_EQ(b->FundamentalMinimum, 0.9);
    EXPECT_EQ(b->Seed, 18446744073709551615ull);
    EXPECT_EQ(b->SampleRatio, 0.33);
    EXPECT_EQ(b->SamplePosition, 0.66);
    EXPECT_EQ(b->SampleFilePath, YString("/tmp/a b.wav"));
    EXPECT_EQ(b->PostProcess.Sharpen, 0.1);
    EXPECT_EQ(b->PostProcess.Harmonize, 0.5);

    // Zero post-processing writes none of the five and reads back as 0.
    a->PostProcess = {};
    YXMLItem plain("value");
    a->StoreToXml(plain);
    EXPECT_EQ(Attr(*plain.FindSubItem("Harmonics"), "PostProcess.Noise"), "<none>");
    b->LoadFromXml(plain);
    EXPECT_EQ(b->PostProcess.Harmonize, 0.0);
}

TEST(YSignalGeneratorSettingsTest, ReadingRulesForMissingAndOlderData)
{
    auto g = MakeGenerator();
    // Nonzero starting values show which missing settings are kept and which are reset: the step
    // depth survives, while the phase does not.
    g->StepDepth = 0.7;
    g->Phase = 0.3;
    g->Smoothness = 0.5;
    YXMLItem item("value");
    // The mode name is matched without regard to case.
    item.SetAttribute("Mode", "nORMAL");
    item.SetAttribute("Smoothness", "1.5");
    YXMLItem* step = item.AddSubItem("Step");
    step->SetAttribute("StepItemCount", "2");
    // This form holds a step level in a sub item with a value attribute, where the writer uses a
    // plain attribute Item1. Both have to be read.
    step->AddSubItem("Item1")->SetAttribute("value", "0.5");
    g->LoadFromXml(item);
    EXPECT_EQ(g->Smoothness, 1.0);
    EXPECT_EQ(g->EnvelopeDepth, 0.0);
    EXPECT_EQ(g->StepDepth, 0.7);
    EXPECT_EQ(g->StepBaseLowest, 1);
    // Item0 is absent within the step count, so its level reads as 0.
    EXPECT_EQ(g->StepValues[0], 0.0f);
    EXPECT_EQ(g->StepValues[1], 0.5f);
    EXPECT_EQ(g->Phase, 0.0); // no "Operations": all zero
    EXPECT_EQ(g->CustomSampleEnabled, 0);

    // The older harmonics form.
    YXMLItem old("value");
    old.SetAttribute("Mode", "Harmonics");
    YXMLItem* h = old.AddSubItem("Harmonics");
    h->SetAttribute("Count", "3");
    // In this form the magnitudes are the attributes X0, X1 and so on and the phases Y0, Y1 and so
    // on, in place of two packed tables.
    h->SetAttribute("X0", "1");
    h->SetAttribute("X1", "0.5");
    h->SetAttribute("X2", "0.25");
    h->SetAttribute("Y0", "0.125");
    // Left over from before the load. Y1 is missing from the item, so this must become 0 and not
    // survive as a stale phase.
    g->Phases[1] = 0.9f;
    g->LoadFromXml(old);
    EXPECT_EQ(g->Count, 3);
    EXPECT_EQ(g->Magnitudes[2], 0.25f);
    EXPECT_EQ(g->Phases[0], 0.125f);
    EXPECT_EQ(g->Phases[1], 0.0f);

    // Longer data than the count is cut.
    float five[5] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    YXMLItem longer("value");
    longer.SetAttribute("Mode", "Harmonics");
    YXMLItem* lh = longer.AddSubItem("Harmonics");
    // The packed tables hold five entries and the count says four: entry 3 is loaded, and the
    // fifth value must not reach entry 4.
    lh->SetAttribute("Count", "4");
    lh->AddSubItem("Magnitudes")->SetText(ZlibHex(five, sizeof five));
    lh->AddSubItem("Phases")->SetText(ZlibHex(five, sizeof five));
    g->LoadFromXml(longer);
    EXPECT_EQ(g->Magnitudes[3], 0.4f);
    EXPECT_EQ(g->Magnitudes[4], 0.0f);
    // Count 0 loads nothing and needs no phases.
    lh->SetAttribute("Count", "0");
    // With a count of 2, missing phases are an error; with 0 the tables are not needed, so the
    // same gap passes.
    lh->RemoveSubItems("Phases");
    EXPECT_NO_THROW(g->LoadFromXml(longer));
    EXPECT_EQ(g->Count, 0);
}

// An assertion in here leaves only this helper, at the first bad sample; the calling test goes on.
void ExpectFiniteWaveform(const YSignalGenerator& g)
{
    for (int32_t k = 0; k <= N; ++k)
        ASSERT_TRUE(std::isfinite(g.Waveform[k])) << "waveform " << k;
}

TEST(YSignalGeneratorSettingsTest, NonFiniteStoredValuesReadAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each case stores the settings with a few poisoned entries and names the
    // entries the loaded generator must hold as 0 (the others as written).
    struct Case
    {
        const char* name;
        YSignalGeneratorMode mode;
        std::vector<int32_t> poisoned;
        // Picks the table under test, so that one lambda serves the generator that is stored, the
        // expected one and the loaded one.
        float* (*field)(YSignalGenerator&);
        int32_t count;
        std::vector<float> values;
    };
    const Case cases[] = {
        {"custom sample",
         YSignalGeneratorModeNormal,
         {100, 200, 300},
         [](YSignalGenerator& g) { return g.CustomSample; },
         N,
         {nan, inf, -inf}},
        {"harmonic magnitudes",
         YSignalGeneratorModeHarmonics,
         {1, 3, 39},
         [](YSignalGenerator& g) { return g.Magnitudes; },
         40,
         {nan, inf, -nan}},
        {"harmonic phases",
         YSignalGeneratorModeHarmonics,
         {0, 2, 38},
         [](YSignalGenerator& g) { return g.Phases; },
         40,
         {-inf, nan, inf}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto a = MakeGenerator();
        a->Mode = c.mode;
        a->CustomSampleEnabled = 1;
        a->CustomSampleDepth = 0.5;
        for (int32_t k = 0; k < N; ++k)
            a->CustomSample[k] = static_cast<float>(std::sin(k * 0.01));
        a->Count = 40;
        for (int32_t i = 0; i < 40; ++i)
        {
            a->Magnitudes[i] = 1.0f / static_cast<float>(i + 1);
            a->Phases[i] = 0.01f * static_cast<float>(i);
        }
        auto expected = MakeGenerator();
        *expected = *a;
        // The expected generator was copied before this loop, so it differs from the poisoned one
        // only in the listed entries, which it holds as 0.
        for (size_t i = 0; i < c.poisoned.size(); ++i)
        {
            c.field(*a)[c.poisoned[i]] = c.values[i];
            c.field(*expected)[c.poisoned[i]] = 0.0f;
        }
        YXMLItem item("value");
        a->StoreToXml(item);

        auto b = MakeGenerator();
        b->LoadFromXml(item);
        // A NaN equals nothing, itself included, so one that came through loading would fail this
        // comparison.
        for (int32_t k = 0; k < c.count; ++k)
            ASSERT_EQ(c.field(*b)[k], c.field(*expected)[k]) << "entry " << k;
        ExpectFiniteWaveform(*b);
    }

    // A step level as text beyond the float range would be infinite.
    YXMLItem steps("value");
    steps.SetAttribute("Mode", "Normal");
    YXMLItem* step = steps.AddSubItem("Step");
    step->SetAttribute("StepItemCount", "4");
    step->SetAttribute("StepDepth", "1");
    step->SetAttribute("Item0", "0.5");
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38; -1e39 is just past
    // that on the other side. Both must read as 0, not as the nearest limit.
    step->SetAttribute("Item1", "1e300");
    step->SetAttribute("Item2", "-1e39");
    auto g = MakeGenerator();
    g->LoadFromXml(steps);
    EXPECT_EQ(g->StepValues[0], 0.5f);
    EXPECT_EQ(g->StepValues[1], 0.0f);
    EXPECT_EQ(g->StepValues[2], 0.0f);
    ExpectFiniteWaveform(*g);
}

TEST(YSignalGeneratorSettingsTest, MalformedSettingsThrowAndLeaveTheGeneratorAsItWas)
{
    float three[3] = {1.0f, 2.0f, 3.0f};
    struct Case
    {
        const char* what;
        // Builds the faulty item; hex3 is the packed text of three floats, too short for a count
        // of 4 or for a whole custom period.
        void (*build)(YXMLItem& item, const YString& hex3);
        const char* message;
    };
    const Case cases[] = {
        {"short magnitudes",
         [](YXMLItem& item, const YString& hex3) {
             item.SetAttribute("Mode", "Harmonics");
             YXMLItem* h = item.AddSubItem("Harmonics");
             h->SetAttribute("Count", "4");
             // A valid setting next to a broken table: Harmonicity must still be 0.5 afterwards,
             // so nothing may be stored before the whole item has been read.
             h->SetAttribute("Harmonicity", "0.9");
             h->AddSubItem("Magnitudes")->SetText(hex3);
             h->AddSubItem("Phases")->SetText(hex3);
         },
         "Value doesn't have correct format."},
        {"missing phases",
         [](YXMLItem& item, const YString& hex3) {
             item.SetAttribute("Mode", "Harmonics");
             YXMLItem* h = item.AddSubItem("Harmonics");
             // Three packed magnitudes are enough for a count of 2, so the error can come only
             // from the absent phases.
             h->SetAttribute("Count", "2");
             h->AddSubItem("Magnitudes")->SetText(hex3);
         },
         "Source compressed stream has invalid content."},
        {"bad hex digit",
         [](YXMLItem& item, const YString&) {
             // The value itself is valid, and the Shape of 5 must still hold after the throw.
             item.SetAttribute("value", "9");
             item.AddSubItem("CustomSample")->SetText("ZZ");
         },
         "Invalid character to be converted to a number."},
        {"short custom period",
         [](YXMLItem& item, const YString& hex3) {
             item.SetAttribute("value", "9");
             item.AddSubItem("CustomSample")->SetText(hex3);
         },
         "Value doesn't have correct format."},
        {"entry without value",
         [](YXMLItem& item, const YString&) {
             item.SetAttribute("value", "9");
             YXMLItem* step = item.AddSubItem("Step");
             step->SetAttribute("StepItemCount", "3");
             // Item1 exists but carries no value attribute. That is an error, unlike a step entry
             // that is missing altogether, which reads as 0.
             step->AddSubItem("Item1");
         },
         "Could not find required attribute (value)."},
    };
    for (const Case& c : cases)
    {
        auto g = MakeGenerator();
        g->Magnitudes[0] = 0.5f;
        g->Update();
        // One sample of the finished period is kept, to show that a failed load does not rebuild
        // the waveform from half-read settings.
        const float before = g->Waveform[100];
        YXMLItem item("value");
        c.build(item, ZlibHex(three, sizeof three));
        try
        {
            g->LoadFromXml(item);
            ADD_FAILURE() << c.what << ": no error";
        }
        catch (const YException& e)
        {
            EXPECT_EQ(Text(e.GetMessage()), c.message) << c.what;
        }
        // 5, normal mode, 0.5 and 8 are what this generator held before the load, and none of them
        // may have moved.
        EXPECT_EQ(g->Shape, 5.0) << c.what;
        EXPECT_EQ(g->Mode, YSignalGeneratorModeNormal) << c.what;
        EXPECT_EQ(g->Harmonicity, 0.5) << c.what;
        EXPECT_EQ(g->Magnitudes[0], 0.5f) << c.what;
        EXPECT_EQ(g->StepItemCount, 8) << c.what;
        EXPECT_EQ(g->Waveform[100], before) << c.what;
    }
}

TEST(YSignalGeneratorSettingsTest, HostileCountsAreClampedOnLoad)
{
    auto g = MakeGenerator();
    YXMLItem item("value");
    item.SetAttribute("Mode", "Harmonics");
    YXMLItem* h = item.AddSubItem("Harmonics");
    // The count is held to the 256 entries of the tables; without the limit the reader would write
    // past their end.
    h->SetAttribute("Count", "1000");
    g->LoadFromXml(item); // the older form with 256 missing entries
    EXPECT_EQ(g->Count, 256);
    h->SetAttribute("Count", "-7");
    g->LoadFromXml(item);
    EXPECT_EQ(g->Count, 0);

    YXMLItem normal("value");
    normal.SetAttribute("Smoothness", "50");
    // An unknown mode name selects normal mode. The generator is in harmonics mode at this point,
    // so the old mode is not simply kept.
    normal.SetAttribute("Mode", "bogus");
    YXMLItem* step = normal.AddSubItem("Step");
    step->SetAttribute("StepItemCount", "99");
    step->SetAttribute("StepDepth", "1");
    // Step types are limited to 0 to 36, checked here at the first and the last of the 32 entries.
    step->SetAttribute("Types0", "-5");
    step->SetAttribute("Types31", "77");
    YXMLItem* ops = normal.AddSubItem("Operations");
    ops->SetAttribute("Halve", "7");
    ops->SetAttribute("Phase", "-12");
    g->LoadFromXml(normal);
    EXPECT_EQ(g->Mode, YSignalGeneratorModeNormal);
    EXPECT_EQ(g->Smoothness, 1.0);
    EXPECT_EQ(g->StepItemCount, 32);
    EXPECT_EQ(g->StepTypes[0], 0);
    EXPECT_EQ(g->StepTypes[31], 36);
    EXPECT_EQ(g->Halve, 1.0);
    EXPECT_EQ(g->Phase, -1.0);
    // A step count cannot fall below 1, whereas the number of harmonics may be 0.
    step->SetAttribute("StepItemCount", "-3");
    g->LoadFromXml(normal);
    EXPECT_EQ(g->StepItemCount, 1);
}

// Levels beyond what the controls set, as a damaged or hand-made preset holds them, are held to
// the controls' ranges, so that the period they make stays finite.
TEST(YSignalGeneratorSettingsTest, LevelsBeyondTheirRangesGiveAFinitePeriod)
{
    std::vector<float> loud(N);
    for (int32_t k = 0; k < N; ++k)
        loud[k] = static_cast<float>(3e37 * std::sin(k * 0.01));
    struct Case
    {
        const char* what;
        void (*build)(YXMLItem& item, const std::vector<float>& loud);
    };
    const Case cases[] = {
        {"a step depth of 1e300",
         [](YXMLItem& item, const std::vector<float>&)
         {
             YXMLItem* step = item.AddSubItem("Step");
             step->SetAttribute("StepDepth", "1e300");
             step->SetAttribute("Item0", "1");
         }},
        {"step levels of 1e38",
         [](YXMLItem& item, const std::vector<float>&)
         {
             YXMLItem* step = item.AddSubItem("Step");
             step->SetAttribute("StepDepth", "0.5");
             step->SetAttribute("Item0", "1e38");
             // Neighbouring steps at opposite extremes make the jump that the smoothing has to
             // bridge as large as this row allows.
             step->SetAttribute("Item1", "-1e38");
             item.SetAttribute("Smoothness", "0.5");
         }},
        {"an added harmonic of 1e300", [](YXMLItem& item, const std::vector<float>&)
         { item.AddSubItem("Operations")->SetAttribute("Harmonic2", "1e300"); }},
        {"a custom period of peak 3e37, smoothed",
         [](YXMLItem& item, const std::vector<float>& period)
         {
             item.SetAttribute("Smoothness", "0.5");
             YXMLItem* custom = item.AddSubItem("CustomSample");
             custom->SetAttribute("Depth", "0.5");
             // The project's own writer packs the period here, 4 bytes to a sample.
             custom->WriteHexBuffer(period.data(), N * 4, true);
         }},
        {"harmonic magnitudes of 1e38",
         [](YXMLItem& item, const std::vector<float>&)
         {
             item.SetAttribute("Mode", "Harmonics");
             YXMLItem* h = item.AddSubItem("Harmonics");
             h->SetAttribute("Count", "3");
             for (const char* x : {"X0", "X1", "X2"})
                 h->SetAttribute(YString::FromAnsi(x), "1e38");
         }},
    };
    for (const Case& c : cases)
    {
        auto g = MakeGenerator();
        YXMLItem item("value");
        c.build(item, loud);
        g->LoadFromXml(item);
        // Counting the bad samples gives one message per case in place of thousands.
        int32_t nonFinite = 0;
        for (int32_t k = 0; k <= N; ++k)
            nonFinite += std::isfinite(g->Waveform[k]) ? 0 : 1;
        EXPECT_EQ(nonFinite, 0) << c.what;
        EXPECT_LE(g->StepDepth, 1.0) << c.what;
        EXPECT_LE(std::fabs(g->StepValues[0]), 1.0f) << c.what;
        EXPECT_LE(std::fabs(g->Harmonic[0]), 1.0) << c.what;
        EXPECT_LE(g->Magnitudes[0], 1.0f) << c.what;
        // Only the fourth row stores a custom period. The address test works because c refers to
        // the array element itself; a copy would never match.
        if (&c == &cases[3])
        {
            EXPECT_LE(YAbsMaxOf(g->CustomSample, N), 1.0f) << c.what;
        }
    }

    // A loud custom period keeps its shape: it reads scaled to peak 1.
    auto g = MakeGenerator();
    YXMLItem item("value");
    cases[3].build(item, loud);
    g->LoadFromXml(item);
    // The true peak of the input; dividing by it gives the shape that the loaded period must have,
    // sampled below at every 97th entry.
    const float peak = YAbsMaxOf(loud.data(), N);
    for (int32_t k = 0; k < N; k += 97)
        EXPECT_NEAR(g->CustomSample[k], loud[k] / peak, 1e-6) << k;
}

TEST(YSignalGeneratorSettingsTest, ArraysAndStepSequenceElements)
{
    YXMLItem item("steps");
    // A first member of 1 makes the archive write into the item; 0, as used in the next test,
    // makes it read.
    const YXMLArchive writer{1, &item};
    int8_t types[4] = {0, 5, 0, 0};
    // The last two arguments are the first index used in the attribute names and the default
    // value. Entries equal to the default are left out.
    YSerializeArray(writer, types, 4, "Types", 0, 0);
    EXPECT_EQ(Attr(item, "Types1"), "5");
    EXPECT_EQ(Attr(item, "Types0"), "<none>");
    float levels[32] = {};
    levels[0] = 0.3333333f;
    levels[3] = -1.0f;
    // Unlike the types, all 32 levels are written whatever the count, which is why Item31 is
    // present as 0.
    YWriteStepSequence(item, levels, 4, types);
    EXPECT_EQ(Attr(item, "Count"), "4");
    EXPECT_EQ(Attr(item, "Item0"), "0.3333333");
    EXPECT_EQ(Attr(item, "Item31"), "0");
    EXPECT_EQ(Attr(item, "Item3"), "-1");

    float read[32];
    // The fill of 9 shows that entries past the count are overwritten too: read[10] has to become
    // 0.
    std::fill_n(read, 32, 9.0f);
    int8_t readTypes[32] = {};
    int32_t count = 7;
    YReadStepSequence(item, read, count, readTypes);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(read[0], 0.3333333f);
    EXPECT_EQ(read[3], -1.0f);
    EXPECT_EQ(read[10], 0.0f);
    EXPECT_EQ(readTypes[1], 5);

    YXMLItem hostile("steps");
    hostile.SetAttribute("Count", "1000");
    hostile.SetAttribute("Types3", "-9");
    YReadStepSequence(hostile, read, count, readTypes);
    // The count is limited to 32, the length of the caller's array. A type of -9 is likewise
    // raised to 0.
    EXPECT_EQ(count, 32);
    EXPECT_EQ(readTypes[3], 0);
    YXMLItem none("steps");
    // Without a Count attribute the caller's number stays, here the 32 from the call before, and a
    // null pointer leaves the types out.
    YReadStepSequence(none, read, count, nullptr); // no count: kept
    EXPECT_EQ(count, 32);
}

TEST(YSignalGeneratorSettingsTest, ByteAndFloatArraysWriteIndexedAttributesAndReadThemBack)
{
    YXMLItem item("steps");
    const YXMLArchive writer{1, &item};
    int8_t types[4] = {0, 5, 0, -3};
    // The names start at index 2, so types[1] appears as Types3. Types2 and Types4 stand for zeros
    // and are not written.
    YSerializeByteArray(writer, types, 4, "Types", 2, 0);
    EXPECT_EQ(Attr(item, "Types2"), "<none>");
    EXPECT_EQ(Attr(item, "Types3"), "5");
    EXPECT_EQ(Attr(item, "Types4"), "<none>");
    // A negative entry is stored and read back as it is; the limiting of types is done by the step
    // sequence reader and not at this level.
    EXPECT_EQ(Attr(item, "Types5"), "-3");
    float levels[2] = {0.25f, -1.5f};
    YSerializeFloatArray(writer, levels, 2, "Item", 0);
    EXPECT_EQ(Attr(item, "Item0"), "0.25");
    EXPECT_EQ(Attr(item, "Item1"), "-1.5");

    const YXMLArchive reader{0, &item};
    // Filled with 9 so that an absent attribute is seen to give the default 0 rather than to leave
    // the old entry.
    int8_t readTypes[4] = {9, 9, 9, 9};
    YSerializeByteArray(reader, readTypes, 4, "Types", 2, 0);
    EXPECT_TRUE(std::equal(readTypes, readTypes + 4, types));
    float readLevels[2] = {};
    YSerializeFloatArray(reader, readLevels, 2, "Item", 0);
    EXPECT_EQ(readLevels[0], 0.25f);
    EXPECT_EQ(readLevels[1], -1.5f);
}

// A generator element as StoreToXml writes it, every layer on and every added harmonic at
// full amount (all within the editors' ranges), in the given mode.
void StoreBusyGenerator(YSignalGeneratorMode mode, YXMLItem& item)
{
    // Turning on all layers makes a bad number matter: with a depth of 0, an extreme level could
    // stay hidden in the finished period.
    auto g = MakeGenerator();
    g->Mode = mode;
    g->EnvelopeDepth = 0.3;
    g->StepDepth = 0.4;
    g->CustomSampleEnabled = 1;
    g->CustomSampleDepth = 0.2;
    for (int32_t k = 0; k < N; ++k)
        g->CustomSample[k] = static_cast<float>(std::sin(k * 0.003));
    std::fill_n(g->Harmonic, YSignalGenerator::AddedHarmonicCount, 1.0);
    g->TransformEnable = 1;
    g->AmplitudeTransformEnable = 1;
    // Three entries match the X0 to X2 and Y0 to Y2 that the harmonics rows deal with.
    g->Count = 3;
    g->StoreToXml(item);
}

// The item at path below item: sub item names parted by '/', each the first of its name.
YXMLItem* ItemAt(YXMLItem& item, const std::string& path)
{
    // An empty path skips the loop and gives back the item itself.
    YXMLItem* at = &item;
    size_t begin = 0;
    while (begin < path.size())
    {
        // The minimum handles the last name, after which no slash is found. For "Envelope/Point"
        // the first pass takes characters 0 to 7, the second starts at 9 and runs to the end at
        // 14, and begin then becomes 15 and ends the loop.
        const size_t end = std::min(path.find('/', begin), path.size());
        // Creates a level that is not there yet, so a test can set an attribute in an item that
        // the writer left out.
        at = at->GetOrAddSubItem(YString::FromAnsi(path.substr(begin, end - begin).c_str()));
        begin = end + 1;
    }
    return at;
}

// The loaded generator's period: every sample finite and within full scale.
void ExpectBoundedPeriod(const YSignalGenerator& g)
{
    int32_t nonFinite = 0;
    float peak = 0.0f;
    for (int32_t k = 0; k <= N; ++k)
    {
        // The separate count is needed because std::max keeps its first argument when the second
        // is NaN, so the peak alone would hide such samples.
        nonFinite += std::isfinite(g.Waveform[k]) ? 0 : 1;
        peak = std::max(peak, std::fabs(g.Waveform[k]));
    }
    EXPECT_EQ(nonFinite, 0);
    // The small margin allows for float rounding when the period is scaled to a peak of 1.
    EXPECT_LE(peak, 1.0f + 1e-6f);
}

// Every number the readers take, given each hostile text: the period made from the loaded
// settings (and from the harmonics they generate) stays finite and within full scale.
TEST(YSignalGeneratorSettingsTest, HostileNumbersStillGiveABoundedPeriod)
{
    struct Field
    {
        YSignalGeneratorMode mode;
        const char* path; // of the item below the generator element, "" for the element
        const char* name;
        bool generate; // run the harmonics generator on the loaded settings
    };
    constexpr YSignalGeneratorMode normal = YSignalGeneratorModeNormal;
    constexpr YSignalGeneratorMode harmonics = YSignalGeneratorModeHarmonics;
    // Each row names one attribute that the reader parses as a number. The path may lead through
    // several sub items, such as a point of the envelope.
    const Field fields[] = {
        {normal, "", "value", false},
        {normal, "", "EnvelopeDepth", false},
        {normal, "", "Smoothness", false},
        {normal, "Step", "StepDepth", false},
        {normal, "Step", "Item0", false},
        {normal, "Step", "Item1", false},
        {normal, "CustomSample", "Depth", false},
        {normal, "Operations", "Phase", false},
        {normal, "Operations", "Skew", false},
        {normal, "Operations", "FullSkew", false},
        {normal, "Operations", "Halve", false},
        {normal, "Operations", "Harmonic2", false},
        {normal, "Operations", "Harmonic8", false},
        {normal, "Operations", "HarmonicPhase3", false},
        {normal, "Envelope/Point", "y", false},
        {normal, "Envelope/Point", "x", false},
        {normal, "Envelope/Point", "c", false},
        {normal, "Envelope/Point", "SmoothX1", false},
        {normal, "Operations/Transform/Point", "y", false},
        {normal, "Operations/AmplitudeTransform/Point", "y", false},
        {normal, "Operations/AmplitudeTransform/Point", "x", false},
        {harmonics, "Harmonics", "X0", false},
        {harmonics, "Harmonics", "X1", false},
        {harmonics, "Harmonics", "Y0", false},
        {harmonics, "Harmonics", "Harmonicity", true},
        {harmonics, "Harmonics", "Slope", true},
        {harmonics, "Harmonics", "Fullness", true},
        {harmonics, "Harmonics", "FundamentalMinimum", true},
        {harmonics, "Harmonics", "SampleRatio", true},
        {harmonics, "Harmonics", "SamplePosition", true},
        {harmonics, "Harmonics", "PostProcess.Sharpen", true},
        {harmonics, "Harmonics", "PostProcess.Noise", true},
        {harmonics, "Harmonics", "PostProcess.Clean", true},
        {harmonics, "Harmonics", "PostProcess.Compress", true},
        {harmonics, "Harmonics", "PostProcess.Harmonize", true},
    };
    // The texts cover numbers just outside the ranges, near the float limit and far beyond it, as
    // well as non-finite words, empty and unreadable text, a hexadecimal float and 1e-320, which
    // is below the smallest normal double.
    const char* texts[] = {"7",   "-7",   "1e300", "-1e300",  "3e38",   "-3.4e38", "1e20",
                           "nan", "-inf", "",      "garbage", "0x1p99", "1e-320"};
    for (const Field& f : fields)
    {
        YXMLItem stored("value");
        // The full item is made once per field. Each text then works on a fresh copy, so one bad
        // number cannot add to the next.
        StoreBusyGenerator(f.mode, stored);
        for (const char* text : texts)
        {
            SCOPED_TRACE(std::string(f.path) + "/" + f.name + " = '" + text + "'");
            YXMLItem item("value");
            item.Assign(stored);
            YXMLItem* holder = ItemAt(item, f.path);
            if (f.mode == harmonics)
                holder->RemoveSubItems("Magnitudes"); // the older form of X and Y entries
            holder->SetAttribute(YString::FromAnsi(f.name), YString::FromAnsi(text));
            auto g = MakeGenerator();
            g->LoadFromXml(item);
            if (f.generate)
            {
                // These settings take effect through the generated harmonics, so loading alone
                // would not put them to the test; Update then builds the period from the new
                // table.
                g->AnalyzeSample();
                g->Update();
            }
            ExpectBoundedPeriod(*g);
        }
    }
}

// What the readers make of numbers beyond the editors' ranges, and that numbers within them
// load as written.
TEST(YSignalGeneratorSettingsTest, NumbersBeyondTheEditorsRangesAreHeldToThem)
{
    struct Case
    {
        YSignalGeneratorMode mode;
        const char* path;
        const char* name;
        const char* text;
        // A plain function pointer returning double. The readers of float fields therefore convert
        // explicitly, as a lambda returning float would not fit this type.
        double (*field)(const YSignalGenerator&);
        double expected;
    };
    constexpr YSignalGeneratorMode normal = YSignalGeneratorModeNormal;
    constexpr YSignalGeneratorMode harmonics = YSignalGeneratorModeHarmonics;
    auto stepDepth = [](const YSignalGenerator& g) { return g.StepDepth; };
    auto envelopeDepth = [](const YSignalGenerator& g) { return g.EnvelopeDepth; };
    auto customDepth = [](const YSignalGenerator& g) { return g.CustomSampleDepth; };
    auto level0 = [](const YSignalGenerator& g) { return double(g.StepValues[0]); };
    auto level1 = [](const YSignalGenerator& g) { return double(g.StepValues[1]); };
    // The added harmonics start with the second, so Harmonic4 is kept at index 2 and Harmonic8 at
    // index 6.
    auto harmonic4 = [](const YSignalGenerator& g) { return g.Harmonic[2]; };
    auto fullness = [](const YSignalGenerator& g) { return g.Fullness; };
    auto slope = [](const YSignalGenerator& g) { return g.Slope; };
    auto sharpen = [](const YSignalGenerator& g) { return g.PostProcess.Sharpen; };
    auto ratio = [](const YSignalGenerator& g) { return g.SampleRatio; };
    // Rows outside a range expect its nearest end, and rows inside it expect the number as
    // written. Item0 with -3e38 still fits a float and is held to -1, unlike the larger texts in
    // the earlier test that read as 0.
    const Case cases[] = {
        {normal, "Step", "StepDepth", "1.5", stepDepth, 1.0},
        {normal, "Step", "StepDepth", "-0.5", stepDepth, 0.0},
        {normal, "Step", "StepDepth", "0.625", stepDepth, 0.625},
        {normal, "", "EnvelopeDepth", "1e300", envelopeDepth, 1.0},
        {normal, "", "EnvelopeDepth", "0.25", envelopeDepth, 0.25},
        {normal, "CustomSample", "Depth", "-3", customDepth, 0.0},
        {normal, "Step", "Item0", "7", level0, 1.0},
        {normal, "Step", "Item0", "-3e38", level0, -1.0},
        {normal, "Step", "Item0", "-0.75", level0, -0.75},
        {normal, "Step", "Item1", "1", level1, 1.0},
        {normal, "Operations", "Harmonic4", "-2", harmonic4, -1.0},
        {normal, "Operations", "Harmonic4", "0.5", harmonic4, 0.5},
        {harmonics, "Harmonics", "Fullness", "3", fullness, 1.0},
        {harmonics, "Harmonics", "Slope", "-1e300", slope, -1.0},
        {harmonics, "Harmonics", "Slope", "-0.5", slope, -0.5},
        {harmonics, "Harmonics", "PostProcess.Sharpen", "-4", sharpen, -1.0},
        {harmonics, "Harmonics", "SampleRatio", "1.01", ratio, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + "/" + c.name + " = '" + c.text + "'");
        YXMLItem item("value");
        StoreBusyGenerator(c.mode, item);
        YXMLItem* holder = ItemAt(item, c.path);
        holder->SetAttribute(YString::FromAnsi(c.name), YString::FromAnsi(c.text));
        auto g = MakeGenerator();
        g->LoadFromXml(item);
        // An exact comparison is possible because the expected numbers, such as 0.625 and -0.75,
        // are exact in binary.
        EXPECT_EQ(c.field(*g), c.expected);
    }
}

// Harmonics mode with a table of four harmonics in the packed form.
void StoreFourHarmonics(YXMLItem& item, const float* magnitudes, const float* phases)
{
    item.SetAttribute("Mode", "Harmonics");
    YXMLItem* h = item.AddSubItem("Harmonics");
    h->SetAttribute("Count", "4");
    // 16 bytes are four floats, so both arrays must hold at least four entries.
    h->AddSubItem("Magnitudes")->SetText(ZlibHex(magnitudes, 16));
    h->AddSubItem("Phases")->SetText(ZlibHex(phases, 16));
}

// Harmonic magnitudes all scaled by one factor give the same normalised period, and phases a
// whole number of periods apart the same harmonic: a hand-made table far beyond what the
// analysis writes loads as the table it stands for.
TEST(YSignalGeneratorSettingsTest, HugeHarmonicTablesLoadAsTheTableTheyStandFor)
{
    const float magnitudes[4] = {1.0f, 0.5f, 0.25f, 0.75f};
    const float phases[4] = {0.0f, 0.25f, 0.5f, 0.125f};
    auto periodOf = [](const float* m, const float* p)
    {
        YXMLItem item("value");
        StoreFourHarmonics(item, m, p);
        auto g = MakeGenerator();
        g->LoadFromXml(item);
        // The copy includes the extra entry at index N, and it outlives the generator, which is
        // destroyed on return.
        return std::vector<float>(g->Waveform, g->Waveform + N + 1);
    };
    const std::vector<float> reference = periodOf(magnitudes, phases);

    // The common factor must cancel in the normalisation: 0.5e30 against 1e30 is the same half as
    // in the reference table.
    float huge[4];
    for (int32_t i = 0; i < 4; ++i)
        huge[i] = magnitudes[i] * 1e30f;
    // 2.25 and -3.5 lie whole periods from 0.25 and 0.5; 1e30 is a whole number.
    const float far[4] = {1e30f, 2.25f, -3.5f, 0.125f};
    const std::vector<float> loaded = periodOf(huge, far);
    for (int32_t k = 0; k <= N; ++k)
        ASSERT_NEAR(loaded[k], reference[k], 1e-5f) << k;

    // A custom period far beyond full scale mixes as the period of peak 1 a sample gives.
    auto custom = [](float scale)
    {
        std::vector<float> period(N);
        for (int32_t k = 0; k < N; ++k)
            period[k] = scale * static_cast<float>(std::sin(k * 0.003));
        YXMLItem item("value");
        StoreBusyGenerator(YSignalGeneratorModeNormal, item);
        // Replaces only the packed text; the depth written for the full generator stays, so the
        // period is still mixed with the other layers.
        item.GetOrAddSubItem("CustomSample")->SetText(ZlibHex(period.data(), N * 4));
        auto g = MakeGenerator();
        g->LoadFromXml(item);
        ExpectBoundedPeriod(*g);
        return std::vector<float>(g->Waveform, g->Waveform + N + 1);
    };
    const std::vector<float> unit = custom(1.0f);
    // 3e38 is close to the largest float, so adding two such samples already overflows. The period
    // has to be scaled down before it is mixed.
    const std::vector<float> beyond = custom(3e38f);
    for (int32_t k = 0; k <= N; ++k)
        ASSERT_NEAR(beyond[k], unit[k], 1e-5f) << k;
}

// The phase and magnitude bars run from 0 to 1: a table anywhere in that range, its top
// included, loads as it was stored, bit for bit, in either of the stored forms.
TEST(YSignalGeneratorSettingsTest, HarmonicTablesWithinTheBarsLoadAsStored)
{
    const float magnitudes[4] = {1.0f, 0.0f, 0.5f, 1.0f};
    // A phase of 1 means the same angle as 0, yet it must not be wrapped to 0, as the stored table
    // would then change. 0.99999994 is the largest float below 1 and must not round up.
    const float phases[4] = {1.0f, 0.0f, 0.99999994f, 1.0f};
    YXMLItem hex("value");
    StoreFourHarmonics(hex, magnitudes, phases);
    auto stored = MakeGenerator();
    stored->LoadFromXml(hex);
    YXMLItem saved("value");
    stored->StoreToXml(saved);
    // Loads the item packed by zlib directly and then the one that the generator wrote itself, so
    // that a further save and load is shown to change nothing.
    for (YXMLItem* item : {&hex, &saved})
    {
        auto g = MakeGenerator();
        g->LoadFromXml(*item);
        ASSERT_EQ(g->Count, 4);
        // A byte comparison is stricter than float equality: it would also tell 0 from -0.
        EXPECT_EQ(std::memcmp(g->Magnitudes, magnitudes, sizeof magnitudes), 0);
        EXPECT_EQ(std::memcmp(g->Phases, phases, sizeof phases), 0);
    }
}

} // namespace
