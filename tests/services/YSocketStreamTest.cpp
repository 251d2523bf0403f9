#include <arpa/inet.h>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "foundation/YException.h"
#include "services/YSocketStream.h"
#include "tests/foundation/TestStrings.h"
#include "tests/services/LocalNameServer.h"
#include "tests/services/LoopbackServer.h"

namespace
{
// The message and code of the exception the action throws.
template <typename Action> std::pair<std::string, int32_t> FailureOf(Action action)
{
    try
    {
        action();
    }
    catch (const YException& e)
    {
        return {Ascii(e.GetMessage()), e.GetCode()};
    }
    return {"(no exception)", -1};
}

// A loopback port that refuses connections: bound, not listening, and held for the
// object's lifetime, so that no other test or process can take it meanwhile.
class RefusingPort
{
public:
    RefusingPort() : m_socket(BindLoopbackSocket(&m_port)) {}
    ~RefusingPort() { close(m_socket); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    uint16_t Port() const { return m_port; }

private:
    uint16_t m_port = 0;
    int m_socket;
};
} // namespace

TEST(YSocketStream, ReadAndWriteWithoutSocketThrowEvenForNothing)
{
    YSocketStream stream;
    char buffer[4];
    EXPECT_EQ(FailureOf([&] { stream.Read(buffer, 0); }),
              std::make_pair(std::string("The network socket stream has not been initialized."),
                             YException::SocketError));
    EXPECT_EQ(
        FailureOf([&] { stream.Write(buffer, 0); }),
        std::make_pair(std::string("Could not write to socket stream."), YException::SocketError));
}

TEST(YSocketStream, ReadReturnsWhatArrivedBeforeTheCloseThenMinusOne)
{
    LoopbackServer server({{LoopbackServer::Reply, "0123456789"}});
    YTCPClient client;
    client.Connect(server.Port(), "127.0.0.1");
    // The server replies once it has seen an empty line.
    client.Write("\r\n\r\n", 4);
    char buffer[20];
    EXPECT_EQ(client.Read(buffer, 0), 0);
    EXPECT_EQ(client.Read(buffer, 20), 10);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(client.Read(buffer, 20), -1);
    EXPECT_EQ(client.Read(buffer, 20), -1);
    client.Write(buffer, 0);
}

TEST(YSocketStream, DottedAddressIsTakenWithoutLookup)
{
    LoopbackServer server({{LoopbackServer::CloseAtOnce, ""}});
    YTCPClient client;
    client.Connect(server.Port(), "127.0.0.1");
    EXPECT_EQ(client.GetRemote().valid, 1);
    EXPECT_EQ(Ascii(client.GetRemote().name), "127.0.0.1");
    EXPECT_EQ(client.GetRemote().address, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(client.GetRemote().port, server.Port());
}

TEST(YSocketStream, NameIsResolved)
{
    // "localhost" comes from the hosts file, not from a name server.
    YNetEntity entity;
    entity.Resolve("localhost");
    EXPECT_EQ(entity.valid, 1);
    EXPECT_EQ(entity.address & 0xFF, 127u);
    EXPECT_EQ(FailureOf([&] { entity.Resolve(""); }),
              std::make_pair(std::string("Could not resolve network name \"\"."),
                             YException::SocketError));
}

// Lookups through the system's resolver, asked of a local name server: what each finds,
// and that one past its deadline gives up then instead of when the resolver would (30 s).
// Abandoned lookups are answered later and swept by the last one.
TEST(YSocketStream, ALookupEndsAtItsDeadline)
{
    using Answer = LocalNameServer::Answer;
    using std::chrono::milliseconds;
    struct Case
    {
        std::string name;
        int deadline; // milliseconds from the start, 0 for none
        std::string found;
        int bound; // the milliseconds it may take
    } cases[] = {
        {"at-once.test", 2000, "10.1.2.3 at-once.test", 1000},
        {"in-time.test", 2000, "10.1.2.4 in-time.test", 1500},
        {"late.test", 300, "(timed out)", 1000},
        {"silent.test", 300, "(timed out)", 1000},
        {"missing.test", 2000, "Could not resolve network name \"missing.test\".", 1000},
        {"late-too.test", 0, "10.1.2.5 late-too.test", 3000},
        {"at-once.test", 1, "(timed out)", 100},
        {"at-once.test", 2000, "10.1.2.3 at-once.test", 1000},
    };
    const LocalNameServer::Script script = {
        {"at-once.test", {{Answer::Address, "10.1.2.3"}}},
        {"in-time.test", {{Answer::Address, "10.1.2.4", milliseconds(300)}}},
        {"late.test", {{Answer::Address, "10.1.2.9", milliseconds(1200)}}},
        {"silent.test", {{Answer::Silent}}},
        {"late-too.test", {{Answer::Address, "10.1.2.5", milliseconds(1500)}}},
    };
    const std::string seen = RunWithLocalNameServer(
        script,
        [&](LocalNameServer&)
        {
            std::string text;
            for (const Case& c : cases)
            {
                // The deadline of 1 ms has passed when the lookup begins.
                const auto start = std::chrono::steady_clock::now();
                if (c.deadline == 1)
                    std::this_thread::sleep_for(milliseconds(5));
                YNetEntity entity;
                std::string found =
                    FailureOf(
                        [&]
                        {
                            if (c.deadline == 0)
                                entity.Resolve(YString::FromAnsi(c.name.c_str()));
                            else if (!entity.ResolveBefore(YString::FromAnsi(c.name.c_str()),
                                                           start + milliseconds(c.deadline)))
                                throw YException(YString("(timed out)"));
                        })
                        .first;
                if (found == "(no exception)")
                    found = Ascii(YNetEntity::ToText(entity.address)) + " " + Ascii(entity.name);
                text += c.name + ": " + found + TookLonger(start, c.bound) + "\n";
            }
            return text;
        });
    if (seen.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << seen;
    std::string expected;
    for (const Case& c : cases)
        expected += c.name + ": " + c.found + "\n";
    EXPECT_EQ(seen, expected);
}

TEST(YSocketStream, RefusedConnectionNamesAddressPortAndCode)
{
    const RefusingPort refusing;
    const uint16_t port = refusing.Port();
    YTCPClient client;
    EXPECT_EQ(FailureOf([&] { client.Connect(port, "127.0.0.1"); }),
              std::make_pair("Could not connect to a TCP server (host 127.0.0.1, port " +
                                 std::to_string(port) + ", code -1).",
                             YException::SocketError));
}

TEST(YSocketStream, ToTextWritesOctetsInNetworkOrder)
{
    uint32_t address = 0;
    inet_pton(AF_INET, "192.168.0.1", &address);
    EXPECT_EQ(Ascii(YNetEntity::ToText(address)), "192.168.0.1");
    EXPECT_EQ(Ascii(YNetEntity::ToText(0xFFFFFFFFu)), "255.255.255.255");
}

TEST(YSocketStream, ConnectingAgainClosesTheFirstSocket)
{
    LoopbackServer server(
        {{LoopbackServer::ReadUntilClosed, ""}, {LoopbackServer::ReadUntilClosed, ""}});
    YTCPClient client;
    client.Connect(server.Port(), "127.0.0.1");
    client.Write("first", 5);
    client.Connect(server.Port(), "127.0.0.1");
    // The first connection ends while the second is still open.
    ASSERT_TRUE(server.WaitForFinished(1));
    EXPECT_EQ(server.Requests().at(0), "first");
    client.Write("second", 6);
    client.Close();
    ASSERT_TRUE(server.WaitForFinished(2));
    EXPECT_EQ(server.Requests().at(1), "second");
}

TEST(YSocketStream, WritingToClosedPeerThrowsInsteadOfRaisingSIGPIPE)
{
    LoopbackServer server({{LoopbackServer::CloseAtOnce, ""}});
    YTCPClient client;
    client.Connect(server.Port(), "127.0.0.1");
    ASSERT_TRUE(server.WaitForFinished(1));
    // The first send may still be taken by the system; the peer's reset makes
    // a later one fail. Without the no-signal flag this would end the process.
    std::string message;
    std::vector<char> data(65536, 'x');
    for (int i = 0; i < 50 && message.empty(); ++i)
    {
        try
        {
            client.Write(data.data(), static_cast<int32_t>(data.size()));
        }
        catch (const YException& e)
        {
            message = Ascii(e.GetMessage());
            EXPECT_EQ(e.GetCode(), YException::SocketError);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(message == "All data were not sent before target disconnected." ||
                message == "Not all data have been sent.")
        << message;
}

TEST(YSocketStream, SilentPeerTimesOut)
{
    LoopbackServer server({{LoopbackServer::Silent, ""}});
    YTCPClient client;
    client.SetTimeouts(1000, 200);
    client.Connect(server.Port(), "127.0.0.1");
    client.Write("\r\n\r\n", 4);
    char buffer[8];
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(
        FailureOf([&] { client.Read(buffer, 8); }),
        std::make_pair(std::string("The network connection timed out."), YException::SocketError));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(YSocketStream, ServerThatNeverAcceptsTimesOutOnConnect)
{
    // A listener with a full backlog that never accepts makes the system drop
    // further connection requests, so a connect waits like one to a dead host.
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    uint16_t port = ntohs(address.sin_port);

    std::vector<YTCPClient> fillers(4);
    std::string message;
    for (YTCPClient& filler : fillers)
    {
        filler.SetTimeouts(300, 300);
        message = FailureOf([&] { filler.Connect(port, "127.0.0.1"); }).first;
        if (message != "(no exception)")
            break;
    }
    close(listener);
    EXPECT_EQ(message, "Could not connect to a TCP server in time (host 127.0.0.1, port " +
                           std::to_string(port) + ").");
}
