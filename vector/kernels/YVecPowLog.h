#pragma once

// The power's logarithm in double, shared by the vector fast path and the
// per-element routine. Included only by level units (vector/YVecLevelUnit.h);
// everything here has internal linkage inside the level's namespace.
//
// For b = 2^e m (1 <= m < 2), c = 1 + j/256 the multiple of 1/256 nearest m
// (ties upward, from the top 9 fraction bits) and r = (m - c)/c:
// ln b = e ln 2 + ln c + ln(1 + r), the last by a cubic in r (|r| < 2^-9).

#if !defined(YVEC_LEVEL)
#error "vector/kernels/YVecPowLog.h belongs to the level units only"
#endif

#include "vector/kernels/YVecPowTables.h"

#include <cstdint>

namespace YVEC_NS
{
namespace
{

constexpr double PowLn2 = __builtin_bit_cast(double, 0x3FE62E42FEFA39EFull);
constexpr double PowLogC3 = __builtin_bit_cast(double, 0x3FD55555555512C8ull);
constexpr double PowLogC2 = __builtin_bit_cast(double, 0xBFDFFFFFFFFFCAAEull);

// ln b of a positive normal double.
inline double PowTableLog(double b)
{
    const std::uint64_t bits = __builtin_bit_cast(std::uint64_t, b);
    const double e = double(int(bits >> 52) - 1023);
    const double m =
        __builtin_bit_cast(double, (bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    const int j = (int(bits >> 43 & 0x1FF) + 1) >> 1;
    const double c = 1.0 + double(j) * 0x1p-8; // exact
    const double lnC = __builtin_bit_cast(double, YVecPowLnTable[j][0]);
    const double inverseC = __builtin_bit_cast(double, YVecPowLnTable[j][1]);
    const double r = (m - c) * inverseC;
    const double q = ((PowLogC3 * r + PowLogC2) * r) * r + r;
    return q + (e * PowLn2 + lnC);
}

} // namespace
} // namespace YVEC_NS
