/*
 * Writes files of each format into a test folder and loads them by path, to check how LoadFromFile
 * chooses a reader. A known extension, in any mix of case, settles the reader; any other name
 * makes it try the readers on the content. Failures are compared by message and code, which shows
 * whether one reader refused the file or none recognised it.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include "dsp/audiofiles/YAudioData.h"
#include "tests/dsp/audiofiles/AudioTestFiles.h"
#include "tests/services/TestFolder.h"

using namespace audiotest;

namespace
{
// Built from a range, so zero bytes inside the audio data do not end the string.
std::string Text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(YAudioDataLoadFromFile, PicksTheReaderByExtensionOrTriesThemAll)
{
    TestFolder folder;
    const std::vector<int32_t> values = SineSamples(1000, 2, 16, 44100.0);
    const Bytes wav =
        WriteWithSndfile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, ToTopBits(values, 16));
    const Bytes aiff =
        WriteWithSndfile(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 44100, ToTopBits(values, 16));
    Bytes aifc = aiff;
    // Overwrites the form type, which follows "FORM" and the 4-byte size.
    std::memcpy(aifc.data() + 8, "AIFC", 4);
    const Bytes flac = EncodeFlac(values, 2, 16, 44100);
    const Bytes mp3 = EncodeMp3(Sine16(22050, 1, 22050), 1, 22050, 32);
    // The MP3 is mono, so its sample count is also its frame count.
    const int32_t mp3Frames = static_cast<int32_t>(DecodeMp3Bare(mp3).samples.size());
    ByteWriter yaf;
    yaf.Text("YAF1")
        .Fill(32, 0)
        .LE32(48000)
        .LE32(1)
        .LE32(3)
        .LE32(0x3F800000)
        .Fill(8, 0)
        .LE32(1)
        .LE32(2)
        .LE32(3);
    // MPEG data in a RIFF file: the WAV reader refuses its format tag.
    ByteWriter mpegWav;
    // The 36 bytes are "WAVE" (4), the format chunk (8 + 16) and the data header (8).
    mpegWav.Text("RIFF").LE32(static_cast<uint32_t>(mp3.size() + 36)).Text("WAVE");
    mpegWav.Text("fmt ").LE32(16).LE16(0x55).LE16(1).LE32(22050).LE32(4000).LE16(1).LE16(0);
    mpegWav.Text("data").LE32(static_cast<uint32_t>(mp3.size())).Append(mp3);
    ByteWriter emptyAiff;
    // Reuses the 26 bytes of the COMM chunk: 4 + 26 + 16 for the bare SSND gives the stated 46.
    emptyAiff.Text("FORM").BE32(46).Text("AIFF").Append(
        Bytes(aiff.begin() + 12, aiff.begin() + 38));
    emptyAiff.Text("SSND").BE32(8).BE32(0).BE32(0);
    Bytes noise(5000);
    // Repeatable filler. The remainder never exceeds 250, so no byte is 0xFF and no MPEG frame
    // sync can turn up by chance.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 7919 % 251);

    struct Case
    {
        const char* name;
        Bytes content;
        int32_t frames;      // expected length, or 0 for a failure
        std::string message; // with {path} for the file's path
    };
    const std::string prefix = "Invalid file contents. ";
    // The mislabelled file holds a good MP3 but must still fail with the WAV reader's message: a
    // known extension does not fall back to the other readers. The .dat names and the one without
    // an extension rely on the content alone.
    const Case cases[] = {
        {"Song.WAV", wav, 1000, ""},
        {"song.Mp3", mp3, mp3Frames, ""},
        {"song.FLAC", flac, 1000, ""},
        {"loop.aiff", aiff, 1000, ""},
        {"loop.AIF", aiff, 1000, ""},
        {"clip.yaf", yaf.bytes, 3, ""},
        {"Ünïcøde.Wav", wav, 1000, ""},
        {"take1.dat", wav, 1000, ""},
        {"take2.dat", mp3, mp3Frames, ""},
        {"take3.dat", flac, 1000, ""},
        {"take4.dat", yaf.bytes, 3, ""},
        {"take5", aiff, 1000, ""},
        {"mpeg.riff", mpegWav.bytes, mp3Frames, ""},
        // The prefix test sends AIFF-C to the AIFF reader, which refuses it.
        {"loop.aifc", aifc, 0, prefix + "The stream is not an AIFF standard file."},
        {"mislabelled.wav", mp3, 0, prefix + "The stream is not a RIFF standard file."},
        {"junk.bin", noise, 0, "Unknown audio format {path}."},
        {"silence.aif", emptyAiff.bytes, 0, "Empty audio file."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        folder.Write(c.name, Text(c.content));
        YAudioData audio;
        Failure failure = FailureOf([&] { audio.LoadFromFile(folder.YPath(c.name)); });
        if (c.frames > 0)
        {
            EXPECT_EQ(failure.message, "no exception");
            EXPECT_EQ(audio.GetLength(), c.frames);
            continue;
        }
        std::string expected = c.message;
        // The path is known only at run time, so the placeholder of 6 characters is replaced here.
        size_t at = expected.find("{path}");
        if (at != std::string::npos)
            expected.replace(at, 6, Utf8(folder.YPath(c.name)));
        EXPECT_EQ(failure.message, expected);
        // Messages that start with the prefix come from a reader and carry 256; the unknown format
        // and the empty file carry 0.
        EXPECT_EQ(failure.code, c.message.rfind(prefix, 0) == 0 ? 256 : 0);
    }
}

// With a known extension the reader tries to open the file and reports that with code 257. With an
// unknown one the missing file gets the same message as unrecognised content, code 0.
TEST(YAudioDataLoadFromFile, MissingFilesReportTheReadersOrTheUnknownFormat)
{
    TestFolder folder;
    YAudioData audio;
    Failure known = FailureOf([&] { audio.LoadFromFile(folder.YPath("gone.flac")); });
    EXPECT_EQ(known.message, "File \"" + Utf8(folder.YPath("gone.flac")) +
                                 "\" could not be open. Make sure it exists.");
    EXPECT_EQ(known.code, 257);
    Failure unknown = FailureOf([&] { audio.LoadFromFile(folder.YPath("gone.xyz")); });
    EXPECT_EQ(unknown.message, "Unknown audio format " + Utf8(folder.YPath("gone.xyz")) + ".");
    EXPECT_EQ(unknown.code, 0);
}
