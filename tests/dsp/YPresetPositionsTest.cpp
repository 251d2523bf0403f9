/*
 * Pins down how a preset manager turns its stored index into a position in a preset file. The
 * position tests write a small file, build a SketchPresets on it, call the manager, and compare
 * its index and the texts the sketch recorded as loaded. Stepping wraps around the file, while
 * loading by index and replacing refuse a position the file does not have, and a call that fails
 * leaves the index as it was. The last tests cover the GUI parts, first without a preset GUI and
 * then with a RecordingPresetGUI created ahead of the manager.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "dsp/YPresetManagerT.h"
#include "tests/dsp/YPresetTestSupport.h"
#include "tests/dsp/YRandomStatesScope.h"

namespace
{

constexpr int32_t Largest = std::numeric_limits<int32_t>::max();
constexpr int32_t Smallest = std::numeric_limits<int32_t>::min();

using PresetPositions = PresetHome;

TEST_F(PresetPositions, SteppingWrapsAroundTheFilesPresetsFromAnyStoredIndex)
{
    struct Case
    {
        int32_t stored;
        int32_t offset;
        int32_t count;
        int32_t position;
    };
    // The position is stored + offset modulo count, brought into 0 to count - 1: 9 + 1 = 10 gives
    // 2 of 4, and -1 - 1 = -2 gives 3 of 5. The rows with Largest and Smallest need a sum that
    // does not overflow 32 bits.
    const Case cases[] = {
        {0, +1, 4, 1},
        {0, -1, 4, 3},
        {9, +1, 4, 2}, // an index left from a longer file
        {9, -1, 4, 0},
        {-1, +1, 5, 0}, // the preset window lost track of its preset
        {-1, -1, 5, 3},
        {-1, -1, 2, 0},
        {0, +1, 1, 0},
        {0, -1, 1, 0},
        {Largest, +1, 3, 2},
        {Smallest, -1, 3, 0},
        {-1, -1, 30000000, 29999998}, // count x 100 beyond the 32-bit range
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(YStepPresetPosition(c.stored, c.offset, c.count), c.position)
            << c.stored << " " << c.offset << " " << c.count;
        // The row with 30000000 presets checks the arithmetic alone; writing such a file would be
        // far too slow.
        if (c.count > 10)
            continue;
        WritePresets("Step", PresetsDocument(NumberedPresets(c.count)));
        SketchPresets presets("Step");
        presets.manager.currentPresetIndex = c.stored;
        EXPECT_TRUE(presets.manager.StepPreset(nullptr, c.offset));
        EXPECT_EQ(presets.manager.currentPresetIndex, c.position);
        EXPECT_EQ(presets.sketch.loaded,
                  std::vector<std::string>{
                      LoadedText("<preset name=\"p" + std::to_string(c.position) + "\"/>")})
            << c.stored << " " << c.offset << " " << c.count;
    }
}

TEST_F(PresetPositions, PositionsCountEveryPresetInPresetOrder)
{
    // The expected order is P1, P4, P2, P3: a directory's own presets come before those of its
    // subdirectories, so this is not the order of the text. A new manager starts at index 0, hence
    // two steps forward load P4 and P2, and one step back wraps to P3.
    WritePresets("Order", PresetsDocument("<preset name=\"P1\"/><Directory Name=\"F\">"
                                          "<preset name=\"P2\"/><Directory Name=\"G\">"
                                          "<preset name=\"P3\"/></Directory></Directory>"
                                          "<preset name=\"P4\"/>"));
    SketchPresets presets("Order");
    EXPECT_EQ(presets.manager.GetPresetCount(), 4);
    EXPECT_TRUE(presets.manager.StepPreset(nullptr, +1));
    EXPECT_TRUE(presets.manager.StepPreset(nullptr, +1));
    SketchPresets previous("Order");
    EXPECT_TRUE(previous.manager.StepPreset(nullptr, -1));
    EXPECT_EQ(presets.sketch.loaded,
              (std::vector<std::string>{LoadedText("<preset name=\"P4\"/>"),
                                        LoadedText("<preset name=\"P2\"/>")}));
    EXPECT_EQ(previous.sketch.loaded,
              std::vector<std::string>{LoadedText("<preset name=\"P3\"/>")});

    struct Case
    {
        int32_t index;
        bool loads;
    };
    // Loading by index does not wrap: with four presets, -1 and 4 are refused. The index starts at
    // 7, which is none of the tried values, so a refused load that still stored its index would
    // show.
    for (const Case& c : {Case{-1, false}, Case{0, true}, Case{3, true}, Case{4, false}})
    {
        SketchPresets byIndex("Order");
        byIndex.manager.currentPresetIndex = 7;
        EXPECT_EQ(byIndex.manager.LoadPresetByIndex(nullptr, c.index), c.loads) << c.index;
        EXPECT_EQ(byIndex.manager.currentPresetIndex, c.loads ? c.index : 7) << c.index;
        EXPECT_EQ(byIndex.sketch.loaded.size(), c.loads ? 1u : 0u) << c.index;
    }
}

TEST_F(PresetPositions, AFileWithoutPresetsChangesNothingAndDrawsNothing)
{
    // In turn: no file at all, an empty file, a root without presets, a preset inside an element
    // that is not a directory, and text that breaks off inside a tag.
    const char* const contents[] = {nullptr, "", "<presets/>",
                                    "<presets><Directory Name=\"F\"/><x><preset/></x></presets>",
                                    "<presets><preset name="};
    for (const char* content : contents)
    {
        // Clears what the previous row wrote, so that the null row really runs without a file.
        std::filesystem::remove(folder.Path(FileOf("None")));
        if (content != nullptr)
            WritePresets("None", content);
        SketchPresets presets("None");
        presets.manager.currentPresetIndex = 2;
        // The state must still be 77 at the end, which shows that a random load finding no presets
        // uses up no draw and leaves later random results unchanged.
        YRandomStatesScope scope(77, 1);
        EXPECT_FALSE(presets.manager.StepPreset(nullptr, +1));
        EXPECT_FALSE(presets.manager.StepPreset(nullptr, -1));
        EXPECT_FALSE(presets.manager.LoadRandomPreset(nullptr));
        EXPECT_FALSE(presets.manager.LoadPresetByIndex(nullptr, 0));
        EXPECT_FALSE(presets.manager.ReplaceCurrentPreset(nullptr));
        EXPECT_EQ(presets.manager.GetPresetCount(), 0);
        EXPECT_EQ(presets.manager.currentPresetIndex, 2);
        EXPECT_EQ(YProcessRandomStates::State(), 77u);
        EXPECT_TRUE(presets.sketch.loaded.empty());
        // True for the empty and the broken file as well, although their preset count is 0.
        EXPECT_EQ(HasPresets("None"), content != nullptr);
    }
}

TEST_F(PresetPositions, ARandomPresetIsTheNextDrawModuloTheCount)
{
    WritePresets("Random", PresetsDocument(NumberedPresets(5)));
    for (uint32_t seed : {1u, 2u, 1000u, 0xDEADBEEFu, 0xFFFFFFFFu})
    {
        SketchPresets presets("Random");
        YRandomStatesScope scope(seed, 1);
        // The expected position is worked out apart from the manager: a draw of 13 would pick
        // position 3 of 5. Exactly one draw may be used, or the sequence would shift for whatever
        // draws next.
        const int32_t expected = static_cast<int32_t>(DrawAfter(seed, 1) % 5);
        EXPECT_TRUE(presets.manager.LoadRandomPreset(nullptr));
        EXPECT_EQ(presets.manager.currentPresetIndex, expected) << seed;
        EXPECT_EQ(DrawsSince(seed), 1);
        EXPECT_EQ(presets.sketch.loaded,
                  std::vector<std::string>{
                      LoadedText("<preset name=\"p" + std::to_string(expected) + "\"/>")});
    }
}

TEST_F(PresetPositions, TheIndexMovesEvenWhenTheObjectRefusesThePreset)
{
    WritePresets("Refused", PresetsDocument(NumberedPresets(3)));
    SketchPresets presets("Refused");
    presets.sketch.accept = false;
    // True means that a preset was found and handed over, not that the object took it.
    EXPECT_TRUE(presets.manager.StepPreset(nullptr, +1));
    EXPECT_EQ(presets.manager.currentPresetIndex, 1);
    EXPECT_TRUE(presets.manager.LoadPresetByIndex(nullptr, 2));
    EXPECT_EQ(presets.manager.currentPresetIndex, 2);

    // A preset that cannot be decoded fails the step, and the index stays.
    WritePresets("Refused", PresetsDocument("<preset name=\"a\"/><preset compressed=\"1\" "
                                            "name=\"b\">ZZ</preset>"));
    // The same manager goes on after the file was rewritten, so the step has to see the new text.
    // It aims at position 1, whose content cannot be decoded, and the index may be stored only
    // once decoding has succeeded.
    presets.manager.currentPresetIndex = 0;
    EXPECT_NE(MessageOf([&] { presets.manager.StepPreset(nullptr, +1); }), "no exception");
    EXPECT_EQ(presets.manager.currentPresetIndex, 0);
}

TEST_F(PresetPositions, ReplacingTheCurrentPresetKeepsItsNameAndExchangeIndex)
{
    RecordingPresetGUI gui;
    SketchPresets presets("Replace");
    presets.sketch.value = "old";
    YXMLItem tree("presets");
    tree.AddSubItem("preset")->SetAttribute("name", "p0");
    YXMLItem* current = tree.AddSubItem("preset");
    current->SetAttribute("name", "Mine");
    // The replacement has to drop this child; only the name and the exchange index carry over from
    // the old preset.
    current->AddSubItem("stale");
    ASSERT_EQ(YCompressPresets(tree), 2);
    // Set after compression, so the mark sits on the outer element and not in the packed content.
    // The expected text below shows that it is still found there after the replacement.
    current->SetAttribute("ExchangeIndex", "3"); // as the exchange marks sent presets
    std::filesystem::create_directories(folder.Path("data/Korvanta"));
    tree.SaveToFile(PathOf("Replace"), false, "utf-8");

    presets.manager.currentPresetIndex = 1;
    presets.sketch.value = "new";
    EXPECT_TRUE(presets.manager.ReplaceCurrentPreset(nullptr));
    EXPECT_TRUE(gui.asked.empty()) << "no name is asked";
    YXMLItem saved;
    ParseInto(saved, ReadPresets("Replace"));
    YList<YXMLItem*> list;
    YCollectPresetItems(saved, list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_TRUE(YIsCompressedPreset(*list[1]));
    YXMLItem content;
    YGetPresetContent(*list[1], content);
    EXPECT_EQ(Written(content, true),
              LoadedText("<preset ExchangeIndex=\"3\" name=\"Mine\" value=\"new\"/>"));

    // A position the file does not have leaves it byte for byte, not even rewritten.
    const std::string before = ReadPresets("Replace");
    const Stamp stamp = StampOf(FileOf("Replace"));
    // With two presets, 2 is one past the end. Replacing does not wrap as stepping does, since
    // that would overwrite a preset the user did not choose.
    for (int32_t index : {-1, 2, Largest})
    {
        presets.manager.currentPresetIndex = index;
        EXPECT_FALSE(presets.manager.ReplaceCurrentPreset(nullptr)) << index;
    }
    EXPECT_EQ(ReadPresets("Replace"), before);
    EXPECT_TRUE(StampOf(FileOf("Replace")) == stamp);
}

// A window or button whose deletion is counted.
struct CountedObject : YObject
{
    // Keeps a reference to the caller's counter, so the counter must be declared before, and
    // outlive, each object that counts into it.
    explicit CountedObject(int& deletions) : deletions(deletions) {}
    ~CountedObject() override { ++deletions; }
    int& deletions;
};

TEST_F(PresetPositions, WithoutThePresetGUITheGUIPartsDoNothing)
{
    SketchPresets presets("Gui");
    YObject parent;
    EXPECT_EQ(presets.manager.CreatePresetBar(&parent, true, false), nullptr);
    EXPECT_EQ(presets.manager.CreateRandomButton(&parent), nullptr);
    bool opened = false;
    // With no menu to show, the callback runs before the call returns, so the editor stays
    // reachable.
    presets.manager.ShowPresetMenu(&parent, "edit", "close", [&] { opened = true; });
    EXPECT_TRUE(opened) << "the editor opens at once";
    EXPECT_TRUE(presets.manager.OpenPresetWindow(&parent));
    EXPECT_EQ(presets.manager.presetButton, nullptr);
    EXPECT_EQ(presets.manager.presetWindow, nullptr);
}

TEST_F(PresetPositions, ThePresetGUIGetsTheKindsOperationsAndTheManagerKeepsItsWindow)
{
    RecordingPresetGUI gui;
    int deletions = 0;
    {
        SketchPresets presets("Gui");
        YObject parent;
        EXPECT_EQ(presets.manager.CreatePresetBar(&parent, true, false), &parent);
        EXPECT_EQ(presets.manager.presetButton, &parent);
        ASSERT_EQ(gui.lastManager, static_cast<YPresetManagerBase*>(&presets.manager));
        // The GUI works through this table of functions on the base class and needs no knowledge
        // of the concrete manager type.
        const YPresetKindFunctions& kind = *gui.lastKind;
        EXPECT_EQ(kind.makeRow, nullptr) << "rows show the preset's name";

        WritePresets("Gui", PresetsDocument(NumberedPresets(3)));
        EXPECT_TRUE(kind.stepPreset(*gui.lastManager, nullptr, -1));
        EXPECT_EQ(kind.currentPresetIndex(*gui.lastManager), 2);
        // The function returns a reference, so the GUI writes straight into the manager's own
        // index.
        kind.currentPresetIndex(*gui.lastManager) = 0;
        EXPECT_EQ(presets.manager.currentPresetIndex, 0);
        YXMLItem preset("preset");
        EXPECT_TRUE(kind.storePreset(*gui.lastManager, preset, 0, nullptr, true));
        EXPECT_EQ(Ascii(preset.GetAttribute("value", "")), "1");
        EXPECT_TRUE(kind.loadPreset(*gui.lastManager, preset, nullptr));
        EXPECT_EQ(presets.sketch.loaded.back(), LoadedText("<preset value=\"1\"/>"));

        // Each opening makes a fresh window; an owned one is deleted when the next comes.
        gui.nextWindow = new CountedObject(deletions);
        EXPECT_TRUE(presets.manager.OpenPresetWindow(&parent));
        CountedObject* first = static_cast<CountedObject*>(gui.nextWindow);
        EXPECT_EQ(presets.manager.presetWindow, first);
        gui.nextWindow = new CountedObject(deletions);
        presets.manager.OpenPresetWindow(&parent);
        // The second opening deleted the first window, so the pointer first must not be used from
        // here on. The second window lives until the manager is destroyed at the end of this
        // block.
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(gui.calls,
                  (std::vector<std::string>{"bar arrows", "window", "show", "window", "show"}));
    }
    EXPECT_EQ(deletions, 2) << "the manager deletes the window it owns";

    // A manager that does not own its window leaves it to its owner.
    SketchPresets presets("Gui");
    presets.manager.ownsPresetWindow = false;
    // Lives on the stack, so a delete by the manager would be an error and not just a wrong count.
    CountedObject kept(deletions);
    gui.nextWindow = &kept;
    presets.manager.OpenPresetWindow(nullptr);
    // The next opening gets no window, yet the manager has to let go of the old one without
    // deleting it. The count is read before kept itself goes out of scope, which would raise it to
    // 3.
    gui.nextWindow = nullptr;
    presets.manager.OpenPresetWindow(nullptr);
    EXPECT_EQ(deletions, 2);
}

} // namespace
