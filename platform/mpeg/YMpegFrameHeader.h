#pragma once

#include <cstddef>
#include <cstdint>

// The 4-byte header that starts every MPEG audio frame (MPEG-1, MPEG-2 and
// MPEG-2.5, layers I to III).
struct YMpegFrameHeader
{
    int32_t version = 0; // 10 for MPEG-1, 20 for MPEG-2, 25 for MPEG-2.5
    int32_t layer = 0;   // 1 to 3
    int32_t bitRateIndex = 0;
    int32_t bitRate = 0;   // bits per second; 0 for a free-format stream
    int32_t frequency = 0; // Hz
    int32_t channels = 0;
    int32_t padding = 0;

    // False unless the bytes hold a header with no reserved or forbidden field.
    bool Parse(const uint8_t* bytes) noexcept;
    // The frame's length in bytes, header included; 0 for free format.
    int32_t FrameLength() const noexcept;
    // The frame length that a free-format frame of that many bytes stands for,
    // turned into its bit rate.
    int32_t BitRateForLength(int32_t length) const noexcept;
    // The fields that stay the same from frame to frame of one stream.
    bool IsSameStream(const YMpegFrameHeader& other) const noexcept;
};

// Where the first frame starts that is followed at once by a second frame of
// the same stream (in free format by a third at the same distance too, unless
// the bytes end first), searching the first searchLength offsets of the bytes;
// -1 when there is none. The header of that frame goes
// to header, with the bit rate of a free-format stream measured from the distance of the two
// headers.
int32_t YMpegFindFrameSync(const uint8_t* bytes, size_t size, size_t searchLength,
                           YMpegFrameHeader& header) noexcept;
