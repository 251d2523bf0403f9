#pragma once

#include <cstdint>

// The binary search of every name-sorted list: the index in the inclusive range
// first..last whose element compares equal to the key, or -1. compareAt(index)
// gives the comparison of that element with the key (below 0, 0 or above 0). The
// middle of a range of even length is its lower middle.
template <typename CompareAt> int32_t YFindSorted(int32_t first, int32_t last, CompareAt compareAt)
{
    for (;;)
    {
        int32_t n = last - first + 1;
        if (n < 1)
            return -1;
        int32_t half = n / 2;
        if (half == 0)
            return compareAt(first) == 0 ? first : -1;
        int32_t mid = (n % 2 != 0) ? first + half : first + half - 1;
        int32_t c = compareAt(mid);
        if (c == 0)
            return mid;
        if (c > 0)
            last = mid - 1;
        else
            first = mid + 1;
        if (first > last)
            return -1;
    }
}

// The insertion point of the key in the sorted inclusive range first..last: the
// first index whose element does not compare below the key (so after all smaller
// elements and before equal ones), last + 1 when there is none.
template <typename CompareAt>
int32_t YFindSortedInsertion(int32_t first, int32_t last, CompareAt compareAt)
{
    int32_t low = first;
    int32_t high = last + 1;
    while (low < high)
    {
        int32_t mid = low + (high - low) / 2;
        if (compareAt(mid) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}
