#pragma once

#include <cstdint>

#include "foundation/YStream.h"

// What every audio file reader shares: its refusals, the checks of a header's
// numbers and the reads of sample areas that may pass 2 GB.

// Contents are refused with YThrowInvalidFileContents (foundation/YStream.h).

// The checks made on a header's numbers before anything is allocated or divided
// by them: 1 to 8 channels ("Invalid channel count.") and a finite rate of 1 to
// 2^31 - 1 Hz ("Invalid sample rate."), as content errors.
void YCheckAudioChannels(int32_t channels);
void YCheckAudioSampleRate(double sampleRate);

// Reads up to count bytes, however many reads that takes; returns the count read.
int64_t YReadAudioBytes(YStream& stream, void* buffer, int64_t count);
// The bytes between the position and the end of the stream.
int64_t YRemainingAudioBytes(YStream& stream);
