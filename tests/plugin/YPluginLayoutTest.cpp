#include <gtest/gtest.h>

#include <cstring>

#include "tests/plugin/TestEffect.h"

namespace
{

// What a caller in another library sees: bytes at offsets, nothing of our types.
template <typename T> T At(const void* base, size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(base) + offset, sizeof value);
    return value;
}

const void* Pointer(const void* base, size_t offset)
{
    return At<const void*>(base, offset);
}

int64_t Request(void* instance, int64_t request)
{
    YPluginRequestBlock block;
    return TestEffectInterface(instance, request, &block);
}

TEST(ParameterBlockLayout, AForeignCallerReadsTheConstructedBlockAtItsOffsets)
{
    void* instance = reinterpret_cast<void*>(Request(nullptr, 7));
    TestEffect* effect = TestEffect::lastCreated;
    effect->records.resize(2);
    effect->records[1].type = YPluginParameterType::Float;
    effect->records[1].floating = {-24, 24, 0, 6.5, 0, 0, YPluginFloatValue::Square};
    effect->records[1].key = "gain";
    effect->PublishRecords();

    const void* block = reinterpret_cast<const void*>(Request(instance, 2));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(At<uint8_t>(block, 0), 0x22) << "bits 1 and 5 set at construction";
    EXPECT_EQ(At<uint8_t>(block, 1), 0);
    EXPECT_EQ(At<int32_t>(block, 16), 2);
    EXPECT_EQ(Pointer(block, 24), nullptr);
    EXPECT_EQ(At<int32_t>(block, 32), 0);
    for (size_t list : {40u, 64u})
    {
        EXPECT_EQ(At<uint32_t>(block, list), 0u);
        EXPECT_EQ(Pointer(block, list + 8), nullptr);
        EXPECT_EQ(At<int32_t>(block, list + 16), 0);
    }
    EXPECT_EQ(At<int32_t>(block, 88), 1);
    EXPECT_EQ(At<int32_t>(block, 92), 1);
    EXPECT_EQ(At<int32_t>(block, 96), 1);
    EXPECT_EQ(Pointer(block, 104), nullptr);
    EXPECT_EQ(Pointer(block, 384), static_cast<const uint8_t*>(block) + 112)
        << "the embedded queue state is the one in use";
    EXPECT_EQ(At<int32_t>(block, 392), -1);
    EXPECT_EQ(At<int32_t>(block, 396), 0);
    EXPECT_EQ(At<int32_t>(block, 400), 2147483647);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(At<double>(block, 408 + 8 * i), 1.0);

    const uint8_t* queue = static_cast<const uint8_t*>(block) + 112;
    for (size_t q : {8u, 48u, 88u, 128u})
    {
        EXPECT_EQ(At<uint32_t>(queue, q + 4), 0u);
        EXPECT_EQ(At<uint64_t>(queue, q + 32), 0u);
    }
    EXPECT_EQ(Pointer(queue, 176), nullptr);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(At<double>(queue, 184 + 8 * i), 1.0);
    EXPECT_EQ(At<uint32_t>(queue, 248), 0u);
    EXPECT_EQ(At<uint8_t>(queue, 252), 0);
    EXPECT_EQ(At<uint8_t>(queue, 253), 1) << "editor-open flag";
    EXPECT_EQ(Pointer(queue, 256), nullptr);
    EXPECT_EQ(At<uint64_t>(queue, 264), 1u);

    const uint8_t* records = static_cast<const uint8_t*>(Pointer(block, 8));
    ASSERT_EQ(records, reinterpret_cast<const uint8_t*>(effect->records.data()));
    const uint8_t* record = records + 296;
    EXPECT_EQ(At<uint32_t>(records, 0), 0x40561u) << "bits 0, 5, 6, 8, 10 and 18";
    EXPECT_EQ(At<uint32_t>(record, 4), 1u);
    EXPECT_EQ(At<double>(record, 152), -24);
    EXPECT_EQ(At<double>(record, 160), 24);
    EXPECT_EQ(At<double>(record, 176), 6.5);
    EXPECT_EQ(At<uint32_t>(record, 200), 1u);
    EXPECT_EQ(Pointer(record, 208), nullptr);
    EXPECT_EQ(At<uint32_t>(record, 216), 1u) << "owns its preset manager at construction";
    EXPECT_EQ(At<int32_t>(record, 224), 0);

    Request(instance, 1);
}

TEST(ParameterBlockLayout, AGroupIsConstructedEmptyWithRandomDivisorOne)
{
    YPluginParameterGroup group;
    const void* bytes = &group;
    EXPECT_EQ(At<uint32_t>(bytes, 0), 0u);
    EXPECT_EQ(Pointer(bytes, 80), nullptr);
    EXPECT_EQ(At<uint32_t>(bytes, 104), 0u);
    EXPECT_EQ(At<uint32_t>(bytes, 108), 1u);
}

TEST(QueueState, ClearingEmptiesTheQueuesAndResetsBelowTheLimit)
{
    YPluginQueueState state;
    int buffer[4];
    state.queues[0] = {7, 3, 5, &buffer[3], &buffer[0], 9};
    state.queues[1] = {7, 5, 5, &buffer[2], &buffer[1], 9};
    state.factors[3] = 0.25;
    state.ClearQueues();
    EXPECT_EQ(state.queues[0].state, 0u) << "count 3 was below the limit 5";
    EXPECT_EQ(state.queues[1].state, 7u) << "count 5 was not";
    for (int q = 0; q < 2; ++q)
    {
        EXPECT_EQ(state.queues[q].count, 0u);
        EXPECT_EQ(state.queues[q].current, state.queues[q].start);
        EXPECT_EQ(state.queues[q].extra, 9u);
    }
    state.ResetFactors();
    EXPECT_EQ(state.factors[3], 1.0);
}

} // namespace
