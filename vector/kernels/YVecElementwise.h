#pragma once

// Traversal shared by the element-wise kernels: a peel of single elements up to a 16-byte
// boundary, main passes of whole blocks, and a tail that touches no byte outside the arrays.
// Included only by level units (vector/YVecLevelUnit.h). Everything here has internal linkage
// inside the level's namespace, so no level's copy can stand in for another's at link time.
//
// Element accesses go through byte-exact loads and stores, because the kernels accept float
// arrays at any byte address.

#if !defined(YVEC_LEVEL)
#error "vector/kernels/YVecElementwise.h belongs to the level units only"
#endif

#include "vector/YVecStatus.h"

#include <immintrin.h>

#include <cstdint>

namespace YVEC_NS
{
namespace
{

// The argument tests of an entry function: any null pointer first, then a length below 1.
template <class... P> inline YVecStatus YVecTestArguments(std::int32_t len, const P*... pointers)
{
    const bool anyNull = ((pointers == nullptr) || ...);
    if (anyNull)
    {
        return YVecErrNullPointer;
    }
    return len < 1 ? YVecErrBadSize : YVecOk;
}

// An entry function's work: kernel() runs when the arguments pass the tests.
template <class Kernel, class... P>
inline YVecStatus YVecChecked(std::int32_t len, Kernel kernel, const P*... pointers)
{
    const YVecStatus status = YVecTestArguments(len, pointers...);
    if (status == YVecOk)
    {
        kernel();
    }
    return status;
}

enum class YVecStoreKind
{
    Unaligned,
    Aligned,
    Stream
};

template <int N> struct YVecCount
{
    static constexpr int value = N;
};

struct YVecShape
{
    int block;               // elements per main pass, a power of two
    bool halvingTail = true; // tail in halving steps (block/2, ..., 1), else one by one
    int singlesBelow = 0;    // shorter arrays go wholly one element at a time
    bool peel = true;        // peel single elements until the aligned pointer is on 16 bytes
    std::int64_t streamAboveBlocks =
        -1;                   // aligned passes stream their stores above this many blocks
    bool alignSource = false; // align the first source instead of the destination
};

// Loads exactly Bytes bytes; a part smaller than a vector is repeated to fill all lanes, so that
// no lane computes anything (or raises a flag) that the elements themselves would not.
template <int Bytes> inline __m128i YVecLoad(const char* p)
{
    static_assert(Bytes == 16 || Bytes == 8 || Bytes == 4 || Bytes == 2 || Bytes == 1);
    if constexpr (Bytes == 16)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    else if constexpr (Bytes == 8)
    {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        return _mm_unpacklo_epi64(v, v);
    }
    else if constexpr (Bytes == 4)
        return _mm_shuffle_epi32(_mm_loadu_si32(p), 0);
    else if constexpr (Bytes == 2)
        return _mm_shuffle_epi32(_mm_shufflelo_epi16(_mm_loadu_si16(p), 0), 0);
    else
        return _mm_set1_epi8(static_cast<char>(*p));
}

// Stores exactly Bytes bytes from the low end of v.
template <int Bytes> inline void YVecStore(char* p, __m128i v, YVecStoreKind store)
{
    static_assert(Bytes == 16 || Bytes == 8 || Bytes == 4 || Bytes == 2 || Bytes == 1);
    if constexpr (Bytes == 16)
    {
        if (store == YVecStoreKind::Stream)
            _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
        else if (store == YVecStoreKind::Aligned)
            _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    }
    else if constexpr (Bytes == 8)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    else if constexpr (Bytes == 4)
        _mm_storeu_si32(p, v);
    else if constexpr (Bytes == 2)
        _mm_storeu_si16(p, v);
    else
        *p = static_cast<char>(_mm_cvtsi128_si32(v));
}

template <int N, class Step> inline void YVecTail(std::int64_t& i, std::int64_t n, Step& step)
{
    if constexpr (N >= 1)
    {
        if (n - i >= N)
        {
            step(YVecCount<N>{}, i, YVecStoreKind::Unaligned);
            i += N;
        }
        YVecTail<N / 2>(i, n, step);
    }
}

// Calls step(YVecCount<k>, i, store) for consecutive runs of k elements starting at i, covering
// 0 .. n-1 in ascending order. `align` is the pointer whose 16-byte alignment the peel seeks and
// unit the size of its elements; when it is not a multiple of unit no peel can reach the boundary
// and every pass stores unaligned.
template <YVecShape Shape, int Unit, class Step>
inline void YVecTraverse(const void* align, std::int64_t n, Step step)
{
    std::int64_t i = 0;
    const auto singles = [&](std::int64_t end)
    {
        for (; i < end; ++i)
            step(YVecCount<1>{}, i, YVecStoreKind::Unaligned);
    };
    if (n < Shape.singlesBelow)
    {
        singles(n);
        return;
    }
    YVecStoreKind store = YVecStoreKind::Unaligned;
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(align);
    if (Shape.peel && address % Unit == 0)
    {
        const std::int64_t peel = static_cast<std::int64_t>((16 - address % 16) % 16 / Unit);
        singles(peel < n ? peel : n);
        store = YVecStoreKind::Aligned;
    }
    const std::int64_t blocks = (n - i) / Shape.block;
    if (store == YVecStoreKind::Aligned && Shape.streamAboveBlocks >= 0 &&
        blocks > Shape.streamAboveBlocks)
        store = YVecStoreKind::Stream;
    for (std::int64_t b = 0; b < blocks; ++b, i += Shape.block)
        step(YVecCount<Shape.block>{}, i, store);
    if (store == YVecStoreKind::Stream)
        _mm_sfence();
    if constexpr (Shape.halvingTail)
        YVecTail<Shape.block / 2>(i, n, step);
    else
        singles(n);
}

// Maps n elements of SrcBytes bytes each (in every source) to elements of DstBytes bytes. The
// destination is written in vectors of at most 16 bytes; for each, op(YVecCount<b>, s...) gets the
// addresses of the b source bytes that feed it and returns the destination bytes in its low end.
template <YVecShape Shape, int SrcBytes, int DstBytes, class Op, class... Src>
inline void YVecMap(Op op, std::int64_t n, void* dst, const Src*... src)
{
    char* const d = static_cast<char*>(dst);
    const void* const sources[] = {src...};
    const void* const align = Shape.alignSource ? sources[0] : dst;
    constexpr int unit = Shape.alignSource ? SrcBytes : DstBytes;
    YVecTraverse<Shape, unit>(align, n,
                              [&](auto count, std::int64_t i, YVecStoreKind store)
                              {
                                  constexpr int total = decltype(count)::value * DstBytes;
                                  constexpr int part = total < 16 ? total : 16;
                                  constexpr int srcPart = part / DstBytes * SrcBytes;
                                  for (int k = 0; k < total; k += part)
                                  {
                                      const std::int64_t e = i + k / DstBytes;
                                      const __m128i v =
                                          op(YVecCount<srcPart>{},
                                             reinterpret_cast<const char*>(src) + e * SrcBytes...);
                                      YVecStore<part>(d + e * DstBytes, v, store);
                                  }
                              });
}

// Adapts a lane operation on float vectors (one per source) to YVecMap.
template <class F> inline auto YVecFloatLanes(F f)
{
    return [f](auto count, auto... s)
    {
        constexpr int bytes = decltype(count)::value;
        return _mm_castps_si128(f(_mm_castsi128_ps(YVecLoad<bytes>(s))...));
    };
}

// Adapts a lane operation on integer vectors (one per source) to YVecMap.
template <class F> inline auto YVecIntLanes(F f)
{
    return [f](auto count, auto... s)
    {
        constexpr int bytes = decltype(count)::value;
        return f(YVecLoad<bytes>(s)...);
    };
}

// Level 0 walks its arrays in groups of four elements, then one by one.
constexpr YVecShape kYVecPlainShape{.block = 4, .halvingTail = false, .peel = false};

// A float map over same-sized elements, the common case.
template <YVecShape Shape, class F, class... Src>
inline void YVecMapFloats(F f, std::int64_t n, float* dst, const Src*... src)
{
    YVecMap<Shape, 4, 4>(YVecFloatLanes(f), n, dst, src...);
}

} // namespace
} // namespace YVEC_NS
