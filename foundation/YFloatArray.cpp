#include "foundation/YFloatArray.h"

// Plain loops: on x86-64 the compiler turns them into SSE code with the same
// results element by element.

void YMultiplyFloatsInPlace(float* values, int64_t count, float factor)
{
    auto n = static_cast<int32_t>(count);
    for (int32_t i = 0; i < n; ++i)
        values[i] *= factor;
}

void YClampFloatsInPlace(float* values, int64_t count, float low, float high)
{
    auto n = static_cast<int32_t>(count);
    for (int32_t i = 0; i < n; ++i)
    {
        float y = values[i] > high ? high : values[i];
        values[i] = low > y ? low : y;
    }
}
