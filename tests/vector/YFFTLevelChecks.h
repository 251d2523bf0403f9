#pragma once

// The checks of the real FFT that the level tests share, one order at a time.
#include <initializer_list>

// Whether VELLUMBRA_LONG_TESTS=1 asks for the runs that take gigabytes and minutes.
bool YFFTLongTestsEnabled();

// At every level from first to last that the processor has, with each flag: the forward
// transform of random samples, the round trip and the inverse transform of a random packed
// spectrum at the order agree with the reference in double precision (FFTW, or a plain DFT for
// small orders) within float accuracy, and with the level-0 transform when asked. The forward
// and the inverse half run one after the other, so that the largest orders keep only one
// reference in memory.
void YFFTCheckLevelsAtOrder(int first, int last, int order, std::initializer_list<int> flags,
                            bool againstLevel0);

// An impulse, the alternating signal and a constant give their forward spectra exactly at the
// level and order, with every flag.
void YFFTCheckExactSpectra(int level, int order);

// Out of place equals in place to the bit and leaves the source alone; no alignment of source,
// destination or work buffer (any offset from a 32-byte boundary) and no choice between a
// supplied and a missing work buffer changes a bit; a work buffer of the reported size is enough
// from any offset, and nothing is written outside the buffers.
void YFFTCheckPlacement(int level, int order);

// One record of the level, order and flag serves the given number of threads at once, each with
// its own work buffer (even threads) or none (odd ones), calls times each: every result equals
// the single-thread one.
void YFFTCheckThreadsShareOneRecord(int level, int order, int flag, bool inverse, int threads,
                                    int calls);
