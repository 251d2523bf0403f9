/*
 * Checks preset loading, packing, writing and adding against independent references: zlib itself
 * deflates the packed input and inflates the packed output, so the code under test is not measured
 * with its own tools. Expected element texts mostly go through CompactOf, which parses and
 * rewrites them, so that comparisons concern content and not spelling. Loading tests feed a Sketch
 * object that records the trees it receives; a RecordingPresetGUI stands in for the name dialog
 * and display refreshes. The file tests run in a PresetHome, write a presets file, act through a
 * manager and then read the file again.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <zlib.h>

#include "foundation/YEventProcessor.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YXMLParser.h"
#include "services/YZLibStream.h"
#include "tests/presets/model/YPresetTestSupport.h"

namespace
{

std::string Hex(const std::string& bytes, bool lower = false)
{
    static const char upperDigits[] = "0123456789ABCDEF";
    static const char lowerDigits[] = "0123456789abcdef";
    const char* digits = lower ? lowerDigits : upperDigits;
    std::string out;
    // Taking the bytes as unsigned keeps those above 0x7F positive, so the shift and the mask stay
    // within the table. The high half comes first: 0xAB gives "AB".
    for (unsigned char c : bytes)
    {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Takes two digits per byte and ignores a single digit left at the end. Comparing i + 1 with the
// size, instead of subtracting from the size, also holds for empty text.
std::string Unhex(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

// zlib's own inflation of a whole stream: the reference reader of packed presets.
std::string Inflated(const std::string& data)
{
    // Zeroed fields make inflateInit use zlib's default allocators; it reads them before anything
    // else is set.
    z_stream stream{};
    EXPECT_EQ(inflateInit(&stream), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::string out;
    int result = Z_OK;
    // Goes on only while zlib reports plain progress. Data cut short cannot loop for ever: once no
    // progress is possible inflate returns an error code, which the check after the loop reports.
    while (result == Z_OK)
    {
        char piece[4096];
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(piece, sizeof piece - stream.avail_out);
    }
    EXPECT_EQ(result, Z_STREAM_END);
    inflateEnd(&stream);
    return out;
}

// A zlib stream of the prefix, count copies of the filler byte and the suffix, deflated by zlib
// piece by piece so that no buffer of the whole size is needed.
std::string DeflatedRun(const std::string& prefix, char filler, int64_t count,
                        const std::string& suffix)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, 1), Z_OK);
    std::string out;
    // Hands one piece of input to the stream and drains the output. A completely filled output
    // buffer may mean that more is waiting, so deflate is called again until it leaves room; only
    // then is the input used up and the next piece may replace it.
    auto feed = [&](const char* data, size_t size, int flush)
    {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream.avail_in = static_cast<uInt>(size);
        do
        {
            char piece[16384];
            stream.next_out = reinterpret_cast<Bytef*>(piece);
            stream.avail_out = sizeof piece;
            deflate(&stream, flush);
            out.append(piece, sizeof piece - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    feed(prefix.data(), prefix.size(), Z_NO_FLUSH);
    const std::string block(1 << 20, filler);
    // The last round feeds only what is left. For a count of 2.5 MiB the rounds feed 1, 1 and 0.5
    // MiB, then left falls to -0.5 MiB and the loop ends; a count of 0 feeds nothing.
    for (int64_t left = count; left > 0; left -= static_cast<int64_t>(block.size()))
        feed(block.data(), static_cast<size_t>(std::min<int64_t>(left, block.size())), Z_NO_FLUSH);
    // Z_FINISH comes with the suffix alone, as zlib takes no further input after it.
    feed(suffix.data(), suffix.size(), Z_FINISH);
    deflateEnd(&stream);
    return out;
}

const std::string Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// A packed preset as another writer makes it: zlib's compress2 at level 9 over the compact
// document of the element.
std::string PackedPreset(const std::string& name, const std::string& element, bool lower = false,
                         const char* compressed = "1")
{
    // The name goes in unescaped, so callers must pass one without markup characters.
    return "<preset compressed=\"" + std::string(compressed) + "\" name=\"" + name + "\">" +
           Hex(Compressed(Declaration + element), lower) + "</preset>";
}

// Parsing and rewriting brings an expected element into the writer's own form, so a test may write
// it in any equivalent spelling.
std::string CompactOf(const std::string& element)
{
    YXMLItem tree;
    ParseInto(tree, Declaration + element);
    return Written(tree, true);
}

using PresetFormat = PresetHome;

TEST_F(PresetFormat, AHandWrittenFileLoadsPlainAndPackedPresetsInPresetOrder)
{
    const std::string plain = "<preset name=\"Plain\" gain=\"0.5\"><band q=\"2\"/></preset>";
    const std::string packed = "<preset name=\"Packed\" gain=\"-3\"><band q=\"&amp;1\">t</band>"
                               "<band/></preset>";
    const std::string lower = "<preset name=\"Lower\" x=\"\xc3\xa9\"/>";
    // Packed below with compressed="0" and still expected to arrive unpacked: the presence of the
    // attribute decides, not its value.
    const std::string zero = "<preset name=\"Zero\" y=\"2\"/>";
    // The folders stand before the top-level presets and the inner folder before its parent's
    // preset, so document order would be Zero, Lower, Plain, Packed. The expected list is
    // different, which shows that the order comes from the folder level. "Hidden" lies in an
    // element that is no folder and must not appear.
    WritePresets("Sketch",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Sketchpresetspresets>\n"
                 "\t<Directory Name=\"Outer\">\n"
                 "\t\t<Directory Name=\"Inner\">\n\t\t\t" +
                     PackedPreset("Zero", zero, false, "0") + "\n\t\t</Directory>\n\t\t" +
                     PackedPreset("Lower", lower, true) +
                     "\n\t</Directory>\n\t<unknown><preset name=\"Hidden\"/></unknown>\n\t" +
                     plain + "\n\t" + PackedPreset("Packed", packed) +
                     "\n</Sketchpresetspresets>\n");

    SketchPresets presets("Sketch");
    YXMLItem file;
    ASSERT_TRUE(YReadPresetFile(PathOf("Sketch"), file).IsRead());
    YList<YXMLItem*> list;
    YCollectPresetItems(file, list);
    EXPECT_EQ(AttributeList(list, "name"), "Plain,Packed,Lower,Zero");
    for (YXMLItem* preset : list)
        EXPECT_TRUE(presets.manager.LoadPreset(*preset, nullptr));
    // The object receives a packed preset as the element that was packed, without the wrapper's
    // "compressed" attribute, so both forms are compared in the same way.
    const std::vector<std::string> expected = {CompactOf(plain), CompactOf(packed),
                                               CompactOf(lower), CompactOf(zero)};
    EXPECT_EQ(presets.sketch.loaded, expected);
}

TEST(PresetLoading, DamagedPackedDataFailsBeforeTheObjectIsTouched)
{
    const std::string good = Hex(Compressed(Declaration + "<preset name=\"a\"/>"));
    std::string deep;
    // One level more than the parser accepts.
    for (int i = 0; i < YLibraryInternals::YXMLParser::MaxDepth + 1; ++i)
        deep += "<d>";
    struct Case
    {
        const char* what;
        std::string text;
        const char* message; // a part of the message
    };
    // The damaged digits are replaced in place: one character for one digit, or the two UTF-8
    // bytes of one letter for two digits. The oversized payload holds as many filler bytes as the
    // limit allows, so the markup around them takes it over. An empty message means that any
    // exception text will do.
    const Case cases[] = {
        {"a character that is no hex digit", good.substr(0, 10) + "G" + good.substr(11),
         "Invalid character to be converted to a number."},
        {"a letter beyond ASCII", good.substr(0, 10) + "\xc3\x84" + good.substr(12),
         "Invalid character to be converted to a number."},
        {"data cut short", good.substr(0, good.size() / 2), ""},
        {"bytes that are no zlib data", Hex("not zlib data at all"), ""},
        {"a payload beyond the inflate limit",
         Hex(DeflatedRun(Declaration + "<preset name=\"big\" v=\"", 'x',
                         YZLibStream::DefaultInflateLimit, "\"/>")),
         "The compressed data expands to more than the size allowed for it."},
        {"nesting beyond the parser's depth", Hex(Compressed(Declaration + deep)), ""},
        {"a document without elements", Hex(Compressed(Declaration)), ""},
    };
    for (const Case& c : cases)
    {
        SketchPresets presets("Sketch");
        RecordingPresetGUI gui;
        // With a refresh control set, a refresh made despite the failure would show up in
        // gui.refreshed; without one the check below would prove nothing.
        presets.manager.refreshControl = &presets.sketch;
        YXMLItem preset;
        ParseInto(preset, "<preset compressed=\"1\" name=\"a\">" + c.text + "</preset>");
        const std::string message = MessageOf([&] { presets.manager.LoadPreset(preset, nullptr); });
        EXPECT_NE(message, "no exception") << c.what;
        // An empty expected part is found at position 0, so for those cases the check above is the
        // one that counts.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        EXPECT_TRUE(presets.sketch.loaded.empty()) << c.what;
        EXPECT_TRUE(gui.refreshed.empty()) << c.what;
    }
}

TEST(PresetLoading, TheChangeIsToldOnlyWhenTheObjectAcceptedThePreset)
{
    struct Case
    {
        bool accept;
        bool listen;
        int calls;
        size_t refreshes;
    };
    // Refusal by the object stops both the event and the refresh. The third row shows that the
    // refresh does not depend on anyone listening.
    const Case cases[] = {
        {true, true, 1, 1},
        {false, true, 0, 0},
        {true, false, 0, 1},
    };
    for (const Case& c : cases)
    {
        SketchPresets presets("Sketch");
        RecordingPresetGUI gui;
        ChangeListener listener;
        YObject display;
        presets.manager.refreshControl = &display;
        // An arbitrary index that must survive the load: loading a preset does not select it.
        presets.manager.currentPresetIndex = 5;
        presets.sketch.accept = c.accept;
        if (c.listen)
            presets.manager.changeEvent.AddHandler(&listener, &ChangeListener::OnChange);
        YXMLItem preset;
        ParseInto(preset, "<preset name=\"a\" v=\"1\"/>");
        EXPECT_EQ(presets.manager.LoadPreset(preset, nullptr), c.accept);
        EXPECT_EQ(listener.calls, 0) << "posted, not sent";
        // The handler runs only when pending events are processed, so the count has to be 0 before
        // this call and final after it.
        YEventProcessor::GetGlobal().ProcessPendingEvents();
        EXPECT_EQ(listener.calls, c.calls);
        if (c.calls > 0)
        {
            // The sender is the preset object, as the Sender function of the Sketch traits returns
            // it, and not the manager.
            EXPECT_EQ(listener.sender, static_cast<YObject*>(&presets.sketch));
        }
        EXPECT_EQ(gui.refreshed.size(), c.refreshes);
        EXPECT_EQ(presets.manager.currentPresetIndex, 5);
        presets.manager.changeEvent.DisconnectTarget(&listener);
    }
    // Without the preset GUI nothing is refreshed, and the load still counts.
    SketchPresets presets("Sketch");
    // The recording hook of the last round was removed by its destructor, so this load runs with
    // the hook setting from before the loop.
    YObject display;
    presets.manager.refreshControl = &display;
    YXMLItem preset;
    ParseInto(preset, "<preset name=\"a\"/>");
    EXPECT_TRUE(presets.manager.LoadPreset(preset, nullptr));
}

// The hex text of a packed element, inflated by zlib.
std::string PayloadOf(const YXMLItem& preset)
{
    return Inflated(Unhex(Ascii(preset.GetText())));
}

TEST(PresetPacking, EveryNamedPresetIsPackedUntilOneWithoutName)
{
    struct Case
    {
        const char* content;
        int32_t packed;
        const char* plainAfter; // names of the presets still plain, in order
    };
    // In the first row "c" is already packed and is not counted. In the second, "a" and "b" are
    // packed before the nameless preset ends the work, yet the result is 0, so 0 does not mean
    // that the tree is unchanged; "?" is the missing name. The third shows that packing also
    // reaches presets inside elements that are no folders, which YCollectPresetItems leaves out.
    const Case cases[] = {
        {"<preset name=\"a\" v=\"1\"/><Directory Name=\"F\"><preset name=\"b\"><s/></preset>"
         "</Directory><preset compressed=\"1\" name=\"c\">789C030000000001</preset>",
         2, ""},
        {"<preset name=\"a\"/><preset name=\"b\"/><preset v=\"3\"/><preset name=\"d\"/>", 0, "?,d"},
        {"<other><preset name=\"x\"/></other>", 1, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases)
    {
        YXMLItem tree;
        ParseInto(tree, PresetsDocument(c.content));
        EXPECT_EQ(YCompressPresets(tree), c.packed) << c.content;
        YList<YXMLItem*> plain;
        // Visits the whole tree instead of using YCollectPresetItems, which would miss the preset
        // inside "other".
        YXMLItem::TreeIterator walk;
        walk.Begin(&tree);
        while (YXMLItem* item = walk.Next())
        {
            if (YIsPresetElement(*item, "preset") && !YIsCompressedPreset(*item))
                plain.Add(item);
        }
        EXPECT_EQ(AttributeList(plain, "name"), c.plainAfter) << c.content;
    }

    // The packed element: "compressed" and "name" only, upper-case hex digits of a zlib
    // stream of the compact document; "ExchangeIndex" lives in the payload alone.
    YXMLItem tree;
    const std::string element =
        "<preset ExchangeIndex=\"4\" name=\"N\" v=\"1\"><s t=\"2\"/></preset>";
    ParseInto(tree, PresetsDocument(element));
    EXPECT_EQ(YCompressPresets(tree), 1);
    const YXMLItem& preset = *tree.GetSubItem(0);
    ASSERT_EQ(preset.GetAttributes().Count(), 2);
    EXPECT_EQ(Ascii(preset.GetAttribute("compressed", "")), "1");
    EXPECT_EQ(Ascii(preset.GetAttribute("name", "")), "N");
    EXPECT_EQ(preset.GetSubItemCount(), 0);
    const std::string text = Ascii(preset.GetText());
    for (char c : text)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << c;
    EXPECT_EQ(PayloadOf(preset), CompactOf(element));
}

TEST(PresetPacking, PackedPresetsGiveBackExactlyWhatWasStored)
{
    RandomTrees random(7);
    for (int round = 0; round < 20; ++round)
    {
        YXMLItem tree("presets");
        YXMLItem* preset = tree.AddSubItem("preset");
        random.Fill(*preset, 3, 3);
        // Set after the random filling so that the preset surely has a name; a nameless one would
        // stop the packing and give a count of 0.
        preset->SetAttribute("name", random.Value());
        YXMLItem original;
        // Packing changes the preset in place, so the copy has to be taken first.
        original.Assign(*preset);
        ASSERT_EQ(YCompressPresets(tree), 1);
        ASSERT_TRUE(YIsCompressedPreset(*preset));
        YXMLItem content;
        YGetPresetContent(*preset, content);
        ExpectEqualTrees(original, content);
    }
    // A plain preset is handed over as it is.
    YXMLItem plain;
    ParseInto(plain, "<preset name=\"p\"><a b=\"c\">text</a></preset>");
    YXMLItem content;
    YGetPresetContent(plain, content);
    ExpectEqualTrees(plain, content);
}

TEST(PresetWriters, ColourPresetsHoldTheirColoursAndKeepTheirName)
{
    YXMLItem preset;
    ParseInto(preset, "<preset name=\"Keep\" value=\"00000000\"/>");
    // Each channel becomes two hex digits in the order red, green, blue, alpha: 0x12, 0xAB, 0x00,
    // 0xFF give "12AB00FF".
    YWriteColorPreset(preset, YColor::FromRGBA(0x12, 0xAB, 0x00, 0xFF));
    EXPECT_EQ(Written(preset, true), CompactOf("<preset name=\"Keep\" value=\"12AB00FF\"/>"));

    YXMLItem style;
    ParseInto(style, "<preset name=\"S\"/>");
    const YColor colors[4] = {YColor::FromRGBA(1, 2, 3, 4), YColor::FromRGBA(255, 0, 0, 255),
                              YColor::FromRGBA(0, 255, 0, 128), YColor::FromRGBA(0, 0, 0, 0)};
    YWriteStyleColorsPreset(style, colors);
    EXPECT_EQ(Written(style, true),
              CompactOf("<preset name=\"S\" value0=\"01020304\" value1=\"FF0000FF\" "
                        "value2=\"00FF0080\" value3=\"00000000\"/>"));
    // Reads the four attributes back, so the text form is checked in both directions.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(YColor::FromText(
                      style.GetAttribute(YString::Concat("value", YString::FromInteger(i)), "")),
                  colors[i]);
    }
}

using PresetAdding = PresetHome;

TEST_F(PresetAdding, ANewPresetGoesPackedToTheEndOfTheRoot)
{
    RecordingPresetGUI gui;
    // Each add uses up one name, in this order. Once both are gone the dialog counts as cancelled,
    // which the third add below relies on.
    gui.names = {"First", "Second"};
    SketchPresets presets("Sketch");
    presets.sketch.value = "a";
    EXPECT_TRUE(presets.manager.AddPresetFromMenu());
    YXMLItem saved;
    ParseInto(saved, ReadPresets("Sketch"));
    EXPECT_EQ(Ascii(saved.GetName()), "Sketchpresets") << "a new file is named after the kind";
    // Searching backwards from position 0 can match only at the start, so this tests how the file
    // begins.
    EXPECT_EQ(ReadPresets("Sketch").rfind(Declaration + "\n", 0), 0u);

    WritePresets("Sketch", PresetsDocument("<preset name=\"Old\"/><Directory Name=\"F\"/>"));
    presets.sketch.value = "b";
    EXPECT_TRUE(presets.manager.AddPresetFromMenu());
    ParseInto(saved, ReadPresets("Sketch"));
    // The old preset, the folder and the new preset: the addition follows the folder instead of
    // joining the presets before it.
    ASSERT_EQ(saved.GetSubItemCount(), 3);
    EXPECT_EQ(Ascii(saved.GetName()), "presets");
    const YXMLItem& added = *saved.GetSubItem(2);
    EXPECT_TRUE(YIsCompressedPreset(added));
    EXPECT_TRUE(YIsCompressedPreset(*saved.GetSubItem(0))) << "the old preset was packed too";
    EXPECT_EQ(PayloadOf(added), CompactOf("<preset name=\"Second\" value=\"b\"/>"));
    EXPECT_EQ(gui.asked, (std::vector<int32_t>{0, 0})) << "the name dialog offers Preset 1";

    // A cancelled name writes nothing; a file that cannot be read is not overwritten.
    const Stamp stamp = StampOf(FileOf("Sketch"));
    EXPECT_FALSE(presets.manager.AddPresetFromMenu());
    // The stamp holds inode and modification time, so even a rewrite with identical content would
    // be noticed.
    EXPECT_TRUE(StampOf(FileOf("Sketch")) == stamp);
    // With a name available again, the failure below cannot be put down to a cancelled dialog.
    gui.names = {"Third"};
    WritePresets("Sketch", "<presets><preset name=\"Cut\"");
    EXPECT_NE(MessageOf([&] { presets.manager.AddPresetFromMenu(); }), "no exception");
    EXPECT_EQ(ReadPresets("Sketch"), "<presets><preset name=\"Cut\"");
}

// Adding, replacing and merging each write the whole file: where the result would be larger
// than the reader takes, the file stays as it was, and the failure says why; that file would
// hide every preset of the kind when next read.
TEST_F(PresetAdding, NoChangeWritesAFileTooLargeToReadBack)
{
    RecordingPresetGUI gui;
    SketchPresets presets("Sketch");
    // Leaves 16 bytes of room, less than any of the three changes needs. The presets in it are
    // already marked as packed, so packing cannot shrink the file and make room.
    const std::string full =
        PresetsDocumentOfSize(YPresetFileMaxSize - 16, "<preset name=\"small\" compressed=\"1\">00</preset>");
    ASSERT_EQ(static_cast<int64_t>(full.size()), YPresetFileMaxSize - 16);
    folder.Write("offer.xml", PresetsDocument("<preset name=\"offered\" value=\"1\"/>"));
    const struct
    {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"add",
         [&]
         {
             // Set inside the action because each add consumes the name and the cases run twice.
             gui.names = {"added"};
             presets.manager.AddPresetFromMenu();
         }},
        {"replace",
         [&]
         {
             presets.manager.currentPresetIndex = 0;
             presets.manager.ReplaceCurrentPreset(nullptr);
         }},
        {"merge", [&] { YMergePresetFiles(PathOf("Sketch"), folder.YPath("offer.xml"), 1); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WritePresets("Sketch", full);
        EXPECT_EQ(MessageOf(c.change), "The change would make the presets file too large.");
        // Compared as a plain condition, so that a failure does not print two documents of nearly
        // the largest size.
        EXPECT_TRUE(ReadPresets("Sketch") == full);
    }
    // With room left, the same changes are written and read back.
    WritePresets("Sketch", PresetsDocumentOfSize(YPresetFileMaxSize - 4096,
                                                 "<preset name=\"small\" compressed=\"1\">00</preset>"));
    for (const auto& c : cases)
        c.change();
    // This time the changes build on each other in one file: "small" and the filler make 2, adding
    // makes 3, replacing leaves 3 and merging the offered preset makes 4.
    EXPECT_EQ(PresetCountOf(ReadPresets("Sketch")), 4);
    YXMLItem tree;
    EXPECT_TRUE(YReadPresetFile(PathOf("Sketch"), tree).IsRead());
}

TEST_F(PresetAdding, TwoInstancesAddingAtOnceKeepEveryPreset)
{
    constexpr int PerInstance = 50;
    auto add = [](int instance)
    {
        // Each thread has its own manager and object; what they share is the file, because both
        // managers carry the same name.
        SketchPresets presets("Shared");
        for (int i = 0; i < PerInstance; ++i)
        {
            // Gives the values 0 to 49 and 1000 to 1049, so no two presets are alike.
            presets.sketch.value = std::to_string(instance * 1000 + i);
            presets.manager.AddPresetFromMenu();
        }
    };
    RunAsTwoInstances(add);
    // Both threads have been joined by now. If one instance wrote back a file it had read before
    // the other's addition, that addition would be lost and the count would fall below 100.
    EXPECT_EQ(PresetCountOf(ReadPresets("Shared")), 2 * PerInstance);
}

} // namespace
