#pragma once

// Helpers of the FFT kernel tests: a level's record made in plain memory, and the permutations
// and comparisons the kernel tests share (guarded buffers come from the vector test harness).
#include "vector/fft/YFFTRealSpec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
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

// 2^m complex points, point p holding its index as (p, -p), so that a permutation shows directly.
std::vector<float> Numbered(int points);

// Whether the 2^m numbered points at data stand in bit-reversed order.
testing::AssertionResult IsBitReversed(const float* data, int m);

// The 2^m interleaved points of x in bit-reversed order.
std::vector<float> BitReversed(const std::vector<float>& x, int m);

// x with every imaginary part negated.
std::vector<float> Conjugated(std::vector<float> x);

// Interleaved points from blocks of `width` real parts followed by their imaginary parts.
std::vector<float> Interleaved(const std::vector<float>& blocks, int width);

testing::AssertionResult SameBits(const std::vector<float>& a, const std::vector<float>& b);

// Exact spectra of a complex transform of 2^m points: an impulse at point 0 gives its value in
// every bin, a constant N times it in bin 0 and +0.0 in both parts of every other bin (the
// inverse too, where a conjugated forward would leave -0.0), and an impulse at point 1 turns by
// e^(-+2 pi i k / N) in bin k (the sign of the direction). Returns the transform of that impulse.
using ComplexTransform = std::function<std::vector<float>(const std::vector<float>&)>;
std::vector<float> CheckExactComplexSpectra(int m, bool inverse, const ComplexTransform& transform);

} // namespace yfft_test
