#include <FLAC/stream_decoder.h>

#include <memory>

#include "dsp/audiofiles/YAudioData.h"
#include "dsp/audiofiles/YFlacDecodeContext.h"
#include "foundation/YException.h"
#include "foundation/YMemory.h"

namespace
{
struct DecoderDeleter
{
    void operator()(FLAC__StreamDecoder* decoder) const noexcept
    {
        FLAC__stream_decoder_delete(decoder);
    }
};
} // namespace

void YAudioData::LoadFLAC(YStream& stream)
{
    std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter> decoder(FLAC__stream_decoder_new());
    if (decoder == nullptr)
        throw YException("Error allocating flac decoder.");
    YFlacDecodeContext context;
    context.source = &stream;
    if (FLAC__stream_decoder_init_stream(
            decoder.get(), YFlacRead, YFlacSeek, YFlacTell, YFlacLength, YFlacEof, YFlacWrite,
            YFlacMetadata, YFlacError, &context) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        throw YException("Error initializing flac decoder.");
    bool processed = FLAC__stream_decoder_process_until_end_of_stream(decoder.get()) != 0;
    FLAC__StreamDecoderState state = FLAC__stream_decoder_get_state(decoder.get());
    decoder.reset();
    if (context.failure)
        std::rethrow_exception(context.failure);
    // A frame lost on the way is a dropout in the audio: the file is refused
    // rather than loaded with a gap. A stream whose header gives no length
    // ("unknown") loads whatever its frames hold.
    if (!processed || state != FLAC__STREAM_DECODER_END_OF_STREAM || context.lostFrames > 0 ||
        context.refused || context.bitsPerSample < 4 || context.bitsPerSample > 32 ||
        context.frames < 1 || context.sampleRate < 11000 || context.sampleRate > 9999999 ||
        context.channelCount < 1 || context.channelCount > 8)
        throw YException("Could not load flac file.");
    m_bitsPerSample = context.bitsPerSample;
    // The decoded channels become the audio data's own buffers.
    Clear();
    int32_t length = static_cast<int32_t>(context.frames);
    for (int32_t c = 0; c < context.channelCount; ++c)
    {
        auto* buffer = static_cast<float*>(
            YReallocate(context.channels[c], (static_cast<uint64_t>(length) + 2) * sizeof(float)));
        context.channels[c] = nullptr;
        buffer[length + 1] = 0.0f;
        m_allocations[c] = buffer;
        m_samples[c] = buffer + 1;
    }
    m_channels = context.channelCount;
    m_length = length;
    m_allocatedLength = length;
    m_sampleRate = context.sampleRate;
}
