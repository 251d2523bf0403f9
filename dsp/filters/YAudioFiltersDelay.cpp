#include "dsp/filters/YAudioFiltersDelay.h"

#include <algorithm>

#include "dsp/filters/YResampleLinear.h"
#include "vector/YVecMemory.h"

namespace YAudioFilters
{

bool Delay<float>::SetLength(int32_t length)
{
    const int32_t n = std::max(length, int32_t{1});
    const int32_t old = m_ring.Length();
    if (old == n)
    {
        return false;
    }
    m_ring.Linearize(n);
    if (old == 0)
    {
        // A new delay line starts as zeros; a set one is stretched or squeezed.
        YVecZero(m_ring.Buffer(), n);
    }
    YVecResampleLinearInPlace(m_ring.Buffer(), old, n);
    if (n < old && n >= ShrinkLength)
    {
        m_ring.Fit(n);
    }
    m_ring.SetLength(n);
    return true;
}

} // namespace YAudioFilters
