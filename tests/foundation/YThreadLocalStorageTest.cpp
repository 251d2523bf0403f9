#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "foundation/YThreadLocalStorage.h"

namespace
{

TEST(YThreadLocalStorage, EveryThreadSeesItsOwnValue)
{
    YThreadLocalStorage slot;
    EXPECT_EQ(slot.GetValue(), 0u);
    slot.SetValue(7);
    uintptr_t seenElsewhere = 99;
    uintptr_t setElsewhere = 0;
    std::thread other(
        [&]
        {
            seenElsewhere = slot.GetValue();
            slot.SetValue(11);
            setElsewhere = slot.GetValue();
        });
    other.join();
    EXPECT_EQ(seenElsewhere, 0u);
    EXPECT_EQ(setElsewhere, 11u);
    EXPECT_EQ(slot.GetValue(), 7u);
    slot.SetValue(0);
    EXPECT_EQ(slot.GetValue(), 0u);
}

TEST(YThreadLocalStorage, ManyMoreSlotsThanTheSystemHasKeys)
{
    // The system has 1024 keys per process, shared with the host.
    std::vector<std::unique_ptr<YThreadLocalStorage>> slots;
    for (int i = 0; i < 5000; ++i)
    {
        slots.push_back(std::make_unique<YThreadLocalStorage>());
        slots.back()->SetValue(static_cast<uintptr_t>(i + 1));
    }
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(slots[i]->GetValue(), static_cast<uintptr_t>(i + 1));
}

TEST(YThreadLocalStorage, ANewSlotAtAnOldAddressStartsAtZero)
{
    // This thread keeps a value in a slot that another thread destroys; a new slot built in
    // the same place must not inherit it.
    alignas(YThreadLocalStorage) unsigned char place[sizeof(YThreadLocalStorage)];
    auto* first = new (place) YThreadLocalStorage();
    first->SetValue(5);
    YThreadLocalStorage* second = nullptr;
    std::thread other(
        [&]
        {
            first->~YThreadLocalStorage();
            second = new (place) YThreadLocalStorage();
        });
    other.join();
    EXPECT_EQ(second->GetValue(), 0u);
    second->~YThreadLocalStorage();
}

} // namespace
