/*
 * Tests a list of filter sections from design to audio: the Butterworth Q table and the set-ups
 * built on it, then block processing and the states that hold each section's delay line. The list
 * carries the taps and a separate array of states, one per section, carries the memory, so one
 * list can serve several signal paths. Process creates missing states and picks up redesigns by
 * itself, while Prepare does that work ahead of time and throws on failure. Output is compared
 * with a reference cascade that is given the same sections and blocks in the same order, and a
 * hook on the vector library's allocator counts allocations or makes them fail.
 */
#include "dsp/filters/YFilterSectionList.h"

#include "foundation/YException.h"
#include "tests/dsp/YFilterTestSupport.h"
#include "vector/YVecAllocationHooks.h"
#include "vector/iir/YIIRFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using YAudioFilters::Filter;
using ydsptest::Noise;
using ydsptest::ReferenceCascade;

namespace
{

using List10 = YFilterSectionList<double, 10>;

// Copies the first count sections and leaves out the unused slots. Being a copy, it keeps the old
// design when the list is changed later, so a test decides when the reference follows.
template <typename List> std::vector<Filter<double>> SectionsOf(const List& list)
{
    return {list.sections, list.sections + list.count};
}

// Counts the vector library's allocations while it lives, and fails those numbered
// failFrom up to (not including) failTo.
class AllocationWatch
{
public:
    // With the default failFrom of -1 no allocation fails and the watch only counts. Watches must
    // not overlap: they share the static fields, and a second one would take Allocate itself as
    // the function to forward to.
    explicit AllocationWatch(int failFrom = -1, int failTo = std::numeric_limits<int>::max())
    {
        // The counters are static and still hold the values of the previous watch, so each new one
        // resets them before its hook goes in.
        s_count = 0;
        s_failFrom = failFrom;
        s_failTo = failTo;
        saved_ = YVecAllocationHook;
        s_next = saved_;
        // Installed last, once s_next is set, because Allocate forwards to it.
        YVecAllocationHook = &Allocate;
    }
    ~AllocationWatch() { YVecAllocationHook = saved_; }
    // A copy would put the saved hook back a second time, possibly while another watch is active.
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    int Count() const { return s_count; }

private:
    // Static because the hook is a plain function pointer and carries no object; this is also why
    // its data is static.
    static void* Allocate(std::uint64_t bytes)
    {
        const int index = s_count++;
        // Failed calls are counted too. With failFrom 0 and failTo 1, call 0 returns null and call
        // 1 goes to the previous hook; with failFrom 0 alone, practically every call fails.
        return s_failFrom >= 0 && index >= s_failFrom && index < s_failTo ? nullptr : s_next(bytes);
    }

    static inline int s_count = 0;
    static inline int s_failFrom = -1;
    static inline int s_failTo = 0;
    static inline void* (*s_next)(std::uint64_t) = nullptr;
    void* (*saved_)(std::uint64_t) = nullptr;
};

void ExpectClose(const std::vector<float>& expected, const std::vector<float>& actual,
                 const std::string& what)
{
    // ASSERT leaves only this helper, so the calling test goes on. Checking the sizes first keeps
    // the loop from reading past the shorter vector.
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // Float rounding of each section's output; a wrong tap, section order or lost
        // delay line is orders of magnitude larger.
        ASSERT_NEAR(expected[i], actual[i], 1e-6) << what << " at " << i;
    }
}

// Two second-order sections of the kind the equalizer builds.
List10 TwoSections()
{
    List10 list;
    list.sections[0].Setup(FilterType::Peak, 6.0, 1000, 48000, 2.0);
    list.sections[1].Setup(FilterType::LowPass, 0.0, 8000, 48000, 0.9);
    list.count = 2;
    return list;
}

// Order index 3 gives three second-order sections, a sixth-order low pass.
List10 ThreeButterworthSections()
{
    List10 list;
    list.SetupButterworthLowPass(5000, 44100, 3);
    return list;
}

} // namespace

TEST(YButterworthQTable, RowsHoldTheButterworthQValues)
{
    for (int k = 1; k <= 10; ++k)
    {
        const YButterworthQRow& row = YButterworthQTable[k - 1];
        EXPECT_EQ(k, row.count);
        for (int i = 1; i <= 10; ++i)
        {
            // Row k holds the Q values of a filter of order 2k, highest first, with zeros after
            // entry k. For k = 1 the value is 0.7071; for k = 2 they are 1.3066 and 0.5412.
            const double expected =
                i <= k ? 1.0 / (2.0 * std::sin((2 * i - 1) * M_PI / (4 * k))) : 0.0;
            // Half a unit of the tenth decimal, the largest error that rounding to 10 decimals can
            // cause.
            EXPECT_NEAR(expected, row.q[i - 1], 5e-11) << "row " << k << " entry " << i;
        }
    }
}

TEST(YFilterSectionListButterworth, OrdersMatchTheButterworthMagnitude)
{
    struct Case
    {
        double fc, fs;
    };
    const Case cases[] = {{1000, 48000}, {200, 44100}, {12000, 96000}};
    for (bool highPass : {false, true})
    {
        for (const Case& c : cases)
        {
            for (int k = 1; k <= 10; ++k)
            {
                SCOPED_TRACE((highPass ? "high pass" : "low pass") + std::string(" order index ") +
                             std::to_string(k) + " fc " + std::to_string(c.fc));
                List10 list;
                if (highPass)
                {
                    list.SetupButterworthHighPass(c.fc, c.fs, k);
                }
                else
                {
                    list.SetupButterworthLowPass(c.fc, c.fs, k);
                }
                // The loop below runs over list.count, so a wrong count must stop the test here.
                ASSERT_EQ(k, list.count);
                const double t0 = std::tan(M_PI * c.fc / c.fs);
                for (int j = 0; j < 40; ++j)
                {
                    const double f = 10.0 * std::pow(0.049 * c.fs, j / 39.0);
                    double power = 1.0;
                    for (int i = 0; i < list.count; ++i)
                    {
                        // norm is the squared magnitude, and the responses of sections in series
                        // multiply, so this product is the power response of the whole filter.
                        power *= std::norm(ydsptest::SectionResponse(list.sections[i], f, c.fs));
                    }
                    // The squared magnitude of order 2k depends on the frequency ratio to the
                    // power 4k. At f = fc the ratio is 1, so both filters give 0.5, about -3 dB,
                    // for each k.
                    const double w = std::pow(std::tan(M_PI * f / c.fs) / t0, 4 * k);
                    const double expected = highPass ? w / (1.0 + w) : 1.0 / (1.0 + w);
                    // The Q values are rounded to 10 decimals.
                    EXPECT_NEAR(expected, power, 1e-9) << "at " << f << " Hz";
                }
            }
        }
    }
}

TEST(YFilterSectionListButterworth, OrderIndexZeroIsOneFirstOrderSection)
{
    List10 list;
    list.SetupButterworthLowPass(1000, 48000, 0);
    ASSERT_EQ(1, list.count);
    EXPECT_EQ(FilterType::LowPass6, list.sections[0].type);
    // The unrounded value shows that index 0 does not take its Q from the table; index 1 below has
    // the table's 0.7071067812. The exact comparison tells the two apart.
    EXPECT_EQ(0.7071067811865476, list.sections[0].q);
    // The same list is set up again, so the new design has to replace the earlier section and not
    // be appended to it.
    list.SetupButterworthHighPass(1000, 48000, 0);
    ASSERT_EQ(1, list.count);
    EXPECT_EQ(FilterType::HighPass6, list.sections[0].type);

    list.SetupButterworthLowPass(1000, 48000, 1);
    ASSERT_EQ(1, list.count);
    EXPECT_EQ(FilterType::LowPass, list.sections[0].type);
    EXPECT_EQ(0.7071067812, list.sections[0].q);
}

TEST(YFilterSectionListButterworth, OrderIndexIsLimitedToTheTableAndTheList)
{
    List10 list;
    list.SetupButterworthLowPass(1000, 48000, 11);
    EXPECT_EQ(10, list.count);
    EXPECT_EQ(YButterworthQTable[9].q[0], list.sections[0].q);
    list.SetupButterworthLowPass(1000, 48000, 1000000);
    EXPECT_EQ(10, list.count);
    // A negative index is raised to 0 and so gives the single first-order section.
    list.SetupButterworthHighPass(1000, 48000, -3);
    EXPECT_EQ(1, list.count);
    EXPECT_EQ(FilterType::HighPass6, list.sections[0].type);

    YFilterSectionList<double, 2> small;
    small.SetupButterworthLowPass(1000, 48000, 6);
    EXPECT_EQ(2, small.count);
    // The index is reduced to the capacity before the row is chosen. The list therefore holds the
    // full row for 2, with 0.5412 as its second Q, a true fourth-order Butterworth and not the
    // first two sections of a longer one.
    EXPECT_EQ(YButterworthQTable[1].q[1], small.sections[1].q);
}

TEST(YFilterSectionListButterworth, FrequencyAboveTheLimitStaysStable)
{
    List10 list;
    list.SetupButterworthLowPass(20000, 32000, 10);
    for (int i = 0; i < list.count; ++i)
    {
        EXPECT_TRUE(ydsptest::SectionIsStable(list.sections[i])) << "section " << i;
        // 20000 Hz is above half of 32000, so each section is designed at 15680 Hz instead.
        EXPECT_EQ(0.49 * 32000, list.sections[i].frequency);
    }
}

TEST(YFilterSectionListProcess, EqualsALongDoubleCascadeInAndOutOfPlace)
{
    struct Run
    {
        std::vector<int> blocks;
    };
    // Lengths from a single sample to just past 1024, and sequences in which the delay lines must
    // carry over between blocks of different size.
    const Run runs[] = {{{1}},    {{4}},    {{5}},    {{8}},        {{1024}},
                        {{1025}}, {{1026}}, {{1030}}, {{600, 424}}, {{3, 1, 1027, 9}}};
    const List10 lists[] = {TwoSections(), ThreeButterworthSections()};
    for (const List10& list : lists)
    {
        for (const Run& run : runs)
        {
            for (bool inPlace : {false, true})
            {
                std::string what = std::to_string(list.count) + " sections, blocks";
                for (int b : run.blocks)
                {
                    what += " " + std::to_string(b);
                }
                what += inPlace ? ", in place" : ", out of place";
                // Fresh states and a fresh reference for each run, so both start from silence and
                // then keep their memory across the run's blocks.
                YFilterSectionState states[10];
                ReferenceCascade reference(SectionsOf(list));
                for (int len : run.blocks)
                {
                    const std::vector<float> in = Noise(len);
                    // Out of place, a sample that Process fails to write keeps the value 99 and
                    // shows up in the comparison. The input is kept apart from out because the
                    // reference still needs it after an in-place run.
                    std::vector<float> out = inPlace ? in : std::vector<float>(len, 99.0f);
                    list.Process(states, inPlace ? out.data() : in.data(), out.data(), len);
                    ExpectClose(reference.Run(in), out, what);
                }
            }
        }
    }
}

TEST(YFilterSectionListProcess, PathsKeepTheirOwnDelayLines)
{
    const List10 list = TwoSections();
    YFilterSectionState left[2], right[2];
    ReferenceCascade leftReference(SectionsOf(list)), rightReference(SectionsOf(list));
    for (uint32_t block = 0; block < 3; ++block)
    {
        std::vector<float> l = Noise(300), r = Noise(300);
        const std::vector<float> lIn = l, rIn = r;
        // Left and right alternate over the same list. If any memory were held in the list, the
        // right block would start from the left one's history and miss its reference.
        list.Process(left, l.data(), l.data(), 300);
        list.Process(right, r.data(), r.data(), 300);
        ExpectClose(leftReference.Run(lIn), l, "left");
        ExpectClose(rightReference.Run(rIn), r, "right");
    }
}

TEST(YFilterSectionListProcess, RedesignBetweenBlocksKeepsTheDelayLine)
{
    List10 list = TwoSections();
    YFilterSectionState states[2];
    ReferenceCascade reference(SectionsOf(list));
    const std::vector<float> first = Noise(500), second = Noise(500), third = Noise(500);
    std::vector<float> out(500);
    list.Process(states, first.data(), out.data(), 500);
    ExpectClose(reference.Run(first), out, "before the change");
    // Compared again after the redesign: new taps must go into the existing state, since a newly
    // created one would lose the delay line.
    YIIRDoubleState* const stateBefore = states[0].doubleState;

    // The new taps act from the next block's first sample on, over the old filter memory.
    list.sections[0].Setup(FilterType::Peak, -9.0, 3000, 48000, 0.7);
    reference.SetSections(SectionsOf(list));
    list.Process(states, second.data(), out.data(), 500);
    ExpectClose(reference.Run(second), out, "after the change");
    EXPECT_EQ(stateBefore, states[0].doubleState);
    // The state records the change count of the design it runs, which is how a section changed
    // since the last block can be recognized.
    EXPECT_EQ(list.sections[0].changeCount, states[0].doubleChangeCount);

    // Taps the state refuses (not finite) leave the previous ones running.
    list.sections[1].Setup(FilterType::Peak, std::numeric_limits<double>::quiet_NaN(), 1000, 48000,
                           1.0);
    // The reference is deliberately not given the new sections: the expected output is that of the
    // design before, with its memory intact.
    list.Process(states, third.data(), out.data(), 500);
    ExpectClose(reference.Run(third), out, "after a refused design");
}

TEST(YFilterSectionListProcess, NoSectionsCopiesTheSource)
{
    const List10 list;
    YFilterSectionState states[1];
    const std::vector<float> in = Noise(37);
    std::vector<float> out(37, 99.0f);
    list.Process(states, in.data(), out.data(), 37);
    // A copy involves no arithmetic, so the bytes have to match exactly and no tolerance is
    // allowed.
    EXPECT_EQ(0, std::memcmp(in.data(), out.data(), in.size() * sizeof(float)));
}

TEST(YFilterSectionListProcess, SectionWithoutStatePassesItsInputOn)
{
    const std::vector<float> in = Noise(200);
    {
        // One section whose state cannot be created: dst gets the source.
        List10 list;
        list.sections[0].Setup(FilterType::Peak, 6.0, 1000, 48000, 2.0);
        list.count = 1;
        YFilterSectionState states[1];
        std::vector<float> out(200, 99.0f);
        // Created after the list and the buffers, just before the call under test. It affects only
        // the vector library's allocator, so std::vector still gets its memory.
        AllocationWatch failing(0);
        list.Process(states, in.data(), out.data(), 200);
        EXPECT_EQ(nullptr, states[0].doubleState);
        EXPECT_EQ(0, std::memcmp(in.data(), out.data(), in.size() * sizeof(float)));
    }
    {
        // The first of two sections fails: the second filters the source.
        const List10 list = TwoSections();
        YFilterSectionState states[2];
        std::vector<float> out(200, 99.0f);
        {
            // Only the first allocation fails. Section 0 is left without a state, and the next
            // allocation, for section 1, succeeds.
            AllocationWatch failing(0, 1);
            list.Process(states, in.data(), out.data(), 200);
        }
        EXPECT_EQ(nullptr, states[0].doubleState);
        ReferenceCascade second({list.sections[1]});
        // The second section has to read the source here; reading dst would give it the fill value
        // 99, because the first section wrote nothing.
        ExpectClose(second.Run(in), out, "second section alone");
    }
}

TEST(YFilterSectionListPrepare, ProcessThenOnlyFilters)
{
    List10 list = TwoSections();
    YFilterSectionState states[2];
    list.Prepare(states);
    ASSERT_NE(nullptr, states[0].doubleState);
    ASSERT_NE(nullptr, states[1].doubleState);
    ReferenceCascade reference(SectionsOf(list));
    std::vector<float> in = Noise(256), out(256);
    {
        AllocationWatch watch;
        list.Process(states, in.data(), out.data(), 256);
        // No allocation may happen once the states are prepared, so the processing call does not
        // depend on the allocator.
        EXPECT_EQ(0, watch.Count());
    }
    ExpectClose(reference.Run(in), out, "prepared");

    // A redesign prepared at set-up is re-tapped there, keeping the delay line.
    list.sections[1].Setup(FilterType::HighShelf, 3.0, 6000, 48000, 0.7);
    list.Prepare(states);
    // The count already matches before Process runs, which shows that Prepare itself applied the
    // new taps.
    EXPECT_EQ(list.sections[1].changeCount, states[1].doubleChangeCount);
    reference.SetSections(SectionsOf(list));
    in = Noise(256);
    {
        AllocationWatch watch;
        list.Process(states, in.data(), out.data(), 256);
        EXPECT_EQ(0, watch.Count());
    }
    ExpectClose(reference.Run(in), out, "prepared after a redesign");
}

TEST(YFilterSectionListPrepare, FailuresThrowAtSetUp)
{
    {
        const List10 list = TwoSections();
        YFilterSectionState states[2];
        // The same failure that Process answers by passing the input on has to be reported by
        // Prepare as an exception.
        AllocationWatch failing(0);
        try
        {
            list.Prepare(states);
            ADD_FAILURE() << "no exception";
        }
        catch (const YException& e)
        {
            EXPECT_EQ(YString("Out of memory."), e.GetMessage());
        }
    }
    {
        List10 list = TwoSections();
        // The first section is valid, so Prepare has to get past it and report the failure of the
        // second.
        list.sections[1].Setup(FilterType::Peak, std::numeric_limits<double>::quiet_NaN(), 1000,
                               48000, 1.0);
        YFilterSectionState states[2];
        try
        {
            list.Prepare(states);
            ADD_FAILURE() << "no exception";
        }
        catch (const YException& e)
        {
            EXPECT_EQ(YString("Could not set up signal processing (status -10)."), e.GetMessage());
        }
    }
}

TEST(YFilterSectionState, ResetFreesTheStatesAndKeepsTheCounts)
{
    const List10 list = TwoSections();
    YFilterSectionState states[2];
    std::vector<float> in = Noise(64), out(64);
    list.Process(states, in.data(), out.data(), 64);
    ASSERT_NE(nullptr, states[0].doubleState);
    // A nonzero mark, so that the check after Reset can tell clearing from never having been set.
    states[0].reserved[2] = 5;
    const int32_t count = states[0].doubleChangeCount;
    states[0].Reset();
    EXPECT_EQ(nullptr, states[0].doubleState);
    EXPECT_EQ(0u, states[0].reserved[2]);
    // The kept count still equals that of the section, so a match alone does not mean there is a
    // state to run. The missing pointer has to make the next block create one.
    EXPECT_EQ(count, states[0].doubleChangeCount);

    // The next block starts that section from a zero delay line.
    ReferenceCascade fresh({list.sections[0]});
    ReferenceCascade running({list.sections[1]});
    running.Run(fresh.Run(in)); // the second section's memory of the first block
    ReferenceCascade restart({list.sections[0]});
    const std::vector<float> next = Noise(64);
    list.Process(states, next.data(), out.data(), 64);
    // Only the first section restarts; the second goes on with its memory of the first block. The
    // reference therefore joins a new cascade to the running one.
    ExpectClose(running.Run(restart.Run(next)), out, "after reset");
}

TEST(YFilterSectionState, ClearHistoryRestartsFromSilenceWithTheSameState)
{
    const List10 list = TwoSections();
    YFilterSectionState states[2];
    const std::vector<float> in = Noise(700);
    std::vector<float> out(700);
    list.Process(states, in.data(), out.data(), 700);
    YIIRDoubleState* const kept = states[0].doubleState;
    for (YFilterSectionState& state : states)
        state.ClearHistory();
    // Clearing empties the delay line in place. The pointer stays the same, so no new state has to
    // be allocated.
    EXPECT_EQ(kept, states[0].doubleState);

    // Both sections now run as if new, over blocks of the short and the long path.
    ReferenceCascade restart(SectionsOf(list));
    // The reference is not renewed between the two lengths, so the second block also checks that
    // the memory builds up normally after clearing.
    for (int32_t length : {3, 600})
    {
        const std::vector<float> next = Noise(length);
        std::vector<float> result(length);
        list.Process(states, next.data(), result.data(), length);
        ExpectClose(restart.Run(next), result, "after clearing");
    }
    YFilterSectionState empty;
    // Clearing a state that holds no filter must do nothing, and must not create one.
    empty.ClearHistory();
    EXPECT_EQ(nullptr, empty.doubleState);

    // The float-tap state the analyzer holds likewise runs as if new: bit for bit as a
    // state made afresh from the same taps.
    const float taps[6] = {0.2f, 0.4f, 0.2f, 1.0f, -0.5f, 0.3f};
    YFilterSectionState single;
    YIIRState* fresh = nullptr;
    ASSERT_EQ(YVecOk, YIIRFloatInitAllocBiquad(&single.floatState, taps, 1, nullptr));
    ASSERT_EQ(YVecOk, YIIRFloatInitAllocBiquad(&fresh, taps, 1, nullptr));
    const std::vector<float> first = Noise(700);
    std::vector<float> scratch(700);
    // Fills the delay line first; without this the cleared state would match a fresh one even if
    // ClearHistory did nothing.
    ASSERT_EQ(YVecOk, YIIRFloatFilter(first.data(), scratch.data(), 700, single.floatState));
    YIIRState* const same = single.floatState;
    single.ClearHistory();
    EXPECT_EQ(same, single.floatState);
    const std::vector<float> next = Noise(600);
    std::vector<float> cleared(600);
    std::vector<float> expected(600);
    ASSERT_EQ(YVecOk, YIIRFloatFilter(next.data(), cleared.data(), 600, single.floatState));
    ASSERT_EQ(YVecOk, YIIRFloatFilter(next.data(), expected.data(), 600, fresh));
    // Both states run the same code over the same taps and input, so any difference can come only
    // from leftover history, and exact equality is required.
    EXPECT_EQ(expected, cleared);
    // This state is held by a bare pointer and belongs to no YFilterSectionState, so the test
    // frees it itself.
    YIIRFloatFree(fresh);
}
