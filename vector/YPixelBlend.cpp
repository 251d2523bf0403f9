/*
 * Builds at compile time the table that gives each processor level its four blend kernels. The
 * slots are worked out per family, then regrouped so that one level index yields a whole set.
 */
#include "vector/YPixelBlend.h"

namespace
{
constexpr auto WeightSlots = YVecSlots(YPixelBlendWeightFamily());
constexpr auto CoverageSlots = YVecSlots(YPixelBlendCoverageFamily());
constexpr auto SourceSlots = YVecSlots(YPixelBlendSourceFamily());
constexpr auto StretchSlots = YVecSlots(YPixelBlendStretchFamily());

constexpr YPixelBlendLanes LanesOf(int level)
{
    return {WeightSlots.slot[level], CoverageSlots.slot[level], SourceSlots.slot[level],
            StretchSlots.slot[level]};
}
} // namespace

// The header's extern declaration gives this constexpr array external linkage; without it the
// table would be private to this unit.
constexpr YPixelBlendLanes YPixelBlendLevels[YVecLevelCount] = {LanesOf(0), LanesOf(1), LanesOf(2),
                                                                LanesOf(3), LanesOf(4), LanesOf(5)};
