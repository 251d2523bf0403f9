/*
 * Square-root entry point; the level it dispatches to can change a root's last bit.
 */
#include "vector/YVecSqrt.h"

YVEC_DISPATCH(YVecSqrt, (const float* src, float* dst, std::int32_t len), (src, dst, len));
