/*
 * Steps one process-wide linear congruential state; from state 0 the first draw is 38.
 */
#include "plugin/YPluginRandom.h"

#include "plugin/YPluginRandomState.h"

uint32_t YPluginRandomDraw()
{
    uint32_t& x = YPluginRandomState();
    x = x * 214013u + 2531011u;
    return x >> 16;
}

uint32_t& YPluginRandomState()
{
    static uint32_t state = 0;
    return state;
}
