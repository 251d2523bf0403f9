/*
 * Tests how a resource table is read from a stream or a memory block, searched by id, saved and
 * refused when damaged. Small helpers build streams byte by byte: a 12-byte header of three words,
 * an XML description, then the data area that the entries' offsets count from. One group of tests
 * runs on the program's built-in block, which a fixture loads in place; the others load hand-made
 * streams. Loading comes first in nearly every test, since entries, lookups and readers all depend
 * on it, and a stream just written has to be rewound before it is loaded. Failures are checked by
 * their exact message.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "foundation/YException.h"
#include "services/YBuiltInResources.h"
#include "services/YMemoryStream.h"
#include "services/YResourceTable.h"
#include "services/YStdFileStream.h"
#include "tests/foundation/TestStreams.h"
#include "tests/services/TestFolder.h"

namespace
{
// The four bytes of a value, lowest first, whatever the byte order of the machine: 5000 is 0x1388
// and gives 88 13 00 00.
std::string Word(uint32_t value)
{
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                       static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
}

// A resource stream of the description and data, with the header's lengths.
std::string ResourceStream(const std::string& description, const std::string& data)
{
    // The leading word is zero, then come the two lengths, so the description starts at byte 12
    // and the data at 12 plus the description's size.
    return Word(0) + Word(static_cast<uint32_t>(description.size())) +
           Word(static_cast<uint32_t>(data.size())) + description + data;
}

// Wraps the elements in the root and list elements the table expects, so that a test spells out
// only what it varies.
std::string Description(const std::string& elements)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<solution><resources>" + elements +
           "</resources></solution>\n";
}

void Fill(YMemoryStream& stream, const std::string& bytes)
{
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position at the end; without the rewind a load would find no header.
    stream.Seek(0, YSeekFromStart);
}

// The ids in the table's own order, so comparing the result checks order and count as well as
// names.
std::vector<std::string> Ids(const YResourceTable& table)
{
    std::vector<std::string> ids;
    for (const YResource* entry : table.GetEntries())
        ids.push_back(Text(entry->id));
    return ids;
}

// Loads the bytes by one of the two ways and returns the exception's message. A load that succeeds
// gives a text such as "(loaded 1)", which equals no expected message, so a wrongly accepted
// stream fails the comparison and shows how many entries it had.
std::string LoadFailure(const std::string& bytes, bool inMemory)
{
    YResourceTable table;
    YMemoryStream stream;
    Fill(stream, bytes);
    try
    {
        if (inMemory)
            table.LoadFromMemory(stream);
        else
            table.Load(stream);
    }
    catch (const YException& e)
    {
        return Text(e.GetMessage());
    }
    return "(loaded " + std::to_string(table.GetEntries().Count()) + ")";
}

// The fields of a TGA file header (Truevision TGA, version 2.0).
struct TgaHeader
{
    int type, width, height, depth, descriptor;
    bool footer;
};

// Reads up to byte 17, so the file must hold at least the 18 bytes of the header.
TgaHeader ReadTga(const std::string& file)
{
    // Each char goes through uint8_t first: where char is signed, a byte of 0x80 or more would
    // otherwise spread its sign over the result.
    auto u16 = [&](size_t at)
    { return static_cast<uint8_t>(file[at]) | (static_cast<uint8_t>(file[at + 1]) << 8); };
    // 17 characters and the terminating zero, which sizeof counts too: the last 18 bytes of the
    // 26-byte footer.
    const char signature[] = "TRUEVISION-XFILE.";
    // The size is tested first, so the comparison does not begin before the start of a short file.
    bool footer = file.size() >= 26 &&
                  std::memcmp(file.data() + file.size() - 18, signature, sizeof signature) == 0;
    return {static_cast<uint8_t>(file[2]),  u16(12), u16(14), static_cast<uint8_t>(file[16]),
            static_cast<uint8_t>(file[17]), footer};
}

// Loads the built-in block afresh for each test. The table's data area lies inside the block, and
// as the block is declared first, it is destroyed after the table.
class BuiltInBlock : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running on an empty table.
        ASSERT_NE(YBuiltInResources.data, nullptr);
        block.Attach(const_cast<void*>(YBuiltInResources.data), YBuiltInResources.size);
        table.LoadFromMemory(block);
    }

    YMemoryStream block;
    YResourceTable table;
};

TEST_F(BuiltInBlock, HoldsTheImagesInDocumentOrderInPlace)
{
    // 1 logo, 6 button images, 10 filter shapes, 1 plain point, 10 numbered points and the style
    // make 29 entries.
    std::vector<std::string> expected = {"logo"};
    for (const char* name : {"Mute", "Solo", "Bypass"})
        for (int state : {0, 1})
            expected.push_back(std::string("MultiBand") + name + std::to_string(state));
    for (const char* shape : {"bandpass", "highpass", "highshelf", "lowpass", "lowshelf",
                              "highslope", "lowslope", "notch", "allpass", "peak"})
        expected.push_back(std::string("Eq") + shape);
    expected.push_back("Eqeqpoint");
    for (int n = 1; n <= 10; ++n)
        expected.push_back("Eqeqpoint" + std::to_string(n));
    // The installed style follows the images: a style resource stream.
    expected.push_back("ystyle");
    EXPECT_EQ(Ids(table), expected);
    YResource* style = table.Find("ystyle");
    // The images alone take 4140 + 6 * 528 + 10 * 1682 + 11 * 1462 = 40210 bytes; the style's size
    // is added from its entry, so a changed style does not upset the sum.
    EXPECT_EQ(table.GetDataSize(), 40210 + style->data.GetSize());
    EXPECT_EQ(style->compressed, 0);
    EXPECT_EQ(ReadRest(style->data).substr(0, 4), Word(0));

    const uint8_t* begin = static_cast<const uint8_t*>(YBuiltInResources.data);
    // Both ends of the data area must lie within the block; a copy on the heap would fall outside
    // it.
    EXPECT_GE(table.GetDataArea(), begin);
    EXPECT_LE(table.GetDataArea() + table.GetDataSize(), begin + YBuiltInResources.size)
        << "the data area is read in place";
}

TEST_F(BuiltInBlock, ImagesHaveTheListedSizesAndFormats)
{
    // The first matching prefix wins, so "Eqeqpoint" has to stand before "Eq", which would
    // otherwise claim the points too.
    struct Case
    {
        const char* prefix;
        int width, height, descriptor;
        bool footer;
        size_t size;
    } cases[] = {
        {"logo", 32, 32, 8, true, 4140},
        {"MultiBand", 11, 11, 8, true, 528},
        {"Eqeqpoint", 19, 19, 0x20, false, 1462},
        {"Eq", 26, 16, 0x20, false, 1682},
    };
    for (const YResource* entry : table.GetEntries())
    {
        std::string id = Text(entry->id);
        const Case* c = nullptr;
        for (const Case& candidate : cases)
        {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // test for a prefix.
            if (id.rfind(candidate.prefix, 0) == 0)
            {
                c = &candidate;
                break;
            }
        }
        // The style is no image and matches no prefix, so it has to be passed over before the
        // check for a case.
        if (id == "ystyle")
            continue;
        ASSERT_NE(c, nullptr) << id;
        std::string file = ReadRest(table.Find(entry->id)->GetReader());
        TgaHeader tga = ReadTga(file);
        EXPECT_EQ(file.size(), c->size) << id;
        EXPECT_EQ(tga.type, 2) << id; // uncompressed true colour
        EXPECT_EQ(tga.depth, 32) << id;
        EXPECT_EQ(tga.width, c->width) << id;
        EXPECT_EQ(tga.height, c->height) << id;
        EXPECT_EQ(tga.descriptor, c->descriptor) << id;
        EXPECT_EQ(tga.footer, c->footer) << id;
        // Header, four bytes per pixel and the optional footer account for the whole file: 18 + 4
        // * 32 * 32 + 26 = 4140 for the logo, 18 + 4 * 19 * 19 = 1462 for a point.
        EXPECT_EQ(file.size(), 18u + 4u * c->width * c->height + (c->footer ? 26u : 0u)) << id;
    }
}

// An entry has a single data stream with one position, shared by its users, so each Find puts it
// back to the start.
TEST_F(BuiltInBlock, FindIgnoresCaseAndRewinds)
{
    YResource* point = table.Find("EQEQPOINT10");
    EXPECT_EQ(Text(point->id), "Eqeqpoint10");
    char first[4];
    ASSERT_EQ(point->data.Read(first, 4), 4);
    // Moves the position on to byte 8, so that the next lookup has something to rewind.
    point->data.Read(first, 4);
    YResource* again = table.Find("eqeqpoint10");
    EXPECT_EQ(again, point);
    char restart[4];
    ASSERT_EQ(again->data.Read(restart, 4), 4);
    EXPECT_EQ(std::string(restart, 4), ReadRest(table.Find("Eqeqpoint10")->data).substr(0, 4));
    try
    {
        // One letter longer than an existing id: a lookup that compared only the beginning would
        // find the style.
        table.Find("ystyles");
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Text(e.GetMessage()), "Cannot find requested resource (ystyles).");
        EXPECT_EQ(e.GetCode(), 0);
    }
}

TEST_F(BuiltInBlock, SavedTablesLoadBackWithACompressedDescription)
{
    YMemoryStream saved;
    table.Save(saved);
    saved.Seek(0, YSeekFromStart);
    std::string bytes = ReadRest(saved);
    // Byte 12, the first of the description, is read below and must exist.
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(bytes.substr(0, 4), Word(0));
    EXPECT_EQ(static_cast<uint8_t>(bytes[12]), 0x78) << "zlib data";

    saved.Seek(0, YSeekFromStart);
    YResourceTable loaded;
    loaded.Load(saved);
    EXPECT_EQ(Ids(loaded), Ids(table));
    EXPECT_EQ(ReadRest(loaded.Find("logo")->data), ReadRest(table.Find("logo")->data));

    // A table without data: the header and the description only.
    YResourceTable empty;
    // The name becomes the root element of the saved description, the same one the hand-made
    // descriptions use.
    empty.SetName("solution");
    YMemoryStream small;
    empty.Save(small);
    small.Seek(0, YSeekFromStart);
    std::string header = ReadRest(small);
    // Takes the two low bytes of the length word, enough for a description under 65536 bytes.
    uint32_t descriptionSize =
        static_cast<uint8_t>(header[4]) | (static_cast<uint8_t>(header[5]) << 8);
    EXPECT_EQ(header.size(), 12u + descriptionSize);
    EXPECT_EQ(header.substr(8, 4), Word(0));
}

TEST(YResourceTable, EntriesAreTheResourceElements)
{
    std::string data = "0123456789";
    std::string packed(64, '\0');
    // Holds the buffer's capacity on the way in and the compressed length on the way out, to which
    // the buffer is then cut.
    uLongf packedSize = packed.size();
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>("hello, hello, hello"), 19);
    packed.resize(packedSize);
    // An element counts when its name begins with "resource" in upper or lower case: Resource and
    // resourceZ do, res and xresource do not. The packed data follows the ten digits, hence offset
    // 10.
    std::string description = Description("<Resource id=\"a\" offset=\"2\" size=\"3\"/>"
                                          "<res id=\"b\" offset=\"0\" size=\"1\"/>"
                                          "<xresource id=\"ystyle\" filename=\"ystyle.yrf\"/>"
                                          "<resourceZ id=\"z\" offset=\"10\" size=\"" +
                                          std::to_string(packed.size()) + "\" compressed=\"1\"/>");
    YMemoryStream stream;
    Fill(stream, ResourceStream(description, data + packed));
    YResourceTable table;
    table.Load(stream);
    EXPECT_EQ(Ids(table), (std::vector<std::string>{"a", "z"}));
    // Three bytes from offset 2 of the digits.
    EXPECT_EQ(ReadRest(table.Find("a")->GetReader()), "234");
    EXPECT_EQ(table.Find("z")->compressed, 1);
    // The reader of a compressed entry delivers the unpacked text.
    EXPECT_EQ(ReadRest(table.Find("z")->GetReader()), "hello, hello, hello");
    EXPECT_TRUE(table.HasSubItem("resources"));

    // Loading again keeps only the new content.
    YMemoryStream second;
    Fill(second, ResourceStream(Description("<resource id=\"c\" offset=\"0\" size=\"1\"/>"), "x"));
    table.Load(second);
    EXPECT_EQ(Ids(table), (std::vector<std::string>{"c"}));
}

// A style looks a resource up for every picture it reads: among very many
// entries each lookup finds its entry without a pass over all of them, the
// first in document order of ids equal ignoring case and accents.
TEST(YResourceTable, LookupsAmongManyEntriesFindTheFirstOfEqualIds)
{
    constexpr int Count = 50000;
    std::string elements;
    // 7919 and 50000 share no factor, so n takes each value from 0 to 49999 once: 0, 7919, 15838
    // and so on. The largest product, about 396 million, fits an int.
    for (int i = 0; i < Count; ++i)
    {
        // Not in sorted order, so that the index has to sort them.
        int n = (i * 7919) % Count;
        elements += "<resource id=\"r" + std::to_string(n) + "\" offset=\"" +
                    std::to_string(n % 10) + "\" size=\"1\"/>";
        // Three ids that are equal for the lookup get offsets 1, 2 and 3, so the digit read tells
        // which entry was found. The accented one comes first in the document and must win for
        // every spelling.
        if (i == Count / 2)
            elements += "<resource id=\"D\xC3\xBCp\" offset=\"1\" size=\"1\"/>"
                        "<resource id=\"dup\" offset=\"2\" size=\"1\"/>";
    }
    elements += "<resource id=\"DUP\" offset=\"3\" size=\"1\"/>";
    YMemoryStream stream;
    Fill(stream, ResourceStream(Description(elements), "0123456789"));
    YResourceTable table;
    table.Load(stream);
    ASSERT_EQ(table.GetEntries().Count(), Count + 3);
    for (int n = 0; n < Count; ++n)
    {
        // The capital R makes each lookup depend on ignoring case, while the entries are spelt
        // with a small one.
        YResource* entry = table.FindEntry(YString::FromAnsi(("R" + std::to_string(n)).c_str()));
        ASSERT_NE(entry, nullptr) << n;
        ASSERT_EQ(Text(entry->id), "r" + std::to_string(n));
        ASSERT_EQ(ReadRest(entry->data), std::to_string(n % 10));
    }
    for (const char16_t* id : {u"dup", u"DUP", u"d\u00FCp"})
        EXPECT_EQ(ReadRest(table.Find(YString::FromWide(id))->data), "1");
    // A mere prefix, the number just past the last one and an empty id all give null here, where
    // Find throws.
    EXPECT_EQ(table.FindEntry("r"), nullptr);
    EXPECT_EQ(table.FindEntry("r50000"), nullptr);
    EXPECT_EQ(table.FindEntry(""), nullptr);

    // The entries read before a damaged one are found like the others.
    YMemoryStream damaged;
    // The third entry would end at 9 + 5 = 14 in a data area of 10 bytes. The two before it are
    // out of alphabetical order, so finding them shows that the index is right even after a load
    // that threw.
    Fill(damaged, ResourceStream(Description("<resource id=\"b\" offset=\"1\" size=\"2\"/>"
                                             "<resource id=\"a\" offset=\"0\" size=\"1\"/>"
                                             "<resource id=\"c\" offset=\"9\" size=\"5\"/>"),
                                 "0123456789"));
    EXPECT_THROW(table.Load(damaged), YException);
    ASSERT_NE(table.FindEntry("A"), nullptr);
    EXPECT_EQ(ReadRest(table.FindEntry("A")->data), "0");
    EXPECT_EQ(ReadRest(table.Find("b")->data), "12");
    EXPECT_EQ(table.FindEntry("c"), nullptr);
    // An id of the earlier load must be gone from the lookup as well as from the list.
    EXPECT_EQ(table.FindEntry("r7"), nullptr);
}

TEST(YResourceTable, DamagedStreamsAreRefused)
{
    const std::string readError = "Could not read required data from stream.";
    auto one = [](const std::string& attributes)
    { return Description("<resource id=\"r\" " + attributes + "/>"); };
    // 100 bytes, the limit for the ranges below: 90 + 11 is one too many, and 4294967290 + 10
    // would wrap to 4 in 32 bits and seem to fit. Likewise 18446744073709551617 would wrap to 1 in
    // 64 bits.
    std::string data(100, 'd');
    // Each case spoils one thing. The data area cut to 200 bytes, for instance, keeps 66 of its
    // 100 bytes, so its one-byte resource would still fit and only the check of the header's
    // lengths can refuse it.
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"a header of 8 bytes", Word(0) + Word(0), readError},
        {"a negative offset", ResourceStream(one("offset=\"-1\" size=\"1\""), data), readError},
        {"a negative size", ResourceStream(one("offset=\"0\" size=\"-5\""), data), readError},
        {"a resource past the end", ResourceStream(one("offset=\"90\" size=\"11\""), data),
         readError},
        {"a sum that wraps in 32 bits",
         ResourceStream(one("offset=\"4294967290\" size=\"10\""), data), readError},
        {"a number beyond 64 bits",
         ResourceStream(one("offset=\"18446744073709551617\" size=\"1\""), data), readError},
        {"a description longer than the stream",
         Word(0) + Word(5000) + Word(0) + one("offset=\"0\" size=\"1\""), readError},
        {"a data area longer than the stream",
         ResourceStream(one("offset=\"0\" size=\"1\""), data).substr(0, 200), readError},
        {"lengths beyond 2 GB", Word(0) + Word(0xFFFFFFF0u) + Word(0xFFFFFFF0u), readError},
        {"a missing size", ResourceStream(one("offset=\"0\""), data),
         "Could not find required attribute (size)."},
        // Numbers are decimal digits and nothing else, within their range.
        {"a blank before the offset", ResourceStream(one("offset=\" 5\" size=\"1\""), data),
         readError},
        {"a blank after the size", ResourceStream(one("offset=\"5\" size=\"1 \""), data),
         readError},
        {"an empty offset", ResourceStream(one("offset=\"\" size=\"1\""), data), readError},
        {"a hexadecimal offset", ResourceStream(one("offset=\"0x10\" size=\"1\""), data),
         readError},
        {"an exponent", ResourceStream(one("offset=\"0\" size=\"1e3\""), data), readError},
        {"a plus sign", ResourceStream(one("offset=\"+1\" size=\"1\""), data), readError},
        {"a negative zero", ResourceStream(one("offset=\"-0\" size=\"1\""), data), readError},
        {"a compressed flag beyond a byte",
         ResourceStream(one("offset=\"0\" size=\"1\" compressed=\"256\""), data), readError},
        {"a compressed flag in words",
         ResourceStream(one("offset=\"0\" size=\"1\" compressed=\"yes\""), data), readError},
        {"an empty compressed flag",
         ResourceStream(one("offset=\"0\" size=\"1\" compressed=\"\""), data), readError},
    };
    for (const Case& c : cases)
    {
        // Both ways of loading must refuse the same bytes with the same message.
        EXPECT_EQ(LoadFailure(c.bytes, false), c.message) << c.what;
        EXPECT_EQ(LoadFailure(c.bytes, true), c.message) << c.what << " (in place)";
    }

    // The entries before a bad one stay.
    YResourceTable table;
    YMemoryStream stream;
    Fill(stream, ResourceStream(Description("<resource id=\"good\" offset=\"0\" size=\"1\"/>"
                                            "<resource id=\"bad\" offset=\"0\"/>"),
                                data));
    EXPECT_THROW(table.Load(stream), YException);
    EXPECT_EQ(Ids(table), (std::vector<std::string>{"good"}));

    // A failed header leaves the table empty.
    YMemoryStream shortStream;
    Fill(shortStream, Word(0) + Word(0));
    EXPECT_THROW(table.Load(shortStream), YException);
    EXPECT_TRUE(table.GetEntries().IsEmpty());
    // The description's tree is emptied together with the entries, although the load before had
    // left one entry.
    EXPECT_EQ(table.GetSubItemCount(), 0);
}

TEST(YResourceTable, ATruncatedStyleFileIsRefused)
{
    TestFolder folder;
    YMemoryStream block;
    block.Attach(const_cast<void*>(YBuiltInResources.data), YBuiltInResources.size);
    YResourceTable table;
    table.LoadFromMemory(block);
    {
        // The inner scope ends the writing stream before the file is read back.
        YStdFileStream file(folder.YPath("user.yrf"),
                            YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
        table.Save(file);
        file.Close();
    }
    std::string whole = folder.Read("user.yrf");
    // One byte short, half, a full header with 8 bytes of description, and one byte less than the
    // 12-byte header: the cuts fall in different parts of the file.
    for (size_t length : {whole.size() - 1, whole.size() / 2, size_t(20), size_t(11)})
    {
        folder.Write("cut.yrf", whole.substr(0, length));
        YStdFileStream file(folder.YPath("cut.yrf"), YStdFileStream::OpenRead);
        YResourceTable loaded;
        try
        {
            loaded.Load(file);
            // Records the failure and goes on, so the remaining lengths are still tried.
            ADD_FAILURE() << length;
        }
        catch (const YException& e)
        {
            EXPECT_EQ(Text(e.GetMessage()), "Could not read required data from stream.") << length;
        }
    }
    // The uncut file must load with all 29 entries, which shows that the refusals above come from
    // the cutting.
    YStdFileStream file(folder.YPath("user.yrf"), YStdFileStream::OpenRead);
    YResourceTable loaded;
    loaded.Load(file);
    EXPECT_EQ(loaded.GetEntries().Count(), 29);
}
} // namespace
