#include <FLAC/stream_decoder.h>

#include <memory>

#include "dsp/audiofiles/YAudioData.h"
#include "dsp/audiofiles/YAudioSampleConversion.h"
#include "dsp/audiofiles/YFlacDecodeContext.h"
#include "foundation/YException.h"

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
    Create(context.channelCount, context.sampleRate,
           static_cast<int32_t>(context.channelStreams[0].GetSize() / 4), false);
    // Every depth is brought to the 32-bit range, then scaled by the 32-bit
    // factor: both are one multiplication, exact for the power of two.
    float factor = 4.6566134e-10f * static_cast<float>(context.sampleMultiplier);
    for (int32_t c = 0; c < context.channelCount; ++c)
    {
        YMemoryStream& channel = context.channelStreams[c];
        int32_t n = static_cast<int32_t>(channel.GetSize() / 4);
        channel.Seek(0, YSeekFromStart);
        const auto* samples = reinterpret_cast<const int32_t*>(channel.GetCurrentData());
        if (n > 0)
            YConvertInt32ToFloatScaled(m_samples[c], samples, n, factor);
    }
}
