// Compiled by the test vector.UpwardSlotIsRefusedWhileCompiling, which expects the compiler to
// refuse it: a table whose level-2 slot names the build that starts at level 3 must fail the
// check that every dispatch and kernel table passes while it is compiled. Not part of any
// program.

#include "vector/YVecDispatch.h"

YVEC_DECLARE_BUILDS(void, YVecProbe, YVEC_BUILDS(0, 3), ());

#if defined(YVEC_PROBE_AS_DECLARED)
// The table the declaration gives passes.
constexpr YVecSlotTable<void (*)()> table = YVecSlots(YVecProbeFamily());
#else
constexpr YVecSlotTable<void (*)()> table = {
    {&YVecProbe_Sse2, &YVecProbe_Sse2, &YVecProbe_Sse41, &YVecProbe_Sse41, &YVecProbe_Sse41},
    {0, 0, 3, 3, 3}};
#endif
static_assert(YVecSlotsStayAtOrBelowTheirLevels(table));
