/*
 * Drives the question for a new preset's name through the real text dialog, first on its own and
 * then through the store functions of three preset kinds. The code that poses a question returns
 * while the dialog is still open, and the name arrives later in a callback. The helpers therefore
 * hand a question and a script of answers to one runner and read the outcome from captured locals
 * once the script has played. The texts offered by the dialogs are left in a member that each test
 * compares after a run. The owner window is opened before the first question, since the dialogs
 * are shown over it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dsp/generator/YSignalGenerator.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YColorEditor.h"
#include "gui/controls/YEdit.h"
#include "gui/dialogs/YEditTextDialog.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "presets/YPresetNaming.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/dialogs/DialogTestSupport.h"
#include "tests/plugin/TestEffect.h"
#include "tests/presets/model/YPresetTestSupport.h"

namespace
{

using Answer = TextDialogAnswer;

class PresetNaming : public DialogTest
{
protected:
    // Runs the question with one answer per dialog shown, in turn; the texts each dialog
    // offered are kept.
    bool Ask(YXMLItem& preset, int32_t index, std::vector<Answer> answers)
    {
        // Captured by reference and set only in the callback, so it stays false when the dialog is
        // cancelled.
        bool named = false;
        Ask(
            [&]
            {
                YAskPresetNameInDialog(index, &owner,
                                       [&](const YString& name)
                                       {
                                           preset.SetAttribute("name", name);
                                           named = true;
                                       });
                // The call returns with the dialog open.
                EXPECT_FALSE(named);
                // No name is known at this point, so the question reports false; the outcome
                // travels through the flag instead, and the inner call's result is dropped.
                return false;
            },
            std::move(answers));
        return named;
    }
    // A new preset stored as the preset window's Add stores it: the name asked once the
    // settings are taken; true once the preset was named.
    bool AskStore(const std::function<bool(YXMLItem&)>& store, YXMLItem& stored,
                  std::vector<Answer> answers)
    {
        bool done = false;
        Ask(
            [&]
            {
                // The callback copies the named preset into the caller's item. After a cancel it
                // never runs, which leaves that item as it was passed in.
                YStoreNewPreset(store,
                                [&](YXMLItem& named)
                                {
                                    stored.Assign(named);
                                    done = true;
                                });
                // Holds only for stores that ask for a name. Replacing and silent stores finish at
                // once, so they go through the plain question below.
                EXPECT_FALSE(done) << "the store waited for the name";
                return false;
            },
            std::move(answers));
        return done;
    }
    // Passes on the question's own result, which the replacing and silent stores check with an
    // empty script because they show no dialog.
    bool Ask(const std::function<bool()>& question, std::vector<Answer> answers)
    {
        return AnswerTextDialogs(question, std::move(answers));
    }
};

TEST_F(PresetNaming, TheDialogOffersTheNextNumberAndTakesTheTextAsTyped)
{
    owner.Open();
    Run();
    const struct
    {
        const char* what;
        // Counts from zero while the offered number counts from one: 9 gives "Preset 10".
        int32_t index;
        std::vector<Answer> answers;
        bool named;
        // One text per dialog shown, so it is as long as the list of answers. A repeated dialog
        // offers an empty text, not the numbered suggestion again.
        std::vector<std::string> offered;
        const char* name; // null: no "name"
    } cases[] = {
        {"the first preset", 0, {{"Warm", true}}, true, {"Preset 1"}, "Warm"},
        {"the tenth", 9, {{"x", true}}, true, {"Preset 10"}, "x"},
        {"blanks are a name", 0, {{"  ", true}}, true, {"Preset 1"}, "  "},
        {"Cancel at once", 0, {{"Lost", false}}, false, {"Preset 1"}, nullptr},
        {"an empty OK asks again with an empty edit",
         2,
         {{"", true}, {"", true}, {"Third", true}},
         true,
         {"Preset 3", "", ""},
         "Third"},
        {"Cancel on the repeated dialog",
         0,
         {{"", true}, {"Lost", false}},
         false,
         {"Preset 1", ""},
         nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YXMLItem preset("preset");
        EXPECT_EQ(Ask(preset, c.index, c.answers), c.named);
        EXPECT_EQ(offered, c.offered);
        // Tells a missing attribute from a blank one: two spaces count as a name, a cancel writes
        // none.
        EXPECT_EQ(preset.HasAttribute("name"), c.name != nullptr);
        if (c.name != nullptr)
        {
            EXPECT_EQ(Ascii(preset.GetAttribute("name", YString())), c.name);
        }
    }
}

// The preset GUI whose name step is the real dialog over the window it is given.
class DialogPresetGUI : public RecordingPresetGUI
{
public:
    void AskNewPresetNameLater(int32_t index, YObject* parent,
                               std::function<void(const YString& name)> named) override
    {
        // Recorded once per request, before the dialog opens, so an empty OK that repeats the
        // dialog adds no second entry.
        asked.push_back(index);
        YAskPresetNameInDialog(index, dynamic_cast<YControl*>(parent), std::move(named));
    }
};

// Every kind's store operation, as the preset window's Add and Replace call it: a new preset
// is named in the dialog first (Cancel stores nothing), a replaced one keeps its name.
TEST_F(PresetNaming, EveryKindNamesANewPresetInTheDialogAndNoneWhenReplacing)
{
    owner.Open();
    Run();
    DialogPresetGUI gui;
    YSignalGenerator generator;
    YPresetManagerT<YSignalGenerator> generators;
    // The manager holds a plain pointer; the generator is declared first and so outlives it.
    generators.presetObject = &generator;
    // The owner window owns the editor.
    auto* colour = new YColorEditor(&owner, YString("colour"));
    YPresetManagerT<YColorEditor> colours;
    colours.presetObject = colour;
    TestEffect effect;
    YPluginParameterRecord record;
    record.type = YPluginParameterType::Float;
    record.key = "gain";
    record.floating = {0.0, 1.0, 0.5, 0.25, 0, 0, YPluginFloatValue::Linear};
    effect.records = {record};
    effect.PublishRecords();
    YAudioEffectPluginToAudioPluginAdapter adapter;
    adapter.effect = &effect;
    YPresetManagerT<YAudioEffectPluginToAudioPluginAdapter> adapters;
    adapters.presetObject = &adapter;
    const struct
    {
        const char* kind;
        YPresetManagerBase& manager;
        const YPresetKindFunctions& functions;
        const char* setting; // an attribute the kind's settings always write
    } kinds[] = {
        {"signal generator", generators, YPresetManagerT<YSignalGenerator>::KindFunctions(),
         nullptr},
        {"colour", colours, YPresetManagerT<YColorEditor>::KindFunctions(), "value"},
        {"effect adapter", adapters,
         YPresetManagerT<YAudioEffectPluginToAudioPluginAdapter>::KindFunctions(), nullptr},
    };
    for (const auto& k : kinds)
    {
        SCOPED_TRACE(k.kind);
        // Emptied for each kind because the check at the end of the loop compares the whole list.
        gui.asked.clear();
        YXMLItem named("preset");
        EXPECT_TRUE(AskStore([&](YXMLItem& preset)
                             { return k.functions.storePreset(k.manager, preset, 4, &owner, false); },
                             named, {{"", true}, {"Mine", true}}));
        EXPECT_EQ(offered, (std::vector<std::string>{"Preset 5", ""}));
        EXPECT_EQ(Ascii(named.GetAttribute("name", YString())), "Mine");
        // The name accounts for one attribute, so a sum above 1 means that settings came with it.
        EXPECT_GT(named.GetAttributes().Count() + named.GetSubItems().Count(), 1)
            << "the settings were stored";
        if (k.setting != nullptr)
        {
            EXPECT_TRUE(named.HasAttribute(YString::FromAnsi(k.setting)));
        }

        YXMLItem cancelled("preset");
        EXPECT_FALSE(
            AskStore([&](YXMLItem& preset)
                     { return k.functions.storePreset(k.manager, preset, 0, &owner, false); },
                     cancelled, {{"Lost", false}}));
        EXPECT_EQ(cancelled.GetAttributes().Count() + cancelled.GetSubItems().Count(), 0);

        YXMLItem replaced("preset");
        replaced.SetAttribute("name", "Kept");
        EXPECT_TRUE(
            Ask([&] { return k.functions.storePreset(k.manager, replaced, 1, &owner, true); }, {}));
        EXPECT_EQ(Ascii(replaced.GetAttribute("name", YString())), "Kept");
        // Index 4 appears once despite its two dialogs, 0 comes from the cancelled store, and the
        // replacement at index 1 adds nothing.
        EXPECT_EQ(gui.asked, (std::vector<int32_t>{4, 0}));
    }
    // The adapter's own save: asked unless silent.
    gui.asked.clear();
    YXMLItem silent("preset");
    EXPECT_TRUE(Ask([&] { return adapter.SavePreset(silent, 2, &owner, true); }, {}));
    EXPECT_TRUE(gui.asked.empty());
    EXPECT_GT(silent.GetAttributes().Count(), 0) << "the settings were stored";
    // The effect is a local of this test, so the adapter lets go of it before its destructor runs.
    adapter.effect = nullptr;
}

} // namespace
