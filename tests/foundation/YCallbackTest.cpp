#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "foundation/YCallback.h"
#include "foundation/YEvent.h"

namespace
{

using Log = std::vector<std::string>;

class Named : public YEventTarget
{
public:
    Named(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    void OnNotify(const YOnNotifyParams& record)
    {
        m_log.push_back(m_name);
        lastSender = record.sender;
    }
    YObject* lastSender = nullptr;

private:
    std::string m_name;
    Log& m_log;
};

TEST(YCallback, CallsInOrderAndDisconnectsOneTargetsEntries)
{
    Log log;
    Named a("a", log), b("b", log);
    YObject owner;
    YCallback<> callback;
    for (Named* target : {&a, &b, &a, &b, &a})
        callback.AddHandler(target, &Named::OnNotify);
    EXPECT_TRUE(a.GetEvents().empty()) << "targets are not told about a callback";

    YOnNotifyParams record;
    record.sender = &owner;
    callback.Call(record);
    EXPECT_EQ(log, (Log{"a", "b", "a", "b", "a"}));
    EXPECT_EQ(a.lastSender, &owner);

    callback.DisconnectTarget(&a);
    EXPECT_EQ(callback.GetHandlerCount(), 2);
    log.clear();
    callback.Call(record);
    EXPECT_EQ(log, (Log{"b", "b"}));
}

TEST(YCallback, DestroyingItLeavesTheTargetsEventListsAlone)
{
    Log log;
    Named a("a", log);
    YEvent<YOnNotifyParams> event;
    event.AddHandler(&a, &Named::OnNotify);
    {
        YCallback<> callback;
        callback.AddHandler(&a, &Named::OnNotify);
    }
    EXPECT_EQ(a.GetEvents(), (std::vector<YEventBase*>{&event}));
}

} // namespace
