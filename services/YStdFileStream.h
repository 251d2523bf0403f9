#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/YStream.h"
#include "foundation/YString.h"

// The stream on a disk file, through the C library's buffered files with 64-bit
// positions. Files are opened close-on-exec, so programs the system starts do
// not inherit them.
//
// Opening with OpenWrite | OpenCreate never touches the existing file: the data goes to
// a temporary file in the same folder, and Close flushes it to the disk and
// renames it over the target, so the old file survives a crash, a full disk or a
// failure halfway through the writing. Through a symbolic link (or a chain of them)
// the target is the file the link leads to, in that file's folder, so that the link
// stays; the new file keeps the old one's permission bits, and its owner may always
// read and write it. The destructor does the same when the
// stream is dropped normally, but discards the data when an exception is on its
// way out or a write failed; callers that want to hear about a failed commit
// call Close themselves.
class YStdFileStream : public YStream
{
public:
    enum OpenFlags : int32_t
    {
        OpenRead = 1,
        OpenWrite = 2,
        OpenCreate = 4,
    };

    YStdFileStream();
    // Opens at once; throws as Open does.
    YStdFileStream(const YString& fileName, int32_t flags);
    ~YStdFileStream() override;
    YStdFileStream(const YStdFileStream&) = delete;
    YStdFileStream& operator=(const YStdFileStream&) = delete;

    void Write(const void* data, int32_t count) override;
    int32_t Read(void* buffer, int32_t count) override;
    void Seek(int64_t offset, int32_t origin) override;
    int64_t GetPosition() override;
    // Writes what the C library buffers. Like a failed Write, a failure here (and in the
    // flush that Truncate and a read after writing make) throws "Error writing to file
    // "{0}". Probably disk full." (code 256), and a replacement is then never committed.
    void Flush() override;
    // The position has reached the size the file had when it was opened.
    bool IsEnd() override;
    void Truncate() override;
    int64_t GetSize() override;
    bool IsOpen() override;
    // The file's size now less the position (never below 0), so that a reader can refuse
    // a header that promises more than the file holds; -1 when nothing is open. A file
    // that another program lengthens later is read as it was when asked.
    int64_t GetMostRemaining() override;

    // Closes the stream, then opens the file (an empty name opens the last one
    // again): OpenRead alone reads an existing file, OpenWrite alone changes
    // one in place, OpenWrite | OpenCreate replaces or creates one. Throws "File "{0}" could not
    // be open. Make sure it exists." or, with Create, "File "{0}" could not be
    // created. Make sure there is no write-protected file already existing."
    // (code 257).
    // Only regular files are opened: a named pipe, a device or a folder at the
    // name gets the open error at once instead of blocking. A replacement is
    // refused in the same way, and for a link that leads nowhere or loops, so
    // that what stands at the name stays as it is.
    virtual void Open(const YString& fileName, int32_t flags);
    // Open with OpenRead, then refuses a file of more than maxSize bytes before
    // anything is read: "File "{0}" is too large." (code 257). Readers of files
    // whose format has a size it never reaches name it, so that a huge file in
    // their place costs nothing.
    void OpenToRead(const YString& fileName, int64_t maxSize);
    // Closes the file; a replacement becomes the file now. Throws "Error writing
    // to file "{0}". Probably disk full." (code 256) when the data cannot be made
    // safe, and the create message when the rename fails; the old file is then
    // unchanged. Closing a closed stream does nothing.
    virtual void Close();
    // Throws "File stream is not initialized." (code 258) when nothing is open.
    void CheckOpen();

    const YString& GetFileName() const noexcept { return m_fileName; }

protected:
    // Forgets the handles without closing them.
    void Detach() noexcept;

    YString m_fileName;
    FILE* m_readHandle = nullptr;
    FILE* m_writeHandle = nullptr;
    int64_t m_sizeAtOpen = 0;

private:
    enum class LastAccess
    {
        None,
        Reading,
        Writing,
    };

    // The C library needs a seek between reading and writing the same file.
    void SwitchTo(LastAccess access);
    [[noreturn]] void ThrowWriteError();
    // Deletes the temporary file of a replacement that is not to be kept.
    void Discard() noexcept;

    LastAccess m_lastAccess = LastAccess::None;
    // The temporary file of a replacement (UTF-8), empty otherwise, and the file it
    // is renamed over.
    std::string m_temporaryName;
    std::string m_targetName;
    int m_exceptionsAtOpen = 0;
    bool m_failed = false;
};

// A file stream on the process's standard input and output, in bytes (text is
// written as UTF-8). It never closes the standard handles.
class YConsoleStream : public YStdFileStream
{
public:
    YConsoleStream();
    ~YConsoleStream() override;

    void Write(const void* data, int32_t count) override;
    // Reads until the input ends or count bytes are stored.
    int32_t Read(void* buffer, int32_t count) override;
    // One line of at most size - 1 bytes, cut at its first 13 and first 10.
    int32_t ReadTextLine(char* buffer, int32_t size) override;
    // Detaches from the standard handles; the process keeps them open.
    void Close() override;
};
