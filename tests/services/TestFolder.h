#pragma once

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "foundation/YString.h"
#include "services/YConfiguration.h"
#include "services/YFile.h"
#include "services/YModule.h"
#include "tests/foundation/TestStrings.h"

// A fresh folder below the system's temporary folder, removed with everything in
// it (links removed, never followed) when the test ends.
class TestFolder
{
public:
    TestFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vellumbra-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TestFolder()
    {
        std::error_code error;
        // Read-only folders would stop the removal.
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        {
            if (!it->is_symlink())
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, error);
        }
        std::filesystem::remove_all(m_path, error);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::string Path(const std::string& relative = "") const
    {
        return relative.empty() ? m_path : m_path + "/" + relative;
    }
    YString YPath(const std::string& relative = "") const
    {
        return YFile::FromSystemPath(Path(relative).c_str());
    }

    void Write(const std::string& relative, const std::string& content) const
    {
        std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
        std::ofstream(Path(relative), std::ios::binary) << content;
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(Path(relative), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    bool Has(const std::string& relative) const
    {
        std::error_code error;
        return std::filesystem::exists(std::filesystem::symlink_status(Path(relative), error));
    }

    // The names in the folder, sorted, so that a test sees any file left behind.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_path;
};

// Sets environment variables for the test and restores them afterwards; a null
// value removes the variable.
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : m_saved)
        {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    void Set(const std::string& name, const char* value)
    {
        if (m_saved.find(name) == m_saved.end())
        {
            const char* old = std::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    void Set(const std::string& name, const std::string& value) { Set(name, value.c_str()); }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

// Points HOME at the folder's "home" (made when missing) and removes the XDG folder
// variables, until env is destroyed.
inline void UseFolderAsHome(ScopedEnvironment& env, TestFolder& folder)
{
    env.Set("HOME", folder.Path("home"));
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("XDG_CONFIG_HOME", nullptr);
    env.Set("XDG_DATA_DIRS", nullptr);
    std::filesystem::create_directories(folder.Path("home"));
}

// A temporary folder that stands in for the user's home: HOME and the XDG
// variables point into it, so nothing touches the real home.
class TestHome : public testing::Test
{
protected:
    void SetUp() override
    {
        env.Set("HOME", folder.Path("home"));
        env.Set("XDG_DATA_HOME", nullptr);
        env.Set("XDG_CONFIG_HOME", nullptr);
        env.Set("XDG_DATA_DIRS", nullptr);
        env.Set("TMPDIR", nullptr);
        std::filesystem::create_directories(folder.Path("home"));
    }

    TestFolder folder;
    ScopedEnvironment env;
};

// Has the plug-in configuration of the test home ask for surround buses, or no longer.
inline void SetSurroundConfiguration(bool on)
{
    YGetModuleInstance();
    YConfiguration::GetGlobalConfigurationPath();
    YConfiguration::SetSurround(on);
}

// A test home whose plug-in configuration asks for surround buses while the test runs.
class SurroundTestHome : public TestHome
{
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        SetSurroundConfiguration(true);
    }
    void TearDown() override
    {
        SetSurroundConfiguration(false);
        TestHome::TearDown();
    }
};

// While it lives no file may grow past a few bytes: every write fails, for root as for anyone.
class ScopedTinyFileLimit
{
public:
    ScopedTinyFileLimit() : m_previous(signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit small = m_old;
        small.rlim_cur = 64;
        m_set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~ScopedTinyFileLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_previous);
    }
    ScopedTinyFileLimit(const ScopedTinyFileLimit&) = delete;
    ScopedTinyFileLimit& operator=(const ScopedTinyFileLimit&) = delete;
    bool IsSet() const noexcept { return m_set; }

private:
    rlimit m_old{};
    void (*m_previous)(int);
    bool m_set = false;
};

inline std::string Text(const YString& s)
{
    return YFile::ToSystemPath(s);
}
