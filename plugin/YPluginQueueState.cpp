/*
 * Starts and resets the shared queue state; ClearQueues compares count with limit before it zeroes
 * count, so that order matters.
 */
#include "plugin/YPluginQueueState.h"

YPluginQueueState::YPluginQueueState()
{
    ClearQueues();
    ResetFactors();
}

void YPluginQueueState::ClearQueues() noexcept
{
    for (Queue& queue : queues)
    {
        if (queue.count < queue.limit)
            queue.state = 0;
        queue.count = 0;
        queue.current = queue.start;
    }
}

void YPluginQueueState::ResetFactors() noexcept
{
    for (double& factor : factors)
        factor = 1.0;
}
