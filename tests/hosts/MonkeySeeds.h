#pragma once

// Which seeded random sessions a monkey test runs: the suite's few short ones, or those that
// VELLUMBRA_MONKEY_SEEDS=first:count and VELLUMBRA_MONKEY_EVENTS=n ask for.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

struct MonkeySeeds
{
    uint32_t first = 1;
    uint32_t count = 1;
    int32_t events = 1;
};

// The seeds the environment asks for, else the suite's.
inline MonkeySeeds MonkeySeedsFromEnvironment(MonkeySeeds seeds)
{
    if (const char* given = std::getenv("VELLUMBRA_MONKEY_SEEDS"))
    {
        unsigned first = 0, count = 0;
        if (std::sscanf(given, "%u:%u", &first, &count) == 2 && count > 0)
            seeds = MonkeySeeds{first, count, seeds.events};
    }
    if (const char* given = std::getenv("VELLUMBRA_MONKEY_EVENTS"))
        seeds.events = std::max(1, std::atoi(given));
    return seeds;
}
