/*
 * Exercises file streams on real files in a temporary folder: plain opening, reading and seeking,
 * changes in place, and replacement with OpenWrite | OpenCreate, where the new contents appear
 * under the file's name when the stream closes. FailureOf turns an exception into a message and a
 * code, so that the tests can compare exact texts: 257 stands for a failed open or create, 256 for
 * a failed seek or write, 258 for a closed stream. Some tests change state of the whole process
 * (the umask, the file-size limit, standard input) and put it back afterwards, so they must not
 * run in parallel threads of one process.
 */
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "foundation/YException.h"
#include "services/YFile.h"
#include "services/YStdFileStream.h"
#include "tests/foundation/TestStreams.h"
#include "tests/services/TestFolder.h"
#include "tests/services/TestPipes.h"

namespace fs = std::filesystem;

namespace
{
// A default Failure has an empty message, which differs from the "(no exception)" of a finished
// action. An action that never ran therefore cannot pass for a successful one.
struct Failure
{
    std::string message;
    int32_t code = -1;
};

// Runs the action and reports how it ended. Success has a text of its own, so one comparison of
// the message covers both outcomes and prints the unexpected error if there is one. Exceptions of
// other types are not caught and fail the test through the framework.
template <typename Action> Failure FailureOf(Action action)
{
    try
    {
        action();
    }
    catch (const YException& e)
    {
        return {Text(e.GetMessage()), e.GetCode()};
    }
    return {"(no exception)", -1};
}

// Writes the bytes of the text without a terminating zero, so a file's contents can be compared
// with the same literal.
void WriteText(YStream& stream, const std::string& text)
{
    stream.Write(text.data(), static_cast<int32_t>(text.size()));
}

TEST(YStdFileStream, OpenFailuresNameTheFile)
{
    TestFolder folder;
    fs::create_directory(folder.Path("dir"));
    std::string missing = folder.Path("missing.xml");
    std::string openText = "\" could not be open. Make sure it exists.";
    std::string createText =
        "\" could not be created. Make sure there is no write-protected file already existing.";
    // The wording depends on the flags: with OpenCreate the message speaks of creating, without it
    // of opening, even for flags 0. An empty name on a stream that has opened nothing yet has no
    // earlier file to fall back on, and the message then quotes an empty name.
    struct Case
    {
        std::string name;
        int32_t flags;
        std::string message;
    } cases[] = {
        {missing, YStdFileStream::OpenRead, "File \"" + missing + openText},
        {missing, YStdFileStream::OpenRead | YStdFileStream::OpenWrite,
         "File \"" + missing + openText},
        {missing, 0, "File \"" + missing + openText},
        {"", YStdFileStream::OpenRead, "File \"" + openText},
        {folder.Path("dir"), YStdFileStream::OpenRead, "File \"" + folder.Path("dir") + openText},
        {folder.Path("none/a.xml"), YStdFileStream::OpenWrite | YStdFileStream::OpenCreate,
         "File \"" + folder.Path("none/a.xml") + createText},
        {folder.Path("dir"), YStdFileStream::OpenWrite | YStdFileStream::OpenCreate,
         "File \"" + folder.Path("dir") + createText},
    };
    for (const Case& c : cases)
    {
        // Each case gets a new stream, because an empty name means the file that the stream had
        // opened before.
        YStdFileStream stream;
        Failure failure =
            FailureOf([&] { stream.Open(YFile::FromSystemPath(c.name.c_str()), c.flags); });
        EXPECT_EQ(failure.message, c.message);
        EXPECT_EQ(failure.code, 257);
        EXPECT_FALSE(stream.IsOpen());
    }
    // The two failed creations must leave no temporary file behind; what remains is the folder
    // made above.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dir"}));
}

// Opening a named pipe normally blocks until somebody opens the other end, which would hang a
// caller that was handed such a name. The stream must refuse what is not a regular file after
// links are followed: /dev/null would open at once and is refused too, while a link to a regular
// file is accepted.
TEST(YStdFileStream, OnlyRegularFilesOpenAndNothingWaitsOnAPipe)
{
    TestFolder folder;
    TestPipes pipes;
    pipes.Make(folder.Path("pipe"));
    fs::create_directory(folder.Path("dir"));
    folder.Write("file", "abc");
    ASSERT_EQ(symlink(folder.Path("pipe").c_str(), folder.Path("link-to-pipe").c_str()), 0);
    ASSERT_EQ(symlink(folder.Path("file").c_str(), folder.Path("link-to-file").c_str()), 0);
    const std::string openText = "\" could not be open. Make sure it exists.";
    struct Case
    {
        std::string name;
        bool opens;
    } cases[] = {
        {folder.Path("pipe"), false}, {folder.Path("link-to-pipe"), false},
        {folder.Path("dir"), false},  {"/dev/null", false},
        {folder.Path("file"), true},  {folder.Path("link-to-file"), true},
    };
    for (int32_t flags : {int32_t{YStdFileStream::OpenRead}, int32_t{YStdFileStream::OpenWrite},
                          int32_t{YStdFileStream::OpenRead | YStdFileStream::OpenWrite}})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name + ", flags " + std::to_string(flags));
            Failure failure;
            std::string read;
            // The stream is built, used and destroyed inside the callback, so that a wait in the
            // opening, the reading or the closing is noticed.
            EXPECT_TRUE(pipes.ReturnsWithoutWaiting(
                [&]
                {
                    YStdFileStream stream;
                    failure = FailureOf(
                        [&]
                        {
                            stream.Open(YFile::FromSystemPath(c.name.c_str()), flags);
                            // Makes room for 8 bytes, then cuts the string to the count that Read
                            // returned, 3 for "abc". If Open throws, the string stays empty.
                            read.resize(8);
                            read.resize(static_cast<size_t>(stream.Read(read.data(), 8)));
                        });
                }));
            if (c.opens)
            {
                EXPECT_EQ(failure.message, "(no exception)");
                // This holds for OpenWrite alone as well: without OpenCreate the old contents are
                // kept, and the stream may read them.
                EXPECT_EQ(read, "abc");
            }
            else
            {
                EXPECT_EQ(failure.message, "File \"" + c.name + openText);
                EXPECT_EQ(failure.code, 257);
            }
        }
}

// The limit is inclusive: the 10-byte file is refused at 9 and opens at 10. The limit of 1 << 40
// needs 64 bits; cut to 32 bits it would become 0 and refuse the file.
TEST(YStdFileStream, ReadersRefuseFilesBeyondTheirSizeUnread)
{
    TestFolder folder;
    folder.Write("ten", "0123456789");
    const YString ten = YFile::FromSystemPath(folder.Path("ten").c_str());
    for (int64_t limit : {int64_t{0}, int64_t{9}, int64_t{10}, int64_t{1} << 40})
    {
        SCOPED_TRACE(limit);
        YStdFileStream stream;
        Failure failure = FailureOf([&] { stream.OpenToRead(ten, limit); });
        if (limit < 10)
        {
            EXPECT_EQ(failure.message, "File \"" + folder.Path("ten") + "\" is too large.");
            EXPECT_EQ(failure.code, 257);
            EXPECT_FALSE(stream.IsOpen());
        }
        else
        {
            EXPECT_EQ(failure.message, "(no exception)");
            // The buffer is larger than the file, so a result of 10 shows that the whole file is
            // readable and that the size check left the position at the start.
            char bytes[16];
            EXPECT_EQ(stream.Read(bytes, 16), 10);
        }
    }
    // A missing file still fails as a missing file.
    const YString none = YFile::FromSystemPath(folder.Path("none").c_str());
    YStdFileStream stream;
    EXPECT_EQ(FailureOf([&] { stream.OpenToRead(none, 5); }).message,
              "File \"" + folder.Path("none") + "\" could not be open. Make sure it exists.");
}

TEST(YStdFileStream, AClosedStreamRefusesEveryOperation)
{
    YStdFileStream stream;
    char byte;
    // The lambdas refer to the local stream and byte, so the list must not outlive this test. Each
    // call has to throw before it touches a file, with the same message and code.
    std::vector<std::function<void()>> operations = {
        [&] { stream.Read(&byte, 1); }, [&] { stream.Write(&byte, 1); },
        [&] { stream.Seek(0, 0); },     [&] { stream.GetPosition(); },
        [&] { stream.GetSize(); },      [&] { stream.Flush(); },
        [&] { stream.Truncate(); },     [&] { stream.IsEnd(); },
        [&] { stream.WriteLine("x"); },
    };
    for (auto& operation : operations)
    {
        Failure failure = FailureOf(operation);
        EXPECT_EQ(failure.message, "File stream is not initialized.");
        EXPECT_EQ(failure.code, 258);
    }
    // Close is no error on a stream that was never opened; an exception here would fail the test.
    // IsOpen and GetMostRemaining answer as well instead of throwing.
    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.GetMostRemaining(), -1) << "a closed stream cannot tell";
}

TEST(YStdFileStream, ReadsSeeksAndReportsTheEnd)
{
    TestFolder folder;
    folder.Write("data.bin", "0123456789abcdef");
    YStdFileStream stream(folder.YPath("data.bin"), YStdFileStream::OpenRead);
    EXPECT_FALSE(stream.IsEnd());
    EXPECT_EQ(stream.GetSize(), 16);
    EXPECT_EQ(stream.GetMostRemaining(), 16);
    stream.Seek(4, YSeekFromStart);
    EXPECT_EQ(stream.GetSize(), 16);
    EXPECT_EQ(stream.GetPosition(), 4) << "GetSize leaves the position";
    EXPECT_EQ(stream.GetMostRemaining(), 12);
    EXPECT_EQ(stream.GetPosition(), 4) << "GetMostRemaining leaves the position";
    char buffer[4];
    EXPECT_EQ(stream.Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "4567");
    // What the file holds now: bytes another program appends count from then on.
    folder.Write("data.bin", "0123456789abcdefXY");
    EXPECT_EQ(stream.GetMostRemaining(), 10);
    EXPECT_EQ(stream.Read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    // Position 40 lies beyond the 18 bytes. The answer stops at 0 and does not go negative, since
    // -1 already means that the stream cannot tell.
    stream.Seek(40, YSeekFromStart);
    EXPECT_EQ(stream.GetMostRemaining(), 0) << "past the end";
    folder.Write("data.bin", "0123456789abcdef");
    // Two bytes before the end of 16 is position 14, so a read of 4 gets just the last 2. A short
    // count is the normal sign of the end, not a failure.
    stream.Seek(-2, YSeekFromEnd);
    EXPECT_EQ(stream.Read(buffer, 4), 2);
    EXPECT_TRUE(stream.IsEnd());
    EXPECT_EQ(stream.Read(buffer, 4), 0) << "reading at the end is no error";

    Failure failure = FailureOf([&] { stream.Seek(-1, YSeekFromStart); });
    EXPECT_EQ(failure.message, "Could not perform file seek.");
    EXPECT_EQ(failure.code, 256);

    // An empty name opens the same file again.
    stream.Open(YString(), YStdFileStream::OpenRead);
    // Opening again starts from the beginning: all 16 bytes come back although the stream stood at
    // the end before.
    EXPECT_EQ(ReadRest(stream), "0123456789abcdef");
}

// OpenWrite without OpenCreate works on the existing bytes. "AB" replaces bytes 0 and 1, the read
// takes "23" from 2 and 3, "CD" replaces 4 and 5, and the cut at 10 leaves AB23CD6789.
TEST(YStdFileStream, ChangesAFileInPlaceAndTruncates)
{
    TestFolder folder;
    folder.Write("data.bin", "0123456789abcdef");
    {
        YStdFileStream stream(folder.YPath("data.bin"), YStdFileStream::OpenWrite);
        WriteText(stream, "AB");
        char buffer[2];
        // C streams require a flush or a repositioning between writing and reading, and a
        // repositioning between reading and writing. The caller does neither here, in both
        // directions, so the stream has to take care of it.
        EXPECT_EQ(stream.Read(buffer, 2), 2) << "reading right after writing";
        EXPECT_EQ(std::string(buffer, 2), "23");
        WriteText(stream, "CD");
        stream.Seek(10, YSeekFromStart);
        // Truncate cuts at the current position, which makes the seek before it part of the
        // operation.
        stream.Truncate();
        EXPECT_EQ(stream.GetSize(), 10);
    }
    EXPECT_EQ(folder.Read("data.bin"), "AB23CD6789");
}

TEST(YStdFileStream, ReplacementShowsOnlyWhenClosed)
{
    TestFolder folder;
    folder.Write("presets.xml", "old contents, longer than the new");
    // A file of mode 0444 cannot be opened for writing by an ordinary user. The replacement works
    // nevertheless, because it writes a new file and puts it in the place of the old one.
    chmod(folder.Path("presets.xml").c_str(), 0444);
    // A fixed mask makes the expected mode independent of the environment of the test run: 0666
    // without 022 is 0644.
    mode_t savedMask = umask(022);
    {
        YStdFileStream stream(folder.YPath("presets.xml"),
                              YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
        // Nothing has been read yet, so IsEnd cannot rely on a flag that a short read sets.
        EXPECT_TRUE(stream.IsEnd()) << "a new file starts empty";
        WriteText(stream, "new");
        stream.Flush();
        // Flush brings the data out of the buffer but does not commit it: readers of the name
        // still get the old file.
        EXPECT_EQ(folder.Read("presets.xml"), "old contents, longer than the new");
        stream.Seek(0, YSeekFromStart);
        EXPECT_EQ(ReadRest(stream), "new");
        stream.Close();
    }
    umask(savedMask);
    EXPECT_EQ(folder.Read("presets.xml"), "new");
    // The temporary file has become the real one; a second name here would be a leftover.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"presets.xml"}));
    struct stat status;
    ASSERT_EQ(stat(folder.Path("presets.xml").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u) << "a replaced file gets the mode of a new one";

    {
        // Dropped normally, the stream keeps its data as well.
        YStdFileStream stream(folder.YPath("created.xml"),
                              YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
        WriteText(stream, "created");
    }
    EXPECT_EQ(folder.Read("created.xml"), "created");
}

// Whatever mode the replaced file had, the new one may be read and written by its owner, as
// the next read and the next save need; what the old mode allowed others stays allowed. A file
// made with a mask that takes the owner's bits away gets them too.
TEST(YStdFileStream, AReplacementIsAlwaysReadableAndWritableByItsOwner)
{
    TestFolder folder;
    // For an existing file the result is the old mode with 0600 added: 0444 becomes 0644, 0200
    // becomes 0600, 0604 stays. For a new file it is 0666 without the mask, again with 0600 added:
    // mask 0377 leaves 0400, which becomes 0600.
    struct Case
    {
        int before; // -1: no file yet
        mode_t mask;
        mode_t after;
    } cases[] = {
        {0000, 022, 0600}, {0200, 022, 0600}, {0400, 022, 0600}, {0444, 022, 0644},
        {0640, 022, 0640}, {0604, 022, 0604}, {-1, 022, 0644},   {-1, 0377, 0600},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "from " << std::oct << c.before << " under mask " << c.mask);
        // Removes the result of the previous case, so that its mode cannot carry over and the case
        // of -1 really starts without a file.
        fs::remove(folder.Path("state"));
        if (c.before >= 0)
        {
            // The contents go in before the mode is set, since a file of mode 0000 could not be
            // opened for writing afterwards.
            folder.Write("state", "old");
            ASSERT_EQ(chmod(folder.Path("state").c_str(), static_cast<mode_t>(c.before)), 0);
        }
        const mode_t savedMask = umask(c.mask);
        {
            YStdFileStream stream(folder.YPath("state"),
                                  YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
            WriteText(stream, "new");
            stream.Close();
        }
        // The mask is restored before the next ASSERT, which would leave the test at once and keep
        // 0377 in force for the rest of the process.
        umask(savedMask);
        struct stat status;
        ASSERT_EQ(stat(folder.Path("state").c_str(), &status), 0);
        // Comparing with 07777 also demands that the set-user, set-group and sticky bits are
        // clear.
        EXPECT_EQ(status.st_mode & 07777, c.after);
        EXPECT_EQ(folder.Read("state"), "new");
    }
}

// A replacement through a symbolic link (as dotfile managers keep the user's files) writes
// the file the link leads to, through relative links and chains of them: the new file is
// made in the target's folder and renamed over the target, so that every link stays. A link
// that leads nowhere or loops, or leads to what is no regular file, is refused as any
// failed save is, and left as it was.
TEST(YStdFileStream, ReplacingThroughALinkWritesItsTargetAndKeepsTheLink)
{
    TestFolder folder;
    TestPipes pipes;
    folder.Write("dotfiles/target", "the old data");
    ASSERT_EQ(chmod(folder.Path("dotfiles/target").c_str(), 0640), 0);
    fs::create_directory(folder.Path("home"));
    // The text of a relative link counts from the folder that holds the link, here home, and not
    // from the working directory. The chain reaches the target through this link, so both rules
    // are needed there.
    fs::create_symlink("../dotfiles/target", folder.Path("home/relative"));
    fs::create_symlink(folder.Path("home/relative"), folder.Path("home/chain"));
    // Directory iteration has no defined order, so the names are sorted before lists are compared.
    const auto names = [&](const char* relative)
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder.Path(relative)))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    for (const char* name : {"relative", "chain"})
    {
        SCOPED_TRACE(name);
        const std::string link = folder.Path(std::string("home/") + name);
        const fs::path leadsTo = fs::read_symlink(link);
        YStdFileStream stream(YFile::FromSystemPath(link.c_str()),
                              YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
        // Each round writes the name of its link, so the second cannot pass on data left by the
        // first.
        WriteText(stream, name);
        // Listed while the stream is still open. The temporary name begins with ".target." and
        // sorts before "target", which puts it at index 0. It must lie in the target's folder,
        // because a rename works only within one file system.
        const std::vector<std::string> meanwhile = names("dotfiles");
        ASSERT_EQ(meanwhile.size(), 2u) << "the new file lies beside the target";
        EXPECT_EQ(meanwhile[0].rfind(".target.", 0), 0u) << meanwhile[0];
        stream.Close();
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), leadsTo);
        EXPECT_EQ(folder.Read("dotfiles/target"), name);
        // The mode is the target's own 0640 from above, not one derived from the link.
        EXPECT_EQ(fs::status(folder.Path("dotfiles/target")).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_EQ(names("dotfiles"), (std::vector<std::string>{"target"}));
        EXPECT_EQ(names("home"), (std::vector<std::string>{"chain", "relative"}));
    }

    fs::create_directory(folder.Path("odd"));
    pipes.Make(folder.Path("odd/pipe"));
    // Creating a file through this link would make "gone" appear in the folder, which the
    // comparison of the listings would show.
    fs::create_symlink(folder.Path("odd/gone"), folder.Path("odd/dangling"));
    fs::create_symlink(folder.Path("odd/loop-b"), folder.Path("odd/loop-a"));
    fs::create_symlink(folder.Path("odd/loop-a"), folder.Path("odd/loop-b"));
    fs::create_symlink(folder.Path("odd/self"), folder.Path("odd/self"));
    fs::create_symlink(folder.Path("odd/pipe"), folder.Path("odd/to-pipe"));
    fs::create_symlink("/dev/null", folder.Path("odd/to-device"));
    // The listing before the attempts; each refused replacement must leave exactly these names.
    const std::vector<std::string> odd = names("odd");
    const std::string createText =
        "\" could not be created. Make sure there is no write-protected file already existing.";
    for (const char* name : {"dangling", "loop-a", "self", "to-pipe", "to-device", "pipe"})
    {
        SCOPED_TRACE(name);
        const std::string path = folder.Path(std::string("odd/") + name);
        // symlink_status looks at the link itself. A check that follows links would fail on the
        // loops and would not notice a link replaced by a file.
        const fs::file_status before = fs::symlink_status(path);
        Failure failure;
        EXPECT_TRUE(pipes.ReturnsWithoutWaiting(
            [&]
            {
                failure = FailureOf(
                    [&]
                    {
                        YStdFileStream stream(YFile::FromSystemPath(path.c_str()),
                                              YStdFileStream::OpenWrite |
                                                  YStdFileStream::OpenCreate);
                        WriteText(stream, "new");
                        stream.Close();
                    });
            }));
        EXPECT_EQ(failure.message, "File \"" + path + createText);
        EXPECT_EQ(failure.code, 257);
        EXPECT_EQ(fs::symlink_status(path).type(), before.type());
        EXPECT_EQ(names("odd"), odd) << "nothing made, nothing moved";
    }
    // The listings compare names alone, so where the link leads is checked separately.
    EXPECT_EQ(fs::read_symlink(folder.Path("odd/dangling")), fs::path(folder.Path("odd/gone")));
}

// The exception destroys the stream while half a document is written. The destructor commits when
// the scope ends normally, so it has to tell that from the unwinding of an exception, in which
// case it drops the new file.
TEST(YStdFileStream, AFailureHalfwayKeepsTheOldFile)
{
    TestFolder folder;
    folder.Write("config.xml", "<Configuration/>");
    try
    {
        YStdFileStream stream(folder.YPath("config.xml"),
                              YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
        WriteText(stream, "<Configuration><half");
        throw YException("XML entity cannot have empty name.");
    }
    catch (const YException&)
    {
    }
    EXPECT_EQ(folder.Read("config.xml"), "<Configuration/>");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"config.xml"}));
}

// However the buffered data meets the full disk (the commit, a flush, a seek before a read,
// a truncation), the stream reports it and the old file stays.
TEST(YStdFileStream, AFullDiskKeepsTheOldFile)
{
    // The first action does nothing, so the data meets the limit in Close. The others force the
    // buffer out earlier: a read after writing, for example, must first write what is pending.
    const std::vector<std::pair<const char*, std::function<void(YStdFileStream&)>>> cases = {
        {"at the commit", [](YStdFileStream&) {}},
        {"at a flush", [](YStdFileStream& stream) { stream.Flush(); }},
        {"at a read after the writing",
         [](YStdFileStream& stream)
         {
             char byte = 0;
             stream.Read(&byte, 1);
         }},
        {"at a truncation", [](YStdFileStream& stream) { stream.Truncate(); }},
    };
    for (const auto& [name, action] : cases)
    {
        SCOPED_TRACE(name);
        TestFolder folder;
        std::string old(500, 'o');
        // Written before the limit applies; the limit would cut these 500 bytes as well.
        folder.Write("config.xml", old);
        Failure failure;
        {
            // A file-size limit makes writes fail as a full disk does. The data stays
            // within the C library's buffer until the action or the commit writes it.
            ScopedTinyFileLimit limit;
            ASSERT_TRUE(limit.IsSet());
            failure = FailureOf(
                [&]
                {
                    YStdFileStream stream(folder.YPath("config.xml"),
                                          YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
                    WriteText(stream, std::string(3000, 'n'));
                    action(stream);
                    stream.Close();
                });
        }
        // The message names the file that the caller asked for, not the temporary file that the
        // write failed on.
        EXPECT_EQ(failure.message,
                  "Error writing to file \"" + folder.Path("config.xml") + "\". Probably disk full.");
        EXPECT_EQ(failure.code, 256);
        EXPECT_EQ(folder.Read("config.xml"), old);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"config.xml"}));
    }
}

// Changed in place, a file has no old version to keep: the close that meets the full disk
// says so. Reading never meets it.
TEST(YStdFileStream, AFullDiskInPlaceIsReportedAtTheClose)
{
    TestFolder folder;
    folder.Write("data.bin", "0123456789");
    Failure writing;
    Failure reading;
    {
        ScopedTinyFileLimit limit;
        ASSERT_TRUE(limit.IsSet());
        writing = FailureOf(
            [&]
            {
                YStdFileStream stream(folder.YPath("data.bin"), YStdFileStream::OpenWrite);
                WriteText(stream, std::string(3000, 'n'));
                stream.Close();
            });
        // The limit is still in force here, which shows that closing a stream that wrote nothing
        // does not run into it.
        reading = FailureOf(
            [&]
            {
                YStdFileStream stream(folder.YPath("data.bin"), YStdFileStream::OpenRead);
                // The failed write got as far as the limit: it replaced the 10 old bytes and let
                // the file grow to 64.
                EXPECT_EQ(ReadRest(stream).size(), 64u);
                stream.Close();
            });
    }
    EXPECT_EQ(writing.message,
              "Error writing to file \"" + folder.Path("data.bin") + "\". Probably disk full.");
    EXPECT_EQ(writing.code, 256);
    EXPECT_EQ(reading.message, "(no exception)");
}

TEST(YStdFileStream, CopyToStreamCopiesInBlocks)
{
    TestFolder folder;
    folder.Write("10000", std::string(10000, 'x'));
    folder.Write("8192", std::string(8192, 'x'));
    // 10000 bytes are two blocks of 4096 and a rest of 1808. 8192 is exactly two blocks, and no
    // empty third write may follow. A missing file writes nothing and throws nothing, since an
    // exception would end the test.
    struct Case
    {
        const char* name;
        std::vector<int32_t> writes;
    } cases[] = {
        {"10000", {4096, 4096, 1808}},
        {"8192", {4096, 4096}},
        {"missing", {}},
    };
    for (const Case& c : cases)
    {
        ByteStream target;
        YFile::CopyToStream(folder.YPath(c.name), target);
        EXPECT_EQ(target.writeSizes, c.writes) << c.name;
    }
}

// Runs the body with the process's standard input reading the bytes.
template <typename Body> void WithStandardInput(const std::string& bytes, Body body)
{
    // The bytes are written before anybody reads, so they must fit into the pipe's buffer;
    // otherwise the write would block forever.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    ASSERT_EQ(write(pipeEnds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // With the writing end closed, the reader finds the end of input after the last byte instead
    // of waiting for more.
    close(pipeEnds[1]);
    int saved = dup(0);
    dup2(pipeEnds[0], 0);
    close(pipeEnds[0]);
    // The end-of-file flag of stdin persists even when descriptor 0 leads elsewhere. It is cleared
    // here for the body and again after the original input is back. Bytes left in the buffer are
    // not dropped by this, so the body should read to the end.
    clearerr(stdin);
    body();
    dup2(saved, 0);
    close(saved);
    clearerr(stdin);
}

TEST(YConsoleStream, ReadsLinesAndLeavesTheStandardHandlesOpen)
{
    WithStandardInput("ab\r\ncd\nrest",
                      []
                      {
                          YConsoleStream console;
                          char line[16];
                          // The result is 0 for a line that was read and 2 at the end of input.
                          // Both forms of line end, with and without a carriage return, are taken
                          // off.
                          EXPECT_EQ(console.ReadTextLine(line, sizeof line), 0);
                          EXPECT_STREQ(line, "ab");
                          EXPECT_EQ(console.ReadTextLine(line, sizeof line), 0);
                          EXPECT_STREQ(line, "cd");
                          char bytes[16];
                          // A plain read goes on exactly where the line reading stopped, so
                          // nothing read ahead may be lost between the two.
                          EXPECT_EQ(console.Read(bytes, sizeof bytes), 4);
                          EXPECT_EQ(std::string(bytes, 4), "rest");
                          EXPECT_EQ(console.ReadTextLine(line, sizeof line), 2);
                          EXPECT_EQ(console.Read(bytes, 0), 0);
                      });
    {
        YConsoleStream console;
        console.Close();
        EXPECT_FALSE(console.IsOpen());
    }
    // fcntl gives -1 for a closed descriptor. Neither Close nor the destructors may close the
    // standard handles, which the test framework and the rest of the process go on using.
    EXPECT_NE(fcntl(fileno(stdout), F_GETFD), -1);
    EXPECT_NE(fcntl(fileno(stdin), F_GETFD), -1);
    EXPECT_EQ(std::fflush(stdout), 0);
}
} // namespace
