/*
 * Exercises the preset file functions through a manager template and a temporary folder: building
 * a file path, reading, saving, merging and numbering presets. Tests that touch the disk use the
 * PresetFiles fixture, while the others parse small documents in memory. Expected results are
 * compact strings, either a comma-separated preset order or the text made by Outline, so one
 * comparison covers both structure and indices. Table-driven tests stream the input of a case into
 * the failure message, because their loops run many cases through the same line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <thread>

#include "presets/model/YPresetManagerT.h"
#include "tests/presets/model/YPresetTestSupport.h"

namespace
{

// An empty tag is enough here, since the template is only instantiated to reach its name and its
// current preset index.
struct Kind
{
};
using Manager = YPresetManagerT<Kind>;

using PresetFiles = PresetHome;

TEST_F(PresetFiles, ThePathNamesTheKindsFileInTheUserDataFolderAndNothingOutside)
{
    Manager manager;
    // The name goes straight in front of "presets.xml" with no separator, so "YSignalGenerator"
    // gives "YSignalGeneratorpresets.xml".
    manager.name = "YSignalGenerator";
    EXPECT_EQ(Text(YGetPresetFilePath(manager)),
              folder.Path("data/Korvanta/YSignalGeneratorpresets.xml"));

    // Names that would lead out of the folder, or are no file name at all.
    for (const char* name : {"../up", "a/b", "/abs", "back\\slash", "tab\tname"})
    {
        manager.name = YString::FromAnsi(name);
        // MessageOf gives "no exception" when the call returns normally, so any other text proves
        // that the name was refused.
        EXPECT_NE(MessageOf([&] { YGetPresetFilePath(manager); }), "no exception") << name;
    }
    // Asking for a path must leave the disk alone: even the accepted name, whose path lies under
    // data/Korvanta, creates no folder.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"home"}) << "nothing was made";
}

TEST_F(PresetFiles, AFileAtTheLegacyPlaceIsNeitherReadNorDeleted)
{
    // The same file name in the folder above the user data folder.
    const std::string legacy = PresetsDocument("<preset name=\"Old\"/>");
    folder.Write("data/Legacypresets.xml", legacy);
    Manager manager;
    manager.name = "Legacy";
    // The order matters: the first round runs with only the legacy file present, the second after
    // the current file has been written. A fallback to the legacy place would show up in the first
    // round as a successful read.
    for (bool current : {false, true})
    {
        if (current)
            WritePresets("Legacy", PresetsDocument("<preset name=\"New\"/>"));
        YXMLItem tree;
        const YPresetFileReading reading = YReadPresetFile(YGetPresetFilePath(manager), tree);
        EXPECT_EQ(reading.IsRead(), current);
        if (current)
        {
            EXPECT_EQ(PresetOrder(tree), "New");
        }
        // Checked in both rounds, so neither a failed nor a successful read may move, change or
        // remove the old file.
        EXPECT_EQ(folder.Read("data/Legacypresets.xml"), legacy);
    }
    EXPECT_EQ(ReadPresets("Legacy"), PresetsDocument("<preset name=\"New\"/>"));
}

// A save writes only what the reader takes back: a tree nested one level deeper than it reads
// is refused with the reason and the file stays; one level less is written and reads back.
TEST_F(PresetFiles, ASaveWritesNoTreeNestedTooDeeplyToReadBack)
{
    const std::string before = PresetsDocument("<preset name=\"kept\"/>");
    // The first value is the deepest tree that can still be read back, the second is one level too
    // deep.
    for (const int32_t levels : {YXMLItem::MaxReadDepth - 1, YXMLItem::MaxReadDepth})
    {
        SCOPED_TRACE(levels);
        // Each round starts from the same file, because the round that succeeds replaces its
        // content.
        WritePresets("Deep", before);
        YPresetFileChange change(PathOf("Deep"));
        YXMLItem tree;
        // The tree is read through the same change object that later saves it, so the edit starts
        // from the file's content and "kept" is already in the tree.
        ASSERT_TRUE(change.Read(tree).IsRead());
        // Folders down to that depth below the root, the deepest one made a preset.
        YXMLItem* item = &tree;
        // With levels at 3 this would build Directory, Directory, preset: the last folder made is
        // the one renamed below, so the preset itself sits exactly that many levels under the
        // root.
        for (int32_t level = 1; level <= levels; ++level)
        {
            item = item->AddSubItem("Directory");
            item->SetAttribute("Name", "F");
        }
        item->SetName("preset");
        // Folders carry "Name" and presets "name". The attribute has to be swapped along with the
        // element name, or the item would be a preset without its own name.
        item->RemoveAttribute("Name");
        item->SetAttribute("name", "deepest");
        if (levels == YXMLItem::MaxReadDepth)
        {
            EXPECT_EQ(MessageOf([&] { change.Save(tree, "presets"); }),
                      "The folders are nested too deeply for the presets file.");
            // The refused save must leave the old content whole, not truncated or half written.
            EXPECT_TRUE(ReadPresets("Deep") == before);
            continue;
        }
        change.Save(tree, "presets");
        YXMLItem read;
        ASSERT_TRUE(YReadPresetFile(PathOf("Deep"), read).IsRead());
        YList<YXMLItem*> presets;
        YCollectPresetItems(read, presets);
        // "kept" is a preset of the root and comes first, before anything found inside the
        // folders.
        EXPECT_EQ(AttributeList(presets, "name"), "kept,deepest");
    }
}

TEST_F(PresetFiles, ReadingTellsAMissingFileFromOneThatCannotBeRead)
{
    // An empty file counts as read and holds no presets, whereas a document cut off before its
    // closing tag is unreadable. Only the absence of the file gives Missing.
    struct Case
    {
        const char* content; // null: no file
        YPresetFileReading::Status status;
        const char* order;
    };
    const Case cases[] = {
        {nullptr, YPresetFileReading::Missing, ""},
        {"<presets><preset name=\"A\"/>", YPresetFileReading::Unreadable, ""}, // cut short
        {"not xml at all <", YPresetFileReading::Unreadable, ""},
        {"", YPresetFileReading::Read, ""},
        {"<presets>\n\t<preset name=\"A\"/>\n</presets>", YPresetFileReading::Read, "A"},
    };
    for (const Case& c : cases)
    {
        // All cases share one file name, so the file of the previous case has to go first. The
        // case with null content depends on this to find nothing.
        std::filesystem::remove(folder.Path(FileOf("Read")));
        if (c.content != nullptr)
            WritePresets("Read", c.content);
        YXMLItem tree;
        const YPresetFileReading reading = YReadPresetFile(PathOf("Read"), tree);
        EXPECT_EQ(reading.status, c.status) << (c.content ? c.content : "(none)");
        // A message is present exactly when the read did not succeed, which includes the missing
        // file.
        EXPECT_EQ(reading.message.IsEmpty(), c.status == YPresetFileReading::Read);
        if (reading.IsRead())
        {
            EXPECT_EQ(PresetOrder(tree), c.order);
        }
    }
    // A folder where the file should be is there but cannot be read.
    std::filesystem::remove(folder.Path(FileOf("Read")));
    // The file left by the last case must be gone by now, since a directory cannot be created
    // under a name that a regular file holds.
    std::filesystem::create_directories(folder.Path(FileOf("Read")));
    YXMLItem tree;
    EXPECT_EQ(YReadPresetFile(PathOf("Read"), tree).status, YPresetFileReading::Unreadable);
}

TEST(PresetOrder, AFoldersOwnPresetsComeBeforeThoseOfItsSubfolders)
{
    struct Case
    {
        const char* content;
        const char* order;
    };
    // The second case tells a depth-first walk from a level-by-level one: after A and B at the
    // root comes folder F with C, then its subfolder G with D, and only then F's sibling H with E.
    // Level by level, E would come before D.
    const Case cases[] = {
        {"<preset name=\"P1\"/><Directory Name=\"F\"><preset name=\"P2\"/>"
         "<Directory Name=\"G\"><preset name=\"P3\"/></Directory></Directory>"
         "<preset name=\"P4\"/>",
         "P1,P4,P2,P3"},
        {"<preset name=\"A\"/><preset name=\"B\"/><Directory Name=\"F\"><preset name=\"C\"/>"
         "<Directory Name=\"G\"><preset name=\"D\"/></Directory></Directory>"
         "<Directory Name=\"H\"><preset name=\"E\"/></Directory>",
         "A,B,C,D,E"},
        // Element names match in any case; other elements and their presets do not count.
        {"<PRESET name=\"A\"/><other><preset name=\"X\"/></other><directory Name=\"d\">"
         "<Preset name=\"B\"/></directory>",
         "A,B"},
        {"<Directory Name=\"Only\"/><unknown/>", ""},
    };
    for (const Case& c : cases)
    {
        YXMLItem tree;
        ParseInto(tree, PresetsDocument(c.content));
        EXPECT_EQ(PresetOrder(tree), c.order) << c.content;
    }
}

// A compact text of the folder: presets as name[index], folders as Name{...}.
std::string Outline(const YXMLItem& folder)
{
    // Items appear in document order, unlike in PresetOrder, so the text also shows where a merge
    // placed new items.
    std::string out;
    for (const YXMLItem* item : folder.GetSubItems())
    {
        if (!out.empty())
            out += " ";
        // Whatever is not a folder is written as a preset, without a look at its element name. A
        // missing name shows as "?".
        if (YIsPresetElement(*item, "Directory"))
        {
            out += Utf8(item->GetAttribute("Name", "?")) + "{" + Outline(*item) + "}";
            continue;
        }
        out += Utf8(item->GetAttribute("name", "?"));
        // The brackets appear only when an index is stored, so an expected "bass" without brackets
        // also states that the merge gave the existing preset no index.
        if (!item->GetAttribute("ExchangeIndex", "").IsEmpty())
            out += "[" + Utf8(item->GetAttribute("ExchangeIndex", "")) + "]";
    }
    return out;
}

TEST(PresetMerge, NewPresetsAndFoldersArriveWithTheExchangeIndex)
{
    struct Case
    {
        const char* target;
        const char* source;
        // Counts presets only; a new folder adds nothing by itself.
        int32_t added;
        const char* merged;
    };
    const Case cases[] = {
        // Names match with A to Z folded; accents count.
        {"<preset name=\"bass\"/>", "<preset name=\"Bass\"/><preset name=\"B\u00e4ss\"/>", 1,
         "bass B\u00e4ss[4]"},
        // Two new presets of one name are both added; a source index is replaced.
        {"<preset name=\"Keep\"/>",
         "<preset name=\"Twin\" ExchangeIndex=\"1\"/><preset name=\"twin\"/>"
         "<preset name=\"keep\"/>",
         2, "Keep Twin[4] twin[4]"},
        // A new folder counts every preset inside, at any depth.
        {"<Directory Name=\"A\"/>",
         "<Directory Name=\"New\"><preset name=\"p\"/><Directory Name=\"Sub\">"
         "<preset name=\"q\" ExchangeIndex=\"9\"/><Directory Name=\"Deep\"><preset name=\"r\"/>"
         "</Directory></Directory></Directory>",
         3, "A{} New{p[4] Sub{q[4] Deep{r[4]}}}"},
        // Same-named folders merge, into the first of the target's folders of that name.
        {"<Directory Name=\"Pads\"><preset name=\"a\"/></Directory><Directory Name=\"PADS\"/>",
         "<Directory Name=\"pads\"><preset name=\"A\"/><preset name=\"b\"/></Directory>", 1,
         "Pads{a b[4]} PADS{}"},
        // Two new folders of one name are both appended.
        {"",
         "<Directory Name=\"N\"><preset name=\"x\"/></Directory><Directory Name=\"n\">"
         "<preset name=\"y\"/></Directory>",
         2, "N{x[4]} n{y[4]}"},
        {"<preset name=\"a\"/>", "<preset name=\"A\"/>", 0, "a"},
    };
    for (const Case& c : cases)
    {
        YXMLItem target;
        YXMLItem source;
        ParseInto(target, PresetsDocument(c.target));
        ParseInto(source, PresetsDocument(c.source));
        // The target is changed in place and the return value is the number of presets added. In
        // the first case "Bass" matches "bass" and is skipped, so only the accented name arrives,
        // with the index 4 passed here.
        EXPECT_EQ(YMergePresetTrees(target, source, 4), c.added) << c.source;
        EXPECT_EQ(Outline(target), c.merged) << c.source;
    }
}

TEST(PresetMerge, APresetWithoutNameOrAFolderWithoutNameFails)
{
    // Each pair is target, then source. The nameless element is in the target in the first and
    // third pair and in the source in the others, so both trees are checked, even when the other
    // side is empty.
    const char* const pairs[][2] = {
        {"<preset/>", "<preset name=\"a\"/>"},
        {"", "<preset name=\"a\"/><preset/>"},
        {"<Directory/>", "<Directory Name=\"a\"/>"},
        {"", "<Directory><preset name=\"a\"/></Directory>"},
    };
    for (const auto& pair : pairs)
    {
        YXMLItem target;
        YXMLItem source;
        ParseInto(target, PresetsDocument(pair[0]));
        ParseInto(source, PresetsDocument(pair[1]));
        const std::string message = MessageOf([&] { YMergePresetTrees(target, source, 1); });
        EXPECT_NE(message.find("Could not find required attribute"), std::string::npos)
            << pair[0] << " / " << pair[1] << ": " << message;
    }
}

TEST(PresetMerge, TheExchangeIndexIsSetOnlyWhereMissingUnlessOverwritten)
{
    for (bool overwrite : {false, true})
    {
        YXMLItem tree;
        ParseInto(tree,
                  PresetsDocument("<preset name=\"a\" ExchangeIndex=\"2\"/><preset name=\"b\"/>"
                                  "<Directory Name=\"F\"><preset name=\"c\"/></Directory>"));
        // The result counts the presets that were set. Without overwriting, "a" keeps its 2 and
        // only "b" and the nested "c" change, giving 2; with overwriting all three change.
        EXPECT_EQ(YSetPresetExchangeIndex(tree, overwrite, "0"), overwrite ? 3 : 2);
        EXPECT_EQ(Outline(tree), overwrite ? "a[0] b[0] F{c[0]}" : "a[2] b[0] F{c[0]}");
    }
}

TEST_F(PresetFiles, MergingFilesSavesOnlyWhenPresetsWereAdded)
{
    const std::string target = PresetsDocument("<preset name=\"a\"/>");
    WritePresets("Target", target);
    folder.Write("source.xml", PresetsDocument("<preset name=\"A\"/>"));
    // Equal content alone could not show that no write took place, so the file's stamp is taken
    // before the merge and compared afterwards.
    const Stamp before = StampOf(FileOf("Target"));
    EXPECT_EQ(YMergePresetFiles(PathOf("Target"), folder.YPath("source.xml"), 3), 0);
    EXPECT_EQ(ReadPresets("Target"), target);
    EXPECT_TRUE(StampOf(FileOf("Target")) == before) << "the file was rewritten";

    folder.Write("source.xml", PresetsDocument("<preset name=\"b\" x=\"&amp;\"/>"));
    EXPECT_EQ(YMergePresetFiles(PathOf("Target"), folder.YPath("source.xml"), 3), 1);
    YXMLItem saved;
    ParseInto(saved, ReadPresets("Target"));
    EXPECT_EQ(Outline(saved), "a b[3]");
    // The source holds the escaped form. Getting a plain ampersand back shows that the value was
    // unescaped on reading and escaped again on saving. Item 1 is "b", appended after "a".
    EXPECT_EQ(Ascii(saved.GetSubItem(1)->GetAttribute("x", "")), "&");
    // A search with rfind from position 0 can match only at the start, so this checks that the
    // saved file begins with the declaration.
    EXPECT_EQ(ReadPresets("Target").rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);

    // A file that cannot be read fails the merge and stays as it is.
    for (const char* missing : {"nothing.xml", "data/Korvanta/Nonepresets.xml"})
    {
        // The first round merges a missing source into an existing target; in the second the
        // target has no file.
        const bool sourceMissing = std::string(missing) == "nothing.xml";
        EXPECT_NE(MessageOf(
                      [&]
                      {
                          YMergePresetFiles(sourceMissing ? PathOf("Target") : PathOf("None"),
                                            folder.YPath(missing), 1);
                      }),
                  "no exception")
            << missing;
    }
    // A failed merge must not create the target either.
    EXPECT_FALSE(HasPresets("None"));
}

TEST_F(PresetFiles, ConcurrentMergesIntoOneFileKeepEveryPreset)
{
    // The file has to exist before the merges start, because merging into a missing target fails.
    WritePresets("Shared", PresetsDocument(""));
    constexpr int PerThread = 25;
    for (int t = 0; t < 2; ++t)
    {
        for (int i = 0; i < PerThread; ++i)
        {
            // Every source holds one preset with a unique name such as "t0_7", so no merge can
            // skip its preset as already present and the final count is exact.
            folder.Write("s" + std::to_string(t) + "_" + std::to_string(i) + ".xml",
                         PresetsDocument("<preset name=\"t" + std::to_string(t) + "_" +
                                         std::to_string(i) + "\"/>"));
        }
    }
    // One merge per source file makes each thread go through many separate rounds of reading,
    // changing and saving, which gives the two many chances to overlap.
    auto merge = [&](int t)
    {
        for (int i = 0; i < PerThread; ++i)
        {
            YMergePresetFiles(
                PathOf("Shared"),
                folder.YPath("s" + std::to_string(t) + "_" + std::to_string(i) + ".xml"), 1);
        }
    };
    RunAsTwoInstances(merge);
    // If one merge saved a tree it had read before the other's save, that other preset would be
    // lost and the count would fall below 50.
    EXPECT_EQ(PresetCountOf(ReadPresets("Shared")), 2 * PerThread);
}

TEST(PresetNumbers, OnlyPlainDecimalsWithinThe32BitRangeCount)
{
    struct Case
    {
        const char* text;
        bool valid;
        int32_t value;
    };
    const Case cases[] = {
        {"7", true, 7},
        {"-5", true, -5},
        {"0", true, 0},
        {"-0", true, 0},
        {"2147483647", true, std::numeric_limits<int32_t>::max()},
        {"-2147483648", true, std::numeric_limits<int32_t>::min()},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {" 7", false, 0},
        {"7 ", false, 0},
        {"5x", false, 0},
        {"1e3", false, 0},
        {"+3", false, 0},
        {"0x10", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"--1", false, 0},
    };
    for (const Case& c : cases)
    {
        // The 99 is a marker: a refused text must leave the caller's variable untouched, so it has
        // to be still there afterwards.
        int32_t value = 99;
        EXPECT_EQ(YParsePresetNumber(YString::FromAnsi(c.text), value), c.valid) << c.text;
        EXPECT_EQ(value, c.valid ? c.value : 99) << c.text;
        YXMLItem item("preset");
        item.SetAttribute("ExchangeIndex", YString::FromAnsi(c.text));
        // The attribute reader follows the same rules but returns the given fallback, here -1,
        // when the text is no valid number.
        EXPECT_EQ(YReadPresetNumber(item, "ExchangeIndex", -1), c.valid ? c.value : -1) << c.text;
    }
    // The next index is one higher, so -1 leads to 0. At the largest value it stays where it is,
    // since adding one would overflow.
    EXPECT_EQ(YNextPresetExchangeIndex(9), 10);
    EXPECT_EQ(YNextPresetExchangeIndex(-1), 0);
    EXPECT_EQ(YNextPresetExchangeIndex(std::numeric_limits<int32_t>::max()),
              std::numeric_limits<int32_t>::max());
}

TEST(PresetNumbers, AStoredPositionThatIsNoNumberKeepsTheIndex)
{
    // Only the whole text counts: "12abc" is not cut down to 12, the leading blank is not skipped,
    // and the last value does not fit into 32 bits.
    for (const char* text : {"12", "12abc", " 12", "99999999999"})
    {
        Manager manager;
        // A starting index that none of the texts contain tells a kept value from one that was
        // read or reset to 0.
        manager.currentPresetIndex = 3;
        YXMLItem item("settings");
        item.SetAttribute("CurrentPresetIndex", YString::FromAnsi(text));
        manager.SerializeCurrentPresetIndex(YXMLArchive{0, &item});
        EXPECT_EQ(manager.currentPresetIndex, std::string(text) == "12" ? 12 : 3) << text;
    }
}

} // namespace
