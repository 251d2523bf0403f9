#include "services/YStdFileStream.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"
#include "services/YFile.h"

namespace
{
[[noreturn]] void ThrowNamed(const char* sentence, const YString& name, int32_t code)
{
    throw YException(YFormat(YTranslate(YString::FromLiteral(sentence))).Arg(name).ToString(),
                     code);
}

[[noreturn]] void ThrowOpenError(const YString& name, bool create)
{
    if (create)
        ThrowNamed("File \"{0}\" could not be created. Make sure there is no write-protected file "
                   "already existing.",
                   name, YException::OpenError);
    ThrowNamed("File \"{0}\" could not be open. Make sure it exists.", name, YException::OpenError);
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates the temporary file that takes a replacement's data: in the target's
// folder, so that the final rename stays on one file system, hidden, and with
// the mode a new file gets (Close sets the mode it keeps).
FILE* CreateTemporaryFile(const std::string& target, std::string& temporaryName)
{
    static std::atomic<uint32_t> counter{0};
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    // Long names leave room for the suffix within the system's name limit.
    std::string name = target.substr(folder.size()).substr(0, 128);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        temporaryName = folder + "." + name + "." + std::to_string(getpid()) + "-" +
                        std::to_string(counter.fetch_add(1)) + ".tmp";
        int file = open(temporaryName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0)
        {
            FILE* handle = fdopen(file, "w+b");
            if (handle == nullptr)
            {
                close(file);
                unlink(temporaryName.c_str());
            }
            return handle;
        }
        if (errno != EEXIST)
            break;
    }
    temporaryName.clear();
    return nullptr;
}

// An existing regular file; whatever else stands at the name (a named pipe, a
// device, a folder) is refused without waiting on it.
FILE* OpenExisting(const YString& name, bool write)
{
    int descriptor = YFile::OpenRegularFile(name, write);
    if (descriptor < 0)
        return nullptr;
    FILE* handle = fdopen(descriptor, write ? "r+b" : "rb");
    if (handle == nullptr)
        close(descriptor);
    return handle;
}

// A replacement keeps who may read and write the file it replaces: that file's
// permission bits; a new file keeps the mode it was made with. Either way its owner
// may read and write it, since the next save and the next read need both: a file
// of mode 000 would otherwise come back as unreadable as it was. A file system
// without modes refuses the change and gives both files its own.
void KeepMode(int handle, const std::string& replaced)
{
    struct stat status;
    if ((stat(replaced.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ||
        fstat(handle, &status) == 0)
        (void)fchmod(handle, (status.st_mode & 0777) | S_IRUSR | S_IWUSR);
}

// Makes a rename in the folder last through a power failure.
void SyncFolder(const std::string& folder)
{
    int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0)
    {
        fsync(handle);
        close(handle);
    }
}
} // namespace

YStdFileStream::YStdFileStream() = default;

YStdFileStream::YStdFileStream(const YString& fileName, int32_t flags)
{
    Open(fileName, flags);
}

YStdFileStream::~YStdFileStream()
{
    if (!m_temporaryName.empty() && (m_failed || std::uncaught_exceptions() > m_exceptionsAtOpen))
        Discard();
    try
    {
        YStdFileStream::Close();
    }
    catch (const YException&)
    {
        // The old file stays; only Close can tell the caller.
    }
}

void YStdFileStream::Detach() noexcept
{
    m_readHandle = nullptr;
    m_writeHandle = nullptr;
    m_lastAccess = LastAccess::None;
}

void YStdFileStream::Discard() noexcept
{
    if (m_writeHandle != nullptr)
        std::fclose(m_writeHandle);
    Detach();
    unlink(m_temporaryName.c_str());
    m_temporaryName.clear();
}

void YStdFileStream::Open(const YString& fileName, int32_t flags)
{
    Close();
    if (!fileName.IsEmpty())
        m_fileName = fileName;
    bool create = (flags & OpenWrite) != 0 && (flags & OpenCreate) != 0;
    if (m_fileName.IsEmpty())
        ThrowOpenError(m_fileName, (flags & OpenCreate) != 0);
    FILE* handle = nullptr;
    if (create)
    {
        m_targetName = YFile::GetSaveTarget(YFile::ToSystemPath(m_fileName));
        if (!m_targetName.empty())
            handle = CreateTemporaryFile(m_targetName, m_temporaryName);
    }
    else if ((flags & OpenWrite) != 0 || (flags & OpenRead) != 0)
        handle = OpenExisting(m_fileName, (flags & OpenWrite) != 0);
    if (handle == nullptr)
        ThrowOpenError(m_fileName, (flags & OpenCreate) != 0);
    m_readHandle = handle;
    m_writeHandle = handle;
    m_exceptionsAtOpen = std::uncaught_exceptions();
    m_failed = false;
    m_sizeAtOpen = GetSize();
}

void YStdFileStream::OpenToRead(const YString& fileName, int64_t maxSize)
{
    Open(fileName, OpenRead);
    if (m_sizeAtOpen > maxSize)
    {
        Close();
        ThrowNamed("File \"{0}\" is too large.", m_fileName, YException::OpenError);
    }
}

void YStdFileStream::Close()
{
    if (!IsOpen())
        return;
    FILE* readHandle = m_readHandle;
    FILE* writeHandle = m_writeHandle;
    Detach();
    if (m_temporaryName.empty())
    {
        // Changed in place, the file gets the data the library still buffers at the close.
        const bool writable = writeHandle != nullptr &&
                              (fcntl(fileno(writeHandle), F_GETFL) & O_ACCMODE) != O_RDONLY;
        bool closed = readHandle == nullptr || std::fclose(readHandle) == 0;
        if (writeHandle != nullptr && writeHandle != readHandle)
            closed = std::fclose(writeHandle) == 0 && closed;
        if (writable && !closed)
            ThrowWriteError();
        return;
    }
    std::string temporaryName = std::move(m_temporaryName);
    m_temporaryName.clear();
    const std::string& path = m_targetName;
    if (!m_failed)
        KeepMode(fileno(writeHandle), path);
    bool written = !m_failed && std::fflush(writeHandle) == 0 && fsync(fileno(writeHandle)) == 0;
    written = std::fclose(writeHandle) == 0 && written;
    if (!written)
    {
        unlink(temporaryName.c_str());
        ThrowWriteError();
    }
    if (std::rename(temporaryName.c_str(), path.c_str()) != 0)
    {
        unlink(temporaryName.c_str());
        ThrowOpenError(m_fileName, true);
    }
    SyncFolder(FolderOf(path));
}

void YStdFileStream::CheckOpen()
{
    if (!IsOpen())
        throw YException(YTranslate("File stream is not initialized."), YException::NotSetUp);
}

void YStdFileStream::SwitchTo(LastAccess access)
{
    // The seek writes what the library still buffers: a failure there is the writing's.
    if (m_lastAccess != LastAccess::None && m_lastAccess != access &&
        fseeko(m_readHandle, 0, SEEK_CUR) != 0 && m_lastAccess == LastAccess::Writing)
        ThrowWriteError();
    m_lastAccess = access;
}

void YStdFileStream::ThrowWriteError()
{
    m_failed = true;
    ThrowNamed("Error writing to file \"{0}\". Probably disk full.", m_fileName,
               YException::StreamError);
}

void YStdFileStream::Write(const void* data, int32_t count)
{
    CheckOpen();
    if (count <= 0)
        return;
    SwitchTo(LastAccess::Writing);
    const char* bytes = static_cast<const char*>(data);
    size_t remaining = static_cast<size_t>(count);
    while (remaining > 0)
    {
        size_t written = std::fwrite(bytes, 1, remaining, m_writeHandle);
        if (written == 0)
            ThrowWriteError();
        bytes += written;
        remaining -= written;
    }
}

int32_t YStdFileStream::Read(void* buffer, int32_t count)
{
    CheckOpen();
    if (count <= 0)
        return 0;
    SwitchTo(LastAccess::Reading);
    size_t got = std::fread(buffer, 1, static_cast<size_t>(count), m_readHandle);
    if (got < static_cast<size_t>(count) && !std::feof(m_readHandle) && std::ferror(m_readHandle))
        ThrowNamed("Error reading from file \"{0}\".", m_fileName, YException::StreamError);
    return static_cast<int32_t>(got);
}

void YStdFileStream::Seek(int64_t offset, int32_t origin)
{
    CheckOpen();
    if (fseeko(m_readHandle, offset, origin) != 0)
        throw YException(YTranslate("Could not perform file seek."), YException::StreamError);
    m_lastAccess = LastAccess::None;
}

int64_t YStdFileStream::GetPosition()
{
    CheckOpen();
    return ftello(m_readHandle);
}

void YStdFileStream::Flush()
{
    CheckOpen();
    // The library forgets the buffered data it failed to write: a later flush would succeed.
    if (std::fflush(m_writeHandle) != 0)
        ThrowWriteError();
}

bool YStdFileStream::IsEnd()
{
    return GetPosition() >= m_sizeAtOpen;
}

void YStdFileStream::Truncate()
{
    int64_t position = GetPosition();
    if (std::fflush(m_writeHandle) != 0)
        ThrowWriteError();
    if (ftruncate(fileno(m_writeHandle), position) != 0)
        m_failed = true;
}

int64_t YStdFileStream::GetSize()
{
    int64_t position = GetPosition();
    Seek(0, YSeekFromEnd);
    int64_t size = GetPosition();
    Seek(position, YSeekFromStart);
    return size;
}

int64_t YStdFileStream::GetMostRemaining()
{
    if (!IsOpen())
        return -1;
    int64_t position = GetPosition();
    return std::max<int64_t>(GetSize() - position, 0);
}

bool YStdFileStream::IsOpen()
{
    return m_readHandle != nullptr || m_writeHandle != nullptr;
}

void YFile::CopyToStream(YString path, YStream& stream)
{
    if (!Exists(path))
        return;
    YStdFileStream file(path, YStdFileStream::OpenRead);
    YCopyStream(file, stream);
    file.Close();
}

YConsoleStream::YConsoleStream()
{
    m_readHandle = stdin;
    m_writeHandle = stdout;
}

YConsoleStream::~YConsoleStream()
{
    Detach();
}

void YConsoleStream::Write(const void* data, int32_t count)
{
    CheckOpen();
    if (count > 0)
        std::fwrite(data, 1, static_cast<size_t>(count), m_writeHandle);
}

int32_t YConsoleStream::Read(void* buffer, int32_t count)
{
    CheckOpen();
    if (count < 1)
        return count;
    char* bytes = static_cast<char*>(buffer);
    int32_t stored = 0;
    while (stored < count)
    {
        int c = std::getc(m_readHandle);
        if (c == EOF)
            break;
        bytes[stored++] = static_cast<char>(c);
    }
    return stored;
}

int32_t YConsoleStream::ReadTextLine(char* buffer, int32_t size)
{
    CheckOpen();
    if (std::fgets(buffer, size, m_readHandle) == nullptr)
    {
        if (size > 0)
            buffer[0] = 0;
        return StreamEnded;
    }
    for (char cut : {'\r', '\n'})
    {
        if (char* end = std::strchr(buffer, cut))
            *end = 0;
    }
    return LineEnded;
}

void YConsoleStream::Close()
{
    Detach();
}
