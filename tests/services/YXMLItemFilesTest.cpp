/*
 * Round-trip tests for an XML tree in its stored forms: plain files, the clipboard, zlib data and
 * hex text. Most of them fill a tree from a seeded generator, store it, compare the stored bytes
 * with what Written gives for the same tree, then load them into a second item and compare the
 * trees. The failure tests check that an exception carries the expected message or code and that a
 * failed save leaves the old file alone. Bytes and Inflated turn streams and compressed data into
 * strings for these comparisons.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <zlib.h>

#include "foundation/YException.h"
#include "services/YClipboard.h"
#include "services/YStdFileStream.h"
#include "services/YXMLItem.h"
#include "services/YZLibStream.h"
#include "tests/services/TestDocuments.h"
#include "tests/services/TestFolder.h"

namespace
{
TEST(YXMLItemFiles, SaveReplacesTheWholeFileAndLoadReadsItBack)
{
    TestFolder folder;
    YXMLItem tree("presets");
    // The larger tree is saved first, so a save that did not truncate would leave its tail behind
    // the short document written next.
    RandomTrees(7).Fill(tree, 4, 4);
    YString file = folder.YPath("EQpresets.xml");
    tree.SaveToFile(file, false, "utf-8");
    EXPECT_EQ(folder.Read("EQpresets.xml"), Written(tree, false));

    YXMLItem small("presets");
    small.SetAttribute("version", "2");
    small.SaveToFile(file, true, "utf-8");
    EXPECT_EQ(folder.Read("EQpresets.xml"), Written(small, true)) << "no bytes of the longer file";

    // The target starts with another name and an attribute the file does not have. Equality with
    // small then shows that loading replaces the content instead of merging into it.
    YXMLItem loaded("x");
    loaded.SetAttribute("stale", "1");
    loaded.LoadFromFile(file);
    ExpectEqualTrees(small, loaded);
    // Listing the folder catches a temporary file left behind by either save.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"EQpresets.xml"}));
}

TEST(YXMLItemFiles, AWriterFailureHalfwayKeepsTheOldFile)
{
    TestFolder folder;
    YXMLItem good("Configuration");
    good.SetAttribute("Surround", "1");
    YString file = folder.YPath("YPluginConfiguration.xml");
    good.SaveToFile(file, false, "utf-8");
    std::string before = folder.Read("YPluginConfiguration.xml");

    // A long document whose last element cannot be written.
    YXMLItem bad("Configuration");
    RandomTrees(3).Fill(bad, 5, 5);
    // AddSubItem accepts the empty name; the refusal comes when the item is written. Being last,
    // it fails after the writer has gone through the random content.
    bad.AddSubItem(YString());
    try
    {
        bad.SaveToFile(file, false, "utf-8");
        // FAIL returns from the test instead of throwing, so the handler below does not catch it.
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Text(e.GetMessage()), "XML entity cannot have empty name.");
    }
    EXPECT_EQ(folder.Read("YPluginConfiguration.xml"), before);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"YPluginConfiguration.xml"}));
}

TEST(YXMLItemFiles, MissingAndEmptyFiles)
{
    TestFolder folder;
    YXMLItem item("Configuration");
    item.SetAttribute("kept", "1");
    try
    {
        item.LoadFromFile(folder.YPath("none.xml"));
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Text(e.GetMessage()), "File \"" + folder.Path("none.xml") +
                                            "\" could not be open. Make sure it exists.");
        EXPECT_EQ(e.GetCode(), 257);
    }
    folder.Write("empty.xml", "");
    // An empty file loads without an exception. The item keeps its name but loses its attributes,
    // including the one called kept.
    item.LoadFromFile(folder.YPath("empty.xml"));
    EXPECT_EQ(Text(item.GetName()), "Configuration");
    EXPECT_EQ(item.GetAttributes().Count(), 0);

    try
    {
        // Nothing here creates the folder "no". The save fails with the same code as loading a
        // missing file.
        item.SaveToFile(folder.YPath("no/folder.xml"), false, "utf-8");
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(e.GetCode(), 257);
    }
}

TEST(YXMLItemFiles, TheClipboardCarriesTheDocumentByteForByte)
{
    int32_t format = YClipboard::RegisterFormat("YAudioPluginSettings");
    YXMLItem tree("settings");
    RandomTrees(11).Fill(tree, 3, 4);
    YClipboard::SetXML(format, tree);

    YSharedMemoryBlock data;
    YClipboard::GetData(format, data);
    // The string spans the block's whole size, so a terminator or padding after the document would
    // fail the comparison.
    EXPECT_EQ(
        std::string(static_cast<const char*>(data.GetData()), static_cast<size_t>(data.GetSize())),
        Written(tree, false));

    YXMLItem pasted;
    YClipboard::GetXML(format, pasted);
    ExpectEqualTrees(tree, pasted);
}
} // namespace

namespace
{
// The length comes from the stream and not from the block, so spare bytes at the end of the buffer
// would not be counted as content.
std::string Bytes(YMemoryStream& stream)
{
    YSharedMemoryBlock block = stream.GetSharedBuffer();
    return std::string(static_cast<const char*>(block.GetData()),
                       static_cast<size_t>(stream.GetSize()));
}

// zlib's own one-shot inflation, the reference for the compressed form.
std::string Inflated(const std::string& data)
{
    // Room for 1048576 bytes. A larger document makes uncompress fail and the expectation with it.
    // The length goes in as the capacity and comes back as the real size, to which the string is
    // then cut.
    std::string out(1 << 20, '\0');
    uLongf length = out.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                         reinterpret_cast<const Bytef*>(data.data()), data.size()),
              Z_OK);
    out.resize(length);
    return out;
}

TEST(YXMLItemCompressed, IsZlibDataOfTheCompactDocument)
{
    YXMLItem tree("settings");
    RandomTrees(21).Fill(tree, 4, 5);
    YMemoryStream stream;
    tree.WriteCompressed(stream, "utf-8");
    std::string data = Bytes(stream);
    ASSERT_FALSE(data.empty());
    // 0x78 is the usual first byte of a zlib stream: deflate with a 32 KB window.
    EXPECT_EQ(static_cast<uint8_t>(data[0]), 0x78);
    EXPECT_EQ(Inflated(data), Written(tree, true));

    // Writing left the position at the end, so the stream must be rewound before it is read.
    stream.Seek(0, YSeekFromStart);
    YXMLItem back;
    back.ReadCompressed(stream);
    ExpectEqualTrees(tree, back);
}

TEST(YXMLItemCompressed, ReadsPlainDocumentsWhereTheyStand)
{
    YXMLItem tree("settings");
    RandomTrees(5).Fill(tree, 3, 3);
    YMemoryStream stream;
    // Four foreign bytes stand before the document and reading starts at offset 4. A reader that
    // went back to offset 0 after probing for compression would run into them.
    stream.Write("skip", 4);
    std::string plain = Written(tree, false);
    stream.Write(plain.data(), static_cast<int32_t>(plain.size()));
    stream.Seek(4, YSeekFromStart);
    YXMLItem back;
    back.ReadCompressed(stream);
    ExpectEqualTrees(tree, back);

    YMemoryStream broken;
    // The 21 bytes leave out the terminator. The text breaks off inside the band tag, before its
    // closing bracket.
    broken.Write("<settings><band a=\"1\"", 21);
    broken.Seek(0, YSeekFromStart);
    YXMLItem failed;
    EXPECT_THROW(failed.ReadCompressed(broken), YException) << "the plain parser's error";
}

// A compressed document that inflates beyond the cap says so, instead of being
// read as a plain document and failing with that reader's message. Carriage
// returns, which the line reader drops, keep the test light.
TEST(YXMLItemCompressed, ADocumentBeyondTheInflateLimitSaysSo)
{
    // The two tags add 7 bytes to a filling that already has the size of the limit, so the
    // document is just 7 bytes too long.
    std::string packed =
        Compressed("<r>" + std::string(YZLibStream::DefaultInflateLimit, '\r') + "</r>");
    YMemoryStream stream;
    stream.Write(packed.data(), static_cast<int32_t>(packed.size()));
    stream.Seek(0, YSeekFromStart);
    YXMLItem item;
    EXPECT_EQ(MessageOf([&] { item.ReadCompressed(stream); }),
              "The compressed data expands to more than the size allowed for it.");
}

TEST(YXMLItemCompressed, FilesAndHexText)
{
    TestFolder folder;
    YXMLItem tree("Settings");
    RandomTrees(9).Fill(tree, 3, 4);
    tree.SaveCompressedToFile(folder.YPath("state.bin"), "utf-8");
    // The file is a bare zlib stream with no header of its own in front, since uncompress starts
    // at its first byte.
    EXPECT_EQ(Inflated(folder.Read("state.bin")), Written(tree, true));
    {
        YStdFileStream file(folder.YPath("state.bin"), YStdFileStream::OpenRead);
        YXMLItem back;
        back.ReadCompressed(file);
        ExpectEqualTrees(tree, back);
    }

    YXMLItem holder("DefaultSettings");
    // Old text shows that WriteTreeHex replaces the text and does not append to it.
    holder.SetText("stale");
    holder.WriteTreeHex(tree, false);
    std::string hex;
    // The unsigned type keeps the shift from giving a negative index for bytes above 127. The
    // character < is 0x3C and becomes "3C".
    for (unsigned char c : Written(tree, false))
    {
        static const char digits[] = "0123456789ABCDEF";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    EXPECT_EQ(Text(holder.GetText()), hex);
    // The reader is given the same flag as the writer. The second round overwrites the hex text of
    // the first.
    for (bool compressed : {false, true})
    {
        holder.WriteTreeHex(tree, compressed);
        YXMLItem back;
        holder.ReadTreeHex(back, compressed);
        ExpectEqualTrees(tree, back);
    }
}
} // namespace
