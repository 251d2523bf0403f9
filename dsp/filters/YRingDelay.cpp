/*
 * Changes the delay length while keeping the newest samples, by shifting them within the
 * linearized ring.
 */
#include "dsp/filters/YRingDelay.h"

#include <algorithm>

#include "foundation/YMemory.h"
#include "vector/YVecMemory.h"

void YRingDelay::SetLength(int32_t length)
{
    const int32_t n = std::max(length, int32_t{0});
    const int32_t old = m_ring.Length();
    if (n == old)
    {
        return;
    }
    // Needs the old length, so the new one is set last. Growing 3 to 5 turns a b c into 0 0 a b c.
    m_ring.Linearize(n);
    float* buffer = m_ring.Buffer();
    if (n > old)
    {
        // The pages of a longer delay in one request rather than a fault each.
        YPopulatePages(buffer, static_cast<uint64_t>(n) * sizeof(float));
        YVecMove(buffer, buffer + (n - old), old);
        YVecZero(buffer, n - old);
    }
    else
    {
        YVecMove(buffer + (old - n), buffer, n);
    }
    m_ring.SetLength(n);
}

void YRingDelay::Clear()
{
    YVecZero(m_ring.Buffer(), m_ring.Length());
}
