#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/audiofiles/YAudioData.h"
#include "foundation/YException.h"
#include "gui/images/YAudioDrawing.h"
#include "gui/images/YBitmap.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{
constexpr YStampColor Black{0, 0, 0, 240, 240};
const YColor Red = YColor::FromRGBA(255, 0, 0, 255);
const YColor Blue = YColor::FromRGBA(0, 0, 255, 255);

void Fill(YAudioData& audio, const std::vector<std::vector<float>>& channels)
{
    audio.Create(int32_t(channels.size()), 48000.0, int32_t(channels[0].size()), true);
    for (size_t c = 0; c < channels.size(); ++c)
        for (size_t i = 0; i < channels[c].size(); ++i)
            audio.GetChannel(int32_t(c))[i] = channels[c][i];
}

// A transparent white bitmap, as the audio image starts.
void MakeBlank(YBitmap& bitmap, int32_t width, int32_t height)
{
    bitmap.Create(YSize{width, height}, false);
    for (int32_t i = 0; i < width * height; ++i)
        bitmap.GetPixels()[i] = YColor::FromRGBA(255, 255, 255, 0);
}

// The first pixel where the two bitmaps differ, or -1.
int64_t FirstDifference(const YBitmap& a, const YBitmap& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return 0;
    for (int64_t i = 0; i < int64_t(a.GetWidth()) * a.GetHeight(); ++i)
        if (!(a.GetPixels()[i] == b.GetPixels()[i]))
            return i;
    return -1;
}

// The audio drawn into a blank bitmap, and a blank one of the same size for the expected
// picture.
struct Drawn
{
    Drawn(const YAudioData& audio, int32_t width, int32_t height, bool vertical, int32_t first,
          int32_t last, float minimum, float maximum, int32_t curve)
    {
        MakeBlank(bitmap, width, height);
        MakeBlank(expected, width, height);
        YDrawAudio(bitmap, audio, vertical, first, last, minimum, maximum, Red, Blue, curve);
    }
    YBitmap bitmap;
    YBitmap expected;
};

TEST(YAudioDrawingTest, TheSpanFormDrawsOneSpanPerColumnOverItsSamples)
{
    // Column t holds samples 10t to 10t + 9 swinging between -a and +a, a = (t + 1) / 100.
    std::vector<float> samples(1000);
    for (int32_t i = 0; i < 1000; ++i)
        samples[i] = float((i / 10 + 1) / 100.0 * (i % 2 == 0 ? -1 : 1));
    YAudioData audio;
    Fill(audio, {samples});
    Drawn d(audio, 100, 50, false, 0, 999, -1.0f, 1.0f, 0);
    // The samples are floats: the expected rows come from the same values.
    auto amplitude = [](int32_t t) { return double(float((t + 1) / 100.0)); };
    for (int32_t t = 0; t < 100; ++t)
    {
        const double a = amplitude(t);
        d.expected.StampColumnSpan(t, int32_t((1.0 - a) * 25.0), int32_t((1.0 + a) * 25.0), Black);
    }
    d.expected.Smooth(0.2f);
    EXPECT_EQ(FirstDifference(d.bitmap, d.expected), -1);

    // The same drawn upward in the vertical orientation: row 49 - t, the value across.
    Drawn v(audio, 50, 100, true, 0, 999, -1.0f, 1.0f, 0);
    for (int32_t t = 0; t < 100; ++t)
    {
        const double a = amplitude(t);
        v.expected.StampRowSpan(int32_t((1.0 - a) * 25.0), 99 - t, int32_t((1.0 + a) * 25.0),
                                Black);
    }
    v.expected.Smooth(0.2f);
    EXPECT_EQ(FirstDifference(v.bitmap, v.expected), -1);
    WriteArtefact(d.bitmap, "audio-drawing-spans.png");
}

TEST(YAudioDrawingTest, TheLineFormJoinsTheSamplesFromTheMiddleOfTheLeftEdge)
{
    struct Case
    {
        const char* name;
        std::vector<float> samples;
        float minimum, maximum;
        int32_t curve;
        int32_t height;
        std::vector<YPoint> points; // from the start point on
    };
    const Case cases[] = {
        // Scale 25: the first sample lands on the start point, the second at the right end.
        {"two samples", {0.0f, 1.0f}, -1.0f, 1.0f, 0, 50, {{0, 25}, {0, 25}, {100, 0}}},
        // Curve 3 over 0 ... 1: 1.0 at the top, -60 dB at a third, below -90 dB at 0.
        {"levels",
         {1.0f, 0.001f, 1e-5f},
         0.0f,
         1.0f,
         3,
         100,
         {{0, 50}, {0, 0}, {50, int32_t((1.0 - 1.0 / 3.0) * 100.0)}, {100, 100}}},
        // An unknown curve counts as the value itself; NaN as 0.
        {"unknown curve", {0.0f, 1.0f}, -1.0f, 1.0f, 17, 50, {{0, 25}, {0, 25}, {100, 0}}},
        {"NaN",
         {std::numeric_limits<float>::quiet_NaN(), 1.0f},
         -1.0f,
         1.0f,
         0,
         50,
         {{0, 25}, {0, 25}, {100, 0}}},
    };
    for (const Case& c : cases)
    {
        YAudioData audio;
        Fill(audio, {c.samples});
        Drawn d(audio, 100, c.height, false, 0, int32_t(c.samples.size()) - 1, c.minimum, c.maximum,
                c.curve);
        for (size_t i = 1; i < c.points.size(); ++i)
            if (!(c.points[i].x == c.points[i - 1].x && c.points[i].y == c.points[i - 1].y))
                d.expected.StampLine(c.points[i - 1], c.points[i], Black);
        d.expected.Smooth(0.2f);
        EXPECT_EQ(FirstDifference(d.bitmap, d.expected), -1) << c.name;
        EXPECT_EQ(d.bitmap.Pen().x, c.points.back().x) << c.name;
        EXPECT_EQ(d.bitmap.Pen().y, c.points.back().y) << c.name;
    }
}

TEST(YAudioDrawingTest, OneSampleDrawsALineAcrossInEitherOrientation)
{
    YAudioData audio;
    Fill(audio, {{0.5f}});
    Drawn h(audio, 100, 50, false, 0, 0, -1.0f, 1.0f, 0);
    h.expected.StampLine(YPoint{0, 12}, YPoint{100, 12}, Black);
    h.expected.Smooth(0.2f);
    EXPECT_EQ(FirstDifference(h.bitmap, h.expected), -1);
    // Vertical: the value is a column (the maximum at the left), the line runs down it.
    Drawn v(audio, 50, 100, true, 0, 0, -1.0f, 1.0f, 0);
    v.expected.StampLine(YPoint{12, 0}, YPoint{12, 100}, Black);
    v.expected.Smooth(0.2f);
    EXPECT_EQ(FirstDifference(v.bitmap, v.expected), -1);
}

TEST(YAudioDrawingTest, CurvesOtherThanTheValueFillCrossingSpansToTheBottom)
{
    // Two samples a column, -0.5 and 0.25: with the magnitude curve each span runs from
    // 0.5 down to the last row; with the value curve from 0.25 to -0.5.
    YAudioData audio;
    Fill(audio, {{-0.5f, 0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f, 0.25f}});
    Drawn magnitude(audio, 4, 50, false, 0, 7, 0.0f, 1.0f, 1);
    for (int32_t t = 0; t < 4; ++t)
        magnitude.expected.StampColumnSpan(t, 25, 49, Black);
    magnitude.expected.Smooth(0.2f);
    EXPECT_EQ(FirstDifference(magnitude.bitmap, magnitude.expected), -1);
    Drawn value(audio, 4, 50, false, 0, 7, -1.0f, 1.0f, 0);
    for (int32_t t = 0; t < 4; ++t)
        value.expected.StampColumnSpan(t, 18, 37, Black);
    value.expected.Smooth(0.2f);
    EXPECT_EQ(FirstDifference(value.bitmap, value.expected), -1);
}

TEST(YAudioDrawingTest, ChannelsAlternateColoursAndSpansMeetTheSpanBefore)
{
    // Left at +0.5 then +0.9, right at -0.5: every span joins the previous one, the first
    // reaches 0.
    std::vector<float> left(200, 0.5f), right(200, -0.5f);
    for (int32_t i = 100; i < 200; ++i)
        left[i] = 0.9f;
    YAudioData audio;
    Fill(audio, {left, right});
    Drawn d(audio, 20, 40, false, 0, 199, -1.0f, 1.0f, 0);
    const YStampColor even{255, 0, 0, 255, 240}, odd{0, 0, 255, 255, 240};
    // Channel 0: first span 0 ... 0.5 (rows 10 to 20), then 0.5 alone, then 0.9 down to 0.5.
    d.expected.StampColumnSpan(0, 10, 20, even);
    for (int32_t t = 1; t < 20; ++t)
        d.expected.StampColumnSpan(t, t == 10 ? 2 : (t < 10 ? 10 : 2),
                                   t == 10 ? 10 : (t < 10 ? 10 : 2), even);
    d.expected.StampColumnSpan(0, 20, 30, odd);
    for (int32_t t = 1; t < 20; ++t)
        d.expected.StampColumnSpan(t, 30, 30, odd);
    d.expected.Smooth(0.2f);
    EXPECT_EQ(FirstDifference(d.bitmap, d.expected), -1);
}

TEST(YAudioDrawingTest, TheRangeIsHeldWithinTheAudioAndAnEmptyBitmapThrows)
{
    std::vector<float> samples(1000);
    for (int32_t i = 0; i < 1000; ++i)
        samples[i] = std::sin(i * 0.05f);
    YAudioData audio;
    Fill(audio, {samples});
    Drawn all(audio, 100, 50, false, 0, 999, -1.0f, 1.0f, 0);
    Drawn beyond(audio, 100, 50, false, -50, 5000, -1.0f, 1.0f, 0);
    EXPECT_EQ(FirstDifference(all.bitmap, beyond.bitmap), -1);
    // NaN samples count as 0 in the span form too.
    std::vector<float> holes = samples, zeros = samples;
    for (int32_t i = 0; i < 1000; i += 7)
    {
        holes[size_t(i)] = std::numeric_limits<float>::quiet_NaN();
        zeros[size_t(i)] = 0.0f;
    }
    YAudioData withHoles, withZeros;
    Fill(withHoles, {holes});
    Fill(withZeros, {zeros});
    Drawn nan(withHoles, 100, 50, false, 0, 999, -1.0f, 1.0f, 0);
    Drawn zero(withZeros, 100, 50, false, 0, 999, -1.0f, 1.0f, 0);
    EXPECT_EQ(FirstDifference(nan.bitmap, zero.bitmap), -1);
    // A last before the first draws nothing; the bitmap is still smoothed.
    Drawn none(audio, 100, 50, false, 10, 5, -1.0f, 1.0f, 0);
    none.expected.Smooth(0.2f);
    EXPECT_EQ(FirstDifference(none.bitmap, none.expected), -1);
    // Audio without samples leaves the bitmap as it was.
    YAudioData empty;
    YBitmap untouched;
    MakeBlank(untouched, 10, 10);
    untouched.GetPixels()[55] = Red;
    YBitmap reference;
    reference.CopyFrom(untouched);
    YDrawAudio(untouched, empty, false, 0, 10, -1.0f, 1.0f, Red, Blue, 0);
    EXPECT_EQ(FirstDifference(untouched, reference), -1);

    YBitmap flat(YSize{0, 10}, false);
    try
    {
        YDrawAudio(flat, audio, false, 0, 999, -1.0f, 1.0f, Red, Blue, 0);
        ADD_FAILURE() << "no exception";
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Ascii(e.GetMessage()), "Bitmap is not initialized.");
        EXPECT_EQ(e.GetCode(), 0);
    }
}
} // namespace
