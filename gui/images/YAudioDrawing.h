#pragma once

#include <cstdint>

#include "foundation/YColor.h"

class YAudioData;
class YBitmap;

// Draws samples first to last (inclusive) of every channel of the audio into the bitmap:
// a line through the samples while there are no more of them than pixels along the time
// axis, else one span from the smallest to the largest sample per pixel. Time runs left
// to right, or bottom to top when vertical; the value range minimum to maximum fills the
// other axis (maximum at the top, or at the left when vertical), each sample mapped by
// the curve first: 0 the value, 1 its magnitude, 2 its square, 3 and 4 its level over
// 90 dB and 120 dB onto 0 to 1 (an unknown curve counts as 0). One channel is drawn in
// black, several alternate between the odd and even channels' colours, every pixel
// written with alpha 240; then the bitmap is smoothed.
//
// First and last are held within the audio; a last before the first draws no sample; a
// NaN sample counts as 0. An empty bitmap throws "Bitmap is not initialized.".
void YDrawAudio(YBitmap& bitmap, const YAudioData& audio, bool vertical, int32_t first,
                int32_t last, float minimum, float maximum, const YColor& oddChannels,
                const YColor& evenChannels, int32_t curve);
