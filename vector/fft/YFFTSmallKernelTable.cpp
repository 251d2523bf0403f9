#include "vector/fft/YFFTSmallKernels.h"

namespace
{

using Row = YVecSlotTable<YFFTSmallKernel>;
using ScaledRow = YVecSlotTable<YFFTSmallScaledKernel>;

// The kernels of one direction, row by row and slot by slot, each with its slot per level.
struct Direction
{
    Row real[6];
    ScaledRow realScaled[6];
    Row complex[6];
    ScaledRow complexScaled[6];
};

// Real rows: orders 0 to 5 (level 0) or 0 to 4 (levels 1 to 4). Complex rows: the half-size
// kernel of order m at slot m, used for m = 5 at level 0 and m = 4 and 5 at levels 1 to 4. The
// direct complex kernels of the smaller orders and the real order-5 kernels of levels 1 to 3
// stand in the forward rows too; every other slot is empty.
constexpr Direction Forward = {
    {YVecSlots(YFFTRealDirect0Family(), YFFTReal1Family()),
     YVecSlots(YFFTRealDirect1Family(), YFFTReal2Family()),
     YVecSlots(YFFTRealDirect2Family(), YFFTRealFwd4Family()),
     YVecSlots(YFFTRealDirect3Family(), YFFTRealFwd8Family()),
     YVecSlots(YFFTRealDirect4Family(), YFFTRealFwd16Family()),
     YVecSlots(YFFTRealDirect5Family(), YVecNoBuildFrom(4))},
    {YVecSlots(YFFTRealDirectScaled0Family(), YFFTRealScaled1Family()),
     YVecSlots(YFFTRealDirectScaled1Family(), YFFTRealScaled2Family()),
     YVecSlots(YFFTRealDirectScaled2Family(), YFFTRealFwdScaled4Family()),
     YVecSlots(YFFTRealDirectScaled3Family(), YFFTRealFwdScaled8Family()),
     YVecSlots(YFFTRealDirectScaled4Family(), YFFTRealFwdScaled16Family()),
     YVecSlots(YFFTRealDirectScaled5Family(), YVecNoBuildFrom(4))},
    {YVecSlots(YFFTComplexDirect0Family(), YVecNoBuildFrom(4)),
     YVecSlots(YFFTComplexDirect1Family(), YVecNoBuildFrom(4)),
     YVecSlots(YFFTComplexDirect2Family(), YVecNoBuildFrom(4)),
     YVecSlots(YFFTComplexDirect3Family(), YVecNoBuildFrom(4)),
     YVecSlots(YFFTComplexDirect4Family(), YFFTComplexFwd16Family()),
     YVecSlots(YFFTComplexDirect5Family(), YFFTComplexFwd32Family())},
    {YVecSlots(YFFTComplexDirectScaled0Family(), YVecNoBuildFrom(4)),
     YVecSlots(YFFTComplexDirectScaled1Family(), YVecNoBuildFrom(4)),
     YVecSlots(YFFTComplexDirectScaled2Family(), YVecNoBuildFrom(4)),
     YVecSlots(YFFTComplexDirectScaled3Family(), YVecNoBuildFrom(4)),
     YVecSlots(YFFTComplexDirectScaled4Family(), YFFTComplexFwdScaled16Family()),
     YVecSlots(YFFTComplexDirectScaled5Family(), YFFTComplexFwdScaled32Family())},
};

constexpr Direction Inverse = {
    {YVecSlots(YFFTRealDirect0Family(), YFFTReal1Family()),
     YVecSlots(YFFTRealDirect1Family(), YFFTReal2Family()), YVecSlots(YFFTRealInv4Family()),
     YVecSlots(YFFTRealInv8Family()), YVecSlots(YFFTRealInv16Family()),
     YVecSlots(YFFTRealInv32Family(), YVecNoBuildFrom(1))},
    {YVecSlots(YFFTRealDirectScaled0Family(), YFFTRealScaled1Family()),
     YVecSlots(YFFTRealDirectScaled1Family(), YFFTRealScaled2Family()),
     YVecSlots(YFFTRealInvScaled4Family()), YVecSlots(YFFTRealInvScaled8Family()),
     YVecSlots(YFFTRealInvScaled16Family()),
     YVecSlots(YFFTRealInvScaled32Family(), YVecNoBuildFrom(1))},
    {YVecNoSlots<YFFTSmallKernel>(), YVecNoSlots<YFFTSmallKernel>(), YVecNoSlots<YFFTSmallKernel>(),
     YVecNoSlots<YFFTSmallKernel>(), YVecSlots(YFFTComplexInv16Family()),
     YVecSlots(YFFTComplexInv32Family())},
    {YVecNoSlots<YFFTSmallScaledKernel>(), YVecNoSlots<YFFTSmallScaledKernel>(),
     YVecNoSlots<YFFTSmallScaledKernel>(), YVecNoSlots<YFFTSmallScaledKernel>(),
     YVecSlots(YFFTComplexInvScaled16Family()), YVecSlots(YFFTComplexInvScaled32Family())},
};

// The table of one level and direction.
constexpr YFFTSmallKernels KernelsOf(const Direction& d, int level)
{
    YFFTSmallKernels k = {};
    for (int slot = 0; slot < 6; ++slot)
    {
        k.real[slot] = d.real[slot].slot[level];
        k.realScaled[slot] = d.realScaled[slot].slot[level];
        k.complex[slot] = d.complex[slot].slot[level];
        k.complexScaled[slot] = d.complexScaled[slot].slot[level];
    }
    return k;
}

} // namespace

constinit const YFFTSmallKernels YFFTSmallKernelTable[10] = {
    KernelsOf(Forward, 0), KernelsOf(Forward, 1), KernelsOf(Forward, 2), KernelsOf(Forward, 3),
    KernelsOf(Forward, 4), KernelsOf(Inverse, 0), KernelsOf(Inverse, 1), KernelsOf(Inverse, 2),
    KernelsOf(Inverse, 3), KernelsOf(Inverse, 4),
};
