/*
 * Compares decoded audio, channel by channel, with interleaved integers divided by their full
 * scale.
 */
#include "tests/dsp/audiofiles/AudioTestChecks.h"

#include <cmath>

namespace audiotest
{
void ExpectScaledSamples(const YAudioData& audio, const std::vector<int32_t>& values, double full)
{
    int32_t channels = audio.GetChannelCount();
    ASSERT_GT(channels, 0);
    // This must hold first, or the index below could leave values.
    ASSERT_EQ(static_cast<size_t>(audio.GetLength()) * static_cast<size_t>(channels),
              values.size());
    for (int32_t f = 0; f < audio.GetLength(); ++f)
        for (int32_t c = 0; c < channels; ++c)
        {
            double expected = values[static_cast<size_t>(f) * static_cast<size_t>(channels) +
                                     static_cast<size_t>(c)] /
                              full;
            // The relative part allows a few float roundings; the constant covers an expected
            // zero.
            ASSERT_NEAR(audio.GetChannel(c)[f], expected, 2.5e-7 * std::fabs(expected) + 1e-12)
                << "frame " << f << " channel " << c;
        }
}
} // namespace audiotest
