/*
 * Holds the lane level YRowLanes reads and lets a scope replace it, so nested scopes must end in
 * reverse order.
 */
#include "gui/kernels/YBlendRows.h"

#include <algorithm>

std::atomic<int32_t> YBlendRowsDetail::chosenLevel{YBlendRowsDetail::Library};

YRowLanesAtLevel::YRowLanesAtLevel(int32_t level) noexcept
    : m_saved(YBlendRowsDetail::chosenLevel.load())
{
    YBlendRowsDetail::chosenLevel.store(std::clamp<int32_t>(level, -1, YVecLevel));
}

YRowLanesAtLevel::~YRowLanesAtLevel()
{
    YBlendRowsDetail::chosenLevel.store(m_saved);
}
