/*
 * Checks that YFileLock keeps a second holder out until the first lets go, whatever already stands
 * at the lock file's name. Each case prepares that name, takes the lock, starts a thread that
 * wants the same lock, and then releases the first.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "services/YFileLock.h"
#include "tests/services/TestFolder.h"
#include "tests/services/TestPipes.h"

namespace fs = std::filesystem;

namespace
{
// Whatever stands at the lock file's name, a second holder waits for the first, and
// taking the lock never waits on the file itself.
TEST(YFileLock, ASecondHolderWaitsWhateverTheLockFileIs)
{
    TestFolder folder;
    TestPipes pipes;
    struct Case
    {
        const char* name;
        std::function<void(const std::string& lockFile)> make;
    } cases[] = {
        {"none yet", [](const std::string&) {}},
        {"read-only",
         [&](const std::string& lockFile)
         {
             folder.Write(fs::path(lockFile).filename().string(), "");
             chmod(lockFile.c_str(), 0444);
         }},
        {"read-only named pipe",
         [&](const std::string& lockFile)
         {
             // Opening a named pipe normally blocks until its other end is opened, so a lock that
             // simply opened the file could hang here.
             pipes.Make(lockFile);
             chmod(lockFile.c_str(), 0444);
         }},
        {"folder", [](const std::string& lockFile) { fs::create_directory(lockFile); }},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = folder.Path("presets" + std::to_string(index++) + ".xml");
        c.make(file + ".lock");
        // Optional, so that the lock can be taken inside the lambda and released at a chosen
        // moment.
        std::optional<YFileLock> first;
        ASSERT_TRUE(pipes.ReturnsWithoutWaiting(
            [&] { first.emplace(folder.YPath(fs::path(file).filename().string())); }));
        std::atomic<bool> taken{false};
        std::thread second(
            [&]
            {
                YFileLock lock(folder.YPath(fs::path(file).filename().string()));
                taken = true;
            });
        // Gives the second thread time to reach the lock. A slow start cannot make the next check
        // fail wrongly, since taken is still false then.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(taken) << "the second holder did not wait";
        // Must come before the join, which would otherwise wait forever for a thread that waits
        // for this lock.
        first.reset();
        second.join();
        EXPECT_TRUE(taken);
    }
}
} // namespace
