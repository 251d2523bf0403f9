#pragma once

#include <cstdint>

#include "foundation/YArrayQueue.h"

// One signal path's state of an FFT overlap-add convolution in blocks of M samples: the
// input waiting for a full block, the filtered output, and the second half of the last
// block's result. The two queues always hold M samples together between calls, so a call
// finds as many output samples as it brings input: the path delays by M samples plus the
// filter's own delay.
template <int32_t M> struct YConvolutionBlock
{
    static constexpr int32_t BlockLength = M;

    YArrayQueue<float> input;
    YArrayQueue<float> output;
    alignas(32) float overlap[M];

    YConvolutionBlock() { Reset(0); }
    YConvolutionBlock(const YConvolutionBlock&) = delete;
    YConvolutionBlock& operator=(const YConvolutionBlock&) = delete;

    // Restarts the path: no input, M zeros of output, a zero overlap. Set-up code: the
    // queues are grown for calls of up to longestCall samples, so that such calls do not
    // allocate.
    void Reset(int32_t longestCall);
};

extern template struct YConvolutionBlock<512>;
extern template struct YConvolutionBlock<2048>;
