/*
 * Lays out and fills the state of a biquad cascade in one memory block and, above level 0, turns
 * each section's taps into the tables of the block kernels. Allocation asks for the size, takes
 * the block and passes it to the builder, which sets the pointers, fills the delay line and ends
 * by setting the taps. These steps go through per-level slots, so each runs the routine picked for
 * its level. The size formulas and the builder's offsets describe the same layout and must change
 * together.
 */
#include "vector/iir/YIIRSetup.h"

#include "vector/YVecAlignedMemory.h"
#include "vector/YVecMemory.h"
#include "vector/YVecStatus.h"
#include "vector/iir/YIIRKernels.h"

#include <cstdint>

namespace
{

// The routines of each level that the set-up hands work to.
constexpr auto FloatDelayLineOf = YVecSlots(YIIRFloatInitDelayLineFamily());
constexpr auto CopyDoubleOf = YVecSlots(YVecCopyDoubleFamily());
constexpr auto ZeroDoubleOf = YVecSlots(YVecZeroDoubleFamily());
constexpr auto FloatSetTapsOf = YVecSlots(YIIRFloatSetTapsBiquadFamily());
constexpr auto DoubleSetTapsOf = YVecSlots(YIIRDoubleSetTapsBiquadFamily());
constexpr auto FloatSizeOf = YVecSlots(YIIRFloatBiquadStateSizeFamily());
constexpr auto DoubleSizeOf = YVecSlots(YIIRDoubleBiquadStateSizeFamily());
constexpr auto FloatBuildOf = YVecSlots(YIIRFloatBuildBiquadStateFamily());
constexpr auto DoubleBuildOf = YVecSlots(YIIRDoubleBuildBiquadStateFamily());

// Exact multiples stay as they are: 40 becomes 48, and 48 stays 48.
constexpr std::int64_t RoundUp16(std::int64_t v)
{
    return (v + 15) & ~std::int64_t(15);
}

// One section's normalised taps and the weights derived from them.
template <typename T> struct SectionTaps
{
    T b0, b1, b2, a1, a2; // divided by a0
    T c1, c2;             // feedback weights, -a1 and -a2
    // Weights of the two outputs before a block in y[m+1], y[m+2] and y[m+3]: g1 to g3 for y[m-1],
    // e1 to e3 for y[m-2]. In y[m] those weights are c1 and c2.
    T g1, g2, g3, e1, e2, e3;
};

// Normalises one section's six taps and derives its weights. Refuses (false)
// a zero a0 or b0, and any value that is not finite: such taps would fill the
// delay line with NaN or infinity for good. Level 4 forms the float weight g2
// in another order than levels 1 to 3.
template <typename T> bool DeriveSection(int level, const T* t, SectionTaps<T>& s)
{
    if (t[3] == T(0) || t[0] == T(0))
    {
        return false;
    }
    const T inv = T(1) / t[3];
    s.b0 = t[0] * inv;
    s.b1 = t[1] * inv;
    s.b2 = t[2] * inv;
    s.a1 = t[4] * inv;
    s.a2 = t[5] * inv;
    s.c1 = (T(0) - inv) * t[4];
    s.c2 = (T(0) - inv) * t[5];
    // The weights come from putting y[m] = u[m] + c1 y[m-1] + c2 y[m-2] into itself. With c1 = 0.5
    // and c2 = 0.25, g1 to g3 are 0.5, 0.375 and 0.3125, and e1 to e3 are 0.125, 0.125 and
    // 0.09375.
    s.g1 = s.c1 * s.c1 + s.c2;
    if (level == 4 && sizeof(T) == sizeof(float))
    {
        s.g2 = s.c1 * s.g1 + s.c2 * s.c1;
    }
    else
    {
        s.g2 = (s.g1 + s.c2) * s.c1;
    }
    s.g3 = s.g1 * s.c2 + s.c1 * s.g2;
    s.e1 = s.c1 * s.c2;
    s.e2 = s.c2 * s.c2 + s.c1 * s.e1;
    s.e3 = s.c2 * s.e1 + s.c1 * s.e2;
    // Level 0 stores no g or e, yet they are checked there too, so a float c1 of 1e20, whose
    // square overflows, is refused at every level.
    const T all[] = {inv,  s.b0, s.b1, s.b2, s.a1, s.a2, s.c1,
                     s.c2, s.g1, s.g2, s.g3, s.e1, s.e2, s.e3};
    for (T v : all)
    {
        if (!__builtin_isfinite(v))
        {
            return false;
        }
    }
    return true;
}

// The 20 block-recursion weights: the weights of y[m-1], y[m-2], u[m],
// u[m+1] and u[m+2] in y[m] .. y[m+3], a row of four each.
template <typename T> void WriteRecursionRow(const SectionTaps<T>& s, T* r)
{
    // u[m] reaches the four outputs with 1, c1, g1 and g2; u[m+1] and u[m+2] do so one and two
    // places later. u[m+3] needs no row, as it only adds itself to y[m+3].
    const T rows[20] = {s.c1, s.g1, s.g2, s.g3, s.c2, s.e1, s.e2, s.e3, T(1), s.c1,
                        s.g1, s.g2, T(0), T(1), s.c1, s.g1, T(0), T(0), T(1), s.c1};
    for (int i = 0; i < 20; ++i)
    {
        r[i] = rows[i];
    }
}

template <typename T> void WriteTables(int level, const SectionTaps<T>& s, YIIRState* st, int sec)
{
    T* taps = static_cast<T*>(st->taps) + 5 * sec;
    taps[0] = s.b0;
    taps[1] = s.b1;
    taps[2] = s.b2;
    taps[3] = s.a1;
    taps[4] = s.a2;
    // The table pointers of a level-0 state are null, so only the taps may be written.
    if (level == 0)
    {
        return;
    }
    T* rec = static_cast<T*>(st->recursionTable) + 20 * sec;
    WriteRecursionRow(s, rec);
    if constexpr (sizeof(T) == sizeof(float))
    {
        T* num = static_cast<T*>(st->numeratorTable) + 12 * sec;
        T* step = static_cast<T*>(st->stepTable) + 8 * sec;
        for (int i = 0; i < 4; ++i)
        {
            num[i] = s.b0;
            num[4 + i] = s.b1;
            num[8 + i] = s.b2;
        }
        const T row[8] = {s.b0, s.b1, s.b2, T(0), s.c1, s.c2, T(0), T(0)};
        for (int i = 0; i < 8; ++i)
        {
            step[i] = row[i];
        }
    }
    else
    {
        T* num = static_cast<T*>(st->numeratorTable) + 6 * sec;
        T* step = static_cast<T*>(st->stepTable) + 6 * sec;
        // Two doubles per tap fill the same 16 bytes as four floats, so the numerator table takes
        // 48 bytes per section in both kinds.
        const T pairs[6] = {s.b0, s.b0, s.b1, s.b1, s.b2, s.b2};
        const T row[6] = {s.b0, s.b0, s.b1, s.b2, s.c1, s.c2};
        for (int i = 0; i < 6; ++i)
        {
            num[i] = pairs[i];
            step[i] = row[i];
        }
    }
}

// Checks every section before it writes anything, so refused taps leave the
// state exactly as it was.
template <typename T> int SetTaps(int level, const T* taps, YIIRState* st)
{
    const int n = st->numSections;
    SectionTaps<T> s;
    for (int sec = 0; sec < n; ++sec)
    {
        if (!DeriveSection(level, taps + 6 * sec, s))
        {
            return YVecErrZeroDivisor;
        }
    }
    for (int sec = 0; sec < n; ++sec)
    {
        // Deriving again saves storage that would grow with the section count. The result can be
        // ignored, since the same taps passed above.
        DeriveSection(level, taps + 6 * sec, s);
        WriteTables(level, s, st, sec);
    }
    return YVecOk;
}

// Order in the block: record, five taps per section, two delay values per section, then above
// level 0 the three tables and the work buffers. The block starts as not owned, so memory handed
// in by a caller stays the caller's.
template <typename T>
int BuildState(int level, YIIRState** out, const T* taps, int numSections, const T* delayLine,
               void* block, std::uint32_t id)
{
    constexpr bool isFloat = sizeof(T) == sizeof(float);
    const std::int64_t n = numSections;
    YIIRState* st = static_cast<YIIRState*>(YAlignUp32(block));
    *out = st;
    std::uint8_t* base = reinterpret_cast<std::uint8_t*>(st);
    std::uint8_t* delay = base + kYIIRRecordBytes + RoundUp16(std::int64_t(sizeof(T)) * 5 * n);
    st->taps = base + kYIIRRecordBytes;
    st->delayLine = delay;
    st->id = id;
    st->order = 2 * numSections;
    st->numSections = numSections;
    st->ownsBlock = 0;
    st->numeratorTable = nullptr;
    st->recursionTable = nullptr;
    st->stepTable = nullptr;
    st->workBuffer = nullptr;
    st->workBuffer2 = nullptr;
    if constexpr (isFloat)
    {
        FloatDelayLineOf.slot[level](st, delayLine);
    }
    else if (delayLine)
    {
        CopyDoubleOf.slot[level](delayLine, static_cast<double*>(st->delayLine), st->order);
    }
    else
    {
        ZeroDoubleOf.slot[level](static_cast<double*>(st->delayLine), st->order);
    }
    if (level > 0)
    {
        // For three float sections the delay line takes 24 bytes, rounded to 32. From t on, the
        // numerator rows start at 0, the recursion rows at 144, the step rows at 384 and the work
        // buffer at 480.
        std::uint8_t* t = delay + (isFloat ? RoundUp16(8 * n) : 16 * n);
        std::uint8_t* work = t + (isFloat ? 160 : 256) * n;
        st->numeratorTable = t;
        st->recursionTable = t + 48 * n;
        st->stepTable = t + (isFloat ? 128 : 208) * n;
        st->workBuffer = work;
        // Every kind but "II02" (float) or "II14" (double) has a second
        // work buffer right after the first.
        const bool second = isFloat ? id != kYIIRFloatBiquadId : id != kYIIRII14Id;
        if (second)
        {
            st->workBuffer2 = reinterpret_cast<double*>(work + sizeof(T) * kYIIRChunk);
        }
    }
    // Setting the taps must come last: it reads numSections and writes through the pointers set
    // above.
    if constexpr (isFloat)
    {
        return FloatSetTapsOf.slot[level](taps, st);
    }
    else
    {
        return DoubleSetTapsOf.slot[level](taps, st);
    }
}

template <typename T, typename SizeOf, typename Build>
int AllocState(int level, YIIRState** out, const T* taps, int numSections, const T* delayLine,
               std::uint32_t id, SizeOf sizeOf, Build build)
{
    std::int64_t size = 0;
    sizeOf(numSections, &size, id);
    // The allocator takes an int, so a larger size must be turned away before the cast cuts it
    // down.
    if (size > INT32_MAX)
    {
        return YVecErrNoMemory;
    }
    void* block = YVecAllocAt(level, static_cast<int>(size));
    if (!block)
    {
        return YVecErrNoMemory;
    }
    // The builder sets its out before the taps are checked, so it gets a local pointer and the
    // caller's is written only on success.
    YIIRState* st = nullptr;
    const int status = build(&st, taps, numSections, delayLine, block, id);
    // Only now, because the builder clears this field.
    st->ownsBlock = 1;
    if (status < 0)
    {
        YVecFreeAt(level, block);
        return status;
    }
    *out = st;
    return status;
}

} // namespace

int YIIRSetTapsBiquad(int level, const float* taps, YIIRState* state)
{
    return SetTaps(level, taps, state);
}

int YIIRSetTapsBiquad(int level, const double* taps, YIIRState* state)
{
    return SetTaps(level, taps, state);
}

std::int64_t YIIRFloatStateSize(int level, int numSections, std::uint32_t id)
{
    const std::int64_t n = numSections;
    if (level == 0)
    {
        return 128 + RoundUp16(20 * n) + RoundUp16(8 * n);
    }
    // Any kind but "II02" gets a second work buffer.
    const std::int64_t k = id == kYIIRFloatBiquadId ? 1024 : 2048;
    // The 40 floats per section are 12 numerator, 20 recursion and 8 step values.
    return 96 + RoundUp16(20 * n) + RoundUp16(8 * n) + 4 * (40 * n + k + 10) + 32;
}

std::int64_t YIIRDoubleStateSize(int level, int numSections, std::uint32_t id)
{
    const std::int64_t n = numSections;
    if (level == 0)
    {
        return 96 + RoundUp16(40 * n) + 16 * n;
    }
    const std::int64_t k = id == kYIIRII14Id ? 1024 : 2048;
    // The 32 doubles per section are 6 numerator, 20 recursion and 6 step values.
    return 96 + RoundUp16(40 * n) + 16 * n + 8 * (32 * n + k);
}

int YIIRBuildBiquadState(int level, YIIRState** out, const float* taps, int numSections,
                         const float* delayLine, void* block, std::uint32_t id)
{
    return BuildState(level, out, taps, numSections, delayLine, block, id);
}

int YIIRBuildBiquadState(int level, YIIRState** out, const double* taps, int numSections,
                         const double* delayLine, void* block, std::uint32_t id)
{
    return BuildState(level, out, taps, numSections, delayLine, block, id);
}

int YIIRAllocBiquad(int level, YIIRState** out, const float* taps, int numSections,
                    const float* delayLine, std::uint32_t id)
{
    return AllocState(level, out, taps, numSections, delayLine, id, FloatSizeOf.slot[level],
                      FloatBuildOf.slot[level]);
}

int YIIRAllocBiquad(int level, YIIRState** out, const double* taps, int numSections,
                    const double* delayLine, std::uint32_t id)
{
    return AllocState(level, out, taps, numSections, delayLine, id, DoubleSizeOf.slot[level],
                      DoubleBuildOf.slot[level]);
}

int YIIRFreeState(int level, YIIRState* state, std::uint32_t id1, std::uint32_t id2)
{
    if (!state)
    {
        return YVecErrNullPointer;
    }
    // Two ids let one release routine accept two kinds of state.
    if (state->id != id1 && state->id != id2)
    {
        return YVecErrWrongContext;
    }
    if (state->ownsBlock)
    {
        // The state's address stands for the block's, so an owned block has to begin on the
        // 32-byte boundary where the builder puts the record.
        YVecFreeAt(level, state);
    }
    return YVecOk;
}
