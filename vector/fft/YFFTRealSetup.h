#pragma once

#include "vector/YVecDispatch.h"
#include "vector/YVecStatus.h"
#include "vector/fft/YFFTRealSpec.h"

#include <cstdint>

// Size query and initialiser of the real FFT, one form per processor level; each level's forms
// build the table layouts that the same level's transforms read.
//
// GetSize reports the bytes of the record block, of the temporary set-up block (0 when none) and
// of the work buffer of one transform call (0 when none). Statuses: -15 order outside 0 .. 27
// (also for orders above 30 before the pointers are looked at), -8 a null output, -16 a flag
// other than 1, 2, 4 or 8.
//
// Init builds the record at the first 32-byte boundary of specBuffer, with its tables after it,
// and stores its address in *out. initBuffer is needed from order 11 on and only during the call.
// Every argument is checked before specBuffer is written; when the flag or the missing initBuffer
// is refused, the header is left cleared with id 0, so the memory never passes for a record.
// *out is written on success only.
// One build per level, the set-up built once (vector/fft/YFFTRealSetup.cpp) with that level.
YVEC_DECLARE_BUILDS(YVecStatus, YFFTRealGetSize, YVEC_EVERY_LEVEL,
                    (int order, int flag, int hint, int* specSize, int* initBufferSize,
                     int* workBufferSize));
YVEC_DECLARE_BUILDS(YVecStatus, YFFTRealInit, YVEC_EVERY_LEVEL,
                    (YFFTRealSpec * *out, int order, int flag, int hint, uint8_t* specBuffer,
                     uint8_t* initBuffer));
