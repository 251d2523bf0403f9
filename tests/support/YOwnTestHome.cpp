#include "tests/support/YOwnTestHome.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// Set while a test program runs in a home of its own, and so in every program it starts.
constexpr char MarkerVariable[] = "VELLUMBRA_TEST_HOME";

std::string s_home;
pid_t s_maker = 0;

void RemoveHome()
{
    // A child a test forked and that ends through exit() must leave the folder to its parent.
    if (getpid() != s_maker || s_home.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(s_home, ignored);
}
} // namespace

void UseOwnTestHome(const char* program)
{
    namespace fs = std::filesystem;
    // A test program that a test starts again (a child with a part of the test to run) keeps
    // the environment the test gave it, the test's home among it.
    if (std::getenv(MarkerVariable) != nullptr)
        return;
    const std::string name = program != nullptr ? fs::path(program).filename().string() : "";
    std::error_code error;
    fs::create_directories(VELLUMBRA_TEST_HOMES, error);
    std::string pattern = std::string(VELLUMBRA_TEST_HOMES) + "/" +
                          (name.empty() ? std::string("tests") : name) + ".XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    if (error || mkdtemp(path.data()) == nullptr)
    {
        std::fprintf(stderr, "cannot make a home for the tests below %s\n", VELLUMBRA_TEST_HOMES);
        std::exit(2);
    }
    // A display that asks for its cookie still finds it where the user's programs look, without
    // a look into the real home here: the cookie file is read only on connecting to a display.
    const char* realHome = std::getenv("HOME");
    if (std::getenv("DISPLAY") != nullptr && std::getenv("XAUTHORITY") == nullptr &&
        realHome != nullptr && realHome[0] == '/')
        setenv("XAUTHORITY", (std::string(realHome) + "/.Xauthority").c_str(), 1);
    s_home = path.data();
    s_maker = getpid();
    setenv("HOME", s_home.c_str(), 1);
    setenv(MarkerVariable, s_home.c_str(), 1);
    // The shared data folders too: a session may list folders of the real home among them.
    for (const char* folder :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_DATA_DIRS"})
        unsetenv(folder);
    std::atexit(RemoveHome);
}
