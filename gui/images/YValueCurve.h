#pragma once

// Value curve 0 of the audio-data drawing: the value unchanged.
inline double YValueCurveIdentity(const double& value)
{
    return value;
}
