#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A name server on 127.0.0.1:53 for tests of name lookups, the only one the system's
// resolver asks: it runs in a child process of its own network and mount namespaces (see
// RunWithLocalNameServer), so nothing leaves the machine and nothing of the machine's own
// resolver set-up is used. Each name has a script, one answer for each query in turn (the
// last one stays): an address after a delay, "no such name", or silence.
class LocalNameServer
{
public:
    struct Answer
    {
        enum Kind
        {
            Address, // the address, after the delay
            NoSuchName,
            Silent, // no answer at all
        } kind = Address;
        std::string address = "127.0.0.1";
        std::chrono::milliseconds delay{0};
    };
    using Script = std::map<std::string, std::vector<Answer>>;

    explicit LocalNameServer(Script script) : m_script(std::move(script))
    {
        m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(53);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_socket < 0 ||
            bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error(std::string("name server: no port 53: ") + strerror(errno));
        m_thread = std::thread([this] { Run(); });
    }
    ~LocalNameServer()
    {
        m_stop = true;
        m_thread.join();
        close(m_socket);
    }
    LocalNameServer(const LocalNameServer&) = delete;
    LocalNameServer& operator=(const LocalNameServer&) = delete;

    // The queries that came for the name, answered or not.
    int QueriesFor(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_queries[name];
    }

private:
    struct Pending
    {
        std::chrono::steady_clock::time_point due;
        std::string reply;
        sockaddr_in client;
    };

    void Run()
    {
        std::vector<Pending> pending;
        while (!m_stop)
        {
            const auto now = std::chrono::steady_clock::now();
            for (auto it = pending.begin(); it != pending.end();)
            {
                if (it->due > now)
                {
                    ++it;
                    continue;
                }
                sendto(m_socket, it->reply.data(), it->reply.size(), 0,
                       reinterpret_cast<const sockaddr*>(&it->client), sizeof it->client);
                it = pending.erase(it);
            }
            pollfd entry = {m_socket, POLLIN, 0};
            if (poll(&entry, 1, 5) <= 0)
                continue;
            char query[512];
            sockaddr_in client = {};
            socklen_t size = sizeof client;
            const ssize_t got = recvfrom(m_socket, query, sizeof query, 0,
                                         reinterpret_cast<sockaddr*>(&client), &size);
            if (got > 12)
                Respond(std::string(query, static_cast<size_t>(got)), client, pending);
        }
    }

    // A reply as RFC 1035 lays it out: the query's header and question, then for an
    // address query of a known name one A record.
    void Respond(const std::string& query, const sockaddr_in& client, std::vector<Pending>& pending)
    {
        std::string name;
        size_t at = 12;
        while (at < query.size() && query[at] != 0)
        {
            const size_t length = static_cast<unsigned char>(query[at]);
            if (!name.empty())
                name += '.';
            name += query.substr(at + 1, length);
            at += length + 1;
        }
        if (at + 5 > query.size())
            return;
        const bool addressQuery = query[at + 1] == 0 && query[at + 2] == 1;
        const std::string question = query.substr(12, at + 5 - 12);

        Answer answer;
        answer.kind = Answer::NoSuchName;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const int index = m_queries[name]++;
            auto found = m_script.find(name);
            if (found != m_script.end() && !found->second.empty())
                answer = found->second[std::min<size_t>(static_cast<size_t>(index),
                                                        found->second.size() - 1)];
        }
        if (answer.kind == Answer::Silent)
            return;
        const bool withRecord = answer.kind == Answer::Address && addressQuery;
        std::string reply = query.substr(0, 2);
        reply += '\x81';
        reply += answer.kind == Answer::NoSuchName ? '\x83' : '\x80';
        reply += std::string("\0\1\0", 3) + (withRecord ? '\1' : '\0') + std::string(4, '\0');
        reply += question;
        if (withRecord)
        {
            in_addr address = {};
            inet_pton(AF_INET, answer.address.c_str(), &address);
            // The name by a pointer to the question's, type A, class IN, 60 s, 4 bytes.
            reply += std::string("\xC0\x0C\0\1\0\1\0\0\0\x3C\0\4", 12);
            reply.append(reinterpret_cast<const char*>(&address.s_addr), 4);
        }
        pending.push_back({std::chrono::steady_clock::now() + answer.delay, reply, client});
    }

    Script m_script;
    int m_socket = -1;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::map<std::string, int> m_queries;
    std::thread m_thread;
};

namespace LocalNameServerDetail
{
inline bool WriteFile(const std::string& path, const std::string& text)
{
    FILE* file = fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && written;
}

inline bool Exists(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0;
}

// A network namespace of its own with its loopback up, and a mount namespace in which the
// resolver's files say: names from the hosts file, then from 127.0.0.1, which answers
// within 30 seconds or not at all. An empty text when that worked, else why not.
inline std::string Isolate()
{
    const uid_t user = geteuid();
    const gid_t group = getegid();
    int flags = CLONE_NEWNS | CLONE_NEWNET;
    if (user != 0)
        flags |= CLONE_NEWUSER;
    if (unshare(flags) != 0)
        return std::string("no namespaces: ") + strerror(errno);
    if (user != 0 && (!WriteFile("/proc/self/setgroups", "deny") ||
                      !WriteFile("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
                      !WriteFile("/proc/self/gid_map", "0 " + std::to_string(group) + " 1")))
        return "no user mapping";
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq loopback = {};
    std::strcpy(loopback.ifr_name, "lo");
    const bool up = s >= 0 && ioctl(s, SIOCGIFFLAGS, &loopback) == 0 &&
                    (loopback.ifr_flags |= IFF_UP, ioctl(s, SIOCSIFFLAGS, &loopback) == 0);
    if (s >= 0)
        close(s);
    if (!up)
        return "no loopback";
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("no private mounts: ") + strerror(errno);

    char folder[] = "/tmp/vellumbra-resolver-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return "no temporary folder";
    const std::string base = folder;
    struct File
    {
        const char* system;
        std::string text;
    } files[] = {
        {"/etc/resolv.conf", "nameserver 127.0.0.1\noptions timeout:30 attempts:1\n"},
        {"/etc/nsswitch.conf", "hosts: files dns\n"},
    };
    std::string failure;
    for (const File& file : files)
    {
        const std::string own = base + std::strrchr(file.system, '/');
        if (!Exists(file.system))
            failure = std::string("no ") + file.system;
        else if (!WriteFile(own, file.text) ||
                 mount(own.c_str(), file.system, nullptr, MS_BIND, nullptr) != 0)
            failure = std::string("cannot replace ") + file.system + ": " + strerror(errno);
        unlink(own.c_str());
        if (!failure.empty())
            break;
    }
    rmdir(folder);
    // A name service cache would answer from the machine's own resolver.
    if (failure.empty() && Exists("/run/nscd") &&
        mount("tmpfs", "/run/nscd", "tmpfs", 0, nullptr) != 0)
        failure = "cannot hide the name service cache";
    return failure;
}

// The descriptor and the variable by which the test program, started again as the child,
// knows that it is the child and where its text goes.
constexpr int ChildChannel = 3;
constexpr const char* ChildVariable = "VELLUMBRA_LOCAL_NAME_SERVER_CHILD";
} // namespace LocalNameServerDetail

// ", took N ms" when more than bound milliseconds have passed since the start, else
// nothing: how an action tells of a wait that lasted too long.
inline std::string TookLonger(std::chrono::steady_clock::time_point start, int bound)
{
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    return took > bound ? ", took " + std::to_string(took) + " ms" : "";
}

// Runs the action in a child process that sees only a LocalNameServer with the script as
// its name server, and returns the text the action returned. The child is the test program
// started anew for the running test alone, so that it inherits no threads, nor the
// resolver's bookkeeping of them; there the call runs the action and ends the process. A
// test therefore makes one such call, and the action runs no test assertions (they would
// stay in the child): it describes what it saw in its text. A machine that cannot isolate
// the child gives "skip: " and the reason.
inline std::string
RunWithLocalNameServer(LocalNameServer::Script script,
                       const std::function<std::string(LocalNameServer& server)>& action)
{
    using namespace LocalNameServerDetail;
    if (getenv(ChildVariable) != nullptr)
    {
        std::string text;
        try
        {
            text = Isolate();
            if (!text.empty())
                text = "skip: " + text;
            else
            {
                LocalNameServer server(std::move(script));
                text = action(server);
            }
        }
        catch (const std::exception& e)
        {
            text = std::string("skip: ") + e.what();
        }
        for (size_t sent = 0; sent < text.size();)
        {
            const ssize_t done = write(ChildChannel, text.data() + sent, text.size() - sent);
            if (done <= 0)
                break;
            sent += static_cast<size_t>(done);
        }
        _exit(0);
    }

    // Everything the child needs is made before the fork.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    const std::string program = "/proc/self/exe";
    std::vector<char*> arguments = {const_cast<char*>(program.c_str()),
                                    const_cast<char*>(filter.c_str()), nullptr};
    const std::string marker = std::string(ChildVariable) + "=1";
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.push_back(*entry);
    environment.push_back(const_cast<char*>(marker.c_str()));
    environment.push_back(nullptr);
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    int channel[2];
    if (quiet < 0 || pipe2(channel, O_CLOEXEC) != 0)
        return "skip: no pipe";
    const pid_t child = fork();
    if (child < 0)
        return "skip: no child process";
    if (child == 0)
    {
        // The test program's report of the child's run is of no interest; its errors are.
        dup2(quiet, STDOUT_FILENO);
        if (channel[1] == ChildChannel)
            fcntl(ChildChannel, F_SETFD, 0);
        else
            dup2(channel[1], ChildChannel);
        execve(arguments[0], arguments.data(), environment.data());
        _exit(127);
    }
    close(quiet);
    close(channel[1]);
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        pollfd entry = {channel[0], POLLIN, 0};
        if (left <= 0 || poll(&entry, 1, static_cast<int>(left)) <= 0)
        {
            kill(child, SIGKILL);
            text = "the child did not finish in time";
            break;
        }
        char piece[256];
        const ssize_t got = read(channel[0], piece, sizeof piece);
        if (got <= 0)
            break;
        text.append(piece, static_cast<size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        text += " (the child ended abnormally)";
    return text;
}
