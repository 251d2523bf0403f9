#pragma once

#include <cstdint>

// The stereo and mid/side forms of the plug-in's channel modes. Converting to mid/side and
// back gives the input again, up to rounding. A len below 1 does nothing.

// mid = (left + right) x 0.5, side = (left - right) x 0.5, each channel halved first, so
// that finite channels give a finite mid and side. mid may be left or right, and
// side the other one; otherwise the outputs must not overlap the inputs.
void YStereoToMidSide(float* mid, float* side, const float* left, const float* right, int32_t len);
// left = mid + side, right = mid - side. left may be mid or side, and right the other one;
// otherwise the outputs must not overlap the inputs.
void YMidSideToStereo(float* left, float* right, const float* mid, const float* side, int32_t len);
