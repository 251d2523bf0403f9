#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// The median time of 11 calls of a reference implementation, the figure our
// runs are divided by for their "ratio".
template <typename Call> double MedianSeconds(Call&& call)
{
    std::vector<double> times;
    for (int i = 0; i < 11; ++i)
    {
        auto start = std::chrono::steady_clock::now();
        call();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 5, times.end());
    return times[5];
}
