#pragma once

#include "vector/YVecDispatch.h"
#include "vector/YVecStatus.h"
#include "vector/fft/YFFTRealSpec.h"

#include <cstdint>

// The transform drivers of the real FFT, one per level. Forward: N = 2^order floats at src into the
// packed spectrum [X_0, X_(N/2), Re X_1, Im X_1, ...] at dst; inverse: back. src may equal dst;
// when they differ src is not written and dst gets exactly the in-place result (the two must not
// overlap otherwise). work is used from its first 32-byte boundary and needs workSize + 31 bytes
// (YFFTRealGetBufferSize reports enough); a null work makes the call allocate its own when the
// record needs one. Statuses: -8 null spec, src or dst; -17 when spec is not a live record of
// this level (checked before src and dst); -9 the work buffer could not be allocated (dst is
// then untouched).
YVEC_DECLARE_BUILDS(YVecStatus, YFFTRealForwardOutOfPlace, YVEC_EVERY_LEVEL,
                    (const float* src, float* dst, const YFFTRealSpec* spec, std::uint8_t* work));
YVEC_DECLARE_BUILDS(YVecStatus, YFFTRealInverseOutOfPlace, YVEC_EVERY_LEVEL,
                    (const float* src, float* dst, const YFFTRealSpec* spec, std::uint8_t* work));
