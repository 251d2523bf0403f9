#pragma once

#include <cstdint>

// dst = src converted to float, then times scale.
void YConvertInt32ToFloatScaled(float* dst, const int32_t* src, int32_t len, float scale);
// Splits count interleaved 32-bit values into two channels, bit for bit.
void YDeinterleaveStereo32(uint32_t* left, uint32_t* right, const uint32_t* src, int32_t count);
// Reverses the byte order of every whole sample of 2, 3 or 4 bytes in place;
// other sizes leave the bytes as they are.
void YSwapSampleBytes(uint8_t* bytes, int64_t byteCount, int32_t bytesPerSample);
// The value of an 80-bit IEEE extended number (big-endian, as AIFF stores its
// sample rate) in double precision; infinity for the exponent 0x7FFF.
double YExtendedToDouble(const uint8_t* bytes);
