/*
 * Handles paths as text with "/" between the components, and finds the user's standard folders.
 * Joining, splitting and comparing work on the text alone: they neither ask the disk whether a
 * path exists nor resolve links. The home folder comes from the environment or else the user
 * database, and a YException is thrown when neither names one; several other folders are built on
 * it. GetFullPath makes a path absolute and drops a final slash, which lets GetDrives compare
 * mount points as plain text.
 */
#include "services/YFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mntent.h>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/YEncoding.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"

namespace
{
// Both ".." and "../x" count; "..x" does not, as it is an ordinary name.
bool StartsWithParent(const YString& text)
{
    return text.Length() >= 2 && text.CharAt(0) == u'.' && text.CharAt(1) == u'.' &&
           (text.Length() == 2 || text.CharAt(2) == u'/');
}

bool EndsWith(const YString& text, const char* tail)
{
    int32_t n = static_cast<int32_t>(std::strlen(tail));
    if (text.Length() < n)
        return false;
    for (int32_t i = 0; i < n; ++i)
    {
        if (text.CharAt(text.Length() - n + i) != static_cast<char16_t>(tail[i]))
            return false;
    }
    return true;
}

// The index where the file name of a path starts.
int32_t FileNameStart(const YString& path)
{
    // Without a slash the search gives -1, so the name starts at 0. In "/a/b" the last slash is at
    // 2 and the name starts at 3.
    return path.FindLastChar(u'/', path.Length() - 1) + 1;
}

// The components of a path for comparisons: the root "/" of an absolute path
// counts as its first component, as a drive does where paths have drives.
void SplitComponents(const YString& path, YStringList& components)
{
    // With this component two absolute paths share at least the root, while an absolute and a
    // relative path share nothing, which GetRelativePath uses to tell them apart.
    if (!path.IsEmpty() && path.CharAt(0) == u'/')
        components.Add("/");
    path.Split(u'/', components);
}

[[noreturn]] void ThrowSystemPathError(int error)
{
    YString message = YTranslate("Could not retrieve system path.");
    message.AppendAnsi(" ");
    message.Append(YGetLastErrorText(error));
    throw YException(message);
}

// An environment value that is an absolute path; the base-directory rules
// ignore relative ones.
YString AbsoluteEnvironmentPath(const char* name)
{
    // The test of the first character also turns away an empty value. The text is passed on as
    // written, so a final slash may remain for the caller to handle.
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return YString();
    return YFile::FromSystemPath(value);
}

// The entry of the user database for the process's user, into a buffer the
// caller keeps.
const passwd* OwnUserEntry(passwd& entry, std::vector<char>& buffer)
{
    buffer.resize(16384);
    // The strings of the entry lie in the buffer, so both must outlive the use of the result. A
    // user without an entry is no error to getpwuid_r: it returns 0 and leaves result null.
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0)
        return nullptr;
    return result;
}

YString HomePath()
{
    YString home = AbsoluteEnvironmentPath("HOME");
    if (!home.IsEmpty())
        return YFile::GetFullPath(home);
    passwd entry;
    std::vector<char> buffer;
    const passwd* user = OwnUserEntry(entry, buffer);
    if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] != '/')
        ThrowSystemPathError(ENOENT);
    return YFile::GetFullPath(YFile::FromSystemPath(user->pw_dir));
}

YString UserName()
{
    passwd entry;
    std::vector<char> buffer;
    const passwd* user = OwnUserEntry(entry, buffer);
    if (user != nullptr && user->pw_name != nullptr)
        return YFile::FromSystemPath(user->pw_name);
    const char* name = std::getenv("USER");
    return name != nullptr ? YFile::FromSystemPath(name) : YString();
}

YString DataHomePath()
{
    YString path = AbsoluteEnvironmentPath("XDG_DATA_HOME");
    // HomePath can throw, so it is asked only when the variable gives no path.
    return path.IsEmpty() ? YFile::CombinePath(HomePath(), ".local/share") : path;
}

// The first absolute folder of the shared data folders.
YString SharedDataPath()
{
    const char* value = std::getenv("XDG_DATA_DIRS");
    if (value != nullptr)
    {
        YStringList folders;
        YFile::FromSystemPath(value).Split(u':', folders);
        // Relative and empty items are passed over: "share::/opt/share:/usr/share" gives
        // "/opt/share".
        for (const YString& folder : folders)
        {
            if (!folder.IsEmpty() && folder.CharAt(0) == u'/')
                return folder;
        }
    }
    return "/usr/local/share";
}

// A folder of the user-dirs table (XDG_DOCUMENTS_DIR="$HOME/Documents"), or the
// empty text when the table does not name it.
YString UserDirectory(const char* key)
{
    YString configHome = AbsoluteEnvironmentPath("XDG_CONFIG_HOME");
    if (configHome.IsEmpty())
        configHome = YFile::CombinePath(HomePath(), ".config");
    // Only a regular file: a named pipe in its place would hold the open up.
    const int descriptor =
        YFile::OpenRegularFile(YFile::CombinePath(configHome, "user-dirs.dirs"), false);
    if (descriptor < 0)
        return YString();
    // From here the stream owns the descriptor and fclose closes both; only when fdopen fails must
    // the descriptor be closed by itself.
    FILE* table = fdopen(descriptor, "r");
    if (table == nullptr)
    {
        close(descriptor);
        return YString();
    }
    // The "=" belongs to the prefix so that a longer key with the same beginning does not match.
    std::string prefix = std::string(key) + "=";
    std::string value;
    char line[4096];
    // The loop runs on after a match, so the last line that sets the key wins.
    while (std::fgets(line, sizeof line, table) != nullptr)
    {
        const char* p = line;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (std::strncmp(p, prefix.c_str(), prefix.size()) != 0)
            continue;
        value.assign(p + prefix.size());
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
    }
    std::fclose(table);
    // The five characters of "$HOME" are replaced: with the home "/home/u", "$HOME/Documents"
    // becomes "/home/u/Documents". A value that starts neither with "$HOME" nor with a slash falls
    // through to the empty text, and the callers use their own default.
    if (value.rfind("$HOME", 0) == 0)
        return YFile::GetFullPath(
            YString::Concat(HomePath(), YFile::FromSystemPath(value.c_str() + 5)));
    if (!value.empty() && value[0] == '/')
        return YFile::GetFullPath(YFile::FromSystemPath(value.c_str()));
    return YString();
}

YString UserDocumentsPath()
{
    YString documents = UserDirectory("XDG_DOCUMENTS_DIR");
    if (!documents.IsEmpty())
        return documents;
    YString home = HomePath();
    documents = YFile::CombinePath(home, "Documents");
    // The fallback is used only if it exists, else the home folder stands in. UserDesktopPath
    // makes no such check, so its result may name a folder that is not there.
    return YFile::IsDirectory(documents) ? documents : home;
}

YString UserDesktopPath()
{
    YString desktop = UserDirectory("XDG_DESKTOP_DIR");
    return desktop.IsEmpty() ? YFile::CombinePath(HomePath(), "Desktop") : desktop;
}

bool IsBelow(const YString& path, const YString& folder)
{
    // The length test asks for at least one character after the slash and keeps CharAt in range.
    // "/mnt/usb" is below "/mnt", while "/mnt" itself and "/mntx/a" are not.
    return path.Length() > folder.Length() + 1 && path.CharAt(folder.Length()) == u'/' &&
           path.Mid(0, folder.Length()) == folder;
}

void AddOnce(YStringList& list, int32_t first, const YString& path)
{
    for (int32_t i = first; i < list.Count(); ++i)
    {
        if (list[i] == path)
            return;
    }
    list.Add(path);
}
} // namespace

std::string YFile::ToSystemPath(const YString& path)
{
    YSharedMemoryBlock bytes = path.ToUTF8Buffer(false);
    if (bytes.GetSize() == 0)
        return std::string();
    return std::string(static_cast<const char*>(bytes.GetData()),
                       static_cast<size_t>(bytes.GetSize()));
}

YString YFile::FromSystemPath(const char* path)
{
    // The path must not be null, since strlen reads it; callers test environment and database
    // values first.
    return YEncoding::GetCodec("utf-8").Decode(
        YSharedMemoryBlock::Borrow(path, static_cast<int32_t>(std::strlen(path))));
}

YString YFile::GetFullPath(YString path)
{
    if (path.IsEmpty())
        return path;
    if (path.CharAt(0) != u'/')
    {
        YString full = GetWorkingDirectory();
        if (full.IsEmpty() || full.CharAt(full.Length() - 1) != u'/')
            full.AppendAnsi("/");
        full.Append(path);
        path = full;
    }
    // One final slash goes, but the root "/" keeps its own. Components such as "." and ".." stay
    // as they are.
    if (path.Length() > 1 && path.CharAt(path.Length() - 1) == u'/')
        path.Delete(path.Length() - 1, 1);
    return path;
}

YString YFile::GetWorkingDirectory()
{
    std::vector<char> buffer(256);
    // ERANGE means that the buffer is too small, so it doubles from 256 to 512 and on; any other
    // error gives the empty text.
    while (getcwd(buffer.data(), buffer.size()) == nullptr)
    {
        if (errno != ERANGE)
            return YString();
        buffer.resize(buffer.size() * 2);
    }
    return GetFullPath(FromSystemPath(buffer.data()));
}

YString YFile::CombinePath(YString base, YString relative)
{
    if (base.IsEmpty())
        return relative;
    if (relative.IsEmpty())
        return base;
    if (base.CharAt(base.Length() - 1) != u'/')
        base.AppendAnsi("/");
    // A leading slash does not make the second path replace the base: "/a" and "/b" give "/a/b".
    if (relative.CharAt(0) == u'/')
        relative.Delete(0, 1);
    // Each leading "../" takes one component off the base: "/a/b" with "../c" goes from "/a/b/" to
    // "/a/" and gives "/a/c". Once the base is used up the rest stays, so "a" with "../../c" gives
    // "../c".
    while (base.Length() >= 2 && StartsWithParent(relative))
    {
        // A base that already ends in ".." has no name left to take off. Without this stop ".."
        // joined with ".." would cancel out instead of giving "../..", which GetRelativePath
        // builds for bases two levels away.
        if (base == "../" || EndsWith(base, "/../"))
            break;
        relative.Delete(0, 3);
        int32_t slash = base.FindLastChar(u'/', base.Length() - 2);
        if (slash < 0)
            base.Clear();
        else
            base = base.Mid(0, slash + 1);
    }
    return YString::Concat(base, relative);
}

YString YFile::GetDirectory(YString path)
{
    int32_t slash = path.FindLastChar(u'/', path.Length() - 1);
    if (slash < 0)
        return YString();
    // The parent of "/a" is "/", but "/" itself gives the empty text, so that loops climbing
    // through the parents come to an end.
    if (slash == 0)
        return path.Length() > 1 ? YString("/") : YString();
    return path.Mid(0, slash);
}

YString YFile::GetRelativePath(YString path, YString base)
{
    if (path == base)
        return YString();
    YStringList pathParts;
    YStringList baseParts;
    SplitComponents(path, pathParts);
    SplitComponents(base, baseParts);
    int32_t shorter = pathParts.Count() < baseParts.Count() ? pathParts.Count() : baseParts.Count();
    int32_t common = 0;
    while (common < shorter && pathParts[common] == baseParts[common])
        ++common;
    // Nothing in common, as between an absolute and a relative path, means that no relative form
    // exists and the path is returned unchanged.
    if (common == 0)
        return path;
    YString result;
    // One ".." for each base component past the common part, then the rest of the path: "/a/b/c"
    // seen from "/a/d" shares "/" and "a" and gives "../b/c".
    for (int32_t i = common; i < baseParts.Count(); ++i)
        result = CombinePath(result, "..");
    for (int32_t i = common; i < pathParts.Count(); ++i)
        result = CombinePath(result, pathParts[i]);
    return result;
}

YString YFile::GetSystemPath(int32_t kind)
{
    switch (kind)
    {
    case Data:
        return CombinePath(GetFullPath(SharedDataPath()), "Korvanta");
    case UserData:
        return CombinePath(GetFullPath(DataHomePath()), "Korvanta");
    case User:
        return HomePath();
    case Documents:
    case UserDocuments:
        return UserDocumentsPath();
    case ProgramFiles:
        return "/usr";
    case Components:
        return "/usr/lib";
    case StartMenu:
    case StartMenuPrograms:
        return "/usr/share/applications";
    case UserStartMenu:
    case UserStartMenuPrograms:
        return CombinePath(GetFullPath(DataHomePath()), "applications");
    case Desktop:
    case UserDesktop:
        return UserDesktopPath();
    case System:
        return "/";
    case Fonts:
        return "/usr/share/fonts";
    case Temp:
    {
        YString temp = AbsoluteEnvironmentPath("TMPDIR");
        return temp.IsEmpty() ? YString("/tmp") : GetFullPath(temp);
    }
    default:
        ThrowSystemPathError(EINVAL);
    }
}

void YFile::GetDrives(YStringList& list)
{
    // Duplicates are looked for only from this index on, so items the caller already had in the
    // list are neither compared nor changed.
    int32_t first = list.Count();
    AddOnce(list, first, "/");
    try
    {
        AddOnce(list, first, HomePath());
    }
    catch (const YException&)
    {
        // Without a home folder the computer has the root and the media.
    }
    YString user = UserName();
    YStringList mediaFolders;
    mediaFolders.Add("/mnt");
    if (!user.IsEmpty())
    {
        mediaFolders.Add(CombinePath("/media", user));
        mediaFolders.Add(CombinePath("/run/media", user));
    }
    // The "e" asks for close-on-exec, so a program started meanwhile does not inherit the
    // descriptor. If the table cannot be opened, the root and home entries stand.
    FILE* mounts = setmntent("/proc/self/mounts", "re");
    if (mounts == nullptr)
        return;
    mntent entry;
    char buffer[4096];
    while (getmntent_r(mounts, &entry, buffer, sizeof buffer) != nullptr)
    {
        // mnt_dir points into the buffer that the next getmntent_r call overwrites, so the text is
        // converted within this round.
        YString point = GetFullPath(FromSystemPath(entry.mnt_dir));
        for (const YString& folder : mediaFolders)
        {
            if (IsBelow(point, folder))
            {
                AddOnce(list, first, point);
                break;
            }
        }
    }
    endmntent(mounts);
}

YString YFile::GetFileName(YString path)
{
    // A path that ends in a slash has an empty file name: "/a/" starts its name at 3, its length.
    int32_t start = FileNameStart(path);
    return start == 0 ? path : path.Mid(start, path.Length() - start);
}

YString YFile::AppendExtension(YString path, const YString& extension)
{
    // The dot is added here, so the extension comes without one. An extension already there is
    // kept: "a.b" with "c" gives "a.b.c".
    path.AppendAnsi(".");
    path.Append(extension);
    return path;
}

YString YFile::GetExtension(YString path)
{
    int32_t start = FileNameStart(path);
    int32_t dot = path.FindLastChar(u'.', path.Length() - 1);
    // A dot before the name belongs to a folder: in "/a.b/c" it is at 2 and the name starts at 5,
    // so there is no extension. A missing dot gives -1 and ends here too.
    if (dot < start)
        return YString();
    return path.Mid(dot + 1, path.Length() - dot - 1);
}

YString YFile::GetNameWithoutExtension(YString path)
{
    int32_t start = FileNameStart(path);
    int32_t dot = path.FindLastChar(u'.', path.Length() - 1);
    // Only the last dot counts, so "a.tar.gz" gives "a.tar". A name such as ".profile" is all
    // extension and gives the empty text.
    int32_t end = dot < start ? path.Length() : dot;
    return path.Mid(start, end - start);
}

YString YFile::RemoveExtension(YString path)
{
    int32_t start = FileNameStart(path);
    int32_t dot = path.FindLastChar(u'.', path.Length() - 1);
    // The folder part stays, unlike in GetNameWithoutExtension: "/a.b/c.txt" gives "/a.b/c".
    return dot < start ? path : path.Mid(0, dot);
}

YString YFile::ReplaceFileName(YString path, YString name)
{
    // The rules of CombinePath apply: a path without a folder gives the name alone, and a name
    // that starts with "../" climbs out of the folder.
    return CombinePath(GetDirectory(path), name);
}

bool YFile::IsSafeFileName(const YString& name)
{
    // The two dot names contain no refused character but stand for the folder itself and its
    // parent, so they need a test of their own.
    if (name.IsEmpty() || name == "." || name == "..")
        return false;
    for (int32_t i = 0; i < name.Length(); ++i)
    {
        char16_t c = name.CharAt(i);
        if (c < 32 || c == 127 || c == u'/' || c == u'\\')
            return false;
    }
    return true;
}

YString YFile::MakeSafeFileName(const YString& name)
{
    if (name.IsEmpty() || name == "." || name == "..")
        return "_";
    YString safe(name);
    for (int32_t i = 0; i < safe.Length(); ++i)
    {
        char16_t c = safe.CharAt(i);
        if (c < 32 || c == 127 || c == u'/' || c == u'\\')
        {
            // One character replaces one, so the length and the index stay right. Different names
            // can end up the same: "a/b" and "a\b" both give "a_b".
            safe.Delete(i, 1);
            safe.Insert(i, "_");
        }
    }
    return safe;
}
