#pragma once

#include <cstdint>

// The processor's SSE features, one byte each, set from the feature mask of the vector
// library when the library loads, before any processing, and only read afterwards. Until
// then they hold the x86-64 baseline (SSE and SSE2). Tests may change them to run the
// plain-loop paths.
extern bool YProcessorHasSSE;
extern bool YProcessorHasSSE2;
extern bool YProcessorHasSSE3;
extern bool YProcessorHasSSSE3;
extern bool YProcessorHasSSE41;
extern bool YProcessorHasSSE42;

// ECX and EDX of processor identification leaf 1.
uint32_t YCpuidLeaf1Ecx();
uint32_t YCpuidLeaf1Edx();

// Sets the six flags from a feature mask (vector/YCpu.h bits); the load-time set-up passes
// YCpuGetFeatureMask's.
void YSetProcessorFeatureFlags(uint64_t featureMask);
