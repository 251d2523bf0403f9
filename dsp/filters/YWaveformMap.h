#pragma once

// The amplitude maps of the waveform drawing, numbered as the renderer selects them:
// 0 linear, 1 absolute value, 2 square, 3 and 4 decibels over 90 and 120 dB (0 at the
// threshold and below, 1 at full scale).
double YWaveformMapLinear(const double* x);
double YWaveformMapAbs(const double* x);
double YWaveformMapSquare(const double* x);
double YWaveformMapDb90(const double* x);
double YWaveformMapDb120(const double* x);
