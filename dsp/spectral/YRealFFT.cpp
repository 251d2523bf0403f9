#include "dsp/spectral/YRealFFT.h"

#include "dsp/YVecStatusCheck.h"
#include "vector/YVecAlignedMemory.h"
#include "vector/YVecScaleMix.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <mutex>

namespace
{

// The flag of the record: 2 divides the inverse by n; 8 leaves both directions unscaled.
int ScalingFlag(bool scaledInverse)
{
    return scaledInverse ? 2 : 8;
}

struct SpecRelease
{
    void operator()(YFFTRealSpec* spec) const noexcept { YFFTRealFree(spec); }
};

// The record of 2^order points for the processor level the transforms run at, made by the first
// call for its kind and kept until the library is unloaded (objects never free a shared record,
// so the order of static destruction does not matter to them). Set-up code: throws as
// YCheckVecStatus.
YFFTRealSpec* SharedSpec(int32_t order, bool scaledInverse)
{
    constexpr int32_t Orders = std::countr_zero(static_cast<uint32_t>(YRealFFT::SharedSizeLimit));
    static std::mutex lock;
    static std::unique_ptr<YFFTRealSpec, SpecRelease> specs[YVecLevelCount][2][Orders + 1];
    const std::lock_guard<std::mutex> guard(lock);
    auto& spec =
        specs[std::clamp<int32_t>(YVecLevel, 0, YVecLevelCount - 1)][scaledInverse ? 1 : 0][order];
    if (spec == nullptr)
    {
        YFFTRealSpec* made = nullptr;
        YCheckVecStatus(YFFTRealInitAlloc(&made, order, ScalingFlag(scaledInverse), 1));
        spec.reset(made);
    }
    return spec.get();
}

} // namespace

YRealFFT::~YRealFFT()
{
    Free();
}

void YRealFFT::Free()
{
    if (spec != nullptr && ownsSpec)
    {
        YFFTRealFree(spec);
    }
    spec = nullptr;
    ownsSpec = false;
    YVecAlignedFree(work);
    work = nullptr;
    size = 0;
}

void YRealFFT::Setup(int32_t n)
{
    if (n == size && spec != nullptr)
    {
        return;
    }
    Free();
    if (n < 1 || (n & (n - 1)) != 0)
    {
        YCheckVecStatus(YVecErrBadFFTOrder);
    }
    int32_t newOrder = 0;
    while ((int32_t{1} << newOrder) < n)
    {
        ++newOrder;
    }
    if (n <= SharedSizeLimit)
    {
        spec = SharedSpec(newOrder, scaledInverse);
    }
    else
    {
        YCheckVecStatus(YFFTRealInitAlloc(&spec, newOrder, ScalingFlag(scaledInverse), 1));
        ownsSpec = true;
    }
    int bytes = 0;
    const YVecStatus status = YFFTRealGetBufferSize(spec, &bytes);
    // At least one aligned block, so that a transform is never handed null and allocates.
    work = status < 0 ? nullptr : static_cast<uint8_t*>(YVecAlignedAlloc(std::max(bytes, 32)));
    if (work == nullptr)
    {
        Free();
        YCheckVecStatus(status < 0 ? status : YVecErrNoMemory);
    }
    order = newOrder;
    size = n;
}

void YRealFFT::Forward(float* data) const
{
    if (size > 0)
    {
        YFFTRealForward(data, spec, work);
    }
}

void YRealFFT::ForwardWindowed(const float* src, const float* window, float* dst,
                               const float* factors, float offset) const
{
    if (size > 0)
    {
        YFFTRealForwardWindowed(src, window, dst, factors, offset, spec, work);
    }
}

void YRealFFT::InverseAdd(float* spectrum, const float* factors, float offset,
                          float* accumulator) const
{
    if (size > 0)
    {
        YFFTRealInverseAdd(spectrum, factors, offset, factor, accumulator, spec, work);
    }
}

void YRealFFT::InverseScaled(float* data) const
{
    if (size < 1)
    {
        return;
    }
    YFFTRealInverse(data, spec, work);
    if (std::abs(factor - 1.0f) >= 1e-20f)
    {
        YVecScaleInPlace(factor, data, size);
    }
}
