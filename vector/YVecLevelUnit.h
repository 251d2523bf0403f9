#pragma once

// Included first by every generated per-level translation unit, after it has
// defined YVEC_LEVEL (0 to 5). Gives the level units (the .inl files under
// vector/) what they need to be written once and compiled for every level:
//   YVEC_ENTRY(YVecFoo)  the entry function of this level, e.g. YVecFoo_Sse41;
//   YVEC_NS              this level's own namespace (yvec::lvl3) for kernels and
//                        helpers, so that no two levels share a symbol;
//   YVEC_LEVEL           for the few places where levels compute differently.
//
// Rules for code in a level unit: helpers are static or inside YVEC_NS; no
// standard-library calls and no project header with inline functions of
// external linkage, since the linker may keep any one level's copy of such a
// function for every caller (an AVX copy on the base path would fault on an
// older processor).

#if !defined(YVEC_LEVEL)
#error "YVEC_LEVEL must be defined before including YVecLevelUnit.h"
#endif

#if YVEC_LEVEL == 0
#define YVEC_SUFFIX Sse2
#define YVEC_NS yvec::lvl0
#if defined(__SSE3__)
#error "level 0 must be built for the x86-64 baseline"
#endif
#elif YVEC_LEVEL == 1
#define YVEC_SUFFIX Sse3
#define YVEC_NS yvec::lvl1
#if !defined(__SSE3__) || defined(__SSSE3__)
#error "level 1 must be built with -msse3"
#endif
#elif YVEC_LEVEL == 2
#define YVEC_SUFFIX Ssse3
#define YVEC_NS yvec::lvl2
#if !defined(__SSSE3__) || defined(__SSE4_1__)
#error "level 2 must be built with -mssse3"
#endif
#elif YVEC_LEVEL == 3
#define YVEC_SUFFIX Sse41
#define YVEC_NS yvec::lvl3
#if !defined(__SSE4_1__) || defined(__AVX__)
#error "level 3 must be built with -msse4.1"
#endif
#elif YVEC_LEVEL == 4
#define YVEC_SUFFIX Avx
#define YVEC_NS yvec::lvl4
#if !defined(__AVX__) || defined(__AVX2__) || defined(__FMA__)
#error "level 4 must be built with -mavx only"
#endif
#elif YVEC_LEVEL == 5
#define YVEC_SUFFIX Avx2
#define YVEC_NS yvec::lvl5
#if !defined(__AVX2__) || !defined(__FMA__) || defined(__AVX512F__)
#error "level 5 must be built with -mavx2 -mfma only"
#endif
#else
#error "YVEC_LEVEL must be 0 to 5"
#endif

#define YVEC_JOIN_(name, suffix) name##_##suffix
#define YVEC_JOIN(name, suffix) YVEC_JOIN_(name, suffix)
#define YVEC_ENTRY(name) YVEC_JOIN(name, YVEC_SUFFIX)
