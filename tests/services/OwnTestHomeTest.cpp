#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "services/YFile.h"
#include "tests/support/YOwnTestHome.h"

namespace fs = std::filesystem;

namespace
{
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "(unset)";
}
} // namespace

// What the program's main gave every test here: a home below the build tree that is not the
// user's, and the product's home-relative folders inside it.
TEST(OwnTestHome, TheTestsRunInAHomeOfTheirOwn)
{
    const fs::path home = Environment("HOME");
    EXPECT_EQ(home.parent_path(), fs::path(VELLUMBRA_TEST_HOMES));
    EXPECT_TRUE(fs::is_directory(home));
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
    {
        EXPECT_NE(fs::weakly_canonical(home), fs::weakly_canonical(user->pw_dir));
    }
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_DATA_DIRS"})
        EXPECT_EQ(Environment(name), "(unset)") << name;
    EXPECT_EQ(YFile::ToSystemPath(YFile::GetSystemPath(YFile::User)), home.string());
    const std::string data = YFile::ToSystemPath(YFile::GetSystemPath(YFile::UserData));
    EXPECT_EQ(data.rfind(home.string() + "/", 0), 0u) << data;
}

// In a child: a program makes its home, a child of it that ends through exit() leaves the home
// alone, a test program it starts keeps the home, and the home goes when the program ends.
TEST(OwnTestHome, TheHomeGoesWithItsProgramOnly)
{
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    std::fflush(nullptr);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0)
    {
        close(channel[0]);
        unsetenv("VELLUMBRA_TEST_HOME");
        UseOwnTestHome("/some/where/probe");
        const std::string home = Environment("HOME");
        int failures = 0;
        const pid_t child = fork();
        if (child == 0)
            std::exit(0);
        int status = 0;
        waitpid(child, &status, 0);
        failures += fs::is_directory(home) ? 0 : 1;
        UseOwnTestHome("restarted");
        failures += Environment("HOME") == home ? 0 : 2;
        (void)!write(channel[1], home.data(), home.size());
        close(channel[1]);
        std::exit(failures);
    }
    close(channel[1]);
    std::string home;
    char buffer[512];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        home.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a child took the home away, 2: a restart left it";
    EXPECT_EQ(fs::path(home).parent_path(), fs::path(VELLUMBRA_TEST_HOMES));
    EXPECT_EQ(fs::path(home).filename().string().rfind("probe.", 0), 0u) << home;
    EXPECT_FALSE(fs::exists(home)) << "left behind";
    EXPECT_TRUE(fs::is_directory(Environment("HOME"))) << "the program's own home stays";
}
