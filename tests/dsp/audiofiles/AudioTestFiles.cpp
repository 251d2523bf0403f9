/*
 * Produces the byte images and reference signals for the audio file tests. Headers can be put
 * together by hand through a chained byte writer, while whole files come from libsndfile, libFLAC
 * and LAME, each writing into memory. SineSamples gives integers at the depth of the file; they go
 * to the FLAC encoder as they are, but must pass through ToTopBits before libsndfile takes them as
 * ints. For MP3, which is lossy, mpg123 decodes the bytes again to give the samples to compare
 * with.
 */
#include "tests/dsp/audiofiles/AudioTestFiles.h"

#include <FLAC/stream_encoder.h>
#include <lame/lame.h>
#include <mpg123.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "tests/foundation/TestStrings.h"

namespace audiotest
{
// Appends the characters without the terminating zero, as chunk tags need.
ByteWriter& ByteWriter::Text(const char* text)
{
    bytes.insert(bytes.end(), text, text + std::strlen(text));
    return *this;
}

// Keeps the low 8 bits, which lets the wider writers pass shifted values without masking them.
ByteWriter& ByteWriter::U8(uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    return *this;
}

ByteWriter& ByteWriter::LE16(uint32_t value)
{
    return U8(value).U8(value >> 8);
}

// Low half first, each half low byte first: 0x12345678 becomes 78 56 34 12.
ByteWriter& ByteWriter::LE32(uint32_t value)
{
    return LE16(value).LE16(value >> 16);
}

ByteWriter& ByteWriter::BE16(uint32_t value)
{
    return U8(value >> 8).U8(value);
}

// High half first: 0x12345678 becomes 12 34 56 78.
ByteWriter& ByteWriter::BE32(uint32_t value)
{
    return BE16(value >> 16).BE16(value);
}

ByteWriter& ByteWriter::Append(const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
}

ByteWriter& ByteWriter::Fill(size_t count, uint8_t value)
{
    bytes.insert(bytes.end(), count, value);
    return *this;
}

ByteStream::ByteStream(const Bytes& bytes) : m_bytes(bytes)
{
    Attach(m_bytes.data(), static_cast<int32_t>(m_bytes.size()));
}

// Returns interleaved samples, with a pitch and phase of its own for each channel so that swapped
// channels show: 220 Hz for the first, 457 Hz for the second.
std::vector<int32_t> SineSamples(int32_t frames, int32_t channels, int32_t bits, double rate)
{
    std::vector<int32_t> samples(static_cast<size_t>(frames) * channels);
    // The largest positive value of the depth, 32767 for 16 bits; the sine itself reaches 0.9 of
    // it.
    double full = std::ldexp(1.0, bits - 1) - 1.0;
    for (int32_t f = 0; f < frames; ++f)
        for (int32_t c = 0; c < channels; ++c)
        {
            double hz = 220.0 * (c + 1) + 17.0 * c;
            double phase = 2.0 * M_PI * hz * f / rate;
            samples[static_cast<size_t>(f) * channels + c] =
                static_cast<int32_t>(std::lround(full * 0.9 * std::sin(phase + 0.3 * c)));
        }
    // The extremes of the depth appear too.
    if (frames >= 2)
    {
        // The first channel starts with the lowest value and then the highest, -32768 and 32767
        // for 16 bits. Index channels is the first channel of the second frame.
        samples[0] = static_cast<int32_t>(-std::ldexp(1.0, bits - 1));
        samples[static_cast<size_t>(channels)] = static_cast<int32_t>(full);
    }
    return samples;
}

std::vector<int32_t> ToTopBits(const std::vector<int32_t>& values, int32_t bits)
{
    std::vector<int32_t> out(values.size());
    // Moves the sample to the top of the 32 bits: at 16 bits, 1 becomes 65536 and -1 becomes
    // -65536. The shift is done unsigned so that the sign bits just drop out, and bits must be
    // from 1 to 32.
    for (size_t i = 0; i < values.size(); ++i)
        out[i] = static_cast<int32_t>(static_cast<uint32_t>(values[i]) << (32 - bits));
    return out;
}

namespace
{
// A file in memory for libsndfile; the callbacks get it back through their user pointer.
struct VirtualFile
{
    Bytes data;
    sf_count_t position = 0;
};

VirtualFile& File(void* user)
{
    return *static_cast<VirtualFile*>(user);
}

// The callbacks capture nothing, which lets them convert to the plain function pointers of the C
// interface; all state is in the VirtualFile.
SF_VIRTUAL_IO VirtualIo()
{
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) -> sf_count_t
    { return static_cast<sf_count_t>(File(user).data.size()); };
    io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t
    {
        VirtualFile& file = File(user);
        sf_count_t base = whence == SEEK_SET   ? 0
                          : whence == SEEK_CUR ? file.position
                                               : static_cast<sf_count_t>(file.data.size());
        // The position may go past the end: a read there gives nothing, and a write fills the gap
        // with zeros.
        file.position = base + offset;
        return file.position;
    };
    io.read = [](void* buffer, sf_count_t count, void* user) -> sf_count_t
    {
        VirtualFile& file = File(user);
        // Limits the count to what is left and never below zero: with 10 bytes and position 12,
        // the remainder of -2 becomes 0.
        sf_count_t n = std::max<sf_count_t>(
            0,
            std::min<sf_count_t>(count, static_cast<sf_count_t>(file.data.size()) - file.position));
        if (n > 0)
            std::memcpy(buffer, file.data.data() + file.position, static_cast<size_t>(n));
        file.position += n;
        return n;
    };
    io.write = [](const void* buffer, sf_count_t count, void* user) -> sf_count_t
    {
        VirtualFile& file = File(user);
        // Grows the data only when the write goes beyond it, so that a header rewritten at the
        // start leaves the samples behind it in place.
        if (file.data.size() < static_cast<size_t>(file.position + count))
            file.data.resize(static_cast<size_t>(file.position + count));
        std::memcpy(file.data.data() + file.position, buffer, static_cast<size_t>(count));
        file.position += count;
        return count;
    };
    io.tell = [](void* user) -> sf_count_t { return File(user).position; };
    return io;
}

// Opens a file in memory, lets write fill it and returns its bytes.
template <typename Write>
Bytes WriteSndfile(int format, int32_t channels, int32_t rate, Write write)
{
    VirtualFile file;
    SF_VIRTUAL_IO io = VirtualIo();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (sf == nullptr)
        throw std::runtime_error(std::string("libsndfile: ") + sf_strerror(nullptr));
    write(sf);
    // Closing completes the header and flushes what is buffered, so the data may be taken only
    // afterwards.
    sf_close(sf);
    return file.data;
}
} // namespace

// libsndfile reads ints as full 32-bit scale, so samples of a smaller depth must already be in the
// top bits. The count is in single samples, not frames.
Bytes WriteWithSndfile(int format, int32_t channels, int32_t rate,
                       const std::vector<int32_t>& samples)
{
    return WriteSndfile(
        format, channels, rate,
        [&](SNDFILE* sf)
        { sf_write_int(sf, samples.data(), static_cast<sf_count_t>(samples.size())); });
}

Bytes WriteFloatsWithSndfile(int format, int32_t channels, int32_t rate,
                             const std::vector<float>& samples)
{
    return WriteSndfile(
        format, channels, rate,
        [&](SNDFILE* sf)
        { sf_write_float(sf, samples.data(), static_cast<sf_count_t>(samples.size())); });
}

Bytes EncodeFlac(const std::vector<int32_t>& samples, int32_t channels, int32_t bits, int32_t rate,
                 uint32_t blockSize)
{
    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels(encoder, static_cast<uint32_t>(channels));
    FLAC__stream_encoder_set_bits_per_sample(encoder, static_cast<uint32_t>(bits));
    FLAC__stream_encoder_set_sample_rate(encoder, static_cast<uint32_t>(rate));
    // Outside the streamable subset the encoder accepts more block sizes and formats.
    FLAC__stream_encoder_set_streamable_subset(encoder, false);
    FLAC__stream_encoder_set_compression_level(encoder, 5);
    // A size of 0 leaves the choice to the library.
    if (blockSize != 0)
        FLAC__stream_encoder_set_blocksize(encoder, blockSize);
    // Counted per channel, so 2000 samples in 2 channels make 1000. No seek callback is given
    // below, so the header cannot be rewritten at the end and keeps this number as its total.
    FLAC__stream_encoder_set_total_samples_estimate(encoder,
                                                    samples.size() / static_cast<size_t>(channels));
    Bytes bytes;
    auto write = [](const FLAC__StreamEncoder*, const FLAC__byte buffer[], size_t count, uint32_t,
                    uint32_t, void* client)
    {
        auto& out = *static_cast<Bytes*>(client);
        out.insert(out.end(), buffer, buffer + count);
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    };
    if (FLAC__stream_encoder_init_stream(encoder, write, nullptr, nullptr, nullptr, &bytes) !=
        FLAC__STREAM_ENCODER_INIT_STATUS_OK)
        throw std::runtime_error("libFLAC encoder init failed");
    FLAC__stream_encoder_process_interleaved(
        encoder, samples.data(),
        static_cast<uint32_t>(samples.size() / static_cast<size_t>(channels)));
    // Finishing encodes the last, partly filled block through the write callback, so it must come
    // before the bytes are returned.
    FLAC__stream_encoder_finish(encoder);
    FLAC__stream_encoder_delete(encoder);
    return bytes;
}

// Narrowing loses nothing, since samples made for 16 bits stay within -32768 and 32767.
std::vector<int16_t> Sine16(int32_t frames, int32_t channels, double rate)
{
    std::vector<int32_t> wide = SineSamples(frames, channels, 16, rate);
    return std::vector<int16_t>(wide.begin(), wide.end());
}

Bytes EncodeMp3(const std::vector<int16_t>& samples, int32_t channels, int32_t rate, int32_t kbps,
                Mp3Rate mode)
{
    lame_t lame = lame_init();
    lame_set_num_channels(lame, channels);
    lame_set_in_samplerate(lame, rate);
    // With the output rate set to the input rate, LAME does not resample to one it finds fitter
    // for the bit rate.
    lame_set_out_samplerate(lame, rate);
    lame_set_brate(lame, kbps);
    if (mode == Mp3Rate::Variable)
    {
        lame_set_VBR(lame, vbr_default);
        lame_set_VBR_quality(lame, 4.0f);
    }
    if (mode == Mp3Rate::FreeFormat)
        lame_set_free_format(lame, 1);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_quality(lame, 7);
    // Without the tag frame the stream holds audio frames only.
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0)
        throw std::runtime_error("LAME init failed");
    int frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    // The worst case LAME names for its output, 1.25 bytes per frame plus 7200: 1000 frames get
    // 8450 bytes.
    Bytes bytes(static_cast<size_t>(frames) * 5 / 4 + 7200);
    int n;
    if (channels == 1)
        n = lame_encode_buffer(lame, samples.data(), samples.data(), frames, bytes.data(),
                               static_cast<int>(bytes.size()));
    else
        n = lame_encode_buffer_interleaved(lame, const_cast<short*>(samples.data()), frames,
                                           bytes.data(), static_cast<int>(bytes.size()));
    if (n < 0)
        throw std::runtime_error("LAME encoding failed");
    // The encoder still holds samples; they go right behind the first n bytes, and the size passed
    // is what remains of the buffer.
    int tail = lame_encode_flush(lame, bytes.data() + n, static_cast<int>(bytes.size()) - n);
    lame_close(lame);
    bytes.resize(static_cast<size_t>(n + std::max(tail, 0)));
    return bytes;
}

DecodedMp3 DecodeMp3Bare(const Bytes& bytes)
{
    DecodedMp3 result;
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Without gapless handling the decoder keeps the encoder's delay and padding, so the samples
    // are those of the bare frames.
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    // All formats are cleared, then just 16-bit output is allowed at each rate, so the bytes read
    // below are always int16_t values.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    mpg123_open_feed(handle);
    mpg123_feed(handle, bytes.data(), bytes.size());
    std::vector<int16_t> piece(65536);
    for (;;)
    {
        size_t done = 0;
        int status = mpg123_read(handle, piece.data(), piece.size() * 2, &done);
        // The count is in bytes, hence the halving. Samples are stored before the status is looked
        // at, because the last read can deliver some while asking for more input.
        result.samples.insert(result.samples.end(), piece.begin(),
                              piece.begin() + static_cast<ptrdiff_t>(done / 2));
        // Announces the rate and channels, and comes before the first samples; decoding then goes
        // on.
        if (status == MPG123_NEW_FORMAT)
        {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle, &rate, &channels, &encoding);
            result.rate = static_cast<int32_t>(rate);
            result.channels = channels;
            continue;
        }
        // Any other status ends the loop; since the whole stream was fed at once, a request for
        // more input means the end.
        if (status != MPG123_OK)
            break;
    }
    mpg123_delete(handle);
    return result;
}

std::string Utf8(const YString& text)
{
    return Ascii(text);
}
} // namespace audiotest
