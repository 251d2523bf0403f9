#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// A home folder of the target's own for as long as it lives, so that no file of the
// user's takes part in a run and none is written beside them.
class YFuzzHome
{
public:
    YFuzzHome()
    {
        char folder[] = "/tmp/vellumbra-fuzz-home-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            abort();
        m_path = folder;
        setenv("HOME", folder, 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_DIRS");
    }
    ~YFuzzHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    YFuzzHome(const YFuzzHome&) = delete;
    YFuzzHome& operator=(const YFuzzHome&) = delete;

private:
    std::string m_path;
};
