// Loading sample files from memory: WAV and YAF throughput, and the FLAC and
// MPEG loaders beside a bare decode of the same bytes by libFLAC and
// libmpg123 into a preallocated buffer. The "bare" counter is the loader's
// time over the bare decoder's, measured in the same run.

#include <FLAC/stream_decoder.h>
#include <benchmark/benchmark.h>
#include <mpg123.h>
#include <sndfile.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "dsp/audiofiles/YAudioData.h"
#include "tests/dsp/audiofiles/AudioTestFiles.h"

using namespace audiotest;

namespace
{
constexpr int32_t Rate = 44100;
constexpr int32_t Seconds = 60;

// The static is built on the first call. BM_LoadWAV makes that call while passing its arguments,
// so encoding the file stays out of the timed loop.
const Bytes& WavFile()
{
    static const Bytes file = []
    {
        std::vector<int32_t> values = SineSamples(Rate * 10, 2, 16, Rate);
        // Puts the 16-bit value in the upper half of the word, where libsndfile's int interface
        // keeps the significant bits of a 16-bit file. The shift goes through uint32_t so that a
        // negative sample is well defined: -1 becomes 0xFFFF0000, which is -65536.
        for (int32_t& v : values)
            v = static_cast<int32_t>(static_cast<uint32_t>(v) << 16);
        return WriteWithSndfile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, Rate, values);
    }();
    return file;
}

const Bytes& YafFile()
{
    static const Bytes file = []
    {
        const int32_t frames = Rate * 10;
        ByteWriter w;
        w.Text("YAF1").Fill(32, 0).LE32(Rate).LE32(2).LE32(frames).LE32(0x3F800000).Fill(8, 0);
        std::vector<int32_t> values = SineSamples(frames, 2, 32, Rate);
        // The samples go out one whole channel after the other, while SineSamples interleaves
        // them: frame 3 of channel 1 comes from index 3 * 2 + 1 = 7.
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t f = 0; f < frames; ++f)
                w.LE32(static_cast<uint32_t>(values[static_cast<size_t>(f * 2 + c)]));
        return w.bytes;
    }();
    return file;
}

// Both compressed files are encoded from this signal and the decode buffers take their size from
// it: 44100 * 60 frames of two channels, 5,292,000 interleaved values.
const std::vector<int32_t>& Minute()
{
    static const std::vector<int32_t> values = SineSamples(Rate * Seconds, 2, 16, Rate);
    return values;
}

const Bytes& FlacFile()
{
    static const Bytes file = EncodeFlac(Minute(), 2, 16, Rate);
    return file;
}

const Bytes& Mp3File()
{
    static const Bytes file =
        EncodeMp3(std::vector<int16_t>(Minute().begin(), Minute().end()), 2, Rate, 192);
    return file;
}

template <typename Load> void LoadFromMemory(benchmark::State& state, const Bytes& file, Load load)
{
    for (auto _ : state)
    {
        // Stream and audio object are new in each iteration, so no load meets data left by the one
        // before. Making and destroying them is part of the measured time.
        ByteStream stream(file);
        YAudioData audio;
        load(audio, stream);
        benchmark::DoNotOptimize(audio.GetChannel(0));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}

void BM_LoadWAV(benchmark::State& state)
{
    LoadFromMemory(state, WavFile(),
                   [](YAudioData& audio, YStream& stream) { audio.LoadWAV(stream); });
}

void BM_LoadYAF(benchmark::State& state)
{
    LoadFromMemory(state, YafFile(),
                   [](YAudioData& audio, YStream& stream) { audio.LoadYAF(stream); });
}

// libFLAC's stream decoder from memory into preallocated int32 channels.
struct BareFlac
{
    // Borrowed, so the bytes must outlive the decode.
    const Bytes* file = nullptr;
    size_t position = 0;
    // Must be sized before decoding, since the write callback copies without checking or growing
    // them.
    std::vector<int32_t> channels[2];
    // Samples per channel written so far, which is also where the next block goes.
    size_t frames = 0;
};

void DecodeFlacBare(BareFlac& bare)
{
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    // The callbacks capture nothing, so they convert to the plain function pointers libFLAC takes.
    // Their state travels through the client pointer instead.
    auto read = [](const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* client)
    {
        auto& b = *static_cast<BareFlac*>(client);
        // Hands over what is left when less than a full buffer remains: with 100 bytes left, a
        // request for 8192 gets 100, and the next call gets 0 and reports the end of the stream.
        size_t n = std::min(*bytes, b.file->size() - b.position);
        std::memcpy(buffer, b.file->data() + b.position, n);
        b.position += n;
        *bytes = n;
        return n == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                      : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
    };
    auto write = [](const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                    const FLAC__int32* const buffer[], void* client)
    {
        auto& b = *static_cast<BareFlac*>(client);
        for (int c = 0; c < 2; ++c)
            std::memcpy(b.channels[c].data() + b.frames, buffer[c], frame->header.blocksize * 4);
        b.frames += frame->header.blocksize;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    };
    // Does nothing, but has to be there: libFLAC refuses to initialise a stream decoder without an
    // error callback.
    auto error = [](const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {};
    FLAC__stream_decoder_init_stream(decoder, read, nullptr, nullptr, nullptr, nullptr, write,
                                     nullptr, error, &bare);
    FLAC__stream_decoder_process_until_end_of_stream(decoder);
    FLAC__stream_decoder_delete(decoder);
}

// libmpg123 in feed mode into a preallocated buffer.
size_t DecodeMp3Into(const Bytes& file, std::vector<int16_t>& out)
{
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // With gapless decoding off, the encoder's delay and padding stay in the output, which
    // therefore runs longer than the source signal.
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_open_feed(handle);
    mpg123_feed(handle, file.data(), file.size());
    size_t total = 0;
    for (;;)
    {
        size_t done = 0;
        // mpg123 counts in bytes and the buffer in 16-bit values, hence the * 2 here and the / 2
        // below. MPG123_NEW_FORMAT announces the stream's format and is no reason to stop; other
        // results, such as a request for more input once the fed bytes are used up, end the loop.
        int status = mpg123_read(handle, out.data() + total, (out.size() - total) * 2, &done);
        total += done / 2;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT)
            break;
    }
    mpg123_delete(handle);
    return total;
}

template <typename Bare, typename Load>
void AgainstBare(benchmark::State& state, const Bytes& file, Bare bare, Load load)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration loaderTime{}, bareTime{};
    for (auto _ : state)
    {
        auto start = Clock::now();
        ByteStream stream(file);
        YAudioData audio;
        load(audio, stream);
        benchmark::DoNotOptimize(audio.GetChannel(0));
        // Read before audio goes out of scope, so the counter leaves out freeing the samples,
        // while the row's own time includes it.
        loaderTime += Clock::now() - start;
        // The bare decode runs with the benchmark's timer stopped. It shows up in the counter
        // alone: 30 ms for the loader over 20 ms for the decoder gives 1.5.
        state.PauseTiming();
        start = Clock::now();
        bare();
        bareTime += Clock::now() - start;
        state.ResumeTiming();
    }
    state.counters["bare"] = std::chrono::duration<double>(loaderTime).count() /
                             std::chrono::duration<double>(bareTime).count();
    // Counts encoded bytes, so this rate does not compare with that of the uncompressed files.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}

void BM_LoadFLAC(benchmark::State& state)
{
    BareFlac bare;
    bare.file = &FlacFile();
    for (auto& channel : bare.channels)
        channel.resize(Minute().size());
    AgainstBare(
        state, FlacFile(),
        [&]
        {
            // Both go back to zero for each decode. With the old position the read callback would
            // report the end at once, and with the old frame count the samples would land behind
            // those of the previous pass.
            bare.position = 0;
            bare.frames = 0;
            DecodeFlacBare(bare);
        },
        [](YAudioData& audio, YStream& stream) { audio.LoadFLAC(stream); });
}

void BM_LoadMPEG(benchmark::State& state)
{
    // The extra 8 * 1152 values are room for four more stereo MPEG frames, taken up by the delay
    // and padding that DecodeMp3Into keeps.
    std::vector<int16_t> out(Minute().size() + 8 * 1152);
    AgainstBare(
        state, Mp3File(), [&] { benchmark::DoNotOptimize(DecodeMp3Into(Mp3File(), out)); },
        [](YAudioData& audio, YStream& stream) { audio.LoadMPEG(stream); });
}
} // namespace

BENCHMARK(BM_LoadWAV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadYAF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFLAC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMPEG)->Unit(benchmark::kMillisecond);
