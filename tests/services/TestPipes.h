#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Named pipes in place of files, and calls that must not wait on them. A
// reader that opens such a pipe blocks until a writer comes; the call runs on
// a thread of its own, and when it has not returned by the deadline every
// pipe's writing end is opened and closed again until it does, which ends any
// open or read waiting on a pipe. So a call that regresses fails the test
// instead of hanging the test run.
class TestPipes
{
public:
    void Make(const std::string& path)
    {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
        m_paths.push_back(path);
    }

    // True when the call returned before the deadline. Its exceptions pass on.
    bool ReturnsWithoutWaiting(const std::function<void()>& call,
                               std::chrono::seconds deadline = std::chrono::seconds(10))
    {
        std::atomic<bool> done{false};
        std::exception_ptr failure;
        std::thread worker(
            [&]
            {
                try
                {
                    call();
                }
                catch (...)
                {
                    failure = std::current_exception();
                }
                done = true;
            });
        auto end = std::chrono::steady_clock::now() + deadline;
        while (!done && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        bool inTime = done;
        while (!done)
        {
            for (const std::string& path : m_paths)
            {
                int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0)
                    close(writer);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        worker.join();
        if (failure)
            std::rethrow_exception(failure);
        return inTime;
    }

private:
    std::vector<std::string> m_paths;
};
