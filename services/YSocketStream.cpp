#include "services/YSocketStream.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <new>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"
#include "services/YNetworkCancel.h"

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

using Clock = std::chrono::steady_clock;

// Milliseconds until the deadline, 0 once it has passed; at most a day, so that
// the farthest deadline stays a wait that poll takes.
int MillisecondsUntil(Clock::time_point deadline)
{
    const auto now = Clock::now();
    if (deadline <= now)
        return 0;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    return static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), 86400000));
}

// poll of the socket for the events, for at most the milliseconds, that also ends when the
// thread's network cancellation fires (which throws); poll's answer for the socket.
int PollCancellable(int socket, short events, int milliseconds)
{
    YNetworkCancel* cancel = YNetworkCancel::Current();
    if (cancel == nullptr)
    {
        pollfd entry = {socket, events, 0};
        return poll(&entry, 1, milliseconds);
    }
    if (cancel->IsCancelled())
        ThrowSocketError("The network request was cancelled.");
    pollfd entries[2] = {{socket, events, 0}, {cancel->Descriptor(), POLLIN, 0}};
    const nfds_t count = cancel->Descriptor() >= 0 ? 2 : 1;
    // Without a descriptor the flag is looked at in slices.
    constexpr int Slice = 50;
    const int wait = count == 2 ? milliseconds : std::min(milliseconds, Slice);
    int ready = poll(entries, count, wait);
    if (cancel->IsCancelled())
        ThrowSocketError("The network request was cancelled.");
    if (ready > 0)
        ready = entries[0].revents != 0 ? 1 : 0;
    return ready;
}

// Waits until a non-blocking connect has finished, at most until the deadline.
// Returns 0 when connected, the error of the attempt, or ETIMEDOUT.
int WaitForConnect(int socket, Clock::time_point deadline)
{
    for (;;)
    {
        const int left = MillisecondsUntil(deadline);
        if (left <= 0)
            return ETIMEDOUT;
        int ready = PollCancellable(socket, POLLOUT, left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return errno;
        if (ready == 0)
            continue; // the loop tells a time-out from an early wake-up
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            return errno;
        return error;
    }
}

// A name lookup that glibc runs on a thread of its own (getaddrinfo_a), so that the
// caller can stop waiting at a deadline. The resolver writes into the block (the
// result, the state) until it is done with it, which may be long after the caller
// gave up: a block is freed only once gai_cancel tells that the resolver no longer
// holds it, and blocks it still held are kept in a list that later lookups sweep.
// The resolver's thread runs library code only and calls nothing back, so a module
// unloaded meanwhile leaves no code of its own to run; the blocks it still holds
// then stay allocated.
struct HostLookup
{
    std::string name;
    addrinfo hints = {};
    gaicb request = {};
};

std::mutex& AbandonedLookupsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<HostLookup*>& AbandonedLookups()
{
    // Never destroyed: a block the resolver still holds at exit stays allocated.
    static auto* lookups = new std::vector<HostLookup*>;
    return *lookups;
}

// True when the resolver no longer holds the block: it was done, or had not begun
// (then it never will).
bool ResolverReleased(HostLookup& lookup)
{
    return gai_cancel(&lookup.request) != EAI_NOTCANCELED;
}

void FreeLookup(HostLookup* lookup)
{
    if (lookup->request.ar_result != nullptr)
        freeaddrinfo(lookup->request.ar_result);
    delete lookup;
}

// Frees the block once the resolver lets it go, and every abandoned one it has let go.
void ReleaseLookup(HostLookup* lookup) noexcept
{
    std::lock_guard<std::mutex> lock(AbandonedLookupsMutex());
    std::vector<HostLookup*>& abandoned = AbandonedLookups();
    std::erase_if(abandoned,
                  [](HostLookup* old)
                  {
                      if (!ResolverReleased(*old))
                          return false;
                      FreeLookup(old);
                      return true;
                  });
    if (ResolverReleased(*lookup))
    {
        FreeLookup(lookup);
        return;
    }
    try
    {
        abandoned.push_back(lookup);
    }
    catch (const std::bad_alloc&)
    {
        // Left allocated: the resolver may still write into it.
    }
}

// A lookup block that goes to ReleaseLookup however the lookup ends.
class HeldLookup
{
public:
    HeldLookup() : m_lookup(new HostLookup) {}
    ~HeldLookup() { ReleaseLookup(m_lookup); }
    HeldLookup(const HeldLookup&) = delete;
    HeldLookup& operator=(const HeldLookup&) = delete;

    HostLookup* operator->() const noexcept { return m_lookup; }
    HostLookup& operator*() const noexcept { return *m_lookup; }

private:
    HostLookup* m_lookup;
};

// Looks the name up until the deadline. Returns the code of getaddrinfo (0 with
// the result in the request's ar_result, which the block owns), or EAI_AGAIN with
// timedOut set.
int LookUpBefore(HostLookup& lookup, Clock::time_point deadline, bool& timedOut)
{
    timedOut = false;
    gaicb* requests[1] = {&lookup.request};
    if (MillisecondsUntil(deadline) <= 0)
    {
        timedOut = true;
        return EAI_AGAIN;
    }
    int state = getaddrinfo_a(GAI_NOWAIT, requests, 1, nullptr);
    if (state != 0)
        return state;
    while ((state = gai_error(&lookup.request)) == EAI_INPROGRESS)
    {
        const int left = MillisecondsUntil(deadline);
        if (left <= 0)
        {
            timedOut = true;
            return EAI_AGAIN;
        }
        timespec wait = {left / 1000, static_cast<long>(left % 1000) * 1000000};
        // Returns at the end of the lookup, at the time-out or on a signal; the
        // loop tells them apart.
        gai_suspend(requests, 1, &wait);
    }
    return state;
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
    ResolveBefore(hostName, Clock::time_point::max());
}

bool YNetEntity::ResolveBefore(const YString& hostName, Clock::time_point deadline)
{
    bool looked = false;
    bool timedOut = false;
    {
        HeldLookup lookup;
        YSharedMemoryBlock bytes = hostName.ToUTF8Buffer(false);
        lookup->name.assign(static_cast<const char*>(bytes.GetData()),
                            static_cast<size_t>(bytes.GetSize()));
        lookup->hints.ai_family = AF_INET;
        lookup->hints.ai_socktype = SOCK_STREAM;
        lookup->hints.ai_protocol = IPPROTO_TCP;
        lookup->hints.ai_flags = AI_CANONNAME;
        lookup->request.ar_name = lookup->name.c_str();
        lookup->request.ar_request = &lookup->hints;
        // A name with a zero inside would be looked up cut short.
        looked = !lookup->name.empty() && lookup->name.find('\0') == std::string::npos &&
                 LookUpBefore(*lookup, deadline, timedOut) == 0 &&
                 lookup->request.ar_result != nullptr;
        if (looked)
        {
            const addrinfo& found = *lookup->request.ar_result;
            valid = 1;
            address = reinterpret_cast<const sockaddr_in*>(found.ai_addr)->sin_addr.s_addr;
            name = found.ai_canonname != nullptr ? YString::FromAnsi(found.ai_canonname) : hostName;
        }
    }
    if (timedOut)
        return false;
    if (!looked)
    {
        ThrowSocketError(YFormat(YTranslate("Could not resolve network name \"{0}\"."))
                             .Arg(hostName)
                             .ToString());
    }
    return true;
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

Clock::time_point YSocketStream::GetRequestDeadline() const noexcept
{
    return m_requestClockStarted ? m_requestDeadline : Clock::time_point::max();
}

void YSocketStream::ThrowRequestTimeout()
{
    ThrowSocketError("The network request took longer than allowed.");
}

bool YSocketStream::WaitWithinRequestTime(short events) const
{
    // A thread that may be cancelled waits here for every receive and send, the I/O time-out
    // included, since a blocking receive or send would not hear the cancellation.
    const bool cancellable = YNetworkCancel::Current() != nullptr;
    if (!m_requestClockStarted && !cancellable)
        return false;
    const Clock::time_point ioEnd = Clock::now() + std::chrono::milliseconds(m_ioTimeout);
    for (;;)
    {
        const Clock::time_point now = Clock::now();
        int64_t left = m_requestClockStarted
                           ? std::chrono::duration_cast<std::chrono::milliseconds>(
                                 m_requestDeadline - now)
                                 .count()
                           : INT32_MAX;
        if (left <= 0)
            ThrowRequestTimeout();
        if (!cancellable)
        {
            // Beyond the I/O time-out the receive or send itself is the bound.
            if (left >= m_ioTimeout)
                return false;
        }
        else
        {
            const int64_t ioLeft =
                std::chrono::duration_cast<std::chrono::milliseconds>(ioEnd - now).count();
            if (ioLeft <= 0)
                ThrowSocketError("The network connection timed out.");
            left = std::min(left, ioLeft);
        }
        int ready = PollCancellable(m_socket, events, static_cast<int>(left));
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
        const bool waited = WaitWithinRequestTime(POLLIN);
        ssize_t got = recv(m_socket, static_cast<char*>(buffer) + received,
                           static_cast<size_t>(count - received), waited ? MSG_DONTWAIT : 0);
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
    else if (!m_remote.ResolveBefore(host, GetRequestDeadline()))
        ThrowRequestTimeout();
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
    // hold the caller for the minutes the system would wait, nor past the end of
    // the request.
    const Clock::time_point requestEnd = GetRequestDeadline();
    const Clock::time_point ownEnd = Clock::now() + std::chrono::milliseconds(GetConnectTimeout());
    const bool requestEndsFirst = requestEnd < ownEnd;
    int error = 0;
    if (!SetBlocking(Socket(), false))
        error = errno;
    else if (connect(Socket(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0)
    {
        error = errno;
        if (error == EINPROGRESS || error == EINTR)
            error = WaitForConnect(Socket(), requestEndsFirst ? requestEnd : ownEnd);
    }
    if (error == 0 && !SetBlocking(Socket(), true))
        error = errno;
    if (error == ETIMEDOUT && requestEndsFirst)
        ThrowRequestTimeout();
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
