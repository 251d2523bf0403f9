/*
 * Checks YAudioData::LoadYAF, which reads a 60-byte header and then 32-bit integer samples, one
 * whole channel after another. Header and YafFile build such files in memory, and the tests load
 * them through a ByteStream. Loaded samples must equal the integer times the header's scale over
 * 2^31 - 1, and a malformed file must throw and leave no length or buffer behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "dsp/audiofiles/YAudioData.h"
#include "tests/dsp/audiofiles/AudioTestFiles.h"

using namespace audiotest;

namespace
{
// The layout is 4 bytes of magic, 32 of filler, then rate, channels, frames and scale at offsets
// 36, 40, 44 and 48, and 8 more of filler, 60 in all. The filler is not zero, so a reader that
// gave it a meaning would be noticed.
Bytes Header(const char* magic, int32_t rate, int32_t channels, int32_t frames, float scale)
{
    ByteWriter w;
    w.Text(magic)
        .Fill(32, 0xAB)
        .LE32(static_cast<uint32_t>(rate))
        .LE32(static_cast<uint32_t>(channels));
    uint32_t scaleBits;
    // Copying the bits keeps a NaN or an infinity intact, which a conversion to an integer would
    // not.
    std::memcpy(&scaleBits, &scale, 4);
    w.LE32(static_cast<uint32_t>(frames)).LE32(scaleBits).Fill(8, 0xCD);
    return w.bytes;
}

// The frame count comes from the first plane, so there must be at least one and all must be
// equally long. channels goes into the header as given and has to match the number of planes.
Bytes YafFile(int32_t rate, int32_t channels, float scale,
              const std::vector<std::vector<int32_t>>& planes)
{
    ByteWriter w;
    w.Append(Header("YAF1", rate, channels, static_cast<int32_t>(planes[0].size()), scale));
    for (const auto& plane : planes)
        for (int32_t v : plane)
            w.LE32(static_cast<uint32_t>(v));
    return w.bytes;
}
} // namespace

TEST(YAudioDataYAF, PlanarSamplesScaleByTheHeaderScale)
{
    const int32_t top = std::numeric_limits<int32_t>::max();
    const int32_t bottom = std::numeric_limits<int32_t>::min();
    for (int32_t channels : {1, 2, 8})
        for (float scale : {1.0f, 0.5f, -2.0f, 0.0f})
        {
            SCOPED_TRACE(testing::Message() << channels << " channels, scale " << scale);
            std::vector<std::vector<int32_t>> planes;
            // The last two values depend on the channel, so planes read in the wrong order or from
            // a wrong offset do not match.
            for (int32_t c = 0; c < channels; ++c)
                planes.push_back({top, bottom, 0, 1000 * (c + 1), -7 - c});
            Bytes file = YafFile(96000, channels, scale, planes);
            file.insert(file.end(), {1, 2, 3}); // bytes beyond the samples are not read
            ByteStream stream(file);
            YAudioData audio;
            audio.LoadYAF(stream);
            ASSERT_EQ(audio.GetChannelCount(), channels);
            ASSERT_EQ(audio.GetLength(), 5);
            EXPECT_EQ(audio.GetSampleRate(), 96000.0);
            EXPECT_EQ(audio.GetScale(), scale);
            EXPECT_EQ(audio.GetBitsPerSample(), 32);
            for (int32_t c = 0; c < channels; ++c)
                for (int32_t f = 0; f < 5; ++f)
                {
                    // The product is formed in double precision and rounded to float once, and the
                    // comparison is exact. With scale 0.5 the top value gives exactly 0.5. The
                    // lowest with scale 1 gives a little under -1, which rounds to -1 as a float.
                    double expected = static_cast<double>(
                                          planes[static_cast<size_t>(c)][static_cast<size_t>(f)]) *
                                      scale / 2147483647.0;
                    EXPECT_EQ(audio.GetChannel(c)[f], static_cast<float>(expected))
                        << "channel " << c << " frame " << f;
                }
            EXPECT_EQ(audio.GetChannel(0)[0], scale);
        }
}

TEST(YAudioDataYAF, ScaleOfNaNOrInfinityReadsAsZero)
{
    const float scales[] = {
        std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (float scale : scales)
    {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        // The zeros in the third frame matter, since 0 times infinity is NaN and not 0. The lowest
        // value is written as a subtraction because 2147483648 does not fit an int.
        Bytes file = YafFile(48000, 2, scale, {{2147483647, -5, 0, 1}, {-2147483647 - 1, 7, 0, 3}});
        ByteStream stream(file);
        YAudioData audio;
        audio.LoadYAF(stream);
        ASSERT_EQ(audio.GetLength(), 4);
        EXPECT_EQ(audio.GetScale(), 0.0f);
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t f = 0; f < 4; ++f)
                EXPECT_EQ(audio.GetChannel(c)[f], 0.0f) << "channel " << c << " frame " << f;
    }
}

TEST(YAudioDataYAF, RefusesMalformedFilesAndLeavesTheAudioDataCleared)
{
    const std::string prefix = "Invalid file contents. ";
    struct Case
    {
        const char* name;
        Bytes file;
        std::string sentence;
    };
    // Two channels of 1000 frames need 8000 bytes, and 4000 follow the header.
    Bytes shortArea = Header("YAF1", 44100, 2, 1000, 1.0f);
    shortArea.resize(shortArea.size() + 4000);
    // "short header" is one byte below the 60 required. Apart from "empty" and "short header", the
    // cases have a complete header, so their sentence shows whether the header fields or the
    // missing samples caused the refusal. "huge sample area" keeps channels and frames within
    // their limits to get past the header checks.
    const Case cases[] = {
        {"empty", {}, "No YAF header found."},
        {"short header", Bytes(59, 0), "No YAF header found."},
        {"wrong magic", Header("YAF2", 44100, 1, 1, 1.0f), "Invalid YAF header."},
        {"no channels", Header("YAF1", 44100, 0, 1, 1.0f), "Invalid YAF header."},
        {"nine channels", Header("YAF1", 44100, 9, 1, 1.0f), "Invalid YAF header."},
        {"no frames", Header("YAF1", 44100, 1, 0, 1.0f), "Invalid YAF header."},
        {"negative frames", Header("YAF1", 44100, 1, -5, 1.0f), "Invalid YAF header."},
        {"frames beyond the cap",
         Header("YAF1", 44100, 1, std::numeric_limits<int32_t>::max(), 1.0f),
         "Invalid YAF header."},
        {"rate 0", Header("YAF1", 0, 1, 1, 1.0f), "Invalid YAF header."},
        {"header only", Header("YAF1", 44100, 1, 1, 1.0f), "Could not load samples."},
        // Announces 8 GB of samples: refused before anything is allocated.
        {"huge sample area", Header("YAF1", 44100, 8, YAudioData::MaxFrames / 8 * 8, 1.0f),
         "Could not load samples."},
        {"short sample area", shortArea, "Could not load samples."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ByteStream stream(c.file);
        YAudioData audio;
        Failure failure = FailureOf([&] { audio.LoadYAF(stream); });
        EXPECT_EQ(failure.message, prefix + c.sentence);
        EXPECT_EQ(failure.code, 256);
        EXPECT_EQ(audio.GetLength(), 0);
        EXPECT_EQ(audio.GetChannel(0), nullptr);
    }
}
