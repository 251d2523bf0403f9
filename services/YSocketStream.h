#pragma once

#include <chrono>
#include <cstdint>

#include "foundation/YStream.h"
#include "foundation/YString.h"

// Starts the sockets library once for the module. Linux sockets need no start-up,
// so there is nothing to do; the function stays for the module's start-up code.
void YInitializeSockets();

// One host: its name, its IPv4 address in network byte order (first octet in the
// lowest byte) and a port in host byte order.
class YNetEntity
{
public:
    // Looks the name up (IPv4 only); the entity takes the first address found and
    // the host's canonical name. Throws "Could not resolve network name "{0}"."
    // (code 512).
    void Resolve(const YString& hostName);
    // As Resolve, but stops waiting at the deadline (monotonic clock): false then,
    // with the entity unchanged. A lookup that has not begun by then is not started.
    bool ResolveBefore(const YString& hostName, std::chrono::steady_clock::time_point deadline);
    // Takes the address as it is; the name becomes its dotted text (no reverse
    // lookup, which may block on a name server for a long time).
    void SetAddress(uint32_t networkAddress);
    // "a.b.c.d" with the octets in network order.
    static YString ToText(uint32_t networkAddress);

    int32_t valid = 0;
    YString name;
    uint32_t address = 0;
    uint16_t port = 0;
};

// A stream over one TCP socket; it is also the description of the local host.
// Every wait is bounded: Create gives the socket a time-out for each receive and
// each send, and a receive that times out throws; from StartRequestClock on, the
// request time-out also bounds all receives and sends together, so that a peer
// that sends or reads a little now and then cannot hold the stream forever, and
// every name lookup and connection set-up of YTCPClient::Connect after it. A
// stream belongs to one thread at a time.
class YSocketStream : public YStream, public YNetEntity
{
public:
    // The defaults of the time-outs, in milliseconds.
    static constexpr int32_t DefaultConnectTimeout = 10000;
    static constexpr int32_t DefaultIOTimeout = 30000;
    static constexpr int32_t DefaultRequestTimeout = 120000;

    YSocketStream() = default;
    ~YSocketStream() override;
    YSocketStream(const YSocketStream&) = delete;
    YSocketStream& operator=(const YSocketStream&) = delete;

    // Creates a new TCP socket, closing the one the stream holds first. Throws
    // "Could not create TCP socket." (code 512).
    void Create();
    void Close() noexcept;
    bool HasSocket() const noexcept { return m_socket >= 0; }

    // Waits for all count bytes or the end of the connection. Returns the bytes
    // received, or -1 when the connection ended before any; 0 for count 0. Throws
    // (code 512) "The network connection timed out." when the next bytes do not
    // arrive in time, also after some have (they are lost), "The network request took longer than allowed." once the request
    // time-out has passed, and "The network connection broke off." when the
    // connection fails (a reset, for one) instead of ending in order.
    int32_t Read(void* buffer, int32_t count) override;
    // Sends all bytes or throws (code 512), also "The network request took longer
    // than allowed." once the request time-out has passed. A peer that has closed
    // the connection gives an exception, never a signal.
    void Write(const void* data, int32_t count) override;

    // Connect bounds the connection set-up, the I/O time-out every receive and
    // send; both in milliseconds, at least 1. They apply to sockets created later.
    void SetTimeouts(int32_t connectMilliseconds, int32_t ioMilliseconds) noexcept;
    int32_t GetConnectTimeout() const noexcept { return m_connectTimeout; }
    // The time one request may take from StartRequestClock on, in milliseconds
    // on the monotonic clock, at least 1.
    void SetRequestTimeout(int32_t milliseconds) noexcept;

    // The local host, looked up on first use; an entity without address when the
    // system cannot tell it, which is no failure.
    const YNetEntity& GetLocalHost();

protected:
    // "The network socket stream has not been initialized." (code 512) without a socket.
    void EnsureOpen() const;
    int Socket() const noexcept { return m_socket; }
    // A request begins: its time-out counts from now, through new sockets too.
    void StartRequestClock() noexcept;

    // The end of the running request; the farthest time point when none runs.
    std::chrono::steady_clock::time_point GetRequestDeadline() const noexcept;
    // "The network request took longer than allowed." (code 512).
    [[noreturn]] static void ThrowRequestTimeout();

private:
    // Waits until the socket is ready for the poll events or the request time-out
    // has passed (which throws), when that comes before the I/O time-out; true when
    // it waited, so that the receive or send after it must not block.
    bool WaitWithinRequestTime(short events) const;

    int m_socket = -1;
    int32_t m_connectTimeout = DefaultConnectTimeout;
    int32_t m_ioTimeout = DefaultIOTimeout;
    int32_t m_requestTimeout = DefaultRequestTimeout;
    bool m_requestClockStarted = false;
    std::chrono::steady_clock::time_point m_requestDeadline;
    bool m_localHostLooked = false;
};

// A socket stream connected to a server.
class YTCPClient : public YSocketStream
{
public:
    YTCPClient() = default;

    // Creates a socket, finds the host (a dotted IPv4 address is taken as it is,
    // a name is looked up) and connects to the port. Once a request runs
    // (StartRequestClock), a lookup that outlasts it throws "The network request
    // took longer than allowed." (code 512); otherwise a lookup takes as long as
    // the system's resolver does.
    void Connect(uint16_t port, const YString& host);
    // Connects the socket to the remote entity's address and to the port (0 keeps
    // the entity's port). Throws "Could not connect to a TCP server (host {0},
    // port {1}, code {2})." when the server refuses or is unreachable,
    // "Could not connect to a TCP server in time (host {0}, port {1})." when it
    // does not answer within the connect time-out, and "The network request took
    // longer than allowed." when the request's time ends first (code 512).
    void ConnectSocket(uint16_t port);

    const YNetEntity& GetRemote() const noexcept { return m_remote; }

private:
    YNetEntity m_remote;
};
