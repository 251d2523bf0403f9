#include "platform/mpeg/YMpegFrameHeader.h"

namespace
{
// Kilobits per second by [MPEG-1 or not][layer - 1][index]; index 0 is free
// format, 15 is forbidden.
constexpr int16_t BitRates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
constexpr int32_t Frequencies[3] = {44100, 48000, 32000};

// The shortest and longest free-format frame looked for.
constexpr int32_t MinFreeFrame = 24;
constexpr int32_t MaxFreeFrame = 4096;

// Bytes per frame per (bit rate / frequency): layer I counts 4-byte slots.
int32_t SlotFactor(const YMpegFrameHeader& h) noexcept
{
    if (h.layer == 1)
        return 48;
    return h.layer == 3 && h.version != 10 ? 72 : 144;
}
} // namespace

bool YMpegFrameHeader::Parse(const uint8_t* b) noexcept
{
    if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0)
        return false;
    int32_t versionBits = b[1] >> 3 & 3;
    int32_t layerBits = b[1] >> 1 & 3;
    int32_t rateIndex = b[2] >> 4;
    int32_t frequencyIndex = b[2] >> 2 & 3;
    if (versionBits == 1 || layerBits == 0 || rateIndex == 15 || frequencyIndex == 3 ||
        (b[3] & 3) == 2)
        return false;
    version = versionBits == 3 ? 10 : versionBits == 2 ? 20 : 25;
    layer = 4 - layerBits;
    bitRateIndex = rateIndex;
    bitRate = BitRates[version == 10 ? 0 : 1][layer - 1][rateIndex] * 1000;
    int32_t divisor = version == 10 ? 1 : version == 20 ? 2 : 4;
    frequency = Frequencies[frequencyIndex] / divisor;
    channels = (b[3] >> 6) == 3 ? 1 : 2;
    padding = b[2] >> 1 & 1;
    return true;
}

int32_t YMpegFrameHeader::FrameLength() const noexcept
{
    if (bitRate == 0)
        return 0;
    if (layer == 1)
        return (12 * bitRate / frequency + padding) * 4;
    return SlotFactor(*this) * bitRate / frequency + padding;
}

int32_t YMpegFrameHeader::BitRateForLength(int32_t length) const noexcept
{
    int32_t unit = layer == 1 ? 4 : 1;
    int64_t slots = length / unit - padding;
    return static_cast<int32_t>(slots * unit * frequency / SlotFactor(*this));
}

bool YMpegFrameHeader::IsSameStream(const YMpegFrameHeader& other) const noexcept
{
    return version == other.version && layer == other.layer && frequency == other.frequency &&
           channels == other.channels && (bitRateIndex == 0) == (other.bitRateIndex == 0);
}

namespace
{
// The length of the frame at pos when the next frame of the same stream starts
// right behind it; 0 otherwise. A free-format frame is as long as the one
// before it (freeLength, without its padding) or, for the first, found by
// searching. Sets ends when the bytes end before a following header could be
// checked.
int32_t FollowedLength(const uint8_t* bytes, size_t size, size_t pos,
                       const YMpegFrameHeader& header, int32_t freeLength, YMpegFrameHeader& next,
                       bool& ends) noexcept
{
    ends = false;
    int32_t length = header.FrameLength();
    if (length == 0 && freeLength > 0)
        length = freeLength + header.padding * (header.layer == 1 ? 4 : 1);
    if (length > 0)
    {
        if (pos + static_cast<size_t>(length) + 4 > size)
        {
            ends = true;
            return 0;
        }
        return next.Parse(bytes + pos + length) && header.IsSameStream(next) ? length : 0;
    }
    for (int32_t d = MinFreeFrame; d <= MaxFreeFrame; ++d)
    {
        if (pos + static_cast<size_t>(d) + 4 > size)
        {
            ends = true;
            return 0;
        }
        if (next.Parse(bytes + pos + d) && header.IsSameStream(next))
            return d;
    }
    return 0;
}
} // namespace

int32_t YMpegFindFrameSync(const uint8_t* bytes, size_t size, size_t searchLength,
                           YMpegFrameHeader& header) noexcept
{
    for (size_t i = 0; i < searchLength && i + 4 <= size; ++i)
    {
        YMpegFrameHeader first;
        if (!first.Parse(bytes + i))
            continue;
        YMpegFrameHeader second;
        bool ends = false;
        int32_t length = FollowedLength(bytes, size, i, first, 0, second, ends);
        if (length == 0)
            continue;
        // A free-format frame's end is found by searching, which a chance
        // pattern satisfies now and then: the frame after it must then start
        // at the same distance, unless the bytes end first.
        if (first.bitRate == 0)
        {
            int32_t unpadded = length - first.padding * (first.layer == 1 ? 4 : 1);
            YMpegFrameHeader third;
            if (FollowedLength(bytes, size, i + static_cast<size_t>(length), second, unpadded,
                               third, ends) == 0 &&
                !ends)
                continue;
        }
        header = first;
        if (first.bitRate == 0)
            header.bitRate = first.BitRateForLength(length);
        return static_cast<int32_t>(i);
    }
    return -1;
}
