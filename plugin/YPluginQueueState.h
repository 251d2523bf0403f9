#pragma once

#include <cstddef>
#include <cstdint>

class YObject;

// State that the effect and the effect adapter share through the parameter block: four
// queues, the per-channel gain-reduction factors, and flags of the adapter. 272 bytes, read
// through raw pointers by both sides of the effect interface.
struct YPluginQueueState
{
    struct Queue
    {
        uint32_t state;
        uint32_t count;
        uint32_t limit;
        void* current;
        void* start;
        uint64_t extra;
    };

    YPluginQueueState();
    ~YPluginQueueState() = default;
    YPluginQueueState(const YPluginQueueState&) = delete;
    YPluginQueueState& operator=(const YPluginQueueState&) = delete;

    // Empties the four queues: count 0, current position back at the start, and the state
    // word 0 when the count was below the limit.
    void ClearQueues() noexcept;
    // Sets the eight factors to 1 (no gain reduction).
    void ResetFactors() noexcept;

    uint64_t field0 = 0;
    Queue queues[4] = {};
    uint64_t field168 = 0;
    YObject* ownedObject = nullptr; // deleted by the effect's destructor
    double factors[8];              // per channel, 1.0 = no gain reduction
    uint32_t version = 0;
    uint8_t midSide = 0;
    uint8_t editorOpen = 1;
    int32_t* editorMode = nullptr; // 0 sliders, 1 knobs, 2 buttons
    uint64_t field264 = 1;
};

static_assert(sizeof(YPluginQueueState::Queue) == 40);
static_assert(offsetof(YPluginQueueState::Queue, current) == 16);
static_assert(sizeof(YPluginQueueState) == 272);
static_assert(offsetof(YPluginQueueState, queues) == 8);
static_assert(offsetof(YPluginQueueState, field168) == 168);
static_assert(offsetof(YPluginQueueState, ownedObject) == 176);
static_assert(offsetof(YPluginQueueState, factors) == 184);
static_assert(offsetof(YPluginQueueState, version) == 248);
static_assert(offsetof(YPluginQueueState, midSide) == 252);
static_assert(offsetof(YPluginQueueState, editorOpen) == 253);
static_assert(offsetof(YPluginQueueState, editorMode) == 256);
static_assert(offsetof(YPluginQueueState, field264) == 264);
