#pragma once

#include <cstdint>
#include <vector>

#include "platform/mpeg/YBinFile.h"

struct mpg123_handle_struct;

// What the header query reads from the start of an MPEG audio stream.
struct YMpegStreamInfo
{
    int32_t layer = 0;
    int32_t version = 0; // 10 MPEG-1, 20 MPEG-2, 25 MPEG-2.5
    int32_t frequency = 0;
    int32_t stereo = 0;
    int32_t bitRate = 0; // bits per second, never 0 after a successful query
};

// The MPEG audio decoder of the kit: libmpg123 in feed mode, fed from a YBinFile,
// delivering interleaved signed 16-bit samples at the stream's own rate and
// channel count. Gapless trimming is off, so a stream decodes to whole frames.
class YMpegDecoder
{
public:
    YMpegDecoder();
    ~YMpegDecoder();
    YMpegDecoder(const YMpegDecoder&) = delete;
    YMpegDecoder& operator=(const YMpegDecoder&) = delete;

    // Looks at the first bytes of the source without consuming them: nonzero when
    // a frame that another frame of the same stream follows at once starts there
    // (after at most a few kilobytes of other bytes). One header alone proves
    // nothing: PCM and other data hold frame-sync patterns by chance.
    static int32_t QueryHeader(YBinFile& source, YMpegStreamInfo& info);

    // 0 when the decoder has found the stream's output format; frequency and
    // stereo tell it.
    int32_t Open(YBinFile& source, int32_t& frequency, int32_t& stereo);
    // Decoded bytes, up to count; fewer only at the end of the stream (also when
    // the stream breaks off or changes its format).
    int32_t Read(void* buffer, int32_t count);
    void Close() noexcept;

private:
    // Gives the decoder more input; false at the end of the source.
    bool Feed();

    mpg123_handle_struct* m_handle = nullptr;
    YBinFile* m_source = nullptr;
    std::vector<uint8_t> m_input;
    bool m_ended = false;
};
