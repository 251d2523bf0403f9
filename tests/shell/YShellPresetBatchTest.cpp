// The batch over the stored presets: each loaded, measured while audio plays and saved with
// its corrected output gain.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dsp/YPresetManagerT.h"
#include "gui/controls/YButton.h"
#include "platform/YWinConstants.h"
#include "tests/services/TestDocuments.h"
#include "tests/shell/ShellEditorTestSupport.h"

namespace
{

const double Halving = 20.0 * std::log10(2.0);

// A preset as the file holds it: its name, output gain in dB and its other parameter.
struct Stored
{
    std::string name;
    double gain;
    double other;
    bool operator==(const Stored&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stored& stored)
{
    return out << stored.name << " " << stored.gain << " " << stored.other;
}

class PresetBatchTest : public ShellEditorTest
{
protected:
    PresetBatchTest() : ShellEditorTest(&AdapterTestEffectInterface)
    {
        Prepare(*shell);
        Open();
    }

    static void Prepare(YKorvantaAudioEffectPlugin& plugin)
    {
        plugin.presetManager.name = "Vellumbra";
        plugin.presetManager.presetObject = &plugin;
    }
    std::string Path() const { return Ascii(YGetPresetFilePath(shell->presetManager)); }
    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The presets "P0", "P1", ... with their other parameter 0.1, 0.2, ..., the last one in
    // a folder.
    void WritePresets(int32_t count)
    {
        YXMLItem root("Vellumbrapresets");
        YXMLItem* folder = nullptr;
        for (int32_t i = 0; i < count; ++i)
        {
            shell->SetParameter(1, 0.1 * (i + 1), false);
            YXMLItem* parent = &root;
            if (i == count - 1 && count > 1)
            {
                folder = root.AddSubItem("Directory");
                folder->SetAttribute("Name", "F");
                parent = folder;
            }
            YXMLItem* preset = parent->AddSubItem("preset");
            ASSERT_TRUE(shell->SavePreset(*preset, i, nullptr, true));
            preset->SetAttribute("name", YString::FromAnsi(("P" + std::to_string(i)).c_str()));
        }
        root.SaveToFile(YGetPresetFilePath(shell->presetManager), false, "utf-8");
        shell->SetParameter(1, 0.0, false);
    }
    // Every preset of the file as another instance loads it.
    std::vector<Stored> ReadPresets()
    {
        const YSize size{560, 560};
        YKorvantaAudioEffectPlugin reader;
        reader.Initialize("Vellumbra", "Korvanta", &AdapterTestEffectInterface, &size);
        Prepare(reader);
        std::vector<Stored> stored;
        for (int32_t i = 0; i < reader.presetManager.GetPresetCount(); ++i)
        {
            EXPECT_TRUE(reader.presetManager.LoadPresetByIndex(nullptr, i));
            const YPluginParameterRecord* records = reader.effect->parameters.records;
            stored.push_back({"P" + std::to_string(i),
                              std::round(records[0].floating.value * 100) / 100,
                              std::round(reader.GetParameter(1) * 1000) / 1000});
        }
        return stored;
    }
    static std::vector<Stored> Expected(std::vector<double> gains)
    {
        std::vector<Stored> expected;
        for (size_t i = 0; i < gains.size(); ++i)
            expected.push_back({"P" + std::to_string(i), std::round(gains[i] * 100) / 100,
                                std::round(0.1 * (i + 1) * 1000) / 1000});
        return expected;
    }
    // Another instance's change of the file: a preset added at the front, or all but the
    // first removed.
    void RewritePresets(bool insertFirst)
    {
        const YString path = YGetPresetFilePath(shell->presetManager);
        YXMLItem tree;
        tree.LoadFromFile(path);
        YXMLItem fresh("Vellumbrapresets");
        if (insertFirst)
            fresh.AddSubItem("preset")->SetAttribute("name", "New");
        for (int32_t i = 0; i < (insertFirst ? tree.GetSubItemCount() : 1); ++i)
            fresh.AddSubItem("preset")->Assign(*tree.GetSubItem(i));
        fresh.SaveToFile(path, false, "utf-8");
    }
    // Set clicked with the keys held.
    void ClickSet(std::initializer_list<uint32_t> keys)
    {
        for (uint32_t key : keys)
            backend->SetKeyState(key, true);
        ClickOn(*Bar("SetAGC"));
        for (uint32_t key : keys)
            backend->SetKeyState(key, false);
    }
    void ClickBatch() { ClickSet({ywin::VK_CONTROL, ywin::VK_SHIFT, ywin::VK_MENU}); }
};

TEST_F(PresetBatchTest, CtrlAndShiftAloneRunTheSetCommand)
{
    WritePresets(3);
    const std::string before = Contents(Path());
    FeedAtEachStep();
    ClickSet({ywin::VK_CONTROL, ywin::VK_SHIFT});
    EXPECT_EQ(waits, 40);
    EXPECT_EQ(Contents(Path()), before);
    EXPECT_FALSE(shell->automaticGain);
}

TEST_F(PresetBatchTest, EveryPresetIsMeasuredCorrectedAndSavedInOrder)
{
    WritePresets(3);
    const std::string before = Contents(Path());
    FeedAtEachStep();
    const uint32_t start = backend->GetTickCount();
    ClickBatch();
    EXPECT_EQ(waits, 150) << "5 s a preset";
    EXPECT_GE(backend->GetTickCount() - start, 15000u);
    EXPECT_EQ(ReadPresets(), Expected({Halving, Halving, Halving}));
    EXPECT_EQ(shell->presetManager.currentPresetIndex, 2);
    EXPECT_NEAR(shell->GetParameter(1), 0.3, 1e-6) << "the last preset stays loaded";
    EXPECT_TRUE(shell->automaticGain) << "the measurement stays on";
    EXPECT_EQ(Contents(Path() + ".before-processing"), before) << "the file before the batch";
    EXPECT_FALSE(HasProgressWindow());
    EXPECT_EQ(ForcedCursor(), -1);
}

// The copy beside the file is the file as the latest batch that corrected presets found it,
// the one to go back to after that batch: a batch over silent input writes nothing and keeps
// it, and the next batch that corrects keeps the file it corrected, not one from before
// presets were stored or edited since.
TEST_F(PresetBatchTest, TheCopyBesideTheFileIsTheFileBeforeTheLatestCorrection)
{
    const std::string backup = Path() + ".before-processing";
    WritePresets(2);
    const std::string original = Contents(Path());
    FeedAtEachStep();
    ClickBatch();
    const std::string once = Contents(Path());
    ASSERT_NE(once, original);
    EXPECT_EQ(Contents(backup), original);

    FeedAtEachStep(nullptr, true);
    ClickBatch();
    EXPECT_EQ(Contents(Path()), once);
    EXPECT_EQ(Contents(backup), original) << "a batch that changes nothing keeps the copy";

    // Halfway through the second preset, the window a person watches.
    bool pictured = false;
    FeedAtEachStep(
        [&](int32_t step)
        {
            for (YWindow* owned : Editor()->GetOwnedWindows())
            {
                if (step == 75 && dynamic_cast<YProgressWindow*>(owned) != nullptr)
                {
                    WriteArtefactOf(*owned, "preset-batch-second-run.png");
                    pictured = true;
                }
            }
            return true;
        });
    ClickBatch();
    EXPECT_TRUE(pictured);
    EXPECT_NE(Contents(Path()), once);
    EXPECT_EQ(Contents(backup), once) << "the file the second correction found";
}

TEST_F(PresetBatchTest, ACancelAfterTheFirstPresetKeepsTheOthers)
{
    WritePresets(3);
    FeedAtEachStep([&](int32_t step) { return CancelAt(step, 55); });
    ClickBatch();
    RunUntilWatched();
    EXPECT_TRUE(cancelOffered);
    EXPECT_EQ(boxTexts, std::vector<std::string>{"Processing has been cancelled."});
    EXPECT_EQ(ReadPresets(), Expected({Halving, 0, 0}));
    EXPECT_EQ(waits, 55) << "no further preset after the cancel";
}

TEST_F(PresetBatchTest, SilentInputChangesNoPreset)
{
    WritePresets(2);
    const std::string before = Contents(Path());
    FeedAtEachStep(nullptr, true);
    ClickBatch();
    EXPECT_EQ(waits, 100);
    EXPECT_EQ(Contents(Path()), before);
    EXPECT_FALSE(std::filesystem::exists(Path() + ".before-processing"));
}

TEST_F(PresetBatchTest, PositionsThatNoLongerLoadLeaveThePresetBeforeThemAlone)
{
    WritePresets(3);
    // During the first measurement the file loses its last two presets.
    FeedAtEachStep(
        [&](int32_t step)
        {
            if (step == 10)
            {
                RewritePresets(false);
            }
            return true;
        });
    ClickBatch();
    EXPECT_EQ(ReadPresets(), Expected({Halving})) << "corrected once, not once a position";
    EXPECT_EQ(waits, 50);
}

TEST_F(PresetBatchTest, APresetInsertedMeanwhileIsNotOverwritten)
{
    WritePresets(2);
    // During the second measurement another instance adds a preset at the front.
    FeedAtEachStep(
        [&](int32_t step)
        {
            if (step == 60)
            {
                RewritePresets(true);
            }
            return true;
        });
    ClickBatch();
    std::vector<Stored> stored = ReadPresets();
    ASSERT_EQ(stored.size(), 3u);
    // P0 moved to position 1 while P1 was measured there: P1's correction is not written
    // over it.
    EXPECT_NEAR(stored[1].gain, Halving, 0.01) << "P0 corrected once";
    EXPECT_NEAR(stored[1].other, 0.1, 1e-3);
    EXPECT_NEAR(stored[2].other, 0.2, 1e-3);
}

// What the disk holds may change under the batch or stand in its way: a presets file that turns
// to junk during a measurement is left as it is and the batch goes on to its end; a folder where
// the backup goes stops the batch with the reason before any preset is written; a preset whose
// packed data is damaged stops it there, the presets before it kept corrected.
TEST_F(PresetBatchTest, OddFilesOnTheDiskAreLeftAsTheyAre)
{
    std::string written; // the presets file as the case began
    const std::string junk = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(600, '\x07');
    const auto damageSecond = [&]
    {
        YXMLItem tree;
        tree.LoadFromFile(YGetPresetFilePath(shell->presetManager));
        YCompressPresets(tree);
        tree.GetSubItem(1)->SetText("ZZ");
        tree.SaveToFile(YGetPresetFilePath(shell->presetManager), false, "utf-8");
    };
    const struct
    {
        const char* what;
        std::function<void()> before;   // before the batch
        std::function<void()> meanwhile; // during the first measurement
        int32_t waits;
        bool boxShown;
        std::function<void()> check;
    } cases[] = {
        {"the presets file turns to junk", [] {},
         [&] { std::ofstream(Path(), std::ios::binary) << junk; }, 50, false,
         [&] { EXPECT_TRUE(Contents(Path()) == junk); }},
        {"a folder where the backup goes",
         [&] { std::filesystem::create_directories(Path() + ".before-processing/mine"); }, [] {},
         50, true,
         [&]
         {
             EXPECT_EQ(Contents(Path()), written);
             EXPECT_TRUE(std::filesystem::is_directory(Path() + ".before-processing/mine"));
         }},
        {"a damaged second preset", damageSecond, [] {}, 50, true,
         [&]
         {
             const std::string after = Contents(Path());
             EXPECT_NE(after.find(">\n\t\tZZ\n"), std::string::npos) << after;
             YXMLItem tree;
             tree.LoadFromFile(YGetPresetFilePath(shell->presetManager));
             YList<YXMLItem*> presets;
             YCollectPresetItems(tree, presets);
             ASSERT_EQ(presets.Count(), 3);
             EXPECT_EQ(Ascii(presets[1]->GetText()), "ZZ");
             // The first one was corrected and saved before the second stopped the batch.
             YXMLItem original;
             ASSERT_TRUE(ReadDocument(original, written));
             YCompressPresets(original);
             EXPECT_NE(Ascii(presets[0]->GetText()), Ascii(original.GetSubItem(0)->GetText()));
             // P0 and P1 at the top, P2 in the folder after them.
             ASSERT_EQ(original.GetSubItemCount(), 3);
             ASSERT_EQ(original.GetSubItem(2)->GetSubItemCount(), 1);
             EXPECT_EQ(Ascii(presets[2]->GetText()),
                       Ascii(original.GetSubItem(2)->GetSubItem(0)->GetText()));
             ASSERT_EQ(boxTexts.size(), 1u);
             EXPECT_EQ(boxTexts[0], "Invalid character to be converted to a number.");
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Path() + ".before-processing");
        WritePresets(3);
        written = Contents(Path());
        c.before();
        FeedAtEachStep(
            [&](int32_t step)
            {
                if (step == 10)
                    c.meanwhile();
                return true;
            });
        if (c.boxShown)
            AnswerNextBox();
        ClickBatch();
        RunUntilWatched();
        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(boxTexts.size(), c.boxShown ? 1u : 0u);
        for (const std::string& text : boxTexts)
            EXPECT_FALSE(text.empty());
        EXPECT_FALSE(HasProgressWindow());
        c.check();
    }
}

} // namespace
