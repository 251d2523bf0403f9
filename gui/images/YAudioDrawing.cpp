/*
 * Draws the waveforms of an audio clip into a bitmap, with time along the width or, when vertical,
 * from the last row up to the first. YDrawAudio clamps the sample range, prepares a ValueAxis that
 * maps samples to pixels, and chooses a method by density: DrawLines joins single samples when
 * they are no more than the time pixels, DrawSpans otherwise stamps the value range of each pixel.
 * The channels are drawn in order into the same bitmap, which is smoothed once at the end.
 */
#include "gui/images/YAudioDrawing.h"

#include <algorithm>
#include <cmath>

#include "dsp/audiofiles/YAudioData.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YValueCurve.h"
#include "vector/YVecDotProduct.h"
#include "vector/YVecExtremes.h"

namespace
{
constexpr uint8_t WrittenAlpha = 240;

double Curved(int32_t curve, double s)
{
    switch (curve)
    {
    case 1:
        return std::fabs(s);
    case 2:
        return s * s;
    case 3:
        // A 90 dB scale: full level gives 1, and 0.01, which is -40 dB, gives 1 - 40 / 90 = 0.56.
        // The threshold is the level of -90 dB, where the curve reaches 0; cutting there also
        // keeps log10 away from 0.
        return std::fabs(s) < 3.16227766e-5 ? 0.0 : 20.0 * std::log10(std::fabs(s)) / 90.0 + 1.0;
    case 4:
        // The same over 120 dB: 0.01 gives 1 - 40 / 120 = 0.67.
        return std::fabs(s) < 1e-6 ? 0.0 : 20.0 * std::log10(std::fabs(s)) / 120.0 + 1.0;
    default:
        return YValueCurveIdentity(s);
    }
}

// A pixel coordinate toward zero, held to +-2^30 so that the stamps' arithmetic stays in
// range for samples far outside the value window.
int32_t Coordinate(double value)
{
    constexpr double limit = 1073741824.0;
    // A NaN would pass through the clamp, and converting it to an integer is undefined. It can
    // arise when maximum equals minimum, as 0 times an infinite scale.
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, -limit, limit));
}

struct ValueAxis
{
    int32_t curve;
    double top;
    double scale;
    int32_t operator()(double sample) const
    {
        // Larger values get smaller coordinates: for a window of -1 to 1 over 100 pixels the scale
        // is 50, and 0.5 lands at (1 - 0.5) * 50 = 25.
        return Coordinate((top - Curved(curve, std::isnan(sample) ? 0.0 : sample)) * scale);
    }
};

// The smallest and largest of the samples, a NaN counting as 0. The vector search may
// pass over a NaN, so the squares' sum tells whether there is one (it is NaN exactly then).
void Extremes(const float* samples, int32_t count, float& low, float& high)
{
    YVecMinMax(samples, count, &low, &high);
    float squares = 0.0f;
    YVecDotProduct(samples, samples, count, &squares);
    if (!std::isnan(squares))
        return;
    // Slow path for data with a NaN. It reads the first sample unasked, so count must be at least
    // 1.
    low = high = std::isnan(samples[0]) ? 0.0f : samples[0];
    for (int32_t i = 1; i < count; ++i)
    {
        const float s = std::isnan(samples[i]) ? 0.0f : samples[i];
        low = std::min(low, s);
        high = std::max(high, s);
    }
}

void DrawLines(YBitmap& bitmap, const float* samples, int32_t count, bool vertical, int32_t time,
               int32_t half, const ValueAxis& value, const YStampColor& colour)
{
    // This is a reference: each assignment to last moves the bitmap's own pen, which stays at the
    // final point.
    YPoint& last = bitmap.Pen();
    // Handled apart because the spacing below divides by count - 1.
    if (count == 1)
    {
        // One sample: a line across the bitmap at its value.
        const int32_t v = value(samples[0]);
        const YPoint from = vertical ? YPoint{v, 0} : YPoint{0, v};
        const YPoint to = vertical ? YPoint{v, time} : YPoint{time, v};
        bitmap.StampLine(from, to, colour);
        last = to;
        return;
    }
    last = vertical ? YPoint{half, time - 1} : YPoint{0, half};
    // Pixels per sample step: 5 samples over 100 pixels lie 25 apart, at 0, 25, 50, 75 and 100.
    const double q = double(time) / (count - 1);
    for (int32_t k = 0; k < count; ++k)
    {
        const int32_t p = Coordinate((vertical ? count - 1 - k : k) * q);
        const int32_t v = value(samples[k]);
        const YPoint point = vertical ? YPoint{v, p} : YPoint{p, v};
        if (point.x == last.x && point.y == last.y)
            continue;
        bitmap.StampLine(last, point, colour);
        last = point;
    }
}

void DrawSpans(YBitmap& bitmap, const float* samples, int32_t count, bool vertical, int32_t time,
               int32_t extent, const ValueAxis& value, const YStampColor& colour)
{
    float previousLow = 0.0f, previousHigh = 0.0f;
    int64_t taken = 0;
    for (int32_t t = 0; t < time; ++t)
    {
        // Taking the difference of running totals spreads the remainder and uses every sample
        // once: 10 samples over 4 pixels give 2, 3, 2 and 3. The product needs 64 bits for long
        // clips.
        const int64_t n = (int64_t(t) + 1) * count / time - taken;
        float low = 0.0f, high = 0.0f;
        if (n >= 1)
            Extremes(samples + taken, int32_t(n), low, high);
        taken += std::max<int64_t>(n, 0);
        low = std::max(low, -1.0f);
        high = std::min(high, 1.0f);
        // Each span meets the one before it.
        if (!(previousHigh > low))
            low = previousHigh;
        // After a span of 0.3 to 0.6, one of -0.2 to 0.1 has its high raised to 0.3.
        if (!(high > previousLow))
            high = previousLow;
        int32_t from = value(high), to = value(low);
        // The other curves fold negative values upward, so a range across zero has its lowest
        // point at 0, not at an end. For -0.5 to 0.3 with curve 1 the span starts at the larger
        // magnitude, 0.5, and runs to the last pixel.
        if (value.curve != 0 && low < 0.0f && high > 0.0f)
        {
            from = value(std::max(-low, high));
            to = extent - 1;
        }
        if (vertical)
            bitmap.StampRowSpan(from, time - 1 - t, to, colour);
        else
            bitmap.StampColumnSpan(t, from, to, colour);
        // The extended limits are stored, so the next span joins what was drawn rather than the
        // bare samples.
        previousLow = low;
        previousHigh = high;
    }
}
} // namespace

void YDrawAudio(YBitmap& bitmap, const YAudioData& audio, bool vertical, int32_t first,
                int32_t last, float minimum, float maximum, const YColor& oddChannels,
                const YColor& evenChannels, int32_t curve)
{
    if (bitmap.GetWidth() < 1 || bitmap.GetHeight() < 1)
        throw YException(YTranslate("Bitmap is not initialized."), 0);
    const int32_t length = audio.GetLength();
    if (length <= 0)
        return;
    const int32_t time = vertical ? bitmap.GetHeight() : bitmap.GetWidth();
    const int32_t extent = vertical ? bitmap.GetWidth() : bitmap.GetHeight();
    const int32_t half = extent / 2;
    // A reversed range draws no channel, but the smoothing below still runs.
    if (last >= first)
    {
        // Both ends are held to existing samples, so count is at least 1: for 100 samples, a
        // request for 150 to 200 becomes sample 99 alone.
        first = std::clamp(first, 0, length - 1);
        last = std::clamp(last, 0, length - 1);
        const int32_t count = last - first + 1;
        // An unknown curve becomes 0 here. Curved would treat it as the identity anyway, but
        // DrawSpans takes any other number for a folding curve.
        const ValueAxis value{curve >= 0 && curve <= 4 ? curve : 0, double(maximum),
                              double(extent) / (double(maximum) - double(minimum))};
        const int32_t channels = std::clamp(audio.GetChannelCount(), 0, 8);
        for (int32_t c = 0; c < channels; ++c)
        {
            const float* samples = audio.GetChannel(c);
            if (samples == nullptr)
                continue;
            YStampColor colour;
            if (channels >= 2)
            {
                // Channels count from 0, so the first one gets evenChannels.
                const YColor& chosen = c % 2 == 1 ? oddChannels : evenChannels;
                colour =
                    YStampColor{chosen.blue, chosen.green, chosen.red, chosen.alpha, WrittenAlpha};
            }
            else
                colour = YStampColor{0, 0, 0, WrittenAlpha, WrittenAlpha};
            if (count <= time)
                DrawLines(bitmap, samples + first, count, vertical, time, half, value, colour);
            else
                DrawSpans(bitmap, samples + first, count, vertical, time, extent, value, colour);
        }
    }
    bitmap.Smooth(0.2f);
}
