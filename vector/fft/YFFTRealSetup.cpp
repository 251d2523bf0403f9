/*
 * Sizes and builds the prepared record of the real FFT for each processor level. A caller asks for
 * the byte counts, provides the blocks and hands them to the initialiser of the same level and
 * order. That clears the header, sets the scale and lays the tables one after another behind it, a
 * builder's return value giving the place of the next table. SizesOf counts this layout without
 * building it, so a change to the branches, table sizes or padding in one must be matched in the
 * other.
 */
#include "vector/fft/YFFTRealSetup.h"

#include "vector/YVecStatus.h"
#include "vector/fft/YFFTTables.h"

#include <cmath>
#include <cstring>

namespace
{

// The flag is one choice, not a bit mask: a combination such as 3 is refused.
bool ValidFlag(int flag)
{
    return flag == 1 || flag == 2 || flag == 4 || flag == 8;
}

// Byte counts of the three blocks, kept in 64 bits while they are summed; GetSize narrows them to
// int.
struct Sizes
{
    int64_t spec;
    int64_t init;
    int64_t work;
};

Sizes SizesOf(int level, int order)
{
    if (order <= YFFTLastDirectOrder(level))
    {
        // Direct orders need the header only. With 8-byte pointers it takes 128 bytes, and
        // aligning its start can skip up to 31 more, 159 in all.
        return {168, 0, 0};
    }
    // The N real values are transformed as N/2 complex points, so the complex tables have order m,
    // one less than the real order.
    const int m = order - 1;
    const int64_t n = int64_t(1) << order;
    const int64_t points = int64_t(1) << m;
    int64_t tables = 0;
    int64_t scratch = 0;
    int64_t work = 0;
    if (order >= YFFTFirstLargeOrder(level))
    {
        YFFTRealGetLargeSizes(level, m, &tables, &scratch, &work);
    }
    else if (m >= 6)
    {
        tables = YFFTUp32(8 * points + 8);
        work = level == YFFTLevelSse2 ? 0 : 8 * points;
    }
    // Below 64 complex points there is neither a bit-reverse nor a butterfly table, and only the
    // two split tables follow the header.
    const int64_t bitReverse = m >= 6 ? YFFTUp32(points + 4) : 0;
    Sizes sizes;
    // Example for order 10 on the medium path above level 0: 512 points give 192 + 544 + 4128 + 2
    // * 2048 = 8960 bytes.
    sizes.spec = 192 + bitReverse + tables + 2 * YFFTUp32(2 * n);
    // Room for a sine table of n/4 + 1 floats, 32 bytes for aligning it, and the scratch that the
    // large tables use after it.
    sizes.init = order >= 11 ? YFFTUp32(n + 4) + 32 + scratch : 0;
    sizes.work = work > 0 ? work + 32 : 0;
    return sizes;
}

YVecStatus GetSize(int level, int order, int flag, int* specSize, int* initBufferSize,
                   int* workBufferSize)
{
    if (order < 0 || order > 30)
    {
        return YVecErrBadFFTOrder;
    }
    if (specSize == nullptr || initBufferSize == nullptr || workBufferSize == nullptr)
    {
        return YVecErrNullPointer;
    }
    if (!ValidFlag(flag))
    {
        return YVecErrBadFFTFlag;
    }
    // Orders 28 to 30 pass the first test, so a null output or a bad flag is reported before them:
    // order 29 with flag 3 gives YVecErrBadFFTFlag.
    if (order > YFFTRealMaxOrder)
    {
        return YVecErrBadFFTOrder;
    }
    const Sizes sizes = SizesOf(level, order);
    *specSize = static_cast<int>(sizes.spec);
    *initBufferSize = static_cast<int>(sizes.init);
    *workBufferSize = static_cast<int>(sizes.work);
    return YVecOk;
}

// Relies on the cleared header: flag 8 falls to the default and leaves both switches and the
// factor at 0. For order 10, flags 1 and 2 give 1/1024 in one direction, flag 4 gives 1/32 in
// both, so a round trip is scaled by 1/1024 each time.
void SetScale(YFFTRealSpec* spec, int flag)
{
    const int64_t n = int64_t(1) << spec->order;
    switch (flag)
    {
    case 1:
        spec->scaleForward = 1;
        spec->scale = 1.0f / static_cast<float>(n);
        break;
    case 2:
        spec->scaleInverse = 1;
        spec->scale = 1.0f / static_cast<float>(n);
        break;
    case 4:
        spec->scaleForward = 1;
        spec->scaleInverse = 1;
        spec->scale = static_cast<float>(1.0 / std::sqrt(static_cast<double>(n)));
        break;
    default:
        break;
    }
}

// Builds the bit-reverse table, then the butterfly table right behind it, and returns the end of
// both. Level 0 stores a swap list where the other levels store an index table.
uint8_t* BuildMediumTables(int level, YFFTRealSpec* spec, int m, const float* sine, int sineOrder,
                           uint8_t* after)
{
    spec->bitReverseTable = reinterpret_cast<int32_t*>(after);
    uint8_t* end = level == YFFTLevelSse2
                       ? YFFTRealBuildSwapList(m, spec->bitReverseTable)
                       : YFFTRealBuildBitReverseIndex_Sse3(m, spec->bitReverseTable);
    spec->butterflyTable = reinterpret_cast<float*>(end);
    end = YFFTRealBuildButterflyTable(level, m, sine, sineOrder, spec->butterflyTable);
    spec->workSize = level == YFFTLevelSse2 ? 0 : 8 << m;
    return end;
}

YVecStatus Init(int level, YFFTRealSpec** out, int order, int flag, int hint, uint8_t* specBuffer,
                uint8_t* initBuffer)
{
    if (out == nullptr)
    {
        return YVecErrNullPointer;
    }
    if (order < 0 || order > YFFTRealMaxOrder)
    {
        return YVecErrBadFFTOrder;
    }
    if (specBuffer == nullptr)
    {
        return YVecErrNullPointer;
    }
    // A bad flag or missing initBuffer is only noted here, because the header must still be
    // cleared before returning, so that an old record in that memory loses its id.
    YVecStatus status = YVecOk;
    if (!ValidFlag(flag))
    {
        status = YVecErrBadFFTFlag;
    }
    else if (order >= 11 && initBuffer == nullptr)
    {
        status = YVecErrNullPointer;
    }

    YFFTRealSpec* spec = reinterpret_cast<YFFTRealSpec*>(YFFTAlignUp32(specBuffer));
    std::memset(spec, 0, sizeof(YFFTRealSpec));
    spec->order = order;
    spec->hint = hint;
    spec->level = level;
    if (status != YVecOk)
    {
        return status;
    }
    SetScale(spec, flag);

    if (order > YFFTLastDirectOrder(level))
    {
        const float* sine = YFFTSineTable10;
        // The ready-made sine table of order 10 serves orders up to 10; from 11 on, one of the
        // transform's own order is built in initBuffer.
        int sineOrder = 10;
        uint8_t* scratch = nullptr;
        if (order >= 11)
        {
            float* table = reinterpret_cast<float*>(YFFTAlignUp32(initBuffer));
            // The scratch for the large tables starts where the sine table ends, both inside
            // initBuffer.
            scratch = YFFTRealBuildSineTable(order, table);
            sine = table;
            sineOrder = order;
        }
        const int m = order - 1;
        uint8_t* end = YFFTAlignUp32(reinterpret_cast<uint8_t*>(spec) + sizeof(YFFTRealSpec));
        if (order >= YFFTFirstLargeOrder(level))
        {
            // The bit-reverse space is reserved first, with the same rounding as in SizesOf, and
            // the large tables start after it.
            spec->bitReverseTable = reinterpret_cast<int32_t*>(end);
            float* tables = reinterpret_cast<float*>(end + YFFTUp32((int64_t(1) << m) + 4));
            end = YFFTRealBuildLargeTables(level, spec, m, sine, sineOrder, tables, scratch);
        }
        else if (m >= 6)
        {
            end = BuildMediumTables(level, spec, m, sine, sineOrder, end);
        }
        // The split tables come last on every path; the forward builder's end is the start of the
        // inverse table.
        spec->splitForwardTable = reinterpret_cast<float*>(end);
        spec->splitInverseTable = reinterpret_cast<float*>(
            level == YFFTLevelSse2 ? YFFTRealBuildSplitForwardTable_Sse2(order, sine, sineOrder,
                                                                         spec->splitForwardTable)
                                   : YFFTRealBuildSplitForwardTable_Sse3(order, sine, sineOrder,
                                                                         spec->splitForwardTable));
        if (level == YFFTLevelSse2)
        {
            YFFTRealBuildSplitInverseTable_Sse2(order, sine, sineOrder, spec->splitInverseTable);
        }
        else
        {
            YFFTRealBuildSplitInverseTable_Sse3(order, sine, sineOrder, spec->splitInverseTable);
        }
    }
    // The record becomes valid only once every table stands.
    spec->id = YFFTRealSpecId;
    *out = spec;
    return YVecOk;
}

} // namespace

// The unnamed argument is the hint, which does not affect the sizes.
YVecStatus YFFTRealGetSize_Sse2(int order, int flag, int, int* specSize, int* initBufferSize,
                                int* workBufferSize)
{
    return GetSize(YFFTLevelSse2, order, flag, specSize, initBufferSize, workBufferSize);
}

YVecStatus YFFTRealGetSize_Sse3(int order, int flag, int, int* specSize, int* initBufferSize,
                                int* workBufferSize)
{
    return GetSize(YFFTLevelSse3, order, flag, specSize, initBufferSize, workBufferSize);
}

YVecStatus YFFTRealGetSize_Ssse3(int order, int flag, int, int* specSize, int* initBufferSize,
                                 int* workBufferSize)
{
    return GetSize(YFFTLevelSsse3, order, flag, specSize, initBufferSize, workBufferSize);
}

YVecStatus YFFTRealGetSize_Sse41(int order, int flag, int, int* specSize, int* initBufferSize,
                                 int* workBufferSize)
{
    return GetSize(YFFTLevelSse41, order, flag, specSize, initBufferSize, workBufferSize);
}

YVecStatus YFFTRealGetSize_Avx(int order, int flag, int, int* specSize, int* initBufferSize,
                               int* workBufferSize)
{
    return GetSize(YFFTLevelAvx, order, flag, specSize, initBufferSize, workBufferSize);
}

// The level selects both the branch limits and the table layouts, so the blocks must be sized by
// the query of the same level.
YVecStatus YFFTRealInit_Sse2(YFFTRealSpec** out, int order, int flag, int hint, uint8_t* specBuffer,
                             uint8_t* initBuffer)
{
    return Init(YFFTLevelSse2, out, order, flag, hint, specBuffer, initBuffer);
}

YVecStatus YFFTRealInit_Sse3(YFFTRealSpec** out, int order, int flag, int hint, uint8_t* specBuffer,
                             uint8_t* initBuffer)
{
    return Init(YFFTLevelSse3, out, order, flag, hint, specBuffer, initBuffer);
}

YVecStatus YFFTRealInit_Ssse3(YFFTRealSpec** out, int order, int flag, int hint,
                              uint8_t* specBuffer, uint8_t* initBuffer)
{
    return Init(YFFTLevelSsse3, out, order, flag, hint, specBuffer, initBuffer);
}

YVecStatus YFFTRealInit_Sse41(YFFTRealSpec** out, int order, int flag, int hint,
                              uint8_t* specBuffer, uint8_t* initBuffer)
{
    return Init(YFFTLevelSse41, out, order, flag, hint, specBuffer, initBuffer);
}

YVecStatus YFFTRealInit_Avx(YFFTRealSpec** out, int order, int flag, int hint, uint8_t* specBuffer,
                            uint8_t* initBuffer)
{
    return Init(YFFTLevelAvx, out, order, flag, hint, specBuffer, initBuffer);
}
