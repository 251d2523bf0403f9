#include "services/YFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "services/YFile.h"

YFileLock::YFileLock(const YString& file)
{
    std::string name = YFile::ToSystemPath(file) + ".lock";
    m_handle = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_handle >= 0)
    {
        while (flock(m_handle, LOCK_EX) != 0 && errno == EINTR)
        {
        }
    }
}

YFileLock::~YFileLock()
{
    if (m_handle >= 0)
        close(m_handle);
}
