/*
 * Checks how YPluginHost sends requests: the entries it fills in, the answer it returns and the
 * cleanup of the block afterwards. Partner plays the other end, with its own address as the
 * instance, so each test reads the request back from the object it set up. A host without an
 * interface function is tested last.
 */
#include <gtest/gtest.h>

#include "foundation/YObject.h"
#include "plugin/YPluginHost.h"

namespace
{

struct Tracked : YObject
{
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    static inline int alive = 0;
};

// A partner that records what it was sent and may leave objects in the block.
struct Partner
{
    // No test sends -100, so a request that never arrived cannot pass for one that did.
    int64_t request = -100;
    YPluginRequestEntry seen[4];
    bool leaveObject = false;
    int64_t answer = 0;

    static int64_t Interface(void* instance, int64_t request, YPluginRequestBlock* block)
    {
        auto* partner = static_cast<Partner*>(instance);
        partner->request = request;
        for (int i = 0; i < 4; ++i)
            partner->seen[i] = block->entries[i];
        if (partner->leaveObject)
        {
            // Marking the entry OwnedObject hands the new object to the block, so the sender has
            // to release the block once the request returns.
            block->entries[2].type = YPluginRequestEntry::OwnedObject;
            block->entries[2].value = reinterpret_cast<uint64_t>(new Tracked());
        }
        return partner->answer;
    }
};

TEST(YPluginHost, IntegerRequestsCarryTheValueAndZeros)
{
    Partner partner;
    YPluginHost host;
    host.interfaceFunction = &Partner::Interface;
    host.instance = &partner;
    for (int64_t request : {3, 4})
    {
        if (request == 3)
            YPluginHost::SendRequest3(&host, -5);
        else
            YPluginHost::SendRequest4(&host, -5);
        EXPECT_EQ(partner.request, request);
        EXPECT_EQ(partner.seen[0].type, YPluginRequestEntry::Value);
        EXPECT_EQ(partner.seen[0].value, 0xFFFFFFFFFFFFFFFBu) << "sign-extended";
        for (int i = 1; i < 4; ++i)
        {
            EXPECT_EQ(partner.seen[i].type, YPluginRequestEntry::Value);
            EXPECT_EQ(partner.seen[i].value, 0u);
        }
    }
    partner.answer = 0x1234567890;
    EXPECT_EQ(YPluginHost::SendRequest7(&host), 0x1234567890);
    EXPECT_EQ(partner.request, 7);
    // Request 7 has no arguments, so its entries stay Empty, unlike the zero values that requests
    // 3 and 4 put in their unused entries.
    for (const YPluginRequestEntry& entry : partner.seen)
        EXPECT_EQ(entry.type, YPluginRequestEntry::Empty);
}

TEST(YPluginHost, ObjectsThePartnerLeavesAreDeletedAfterTheRequest)
{
    Partner partner;
    partner.leaveObject = true;
    YPluginHost host;
    host.interfaceFunction = &Partner::Interface;
    host.instance = &partner;
    YPluginHost::SendRequest3(&host, 1);
    YPluginHost::SendRequest4(&host, 1);
    YPluginHost::SendRequest7(&host);
    // Three requests each left one object behind, and the count is back at zero only if all three
    // were deleted.
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(YPluginHost, WithoutAnInterfaceFunctionNothingIsCalled)
{
    YPluginHost host;
    EXPECT_EQ(YPluginHost::SendRequest7(&host), -1);
    YPluginHost::SendRequest3(&host, 1);
    YPluginHost::SendRequest4(&host, 1);

    YPluginRequestBlock block;
    block.entries[0].type = YPluginRequestEntry::OwnedObject;
    block.entries[0].value = reinterpret_cast<uint64_t>(new Tracked());
    EXPECT_EQ(YPluginHost::CallPlugin(&host, 5, &block), -1);
    block.Release();
    EXPECT_EQ(Tracked::alive, 0);
    // Release also resets the entry. If it stayed OwnedObject, a later release would delete the
    // same pointer again.
    EXPECT_EQ(block.entries[0].type, YPluginRequestEntry::Empty);
}

} // namespace
