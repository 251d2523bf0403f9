#pragma once

// The real FFT entries of each processor level, for the tests that run the transforms level by
// level.
#include "tests/vector/YVecTestHarness.h"
#include "vector/YFFTReal.h"
#include "vector/fft/YFFTRealSetup.h"
#include "vector/fft/YFFTRealTransform.h"

#include <cstdint>
#include <vector>

struct YFFTLevelEntries
{
    decltype(&YFFTRealInitAlloc_Sse2) initAlloc;
    decltype(&YFFTRealForward_Sse2) forward;
    decltype(&YFFTRealInverse_Sse2) inverse;
    decltype(&YFFTRealForwardOutOfPlace_Sse2) forwardOutOfPlace;
    decltype(&YFFTRealInverseOutOfPlace_Sse2) inverseOutOfPlace;
    decltype(&YFFTRealGetSize_Sse2) getSize;
    decltype(&YFFTRealInit_Sse2) init;
};

inline YFFTLevelEntries YFFTEntriesAt(int level)
{
    return {YVEC_TEST_ENTRIES(YFFTRealInitAlloc)[level],
            YVEC_TEST_ENTRIES(YFFTRealForward)[level],
            YVEC_TEST_ENTRIES(YFFTRealInverse)[level],
            YVEC_TEST_ENTRIES(YFFTRealForwardOutOfPlace)[level],
            YVEC_TEST_ENTRIES(YFFTRealInverseOutOfPlace)[level],
            YVEC_TEST_ENTRIES(YFFTRealGetSize)[level],
            YVEC_TEST_ENTRIES(YFFTRealInit)[level]};
}

inline const YFFTLevelEntries YFFTEntriesOfLevel[YVecLevelCount] = {
    YFFTEntriesAt(0), YFFTEntriesAt(1), YFFTEntriesAt(2),
    YFFTEntriesAt(3), YFFTEntriesAt(4), YFFTEntriesAt(5)};

// The level whose build makes the records that a level runs (level 5 runs level 4's).
inline int YFFTRecordLevel(int level)
{
    return YVecSlots(YFFTRealInitAllocFamily()).buildLevel[level];
}

// A record made by a level's InitAlloc, with a work buffer of the reported size.
class YFFTLevelRecord
{
public:
    YFFTLevelRecord(int level, int order, int flag)
    {
        EXPECT_EQ(YFFTEntriesOfLevel[level].initAlloc(&spec_, order, flag, 0), YVecOk);
        int size = 0;
        EXPECT_EQ(YFFTRealGetBufferSize(spec_, &size), YVecOk);
        work_.resize(size);
    }
    ~YFFTLevelRecord() { YFFTRealFree(spec_); }
    YFFTLevelRecord(const YFFTLevelRecord&) = delete;
    YFFTLevelRecord& operator=(const YFFTLevelRecord&) = delete;

    const YFFTRealSpec* Spec() const { return spec_; }
    std::uint8_t* Work() { return work_.empty() ? nullptr : work_.data(); }
    int WorkBytes() const { return static_cast<int>(work_.size()); }

private:
    YFFTRealSpec* spec_ = nullptr;
    std::vector<std::uint8_t> work_;
};

// x transformed in place by the level's entry.
inline std::vector<float> YFFTTransformed(int level, bool inverse, YFFTLevelRecord& r,
                                          std::vector<float> x)
{
    const YFFTLevelEntries& e = YFFTEntriesOfLevel[level];
    EXPECT_EQ((inverse ? e.inverse : e.forward)(x.data(), r.Spec(), r.Work()), YVecOk);
    return x;
}

// The last order a level transforms without the large-order decomposition.
inline int YFFTLastMediumOrder(int level)
{
    static const int last[5] = {11, 17, 18, 18, 18};
    return last[YFFTRecordLevel(level)];
}

// Calls body(level) for the levels first .. last that the processor has.
template <typename Body> void YFFTForEachLevelIn(int first, int last, Body&& body)
{
    YVecForEachLevel(
        [&](int level)
        {
            if (level >= first && level <= last)
            {
                body(level);
            }
        });
}

// Calls body(level) for the levels 1 to 4 (the vector kernels) that the processor has.
template <typename Body> void YFFTForEachVectorLevel(Body&& body)
{
    YFFTForEachLevelIn(1, 4, body);
}

// Calls body(level) for the levels 1 to 3 (the quad-split kernels) that the processor has.
template <typename Body> void YFFTForEachQuadLevel(Body&& body)
{
    YFFTForEachLevelIn(1, 3, body);
}
