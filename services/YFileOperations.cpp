#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"
#include "services/YFile.h"
#include "services/YFileFilter.h"
#include "services/YFileFinder.h"

namespace
{
// Whether the path itself is a folder, not a link to one: the test every walk
// that may delete uses.
bool IsRealDirectory(const std::string& path)
{
    struct stat status;
    return !path.empty() && lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The names of a folder's entries as the system's bytes, read before any is visited so
// that a visitor that deletes changes nothing the listing still has to read.
std::vector<std::string> EntriesOf(const std::string& path)
{
    DIR* directory = opendir(path.c_str());
    if (directory == nullptr)
    {
        int error = errno;
        YFile::ThrowFileError("Could not access path \"{0}\" to get file list.",
                              YFile::FromSystemPath(path.c_str()), error);
    }
    std::vector<std::string> names;
    while (const dirent* record = readdir(directory))
    {
        if (std::strcmp(record->d_name, ".") != 0 && std::strcmp(record->d_name, "..") != 0)
            names.emplace_back(record->d_name);
    }
    closedir(directory);
    return names;
}

void WalkTree(const std::string& path, YFile::Visitor visitor)
{
    if (!IsRealDirectory(path))
    {
        visitor(path, false);
        return;
    }
    const std::string prefix = path.back() == '/' ? path : path + '/';
    for (const std::string& name : EntriesOf(path))
        WalkTree(prefix + name, visitor);
    visitor(path, true);
}

bool WriteAll(int file, const char* data, ssize_t count)
{
    while (count > 0)
    {
        ssize_t written = write(file, data, static_cast<size_t>(count));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        count -= written;
    }
    return true;
}

// Copies a regular file to a new name that must not exist yet; on failure the
// partial copy is removed and errno tells why.
bool CopyToNewFile(const std::string& from, const std::string& to, mode_t mode)
{
    int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    int target = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
    if (target < 0)
    {
        int error = errno;
        close(source);
        errno = error;
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;)
    {
        ssize_t got = read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            ok = got == 0;
            break;
        }
        if (!WriteAll(target, buffer, got))
        {
            ok = false;
            break;
        }
    }
    if (ok)
        ok = fsync(target) == 0;
    int error = errno;
    if (close(target) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    close(source);
    if (!ok)
        unlink(to.c_str());
    errno = error;
    return ok;
}

// Renames without ever replacing an existing target; errno tells why it failed.
bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    // File systems without the flag: a hard link fails on an existing target.
    struct stat status;
    if (lstat(from.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
    {
        if (link(from.c_str(), to.c_str()) != 0)
            return false;
        unlink(from.c_str());
        return true;
    }
    if (lstat(to.c_str(), &status) == 0)
    {
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}
} // namespace

void YFile::ThrowFileError(const char* sentence, const YString& path, int error,
                           const YString& otherPath)
{
    YString message =
        YFormat(YTranslate(YString::FromLiteral(sentence))).Arg(path).Arg(otherPath).ToString();
    message.AppendAnsi(" ");
    message.Append(YGetLastErrorText(error));
    throw YException(message);
}

bool YFile::Exists(YString path)
{
    struct stat status;
    return path.IsEmpty() || lstat(ToSystemPath(path).c_str(), &status) == 0;
}

bool YFile::IsDirectory(YString path)
{
    if (path.IsEmpty() || path == "/")
        return true;
    struct stat status;
    return stat(ToSystemPath(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool YFile::IsFile(YString path)
{
    struct stat status;
    return !path.IsEmpty() && stat(ToSystemPath(path).c_str(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

bool YFile::IsAccessibleDirectory(YString path)
{
    if (path.IsEmpty())
        return true;
    std::string name = ToSystemPath(path);
    struct stat status;
    if (stat(name.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
    {
        errno = ENOTDIR;
        return false;
    }
    return access(name.c_str(), R_OK | X_OK) == 0;
}

int YFile::OpenRegularFile(YString path, bool write, int64_t* size)
{
    int flags = (write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int handle = open(ToSystemPath(path).c_str(), flags);
    if (handle < 0)
        return -1;
    struct stat status;
    if (fstat(handle, &status) != 0 || !S_ISREG(status.st_mode) ||
        fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK) != 0)
    {
        close(handle);
        return -1;
    }
    if (size != nullptr)
        *size = static_cast<int64_t>(status.st_size);
    return handle;
}

void YFile::GetFileList(bool folders, bool files, YString base, YString path, bool recurse,
                        YStringList& list, const YFileTypeList* types)
{
    path = GetFullPath(path);
    YString prefix = base.IsEmpty() ? path : GetRelativePath(path, GetFullPath(base));
    if (!IsDirectory(path))
    {
        if (Exists(path) && files && YFileFilter::Passes(types, path))
            list.Add(prefix);
        return;
    }
    CollectFileList(folders, files, path, prefix, recurse, list, types);
    if (!recurse)
        list.QuickSort(0, list.Count() - 1);
}

void YFile::CollectFileList(bool folders, bool files, YString folder, YString prefix, bool recurse,
                            YStringList& list, const YFileTypeList* types)
{
    YFileFinder finder;
    finder.Begin(folder, folders || recurse, files, types);
    YFileFinder::Entry entry;
    while (finder.Next(entry))
    {
        // A name in bytes that are no UTF-8 would not open the entry again.
        if (!entry.exactName)
            continue;
        YString name = CombinePath(prefix, entry.name);
        if (!entry.folder)
        {
            list.Add(name);
            continue;
        }
        if (folders)
            list.Add(name);
        // A sub-folder that cannot be read has nothing to list; the walk goes on.
        const YString subFolder = CombinePath(folder, entry.name);
        if (recurse && !entry.link && IsAccessibleDirectory(subFolder))
            CollectFileList(folders, files, subFolder, name, recurse, list, types);
    }
}

void YFile::ForEachFile(YString path, Visitor visitor)
{
    // By bytes, not by text: a name that is no UTF-8 would decode to the text of another
    // name, and the walk would reach that file instead.
    WalkTree(ToSystemPath(path), visitor);
}

void YFile::DeleteItem(const std::string& systemPath, bool folder)
{
    if ((folder ? rmdir(systemPath.c_str()) : unlink(systemPath.c_str())) == 0)
        return;
    int error = errno;
    const YString path = FromSystemPath(systemPath.c_str());
    if (folder)
        ThrowFileError("Could not remove directory \"{0}\".", path, error);
    ThrowFileError("Could not delete file \"{0}\".", path, error);
}

void YFile::MakeDirectory(YString path)
{
    if (IsDirectory(path))
        return;
    if (mkdir(ToSystemPath(path).c_str(), 0777) == 0)
        return;
    int error = errno;
    // Another process may have made it in the meantime.
    if (error == EEXIST && IsDirectory(path))
        return;
    ThrowFileError("Could not create path \"{0}\".", path, error);
}

void YFile::CreatePath(YString path)
{
    if (IsDirectory(path))
        return;
    for (int32_t i = 0; i < path.Length(); ++i)
    {
        if (path.CharAt(i) == u'/')
            MakeDirectory(path.Mid(0, i));
    }
    MakeDirectory(path);
    if (!IsDirectory(path))
        ThrowFileError("Could not create path \"{0}\".", path, ENOTDIR);
}

void YFile::Rename(YString oldPath, YString newPath)
{
    if (oldPath == newPath)
        return;
    std::string from = ToSystemPath(oldPath);
    std::string to = ToSystemPath(newPath);
    if (RenameNoReplace(from, to))
        return;
    int error = errno;
    struct stat status;
    if (error == EXDEV && lstat(from.c_str(), &status) == 0 && S_ISREG(status.st_mode))
    {
        if (CopyToNewFile(from, to, status.st_mode))
        {
            if (unlink(from.c_str()) == 0)
                return;
            // Keep one copy: the original could not go, so the new one goes.
            error = errno;
            unlink(to.c_str());
        }
        else
            error = errno;
    }
    ThrowFileError("Could not rename file \"{0}\" to \"{1}\".", oldPath, error, newPath);
}

void YFile::ReplaceDamaged(YString path, const std::function<void()>& write)
{
    // Through links, the file they lead to is the one kept, in its own folder.
    const std::string target = GetSaveTarget(ToSystemPath(path));
    struct stat status;
    const bool file = !target.empty() && lstat(target.c_str(), &status) == 0;
    const YString moved = file ? FromSystemPath(target.c_str()) : path;
    const YString base = YString::Concat(moved, YString(".damaged"));
    YString kept = base;
    for (int32_t n = 2; Exists(kept); ++n)
        kept = YString::Concat(base, YString::Concat(YString(" "), YString::FromInteger(n)));
    // A file keeps its name while the write replaces it, so that the links that lead to it
    // lead to the new one. Where it cannot have a second name, it moves as anything else.
    const bool linked = file && link(target.c_str(), ToSystemPath(kept).c_str()) == 0;
    if (!linked)
        Rename(moved, kept);
    try
    {
        write();
    }
    catch (...)
    {
        if (linked)
            unlink(ToSystemPath(kept).c_str());
        // Nothing took the name: a failed write leaves no file there.
        else if (!Exists(moved))
        {
            try
            {
                Rename(kept, moved);
            }
            catch (const YException&)
            {
                // The old file stays under the kept name; the write's failure is the news.
            }
        }
        throw;
    }
}

std::string YFile::GetSaveTarget(const std::string& systemPath)
{
    struct stat status;
    if (lstat(systemPath.c_str(), &status) != 0)
        return errno == ENOENT ? systemPath : std::string();
    std::string target = systemPath;
    if (S_ISLNK(status.st_mode))
    {
        // Relative links and chains of them resolve as the system follows them; a loop or a
        // missing end fails here.
        char* resolved = realpath(systemPath.c_str(), nullptr);
        if (resolved == nullptr)
            return std::string();
        target = resolved;
        std::free(resolved);
        if (stat(target.c_str(), &status) != 0)
            return std::string();
    }
    return S_ISREG(status.st_mode) ? target : std::string();
}

void YFile::Delete(YString path)
{
    DeleteItem(ToSystemPath(path), false);
}

void YFile::DeleteDirectory(YString path)
{
    DeleteItem(ToSystemPath(path), true);
}
