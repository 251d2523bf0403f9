#pragma once

// The process-wide processor level and the one form in which every family of
// per-level code says which of its builds serves which level.
//
// A family (a primitive, or kernels that share their levels) has builds that
// start at some levels and serve every level up to the next start: level L is
// served by the highest build at or below L, so no level ever runs code built
// for a higher one. A build is named after the level it starts at (YVecAdd_Ssse3
// starts at level 2) and is compiled in that level's unit only. The levels are
// stated once, in the family's header:
//
//   // Levels 2 and 3 run the level-2 build.
//   #define YVecAddBuilds YVEC_BUILDS(0, 1, 2, 4)
//   YVEC_DECLARE(YVecAdd, YVecAddBuilds, (const float* a, const float* b, float* d, int n));
//
// and everything else follows from that declaration: the builds it declares
// (YVecAdd_Sse2, _Sse3, _Ssse3, _Avx), the consteval YVecAddFamily() that holds
// them as data, the stub's table of slots (YVEC_DISPATCH in the family's .cpp),
// the level units that compile a build (#if YVEC_BUILDS_HERE(YVecAddBuilds) in
// its .inl), the build a level's code calls (YVEC_SERVING) and the tests' entry
// lists. Kernel tables combine families with YVecSlots. Every table is checked
// while it is compiled: a slot that names a build of a higher level is refused.
//
// Only declarations, macros and consteval functions live here: the level units
// include this file and must not pick up inline functions with external linkage.

#include "vector/YVecStatus.h"

#include <cstdint>

// Levels: 0 SSE2 (base), 1 SSE3, 2 SSSE3, 3 SSE4.1, 4 AVX, 5 AVX2 with FMA3. Level 5 compiles
// only the families that start a build there; every other family serves it with its level-4
// build, as the rule above has it.
inline constexpr int YVecLevelCount = 6;

// Set once while the library loads and never changed afterwards; 0 until then,
// so a call made earlier runs the base level.
extern __attribute__((visibility("hidden"))) std::int32_t YVecLevel;

// Computes the processor's level and stores it in YVecLevel. Returns YVecOk,
// or YVecWarnOtherVendor when the processor is not "GenuineIntel" (the level
// is set in both cases). Runs from the library's load-time constructor only.
YVecStatus YVecInitDispatch();

// ---- The levels at which a family's builds start ----

// Ascending, each 0 to 5; a family with a stub starts at 0.
#define YVEC_BUILDS(...) (__VA_ARGS__)
#define YVEC_EVERY_LEVEL YVEC_BUILDS(0, 1, 2, 3, 4)

// The name of the build of `name` that starts at `level`: YVEC_BUILD_NAME(YVecAdd, 2) is
// YVecAdd_Ssse3.
#define YVEC_BUILD_NAME(name, level) YVEC_PP_CAT(name, YVEC_PP_CAT(_, YVEC_PP_SUFFIX(level)))

// In a level unit (#if YVEC_BUILDS_HERE(builds)): whether this level starts a build of the
// family, that is whether this unit compiles its build.
#define YVEC_BUILDS_HERE(builds) (0 YVEC_PP_EACH(YVEC_PP_IS_HERE, ~, builds))

// ---- Declarations ----

// The builds of a family of kernels, `result name_Suffix params;` each, and the consteval
// nameFamily() that holds them as data:
//   YVEC_DECLARE_BUILDS(void, YFFTRealInv4, YFFTRealInv4Builds, (const float* src, float* dst));
#define YVEC_DECLARE_BUILDS(result, name, builds, params)                                          \
    YVEC_PP_EACH(YVEC_PP_DECLARE_BUILD, (result, name, params), builds)                            \
    consteval auto YVEC_PP_CAT(name, Family)()                                                     \
    {                                                                                              \
        return YVecFamilyOf(YVEC_PP_LIST(YVEC_PP_BUILD_OF, name, builds));                         \
    }                                                                                              \
    static_assert(true, "")

// A primitive: its dispatch stub and its builds.
//   YVEC_DECLARE(YVecZero, YVEC_EVERY_LEVEL, (float* dst, std::int32_t len));
#define YVEC_DECLARE(name, builds, params)                                                         \
    YVecStatus name params;                                                                        \
    YVEC_DECLARE_BUILDS(YVecStatus, name, builds, params)

// Kernels that live in each level's namespace (yvec::lvl1 ...) rather than under level-named
// names; `declarations` is a macro that lists them:
//   #define YVEC_DECLARE_FOO_COMPANIONS() void YVecFooKernel(const float* src, int len)
//   YVEC_DECLARE_IN_LEVELS(YVecCompanionBuilds, YVEC_DECLARE_FOO_COMPANIONS);
#define YVEC_DECLARE_IN_LEVELS(builds, declarations)                                               \
    YVEC_PP_EACH(YVEC_PP_DECLARE_IN_LEVEL, declarations, builds) static_assert(true, "")

// The namespace of a level's own code, and the kernel `name` of each level of a build list in
// level order (yvec::lvl1::name, yvec::lvl2::name, ...).
#define YVEC_LEVEL_NS(level) yvec::YVEC_PP_CAT(lvl, level)
#define YVEC_IN_LEVELS(name, builds) YVEC_PP_LIST(YVEC_PP_IN_LEVEL, name, builds)

// Defines the dispatch stub of a declared primitive: one load of the level and one indirect
// jump through the slots its family gives.
//   YVEC_DISPATCH(YVecZero, (float* dst, std::int32_t len), (dst, len));
#define YVEC_DISPATCH(name, params, args)                                                          \
    namespace                                                                                      \
    {                                                                                              \
    constexpr YVecSlotTable<decltype(&name)>                                                       \
        YVEC_PP_CAT(name, Slots) = YVecSlots(YVEC_PP_CAT(name, Family)());                         \
    static_assert(YVEC_PP_CAT(name, Slots).buildLevel[0] == 0, "a primitive has a level-0 build"); \
    }                                                                                              \
    YVecStatus name params                                                                         \
    {                                                                                              \
        return YVEC_PP_CAT(name, Slots).slot[YVecLevel] args;                                      \
    }                                                                                              \
    static_assert(true, "")

// In a level unit: the build that serves this level in a table of slots; a constant, so the call
// is direct:
//   YVEC_SERVING(YVecSlots(YFFTRealSplitForwardFamily(), YFFTRealPostProcessFamily()))(...);
#define YVEC_SERVING(slots) YVecServingAt<YVEC_LEVEL>(slots)

// ---- The families and their tables as data ----

// One build: the level it starts at and its entry.
template <typename F> struct YVecBuild
{
    int level;
    F entry;
};

// A family's builds in ascending order.
template <typename F> struct YVecFamily
{
    int count;
    YVecBuild<F> builds[YVecLevelCount];
};

// In a kernel table: from this level on the slots stay empty (no caller selects them).
struct YVecNoBuild
{
    int level;
};

consteval YVecNoBuild YVecNoBuildFrom(int level)
{
    return {level};
}

// What a dispatch table or a kernel-table row holds: the entry of each level, null where no
// build serves it, and the level at which that build starts (-1 for an empty slot).
template <typename F> struct YVecSlotTable
{
    F slot[YVecLevelCount];
    int buildLevel[YVecLevelCount];
};

// Calling one of these in a constant evaluation stops the compilation with its name as the
// message; they are never defined.
void YVecError_BuildLevelsMustRiseFrom0To5();
void YVecError_SlotNamesABuildOfAHigherLevel();

template <typename F> consteval YVecBuild<F> YVecBuildOf(int level, F entry)
{
    return {level, entry};
}

template <typename F, typename... More>
consteval YVecFamily<F> YVecFamilyOf(YVecBuild<F> first, More... more)
{
    YVecFamily<F> family{1 + int(sizeof...(More)), {first, more...}};
    for (int i = 0; i < family.count; ++i)
    {
        const int level = family.builds[i].level;
        if (level < 0 || level >= YVecLevelCount || (i > 0 && level <= family.builds[i - 1].level))
        {
            YVecError_BuildLevelsMustRiseFrom0To5();
        }
    }
    return family;
}

namespace yvecdetail
{

// The starts of one table in ascending order; an empty start ends the builds below it.
template <typename F> struct Starts
{
    int count = 0;
    YVecBuild<F> start[2 * YVecLevelCount] = {};
    bool empty[2 * YVecLevelCount] = {};
};

// Inserts a start in level order; two starts at one level are refused.
template <typename F> consteval void Add(Starts<F>& starts, int level, F entry, bool empty)
{
    if (level < 0 || level >= YVecLevelCount || starts.count == 2 * YVecLevelCount)
    {
        YVecError_BuildLevelsMustRiseFrom0To5();
    }
    int at = starts.count;
    while (at > 0 && starts.start[at - 1].level >= level)
    {
        if (starts.start[at - 1].level == level)
        {
            YVecError_BuildLevelsMustRiseFrom0To5();
        }
        starts.start[at] = starts.start[at - 1];
        starts.empty[at] = starts.empty[at - 1];
        --at;
    }
    starts.start[at] = {level, entry};
    starts.empty[at] = empty;
    ++starts.count;
}

template <typename F> consteval void Add(Starts<F>& starts, const YVecFamily<F>& family)
{
    for (int i = 0; i < family.count; ++i)
    {
        Add(starts, family.builds[i].level, family.builds[i].entry, false);
    }
}

template <typename F> consteval void Add(Starts<F>& starts, YVecNoBuild none)
{
    Add(starts, none.level, F(nullptr), true);
}

} // namespace yvecdetail

// Whether every slot of a table holds a build of its own level or a lower one: the check every
// table passes while it is compiled.
template <typename F>
consteval bool YVecSlotsStayAtOrBelowTheirLevels(const YVecSlotTable<F>& table)
{
    for (int level = 0; level < YVecLevelCount; ++level)
    {
        if (table.buildLevel[level] > level)
        {
            YVecError_SlotNamesABuildOfAHigherLevel();
        }
    }
    return true;
}

// The table of one or more families with disjoint levels, given in any order (a row of a
// kernel table may take its builds from families of different names): each slot holds the
// highest build at or below its level, or null where none is or a YVecNoBuildFrom mark lies
// between.
template <typename F, typename... More>
consteval YVecSlotTable<F> YVecSlots(const YVecFamily<F>& first, const More&... more)
{
    yvecdetail::Starts<F> starts;
    yvecdetail::Add(starts, first);
    (yvecdetail::Add(starts, more), ...);
    YVecSlotTable<F> table = {};
    for (int level = 0; level < YVecLevelCount; ++level)
    {
        table.buildLevel[level] = -1;
        for (int i = 0; i < starts.count; ++i)
        {
            if (starts.start[i].level <= level)
            {
                table.slot[level] = starts.start[i].entry;
                table.buildLevel[level] = starts.empty[i] ? -1 : starts.start[i].level;
            }
        }
    }
    if (!YVecSlotsStayAtOrBelowTheirLevels(table))
    {
        YVecError_SlotNamesABuildOfAHigherLevel();
    }
    return table;
}

// A kernel-table row that no caller selects at any level.
template <typename F> consteval YVecSlotTable<F> YVecNoSlots()
{
    YVecSlotTable<F> table = {};
    for (int level = 0; level < YVecLevelCount; ++level)
    {
        table.buildLevel[level] = -1;
    }
    return table;
}

template <int Level, typename F> consteval F YVecServingAt(const YVecSlotTable<F>& table)
{
    return table.slot[Level];
}

// ---- Preprocessor plumbing of the macros above ----

#define YVEC_PP_CAT_(a, b) a##b
#define YVEC_PP_CAT(a, b) YVEC_PP_CAT_(a, b)
#define YVEC_PP_EXPAND(...) __VA_ARGS__
#define YVEC_PP_COUNT(...) YVEC_PP_COUNT_(__VA_ARGS__, 6, 5, 4, 3, 2, 1, )
#define YVEC_PP_COUNT_(a, b, c, d, e, f, n, ...) n
#define YVEC_PP_SUFFIX(level) YVEC_PP_CAT(YVEC_PP_SUFFIX_, level)
#define YVEC_PP_SUFFIX_0 Sse2
#define YVEC_PP_SUFFIX_1 Sse3
#define YVEC_PP_SUFFIX_2 Ssse3
#define YVEC_PP_SUFFIX_3 Sse41
#define YVEC_PP_SUFFIX_4 Avx
#define YVEC_PP_SUFFIX_5 Avx2

// M(x, level) for each level of a build list, side by side (EACH) or separated by commas (LIST).
#define YVEC_PP_EACH(M, x, builds)                                                                 \
    YVEC_PP_EACH_CALL(YVEC_PP_CAT(YVEC_PP_EACH_, YVEC_PP_COUNT builds), M, x, YVEC_PP_EXPAND builds)
#define YVEC_PP_EACH_CALL(f, ...) f(__VA_ARGS__)
#define YVEC_PP_EACH_1(M, x, a) M(x, a)
#define YVEC_PP_EACH_2(M, x, a, b) M(x, a) M(x, b)
#define YVEC_PP_EACH_3(M, x, a, b, c) M(x, a) M(x, b) M(x, c)
#define YVEC_PP_EACH_4(M, x, a, b, c, d) M(x, a) M(x, b) M(x, c) M(x, d)
#define YVEC_PP_EACH_5(M, x, a, b, c, d, e) M(x, a) M(x, b) M(x, c) M(x, d) M(x, e)
#define YVEC_PP_EACH_6(M, x, a, b, c, d, e, f) M(x, a) M(x, b) M(x, c) M(x, d) M(x, e) M(x, f)
#define YVEC_PP_LIST(M, x, builds)                                                                 \
    YVEC_PP_LIST_CALL(YVEC_PP_CAT(YVEC_PP_LIST_, YVEC_PP_COUNT builds), M, x, YVEC_PP_EXPAND builds)
#define YVEC_PP_LIST_CALL(f, ...) f(__VA_ARGS__)
#define YVEC_PP_LIST_1(M, x, a) M(x, a)
#define YVEC_PP_LIST_2(M, x, a, b) M(x, a), M(x, b)
#define YVEC_PP_LIST_3(M, x, a, b, c) M(x, a), M(x, b), M(x, c)
#define YVEC_PP_LIST_4(M, x, a, b, c, d) M(x, a), M(x, b), M(x, c), M(x, d)
#define YVEC_PP_LIST_5(M, x, a, b, c, d, e) M(x, a), M(x, b), M(x, c), M(x, d), M(x, e)
#define YVEC_PP_LIST_6(M, x, a, b, c, d, e, f) M(x, a), M(x, b), M(x, c), M(x, d), M(x, e), M(x, f)

#define YVEC_PP_IS_HERE(x, level) || YVEC_LEVEL == level
#define YVEC_PP_DECLARE_BUILD(x, level) YVEC_PP_DECLARE_BUILD_CALL(level, YVEC_PP_EXPAND x)
#define YVEC_PP_DECLARE_BUILD_CALL(...) YVEC_PP_DECLARE_BUILD_(__VA_ARGS__)
#define YVEC_PP_DECLARE_BUILD_(level, result, name, params)                                        \
    result YVEC_BUILD_NAME(name, level) params;
#define YVEC_PP_BUILD_OF(name, level) YVecBuildOf(level, &YVEC_BUILD_NAME(name, level))
#define YVEC_PP_IN_LEVEL(name, level) YVEC_LEVEL_NS(level)::name
#define YVEC_PP_DECLARE_IN_LEVEL(declarations, level)                                              \
    namespace YVEC_LEVEL_NS(level)                                                                 \
    {                                                                                              \
        declarations();                                                                            \
    }
