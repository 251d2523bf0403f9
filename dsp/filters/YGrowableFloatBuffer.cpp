/*
 * Manages one heap array of floats whose capacity grows on demand, can be fitted to a count and is
 * released with the object.
 */
#include "dsp/filters/YGrowableFloatBuffer.h"

#include "foundation/YException.h"
#include "foundation/YList.h"
#include "foundation/YMemory.h"
#include "foundation/YTranslate.h"

YGrowableFloatBuffer::~YGrowableFloatBuffer()
{
    if (m_buffer != nullptr)
    {
        YFree(m_buffer);
    }
}

void YGrowableFloatBuffer::Grow(int32_t count)
{
    // Powers of two above 2^30 have no signed 32-bit capacity.
    if (count > (1 << 30))
    {
        throw YException(YTranslate("Out of memory."));
    }
    Reallocate(YListCapacityFor(count));
}

void YGrowableFloatBuffer::Fit(int32_t count)
{
    const int32_t capacity = YListCapacityFor(count > 1 ? count : 1);
    if (capacity != m_capacity)
    {
        Reallocate(capacity);
    }
}

void YGrowableFloatBuffer::Reallocate(int32_t capacity)
{
    // The size is formed in 64 bits because 2^30 floats take 2^32 bytes. The capacity is stored
    // after the call, so it keeps its old value if YReallocate throws.
    m_buffer =
        static_cast<float*>(YReallocate(m_buffer, static_cast<uint64_t>(capacity) * sizeof(float)));
    m_capacity = capacity;
}
