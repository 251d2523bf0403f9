#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "services/YXMLItem.h"
#include "tests/dsp/YPresetTestSupport.h"
#include "tests/plugin/TestEffect.h"

namespace
{

// The adapter's own presets: the list of the presets file's top-level presets, read at start.
class AdapterPresetFile : public PresetHome
{
protected:
    // Presets the adapter holds before the file is read, as built-in ones.
    void HoldBuiltInPresets()
    {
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
        record.floating = {0.0, 1.0, 0.5, 0.25, 0, 0, YPluginFloatValue::Linear};
        effect->records = {record};
        effect->PublishRecords();
        adapter.effect = effect;
    }
    void TearDown() override
    {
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
        EXPECT_EQ(preset.GetAttributes().Count() > 1, c.stored) << "the settings were written";
        EXPECT_EQ(gui.asked, c.silent ? std::vector<int32_t>{} : std::vector<int32_t>{3});
    }
}

} // namespace
