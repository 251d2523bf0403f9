#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventProcessor.h"
#include "tests/dsp/YAllocationCounter.h"

namespace
{

struct Receiver : YEventTarget
{
    void OnItem(const YOnItemParams<int32_t>& record) { seen.push_back(record.item); }
    std::vector<int32_t> seen;
};

struct RoomCase
{
    const char* name;
    size_t eventRoom;     // the event's own queue
    size_t processorRoom; // the processor's list of pending events
    int32_t posts;
    int32_t queued; // the posts that fit
};

class AudioThreadPosts : public testing::TestWithParam<RoomCase>
{
};

} // namespace

// The audio thread posts (MIDI learning, preset steps) into room made ahead: more posts than
// the room grow no list and allocate nothing; the surplus is dropped and counted, what fit
// runs in order, and the room is there again once it has run.
TEST_P(AudioThreadPosts, BeyondTheRoomMadeAheadAreDroppedAndCountedWithoutAllocating)
{
    const RoomCase& c = GetParam();
    Receiver receiver;
    YEventProcessor processor;
    YEvent<YOnItemParams<int32_t>> event;
    event.AddHandler(&receiver, &Receiver::OnItem);
    event.ReserveQueue(c.eventRoom);
    processor.Reserve(c.processorRoom);

    for (int32_t round = 0; round < 2; ++round)
    {
        receiver.seen.clear();
        const uint64_t droppedBefore = processor.GetDroppedPostCount();
        int32_t queued = 0;
        int64_t allocations = 0;
        {
            YThreadAllocationCounter counter;
            for (int32_t n = 0; n < c.posts; ++n)
            {
                YOnItemParams<int32_t> record;
                record.item = n;
                const YPostOutcome outcome = event.TryPost(&processor, record);
                EXPECT_TRUE(outcome == YPostOutcome::Queued || outcome == YPostOutcome::NoRoom);
                queued += outcome == YPostOutcome::Queued ? 1 : 0;
            }
            allocations = counter.Count();
        }
        EXPECT_EQ(allocations, 0) << "round " << round;
        EXPECT_EQ(queued, c.queued) << "round " << round;
        EXPECT_EQ(processor.GetDroppedPostCount() - droppedBefore,
                  static_cast<uint64_t>(c.posts - c.queued))
            << "round " << round;
        EXPECT_EQ(event.GetQueuedCount(), c.queued);
        EXPECT_EQ(processor.GetPendingCount(), c.queued);
        processor.ProcessPendingEvents();
        std::vector<int32_t> first;
        for (int32_t n = 0; n < c.queued; ++n)
            first.push_back(n);
        EXPECT_EQ(receiver.seen, first) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, AudioThreadPosts,
    testing::Values(RoomCase{"ProcessorFull", 8, 3, 10, 3}, RoomCase{"EventFull", 2, 16, 10, 2},
                    RoomCase{"ExactlyTheRoom", 4, 4, 4, 4}, RoomCase{"NoRoomMade", 0, 0, 3, 0}),
    [](const testing::TestParamInfo<RoomCase>& info) { return info.param.name; });
