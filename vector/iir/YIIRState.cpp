/*
 * Adding 31, then clearing five bits, leaves aligned addresses unchanged.
 */
#include "vector/iir/YIIRState.h"

#include <cstdint>

void* YAlignUp32(void* address)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    return reinterpret_cast<void*>((a + 31) & ~uintptr_t(31));
}
