/*
 * Checks the sample store that the file loaders fill: conversion of interleaved bytes into one
 * float buffer per channel, sizing and reuse of those buffers, borrowing and copying, and the
 * helpers for byte order and 80-bit numbers. Most tests pass a few handwritten bytes to
 * SetFromInterleaved and read the floats back through Sample. Where rounding, the sign of zero or
 * the content of a NaN matters, they compare exact values or the bit patterns that Bits returns.
 */
#include "dsp/audiofiles/YAudioData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/audiofiles/YAudioSampleConversion.h"
#include "tests/dsp/audiofiles/AudioTestFiles.h"

using namespace audiotest;

namespace
{
// One conversion of a single frame, so bytes holds channels * bits / 8 bytes, little-endian and
// interleaved.
struct ConversionCase
{
    const char* name;
    int32_t bits;
    int32_t channels;
    Bytes bytes;
    // Expected value of the first sample of each channel: the integer over
    // 2^(bits-1) - 1, as published for the depth.
    std::vector<double> expected;
};

// Reads the buffer without a range check, so the length and channel count have to be established
// first.
float Sample(const YAudioData& audio, int32_t channel, int32_t frame)
{
    return audio.GetChannel(channel)[frame];
}

// Comparing patterns tells -0.0 from 0.0 and lets a NaN equal itself, which comparing floats does
// not.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}
} // namespace

TEST(YAudioData, ConstructorDefaults)
{
    YAudioData audio;
    EXPECT_EQ(audio.GetLength(), 0);
    EXPECT_EQ(audio.GetSampleRate(), 44100.0);
    EXPECT_EQ(audio.GetChannelCount(), 1);
    EXPECT_EQ(audio.GetScale(), 0.0f);
    EXPECT_EQ(audio.GetBitsPerSample(), 16);
    EXPECT_TRUE(audio.IsFloat());
    EXPECT_FALSE(audio.IsBorrowed());
    // The new object reports one channel although it has no buffer for it yet, so a channel count
    // above zero does not promise a usable pointer.
    EXPECT_EQ(audio.GetChannel(0), nullptr);
}

TEST(YAudioData, IntegerSamplesConvertOverTheirPositiveFullScale)
{
    // 8-bit samples are unsigned around 0x80, so 0x81 is 1 and 0x7F is -1; the wider ones are
    // signed. The lowest value lies one step further from zero than the highest and comes out
    // slightly below -1, as -32768 / 32767 does. Bytes 00 00 40 in 24 bits make 0x400000, or
    // 4194304.
    const std::vector<ConversionCase> cases = {
        {"8-bit silence is zero", 8, 1, {0x80}, {0.0}},
        {"8-bit top", 8, 1, {0xFF}, {127.0 / 127}},
        {"8-bit bottom", 8, 1, {0x00}, {-128.0 / 127}},
        {"8-bit stereo", 8, 2, {0x81, 0x7F}, {1.0 / 127, -1.0 / 127}},
        {"16-bit top", 16, 1, {0xFF, 0x7F}, {1.0}},
        {"16-bit bottom", 16, 1, {0x00, 0x80}, {-32768.0 / 32767}},
        {"16-bit stereo", 16, 2, {0x01, 0x00, 0xFE, 0xFF}, {1.0 / 32767, -2.0 / 32767}},
        {"24-bit top", 24, 1, {0xFF, 0xFF, 0x7F}, {1.0}},
        {"24-bit bottom is sign-extended", 24, 1, {0x00, 0x00, 0x80}, {-8388608.0 / 8388607}},
        {"24-bit three channels",
         24,
         3,
         {1, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0x40},
         {1.0 / 8388607, -1.0 / 8388607, 4194304.0 / 8388607}},
        {"32-bit mono", 32, 1, {0x00, 0x00, 0x00, 0xC0}, {-1073741824.0 / 2147483647}},
        {"32-bit stereo",
         32,
         2,
         {0, 0, 0, 0x40, 0xFF, 0xFF, 0xFF, 0xFF},
         {1073741824.0 / 2147483647, -1.0 / 2147483647}},
    };
    for (const ConversionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        YAudioData audio;
        audio.SetFromInterleaved(c.bytes.data(), static_cast<int64_t>(c.bytes.size()), c.bits,
                                 c.channels, false);
        ASSERT_EQ(audio.GetChannelCount(), c.channels);
        ASSERT_EQ(audio.GetLength(), 1);
        for (int32_t ch = 0; ch < c.channels; ++ch)
        {
            double expected = c.expected[static_cast<size_t>(ch)];
            // The tolerance is relative, about two rounding steps of a float. For an expected 0 it
            // shrinks to nothing, yet -0.0 would still pass, which is why the bit pattern is
            // compared as well.
            EXPECT_NEAR(Sample(audio, ch, 0), expected, std::fabs(expected) * 2.5e-7)
                << "channel " << ch;
            if (expected == 0.0)
            {
                EXPECT_EQ(Bits(Sample(audio, ch, 0)), 0u);
            }
        }
    }
}

TEST(YAudioData, ThirtyTwoBitFactorsDifferBetweenOneAndSeveralChannels)
{
    // One channel scales in single precision by a factor one unit above 2^-31,
    // several in double precision: full scale lands on different floats.
    const int32_t top = std::numeric_limits<int32_t>::max();
    Bytes mono(4), stereo(8);
    std::memcpy(mono.data(), &top, 4);
    std::memcpy(stereo.data(), &top, 4);
    std::memcpy(stereo.data() + 4, &top, 4);
    YAudioData one, two;
    one.SetFromInterleaved(mono.data(), 4, 32, 1, false);
    two.SetFromInterleaved(stereo.data(), 8, 32, 2, false);
    // As a float, top rounds up to 2^31. Multiplied by the factor, it gives the next float above 1
    // for one channel, about 1.00000012, while the division in double precision gives exactly 1.
    EXPECT_EQ(Sample(one, 0, 0), static_cast<float>(top) * 4.6566134e-10f);
    EXPECT_EQ(Sample(two, 0, 0), static_cast<float>(static_cast<double>(top) / 2147483647.0));
    EXPECT_NE(Sample(one, 0, 0), Sample(two, 0, 0));
}

TEST(YAudioData, FloatSamplesAreCopiedBitForBit)
{
    // In order: -0.0, a quiet NaN with a payload, a signalling NaN, 1.0, the smallest denormal and
    // -123.0. Arithmetic on the way could quieten the signalling NaN or flush the denormal to
    // zero. Six values divide evenly into frames of one, two or three channels, so none is
    // dropped.
    const std::vector<uint32_t> patterns = {0x80000000u, 0x7FC01234u, 0x7F800001u,
                                            0x3F800000u, 0x00000001u, 0xC2F60000u};
    for (int32_t channels : {1, 2, 3})
    {
        SCOPED_TRACE(channels);
        Bytes bytes(patterns.size() * 4);
        std::memcpy(bytes.data(), patterns.data(), bytes.size());
        YAudioData audio;
        audio.SetFromInterleaved(bytes.data(), static_cast<int64_t>(bytes.size()), 32, channels,
                                 true);
        int32_t frames = static_cast<int32_t>(patterns.size()) / channels;
        ASSERT_EQ(audio.GetLength(), frames);
        for (int32_t f = 0; f < frames; ++f)
            for (int32_t c = 0; c < channels; ++c)
                EXPECT_EQ(Bits(Sample(audio, c, f)),
                          patterns[static_cast<size_t>(f * channels + c)]);
    }
}

TEST(YAudioData, TrailingPartialFrameIsIgnoredAndGuardsStayZero)
{
    Bytes bytes = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0};
    YAudioData audio;
    audio.SetFromInterleaved(bytes.data(), 10, 16, 2, false);
    // A frame takes 4 bytes, so 10 bytes hold two frames and half of a third, the sample 5.
    ASSERT_EQ(audio.GetLength(), 2);
    EXPECT_EQ(audio.GetAllocatedLength(), 2);
    for (int32_t c = 0; c < 2; ++c)
    {
        // Indexes -1 and 2 lie just outside the two frames and are readable because the buffers
        // have a guard sample at either end. If the leftover 5 were converted, it would appear at
        // index 2 of channel 0.
        EXPECT_EQ(audio.GetChannel(c)[-1], 0.0f);
        EXPECT_EQ(audio.GetChannel(c)[2], 0.0f);
    }
    // The last sample of channel 1 is 4, and the factor is 1 / 32767 as a float.
    EXPECT_EQ(Sample(audio, 1, 1), 4.0f * 3.0518509e-05f);
}

TEST(YAudioData, UnknownDepthChangesNothing)
{
    Bytes bytes = {1, 0, 2, 0};
    YAudioData audio;
    audio.SetFromInterleaved(bytes.data(), 4, 16, 1, false);
    // The same pointer and length after the failures show that the depth is checked before the
    // buffers are touched.
    float* before = audio.GetChannel(0);
    for (int32_t bits : {0, 4, 12, 20, 64})
    {
        Failure failure =
            FailureOf([&] { audio.SetFromInterleaved(bytes.data(), 4, bits, 1, false); });
        EXPECT_EQ(failure.message, "Invalid source bitrate.");
        EXPECT_EQ(failure.code, 0);
    }
    EXPECT_EQ(audio.GetChannel(0), before);
    EXPECT_EQ(audio.GetLength(), 2);
}

TEST(YAudioData, ChannelCountsBeyondTheEightSlotsAreRefused)
{
    Bytes bytes(64);
    YAudioData audio;
    for (int32_t channels : {0, -1, 9, 1000})
    {
        // 64 bytes would hold seven whole frames of nine 8-bit channels, so the refusal comes from
        // the channel count and not from a lack of data.
        SCOPED_TRACE(channels);
        EXPECT_EQ(FailureOf([&] { audio.SetFromInterleaved(bytes.data(), 64, 8, channels, false); })
                      .message,
                  "Invalid audio data size.");
    }
    EXPECT_EQ(FailureOf([&] { audio.SetSize(9, 4); }).message, "Invalid audio data size.");
    EXPECT_EQ(FailureOf([&] { audio.SetSize(1, YAudioData::MaxFrames + 1); }).message,
              "Invalid audio data size.");
    EXPECT_EQ(FailureOf([&] { audio.SetSize(1, -1); }).message, "Invalid audio data size.");
}

TEST(YAudioData, SetSizeKeepsSamplesOfTheSameSizeAndZeroChannelsAllocateNothing)
{
    YAudioData audio;
    audio.SetSize(2, 3);
    audio.GetChannel(1)[2] = 0.5f;
    // The pointer is compared before SetSize(0, 7), after which the old buffer must no longer be
    // used.
    float* buffer = audio.GetChannel(1);
    audio.SetSize(2, 3);
    EXPECT_EQ(audio.GetChannel(1), buffer);
    EXPECT_EQ(audio.GetChannel(1)[2], 0.5f);

    audio.SetSize(0, 7);
    EXPECT_EQ(audio.GetChannelCount(), 0);
    // The length is kept even without channels, so code that walks the frames must go by the
    // channel count too.
    EXPECT_EQ(audio.GetLength(), 7);
    EXPECT_EQ(audio.GetAllocatedLength(), 7);
    EXPECT_EQ(audio.GetChannel(0), nullptr);
}

TEST(YAudioData, CreateReusesOnlyAnEqualFormatAndClearsOnRequest)
{
    YAudioData audio;
    audio.Create(1, 48000.0, 4, true);
    for (int32_t f = 0; f < 4; ++f)
        EXPECT_EQ(Sample(audio, 0, f), 0.0f);
    audio.GetChannel(0)[1] = 1.0f;
    float* buffer = audio.GetChannel(0);
    // Channels, rate and length are as before and no clearing is asked for, so the buffer stays
    // with the 1.0 in it. The next call changes the rate and asks for zeros.
    audio.Create(1, 48000.0, 4, false);
    EXPECT_EQ(audio.GetChannel(0), buffer);
    EXPECT_EQ(Sample(audio, 0, 1), 1.0f);
    audio.Create(1, 44100.0, 4, true);
    EXPECT_EQ(audio.GetSampleRate(), 44100.0);
    EXPECT_EQ(Sample(audio, 0, 1), 0.0f);
}

TEST(YAudioData, CopyOfBorrowedBuffersOwnsItsOwn)
{
    std::vector<float> left = {0.25f, -0.5f}, right = {1.0f, 2.0f};
    float* channels[2] = {left.data(), right.data()};
    YAudioData source;
    source.Borrow(channels, 2, 2, 96000.0);
    YAudioData copy;
    // Set before the assignment to show that copying takes over the samples and the rate but
    // leaves the path of the target alone.
    copy.SetPath("kept");
    copy = source;
    EXPECT_FALSE(copy.IsBorrowed());
    EXPECT_NE(copy.GetChannel(0), left.data());
    EXPECT_EQ(copy.GetSampleRate(), 96000.0);
    // These two positions hold different values, so a mix-up of channels and frames would show.
    EXPECT_EQ(Sample(copy, 0, 1), -0.5f);
    EXPECT_EQ(Sample(copy, 1, 0), 1.0f);
    EXPECT_EQ(Utf8(copy.GetPath()), "kept");
    // The borrowed source frees nothing it does not own (the sanitizer build
    // would report it).
}

TEST(YAudioData, SwapSampleBytesReversesWholeSamplesOnly)
{
    // Except for the widths 1 and 8, each array ends in a byte that does not fill a sample and has
    // to stay in place. Width 3 turns 1 2 3 4 5 6 7 into 3 2 1 6 5 4 7. Widths 1 and 8 change
    // nothing.
    Bytes two = {1, 2, 3, 4, 5}, three = {1, 2, 3, 4, 5, 6, 7}, four = {1, 2, 3, 4, 5},
          one = {1, 2}, eight = {1, 2, 3, 4, 5, 6, 7, 8};
    YSwapSampleBytes(two.data(), 5, 2);
    YSwapSampleBytes(three.data(), 7, 3);
    YSwapSampleBytes(four.data(), 5, 4);
    YSwapSampleBytes(one.data(), 2, 1);
    YSwapSampleBytes(eight.data(), 8, 8);
    EXPECT_EQ(two, (Bytes{2, 1, 4, 3, 5}));
    EXPECT_EQ(three, (Bytes{3, 2, 1, 6, 5, 4, 7}));
    EXPECT_EQ(four, (Bytes{4, 3, 2, 1, 5}));
    EXPECT_EQ(one, (Bytes{1, 2}));
    EXPECT_EQ(eight, (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(YAudioData, ExtendedNumbersMatchTheProcessorsLongDouble)
{
    // x86's long double is the 80-bit extended format itself: its bytes,
    // reversed, are what AIFF stores.
    for (long double value :
         {44100.0L, 22050.5L, 8000.0L, 1.0L, 0.0L, -48000.0L, 3.0e-5L, 1.0e300L, 96000.25L})
    {
        SCOPED_TRACE(static_cast<double>(value));
        uint8_t little[16] = {};
        // Ten of the bytes carry the number and the rest of a long double is padding. Reversed,
        // 1.0 becomes 3F FF 80 followed by seven zeros: the exponent 16383, then a mantissa whose
        // leading 1 is stored. Values such as 3.0e-5 do not fit a double exactly, so the rounding
        // has to match the processor's too.
        std::memcpy(little, &value, 10);
        uint8_t big[10];
        for (int i = 0; i < 10; ++i)
            big[i] = little[9 - i];
        EXPECT_EQ(YExtendedToDouble(big), static_cast<double>(value));
    }
    uint8_t infinite[10] = {0x7F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::isinf(YExtendedToDouble(infinite)));
}
