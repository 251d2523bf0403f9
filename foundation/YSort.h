#pragma once

#include <cstdint>
#include <utility>

// The in-place quicksort of the framework's lists: median of three, a partition
// that keeps elements equal to the pivot out of the left part, and a selection
// sort for ranges of fewer than 8 slots. It sorts the inclusive range lo..hi, is
// not stable and allocates nothing. compare(a, b) answers below 0, 0 or above 0.

// Selection sort: the greatest element of the range (the first of equal ones)
// goes to the end, repeatedly.
template <typename Slot, typename Compare>
void YShortSort(Slot* e, int32_t lo, int32_t hi, Compare& compare)
{
    using std::swap;
    for (int32_t top = hi; top > lo; --top)
    {
        int32_t largest = lo;
        for (int32_t i = lo + 1; i <= top; ++i)
        {
            if (compare(e[i], e[largest]) > 0)
                largest = i;
        }
        if (largest != top)
            swap(e[largest], e[top]);
    }
}

template <typename Slot, typename Compare>
void YQuickSort(Slot* e, int32_t lo, int32_t hi, Compare compare)
{
    using std::swap;
    for (;;)
    {
        if (hi - lo + 1 < 8)
        {
            YShortSort(e, lo, hi, compare);
            return;
        }
        int32_t mid = lo + (hi - lo) / 2;
        if (compare(e[lo], e[hi]) > 0)
            swap(e[lo], e[hi]);
        if (compare(e[lo], e[mid]) > 0)
            swap(e[lo], e[mid]);
        if (compare(e[mid], e[hi]) > 0)
            swap(e[mid], e[hi]);

        int32_t loguy = lo;
        int32_t higuy = hi;
        for (;;)
        {
            if (mid > loguy)
            {
                do
                    ++loguy;
                while (loguy < mid && compare(e[loguy], e[mid]) <= 0);
            }
            if (mid <= loguy)
            {
                do
                    ++loguy;
                while (loguy <= hi && compare(e[loguy], e[mid]) <= 0);
            }
            do
                --higuy;
            while (higuy > mid && compare(e[higuy], e[mid]) > 0);
            if (higuy < loguy)
                break;
            swap(e[loguy], e[higuy]);
            if (mid == higuy)
                mid = loguy; // the pivot moved
        }

        // Elements equal to the pivot stay out of the left part.
        ++higuy;
        if (mid < higuy)
        {
            do
                --higuy;
            while (higuy > mid && compare(e[higuy], e[mid]) == 0);
        }
        if (mid >= higuy)
        {
            do
                --higuy;
            while (higuy > lo && compare(e[higuy], e[mid]) == 0);
        }

        // The two parts lo..higuy and loguy..hi are independent: recursing into the
        // smaller one and looping on the other bounds the stack depth by log2 of the
        // count, whatever the input order.
        if (higuy - lo < hi - loguy)
        {
            YQuickSort(e, lo, higuy, compare);
            lo = loguy;
        }
        else
        {
            YQuickSort(e, loguy, hi, compare);
            hi = higuy;
        }
    }
}

// The comparison of float keys: keys that differ by 1e-20 or less are equal. The
// difference is taken in single precision.
inline int YCompareFloatKeys(float a, float b)
{
    double d = static_cast<float>(a - b);
    if (d > 1e-20)
        return 1;
    return d >= -1e-20 ? 0 : -1;
}

// A float value with the index it belongs to, sorted by value.
struct YValueKeyRecord
{
    int32_t index;
    float value;
};
static_assert(sizeof(YValueKeyRecord) == 8);

// Greatest value first; values within 1e-20 of each other are equal.
inline int YCompareByValueDescending(const YValueKeyRecord& x, const YValueKeyRecord& y)
{
    return YCompareFloatKeys(y.value, x.value);
}

// Group 0 before group 1, then the names by compareNames(a, b) (below 0, 0 or
// above 0).
template <typename Name, typename CompareNames>
int YCompareByGroupAndName(uint32_t groupA, const Name& a, uint32_t groupB, const Name& b,
                           CompareNames compareNames)
{
    if (groupA != groupB)
        return groupA > groupB ? 1 : -1;
    return compareNames(a, b);
}

// Bidirectional bubble sort over all count slots: passes alternate upward and
// downward and the sort ends after the first pass that swaps nothing.
template <typename Slot, typename Compare> void YBubbleSort(Slot* e, int32_t count, Compare compare)
{
    using std::swap;
    if (count < 2)
        return;
    for (bool upward = true;; upward = !upward)
    {
        bool swapped = false;
        for (int32_t k = 1; k < count; ++k)
        {
            int32_t i = upward ? k : count - k;
            if (compare(e[i - 1], e[i]) > 0)
            {
                swap(e[i - 1], e[i]);
                swapped = true;
            }
        }
        if (!swapped)
            return;
    }
}
