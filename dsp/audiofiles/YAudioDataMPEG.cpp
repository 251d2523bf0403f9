#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "dsp/audiofiles/YAudioData.h"
#include "dsp/audiofiles/YAudioFileInput.h"
#include "dsp/audiofiles/YBinFileStream.h"
#include "foundation/YStream.h"
#include "platform/mpeg/YMpegDecoder.h"
#include "platform/mpeg/YMpegFileWindow.h"
#include "platform/mpeg/YMpegSystemSplitter.h"

namespace
{
constexpr uint32_t PackHeaderId = 0x000001BA;
constexpr uint32_t RiffId = 0x52494646; // "RIFF"
constexpr uint32_t InfoId = 0x494E464F; // "INFO"
constexpr int32_t SyncScan = 1024;
// The frame sync is 11 bits: MPEG-2.5 streams (8 to 12 kHz) start with 0xFFE0
// to 0xFFE7, the others with 0xFFF0 and more.
constexpr uint8_t SyncSecondByte = 0xE0;
constexpr int32_t DecodePiece = 1 << 18;
// More decoded bytes than any MPEG audio stream makes of one byte.
constexpr int64_t MaxExpansion = 64;

uint32_t LoadBE32(const uint8_t* p) noexcept
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

uint32_t LoadLE32(const uint8_t* p) noexcept
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

[[noreturn]] void ThrowRiffError()
{
    YThrowInvalidFileContents("Invalid MPEG header in WAVe file.");
}

void ReadExact(YBinFile& source, uint8_t* bytes, int32_t count)
{
    if (source.Read(bytes, count) != count)
        ThrowRiffError();
}

// The RIFF chunks up to "data", whose body becomes the window the frames are
// decoded from. Chunks of odd length carry a pad byte, as in every RIFF file.
// The walk only moves forward: a chunk that reaches past the end of the stream
// ends it.
void OpenRiffData(YBinFileStream& adapter, int64_t& position, YMpegFileWindow& window)
{
    uint8_t header[12];
    position += adapter.Read(header, 12);
    for (;;)
    {
        uint8_t chunk[8];
        if (adapter.Read(chunk, 8) != 8)
            ThrowRiffError();
        position += 8;
        uint32_t length = LoadLE32(chunk + 4);
        if (length > 0x7FFFFFFF)
            ThrowRiffError();
        if (std::memcmp(chunk, "data", 4) == 0)
        {
            window.Open(adapter, position, length);
            return;
        }
        int64_t next = position + length + (length & 1);
        if (adapter.Seek(next) != next)
            ThrowRiffError();
        position = next;
    }
}
} // namespace

void YAudioData::LoadMPEG(YStream& stream)
{
    YBinFileStream adapter(stream);
    YMpegSystemSplitter splitter;
    YMpegFileWindow window;
    YBinFile* source = &adapter;
    int64_t position = stream.GetPosition();
    uint8_t start[4] = {};
    adapter.Peek(start, 4);
    uint32_t id = LoadBE32(start);
    if (id == PackHeaderId)
    {
        if (!splitter.Open(adapter, YMpegSystemSplitter::FirstAudioStream))
            YThrowInvalidFileContents("MPEG stream header error.");
        source = &splitter;
    }
    else if (id == RiffId)
    {
        OpenRiffData(adapter, position, window);
        source = &window;
    }
    else if (id == InfoId)
    {
        uint8_t fields[8];
        ReadExact(adapter, fields, 8);
        uint32_t length = LoadBE32(fields + 4);
        if (length > 0x7FFFFFFF)
            ThrowRiffError();
        adapter.Seek(position + 8 + length);
    }
    else if (std::memcmp(start, "ID3", 3) == 0)
    {
        // ID3v2: the size is synchsafe (7 bits per byte) and leaves out the
        // header and the footer.
        uint8_t tag[10] = {};
        adapter.Read(tag, 10);
        int64_t size =
            (tag[6] & 0x7F) << 21 | (tag[7] & 0x7F) << 14 | (tag[8] & 0x7F) << 7 | (tag[9] & 0x7F);
        if ((tag[5] & 0x10) != 0)
            size += 10;
        adapter.Seek(position + 10 + size);
    }
    else if (start[0] != 0xFF || start[1] < SyncSecondByte)
    {
        uint8_t bytes[SyncScan + 2];
        int32_t n = adapter.Peek(bytes, SyncScan + 2);
        int32_t skip = 0;
        while (
            skip < SyncScan && skip + 1 < n &&
            !(bytes[skip] == 0xFF && bytes[skip + 1] >= SyncSecondByte && bytes[skip + 1] != 0xFF))
            ++skip;
        if (skip + 1 >= n)
            skip = std::max(n, 0);
        adapter.Seek(position + std::min(skip, SyncScan));
    }
    YMpegStreamInfo info;
    if (YMpegDecoder::QueryHeader(*source, info) == 0)
        YThrowInvalidFileContents("Error initializing MPEG decoder.");
    YMpegDecoder decoder;
    int32_t frequency = 0;
    int32_t stereo = 0;
    if (decoder.Open(*source, frequency, stereo) != 0)
        YThrowInvalidFileContents("Error decompressing MPEG stream.");
    m_bitsPerSample = 16;
    m_sampleRate = frequency;
    // The whole stream is decoded, however long it is and whatever its bit rate:
    // the header's bit rate only sizes the first buffer, which grows as needed.
    int32_t channels = stereo != 0 ? 2 : 1;
    int64_t maxBytes = static_cast<int64_t>(MaxFrames) * 2 * channels;
    int64_t streamBytes = YRemainingAudioBytes(stream);
    int64_t estimate = streamBytes * 8 / info.bitRate * frequency * 2 * channels + 4 * DecodePiece;
    int64_t capacity = std::min({estimate, streamBytes * MaxExpansion + DecodePiece, maxBytes});
    std::unique_ptr<uint8_t[]> pcm(new uint8_t[static_cast<size_t>(capacity)]);
    int64_t size = 0;
    for (;;)
    {
        if (capacity - size < DecodePiece)
        {
            if (capacity >= maxBytes)
                YThrowInvalidFileContents("Error decompressing MPEG stream.");
            int64_t grown = std::min(capacity * 2, maxBytes + DecodePiece);
            std::unique_ptr<uint8_t[]> larger(new uint8_t[static_cast<size_t>(grown)]);
            std::memcpy(larger.get(), pcm.get(), static_cast<size_t>(size));
            pcm = std::move(larger);
            capacity = grown;
        }
        int32_t got = decoder.Read(pcm.get() + size, DecodePiece);
        size += got;
        if (size > maxBytes)
            YThrowInvalidFileContents("Error decompressing MPEG stream.");
        if (got < DecodePiece)
            break;
    }
    decoder.Close();
    SetFromInterleaved(pcm.get(), size, 16, channels, true);
}
