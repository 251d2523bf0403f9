#pragma once

// The arguments of a command-line tool, read in order. A value missing after an option ends
// the tool through its usage message.

#include <cstdlib>
#include <string>

class CommandLine
{
public:
    using Usage = void (*)(const std::string& message);

    CommandLine(int argc, char** argv, Usage usage) : m_argc(argc), m_argv(argv), m_usage(usage) {}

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
        const std::string option = m_argv[m_at];
        if (m_at + 1 >= m_argc)
        {
            m_usage("missing value after " + option);
            std::exit(2); // a usage that came back
        }
        return m_argv[++m_at];
    }

private:
    int m_argc;
    char** m_argv;
    Usage m_usage;
    int m_at = 0;
};
