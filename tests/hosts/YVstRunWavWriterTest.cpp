// The command-line host's WAV writer, read back by libsndfile and by the framework's reader.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <vector>

#include "dsp/audiofiles/YAudioData.h"
#include "services/YFile.h"
#include "tests/services/TestFolder.h"
#include "tools/wav_writer.h"

// Each case is written once and read twice, by libsndfile and by YAudioData, and the samples are
// compared for equality without a tolerance.
TEST(VstRunWavWriter, WritesFloatSamplesOtherReadersGetBackExactly)
{
    TestFolder folder;
    struct Case
    {
        int channels;
        size_t frames;
        uint32_t rate;
    };
    // The cases cover a single sample, stereo, an odd frame count with three channels, and a file
    // without frames, which is valid.
    const Case cases[] = {{1, 1, 8000}, {2, 1000, 44100}, {3, 4097, 96000}, {2, 0, 48000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.frames << " frames");
        std::vector<std::vector<float>> channels(c.channels, std::vector<float>(c.frames));
        for (int ch = 0; ch < c.channels; ++ch)
        {
            // Phase and level differ by channel, so swapped channels show. Channel 0 swings to
            // 1.5, beyond full scale, so clipping would show as well.
            for (size_t n = 0; n < c.frames; ++n)
                channels[ch][n] = static_cast<float>(std::sin(0.01 * n + ch) * (1.5 - 0.5 * ch));
        }
        // All cases share one path. The last writes 0 frames over a file of 4097, so leftovers of
        // the longer file would be noticed.
        const std::string path = folder.Path("out.wav");
        WriteWavFile(path, channels, c.rate);

        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.samplerate, static_cast<int>(c.rate));
        EXPECT_EQ(info.frames, static_cast<sf_count_t>(c.frames));
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        // The extra element keeps data() a real pointer when there are no frames.
        std::vector<float> interleaved(c.frames * c.channels + 1);
        EXPECT_EQ(sf_readf_float(file, interleaved.data(), static_cast<sf_count_t>(c.frames)),
                  static_cast<sf_count_t>(c.frames));
        sf_close(file);
        for (size_t n = 0; n < c.frames; ++n)
        {
            // Samples lie frame by frame: with three channels, channel 1 of frame 2 is at 2 * 3 +
            // 1 = 7.
            for (int ch = 0; ch < c.channels; ++ch)
                ASSERT_EQ(interleaved[n * c.channels + ch], channels[ch][n]) << n;
        }

        if (c.frames == 0)
            continue;
        YAudioData audio;
        audio.LoadWAV(YFile::FromSystemPath(path.c_str()));
        ASSERT_EQ(audio.GetChannelCount(), c.channels);
        ASSERT_EQ(audio.GetLength(), static_cast<int32_t>(c.frames));
        EXPECT_EQ(audio.GetSampleRate(), c.rate);
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_TRUE(std::equal(channels[ch].begin(), channels[ch].end(), audio.GetChannel(ch)));
    }

    // Channels of different lengths and unwritable places are errors, not files.
    EXPECT_THROW(WriteWavFile(folder.Path("bad.wav"), {{0.0f}, {0.0f, 1.0f}}, 44100),
                 std::runtime_error);
    // The folder "none" was not made, and the writer must not create it.
    EXPECT_THROW(WriteWavFile(folder.Path("none/bad.wav"), {{0.0f}}, 44100), std::runtime_error);
    // No channels at all is an error, unlike channels without frames.
    EXPECT_THROW(WriteWavFile(folder.Path("empty.wav"), {}, 44100), std::runtime_error);
}
