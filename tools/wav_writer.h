/*
 * Builds the whole file as one byte vector and opens the path only once that image is complete, so
 * rejected channels leave an existing file untouched. Small lambdas append header fields and
 * samples in file order, with the sizes worked out beforehand from the frame and channel counts.
 * Rejected input and failed writes throw std::runtime_error.
 */
#pragma once

// A small writer of RIFF/WAVE files: planar float channels written as 32-bit IEEE float
// samples (format 3), interleaved and little-endian, with the "fact" chunk that format needs.

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

inline void WriteWavFile(const std::string& path, const std::vector<std::vector<float>>& channels,
                         uint32_t sampleRate)
{
    const uint32_t channelCount = static_cast<uint32_t>(channels.size());
    const uint64_t frames = channels.empty() ? 0 : channels[0].size();
    for (const std::vector<float>& channel : channels)
    {
        if (channel.size() != frames)
            throw std::runtime_error("channels of different lengths");
    }
    const uint64_t dataBytes = frames * channelCount * 4;
    // RIFF sizes are 32-bit: the whole file must stay below 4 GiB.
    if (channelCount == 0 || channelCount > 65535 || dataBytes > 0xFFFFFFFFull - 64)
        throw std::runtime_error("cannot write " + path + ": no channels or too long for WAV");

    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(58 + dataBytes));
    auto text = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
    auto u16 = [&](uint32_t v)
    {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    text("RIFF");
    // Counts everything after this field: 4 + 26 + 12 + 8 = 50 bytes plus the samples. One stereo
    // frame gives 58, in a file of 66 bytes.
    u32(static_cast<uint32_t>(4 + (8 + 18) + (8 + 4) + (8 + dataBytes)));
    text("WAVE");
    text("fmt ");
    u32(18);
    u16(3); // IEEE float
    u16(channelCount);
    u32(sampleRate);
    u32(sampleRate * channelCount * 4);
    u16(channelCount * 4);
    u16(32);
    u16(0); // no extension
    text("fact");
    u32(4);
    u32(static_cast<uint32_t>(frames));
    text("data");
    u32(static_cast<uint32_t>(dataBytes));
    for (uint64_t f = 0; f < frames; ++f)
    {
        for (const std::vector<float>& channel : channels)
        {
            // The float's bit pattern is copied, not converted: 1.0f is 0x3F800000 and goes out as
            // 00 00 80 3F.
            uint32_t v;
            static_assert(sizeof(v) == sizeof(float));
            __builtin_memcpy(&v, &channel[f], sizeof(v));
            u32(v);
        }
    }

    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot create " + path);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write; it
    // also reports errors from flushing buffered data.
    if (std::fclose(file) != 0 || !written)
        throw std::runtime_error("cannot write " + path);
}
