#pragma once

// The arguments of a command-line tool, read in order. A wrong one ends the tool with its
// usage message and exit code 2.

#include <cstdio>
#include <cstdlib>
#include <string>

class CommandLine
{
public:
    // The tool's name and its arguments' synopsis, for the usage message.
    CommandLine(int argc, char** argv, const char* tool, const char* synopsis)
        : m_argc(argc), m_argv(argv), m_tool(tool), m_synopsis(synopsis)
    {
    }

    // The next argument; false after the last.
    bool Next(std::string& argument)
    {
        if (m_at + 1 >= m_argc)
            return false;
        argument = m_argv[++m_at];
        return true;
    }

    // The value after the argument just read.
    std::string Value()
    {
        if (m_at + 1 >= m_argc)
            Fail(std::string("missing value after ") + m_argv[m_at]);
        return m_argv[++m_at];
    }

    [[noreturn]] void Fail(const std::string& message) const
    {
        std::fprintf(stderr, "%s: %s\nusage: %s %s\n", m_tool, message.c_str(), m_tool, m_synopsis);
        std::exit(2);
    }

private:
    int m_argc;
    char** m_argv;
    const char* m_tool;
    const char* m_synopsis;
    int m_at = 0;
};
