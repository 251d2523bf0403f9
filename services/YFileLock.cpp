#include "services/YFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "services/YFile.h"

YFileLock::YFileLock(const YString& file)
{
    std::string name = YFile::ToSystemPath(file) + ".lock";
    // O_NONBLOCK: a named pipe at the name must not hold the open up.
    m_handle = open(name.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    // A lock file left read-only, or a folder at its name, still takes the lock: it needs
    // only a descriptor, not writing.
    if (m_handle < 0 && (errno == EACCES || errno == EISDIR || errno == EROFS))
        m_handle = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
