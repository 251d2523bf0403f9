#pragma once

// The process-wide processor level and the machinery every family of
// primitives uses to declare its entries and dispatch to them.
//
// A primitive `YVecFoo` has one entry function per level, `YVecFoo_Sse2`,
// `YVecFoo_Sse3`, `YVecFoo_Ssse3`, `YVecFoo_Sse41` and `YVecFoo_Avx`, and one
// dispatch stub `YVecFoo` that reads `YVecLevel` and jumps through a constant
// table of the five entries. Code of one level calls the entries of its own
// level directly (`YVEC_ENTRY(YVecFoo)` inside a level unit).
//
// Only declarations and macros live here: the level units include this file
// and must not pick up inline functions with external linkage.

#include "vector/YVecStatus.h"

#include <cstdint>

// Levels: 0 SSE2 (base), 1 SSE3, 2 SSSE3, 3 SSE4.1, 4 AVX.
inline constexpr int YVecLevelCount = 5;

// Set once while the library loads and never changed afterwards; 0 until then,
// so a call made earlier runs the base level.
extern __attribute__((visibility("hidden"))) std::int32_t YVecLevel;

// Computes the processor's level and stores it in YVecLevel. Returns YVecOk,
// or YVecWarnOtherVendor when the processor is not "GenuineIntel" (the level
// is set in both cases). Runs from the library's load-time constructor only.
YVecStatus YVecInitDispatch();

// Declares the stub and the five level entries of one primitive:
//   YVEC_DECLARE(YVecZero, (float* dst, std::int32_t len));
#define YVEC_DECLARE(name, params)                                                                 \
    YVecStatus name params;                                                                        \
    YVecStatus name##_Sse2 params;                                                                 \
    YVecStatus name##_Sse3 params;                                                                 \
    YVecStatus name##_Ssse3 params;                                                                \
    YVecStatus name##_Sse41 params;                                                                \
    YVecStatus name##_Avx params

// The five entries of a primitive in level order, for tables and tests.
#define YVEC_ENTRIES(name)                                                                         \
    {                                                                                              \
        name##_Sse2, name##_Sse3, name##_Ssse3, name##_Sse41, name##_Avx                           \
    }

// Defines the dispatch stub of a primitive over an explicit list of five
// entries (levels that share one entry name it twice):
//   YVEC_DISPATCH_TABLE(YVecAdd, (const float* a, const float* b, float* d, std::int32_t n),
//                       (a, b, d, n), {YVecAdd_Sse2, YVecAdd_Sse3, YVecAdd_Ssse3,
//                       YVecAdd_Ssse3, YVecAdd_Avx});
// The stub costs one load of the level and one indirect jump.
#define YVEC_DISPATCH_TABLE(name, params, args, ...)                                               \
    namespace                                                                                      \
    {                                                                                              \
    decltype(&name) const name##Entries[YVecLevelCount] = __VA_ARGS__;                             \
    }                                                                                              \
    YVecStatus name params                                                                         \
    {                                                                                              \
        return name##Entries[YVecLevel] args;                                                      \
    }                                                                                              \
    static_assert(true, "")

// The common case: one entry per level.
#define YVEC_DISPATCH(name, params, args)                                                          \
    YVEC_DISPATCH_TABLE(name, params, args, YVEC_ENTRIES(name))

// Declares kernels that levels 1 to 4 hold one copy each of, in each level's
// namespace; `declarations` is a macro that lists them:
//   #define YVEC_DECLARE_FOO_COMPANIONS() void YVecFooKernel(const float* src, int len)
//   YVEC_DECLARE_LEVELS_1_TO_4(YVEC_DECLARE_FOO_COMPANIONS);
#define YVEC_DECLARE_LEVELS_1_TO_4(declarations)                                                   \
    namespace yvec::lvl1                                                                           \
    {                                                                                              \
    declarations();                                                                                \
    }                                                                                              \
    namespace yvec::lvl2                                                                           \
    {                                                                                              \
    declarations();                                                                                \
    }                                                                                              \
    namespace yvec::lvl3                                                                           \
    {                                                                                              \
    declarations();                                                                                \
    }                                                                                              \
    namespace yvec::lvl4                                                                           \
    {                                                                                              \
    declarations();                                                                                \
    }                                                                                              \
    static_assert(true, "")
