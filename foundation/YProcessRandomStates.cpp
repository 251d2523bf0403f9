#include "foundation/YProcessRandomStates.h"

#include <atomic>

#include "foundation/YSynchronizationObject.h"

namespace
{

constexpr uint32_t Multiplier = 214013u;
constexpr uint32_t Increment = 2531011u;

std::atomic<uint32_t> s_state{0};
std::atomic<uint64_t> s_seedState{0};

template <typename T> T Advance(std::atomic<T>& state) noexcept
{
    T current = state.load(std::memory_order_relaxed);
    T next;
    do
    {
        next = static_cast<T>(current * T{Multiplier} + T{Increment});
    } while (!state.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return next;
}

// Seeds both states while the library loads. The states are defined in this unit, so
// every user of them links it, and with it this constructor.
__attribute__((constructor)) void YSeedProcessRandomStatesAtLoad()
{
    YProcessRandomStates::Seed(YGetTickCount(), YDateTime::GetLocalTime());
}

} // namespace

uint32_t YProcessRandomStates::NextState() noexcept
{
    return Advance(s_state);
}

int32_t YProcessRandomStates::Next15() noexcept
{
    return static_cast<int32_t>((NextState() >> 16) & 0x7FFFu);
}

double YProcessRandomStates::NextUnit() noexcept
{
    return Next15() / 32767.0;
}

uint64_t YProcessRandomStates::NextSeed() noexcept
{
    return Advance(s_seedState);
}

uint32_t YProcessRandomStates::State() noexcept
{
    return s_state.load(std::memory_order_relaxed);
}

uint64_t YProcessRandomStates::SeedState() noexcept
{
    return s_seedState.load(std::memory_order_relaxed);
}

void YProcessRandomStates::Seed(uint32_t tickCount, const YDateTime& localTime) noexcept
{
    SetStates(tickCount, SeedFromLocalTime(localTime));
}

void YProcessRandomStates::SetStates(uint32_t state, uint64_t seedState) noexcept
{
    s_state.store(state, std::memory_order_relaxed);
    s_seedState.store(seedState, std::memory_order_relaxed);
}

uint64_t YProcessRandomStates::SeedFromLocalTime(const YDateTime& localTime) noexcept
{
    const YTime& time = localTime.time;
    const uint64_t days = static_cast<uint64_t>(static_cast<int64_t>(localTime.date.ToDayNumber()));
    const uint64_t seconds = days * 86400u + (time.hour * 60u + time.minute) * 60u + time.second;
    const uint64_t t = seconds * 1000000u + (time.microsecond / 1000u) * 1000u;
    return (t + 1u) * (t * 0xABCDEF12u);
}
