/*
 * Decodes MPEG audio pulled from a YBinFile into 16-bit samples through libmpg123. Open builds a
 * handle and feeds it until the output format is known; Read then takes samples out, and both call
 * Feed when the library asks for more input. The source is borrowed, not owned, so it must stay
 * alive until Close or the next Open. The header query stands apart: it needs no handle and only
 * peeks.
 */
#include "platform/mpeg/YMpegDecoder.h"

#include <mpg123.h>

#include <mutex>

#include "platform/mpeg/YMpegFrameHeader.h"

namespace
{
// How far into the source the header query looks for the first frame, and the
// longest frame it allows for.
constexpr size_t SyncSearch = 4096;
constexpr size_t MaxFrame = 4096;
constexpr size_t FeedSize = 16384;

void InitLibrary()
{
    // Decoders may be opened on several threads; the flag lets one of them run the initialisation
    // while the others wait for it.
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}
} // namespace

YMpegDecoder::YMpegDecoder() = default;

YMpegDecoder::~YMpegDecoder()
{
    Close();
}

int32_t YMpegDecoder::QueryHeader(YBinFile& source, YMpegStreamInfo& info)
{
    // The last offset tried is 4095; with two 4096-byte frames from there, the third header ends
    // at 4095 + 8192 + 4 = 12291, inside these 12292 bytes.
    std::vector<uint8_t> bytes(SyncSearch + 2 * MaxFrame + 4);
    int32_t size = source.Peek(bytes.data(), static_cast<int32_t>(bytes.size()));
    YMpegFrameHeader header;
    if (size <= 0 ||
        YMpegFindFrameSync(bytes.data(), static_cast<size_t>(size), SyncSearch, header) < 0)
        return 0;
    info.layer = header.layer;
    info.version = header.version;
    info.frequency = header.frequency;
    info.stereo = header.channels == 2 ? 1 : 0;
    info.bitRate = header.bitRate;
    return 1;
}

int32_t YMpegDecoder::Open(YBinFile& source, int32_t& frequency, int32_t& stereo)
{
    Close();
    InitLibrary();
    int error = MPG123_OK;
    m_handle = mpg123_new(nullptr, &error);
    if (m_handle == nullptr)
        return -1;
    m_source = &source;
    m_ended = false;
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_param(m_handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    // 16-bit output at the stream's own rate and channel count.
    mpg123_format_none(m_handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // A failure from here on keeps the handle; the next Open, Close or the destructor frees it.
    if (mpg123_open_feed(m_handle) != MPG123_OK)
        return -1;
    // The format is known before the first sample: nothing is taken out yet.
    unsigned char none[4];
    // Asking for zero bytes makes the library parse without delivering samples. Each
    // MPG123_NEED_MORE costs one Feed of up to 16384 bytes, so a source without a usable frame
    // ends in -1 once it runs out.
    for (;;)
    {
        size_t done = 0;
        int result = mpg123_read(m_handle, none, 0, &done);
        if (result == MPG123_NEW_FORMAT)
            break;
        if (result != MPG123_NEED_MORE || !Feed())
            return -1;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK ||
        encoding != MPG123_ENC_SIGNED_16 || channels < 1 || channels > 2)
        return -1;
    frequency = static_cast<int32_t>(rate);
    stereo = channels == 2 ? 1 : 0;
    return 0;
}

bool YMpegDecoder::Feed()
{
    // The end is remembered, so the source is not read again after it until Open resets the flag.
    if (m_ended || m_source == nullptr)
        return false;
    m_input.resize(FeedSize);
    int32_t got = m_source->Read(m_input.data(), static_cast<int32_t>(m_input.size()));
    if (got <= 0)
    {
        m_ended = true;
        return false;
    }
    return mpg123_feed(m_handle, m_input.data(), static_cast<size_t>(got)) == MPG123_OK;
}

int32_t YMpegDecoder::Read(void* buffer, int32_t count)
{
    if (m_handle == nullptr || count <= 0)
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    size_t delivered = 0;
    size_t wanted = static_cast<size_t>(count);
    while (delivered < wanted)
    {
        size_t done = 0;
        int result = mpg123_read(m_handle, out + delivered, wanted - delivered, &done);
        // Counted before the result is looked at, because MPG123_NEED_MORE can come together with
        // bytes already written.
        delivered += done;
        if (result == MPG123_OK && done > 0)
            continue;
        if (result == MPG123_NEED_MORE && Feed())
            continue;
        // The end of the input, a stream that breaks off, or a change of format
        // that the interleaved output could not follow.
        break;
    }
    return static_cast<int32_t>(delivered);
}

void YMpegDecoder::Close() noexcept
{
    if (m_handle != nullptr)
    {
        mpg123_delete(m_handle);
        m_handle = nullptr;
    }
    m_source = nullptr;
}
