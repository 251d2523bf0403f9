#pragma once

// Helpers of the FFT kernel tests: a level's record made in plain memory, float buffers at a
// chosen offset from a 32-byte boundary with a fill around them, and the permutations and
// comparisons the kernel tests share.
#include "vector/fft/YFFTRealSpec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace yfft_test
{

// A level's record of the real order m + 1, whose tables serve the complex order m.
class LevelSpec
{
public:
    LevelSpec(int level, int m);
    const YFFTRealSpec* Spec() const { return spec_; }
    const float* Twiddles() const { return spec_->butterflyTable; }
    const int32_t* BitReverse() const { return spec_->bitReverseTable; }

private:
    std::vector<uint8_t> block_;
    std::vector<uint8_t> init_;
    YFFTRealSpec* spec_ = nullptr;
};

// count floats at the given byte offset from a 32-byte boundary; the bytes around them keep the
// fill, and so do the buffer's own bytes until written.
class Floats
{
public:
    Floats(int64_t count, unsigned offset, uint8_t fill = 0xA5);
    float* Data() { return data_; }
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(data_); }
    void Assign(const std::vector<float>& values);
    std::vector<float> Values() const { return std::vector<float>(data_, data_ + count_); }

    // Whether every byte before the buffer and from byte `from` of it on still holds the fill.
    testing::AssertionResult UntouchedFrom(size_t from) const;

private:
    std::vector<uint8_t> storage_;
    uint8_t fill_;
    float* data_;
    int64_t count_;
};

// The 2^m interleaved points of x in bit-reversed order.
std::vector<float> BitReversed(const std::vector<float>& x, int m);

// x with every imaginary part negated.
std::vector<float> Conjugated(std::vector<float> x);

// Interleaved points from blocks of `width` real parts followed by their imaginary parts.
std::vector<float> Interleaved(const std::vector<float>& blocks, int width);

testing::AssertionResult SameBits(const std::vector<float>& a, const std::vector<float>& b);

} // namespace yfft_test
