/*
 * Hands the weighted sum of unit-state responses to the build chosen for the processor.
 */
#include "vector/iir/YIIRResponseSum.h"

YVEC_DISPATCH(YIIRResponseSum,
              (const double* weights, std::int32_t states, std::int32_t lanes,
               const double* responses, std::int32_t len, double* out),
              (weights, states, lanes, responses, len, out));
