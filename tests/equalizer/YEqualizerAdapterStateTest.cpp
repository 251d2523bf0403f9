// The saved state of the whole plug-in: the effect adapter around the product's effect.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "dsp/filters/YAudioFilters.h"
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "foundation/YException.h"
#include "foundation/YProcessRandomStates.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "services/YConfiguration.h"
#include "services/YMemoryStream.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStoredNumbers.h"
#include "tests/services/TestFolder.h"

namespace
{

// Checks the saved state of the equalizer plug-in as text: fresh instances against a literal
// document, random ones against themselves after a reload, and older forms by the values they load
// to. The fixture makes an adapter around the effect, and the helpers turn its state into a string
// through an item tree and a memory stream, or a string back into a tree for loading. Channel
// mode, bypass and version are read from the adapter, bands from the effect inside it.
std::string Message(const YString& text)
{
    std::string ascii;
    for (int32_t i = 0; i < text.Length(); ++i)
        ascii += static_cast<char>(text.CharAt(i));
    return ascii;
}

// The stream's size after writing sets the length of the string, so the whole document is read
// back, whatever its length.
std::string Document(const YXMLItem& tree)
{
    YMemoryStream stream;
    tree.WriteToStream(stream, false, "utf-8");
    std::string text(static_cast<size_t>(stream.GetSize()), '\0');
    // Writing leaves the position at the end; without the seek the read would find nothing.
    stream.Seek(0, YSeekFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

// Hands the tree back through a reference because ASSERT_TRUE needs a function that returns void.
// A failed parse ends only this function: the caller goes on with whatever the tree then holds,
// and the failure shows the XML.
void Parse(const std::string& xml, YXMLItem& tree)
{
    YMemoryStream stream;
    stream.Write(xml.data(), static_cast<int32_t>(xml.size()));
    stream.Seek(0, YSeekFromStart);
    ASSERT_TRUE(tree.ReadFromStream(stream)) << xml;
}

// Plug-in instances made as a host makes them, with user folders of their own.
class EqualizerAdapterState : public TestHome
{
protected:
    // The base set-up comes first, so that the module and the configuration path are first used
    // with the test's own folders in place.
    void SetUp() override
    {
        TestHome::SetUp();
        YGetModuleInstance();
        YConfiguration::GetGlobalConfigurationPath();
    }

    // The surround setting belongs to the configuration, not to the adapter, so it is set just
    // before Initialize and put back to false afterwards. An instance made later without the
    // argument is therefore an ordinary one.
    std::unique_ptr<YAudioEffectPluginToAudioPluginAdapter> Create(bool surround = false)
    {
        YConfiguration::SetSurround(surround);
        auto adapter = std::make_unique<YAudioEffectPluginToAudioPluginAdapter>();
        try
        {
            adapter->Initialize("Vellumbra", "Korvanta", YEqualizerAudioEffectPluginInterface,
                                nullptr);
        }
        catch (const YException& exception)
        {
            // Records the exception's own text before passing it on, so that the report says why
            // the instance could not be made.
            ADD_FAILURE() << Message(exception.GetMessage());
            throw;
        }
        YConfiguration::SetSurround(false);
        return adapter;
    }
    // The cast is unchecked; it holds because Create passes the equalizer's interface function to
    // Initialize.
    static YEqualizerAudioEffectPlugin& Effect(YAudioEffectPluginToAudioPluginAdapter& adapter)
    {
        return *static_cast<YEqualizerAudioEffectPlugin*>(adapter.effect);
    }
    static std::string Save(YAudioEffectPluginToAudioPluginAdapter& adapter)
    {
        YXMLItem tree("settings");
        // An EXPECT rather than an ASSERT, since the function has a string to return even when
        // saving fails.
        EXPECT_TRUE(adapter.SaveState(tree));
        return Document(tree);
    }
    // Whether the adapter took the state.
    static bool Load(YAudioEffectPluginToAudioPluginAdapter& adapter, const std::string& xml)
    {
        YXMLItem tree;
        Parse(xml, tree);
        return adapter.LoadState(tree);
    }
};

TEST_F(EqualizerAdapterState, AFreshInstanceSavesTheDocumentedDefaults)
{
    // Eight bands a third of a decade apart from 20 Hz, the middle one on, Q 1/sqrt(2) (as
    // its setting gives it back); the numbers with the digits that read back exactly.
    const std::string q =
        ShortestRoundTrip(10.0 - 9.95 * std::pow(YEqualizerBase::DefaultQSetting, 0.25));
    std::string points;
    for (int band = 0; band < 8; ++band)
    {
        // Positions are log10 of the frequency: band 0 lies at 1.30103 + 1/3 = 1.63436, about 43.1
        // Hz, and band 7 at 1.30103 + 8/3 = 3.96770, about 9283 Hz.
        const std::string x = ShortestRoundTrip(std::log10(20.0) + (band + 1) / 3.0);
        const char* type = band == 0 ? "LowShelf" : band == 7 ? "HighShelf" : "Peak";
        // The enabled attribute is written for the disabled bands alone, so band 4, the one that
        // is on, has none.
        points += std::string("\t\t<point ") + (band == 4 ? "" : "enabled=\"0\" ") + "q=\"" + q +
                  "\" type=\"" + type + "\" x=\"" + x + "\" y=\"0\">\n" +
                  "\t\t\t<Harmonics/>\n\t\t</point>\n";
    }
    // Compared character by character, so attribute order, indentation and the digits of each
    // number all count. Within an element the attributes stand in alphabetical order regardless of
    // case, which is why halfgain comes before HighPassType. There is no Bypass attribute in a
    // fresh state.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<settings ChannelMode=\"Left + Right\" CurrentPresetIndex=\"0\" halfgain=\"0\" "
        "HighPassType=\"HP 12\" LowPassType=\"LP 12\" MaxLFOBlockSize=\"32\" "
        "parameterdepth=\"1\" parametergain=\"0\" parametermodeEnum=\"Linear-phase\" "
        "parameterSoftSaturation=\"0\" Version=\"461312\">\n"
        "\t<PreviousNextPresetController/>\n"
        "\t<Graph>\n" +
        points +
        "\t</Graph>\n"
        "\t<Areas MaximizeRows=\"1\"/>\n"
        "\t<Analyzer Alpha=\"0.5\" AnalyzerChannelMode=\"Mix\" Enabled=\"0\" "
        "EnableWhenHidden=\"1\" Pre=\"0\" UseSideChain=\"0\" WindowType=\"Hann\">\n"
        "\t\t<Prefiltering MaxX=\"4.301029995663981\" MaxY=\"20\" MinX=\"1.3010299956639813\" "
        "MinY=\"-90\">\n"
        "\t\t\t<Point Flags=\"13\" x=\"1.3010299956639813\"/>\n"
        "\t\t\t<Point Flags=\"13\" x=\"4.301029995663981\"/>\n"
        "\t\t</Prefiltering>\n"
        "\t\t<Processor0 Color=\"0000ACFF\" Enabled=\"1\" Fill=\"1\" OverrideColor=\"1\" "
        "Peaks=\"1\" "
        "ShowColorValues=\"1\" ShowColorValuesFill=\"0\"/>\n"
        "\t\t<Processor1 Color=\"00AC00FF\" Enabled=\"0\" Fill=\"0\" OverrideColor=\"1\" "
        "Peaks=\"0\" "
        "ShowColorValues=\"0\" ShowColorValuesFill=\"0\"/>\n"
        "\t\t<Processor2 Color=\"AC0000FF\" Enabled=\"0\" Fill=\"0\" OverrideColor=\"1\" "
        "Peaks=\"0\" "
        "ShowColorValues=\"0\" ShowColorValuesFill=\"0\"/>\n"
        "\t\t<Processor3 Color=\"AC00ACFF\" Enabled=\"0\" Fill=\"0\" OverrideColor=\"1\" "
        "Peaks=\"0\" "
        "ShowColorValues=\"0\" ShowColorValuesFill=\"0\"/>\n"
        "\t\t<Sonogram Alpha=\"1\" Enabled=\"0\"/>\n"
        "\t\t<Colors Color0=\"00000000\" Color1=\"00000080\" Color2=\"0000FFFF\" "
        "Color3=\"00FF00FF\" "
        "Color4=\"FF0000FF\"/>\n"
        "\t</Analyzer>\n"
        "\t<Controllers/>\n"
        "\t<NoteControllers/>\n"
        "\t<MultiParameters/>\n"
        "\t<ActivePreset/>\n"
        "</settings>\n";
    auto adapter = Create();
    EXPECT_EQ(Save(*adapter), expected);
}

TEST_F(EqualizerAdapterState, RandomStatesRoundTripThroughTheCompressedTree)
{
    // Fixed random states make the run repeatable; the rounds draw on one sequence, so each
    // continues where the last stopped.
    YProcessRandomStates::SetStates(2026, 7);
    for (int round = 0; round < 8; ++round)
    {
        auto adapter = Create();
        Effect(*adapter).Randomize(1.0);
        YPluginParameterRecord* records = Effect(*adapter).parameters.records;
        // The effect's parameter records are randomised here on top of its own Randomize, so both
        // kinds of state differ from the defaults.
        for (int32_t i = 0; i < Effect(*adapter).parameters.recordCount; ++i)
            YPlugin::RandomizeParameter(records[i], 1.0, true);
        adapter->requestedChannelMode = YProcessRandomStates::Next15() % 7;
        adapter->bypass = YProcessRandomStates::Next15() % 2 != 0;
        // A power of two from 1 to 2048.
        adapter->maxLFOBlockSize = 1 << (YProcessRandomStates::Next15() % 12);
        adapter->presetManager.currentPresetIndex = YProcessRandomStates::Next15() % 100;
        const std::string saved = Save(*adapter);

        // The state passes through both forms, text and then the compressed tree, before another
        // instance loads it.
        YXMLItem tree("settings");
        Parse(saved, tree);
        YMemoryStream compressed;
        tree.WriteCompressed(compressed, "utf-8");
        compressed.Seek(0, YSeekFromStart);
        YXMLItem restored;
        restored.ReadCompressed(compressed);

        auto other = Create();
        EXPECT_TRUE(other->LoadState(restored));
        EXPECT_EQ(Save(*other), saved) << "round " << round;
        // The saved texts would also agree if both left a value out, so the mode and the bypass
        // are compared directly as well.
        EXPECT_EQ(other->requestedChannelMode, adapter->requestedChannelMode);
        EXPECT_EQ(other->bypass, adapter->bypass);
    }
}

TEST_F(EqualizerAdapterState, OlderStatesLoadAsTheyMeant)
{
    struct Case
    {
        const char* name;
        bool surround; // eight channels per bus
        std::string xml;
        int32_t channelMode;
        uint32_t version;
        double band2Gain;
        double band0Q; // the Q, not its setting
    };
    // Only three points are given, although the model has eight bands; the count checked below
    // must stay eight.
    const std::string bands = "<Graph><point x=\"2\" y=\"1\" q=\"2\"/><point x=\"2.5\" y=\"0\" "
                              "q=\"1\"/><point x=\"3\" y=\"3.5\" q=\"1\"/></Graph>";
    // Without a halfgain attribute a gain is doubled, 3.5 to 7; with halfgain 0 it stays 3.5. A
    // state without Version reports 0x50300. Surround falls back to left and right on an instance
    // made without it. A point without q gets Q 0.05, which is 10 - 9.95 at the setting 1.
    const Case cases[] = {
        {"current", false, "<settings halfgain=\"0\" Version=\"461312\">" + bands + "</settings>",
         YAudioPlugin::LeftRight, 461312, 3.5, 2.0},
        {"gains stored halved, no version", false, "<settings>" + bands + "</settings>",
         YAudioPlugin::LeftRight, 0x50300, 7.0, 2.0},
        {"surround on two channels", false,
         "<settings ChannelMode=\"surround\" halfgain=\"0\">" + bands + "</settings>",
         YAudioPlugin::LeftRight, 0x50300, 3.5, 2.0},
        {"surround", true,
         "<settings ChannelMode=\"surround\" halfgain=\"0\">" + bands + "</settings>",
         YAudioPlugin::Surround, 0x50300, 3.5, 2.0},
        {"older surround switch", true,
         "<settings EnableSurroundProcessing=\"1\" halfgain=\"0\">" + bands + "</settings>",
         YAudioPlugin::Surround, 0x50300, 3.5, 2.0},
        {"band without q", false,
         "<settings halfgain=\"0\"><Graph><point x=\"2\" y=\"1\"/><point/><point y=\"3.5\"/>"
         "</Graph></settings>",
         YAudioPlugin::LeftRight, 0x50300, 3.5, 0.05},
    };
    for (const Case& c : cases)
    {
        auto adapter = Create(c.surround);
        EXPECT_TRUE(Load(*adapter, c.xml)) << c.name;
        EXPECT_EQ(adapter->requestedChannelMode, c.channelMode) << c.name;
        EXPECT_EQ(adapter->queueState.version, c.version) << c.name;
        YEqualizerAudioEffectPlugin& effect = Effect(*adapter);
        // Has to end the test on failure, because the next lines index the bands.
        ASSERT_EQ(effect.equalizer.bands.Count(), 8) << c.name;
        EXPECT_DOUBLE_EQ(effect.equalizer.bands[2]->y, c.band2Gain) << c.name;
        // A tolerance is needed here because the Q is stored as a setting and worked out again
        // through a fourth root.
        EXPECT_NEAR(effect.equalizer.bands[0]->GetQ(), c.band0Q, 1e-9) << c.name;
    }

    // The three-band form: shelves at the ends, the middle band a peak, frequencies in Hz.
    auto adapter = Create();
    // Band 7 becomes a shelf through parameterhighshelf, while no low shelf is asked for and band
    // 0 comes out a peak. The positions are log10 of the frequencies: 100 Hz gives 2 and 1000 Hz
    // gives 3.
    Load(*adapter, "<settings parameterhighfreq=\"5000\" parameterhighgain=\"-4\" "
                   "parameterhighshelf=\"1\" parameterlowfreq=\"100\" parameterlowgain=\"2\" "
                   "parametermidfreq=\"1000\" parametermiddlegain=\"1.5\" halfgain=\"0\"/>");
    YEqualizerAudioEffectPlugin& effect = Effect(*adapter);
    EXPECT_NEAR(effect.equalizer.bands[7]->x, std::log10(5000.0), 1e-12);
    EXPECT_EQ(effect.equalizer.bands[7]->type, FilterType::HighShelf);
    EXPECT_DOUBLE_EQ(effect.equalizer.bands[7]->y, -4.0);
    EXPECT_NEAR(effect.equalizer.bands[0]->x, 2.0, 1e-12);
    EXPECT_EQ(effect.equalizer.bands[0]->type, FilterType::Peak);
    EXPECT_NEAR(effect.equalizer.bands[4]->x, 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(effect.equalizer.bands[4]->y, 1.5);
}

TEST_F(EqualizerAdapterState, APresetKeepsTheChannelModeAndTheBypass)
{
    auto adapter = Create();
    adapter->requestedChannelMode = YAudioPlugin::Mono;
    YXMLItem preset("preset");
    ASSERT_TRUE(adapter->SavePreset(preset, 0, nullptr, true));
    // The adapter now differs from the preset in both values, so a load that took either one over
    // would show.
    adapter->requestedChannelMode = YAudioPlugin::Stereo;
    adapter->bypass = true;
    // Written by hand so that the preset certainly carries both attributes, whatever SavePreset
    // put there.
    preset.SetAttribute("ChannelMode", "Mono");
    preset.SetAttribute("Bypass", "0");
    ASSERT_TRUE(adapter->LoadPreset(preset));
    EXPECT_EQ(adapter->requestedChannelMode, YAudioPlugin::Stereo);
    EXPECT_TRUE(adapter->bypass);
}

} // namespace
