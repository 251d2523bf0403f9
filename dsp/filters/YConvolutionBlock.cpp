#include "dsp/filters/YConvolutionBlock.h"

#include <algorithm>

#include "vector/YVecMemory.h"

namespace
{

// Grows a queue to hold count values by pushing zeros from source (M of them) and then
// empties it; queues only grow, so the capacity stays.
template <int32_t M> void Grow(YArrayQueue<float>& queue, const float* zeros, int32_t count)
{
    queue.Empty();
    while (queue.Count() < count)
    {
        queue.Push(zeros, std::min(M, count - queue.Count()));
    }
    queue.Empty();
}

} // namespace

template <int32_t M> void YConvolutionBlock<M>::Reset(int32_t longestCall)
{
    YVecZero(overlap, M);
    // Between calls the two queues hold M samples; within a call of n either may reach M + n.
    const int32_t most = M + std::max(longestCall, int32_t{0});
    Grow<M>(input, overlap, most);
    Grow<M>(output, overlap, most);
    output.Push(overlap, M);
}

template struct YConvolutionBlock<512>;
template struct YConvolutionBlock<2048>;
