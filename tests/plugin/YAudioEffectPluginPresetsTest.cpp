/*
 * Exercises how presets are listed, saved and mixed, using preset files that the tests write
 * themselves. The listing tests fill the adapter's list by hand and then load a file over it,
 * while the saving test stores an effect's settings into a preset element. The mixing tests give
 * one document to several kinds of preset owner and restart the random states from the same seed
 * before each of them, so that the results can be compared. A recording subclass of the adapter
 * keeps the mixed preset as text, and the signal generator shows its result in one number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dsp/generator/YSignalGenerator.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPlugin.h"
#include "plugin/YPluginParameterGroup.h"
#include "presets/model/YPluginPresetManager.h"
#include "services/YXMLItem.h"
#include "tests/foundation/YRandomStatesScope.h"
#include "tests/plugin/TestEffect.h"
#include "tests/presets/model/YPresetTestSupport.h"

namespace
{

// The adapter's own presets: the list of the presets file's top-level presets, read at start.
class AdapterPresetFile : public PresetHome
{
protected:
    // Presets the adapter holds before the file is read, as built-in ones.
    void HoldBuiltInPresets()
    {
        // The list holds pointers to elements of the presetFile tree, so it is emptied before the
        // tree is filled anew and the old elements go away.
        adapter.presetList.FreeStorage();
        ParseInto(adapter.presetFile, PresetsDocument("<preset name=\"Built-in A\"/>"
                                                      "<preset name=\"Built-in B\"/>"));
        for (YXMLItem* item : adapter.presetFile.GetSubItems())
            adapter.presetList.Add(item);
    }
    std::string Listed() { return AttributeList(adapter.presetList, "name"); }

    YAudioEffectPluginToAudioPluginAdapter adapter;
};

TEST_F(AdapterPresetFile, AFileThatDoesNotParseLeavesTheListUsable)
{
    struct Case
    {
        const char* content; // null: no file
        const char* listed;
    };
    // The case without a file has to come first, because the loop never removes a file that an
    // earlier case wrote. A document that does not parse keeps the two built-in presets, even if a
    // complete preset stood before the damage. One that parses replaces them, even with an empty
    // list: presets inside a Directory are left out, and the element name matches in upper case
    // too.
    const Case cases[] = {
        {nullptr, "Built-in A,Built-in B"},
        {"<presets><preset name=\"Cut\"/><preset name=", "Built-in A,Built-in B"},
        {"\x01\x02 binary", "Built-in A,Built-in B"},
        {"<presets><Directory Name=\"F\"><preset name=\"Deep\"/></Directory></presets>", ""},
        {"<presets><PRESET name=\"One\"/><Directory Name=\"F\"><preset name=\"Deep\"/>"
         "</Directory><preset name=\"Two\"/></presets>",
         "One,Two"},
    };
    for (const Case& c : cases)
    {
        HoldBuiltInPresets();
        if (c.content != nullptr)
            WritePresets("Adapter", c.content);
        adapter.LoadPresetFile(PathOf("Adapter"));
        // Under the address sanitizer a stale entry would be read after its release here.
        EXPECT_EQ(Listed(), c.listed) << (c.content ? c.content : "(no file)");
    }
}

// An adapter whose effect has two parameters to store.
class AdapterPresets : public PresetHome
{
protected:
    void SetUp() override
    {
        PresetHome::SetUp();
        effect = new TestEffect;
        YPluginParameterRecord record;
        record.type = YPluginParameterType::Float;
        record.key = "gain";
        // The fourth number is the current value, 0.25, which differs from the 0.5 before it.
        record.floating = {0.0, 1.0, 0.5, 0.25, 0, 0, YPluginFloatValue::Linear};
        effect->records = {record};
        effect->PublishRecords();
        adapter.effect = effect;
    }
    void TearDown() override
    {
        // The adapter is a member and outlives this method, so it must not keep a pointer to the
        // deleted effect.
        adapter.effect = nullptr;
        delete effect;
    }

    TestEffect* effect = nullptr;
    YAudioEffectPluginToAudioPluginAdapter adapter;
};

TEST_F(AdapterPresets, ANewPresetIsNamedFirstAndACancelledNameStoresNothing)
{
    RecordingPresetGUI gui;
    struct Case
    {
        bool silent;
        bool named; // the dialog gives a name (else it is cancelled)
        bool stored;
        const char* name;
    };
    // A silent save asks for no name and keeps the old one, but still stores. A cancelled dialog
    // also keeps the name and must leave the preset without settings.
    const Case cases[] = {
        {false, true, true, "Given"},
        {false, false, false, "Kept"},
        {true, false, true, "Kept"},
    };
    for (const Case& c : cases)
    {
        gui.names = c.named ? std::vector<std::string>{"Given"} : std::vector<std::string>{};
        gui.asked.clear();
        YXMLItem preset("preset");
        preset.SetAttribute("name", "Kept");
        EXPECT_EQ(adapter.SavePreset(preset, 3, nullptr, c.silent), c.stored);
        EXPECT_EQ(Ascii(preset.GetAttribute("name", "")), c.name);
        // The name is the one attribute set beforehand, so a count above one means that SavePreset
        // added settings.
        EXPECT_EQ(preset.GetAttributes().Count() > 1, c.stored) << "the settings were written";
        // The dialog is handed the index 3 that was passed to SavePreset, and a silent save must
        // not open it at all.
        EXPECT_EQ(gui.asked, c.silent ? std::vector<int32_t>{} : std::vector<int32_t>{3});
    }
}

// The adapter's presets as the manager loads them, recorded instead of applied.
class RecordingAdapter : public YAudioEffectPluginToAudioPluginAdapter
{
public:
    bool LoadPreset(YXMLItem& preset) override
    {
        // The text is kept instead of the element, so it can be compared after the mixed tree is
        // gone.
        loaded.push_back(Written(preset, true));
        return true;
    }
    std::vector<std::string> loaded;
};

using MixedPresetKinds = PresetHome;

TEST_F(MixedPresetKinds, TheSameStateMixesTheSameCandidatesForTheAdapterAndTheOtherKinds)
{
    const std::string file = PresetsDocument(
        "<preset name=\"a\" Mode=\"Normal\" value=\"3\"/><preset name=\"b\" value=\"7\"/>"
        "<Directory Name=\"F\"><preset name=\"c\" value=\"11\"><Step StepDepth=\"0.5\"/>"
        "</preset></Directory>");
    for (const char* kind : {"Adapter", "Sketch", "YSignalGenerator"})
        WritePresets(kind, file);
    // The manager reads the presets by its name and hands the mix to presetObject, which here is
    // the recording adapter.
    RecordingAdapter adapter;
    adapter.presetManager.name = "Adapter";
    adapter.presetManager.presetObject = &adapter;
    SketchPresets sketch("Sketch");
    auto generator = std::make_unique<YSignalGenerator>();
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        adapter.loaded.clear();
        sketch.sketch.loaded.clear();
        {
            // Each of the three blocks opens its own scope with the same seed, so all three mixes
            // start from equal random states. Sharing one scope would let the first mix use up
            // draws and shift the others.
            YRandomStatesScope scope(seed, 1);
            EXPECT_EQ(adapter.presetManager.GenerateMixedPreset(), 3) << "the adapter's answer";
        }
        {
            YRandomStatesScope scope(seed, 1);
            EXPECT_EQ(sketch.manager.GenerateRandomSettingsUsingPresets(), 2);
        }
        {
            YRandomStatesScope scope(seed, 1);
            EXPECT_EQ(generator->Presets.GenerateRandomSettingsUsingPresets(), 2);
        }
        // One mix must end in exactly one load, and the next lines rely on that entry being there.
        ASSERT_EQ(adapter.loaded.size(), 1u);
        EXPECT_EQ(sketch.sketch.loaded, adapter.loaded) << "seed " << seed;
        YXMLItem mixed;
        ParseInto(mixed, adapter.loaded[0]);
        // The generator keeps no text of the mix, so its Shape is compared with the value
        // attribute of the preset that the adapter recorded.
        EXPECT_EQ(generator->Shape, std::stod(Ascii(mixed.GetAttribute("value", "")))) << seed;
    }
}

TEST_F(MixedPresetKinds, ASignalGeneratorGroupTakesRandomSettingsFromItsPresets)
{
    WritePresets(
        "YSignalGenerator",
        PresetsDocument("<preset name=\"a\" value=\"3\"/><preset name=\"b\" value=\"7\"/>"));
    auto generator = std::make_unique<YSignalGenerator>();
    YPluginParameterGroup groups[3];
    groups[0].kind = YPluginParameterGroup::SignalGeneratorWithHarmonics;
    groups[0].object = generator.get();
    groups[1].kind = YPluginParameterGroup::ADSR;
    groups[1].object = generator.get();
    EXPECT_EQ(YPluginGroupPresetManager(groups[0]),
              static_cast<YPluginPresetManager*>(&generator->Presets));
    // The object is the same generator as in the first group, so it is the kind that decides
    // whether a group has a preset manager.
    EXPECT_EQ(YPluginGroupPresetManager(groups[1]), nullptr);
    EXPECT_EQ(YPluginGroupPresetManager(groups[2]), nullptr) << "a group without its model";

    YPlugin effect;
    effect.parameters.groups = groups;
    // A count of one shows the effect just the first group; the other two served the lookups
    // above.
    effect.parameters.groupCount = 1;
    for (uint32_t seed = 1; seed <= 4; ++seed)
    {
        // Neither preset holds 5, so a Shape left untouched by the call cannot pass for a mixed
        // one.
        generator->Shape = 5.0;
        YRandomStatesScope scope(seed, 1);
        effect.RandomizeGroups();
        EXPECT_TRUE(generator->Shape == 3.0 || generator->Shape == 7.0) << generator->Shape;
        // The group's draw, the first pick, then the second pick, the text and the two
        // attributes of the mix.
        EXPECT_EQ(DrawsSince(seed), 1 + 1 + 4);
    }
}

} // namespace
