#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "foundation/YList.h"
#include "plugin/YPluginParameterGroup.h"
#include "plugin/YPluginParameterRecord.h"
#include "plugin/YPluginQueueState.h"

class YObject;

// What an effect shows its host: its parameter records and groups, its buses and the state
// it shares with the effect adapter. Embedded in the effect (request 2 answers its address);
// 472 bytes, read through raw pointers by both sides of the effect interface.
struct YPluginParameterBlock
{
    // Flag byte 0.
    static constexpr uint8_t PanelUsesFillContainer = 1u << 2;
    static constexpr uint8_t WantsTransport = 1u << 6;
    static constexpr uint8_t HasDynamicPart = 1u << 7; // the two lists below are walked too
    static constexpr uint8_t ConstructedFlags0 = (1u << 1) | (1u << 5);
    // Flag byte 1.
    static constexpr uint8_t LeavesGainReduction = 1u << 1;
    static constexpr uint8_t ProcessingUpdatePending = 1u << 2;

    YPluginParameterBlock() = default;
    YPluginParameterBlock(const YPluginParameterBlock&) = delete;
    YPluginParameterBlock& operator=(const YPluginParameterBlock&) = delete;

    // The pending processing update is marked by whichever thread changes a parameter and
    // taken by the audio thread, so the flag byte changes atomically: neither side loses the
    // other's mark.
    void MarkProcessingUpdatePending() noexcept
    {
        std::atomic_ref<uint8_t>(flags1).fetch_or(ProcessingUpdatePending,
                                                  std::memory_order_release);
    }
    // Clears the mark and tells whether it was set.
    bool TakeProcessingUpdatePending() noexcept
    {
        return (std::atomic_ref<uint8_t>(flags1).fetch_and(
                    static_cast<uint8_t>(~ProcessingUpdatePending), std::memory_order_acq_rel) &
                ProcessingUpdatePending) != 0;
    }

    uint8_t flags0 = ConstructedFlags0;
    uint8_t flags1 = 0;
    YPluginParameterRecord* records = nullptr; // owned by the effect
    int32_t recordCount = 0;
    YPluginParameterGroup* groups = nullptr; // owned by the effect
    int32_t groupCount = 0;
    YList<YPluginParameterRecord*> dynamicRecords;
    YList<YPluginParameterGroup*> dynamicGroups;
    int32_t inputBusCount = 1; // 2 and more add side-chain buses
    int32_t maxInputBusCount = 1;
    int32_t field96 = 1;
    YObject* registeredObject = nullptr; // an object the plug-in object registers
    YPluginQueueState ownQueueState;
    YPluginQueueState* queueState = &ownQueueState; // the one in use
    int32_t field392 = -1;
    int32_t field396 = 0;
    int32_t maxBlockSize = 2147483647;
    double factors[8] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
};

static_assert(sizeof(YPluginParameterBlock) == 472);
static_assert(offsetof(YPluginParameterBlock, flags1) == 1);
static_assert(offsetof(YPluginParameterBlock, records) == 8);
static_assert(offsetof(YPluginParameterBlock, recordCount) == 16);
static_assert(offsetof(YPluginParameterBlock, groups) == 24);
static_assert(offsetof(YPluginParameterBlock, groupCount) == 32);
static_assert(offsetof(YPluginParameterBlock, dynamicRecords) == 40);
static_assert(offsetof(YPluginParameterBlock, dynamicGroups) == 64);
static_assert(offsetof(YPluginParameterBlock, inputBusCount) == 88);
static_assert(offsetof(YPluginParameterBlock, maxInputBusCount) == 92);
static_assert(offsetof(YPluginParameterBlock, field96) == 96);
static_assert(offsetof(YPluginParameterBlock, registeredObject) == 104);
static_assert(offsetof(YPluginParameterBlock, ownQueueState) == 112);
static_assert(offsetof(YPluginParameterBlock, queueState) == 384);
static_assert(offsetof(YPluginParameterBlock, field392) == 392);
static_assert(offsetof(YPluginParameterBlock, field396) == 396);
static_assert(offsetof(YPluginParameterBlock, maxBlockSize) == 400);
static_assert(offsetof(YPluginParameterBlock, factors) == 408);
