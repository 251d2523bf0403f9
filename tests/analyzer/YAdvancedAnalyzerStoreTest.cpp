/*
 * These tests check how an advanced analyzer's state travels through XML elements, the clipboard
 * and presets. `Store` takes a direction flag: with true it writes the record into an element,
 * with false it reads one back, and most checks compare a record before and after such a trip. The
 * comparison spectrum is stored as hex text, and copy and paste carry the same kind of data
 * between analyzers through the clipboard. The helpers build random or deliberately changed
 * records, and the case tables pair one input with the outcome it must have. Settings that were
 * loaded take effect through `ApplySettings`, which the preset hooks run themselves.
 */
#include "tests/analyzer/YAdvancedAnalyzerTestSupport.h"
#include "tests/analyzer/YAnalyzerTestSupport.h"
#include "tests/foundation/TestStoredNumbers.h"
#include "tests/foundation/TestStrings.h"
#include "tests/services/TestDocuments.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace yanalyzertest;

namespace
{

// Number of floats in a comparison spectrum. At 4 bytes each that is 4096 bytes, or 8192 hex
// digits of text, which is where those sizes in the tests below come from.
constexpr int32_t Points = 1024;
using Attributes = std::map<std::string, std::string>;

// Collects the attributes into a sorted map, so a comparison checks the exact set of keys and
// values but not the order they were written in.
Attributes AttributesOf(const YXMLItem& item)
{
    Attributes out;
    for (const YAttribute* attribute : item.GetAttributes())
    {
        out[Ascii(attribute->name)] = Ascii(attribute->value);
    }
    return out;
}

// Unlike the attribute map, this list keeps document order and repeated names, so both the
// sequence of sub elements and the number of equal ones are checked.
std::vector<std::string> SubItemNames(const YXMLItem& item)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i)
    {
        names.push_back(Ascii(item.GetSubItem(i)->GetName()));
    }
    return names;
}

// Compares the points by value and without tolerance. The fatal count check comes first because
// the loop indexes both lists by the expected count; when it fails it leaves only this helper, and
// the calling test goes on.
void ExpectEqualCurves(const YEnvelope& expected, const YEnvelope& actual, const std::string& what)
{
    ASSERT_EQ(actual.Points.Count(), expected.Points.Count()) << what;
    for (int32_t i = 0; i < expected.Points.Count(); ++i)
    {
        EXPECT_TRUE(*actual.Points[i] == *expected.Points[i]) << what << ", point " << i;
    }
    EXPECT_EQ(actual.MinX, expected.MinX) << what;
    EXPECT_EQ(actual.MaxX, expected.MaxX) << what;
    EXPECT_EQ(actual.MinY, expected.MinY) << what;
    EXPECT_EQ(actual.MaxY, expected.MaxY) << what;
}

// Pins the saved form of an untouched analyzer. The maps are compared whole, so a key that is
// added, dropped or renamed fails here, as does a sub element that moves.
TEST(YAdvancedAnalyzerStore, TheInitialRecordWritesExactlyItsKeys)
{
    Advanced analyzer;
    YXMLItem element("Analyzer");
    analyzer.Store(true, element);
    EXPECT_EQ(AttributesOf(element), (Attributes{{"AnalyzerChannelMode", "Mix"},
                                                 {"Enabled", "1"},
                                                 {"EnableWhenHidden", "1"},
                                                 {"Pre", "0"},
                                                 {"UseSideChain", "0"},
                                                 {"WindowType", "Hann"}}));
    EXPECT_EQ(SubItemNames(element),
              (std::vector<std::string>{"Prefiltering", "Processor0", "Processor1", "Processor2",
                                        "Processor3", "Sonogram", "Colors"}));

    const YXMLItem& prefiltering = *element.FindSubItem("Prefiltering");
    // The curve's X axis is log10 of the frequency: 20 Hz is stored as about 1.301 and 20000 Hz as
    // about 4.301. The expected text goes through the shortest form that parses back to the same
    // double, since these limits have no short decimal form.
    EXPECT_EQ(AttributesOf(prefiltering),
              (Attributes{{"MaxX", ShortestRoundTrip(std::log10(20000.0))},
                          {"MaxY", "20"},
                          {"MinX", ShortestRoundTrip(std::log10(20.0))},
                          {"MinY", "-90"}}));
    EXPECT_EQ(SubItemNames(prefiltering), (std::vector<std::string>{"Point", "Point"}));

    // Colour text is two hex digits each for red, green, blue and alpha, so "0000ACFF" is blue
    // 0xAC at full opacity.
    const char* colors[] = {"0000ACFF", "00AC00FF", "AC0000FF", "AC00ACFF"};
    for (int32_t kind = 0; kind < 4; ++kind)
    {
        // Only kind 0 starts switched on. Its fill, peaks and colour value switches follow the
        // same pattern, while `OverrideColor` is the reverse.
        const std::string on = kind == 0 ? "1" : "0";
        const std::string name = "Processor" + std::to_string(kind);
        EXPECT_EQ(AttributesOf(*element.FindSubItem(YString::FromAnsi(name.c_str()))),
                  (Attributes{{"Color", colors[kind]},
                              {"Enabled", on},
                              {"Fill", on},
                              {"OverrideColor", kind == 0 ? "0" : "1"},
                              {"Peaks", on},
                              {"ShowColorValues", on},
                              {"ShowColorValuesFill", "0"}}))
            << kind;
    }
    EXPECT_EQ(AttributesOf(*element.FindSubItem("Sonogram")),
              (Attributes{{"Alpha", "1"}, {"Enabled", "0"}}));
    EXPECT_EQ(AttributesOf(*element.FindSubItem("Colors")),
              (Attributes{{"Color0", "00000000"},
                          {"Color1", "00000080"},
                          {"Color2", "0000FFFF"},
                          {"Color3", "00FF00FF"},
                          {"Color4", "FF0000FF"}}));
}

// Random values that print and parse back exactly: thousandths within the range.
class RandomRecord
{
public:
    // Equal seeds give equal records within one standard library. The engine's output is fixed by
    // the standard but the distributions' is not, so another library may build a different record
    // from the same seed.
    explicit RandomRecord(unsigned seed) : engine_(seed) {}

    // Rounding the low end up and the high end down keeps the result inside the range even when a
    // limit is not a whole thousandth. `Value(0, 0.2)` draws k from 0 to 200, and k = 57 gives
    // 0.057.
    double Value(double low, double high)
    {
        std::uniform_int_distribution<int64_t> k(int64_t(std::ceil(low * 1000)),
                                                 int64_t(std::floor(high * 1000)));
        return double(k(engine_)) / 1000.0;
    }
    int32_t Integer(int32_t low, int32_t high)
    {
        return std::uniform_int_distribution<int32_t>(low, high)(engine_);
    }
    bool Switch() { return Integer(0, 1) == 1; }
    YColor Color()
    {
        YColor color;
        color.red = uint8_t(Integer(0, 255));
        color.green = uint8_t(Integer(0, 255));
        color.blue = uint8_t(Integer(0, 255));
        color.alpha = uint8_t(Integer(0, 255));
        return color;
    }
    // Uses the full precision of a float instead of thousandths, because the comparison is stored
    // as raw bits and not as decimal text. It stays non-negative, since a load turns negative
    // values into 0.
    float Magnitude()
    {
        return std::uniform_real_distribution<float>(0.0f, 2.0f)(engine_);
    }

    // Fills a fresh analyzer with values inside the ranges that a load clamps to, such as -9 to 9
    // for the slope or 10 to 18 for `fftSizePow`. A value outside them would come back changed and
    // break the round trip. All draws share one engine, so adding or moving a draw changes the
    // values that follow for the same seed.
    void Fill(Advanced& analyzer)
    {
        Advanced::Settings& s = analyzer.GetSettings();
        s.enabled = Switch();
        s.useSideChain = Switch();
        s.pre = Switch();
        s.slope = Value(-9, 9);
        s.gain = Value(-48, 48);
        s.deharmonize = Value(0, 1);
        s.decay = Value(0, 1);
        s.channelMode = Integer(0, 3);
        s.normalize = Switch();
        s.superResolution = Switch();
        s.viewType = Integer(0, 2);
        s.alpha = Value(0, 1);
        s.averageLength = Value(0, 1);
        s.smoothness = Value(0, 0.2);
        s.timeResolution = Value(0, 1);
        s.maximizedSmoothing = Switch();
        s.enableWhenHidden = Switch();
        s.resolutionDb = Integer(-180, -30);
        s.fftSizePow = Integer(10, 18);
        s.overlapPow = Integer(0, 12);
        s.windowType = Integer(0, 8);
        // Not random: the comparison data is only written and read while this is on, and the round
        // trip compares that data for each seed.
        s.comparisonEnable = true;
        s.prefilterDepth = Value(0, 1);
        for (Advanced::ProcessorOptions* options :
             {&s.processors[0], &s.processors[1], &s.processors[2], &s.processors[3],
              &s.comparison})
        {
            // The comparison's own `enabled` stays false, and the short circuit means no random
            // draw is spent on it.
            options->enabled = options != &s.comparison && Switch();
            options->fill = Switch();
            options->peaks = Switch();
            options->showColorValues = Switch();
            options->showColorValuesFill = Switch();
            options->overrideColor = Switch();
            options->color = Color();
        }
        s.sonogramEnabled = Switch();
        s.sonogramAlpha = Value(0, 1);
        for (YColor& color : s.scaleColors)
        {
            color = Color();
        }
        // The frozen state and peak detection are not reached through `Settings`, so they are set
        // on the analyzer, and the round trip has to compare them separately from the settings.
        analyzer.SetFrozen(Switch());
        analyzer.SetPeakDetection(Value(0, 1), Value(-100, 0));
        for (int32_t i = 0; i < Points; ++i)
        {
            analyzer.GetComparison()[i] = Magnitude();
        }

        // Replaces the initial points with 2 to 12 new ones in ascending X.
        YEnvelope& curve = analyzer.GetPrefilterCurve();
        curve.Points.Clear();
        const int32_t count = Integer(2, 12);
        for (int32_t i = 0; i < count; ++i)
        {
            // Thousandths that print exactly, from MinX (which a load holds the first point
            // at) to 4.3.
            const int64_t thousandths =
                i == count - 1 ? 4300 : std::llround((1.4 + 2.8 * i / count) * 1000) + Integer(0, 50);
            // The jitter of at most 0.05 is smaller than the narrowest spacing, so the points
            // cannot swap places. With 12 points the spacing is 2.8 / 12, about 0.233: point 1
            // lands between 1.633 and 1.683, and point 10 at 3.783 at most, still below the last
            // one at 4.3.
            const double x = i == 0 ? curve.MinX : double(thousandths) / 1000.0;
            auto* point = new YEnvelope::Point(x, Value(-90, 20));
            // Draws the low seven flag bits at random but never leaves `Selected` set.
            point->Flags = uint8_t(Integer(0, 127) & ~YEnvelope::Selected);
            // Both end points are held in X whatever the draw gave.
            if (i == 0 || i == count - 1)
            {
                point->Flags |= YEnvelope::FixedX;
            }
            point->Type = Integer(0, YEnvelope::PointTypeCount - 1);
            point->CurvatureX = Value(-1, 1);
            point->CurvatureY = Value(-1, 1);
            point->SmoothX1 = Value(0, 1);
            // With `LockSides` set the two sides must agree, so the second takes the first one's
            // value; a separate draw would build a point that contradicts its own flag.
            point->SmoothX2 =
                (point->Flags & YEnvelope::LockSides) != 0 ? point->SmoothX1 : Value(0, 1);
            point->SmoothingType = Integer(0, 1);
            curve.Points.Add(point);
        }
    }

private:
    std::mt19937 engine_;
};

// Saves a random record, loads it into a fresh analyzer and expects equal state, then expects
// equal text from further saves. The seeds are fixed and named in the messages, so a failing
// record can be rebuilt.
TEST(YAdvancedAnalyzerStore, ARandomRecordRoundTripsAndSavesTheSameTextAgain)
{
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        const std::string what = "seed " + std::to_string(seed);
        Advanced original;
        RandomRecord(seed).Fill(original);
        YXMLItem element("Analyzer");
        original.Store(true, element);
        const std::string first = Written(element, false);

        Advanced loaded;
        loaded.Store(false, element);
        EXPECT_TRUE(loaded.GetSettings() == original.GetSettings()) << what;
        ExpectEqualCurves(original.GetPrefilterCurve(), loaded.GetPrefilterCurve(), what);
        EXPECT_EQ(loaded.IsFrozen(), original.IsFrozen()) << what;
        EXPECT_EQ(loaded.GetPeakDetectionAmount(), original.GetPeakDetectionAmount()) << what;
        EXPECT_EQ(loaded.GetPeakDetectionThreshold(), original.GetPeakDetectionThreshold())
            << what;
        // Compares bits rather than float values, so even a changed sign of zero would show.
        EXPECT_EQ(std::memcmp(loaded.GetComparison(), original.GetComparison(), Points * 4), 0)
            << what;

        // Saving again, into the same element, gives the same text.
        loaded.Store(true, element);
        // The element still holds the sub elements of the first save, such as the curve's points.
        // A save that appended them instead of replacing them would lengthen the text.
        EXPECT_EQ(Written(element, false), first) << what;
        original.Store(true, element);
        EXPECT_EQ(Written(element, false), first) << what;
    }
}

// Loads the attributes (and sub elements) into an analyzer whose record was changed from
// the initial one first, so that kept keys show.
struct LoadCase
{
    const char* name;
    std::function<void(YXMLItem&)> build;
    // Edits a copy of the changed record into what the load must produce, so a case normally names
    // only the fields its attributes affect.
    std::function<void(Advanced::Settings&)> expected;
};

// Each field set here differs from the initial record, for example `enabled` goes from on to off
// and Processor1's red from 0 to 1. If a load reset one of them when its key is missing, the
// difference would be seen.
std::unique_ptr<Advanced> Changed()
{
    auto analyzer = std::make_unique<Advanced>();
    Advanced::Settings& s = analyzer->GetSettings();
    s.enabled = false;
    s.useSideChain = true;
    s.pre = true;
    s.enableWhenHidden = false;
    s.sonogramEnabled = true;
    s.processors[1].enabled = true;
    s.processors[1].color.red = 1;
    return analyzer;
}

// Covers what a load does with older keys, missing keys and odd text. Some missing keys leave the
// current value alone, while others fall back to a fixed default.
TEST(YAdvancedAnalyzerStore, LegacyAndMissingKeysReadAsTheirRulesSay)
{
    const LoadCase cases[] = {
        {"an empty element keeps the kept keys and defaults the rest", [](YXMLItem&) {},
         [](Advanced::Settings& s)
         {
             // Starts from a fresh record and then lists what must be kept, so this case spells
             // out the entire result by itself.
             s = Advanced::Settings();
             s.enabled = false;
             s.useSideChain = true;
             s.pre = true;
             s.enableWhenHidden = false;
             s.sonogramEnabled = true;
             s.processors[1].enabled = true;
             s.processors[1].color.red = 1;
             s.sonogramAlpha = 0.5; // missing, unlike a fresh analyzer's 1
         }},
        {"FFTSize wins over FFTSizePow",
         [](YXMLItem& e)
         {
             // 8192 is 2 to the 13th, so the size gives a power of 13 and the 11 from the other
             // key is ignored.
             e.SetAttribute("FFTSizePow", "11");
             e.SetAttribute("FFTSize", "8192");
         },
         [](Advanced::Settings& s) { s.fftSizePow = 13; }},
        {"Overlap wins over OverlapPow",
         [](YXMLItem& e)
         {
             // An overlap of 4 is 2 to the 2nd, which gives 2 in place of the 7.
             e.SetAttribute("OverlapPow", "7");
             e.SetAttribute("Overlap", "4");
         },
         [](Advanced::Settings& s) { s.overlapPow = 2; }},
        {"ShowComparison switches the comparison",
         [](YXMLItem& e) { e.SetAttribute("ShowComparison", "1"); },
         [](Advanced::Settings& s) { s.comparisonEnable = true; }},
        {"ShowComparison 0 wins over ComparisonEnable",
         [](YXMLItem& e)
         {
             e.SetAttribute("ComparisonEnable", "1");
             e.SetAttribute("ShowComparison", "0");
         },
         [](Advanced::Settings& s) { s.comparisonEnable = false; }},
        {"Stereo reads as Mix", [](YXMLItem& e) { e.SetAttribute("AnalyzerChannelMode", "Stereo"); },
         [](Advanced::Settings& s) { s.channelMode = YSpectralAnalyzerChannelMix; }},
        {"channel modes by name, ignoring case",
         [](YXMLItem& e) { e.SetAttribute("AnalyzerChannelMode", "left AND right"); },
         [](Advanced::Settings& s) { s.channelMode = YSpectralAnalyzerChannelLeftAndRight; }},
        {"an unknown window is Rectangular",
         [](YXMLItem& e) { e.SetAttribute("WindowType", "Triangle"); },
         [](Advanced::Settings& s) { s.windowType = YSignalWindowRectangular; }},
        {"an empty window text is Rectangular", [](YXMLItem& e) { e.SetAttribute("WindowType", ""); },
         [](Advanced::Settings& s) { s.windowType = YSignalWindowRectangular; }},
        {"Normalize 0 turns normalization off",
         [](YXMLItem& e) { e.SetAttribute("Normalize", "0"); },
         [](Advanced::Settings& s) { s.normalize = false; }},
        {"any non-zero integer is on",
         [](YXMLItem& e)
         {
             // Switches are read as integers, so a negative number counts as on, and "7abc" is on
             // because its leading digits are read as 7.
             e.SetAttribute("Enabled", "-3");
             e.SetAttribute("SuperResolution", "7abc");
         },
         [](Advanced::Settings& s)
         {
             s.enabled = true;
             s.superResolution = true;
         }},
        {"text that is no number reads as 0",
         [](YXMLItem& e)
         {
             // `Changed` turned `pre` on, so false here shows that the unreadable text was taken
             // as 0 and did not count as a missing key.
             e.SetAttribute("Pre", "yes");
             e.SetAttribute("Slope", "steep");
         },
         [](Advanced::Settings& s)
         {
             s.pre = false;
             s.slope = 0.0;
         }},
        {"colours in six or eight digits",
         [](YXMLItem& e)
         {
             // Six digits leave out the alpha, which then becomes 255; eight digits supply it as
             // the last pair.
             e.GetOrAddSubItem("Processor2")->SetAttribute("Color", "FF8000");
             e.GetOrAddSubItem("Colors")->SetAttribute("Color1", "11223344");
         },
         [](Advanced::Settings& s)
         {
             s.processors[2].color = YColor::FromRGBA(255, 128, 0, 255);
             s.scaleColors[1] = YColor::FromRGBA(0x11, 0x22, 0x33, 0x44);
         }},
    };
    for (const LoadCase& c : cases)
    {
        auto analyzer = Changed();
        YXMLItem element("Analyzer");
        c.build(element);
        // The copy has to be taken before the load, which overwrites the analyzer's settings in
        // place.
        Advanced::Settings expected = analyzer->GetSettings();
        // None of the cases gives the sonogram's `Alpha`, so each load ends with the value used
        // for a missing key.
        expected.sonogramAlpha = 0.5;
        c.expected(expected);
        analyzer->Store(false, element);
        EXPECT_TRUE(analyzer->GetSettings() == expected) << c.name;
    }
}

// One attribute with a value out of range, and the limit it must end at. `read` returns a double
// so that integer and floating-point settings fit in the same table.
struct ClampCase
{
    const char* element; // empty for the analyzer's element itself
    const char* key;
    const char* text;
    std::function<double(const Advanced&)> read;
    double expected;
};

// Checks that a load clamps instead of rejecting or wrapping, including for numbers too large for
// the target type.
TEST(YAdvancedAnalyzerStore, LoadedValuesAreHeldInTheirRanges)
{
    using A = const Advanced&;
    // Sizes are turned into powers before the limit shows: 1099511627776 is 2 to the 40th, which
    // is held at 18. The twenty-digit number does not fit in 64 bits and must still end at the
    // upper limit, not wrap round to a small or negative one.
    const ClampCase cases[] = {
        {"", "FFTSizePow", "40", [](A a) { return a.GetSettings().fftSizePow; }, 18},
        {"", "FFTSizePow", "3", [](A a) { return a.GetSettings().fftSizePow; }, 10},
        {"", "FFTSizePow", "99999999999999999999", [](A a) { return a.GetSettings().fftSizePow; },
         18},
        {"", "FFTSize", "1099511627776", [](A a) { return a.GetSettings().fftSizePow; }, 18},
        {"", "FFTSize", "-5", [](A a) { return a.GetSettings().fftSizePow; }, 10},
        {"", "OverlapPow", "99", [](A a) { return a.GetSettings().overlapPow; }, 12},
        {"", "OverlapPow", "-2", [](A a) { return a.GetSettings().overlapPow; }, 0},
        {"", "Overlap", "1000000000", [](A a) { return a.GetSettings().overlapPow; }, 12},
        {"", "ViewType", "7", [](A a) { return a.GetSettings().viewType; }, 2},
        {"", "ViewType", "-1", [](A a) { return a.GetSettings().viewType; }, 0},
        {"", "ResolutiondB", "-1000", [](A a) { return a.GetSettings().resolutionDb; }, -180},
        {"", "ResolutiondB", "0", [](A a) { return a.GetSettings().resolutionDb; }, -30},
        {"", "Slope", "100", [](A a) { return a.GetSettings().slope; }, 9},
        {"", "Gain", "-1e9", [](A a) { return a.GetSettings().gain; }, -48},
        {"", "Deharmonize", "2", [](A a) { return a.GetSettings().deharmonize; }, 1},
        {"", "Decay", "-1", [](A a) { return a.GetSettings().decay; }, 0},
        {"", "Alpha", "2", [](A a) { return a.GetSettings().alpha; }, 1},
        {"", "AverageLength", "10", [](A a) { return a.GetSettings().averageLength; }, 1},
        {"", "Smoothness", "5", [](A a) { return a.GetSettings().smoothness; }, 0.2},
        {"", "Smoothness", "5", [](A a) { return a.GetSmoothingKernel().GetHalfWidth(); }, 205},
        {"", "TimeResolution", "-3", [](A a) { return a.GetSettings().timeResolution; }, 0},
        {"", "PeakDetection", "7", [](A a) { return a.GetPeakDetectionAmount(); }, 1},
        {"", "PeakDetectionThreshold", "50", [](A a) { return a.GetPeakDetectionThreshold(); }, 0},
        {"", "PeakDetectionThreshold", "-1e300", [](A a) { return a.GetPeakDetectionThreshold(); },
         -100},
        {"Prefiltering", "Depth", "3", [](A a) { return a.GetSettings().prefilterDepth; }, 1},
        {"Sonogram", "Alpha", "-1", [](A a) { return a.GetSettings().sonogramAlpha; }, 0},
        {"Prefiltering", "MaxY", "1e300", [](A a) { return a.GetPrefilterCurve().MaxY; }, 20},
    };
    for (const ClampCase& c : cases)
    {
        const std::string what = std::string(c.element) + " " + c.key + "=" + c.text;
        Advanced analyzer;
        YXMLItem element("Analyzer");
        // An empty element name targets the analyzer's own attributes; otherwise the named sub
        // element is created to hold the key.
        YXMLItem* target =
            *c.element != 0 ? element.GetOrAddSubItem(YString::FromAnsi(c.element)) : &element;
        target->SetAttribute(YString::FromAnsi(c.key), YString::FromAnsi(c.text));
        analyzer.Store(false, element);
        // Read before the settings are applied, so the limit must come from the load itself. The
        // smoothing kernel must likewise have its half width of 205 already at this point.
        EXPECT_EQ(c.read(analyzer), c.expected) << what;
        // What was read also applies.
        EXPECT_TRUE(analyzer.ApplySettings(48000.0, true)) << what;
    }

    // Loaded curve points stay inside the curve's own ranges.
    Advanced analyzer;
    YXMLItem element("Analyzer");
    YXMLItem* prefiltering = element.GetOrAddSubItem("Prefiltering");
    prefiltering->SetAttribute("MinY", "-1e300");
    YXMLItem* point = prefiltering->AddSubItem("Point");
    point->SetAttribute("x", "1e9");
    point->SetAttribute("y", "1e300");
    analyzer.Store(false, element);
    // The single loaded point replaces the two that a fresh curve has. The check is fatal because
    // the next lines index the list.
    ASSERT_EQ(analyzer.GetPrefilterCurve().Points.Count(), 1);
    EXPECT_EQ(analyzer.GetPrefilterCurve().Points[0]->Y, 20.0);
    EXPECT_EQ(analyzer.GetPrefilterCurve().Points[0]->X, std::log10(20000.0));
    ASSERT_TRUE(analyzer.ApplySettings(48000.0, true));
    for (int32_t i = 0; i < Points; ++i)
    {
        // A single point makes the curve flat at its clamped 20 dB. The gain works against the
        // curve: 10 to the power of -20/20 is 0.1.
        ASSERT_NEAR(analyzer.GetPrefilterGain(i), 0.1, 1e-6) << "a flat 20 dB curve";
    }
}

// Comparison data.

std::string HexOf(const float* values)
{
    YXMLItem item("YAnalyzerSpectrum");
    // `StoreSpectrumData` handles both directions through one non-const pointer, so the constant
    // input is copied before it is passed.
    std::vector<float> copy(values, values + Points);
    Advanced::StoreSpectrumData(copy.data(), true, item);
    return Ascii(item.GetText());
}

// Covers very small and very large magnitudes that a uniform draw would hardly reach, while
// leaving out the values a load replaces with 0.
std::vector<float> RandomSpectrum(unsigned seed)
{
    // Any finite, non-negative bit pattern: the exponent and mantissa at random.
    std::mt19937 engine(seed);
    std::vector<float> values(Points);
    for (float& v : values)
    {
        // Clearing the top bit removes the sign.
        uint32_t bits = engine() & 0x7FFFFFFFu;
        // An exponent of 0xFF means infinity or NaN. Clearing bit 30 turns it into 0x7F, which
        // gives an ordinary value from 1 up to but not including 2.
        if ((bits >> 23) == 0xFF)
        {
            bits &= ~(1u << 30);
        }
        std::memcpy(&v, &bits, 4);
    }
    return values;
}

// Pins the text format, which saved settings and the clipboard both depend on.
TEST(YAdvancedAnalyzerStore, ComparisonDataIsLittleEndianFloatsInHex)
{
    std::vector<float> values(Points, 0.0f);
    values[0] = 1.0f;
    values[1] = 0.5f;
    const std::string text = HexOf(values.data());
    ASSERT_EQ(text.size(), 8192u);
    // 1.0f is 0x3F800000 and 0.5f is 0x3F000000; with the lowest byte first they become 0000803F
    // and 0000003F.
    EXPECT_EQ(text.substr(0, 16), "0000803F0000003F");

    // Every byte in order, two upper-case digits each.
    const std::vector<float> random = RandomSpectrum(5);
    const std::string hex = HexOf(random.data());
    // Takes the expected digits straight from memory, so this comparison assumes that the machine
    // running the test is little-endian too.
    const auto* bytes = reinterpret_cast<const uint8_t*>(random.data());
    for (size_t i = 0; i < 4096; ++i)
    {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        ASSERT_EQ(hex.substr(2 * i, 2), pair) << i;
    }
}

// Follows one spectrum from the clipboard into an analyzer, then into an element and out again,
// and compares the bits after each stage.
TEST(YAdvancedAnalyzerStore, ComparisonSurvivesClipboardAndSettingsBitForBit)
{
    TestClipboard clipboard;
    const std::vector<float> random = RandomSpectrum(11);

    Advanced source;
    Advanced::CopyResults(random.data());
    Advanced target;
    target.PasteResults(target.GetComparison());
    EXPECT_EQ(std::memcmp(target.GetComparison(), random.data(), Points * 4), 0);
    // A paste does more than fill the array: it also switches the comparison on, and without that
    // the save below would leave out the data.
    EXPECT_TRUE(target.GetSettings().comparisonEnable);
    EXPECT_TRUE(target.IsComparisonVisible());

    YXMLItem element("Analyzer");
    target.Store(true, element);
    ASSERT_NE(element.FindSubItem("Comparison"), nullptr);
    EXPECT_EQ(element.FindSubItem("Comparison")->GetText().Length(), 8192);
    Advanced loaded;
    loaded.Store(false, element);
    EXPECT_EQ(std::memcmp(loaded.GetComparison(), random.data(), Points * 4), 0);

    // Without "ComparisonEnable" the element is neither read nor written.
    loaded.GetSettings().comparisonEnable = false;
    YXMLItem without("Analyzer");
    loaded.Store(true, without);
    EXPECT_EQ(without.FindSubItem("Comparison"), nullptr);
    Advanced untouched;
    // The `Comparison` sub element stays in place, so the zeros that follow show that the missing
    // attribute alone keeps the load from reading it.
    element.RemoveAttribute("ComparisonEnable");
    untouched.Store(false, element);
    EXPECT_EQ(untouched.GetComparison()[0], 0.0f);
}

struct HostileCase
{
    const char* name;
    // A function rather than a string, so that a case can build its text from the test's random
    // spectrum. It is called once for the load and once for the paste.
    std::function<std::string()> text;
    std::function<float(int32_t)> expected; // per value
    // Text that is not hex is no copied spectrum: a paste of it is refused and changes nothing.
    bool pasteRefused = false;
};

// A settings load must never throw on bad comparison text and reads zeros instead, whereas a paste
// refuses text that is not hex. Both must agree on the values in the other cases.
TEST(YAdvancedAnalyzerStore, HostileComparisonDataReadsAsZeros)
{
    const std::vector<float> random = RandomSpectrum(17);
    const auto zeros = [](int32_t) { return 0.0f; };
    // Plants one chosen bit pattern in an otherwise good spectrum and returns its hex text.
    const auto withValue = [&](int32_t index, uint32_t bits)
    {
        std::vector<float> values = random;
        std::memcpy(&values[size_t(index)], &bits, 4);
        return HexOf(values.data());
    };
    // The returned function outlives this call, so it copies `index`; `random` can be captured by
    // reference because it lives as long as the test.
    const auto randomBut = [&](int32_t index)
    { return [&random, index](int32_t i) { return i == index ? 0.0f : random[size_t(i)]; }; };
    // A wrong number of bytes discards the whole spectrum: 200 digits are only 100 bytes, and two
    // extra digits make 4097. A single extra digit does not complete a byte and is dropped. A
    // value that is NaN, infinite or negative costs only itself, and its neighbours are kept.
    const HostileCase cases[] = {
        {"100 bytes", [&] { return HexOf(random.data()).substr(0, 200); }, zeros},
        {"no text", [] { return std::string(); }, zeros},
        {"one byte more", [&] { return HexOf(random.data()) + "00"; }, zeros},
        {"one digit more is ignored", [&] { return HexOf(random.data()) + "0"; },
         [&](int32_t i) { return random[size_t(i)]; }},
        {"not hex", [] { return std::string(8192, 'X'); }, zeros, true},
        {"a bad digit at the end", [&] { return HexOf(random.data()).substr(0, 8191) + "G"; },
         zeros, true},
        // The clipboard's XML keeps no text of spaces alone: a paste reads no text.
        {"spaces", [] { return std::string(8192, ' '); }, zeros},
        {"NaN", [&] { return withValue(3, 0x7FC00000u); }, randomBut(3)},
        {"infinity", [&] { return withValue(5, 0x7F800000u); }, randomBut(5)},
        {"minus infinity", [&] { return withValue(6, 0xFF800000u); }, randomBut(6)},
        {"negative", [&] { return withValue(7, 0xBF800000u); }, randomBut(7)},
    };
    for (const HostileCase& c : cases)
    {
        // Through a settings load and through a paste.
        YXMLItem element("Analyzer");
        // Without this attribute the load would skip the data, and the cases that expect zeros
        // would pass without testing anything.
        element.SetAttribute("ComparisonEnable", "1");
        element.GetOrAddSubItem("Comparison")->SetText(YString::FromAnsi(c.text().c_str()));
        Advanced loaded;
        EXPECT_NO_THROW(loaded.Store(false, element)) << c.name;
        for (int32_t i = 0; i < Points; ++i)
        {
            ASSERT_EQ(loaded.GetComparison()[i], c.expected(i)) << c.name << ", value " << i;
        }

        TestClipboard clipboard;
        YXMLItem tree("YAnalyzerSpectrum");
        tree.SetText(YString::FromAnsi(c.text().c_str()));
        // Puts the text on the clipboard directly, under the format name that a paste looks for,
        // since `CopyResults` could only produce well-formed data.
        YClipboard::SetXML(YClipboard::RegisterFormat("YAnalyzerResults"), tree);
        Advanced pasted;
        for (int32_t i = 0; i < Points; ++i)
        {
            // The 9 tells an untouched array from one that was filled with zeros.
            pasted.GetComparison()[i] = 9.0f;
        }
        if (c.pasteRefused)
        {
            EXPECT_THROW(pasted.PasteResults(pasted.GetComparison()), YException) << c.name;
            EXPECT_FALSE(pasted.GetSettings().comparisonEnable) << c.name;
        }
        else
        {
            pasted.PasteResults(pasted.GetComparison());
            EXPECT_TRUE(pasted.GetSettings().comparisonEnable) << c.name;
        }
        for (int32_t i = 0; i < Points; ++i)
        {
            ASSERT_EQ(pasted.GetComparison()[i], c.pasteRefused ? 9.0f : c.expected(i))
                << c.name << ", value " << i;
        }
    }
}

struct CopyCase
{
    const char* name;
    bool enabled[4];
    // The kind that the pressed button stands for. Without a value the first enabled kind is
    // taken.
    std::optional<int32_t> tag;
    int32_t copied; // -1: the clipboard keeps what it had
};

// A tag names exactly one kind. If that kind is off or the tag is outside 0 to 3, nothing is
// copied, and there is no fallback to an enabled kind.
TEST(YAdvancedAnalyzerStore, CopyTakesTheTaggedOrFirstEnabledKind)
{
    const CopyCase cases[] = {
        {"panel button, kinds 0 and 1 off", {false, false, true, true}, std::nullopt, 2},
        {"panel button, all on", {true, true, true, true}, std::nullopt, 0},
        {"panel button, all off", {false, false, false, false}, std::nullopt, -1},
        {"button tagged 3, kind 3 off", {true, true, true, false}, 3, -1},
        {"button tagged 1", {true, true, false, false}, 1, 1},
        {"button tagged 7", {true, true, true, true}, 7, -1},
        {"button tagged -1", {true, true, true, true}, -1, -1},
    };
    // Each kind's processor holds ln value -(kind + 1) in every bin.
    for (const CopyCase& c : cases)
    {
        TestClipboard clipboard;
        Advanced analyzer;
        for (int32_t kind = 0; kind < 4; ++kind)
        {
            // All four kinds are on while the settings are applied and the processors are filled;
            // the case's own switches come afterwards. A kind that is off therefore holds data
            // too, and only its switch can keep it from being copied.
            analyzer.GetSettings().processors[kind].enabled = true;
        }
        ASSERT_TRUE(analyzer.ApplySettings(48000.0, true));
        for (int32_t kind = 0; kind < 4; ++kind)
        {
            Advanced::ChannelAnalysis& analysis = analyzer.GetChannelAnalysis(0);
            Advanced::Spectrum spectrum;
            spectrum.Resize(2048);
            spectrum.Fill(-float(kind + 1));
            analysis.GetProcessor(0, kind)->Process(spectrum);
            analyzer.GetSettings().processors[kind].enabled = c.enabled[kind];
        }
        // Placed on the clipboard first, so a copy that does nothing can be recognised by the 42
        // that comes back.
        const std::vector<float> sentinel(Points, 42.0f);
        Advanced::CopyResults(sentinel.data());

        analyzer.OnCompareCopy(c.tag);
        Advanced reader;
        reader.PasteResults(reader.GetComparison());
        // The processors hold natural logarithms while the clipboard holds linear magnitudes, so
        // kind 2, filled with -3, must come back as exp(-3), about 0.0498.
        const float expected = c.copied < 0 ? 42.0f : std::exp(-float(c.copied + 1));
        for (int32_t i = 0; i < Points; ++i)
        {
            // The tolerance is scaled by the expected value, so small magnitudes are checked as
            // strictly as the 42.
            ASSERT_NEAR(reader.GetComparison()[i], expected, 1e-6f * expected)
                << c.name << ", point " << i;
        }
    }
}

TEST(YAdvancedAnalyzerStore, PasteWithoutDataThrowsAndChangesNothing)
{
    TestClipboard clipboard;
    Advanced analyzer;
    analyzer.GetComparison()[10] = 3.0f;
    const std::string message = MessageOf([&] { analyzer.PasteResults(analyzer.GetComparison()); });
    // Finding the text at position 0 means that the message begins with it; whatever follows is
    // left open.
    EXPECT_EQ(message.rfind("No data present in clipboard. ", 0), 0u) << message;
    EXPECT_EQ(analyzer.GetComparison()[10], 3.0f);
    EXPECT_FALSE(analyzer.GetSettings().comparisonEnable);
    // The FFT size is 0 until settings have been applied, so this shows that the failed paste
    // stopped before that step.
    EXPECT_EQ(analyzer.GetFFTSize(), 0) << "nothing was applied";

    // Data under another format is no comparison either.
    YXMLItem other("YAnalyzerSpectrum");
    YClipboard::SetXML(YClipboard::RegisterFormat("KorvantaColor"), other);
    EXPECT_THROW(analyzer.PasteResults(analyzer.GetComparison()), YException);
    EXPECT_EQ(analyzer.GetComparison()[10], 3.0f);
}

// The lock is held here while a second thread pastes. The data and the comparison switch must both
// stay unchanged until it is released.
TEST(YAdvancedAnalyzerStore, PasteWritesUnderTheSettingsLock)
{
    // A host saving the state on another thread holds the settings lock: the paste waits.
    TestClipboard clipboard;
    const std::vector<float> random = RandomSpectrum(23);
    Advanced::CopyResults(random.data());
    Advanced analyzer;
    YLock settings;
    analyzer.SetSettingsLock(&settings);
    // Taken before the thread starts, so the paste cannot get in first.
    settings.Acquire(YSynchronizer::Infinite);
    std::atomic<bool> pasted{false};
    std::thread paste(
        [&]
        {
            analyzer.PasteResults(analyzer.GetComparison());
            pasted = true;
        });
    // Gives a paste that ignored the lock time to finish and be noticed. A thread that starts late
    // does not cause a false failure, because the checks below expect that nothing has happened
    // yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(pasted.load());
    EXPECT_EQ(analyzer.GetComparison()[0], 0.0f);
    EXPECT_FALSE(analyzer.GetSettings().comparisonEnable);
    // Must come before the join, which would otherwise wait for a paste that is itself waiting for
    // this lock.
    settings.Release();
    paste.join();
    EXPECT_EQ(std::memcmp(analyzer.GetComparison(), random.data(), Points * 4), 0);
    // `settings` was declared after the analyzer and is destroyed before it, so the analyzer must
    // let go of the pointer first.
    analyzer.SetSettingsLock(nullptr);
}

// Saving asks the display for a name and can be cancelled, while loading applies the settings and
// refreshes the display. The display is declared before the analyzers, so it outlives the pointers
// they hold.
TEST(YAdvancedAnalyzerStore, PresetHooksAskForANameAndRefreshTheWindow)
{
    RecordingDisplay display;
    Advanced analyzer;
    analyzer.SetDisplay(&display);
    analyzer.GetSettings().fftSizePow = 14;
    analyzer.GetSettings().slope = 4.5;

    YXMLItem preset("preset");
    display.answer = false;
    EXPECT_FALSE(analyzer.SaveSettingsPreset(preset));
    EXPECT_EQ(preset.GetAttributes().Count(), 0) << "cancelled: nothing stored";
    display.answer = true;
    EXPECT_TRUE(analyzer.SaveSettingsPreset(preset));
    // The cancelled attempt counts as well as the accepted one.
    EXPECT_EQ(display.asked, 2);
    EXPECT_EQ(Ascii(preset.GetAttribute("name", "")), "Test preset");
    EXPECT_EQ(Ascii(preset.GetAttribute("FFTSizePow", "")), "14");

    Advanced other;
    other.SetDisplay(&display);
    EXPECT_TRUE(other.LoadSettingsPreset(preset));
    EXPECT_EQ(other.GetSettings().slope, 4.5);
    // A load that only stored the settings would leave the size at 0; 1 << 14 is 16384.
    EXPECT_EQ(other.GetFFTSize(), 1 << 14) << "applied with a rebuild";
    EXPECT_EQ(display.refreshes, 1);

    // The prefilter presets hold the curve alone.
    YXMLItem curvePreset("preset");
    YEnvelope& curve = analyzer.GetPrefilterCurve();
    // Index 1 is the last point, since the initial curve has two.
    curve.Points[1]->X = 4.3;
    curve.Points[1]->Y = -12.0;
    EXPECT_TRUE(analyzer.SavePrefilterPreset(curvePreset));
    // "none" is the fallback returned for a missing attribute, so it shows that the settings were
    // not written along with the curve.
    EXPECT_EQ(Ascii(curvePreset.GetAttribute("FFTSizePow", "none")), "none");
    EXPECT_TRUE(analyzer.SavePrefilterPreset(curvePreset));
    EXPECT_TRUE(other.LoadPrefilterPreset(curvePreset));
    // The preset was saved twice into the same element, so equal point counts also show that the
    // second save replaced the first one's points.
    ExpectEqualCurves(curve, other.GetPrefilterCurve(), "prefilter preset");
    // One refresh for each of the two loads; the saves in between added none.
    EXPECT_EQ(display.refreshes, 2);
}

} // namespace
