/*
 * Holds planar float audio and fills it from memory or files. A load by path opens a stream and
 * hands it to the format's reader, which can pass raw bytes to SetFromInterleaved for conversion
 * to float. Owned channels come from SetSize, and both it and Borrow call Clear before they
 * replace buffers, so that old memory is released while its pointers are still known. The channel
 * count outlives Clear, so a cleared object can report channels whose pointers are null; check the
 * length before reading samples.
 */
#include "dsp/audiofiles/YAudioData.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "dsp/audiofiles/YAudioSampleConversion.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YMemory.h"
#include "foundation/YStringCompare.h"
#include "foundation/YTranslate.h"
#include "services/YFile.h"
#include "services/YStdFileStream.h"
#include "vector/YVecArithmetic.h"
#include "vector/YVecConvert.h"
#include "vector/YVecMemory.h"

namespace
{
// The factors of the integer rules: the single-precision numbers nearest to
// 1/127, 1/32767 and 1/8388607; for 32 bits one unit in the last place above
// 2^-31 for one channel and the double nearest to 1/2147483647 for several.
constexpr float Factor8 = 0.007874016f;
constexpr float Factor16 = 3.0518509e-05f;
constexpr float Factor24 = 1.1920930e-07f;
constexpr float Factor32Mono = 4.6566134e-10f;
constexpr double Factor32 = 4.656613150633165e-10;

[[noreturn]] void ThrowInvalidSize()
{
    throw YException("Invalid audio data size.");
}

int32_t LoadLE16(const uint8_t* p) noexcept
{
    // The narrowing to int16_t extends the sign: bytes 00 80 give 0x8000, which becomes -32768.
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

int32_t LoadLE24(const uint8_t* p) noexcept
{
    // Three bytes never reach the int's sign bit, so the upper half of the range is moved down by
    // 2^24: FF FF FF is 16777215 and becomes -1.
    int32_t v = p[0] | p[1] << 8 | p[2] << 16;
    return v >= 0x800000 ? v - 0x1000000 : v;
}

int32_t LoadLE32(const uint8_t* p) noexcept
{
    uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                 static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return static_cast<int32_t>(v);
}

bool ExtensionIs(const YString& extension, const char* name, int32_t count)
{
    // A string holds either narrow literal text or wide text, and each form needs its own
    // comparison. The count caps the characters compared, which lets "aif" with 3 match "aiff" as
    // well.
    if (extension.IsLiteral())
        return YCompareNoCaseAnsiAnsi(extension.GetLiteral(), name, count) == 0;
    return YCompareNoCaseWideAnsi(extension.GetWide(), name, count) == 0;
}
} // namespace

YAudioData::YAudioData() = default;

YAudioData::~YAudioData()
{
    Clear();
}

void YAudioData::Clear() noexcept
{
    for (int32_t c = 0; c < MaxChannels; ++c)
    {
        if (!m_borrowed)
        {
            // A sample pointer from SetSize lies one float inside its block, so the block's
            // recorded start is what must be freed; the sample pointer is freed only where no
            // start was recorded.
            if (m_allocations[c] != nullptr)
                YFree(m_allocations[c]);
            else if (m_samples[c] != nullptr)
                YFree(m_samples[c]);
        }
        m_samples[c] = nullptr;
        m_allocations[c] = nullptr;
    }
    m_length = 0;
    m_allocatedLength = 0;
    m_reserved = 0;
    m_borrowed = false;
}

void YAudioData::SetSize(int32_t channels, int32_t length)
{
    if (channels > MaxChannels || length < 0 || length > MaxFrames)
        ThrowInvalidSize();
    if (channels == m_channels && length == m_length && m_reserved == 0)
        return;
    Clear();
    m_length = length;
    m_channels = channels;
    for (int32_t c = 0; c < channels; ++c)
    {
        // The sum is widened before the multiplication: MaxFrames + 2 is 2147483647 floats, or
        // 8589934588 bytes. For length 3 the block has 5 floats, with guards at 0 and 4 and
        // samples at 1 to 3.
        auto* buffer =
            static_cast<float*>(YAllocate((static_cast<uint64_t>(length) + 2) * sizeof(float)));
        buffer[0] = 0.0f;
        buffer[length + 1] = 0.0f;
        m_allocations[c] = buffer;
        m_samples[c] = buffer + 1;
    }
    m_allocatedLength = length;
}

void YAudioData::Create(int32_t channels, double sampleRate, int32_t length, bool clear)
{
    // The tolerance is so small that ordinary sample rates must be equal. A new rate alone
    // therefore also drops the old samples.
    bool reuse = channels == m_channels && std::fabs(sampleRate - m_sampleRate) < 1e-50 &&
                 length == m_length && m_reserved == 0;
    if (!reuse)
    {
        Clear();
        m_sampleRate = sampleRate;
        SetSize(channels, length);
    }
    if (clear && m_length > 0)
        for (int32_t c = 0; c < m_channels; ++c)
            YVecZero(m_samples[c], m_length);
}

YAudioData& YAudioData::operator=(const YAudioData& source)
{
    // Clear would free the very samples to be copied if source and target were one object.
    if (&source == this)
        return *this;
    Clear();
    m_header = 1;
    m_sampleRate = source.m_sampleRate;
    m_scale = source.m_scale;
    m_bitsPerSample = source.m_bitsPerSample;
    m_isFloat = source.m_isFloat;
    SetSize(source.m_channels, source.m_length);
    for (int32_t c = 0; c < m_channels; ++c)
        if (m_length > 0 && source.m_samples[c] != nullptr)
            std::memcpy(m_samples[c], source.m_samples[c],
                        static_cast<size_t>(m_length) * sizeof(float));
    return *this;
}

void YAudioData::Borrow(float* const* channels, int32_t channelCount, int32_t length,
                        double sampleRate)
{
    if (channelCount < 0 || channelCount > MaxChannels || length < 0 || length > MaxFrames)
        ThrowInvalidSize();
    // Clear must run before the flag is set, or it would take owned buffers for borrowed ones and
    // leak them. The caller must keep the new buffers alive as long as they are used here.
    Clear();
    for (int32_t c = 0; c < channelCount; ++c)
        m_samples[c] = channels[c];
    m_channels = channelCount;
    m_length = length;
    m_allocatedLength = length;
    m_sampleRate = sampleRate;
    m_borrowed = true;
}

// Only the samples, length and channel count change here; the rate and format fields are left to
// the caller. isFloat matters only at 32 bits.
void YAudioData::SetFromInterleaved(const uint8_t* bytes, int64_t byteCount, int32_t bitsPerSample,
                                    int32_t channels, bool isFloat)
{
    if (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 24 && bitsPerSample != 32)
        throw YException("Invalid source bitrate.");
    if (channels < 1 || channels > MaxChannels || byteCount < 0)
        ThrowInvalidSize();
    int32_t bytesPerSample = bitsPerSample / 8;
    // A trailing partial frame is dropped: 10 bytes of 16-bit stereo make 10 / 4 = 2 frames, and
    // the last 2 bytes are ignored.
    int64_t frames = byteCount / (static_cast<int64_t>(channels) * bytesPerSample);
    if (frames > MaxFrames)
        ThrowInvalidSize();
    SetSize(channels, static_cast<int32_t>(frames));
    int32_t length = m_length;
    if (length == 0)
        return;
    bool mono = channels == 1;
    if (bitsPerSample == 16 && mono)
    {
        YVecConvertInt16ToFloat(reinterpret_cast<const int16_t*>(bytes), m_samples[0], length);
        YVecMulConstInPlace(Factor16, m_samples[0], length);
        return;
    }
    if (bitsPerSample == 32 && !isFloat && mono)
    {
        YConvertInt32ToFloatScaled(m_samples[0], reinterpret_cast<const int32_t*>(bytes), length,
                                   Factor32Mono);
        return;
    }
    if (bitsPerSample == 32 && isFloat && mono)
    {
        YVecCopy(reinterpret_cast<const float*>(bytes), m_samples[0], length);
        return;
    }
    if (bitsPerSample == 32 && isFloat && channels == 2)
    {
        YDeinterleaveStereo32(reinterpret_cast<uint32_t*>(m_samples[0]),
                              reinterpret_cast<uint32_t*>(m_samples[1]),
                              reinterpret_cast<const uint32_t*>(bytes), 2 * length);
        return;
    }
    const uint8_t* p = bytes;
    for (int32_t f = 0; f < length; ++f)
    {
        for (int32_t c = 0; c < channels; ++c, p += bytesPerSample)
        {
            float value;
            switch (bitsPerSample)
            {
            case 8:
                // 128 is the silent level: byte 255 gives 127 / 127 = 1.0, while byte 0 gives -128
                // / 127, slightly below -1.0.
                value = static_cast<float>(static_cast<int32_t>(*p) - 128) * Factor8;
                break;
            case 16:
                value = static_cast<float>(LoadLE16(p)) * Factor16;
                break;
            case 24:
                value = static_cast<float>(LoadLE24(p)) * Factor24;
                break;
            default:
                // The memcpy reads the float without needing p to be aligned. Integers go through
                // double because a float's 24-bit significand would round the value before
                // scaling.
                if (isFloat)
                    std::memcpy(&value, p, sizeof value);
                else
                    value = static_cast<float>(static_cast<double>(LoadLE32(p)) * Factor32);
                break;
            }
            m_samples[c][f] = value;
        }
    }
}

template <typename Reader> void YAudioData::LoadFromPath(const YString& path, Reader reader)
{
    YStdFileStream file(path, YStdFileStream::OpenRead);
    (this->*reader)(file);
}

void YAudioData::LoadWAV(const YString& path)
{
    LoadFromPath(path, static_cast<void (YAudioData::*)(YStream&)>(&YAudioData::LoadWAV));
}

void YAudioData::LoadAIFF(const YString& path)
{
    LoadFromPath(path, static_cast<void (YAudioData::*)(YStream&)>(&YAudioData::LoadAIFF));
}

void YAudioData::LoadYAF(const YString& path)
{
    LoadFromPath(path, static_cast<void (YAudioData::*)(YStream&)>(&YAudioData::LoadYAF));
}

void YAudioData::LoadFLAC(const YString& path)
{
    LoadFromPath(path, static_cast<void (YAudioData::*)(YStream&)>(&YAudioData::LoadFLAC));
}

void YAudioData::LoadMPEG(const YString& path)
{
    LoadFromPath(path, static_cast<void (YAudioData::*)(YStream&)>(&YAudioData::LoadMPEG));
}

void YAudioData::LoadFromFile(const YString& path)
{
    using PathReader = void (YAudioData::*)(const YString&);
    YString extension = YFile::GetExtension(path);
    constexpr int32_t Whole = std::numeric_limits<int32_t>::max();
    PathReader reader = nullptr;
    if (ExtensionIs(extension, "mp3", Whole))
        reader = &YAudioData::LoadMPEG;
    else if (ExtensionIs(extension, "flac", Whole))
        reader = &YAudioData::LoadFLAC;
    else if (ExtensionIs(extension, "wav", Whole))
        reader = &YAudioData::LoadWAV;
    else if (ExtensionIs(extension, "aif", 3))
        reader = &YAudioData::LoadAIFF;
    else if (ExtensionIs(extension, "yaf", Whole))
        reader = &YAudioData::LoadYAF;
    // A known extension settles the reader: when it fails, its exception reaches the caller and no
    // other format is tried.
    if (reader != nullptr)
    {
        (this->*reader)(path);
    }
    else
    {
        static constexpr PathReader Fallback[] = {&YAudioData::LoadWAV, &YAudioData::LoadAIFF,
                                                  &YAudioData::LoadYAF, &YAudioData::LoadFLAC,
                                                  &YAudioData::LoadMPEG};
        bool loaded = false;
        for (PathReader attempt : Fallback)
        {
            // Each attempt opens the file anew. Only a YException moves the search on to the next
            // format; any other exception ends it.
            try
            {
                (this->*attempt)(path);
                loaded = true;
                break;
            }
            catch (const YException&)
            {
            }
        }
        if (!loaded)
            throw YException(YFormat(YTranslate("Unknown audio format {0}.")).Arg(path).ToString());
    }
    // A reader may succeed with no frames, which counts as loaded above and is turned down here.
    if (m_length < 1)
        throw YException("Empty audio file.");
}
