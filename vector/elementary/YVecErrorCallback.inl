// The error callback of the per-element routines, compiled for the levels of
// vector/elementary/YVecElementRoutines.h. Its only effect is the exception
// flag of the one operation it runs.

#include "vector/YVecMathWarnings.h"
#include "vector/elementary/YVecElementRoutines.h"

#if YVEC_BUILDS_HERE(YVecElementRoutineBuilds)

void YVEC_ENTRY(YVecErrorCallback)(YVecStatus status, std::int32_t, const float*, const float*,
                                   float*, float*, const char*)
{
    // Volatile operands and result, so that the operation runs here, at run time.
    volatile double a, b;
    [[maybe_unused]] volatile double result;
    switch (status)
    {
    case YVecWarnDomain: // 0/0: invalid operation
        a = 0.0;
        b = 0.0;
        result = a / b;
        break;
    case YVecWarnZeroArgument: // 1/0: division by zero
        a = 1.0;
        b = 0.0;
        result = a / b;
        break;
    case YVecWarnOverflow: // the largest double squared
        a = __builtin_bit_cast(double, 0x7FEFFFFFFFFFFFFFull);
        result = a * a;
        break;
    case YVecWarnUnderflow: // just above the smallest normal double, squared
        a = __builtin_bit_cast(double, 0x0010000000000001ull);
        result = a * a;
        break;
    default:
        break;
    }
}

#endif
