#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/YList.h"
#include "foundation/YString.h"
#include "foundation/YStringList.h"

class YFileFilter;
class YStream;

// The file types a finder or a file list lets pass (null lets every file pass);
// the list owns its filters.
using YFileTypeList = YList<YFileFilter, 2>;

// The static file-system services of the framework.
//
// Paths are absolute POSIX paths in full form: they begin with "/", "/" is the
// only separator (a "\" is an ordinary character of a name) and there is no
// trailing "/" except for the root "/" itself. The empty path stands for the
// computer as a whole, whose entries are the roots: "/", the home folder and the
// mount points of removable media. Path identity is exact (Linux names are
// case-sensitive); sorting and extension matching ignore case and accents.
class YFile
{
public:
    YFile() = delete;

    // System folder kinds of GetSystemPath.
    enum SystemPathKind : int32_t
    {
        Data = 0,          // the maker's folder among the shared data folders
        UserData = 1,      // the maker's folder in the user's data folder
        User = 2,          // the home folder
        Documents = 3,     // shared documents: the user's documents on this system
        UserDocuments = 4, // the user's documents
        ProgramFiles = 5,
        Components = 6,
        StartMenu = 7,
        UserStartMenu = 8,
        StartMenuPrograms = 9,
        UserStartMenuPrograms = 10,
        Desktop = 11,
        UserDesktop = 12,
        System = 13,
        Fonts = 14,
        Temp = 15,
    };

    // Paths and file names.

    // The path in full form: a relative path is taken from the working directory,
    // and one trailing "/" is removed (never from "/" itself).
    static YString GetFullPath(YString path);
    // The process's current directory in full form; empty when the system fails.
    static YString GetWorkingDirectory();
    // Joins a relative path to a base. Leading ".." components of the relative
    // path go up from the base; they never go above the root, and a parent
    // reference already in the base is never cancelled.
    static YString CombinePath(YString base, YString relative);
    // The part before the last "/": the root "/" for a path right below the root,
    // and the empty text (the computer) for "/" and for a bare name.
    static YString GetDirectory(YString path);
    // The path written relative to the base; the empty text when they are equal,
    // the path unchanged when they have no leading component in common.
    static YString GetRelativePath(YString path, YString base);
    // The folder of a kind in full form; throws "Could not retrieve system path."
    // when the system cannot tell it.
    static YString GetSystemPath(int32_t kind);
    // Appends the roots of the computer.
    static void GetDrives(YStringList& list);

    // The path's file name: the text after its last "/" (all of it without one).
    static YString GetFileName(YString path);
    // The path followed by "." and the extension (the dot also for an empty one).
    static YString AppendExtension(YString path, const YString& extension);
    // The text after the last "." of the path's file name, without the dot;
    // empty when the name has none.
    static YString GetExtension(YString path);
    // The path's file name without the text from its last "." on.
    static YString GetNameWithoutExtension(YString path);
    // The path with its file name's extension (from the last "." on) cut off.
    static YString RemoveExtension(YString path);
    // The name in place of the path's file name.
    static YString ReplaceFileName(YString path, YString name);

    // Whether a text taken from data (a preset or folder name, a name from an
    // imported file) can serve as one component of a path: not empty, not "." or
    // "..", and free of "/", "\", NUL and control characters.
    static bool IsSafeFileName(const YString& name);
    // The name with every character the check refuses replaced by "_", and "",
    // "." or ".." replaced by "_", so that the result passes IsSafeFileName.
    static YString MakeSafeFileName(const YString& name);

    // Tests; none throws. The empty path exists and is a folder; "/" is a folder
    // without asking the system. Exists also finds a symbolic link whose target
    // is missing; IsDirectory and IsFile follow links.
    static bool Exists(YString path);
    static bool IsDirectory(YString path);
    // A regular file, through any links.
    static bool IsFile(YString path);
    // A folder that can be listed: it exists, is a folder and may be read and entered.
    static bool IsAccessibleDirectory(YString path);

    // Opens an existing regular file for reading (with write, for reading and
    // writing) without waiting on what stands in its place: the file is opened
    // non-blocking and checked with fstat, so a named pipe, a device or a folder
    // is refused instead of blocking or never ending. Returns the descriptor
    // (close-on-exec, blocking again; the caller closes it) or -1. The size of
    // the file goes to size when one is given.
    static int OpenRegularFile(YString path, bool write, int64_t* size = nullptr);

    // Appends the names found at a path: for a folder its entries (with recurse,
    // the entries of every sub-folder after the sub-folder, in walk order); for a
    // file, the file itself when it passes the types. Names are the path's full
    // form joined with the entry (base empty), bare (base is the path) or
    // relative to base. Without recurse the whole list is sorted afterwards.
    // Symbolic links to folders are listed but never descended into, sub-folders
    // that cannot be read are listed without their contents, and names that are
    // no UTF-8 are left out.
    static void GetFileList(bool folders, bool files, YString base, YString path, bool recurse,
                            YStringList& list, const YFileTypeList* types);
    static void CollectFileList(bool folders, bool files, YString folder, YString prefix,
                                bool recurse, YStringList& list, const YFileTypeList* types);

    // Walks a folder tree: every file, then every folder after all of its
    // contents, the folder itself last, so the visitor may delete what it gets. A
    // symbolic link is given as a file and never followed. The visitor gets each
    // path as the system's bytes (ToSystemPath's form), so that a name that is no
    // UTF-8 is reached as itself.
    using Visitor = void (*)(const std::string& systemPath, bool folder);
    static void ForEachFile(YString path, Visitor visitor);
    // The visitor that deletes: ForEachFile(path, DeleteItem) removes a tree.
    static void DeleteItem(const std::string& systemPath, bool folder);

    // Creates one folder (nothing when it exists) or a folder with every missing
    // parent; throws "Could not create path "{0}"." naming the level that failed.
    static void MakeDirectory(YString path);
    static void CreatePath(YString path);
    // Gives a file or folder a new name, possibly in another folder. An existing
    // target is never replaced; a file moves between file systems by copying.
    // Texts equal character for character do nothing.
    static void Rename(YString oldPath, YString newPath);
    // Replaces a file that was there but could not be read without losing it: the file
    // stays as "<file>.damaged" (" 2", " 3" and on when that name is taken), then write puts
    // the new file at the path. A regular file, or the one the links at the path lead to,
    // gets the kept name in its folder as a second name, so that write, which replaces the
    // file whole through the links as the atomic save does, leaves the links in place;
    // whatever else stands at the path moves to the kept name. When write throws, the old
    // file has its name again before the failure passes on.
    static void ReplaceDamaged(YString path, const std::function<void()>& write);
    // The file a save at the path (the system's bytes) renames its new file over: the path
    // itself when nothing or a regular file stands there, and for a symbolic link (or a
    // chain of them) the regular file it leads to, so that the link stays. Empty when the
    // path leads nowhere (a dangling link, a loop) or to what is no regular file (a named
    // pipe, a device, a folder), which a save must not turn into a file.
    static std::string GetSaveTarget(const std::string& systemPath);
    // Deletes a file (a read-only one too) or a symbolic link itself.
    static void Delete(YString path);
    // Removes an empty folder.
    static void DeleteDirectory(YString path);

    // Copies a whole file into the stream in blocks of 4096 bytes; nothing when
    // the file does not exist.
    static void CopyToStream(YString path, YStream& stream);

    // Running files and links; none waits for what it starts.

    // Starts a program: the arguments, the program first, go to it as they are,
    // without a shell. Returns 0, or the errno value of the failure.
    using Launcher = int (*)(const std::vector<std::string>& arguments);
    // Installs the launcher (null restores the system's) and returns the previous one.
    static Launcher SetLauncher(Launcher launcher);

    // Opens the file or address with the program the desktop associates with it
    // ("xdg-open"); with startProgram the text itself is started as a program.
    // Throws "Could not execute file "{0}"." followed by the system's error text.
    static void Execute(YString text, bool startProgram = false);
    // Opens a web address in the browser; "http://" goes in front of an address
    // without a scheme, and only http and https addresses are opened. Failures
    // never reach the caller.
    static void ExecuteWWW(YString address);
    // Opens the mail program with a "mailto:" address and, when given, a subject,
    // both percent-encoded (YMakeSupportMailURI). Failures never reach the caller:
    // the answer tells whether the program was started.
    static bool ExecuteMail(YString address, YString subject);

    // Throws the sentence (a file-system failure), translated, with "{0}" and
    // "{1}" filled by the paths, followed by one space and the system's text for
    // the error number.
    [[noreturn]] static void ThrowFileError(const char* sentence, const YString& path, int error,
                                            const YString& otherPath = YString());

    // The path as the operating system takes it: UTF-8 bytes.
    static std::string ToSystemPath(const YString& path);
    // A name or path as the operating system gives it.
    static YString FromSystemPath(const char* path);
};
