/*
 * Writes small presets documents into a test home, lets preset managers mix random settings from
 * them under a fixed random seed, and compares the return value, the number of draws taken and
 * what was loaded. The same files are offered to two kinds of manager: a sketch that records the
 * texts it is given, and a real signal generator whose Shape shows the result. The seed scope must
 * be open before the mix, since the draw counts are measured from that seed. Change events are
 * queued, so the tests process the pending events before they look at the listener.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "dsp/generator/YSignalGenerator.h"
#include "foundation/YEventProcessor.h"
#include "presets/model/YPresetManagerT.h"
#include "tests/foundation/YRandomStatesScope.h"
#include "tests/presets/model/YPresetTestSupport.h"

namespace
{

// Count preset elements in a row, each with the same attributes, which must start with a space of
// their own because they directly follow the element name.
std::string Presets(int count, const std::string& attributes = "")
{
    std::string presets;
    for (int i = 0; i < count; ++i)
        presets += "<preset" + attributes + "/>";
    return presets;
}

using RandomPresets = PresetHome;

// The return value counts the first preset as well, so it is one more than the number mixed into
// it.
TEST_F(RandomPresets, TheFolderSizeSetsHowManyPresetsAreMixedForEveryKind)
{
    struct Case
    {
        const char* folder;
        int count;
        int32_t mixedIn; // presets mixed into the first
    };
    // The single rows fit the cube root of the folder size, rounded up, less one, with 5 as the
    // top: 27 gives 3 - 1 = 2, 28 gives 4 - 1 = 3, and 400 stays at 5. The multi rows reach 8 by
    // 20 presets and stay there at 40.
    const Case cases[] = {
        {"Randomizer", 2, 1},        {"Randomizer", 8, 1},       {"Randomizer", 9, 2},
        {"Randomizer", 27, 2},       {"Randomizer", 28, 3},      {"Randomizer", 125, 4},
        {"Randomizer", 126, 5},      {"Randomizer", 400, 5},     {"Randomizer Multi", 3, 1},
        {"Randomizer Multi", 20, 8}, {"Randomizer Multi", 2, 1}, {"Randomizer Multi", 40, 8},
    };
    for (const Case& c : cases)
    {
        // The three presets in "Other" must not enter the count, or the rows at the edges, such as
        // 8 and 27, would give a higher number.
        const std::string file = PresetsDocument(
            "<Directory Name=\"" + std::string(c.folder) + "\">" + Presets(c.count) +
            "</Directory><Directory Name=\"Other\">" + Presets(3) + "</Directory>");
        WritePresets("Sketch", file);
        WritePresets("YSignalGenerator", file);
        const bool single = std::string(c.folder) == "Randomizer";
        {
            SketchPresets presets("Sketch");
            // The inner block closes this scope before the generator's part opens another one with
            // the same seed.
            YRandomStatesScope scope(7, 1);
            EXPECT_EQ(presets.manager.GenerateRandomSettingsUsingPresets(), c.mixedIn + 1)
                << c.folder << " " << c.count;
            // Empty presets take one draw to be picked and one for the text when mixed.
            EXPECT_EQ(DrawsSince(7), (single ? 1 : 0) + 1 + 2 * c.mixedIn)
                << c.folder << " " << c.count;
            // Presets without attributes add nothing to the mix, so the loaded text is the same
            // for every folder size and holds just the active preset mark.
            ASSERT_EQ(presets.sketch.loaded.size(), 1u);
            EXPECT_EQ(presets.sketch.loaded[0], LoadedText("<preset><ActivePreset Edit=\"1\"/>"
                                                           "</preset>"));
        }
        auto generator = std::make_unique<YSignalGenerator>();
        YRandomStatesScope scope(7, 1);
        EXPECT_EQ(generator->Presets.GenerateRandomSettingsUsingPresets(), c.mixedIn + 1)
            << c.folder << " " << c.count;
    }
}

// Each folder's presets carry its label in the attribute f, so the mixed text tells where its
// presets came from.
TEST_F(RandomPresets, TheRandomizerFoldersAreChosenAtTopLevelOnly)
{
    const std::string single =
        "<Directory Name=\"Randomizer\">" + Presets(2, " f=\"single\"") + "</Directory>";
    // The lower-case name shows that folder names are matched without regard to case.
    const std::string multi =
        "<Directory Name=\"randomizer multi\">" + Presets(2, " f=\"multi\"") + "</Directory>";
    const std::string plain = "<Directory Name=\"Plain\">" + Presets(2, " f=\"plain\"") +
                              "<Directory Name=\"Randomizer\">" + Presets(2, " f=\"deep\"") +
                              "</Directory></Directory>";
    struct Case
    {
        std::string content;
        bool choiceDrawn;
        const char* folder; // null: by the choice draw's bit, single on 0
    };
    // The choice draw is taken whenever a top-level single folder exists, even with no multi
    // folder beside it. With neither at top level the whole tree is the pool, nested presets
    // included. Of two folders that match the single name, the first in the document is used.
    const Case cases[] = {
        {multi + plain + single, true, nullptr},
        {plain + single, true, "single"},
        {multi + plain, false, "multi"},
        {plain, false, "plain,deep"},
        {"<Directory Name=\"RANDOMIZER\">" + Presets(2, " f=\"upper\"") + "</Directory>" + single,
         true, "upper"},
    };
    for (const Case& c : cases)
    {
        WritePresets("Sketch", PresetsDocument(c.content));
        for (uint32_t seed = 1; seed <= 8; ++seed)
        {
            SketchPresets presets("Sketch");
            YRandomStatesScope scope(seed, 1);
            ASSERT_GT(presets.manager.GenerateRandomSettingsUsingPresets(), 0) << c.content;
            std::string expected = c.folder != nullptr ? c.folder : "";
            // The choice is the first draw after the seed, so its lowest bit can be worked out
            // here without asking the manager.
            if (c.folder == nullptr)
                expected = (DrawAfter(seed, 1) & 1) == 0 ? "single" : "multi";
            // The first pick, then the second pick, the text and the attribute of the mix.
            const int draws = (c.choiceDrawn ? 1 : 0) + 4;
            EXPECT_EQ(DrawsSince(seed), draws) << c.content << " seed " << seed;
            ASSERT_EQ(presets.sketch.loaded.size(), 1u);
            const std::string loaded = presets.sketch.loaded[0];
            // Cuts the label out of the text: for f="multi" the start is the m, three characters
            // past the match, and the length runs to the closing quote.
            const size_t at = loaded.find("f=\"") + 3;
            const std::string folder = loaded.substr(at, loaded.find('"', at) - at);
            // The label is searched for within the expected text, so "plain,deep" accepts either
            // folder.
            EXPECT_NE(expected.find(folder), std::string::npos)
                << c.content << " seed " << seed << ": " << folder;
        }
    }
}

TEST_F(RandomPresets, FewerThanTwoCandidatesChangeNothingAndTheFileStaysAsItIs)
{
    struct Case
    {
        std::string content; // null: no file
        int draws;
    };
    // A chosen folder that holds too few presets is not replaced by others: neither the nine in
    // "Many" nor the five beside the empty multi folder are used. In the first row the choice has
    // already cost its one draw.
    const Case cases[] = {
        {"<Directory Name=\"Randomizer\"><preset v=\"1\"/></Directory><Directory Name=\"Many\">" +
             Presets(9) + "</Directory>",
         1},
        {"<Directory Name=\"Randomizer Multi\"/>" + Presets(5), 0},
        {"<preset v=\"1\"/>", 0},
        {"", 0},
    };
    for (const Case& c : cases)
    {
        WritePresets("Few", PresetsDocument(c.content));
        // Taken before the managers exist, so a rewrite at any later point would show as another
        // inode or modification time.
        const Stamp stamp = StampOf(FileOf("Few"));
        SketchPresets presets("Few");
        auto generator = std::make_unique<YSignalGenerator>();
        // Points the generator at the same file as the sketch.
        generator->Presets.name = "Few";
        const double shape = generator->Shape;
        YRandomStatesScope scope(3, 1);
        EXPECT_EQ(presets.manager.GenerateRandomSettingsUsingPresets(), 0) << c.content;
        EXPECT_EQ(DrawsSince(3), c.draws) << c.content;
        EXPECT_TRUE(presets.sketch.loaded.empty());
        EXPECT_EQ(generator->Presets.GenerateRandomSettingsUsingPresets(), 0) << c.content;
        EXPECT_EQ(generator->Shape, shape);
        EXPECT_TRUE(StampOf(FileOf("Few")) == stamp) << c.content;
    }
    // A file that does not exist gives 0 too, and the attempt must not create it.
    SketchPresets missing("Missing");
    EXPECT_EQ(missing.manager.GenerateRandomSettingsUsingPresets(), 0);
    EXPECT_FALSE(HasPresets("Missing"));
}

TEST_F(RandomPresets, MixedSettingsReachTheGeneratorAndAreToldOnlyWhenAccepted)
{
    WritePresets("YSignalGenerator",
                 PresetsDocument("<preset name=\"a\" Mode=\"Normal\" value=\"3\"/>"
                                 "<preset name=\"b\" Mode=\"Normal\" value=\"7\"/>"));
    ChangeListener listener;
    auto generator = std::make_unique<YSignalGenerator>();
    generator->Presets.changeEvent.AddHandler(&listener, &ChangeListener::OnChange);
    for (uint32_t seed = 1; seed <= 6; ++seed)
    {
        YRandomStatesScope scope(seed, 1);
        EXPECT_EQ(generator->Presets.GenerateRandomSettingsUsingPresets(), 2);
        // The mix takes a value whole from one of the two presets, so nothing between 3 and 7 may
        // appear.
        EXPECT_TRUE(generator->Shape == 3.0 || generator->Shape == 7.0) << generator->Shape;
    }
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    // Six accepted mixes give six calls, so queued changes are not merged into one.
    EXPECT_EQ(listener.calls, 6);
    // The pointer is converted to the YObject base before the comparison, because a base part can
    // have another address than the whole object.
    EXPECT_EQ(listener.sender,
              static_cast<YObject*>(static_cast<YPresetManagerBase*>(&generator->Presets)));
    generator->Presets.changeEvent.DisconnectTarget(&listener);

    // A kind whose loader refuses the mix tells nothing.
    WritePresets("Sketch", PresetsDocument(Presets(2)));
    SketchPresets presets("Sketch");
    // Two presets are enough for a mix, so the 0 below comes from the refusal and not from a lack
    // of candidates.
    presets.sketch.accept = false;
    presets.manager.changeEvent.AddHandler(&listener, &ChangeListener::OnChange);
    EXPECT_EQ(presets.manager.GenerateRandomSettingsUsingPresets(), 0);
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    EXPECT_EQ(listener.calls, 6);
    presets.manager.changeEvent.DisconnectTarget(&listener);
}

} // namespace
