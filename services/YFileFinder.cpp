#include "services/YFileFinder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include "services/YFileFilter.h"

YFileFinder::~YFileFinder()
{
    Close();
}

void YFileFinder::Close() noexcept
{
    if (m_directory != nullptr)
        closedir(m_directory);
    m_directory = nullptr;
    m_rootCursor = -1;
    m_roots.Clear();
}

void YFileFinder::Begin(YString path, bool folders, bool files, const YFileTypeList* types)
{
    Close();
    m_path = path;
    m_folders = folders;
    m_files = files;
    m_types = types;
    if (path.IsEmpty())
    {
        if (folders)
        {
            YFile::GetDrives(m_roots);
            m_rootCursor = 0;
        }
        return;
    }
    if (!YFile::IsAccessibleDirectory(path))
    {
        int error = errno;
        YFile::ThrowFileError("Could not access path \"{0}\" to get file list.", path, error);
    }
    m_directory = opendir(YFile::ToSystemPath(path).c_str());
}

bool YFileFinder::Next(Entry& entry)
{
    if (m_rootCursor >= 0)
    {
        if (m_rootCursor >= m_roots.Count())
            return false;
        entry.name = m_roots[m_rootCursor++];
        entry.folder = true;
        entry.link = false;
        entry.exactName = true;
        return true;
    }
    while (m_directory != nullptr)
    {
        const dirent* record = readdir(m_directory);
        if (record == nullptr)
        {
            closedir(m_directory);
            m_directory = nullptr;
            return false;
        }
        const char* name = record->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        bool folder = record->d_type == DT_DIR;
        bool link = record->d_type == DT_LNK;
        struct stat status;
        if (record->d_type == DT_UNKNOWN &&
            fstatat(dirfd(m_directory), name, &status, AT_SYMLINK_NOFOLLOW) == 0)
        {
            folder = S_ISDIR(status.st_mode);
            link = S_ISLNK(status.st_mode);
        }
        // A link shows what it points to, so a link to a folder can be opened.
        if (link)
            folder = fstatat(dirfd(m_directory), name, &status, 0) == 0 && S_ISDIR(status.st_mode);
        YString text = YFile::FromSystemPath(name);
        if (folder ? !m_folders : !(m_files && YFileFilter::Passes(m_types, text)))
            continue;
        entry.name = text;
        entry.folder = folder;
        entry.link = link;
        entry.exactName = YFile::ToSystemPath(text) == name;
        return true;
    }
    return false;
}
