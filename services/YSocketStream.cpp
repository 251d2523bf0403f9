#include "services/YSocketStream.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"

namespace
{
[[noreturn]] void ThrowSocketError(const YString& message)
{
    throw YException(message, YException::SocketError);
}

[[noreturn]] void ThrowSocketError(const char* sentence)
{
    ThrowSocketError(YTranslate(YString::FromLiteral(sentence)));
}

timeval ToTimeval(int32_t milliseconds)
{
    timeval time;
    time.tv_sec = milliseconds / 1000;
    time.tv_usec = (milliseconds % 1000) * 1000;
    return time;
}

bool IsTimeout(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

// Waits until a non-blocking connect has finished, at most the time-out.
// Returns 0 when connected, the error of the attempt, or ETIMEDOUT.
int WaitForConnect(int socket, int32_t timeout)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    for (;;)
    {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0)
            return ETIMEDOUT;
        pollfd entry = {socket, POLLOUT, 0};
        int ready = poll(&entry, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return errno;
        if (ready == 0)
            return ETIMEDOUT;
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            return errno;
        return error;
    }
}

bool SetBlocking(int socket, bool blocking)
{
    int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0)
        return false;
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(socket, F_SETFL, flags) == 0;
}
} // namespace

void YInitializeSockets()
{
}

void YNetEntity::Resolve(const YString& hostName)
{
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    YSharedMemoryBlock bytes = hostName.ToUTF8Buffer(true);
    if (hostName.IsEmpty() ||
        getaddrinfo(static_cast<const char*>(bytes.GetData()), nullptr, &hints, &found) != 0 ||
        found == nullptr)
    {
        ThrowSocketError(YFormat(YTranslate("Could not resolve network name \"{0}\"."))
                             .Arg(hostName)
                             .ToString());
    }
    valid = 1;
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    name = found->ai_canonname != nullptr ? YString::FromAnsi(found->ai_canonname) : hostName;
    freeaddrinfo(found);
}

void YNetEntity::SetAddress(uint32_t networkAddress)
{
    valid = 1;
    address = networkAddress;
    name = ToText(networkAddress);
}

YString YNetEntity::ToText(uint32_t networkAddress)
{
    return YFormat("{0}.{1}.{2}.{3}")
        .ArgUnsigned(networkAddress & 0xFF)
        .ArgUnsigned((networkAddress >> 8) & 0xFF)
        .ArgUnsigned((networkAddress >> 16) & 0xFF)
        .ArgUnsigned(networkAddress >> 24)
        .ToString();
}

YSocketStream::~YSocketStream()
{
    Close();
}

void YSocketStream::Create()
{
    Close();
    int created = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (created < 0)
        ThrowSocketError("Could not create TCP socket.");
    timeval time = ToTimeval(m_ioTimeout);
    setsockopt(created, SOL_SOCKET, SO_RCVTIMEO, &time, sizeof time);
    setsockopt(created, SOL_SOCKET, SO_SNDTIMEO, &time, sizeof time);
    m_socket = created;
}

void YSocketStream::Close() noexcept
{
    if (m_socket >= 0)
    {
        close(m_socket);
        m_socket = -1;
    }
}

void YSocketStream::EnsureOpen() const
{
    if (m_socket < 0)
        ThrowSocketError("The network socket stream has not been initialized.");
}

void YSocketStream::StartRequestClock() noexcept
{
    m_requestClockStarted = true;
    m_requestDeadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_requestTimeout);
}

bool YSocketStream::WaitWithinRequestTime(short events) const
{
    if (!m_requestClockStarted)
        return false;
    for (;;)
    {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        m_requestDeadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0)
            ThrowSocketError("The network request took longer than allowed.");
        // Beyond the I/O time-out the receive or send itself is the bound.
        if (left >= m_ioTimeout)
            return false;
        pollfd entry = {m_socket, events, 0};
        int ready = poll(&entry, 1, static_cast<int>(left));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return true; // the receive or send reports the failure
    }
}

int32_t YSocketStream::Read(void* buffer, int32_t count)
{
    EnsureOpen();
    int32_t received = 0;
    while (received < count)
    {
        WaitWithinRequestTime(POLLIN);
        ssize_t got = recv(m_socket, static_cast<char*>(buffer) + received,
                           static_cast<size_t>(count - received), 0);
        if (got > 0)
        {
            received += static_cast<int32_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // Also after some bytes: a stall is no end, and a caller that takes a short
        // read for the end of the data would take a cut reply for a whole one.
        if (got < 0 && IsTimeout(errno))
            ThrowSocketError("The network connection timed out.");
        // A failure such as a reset is no end of the data: what arrived may be
        // cut anywhere.
        if (got < 0)
            ThrowSocketError("The network connection broke off.");
        // The orderly end of the connection.
        return received > 0 ? received : -1;
    }
    return received;
}

void YSocketStream::Write(const void* data, int32_t count)
{
    if (m_socket < 0)
        ThrowSocketError("Could not write to socket stream.");
    int32_t sent = 0;
    while (sent < count)
    {
        // Near the end of the request time a send takes only what fits now, so that
        // a peer that reads slowly cannot hold it past the end.
        const bool waited = WaitWithinRequestTime(POLLOUT);
        // MSG_NOSIGNAL: a closed peer must give an error here, not a SIGPIPE that
        // would end the host process.
        ssize_t done = send(m_socket, static_cast<const char*>(data) + sent,
                            static_cast<size_t>(count - sent),
                            MSG_NOSIGNAL | (waited ? MSG_DONTWAIT : 0));
        if (done > 0)
        {
            sent += static_cast<int32_t>(done);
            continue;
        }
        if (done < 0 && (errno == EINTR || (waited && IsTimeout(errno))))
            continue;
        if (sent == 0 && !(done < 0 && IsTimeout(errno)))
            ThrowSocketError("All data were not sent before target disconnected.");
        break;
    }
    if (sent < count)
        ThrowSocketError("Not all data have been sent.");
}

void YSocketStream::SetTimeouts(int32_t connectMilliseconds, int32_t ioMilliseconds) noexcept
{
    m_connectTimeout = connectMilliseconds > 0 ? connectMilliseconds : 1;
    m_ioTimeout = ioMilliseconds > 0 ? ioMilliseconds : 1;
}

void YSocketStream::SetRequestTimeout(int32_t milliseconds) noexcept
{
    m_requestTimeout = milliseconds > 0 ? milliseconds : 1;
}

const YNetEntity& YSocketStream::GetLocalHost()
{
    if (!m_localHostLooked)
    {
        m_localHostLooked = true;
        char hostName[256] = {};
        if (gethostname(hostName, sizeof hostName - 1) == 0)
        {
            name = YString::FromAnsi(hostName);
            try
            {
                Resolve(name);
            }
            catch (const YException&)
            {
                // A host whose own name does not resolve (common in containers)
                // still makes connections; only the address stays unknown.
            }
        }
    }
    return *this;
}

void YTCPClient::Connect(uint16_t port, const YString& host)
{
    Create();
    in_addr dotted;
    YSharedMemoryBlock text = host.ToAsciiBuffer(true);
    if (inet_pton(AF_INET, static_cast<const char*>(text.GetData()), &dotted) == 1)
        m_remote.SetAddress(dotted.s_addr);
    else
        m_remote.Resolve(host);
    ConnectSocket(port);
}

void YTCPClient::ConnectSocket(uint16_t port)
{
    EnsureOpen();
    if (port != 0)
        m_remote.port = port;
    sockaddr_in target = {};
    target.sin_family = AF_INET;
    target.sin_port = htons(m_remote.port);
    target.sin_addr.s_addr = m_remote.address;

    // A non-blocking connect bounded by a poll: an unreachable server must not
    // hold the caller for the minutes the system would wait.
    int error = 0;
    if (!SetBlocking(Socket(), false))
        error = errno;
    else if (connect(Socket(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0)
    {
        error = errno;
        if (error == EINPROGRESS || error == EINTR)
            error = WaitForConnect(Socket(), GetConnectTimeout());
    }
    if (error == 0 && !SetBlocking(Socket(), true))
        error = errno;
    if (error == ETIMEDOUT)
    {
        ThrowSocketError(
            YFormat(YTranslate("Could not connect to a TCP server in time (host {0}, port {1})."))
                .Arg(ToText(m_remote.address))
                .ArgUnsigned(m_remote.port)
                .ToString());
    }
    if (error != 0)
    {
        ThrowSocketError(
            YFormat(YTranslate("Could not connect to a TCP server (host {0}, port {1}, code {2})."))
                .Arg(ToText(m_remote.address))
                .ArgUnsigned(m_remote.port)
                .ArgInteger(-1)
                .ToString());
    }
}
