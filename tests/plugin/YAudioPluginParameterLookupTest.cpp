#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/plugin/TestAudioPlugin.h"

namespace
{

// Parameters of chosen group paths and names under one caption.
class NamedAdapter : public YAudioPlugin::AutomationAdapter
{
public:
    NamedAdapter(YAudioPlugin* owner, const char* caption,
                 std::vector<std::pair<const char*, const char*>> pathsAndNames)
        : AutomationAdapter(owner, static_cast<int32_t>(pathsAndNames.size())),
          parameters(std::move(pathsAndNames))
    {
        this->caption = YString::FromAnsi(caption);
    }
    int32_t GetNumParameters() override { return parameterCount; }
    YString GetParameterGroupPath(int32_t local) override
    {
        return YString::FromAnsi(parameters[local].first);
    }
    YString GetParameterName(int32_t local) override
    {
        return YString::FromAnsi(parameters[local].second);
    }

    std::vector<std::pair<const char*, const char*>> parameters;
};

// The identifiers, by index:
//  0 Output - Gain        3 Band 3 - Left Gain      6 MIDI - Controller 5
//  1 Band 1 - Gain        4 Band 5 - Gain           7 Left Gain
//  2 Band 1 - Frequency   5 Band 2 - Shape - Shape  8 Band 1 Q
void AddParameters(TestAudioPlugin& plugin)
{
    plugin.AddAutomationAdapter(new NamedAdapter(&plugin, "",
                                                 {{"Output", "Gain"},
                                                  {"Band 1", "Gain"},
                                                  {"Band 1", "Frequency"},
                                                  {"Band 3", "Left Gain"},
                                                  {"Band 5", "Gain"},
                                                  {"Band 2 - Shape", "Shape"}}));
    plugin.AddAutomationAdapter(new NamedAdapter(&plugin, "MIDI", {{"", "Controller 5"}}));
    plugin.AddAutomationAdapter(
        new NamedAdapter(&plugin, "", {{"", "Left Gain"}, {"", "Band 1 Q"}}));
    plugin.sortAdapters = false;
    plugin.RebuildParameterIndex();
}

TEST(AudioPluginParameterLookup, StoredNamesResolveToTheirParameters)
{
    struct Case
    {
        const char* text;
        int32_t expected;
        const char* identifier; // null: the exact look-up leaves it unchanged
    };
    const Case cases[] = {
        // Exact identifiers, ignoring case, and the empty text.
        {"", 0, nullptr},
        {"band 1 - frequency", 2, nullptr},
        {"MIDI - Controller 5", 6, nullptr},
        // "Band 1 " in front of the text, exactly and without the dashes.
        {"Q", 8, nullptr},
        {"Gain", 1, "Band 1 - Gain"},
        {"Frequency", 2, "Band 1 - Frequency"},
        // Without dashes; the doubled shape.
        {"Band 1 Gain", 1, "Band 1 - Gain"},
        {"Band 2 Shape", 5, "Band 2 - Shape - Shape"},
        // A qualifier in brackets, after a blank, with none and at the start.
        {"Band 3 Gain (Left)", 3, "Band 3 - Left Gain"},
        {"(Left) Gain", 7, "Left Gain"},
        {"Gain(Left)", 7, "Left Gain"},
        // Word matches: the first of equal scores from index 1 on wins, parameter 0 is never
        // scored, and a text with nothing in common gives parameter 0.
        {"Left", 3, "Band 3 - Left Gain"},
        {"Controller 5 Value", 6, "MIDI - Controller 5"},
        {"Gain Output", 1, "Band 1 - Gain"},
        {"Nothing Similar", 0, "Output - Gain"},
        // Brackets that a rewrite would find again end.
        {"((x)", 0, "Output - Gain"},
        {"A (B) (C)", 0, "Output - Gain"},
        // No word at all is in every identifier.
        {"((((((((((((((((((((((((((((((((((((((((", 1, "Band 1 - Gain"},
    };
    TestAudioPlugin plugin;
    AddParameters(plugin);
    for (const Case& c : cases)
    {
        const YString text = YString::FromAnsi(c.text);
        YString identifier = "unchanged";
        EXPECT_EQ(plugin.FindParameterByName(text, &identifier), c.expected) << c.text;
        EXPECT_EQ(Ascii(identifier), c.identifier != nullptr ? c.identifier : "unchanged")
            << c.text;
        EXPECT_EQ(plugin.FindParameterByName(text), c.expected) << c.text;
        // The exact look-up knows only identifiers and "Band 1 " before them.
        EXPECT_EQ(plugin.FindParameterByID(text), c.identifier == nullptr ? c.expected : -1)
            << c.text;
    }
}

TEST(AudioPluginParameterLookup, QualifiersMoveBeforeTheirWords)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Band 1 Gain (Left)", "Band 1 Left Gain"},
        {"(Left) Gain", "Left Gain"},
        {"Gain(Left)", "Left Gain"},
        {"Gain(Left) Mix", "Left Gain Mix"},
        {"A (B) (C)", "B C A"},
        {"((x)", "(x "},
        {"Band 2 Q (Mid) (Side)", "Band 2 Mid Side Q"},
        {"No brackets", "No brackets"},
        {"Gain) (Left", "Gain) (Left"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
    {
        EXPECT_EQ(Ascii(YAudioPlugin::MoveQualifiersBeforeWords(YString::FromAnsi(text))), expected)
            << text;
    }
    // As many passes as closing brackets: an opening bracket the qualifier holds stays.
    std::string nested(500, '(');
    nested += "x)";
    EXPECT_EQ(Ascii(YAudioPlugin::MoveQualifiersBeforeWords(YString::FromAnsi(nested.c_str()))),
              std::string(499, '(') + "x ");
}

TEST(AudioPluginParameterLookup, WithoutParametersNothingIsFound)
{
    TestAudioPlugin plugin;
    plugin.RebuildParameterIndex();
    for (const char* text : {"", "Gain", "(Left) Gain"})
    {
        YString identifier = "unchanged";
        EXPECT_EQ(plugin.FindParameterByID(YString::FromAnsi(text)), -1) << text;
        EXPECT_EQ(plugin.FindParameterByName(YString::FromAnsi(text), &identifier), -1) << text;
        EXPECT_EQ(Ascii(identifier), "unchanged") << text;
    }
}

TEST(AudioPluginParameterLookup, TheMapsFollowTheParameterSet)
{
    TestAudioPlugin plugin;
    AddParameters(plugin);
    auto* editorOnly = new NamedAdapter(&plugin, "Editor", {{"", "Zoom"}});
    editorOnly->temporary = true;
    plugin.AddAutomationAdapter(editorOnly);
    plugin.RebuildParameterIndex();
    EXPECT_EQ(plugin.FindParameterByID("Editor - Zoom"), 9);
    EXPECT_EQ(plugin.FindParameterByName("Editor Zoom"), 9);

    plugin.DestroyTemporaryAutomationAdapters();
    plugin.RebuildParameterIndex();
    EXPECT_EQ(plugin.FindParameterByID("Editor - Zoom"), -1);
    EXPECT_EQ(plugin.FindParameterByName("Editor Zoom"), 0);

    // A renamed parameter is found by its new name once the maps are made again.
    auto* adapter = static_cast<NamedAdapter*>(plugin.GetAutomationAdapters()[2]);
    adapter->parameters[0].second = "Right Gain";
    plugin.DestroyTemporaryAutomationAdapters();
    EXPECT_EQ(plugin.FindParameterByID("Right Gain"), 7);
    EXPECT_EQ(plugin.FindParameterByName("(Right) Gain"), 7);
}

} // namespace
