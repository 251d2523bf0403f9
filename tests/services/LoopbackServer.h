#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// One HTTP request as a server reads it: the request line's parts, the header lines as they
// came (without their line ends) and the body.
struct HTTPRequest
{
    std::string method;
    std::string path;
    std::string query;
    std::string version;
    std::vector<std::string> headers;
    std::string body;

    // Splits the raw bytes at the first empty line; lines may end with CR LF or LF alone.
    static HTTPRequest Parse(const std::string& raw)
    {
        HTTPRequest request;
        size_t position = 0;
        auto nextLine = [&](std::string& line)
        {
            size_t end = raw.find('\n', position);
            if (end == std::string::npos)
                return false;
            line = raw.substr(position, end - position);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            position = end + 1;
            return true;
        };
        std::string line;
        if (!nextLine(line))
            return request;
        const size_t first = line.find(' ');
        const size_t second = line.find(' ', first == std::string::npos ? first : first + 1);
        request.method = line.substr(0, first);
        if (first != std::string::npos)
        {
            const std::string target = line.substr(first + 1, second - first - 1);
            const size_t mark = target.find('?');
            request.path = target.substr(0, mark);
            request.query = mark == std::string::npos ? "" : target.substr(mark + 1);
        }
        if (second != std::string::npos)
            request.version = line.substr(second + 1);
        while (nextLine(line) && !line.empty())
            request.headers.push_back(line);
        request.body = raw.substr(position);
        return request;
    }
};

// The fields of a form body or query (application/x-www-form-urlencoded), decoded as a
// server decodes them: "+" is a space, "%XX" a byte; the values are the bytes (UTF-8).
inline std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& text)
{
    auto decode = [](const std::string& part)
    {
        std::string out;
        for (size_t i = 0; i < part.size(); ++i)
        {
            if (part[i] == '+')
                out += ' ';
            else if (part[i] == '%' && i + 2 < part.size() &&
                     isxdigit(static_cast<unsigned char>(part[i + 1])) &&
                     isxdigit(static_cast<unsigned char>(part[i + 2])))
            {
                out += static_cast<char>(std::stoi(part.substr(i + 1, 2), nullptr, 16));
                i += 2;
            }
            else
                out += part[i];
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> fields;
    for (size_t start = 0; start <= text.size() && !text.empty();)
    {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string pair = text.substr(start, end - start);
        const size_t equals = pair.find('=');
        fields.emplace_back(decode(pair.substr(0, equals)),
                            equals == std::string::npos ? "" : decode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

// A TCP socket bound to a port of 127.0.0.1 that the system picks, not yet
// listening; throws when there is none.
inline int BindLoopbackSocket(uint16_t* port)
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    {
        if (s >= 0)
            close(s);
        throw std::runtime_error("no loopback port to bind");
    }
    *port = ntohs(address.sin_port);
    return s;
}

// A TCP server on 127.0.0.1 (a port the system picks) for tests of the network
// clients: it never leaves the machine. Each accepted connection plays the next
// scripted exchange and records the exact bytes it received. Every wait of the
// server is bounded, and the destructor stops it.
class LoopbackServer
{
public:
    enum Action
    {
        Reply,           // read the request, send the reply, close
        CloseAtOnce,     // close right after accepting, reading nothing
        Silent,          // read the request, then say nothing until the server stops
        ReadUntilClosed, // record everything until the client closes
        ReplyThenReset,  // read the request, send the reply, then reset the connection
        Trickle,         // read the request, send the reply a byte every interval, close
        ReadSlowly,      // read what comes, 16 KB every 10 ms, until the client closes
        ReplyThenStall,  // read the request, send the reply, then wait until the server stops
        Flood,           // read the request, send the reply, then its last byte over and
                         // over until the client closes
    };
    struct Exchange
    {
        Action action = Reply;
        std::string reply;
        // Runs on the server's thread once the request has been read, before the reply: the
        // test acts while the client waits for its answer.
        std::function<void()> beforeReply = {};
        // The wait between the bytes of a Trickle, and how many bytes of its start go at once.
        std::chrono::milliseconds interval = std::chrono::milliseconds(20);
        size_t atOnce = 0;
    };

    explicit LoopbackServer(std::vector<Exchange> script) : LoopbackServer()
    {
        Start(std::move(script));
    }
    // A server that listens but plays nothing until Start.
    LoopbackServer()
    {
        m_listener = BindLoopbackSocket(&m_port);
        if (listen(m_listener, 8) != 0)
        {
            close(m_listener);
            throw std::runtime_error("loopback server: no listening socket");
        }
    }
    ~LoopbackServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        close(m_listener);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t Port() const { return m_port; }

    void Start(std::vector<Exchange> script)
    {
        m_script = std::move(script);
        m_thread = std::thread([this] { Run(); });
    }

    // The bytes each connection received, in the order of the connections.
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    // The request of one connection, parsed.
    HTTPRequest Request(size_t index) { return HTTPRequest::Parse(Requests().at(index)); }
    // Waits (at most the time) until that many connections have been finished.
    bool WaitForFinished(size_t count, std::chrono::milliseconds time = std::chrono::seconds(5))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, time, [&] { return m_finished >= count; });
    }

private:
    void Run()
    {
        for (size_t next = 0; next < m_script.size() && !m_stop;)
        {
            pollfd entry = {m_listener, POLLIN, 0};
            if (poll(&entry, 1, 20) <= 0)
                continue;
            int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            Play(connection, m_script[next++]);
            close(connection);
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_finished;
            m_changed.notify_all();
        }
    }

    void Play(int connection, const Exchange& exchange)
    {
        if (exchange.action == CloseAtOnce)
        {
            Record("");
            return;
        }
        if (exchange.action == ReadSlowly)
        {
            Record(ReadSlowlyUntilClosed(connection));
            return;
        }
        std::string received =
            exchange.action == ReadUntilClosed ? ReadAll(connection) : ReadRequest(connection);
        Record(received);
        if (exchange.beforeReply)
            exchange.beforeReply();
        if (exchange.action == Reply || exchange.action == ReplyThenReset ||
            exchange.action == ReplyThenStall || exchange.action == Flood)
            SendAll(connection, exchange.reply);
        if (exchange.action == ReplyThenReset)
        {
            // Time for the client to read what came, then a reset instead of an end.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            linger reset = {1, 0};
            setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        }
        if (exchange.action == Trickle)
            SendAll(connection, exchange.reply.substr(0, exchange.atOnce));
        for (size_t i = exchange.atOnce;
             exchange.action == Trickle && i < exchange.reply.size() && !m_stop; ++i)
        {
            SendAll(connection, exchange.reply.substr(i, 1));
            for (auto waited = std::chrono::milliseconds(0); waited < exchange.interval && !m_stop;
                 waited += std::chrono::milliseconds(10))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (exchange.action == Flood && !exchange.reply.empty())
            SendFlood(connection, exchange.reply.back());
        while ((exchange.action == Silent || exchange.action == ReplyThenStall) && !m_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    void Record(const std::string& bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(bytes);
    }

    // A byte, or -1 when the client closed, failed or was quiet for 5 seconds.
    int NextByte(int connection)
    {
        pollfd entry = {connection, POLLIN, 0};
        for (int waited = 0; waited < 5000 && !m_stop; waited += 20)
        {
            if (poll(&entry, 1, 20) > 0)
            {
                unsigned char byte;
                return recv(connection, &byte, 1, 0) == 1 ? byte : -1;
            }
        }
        return -1;
    }

    std::string ReadAll(int connection)
    {
        std::string bytes;
        for (int c; (c = NextByte(connection)) >= 0;)
            bytes += static_cast<char>(c);
        return bytes;
    }

    // A small receive buffer keeps the client's data waiting in its own buffers
    // rather than in this side's.
    std::string ReadSlowlyUntilClosed(int connection)
    {
        const int buffer = 16 * 1024;
        setsockopt(connection, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        std::string bytes;
        char piece[16 * 1024];
        while (!m_stop)
        {
            pollfd entry = {connection, POLLIN, 0};
            if (poll(&entry, 1, 20) <= 0)
                continue;
            const ssize_t got = recv(connection, piece, sizeof piece, 0);
            if (got <= 0)
                break;
            bytes.append(piece, static_cast<size_t>(got));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return bytes;
    }

    // The header through its empty line, then as many body bytes as its
    // Content-Length announces.
    std::string ReadRequest(int connection)
    {
        std::string bytes;
        for (int c; bytes.find("\r\n\r\n") == std::string::npos &&
                    bytes.find("\n\n") == std::string::npos && (c = NextByte(connection)) >= 0;)
            bytes += static_cast<char>(c);
        size_t length = 0;
        std::string lower = bytes;
        for (char& c : lower)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        size_t field = lower.find("content-length:");
        if (field != std::string::npos)
            length = std::strtoul(bytes.c_str() + field + 15, nullptr, 10);
        for (int c; length > 0 && (c = NextByte(connection)) >= 0; --length)
            bytes += static_cast<char>(c);
        return bytes;
    }

    // The byte after the reply, at most 1 GiB or 20 seconds, until the client closes.
    void SendFlood(int connection, char byte)
    {
        const std::string piece(64 * 1024, byte);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (size_t sent = 0;
             sent < (size_t(1) << 30) && !m_stop && std::chrono::steady_clock::now() < end;)
        {
            pollfd entry = {connection, POLLOUT, 0};
            if (poll(&entry, 1, 20) <= 0)
                continue;
            const ssize_t done = send(connection, piece.data(), piece.size(), MSG_NOSIGNAL);
            if (done <= 0)
                break;
            sent += static_cast<size_t>(done);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_flooded = sent;
        }
    }

public:
    // The bytes the last flood sent after its reply before the client closed.
    size_t Flooded()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_flooded;
    }

private:
    static void SendAll(int connection, const std::string& bytes)
    {
        for (size_t sent = 0; sent < bytes.size();)
        {
            ssize_t done = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (done <= 0)
                return;
            sent += static_cast<size_t>(done);
        }
    }

    std::vector<Exchange> m_script;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_requests;
    size_t m_finished = 0;
    size_t m_flooded = 0;
    std::thread m_thread;
};
