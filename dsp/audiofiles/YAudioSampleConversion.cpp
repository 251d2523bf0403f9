/*
 * Stateless helpers that turn stored sample data and header numbers into native values, working
 * only on buffers the caller provides.
 */
#include "dsp/audiofiles/YAudioSampleConversion.h"

#include <cmath>
#include <limits>
#include <utility>

#include "vector/YVecArithmetic.h"
#include "vector/YVecConvert.h"

void YConvertInt32ToFloatScaled(float* dst, const int32_t* src, int32_t len, float scale)
{
    YVecConvertInt32ToFloat(src, dst, len);
    YVecMulConstInPlace(scale, dst, len);
}

void YDeinterleaveStereo32(uint32_t* left, uint32_t* right, const uint32_t* src, int32_t count)
{
    // count is in values, not frames: 1024 values give 512 per side, and an odd last value is
    // dropped.
    for (int32_t i = 0; i < count / 2; ++i)
    {
        left[i] = src[2 * i];
        right[i] = src[2 * i + 1];
    }
}

void YSwapSampleBytes(uint8_t* bytes, int64_t byteCount, int32_t bytesPerSample)
{
    if (bytesPerSample < 2 || bytesPerSample > 4)
        return;
    int64_t samples = byteCount / bytesPerSample;
    for (int64_t i = 0; i < samples; ++i)
    {
        uint8_t* p = bytes + i * bytesPerSample;
        // Swapping the outer bytes completes 2 and 3 byte samples, since the middle byte of three
        // stays put.
        std::swap(p[0], p[bytesPerSample - 1]);
        if (bytesPerSample == 4)
            std::swap(p[1], p[2]);
    }
}

double YExtendedToDouble(const uint8_t* b)
{
    int32_t exponent = (b[0] & 0x7F) << 8 | b[1];
    uint32_t high = static_cast<uint32_t>(b[2]) << 24 | static_cast<uint32_t>(b[3]) << 16 |
                    static_cast<uint32_t>(b[4]) << 8 | b[5];
    uint32_t low = static_cast<uint32_t>(b[6]) << 24 | static_cast<uint32_t>(b[7]) << 16 |
                   static_cast<uint32_t>(b[8]) << 8 | b[9];
    // The bias is 16383 and the mantissa has 63 fraction bits, so the halves are scaled by 16383 +
    // 31 and 16383 + 63. For 44100 the exponent is 16398 and high is 0xAC440000; times 2^-16 that
    // gives 44100.
    double value;
    if (exponent == 0 && high == 0 && low == 0)
        value = 0.0;
    else if (exponent == 0x7FFF)
        value = std::numeric_limits<double>::infinity();
    else
        value = std::ldexp(static_cast<double>(high), exponent - 16414) +
                std::ldexp(static_cast<double>(low), exponent - 16446);
    return (b[0] & 0x80) != 0 ? -value : value;
}
