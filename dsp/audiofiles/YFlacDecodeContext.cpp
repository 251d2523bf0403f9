#include "dsp/audiofiles/YFlacDecodeContext.h"

#include <algorithm>
#include <limits>

#include "dsp/audiofiles/YAudioData.h"
#include "dsp/audiofiles/YAudioSampleConversion.h"
#include "foundation/YException.h"
#include "foundation/YMemory.h"
#include "foundation/YStream.h"

namespace
{
YFlacDecodeContext& Context(void* client)
{
    return *static_cast<YFlacDecodeContext*>(client);
}

constexpr int64_t MaxFlacFrames = YAudioData::MaxFrames;

// The single-precision factor of the 32-bit integer rule.
constexpr float Factor32 = 4.6566134e-10f;

// Makes room for frames samples per channel (at most the frame limit). The
// first size is the length the stream information announces, as far as the
// file's size makes it plausible (2 bytes a frame or more), so that the
// buffers rarely move.
void Grow(YFlacDecodeContext& context, int64_t frames)
{
    if (frames <= context.capacity)
        return;
    int64_t capacity = context.capacity * 2;
    if (context.capacity == 0)
        capacity =
            std::min(static_cast<int64_t>(context.totalSamples), context.source->GetSize() / 2);
    capacity = std::min(std::max(capacity, frames), context.frameLimit);
    for (int32_t c = 0; c < context.channelCount; ++c)
    {
        auto* buffer = static_cast<float*>(
            YReallocate(context.channels[c], static_cast<uint64_t>(capacity + 2) * sizeof(float)));
        buffer[0] = 0.0f;
        context.channels[c] = buffer;
    }
    context.capacity = capacity;
}
} // namespace

YFlacDecodeContext::~YFlacDecodeContext()
{
    for (float* buffer : channels)
        if (buffer != nullptr)
            YFree(buffer);
}

FLAC__StreamDecoderReadStatus YFlacRead(const FLAC__StreamDecoder*, FLAC__byte buffer[],
                                        size_t* bytes, void* client)
{
    YFlacDecodeContext& context = Context(client);
    if (*bytes == 0)
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    try
    {
        int32_t want =
            static_cast<int32_t>(std::min<size_t>(*bytes, std::numeric_limits<int32_t>::max()));
        int32_t got = context.source->Read(buffer, want);
        *bytes = static_cast<size_t>(std::max(got, 0));
        return got <= 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                        : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
    }
    catch (...)
    {
        context.failure = std::current_exception();
        *bytes = 0;
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    }
}

FLAC__StreamDecoderSeekStatus YFlacSeek(const FLAC__StreamDecoder*, FLAC__uint64 offset,
                                        void* client)
{
    YFlacDecodeContext& context = Context(client);
    try
    {
        context.source->Seek(static_cast<int64_t>(offset), YSeekFromStart);
        return FLAC__STREAM_DECODER_SEEK_STATUS_OK;
    }
    catch (const YException&)
    {
        // A stream that cannot seek there is an answer, not a failure.
        return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
    }
    catch (...)
    {
        context.failure = std::current_exception();
        return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
    }
}

FLAC__StreamDecoderTellStatus YFlacTell(const FLAC__StreamDecoder*, FLAC__uint64* offset,
                                        void* client)
{
    YFlacDecodeContext& context = Context(client);
    try
    {
        *offset = static_cast<FLAC__uint64>(context.source->GetPosition());
        return FLAC__STREAM_DECODER_TELL_STATUS_OK;
    }
    catch (...)
    {
        context.failure = std::current_exception();
        return FLAC__STREAM_DECODER_TELL_STATUS_ERROR;
    }
}

FLAC__StreamDecoderLengthStatus YFlacLength(const FLAC__StreamDecoder*, FLAC__uint64* length,
                                            void* client)
{
    YFlacDecodeContext& context = Context(client);
    try
    {
        *length = static_cast<FLAC__uint64>(context.source->GetSize());
        return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
    }
    catch (...)
    {
        context.failure = std::current_exception();
        return FLAC__STREAM_DECODER_LENGTH_STATUS_ERROR;
    }
}

FLAC__bool YFlacEof(const FLAC__StreamDecoder*, void* client)
{
    YFlacDecodeContext& context = Context(client);
    try
    {
        return context.source->IsEnd();
    }
    catch (...)
    {
        context.failure = std::current_exception();
        return true;
    }
}

void YFlacMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* client)
{
    if (block->type != FLAC__METADATA_TYPE_STREAMINFO)
        return;
    YFlacDecodeContext& context = Context(client);
    const FLAC__StreamMetadata_StreamInfo& info = block->data.stream_info;
    context.totalSamples = info.total_samples;
    context.sampleRate = static_cast<int32_t>(info.sample_rate);
    context.channelCount = static_cast<int32_t>(info.channels);
    context.bitsPerSample = static_cast<int32_t>(info.bits_per_sample);
    // A stated length beyond what a load may hold is refused before a frame
    // is decoded; a stream of unknown length stops at the limits.
    int64_t channels = std::max(context.channelCount, 1);
    context.frameLimit = std::min(MaxFlacFrames, YFlacDecodeContext::MaxSamples / channels);
    if (context.totalSamples > static_cast<uint64_t>(context.frameLimit))
        context.refused = true;
    else if (context.totalSamples > 0)
        context.frameLimit = static_cast<int64_t>(context.totalSamples);
    // Every depth below 32 bits is brought to the 32-bit range.
    int32_t bits = context.bitsPerSample;
    context.sampleMultiplier = bits >= 4 && bits <= 31 ? int32_t{1} << (32 - bits) : 1;
    context.haveStreamInfo = true;
}

FLAC__StreamDecoderWriteStatus YFlacWrite(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                          const FLAC__int32* const buffer[], void* client)
{
    YFlacDecodeContext& context = Context(client);
    const FLAC__FrameHeader& header = frame->header;
    int32_t channels = context.channelCount;
    // A frame must match the stream information it is stored under: fewer
    // channels would be read beyond, a larger depth would overflow the scaling.
    if (context.refused || !context.haveStreamInfo || channels < 1 || channels > 8 ||
        static_cast<int32_t>(header.channels) != channels ||
        static_cast<int32_t>(header.bits_per_sample) != context.bitsPerSample ||
        context.frames + header.blocksize > context.frameLimit)
    {
        context.refused = true;
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    try
    {
        // Scaling by the multiplier, a power of two, is exact: it is folded
        // into the factor.
        int32_t count = static_cast<int32_t>(header.blocksize);
        Grow(context, context.frames + count);
        float factor = Factor32 * static_cast<float>(context.sampleMultiplier);
        for (int32_t c = 0; c < channels; ++c)
            YConvertInt32ToFloatScaled(context.channels[c] + 1 + context.frames, buffer[c], count,
                                       factor);
        context.frames += count;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }
    catch (...)
    {
        context.failure = std::current_exception();
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
}

void YFlacError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* client)
{
    ++Context(client).lostFrames;
}
