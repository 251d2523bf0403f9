#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YString.h"
#include "services/YMemoryStream.h"

class YAudioData;

// Files of every supported format, made in the test by independent writers
// (libsndfile, libFLAC's encoder, LAME) or byte by byte from the published
// layouts, and the references they are checked against.
namespace audiotest
{
using Bytes = std::vector<uint8_t>;

// Little- and big-endian byte building.
struct ByteWriter
{
    Bytes bytes;

    ByteWriter& Text(const char* text);
    ByteWriter& U8(uint32_t value);
    ByteWriter& LE16(uint32_t value);
    ByteWriter& LE32(uint32_t value);
    ByteWriter& BE16(uint32_t value);
    ByteWriter& BE32(uint32_t value);
    ByteWriter& Append(const Bytes& more);
    ByteWriter& Fill(size_t count, uint8_t value);
};

// A stream that reads the bytes in place.
class ByteStream : public YMemoryStream
{
public:
    explicit ByteStream(const Bytes& bytes);

private:
    Bytes m_bytes;
};

// Interleaved integer samples of a sine per channel (a different frequency on
// each channel), full scale for the depth.
std::vector<int32_t> SineSamples(int32_t frames, int32_t channels, int32_t bits, double rate);

// The values of a depth moved to the top bits, as libsndfile's int32 samples
// carry them.
std::vector<int32_t> ToTopBits(const std::vector<int32_t>& values, int32_t bits);

// libsndfile's output for interleaved int32 samples (the top bits count, as
// libsndfile takes them) in the given major and minor format.
Bytes WriteWithSndfile(int format, int32_t channels, int32_t rate,
                       const std::vector<int32_t>& samples);
// The same for float samples.
Bytes WriteFloatsWithSndfile(int format, int32_t channels, int32_t rate,
                             const std::vector<float>& samples);

// libFLAC's encoder: samples hold values of the given depth; a block size of 0
// leaves the encoder's own.
Bytes EncodeFlac(const std::vector<int32_t>& samples, int32_t channels, int32_t bits, int32_t rate,
                 uint32_t blockSize = 0);

// LAME: interleaved 16-bit samples at a constant bit rate (kbit/s), a variable
// one, or in free format at that rate.
enum class Mp3Rate
{
    Constant,
    Variable,
    FreeFormat,
};
Bytes EncodeMp3(const std::vector<int16_t>& samples, int32_t channels, int32_t rate, int32_t kbps,
                Mp3Rate mode = Mp3Rate::Constant);
// A sine of the given length as 16-bit samples.
std::vector<int16_t> Sine16(int32_t frames, int32_t channels, double rate);

// The bare libmpg123 decode of the bytes (feed mode, 16-bit output at the
// stream's own rate and channels, no gapless trimming).
struct DecodedMp3
{
    std::vector<int16_t> samples;
    int32_t rate = 0;
    int32_t channels = 0;
};
DecodedMp3 DecodeMp3Bare(const Bytes& bytes);

std::string Utf8(const YString& text);

// The message and code of the YException the call throws; "no exception" and
// -1 when it returns.
struct Failure
{
    std::string message;
    int32_t code = -1;
};
template <typename Call> Failure FailureOf(Call call)
{
    try
    {
        call();
    }
    catch (const YException& e)
    {
        return {Utf8(e.GetMessage()), e.GetCode()};
    }
    return {"no exception", -1};
}

} // namespace audiotest
