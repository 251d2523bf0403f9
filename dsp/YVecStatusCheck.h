#pragma once

#include "vector/YVecStatus.h"

// Set-up code passes the status of every vector primitive it calls through here, so that a
// failed allocation or a refused design stops the set-up instead of leaving garbage for the
// audio path. Throws YException "Out of memory." for YVecErrNoMemory and "Could not set up
// signal processing (status N)." for any other error; warnings and YVecOk pass.
void YCheckVecStatus(YVecStatus status);
