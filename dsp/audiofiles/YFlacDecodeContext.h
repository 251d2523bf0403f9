#pragma once

#include <FLAC/stream_decoder.h>

#include <cstdint>
#include <exception>

class YStream;

// The client record of the FLAC callbacks for one load: the source, the decoded
// channels, the stream information, and what went wrong inside the callbacks.
// Nothing may leave a callback by exception, since libFLAC's C frames lie
// between it and the loader: a failure is kept here and raised again once the
// decoder is gone.
//
// Each block is converted as it arrives into float channel buffers laid out as
// the audio data keeps them (a guard, the samples, a guard), which the loader
// then takes over: the decoded audio is held once, not as integers and floats.
//
// A few bytes of constant subframes decode to 65535 samples per channel, so the
// size of the file says nothing about the size of the audio. The frames a load
// keeps are bounded before anything is allocated for them: by the total the
// stream information states (a stream that decodes beyond it is refused), by
// the audio data's frame cap, and by MaxSamples over all channels.
struct YFlacDecodeContext
{
    // The most samples (frames times channels) one load holds: 1 GiB of floats,
    // about 50 minutes of stereo at 44.1 kHz.
    static constexpr int64_t MaxSamples = int64_t{1} << 28;

    YFlacDecodeContext() = default;
    YFlacDecodeContext(const YFlacDecodeContext&) = delete;
    YFlacDecodeContext& operator=(const YFlacDecodeContext&) = delete;
    ~YFlacDecodeContext();

    YStream* source = nullptr;
    // Allocations of capacity + 2 floats; the samples start at index 1.
    float* channels[8] = {};
    int64_t capacity = 0;
    // Frames per channel as the stream information states them; 0 when unknown.
    uint64_t totalSamples = 0;
    // The most frames per channel this stream may decode to.
    int64_t frameLimit = 0;
    int32_t sampleRate = 0;
    int32_t channelCount = 0;
    int32_t bitsPerSample = 0;
    // 2^(32 - bits) for 4 to 31 bits, else 1: every depth is brought to the
    // 32-bit range before the 32-bit factor.
    int32_t sampleMultiplier = 0;
    bool haveStreamInfo = false;
    // Frames kept per channel.
    int64_t frames = 0;
    // Frames the decoder reported lost.
    int32_t lostFrames = 0;
    // Stream information that states more than the limits, or a frame that does
    // not fit the stream information or the frame limit.
    bool refused = false;
    std::exception_ptr failure;
};

FLAC__StreamDecoderReadStatus YFlacRead(const FLAC__StreamDecoder* decoder, FLAC__byte buffer[],
                                        size_t* bytes, void* client);
FLAC__StreamDecoderSeekStatus YFlacSeek(const FLAC__StreamDecoder* decoder, FLAC__uint64 offset,
                                        void* client);
FLAC__StreamDecoderTellStatus YFlacTell(const FLAC__StreamDecoder* decoder, FLAC__uint64* offset,
                                        void* client);
FLAC__StreamDecoderLengthStatus YFlacLength(const FLAC__StreamDecoder* decoder,
                                            FLAC__uint64* length, void* client);
FLAC__bool YFlacEof(const FLAC__StreamDecoder* decoder, void* client);
FLAC__StreamDecoderWriteStatus YFlacWrite(const FLAC__StreamDecoder* decoder,
                                          const FLAC__Frame* frame,
                                          const FLAC__int32* const buffer[], void* client);
void YFlacMetadata(const FLAC__StreamDecoder* decoder, const FLAC__StreamMetadata* block,
                   void* client);
void YFlacError(const FLAC__StreamDecoder* decoder, FLAC__StreamDecoderErrorStatus status,
                void* client);
