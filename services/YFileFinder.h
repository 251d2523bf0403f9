#pragma once

#include <dirent.h>

#include "foundation/YString.h"
#include "foundation/YStringList.h"
#include "services/YFile.h"

// The enumerator of one folder, a local object of the operation that uses it on
// one thread. Entries come in the file system's order; "." and ".." never come
// back, hidden entries do. The empty path lists the roots of the computer (as
// folders, named by their full paths).
class YFileFinder
{
public:
    struct Entry
    {
        YString name;
        // The entry is a folder, or a symbolic link to one.
        bool folder = false;
        // The entry is a symbolic link; walks over folder trees never follow it.
        bool link = false;
        // The name gives the entry's bytes back: false for a name that is not
        // UTF-8, whose text names another path.
        bool exactName = true;
    };

    YFileFinder() = default;
    ~YFileFinder();
    YFileFinder(const YFileFinder&) = delete;
    YFileFinder& operator=(const YFileFinder&) = delete;

    // Throws "Could not access path "{0}" to get file list." when the folder
    // cannot be listed. A folder the system refuses to open afterwards is empty.
    void Begin(YString path, bool folders, bool files, const YFileTypeList* types);
    // The next entry that passes; false after the last one.
    bool Next(Entry& entry);

private:
    void Close() noexcept;

    YString m_path;
    bool m_folders = false;
    bool m_files = false;
    const YFileTypeList* m_types = nullptr;
    DIR* m_directory = nullptr;
    YStringList m_roots;
    int32_t m_rootCursor = -1;
};
