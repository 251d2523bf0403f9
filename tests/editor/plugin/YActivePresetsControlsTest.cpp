// The simplified face's multiparameter controls: built into an "Editors" container of a face
// in the real editor window over a test effect, and driven as a user does on the headless
// backend.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/plugin/YAudioPluginEditor.h"
#include "editor/plugin/YEditorHook.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YContentImage.h"
#include "gui/layouts/YLayoutSide.h"
#include "plugin/YMultiParameterEditorHook.h"
#include "plugin/YPluginCustomParameterAdapters.h"
#include "plugin/YPluginEditorHook.h"
#include "tests/editor/AdapterWindowTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "values/YValueUnits.h"

namespace
{

using Adapter = YAudioEffectPluginToAudioPluginAdapter;

// Searches direct children only, so the caller has to pass the exact parent. The first match wins,
// and no match gives nullptr, which callers check before use.
YControl* Named(YControl* parent, const std::string& name)
{
    for (YControl* child : parent->GetChildren())
    {
        if (Ascii(child->GetName()) == name)
            return child;
    }
    return nullptr;
}

// The shell's side of the switch buttons: which multiparameter each button was connected
// for, and the multiparameters whose buttons were clicked.
class SwitchClicks : public YEventTarget, public YMultiParameterEditorHook
{
public:
    // Reached through the installed hook while the adapter builds its controls, once for a switch
    // button. The index is stored under the button's address because a click later reports only
    // its sender.
    void ConnectSwitchButton(Adapter&, YObject* object, int32_t index) override
    {
        auto* button = dynamic_cast<YButton*>(object);
        ASSERT_NE(button, nullptr);
        connected[button] = index;
        button->onButtonClick.AddHandler(this, &SwitchClicks::OnClick);
    }
    // at() throws for a button that was not connected, where operator[] would quietly record index
    // 0.
    void OnClick(const YOnClickParams& params) { clicked.push_back(connected.at(params.sender)); }

    // The keys are addresses of buttons that a rebuild replaces, so entries from before a rebuild
    // no longer name live controls.
    std::map<YObject*, int32_t> connected;
    // Kept in click order, so a test can check the sequence as well as the indices.
    std::vector<int32_t> clicked;
};

// The test pictures' pixels: red across, green down.
YColor Gradient(int32_t x, int32_t y)
{
    // Both channels are cut to 8 bits, so y must stay at 51 or less. In the 48 row picture the
    // last row gives 47 * 5 = 235. Pixel (80, 24) is red 80, green 120, blue 64.
    return YColor::FromRGBA(static_cast<uint8_t>(x), static_cast<uint8_t>(y * 5), 0x40, 0xFF);
}

// What a test states about one multiparameter. The place in the list is the multiparameter's
// index, so an empty name is used to skip a slot.
struct Setting
{
    const char* name;
    const char* group;
    YMultiParameterMode mode;
};

class YActivePresetsControlsTest : public AdapterEditorWindowTest
{
protected:
    // The face is built in a separate void function because the ASSERT macros return from the
    // function they stand in, which a constructor does not allow.
    YActivePresetsControlsTest() { BuildFace(); }
    ~YActivePresetsControlsTest() override
    {
        // Runs even when a test stops early at an ASSERT, so the global hook does not go on
        // pointing at the click recorder, which is destroyed right after this body.
        YSetMultiParameterEditorHook(m_previousMultiParameterHook);
    }

    // A face of the active presets in place of the full editor: the picture at its top and
    // the "Editors" container under it; the full editor stays, hidden, as the edit face.
    void BuildFace()
    {
        YControl* root = Editor();
        YControl* full = Named(root, "PluginParametersContainer");
        ASSERT_NE(full, nullptr);
        // Held to the end of the function, so the control tree is changed as one step under the
        // write lock.
        YTreeLocker lock(root, YERWLock::Write);
        full->SetVisible(false);
        face = new YPanel(root, YString("ActivePresets"), false);
        root->SetClientControl(face);
        background = new YColorBox(face, YString("ImageBg"), YContent(), false);
        image = new YStatic(background, YString("Image"), YContent());
        background->SetClientControl(image);
        (new YLayoutTop(face))->AddControl(background);
        editors = new YContainer(face, YString("Editors"), false);
        face->SetClientControl(editors);
        // An Edit toggle above both faces, wired as the view wires its toggles.
        auto* user = dynamic_cast<YControl*>(adapter->userControlsContainer);
        ASSERT_NE(user, nullptr);
        editToggle = new YButton(user, YString("Edit"), YContent::FromText(YString("Edit"), 24));
        editToggle->SetSwitchable(true);
        // The switched state is bound to the adapter's own flag, so a click on the toggle changes
        // that flag, and onChange runs the adapter's handler. Tests read the flag to see which
        // face is on.
        editToggle->SetSwitched(YValueHolder<bool>::Bound(&adapter->activePresetsEdit));
        editToggle->onChange.AddHandler(adapter.get(), &Adapter::OnActivePresetsEditToggled);
        (new YLayoutLeft(user))->AddControl(editToggle);
        // The adapter finds the parts of the view through these fields, so they are filled in once
        // all the controls exist. Setting the panel field back to null stands for having no view,
        // which one test relies on.
        adapter->activePresetsPanel = face;
        adapter->activePresetsEditorPanel = full;
        adapter->pictureBackground = background;
        adapter->picture = image;
        adapter->editorsContainer = editors;
    }

    // Writes every slot, not just the listed ones: those past the end of the list get an empty
    // name and group and the normal mode, so nothing of these three survives from an earlier case.
    // Values, ramps, infos and targets are left as they were, and a test that needs them sets them
    // itself. No control changes until Build is called.
    void Set(const std::vector<Setting>& settings)
    {
        for (int32_t k = 0; k < Adapter::MultiParameterCount; ++k)
        {
            YAudioEffectPluginMultiParameter& m = adapter->multiParameters[k];
            const bool given = k < static_cast<int32_t>(settings.size());
            m.Name = YString::FromAnsi(given ? settings[k].name : "");
            m.Group = YString::FromAnsi(given ? settings[k].group : "");
            m.Mode = given ? settings[k].mode : YMultiParameterModeNormal;
        }
    }
    // The rebuild, then the window made as large as its contents need, as the host does.
    void Build()
    {
        adapter->BuildSidePanelMultiParameterControls();
        YAudioPlugin::YEditor* root = Editor();
        // The stored minimal size read next is the result of this call, so it has to come after
        // the rebuild and before the read.
        root->UpdateMinimalSizes();
        const YSize minimal = root->GetStoredMinimalSize();
        const YSize size = root->GetSize();
        // The window grows but does not shrink: at 600 wide with a minimum of 400 it stays 600. A
        // case that follows a larger one therefore runs in the larger window.
        root->SetSize(
            YSize{std::max(size.width, minimal.width), std::max(size.height, minimal.height)});
        Run();
    }

    // The container's contents as its layouts place them: "[a b]" a row of the controls a
    // and b, "G{...}" a framed group captioned G, "|" the gap between groups, other controls
    // by their names.
    static std::string Contents(YControl* container)
    {
        // Children are read in tree order, not by their position on screen; where they really lie
        // is checked separately, from the collected rows.
        std::string out;
        for (YControl* child : container->GetChildren())
        {
            // A client control counts even when no layout places it. The "NoEditor" text is one,
            // and skipping it would make a face without controls read as an empty string.
            if (child->GetPlacingLayout() == nullptr && container->GetClientControl() != child)
                continue; // the style's caption, which the layouts do not place
            if (dynamic_cast<YSpacer*>(child) != nullptr)
            {
                out += "|";
            }
            else if (dynamic_cast<YContainer*>(child) != nullptr)
            {
                std::string row;
                for (YControl* cell : child->GetChildren())
                    row += (row.empty() ? "" : " ") + Ascii(cell->GetName());
                out += "[" + row + "]";
            }
            else if (dynamic_cast<YPanel*>(child) != nullptr)
            {
                // These are EXPECT checks because ASSERT cannot be used in a function that returns
                // a value.
                EXPECT_EQ(child->GetCaptionType(), 1);
                EXPECT_EQ(Ascii(child->GetCaption()), Ascii(child->GetName()));
                out += Ascii(child->GetCaption()) + "{" + Contents(child) + "}";
            }
            else
            {
                out += Ascii(child->GetName());
            }
        }
        return out;
    }
    // The cells of the rows, row by row, as they are placed in the window.
    static void CollectRows(YControl* container, std::vector<std::vector<YControl*>>& rows)
    {
        for (YControl* child : container->GetChildren())
        {
            if (child->GetPlacingLayout() == nullptr)
                continue;
            // A container's cells become one row, while a group's panel is entered for rows of its
            // own. Grouped and ungrouped rows so end up in one flat list. The pointers in it hold
            // until the next rebuild.
            if (dynamic_cast<YContainer*>(child) != nullptr)
                rows.emplace_back(child->GetChildren().begin(), child->GetChildren().end());
            else if (dynamic_cast<YPanel*>(child) != nullptr)
                CollectRows(child, rows);
        }
    }

    // The cast gives nullptr for an empty slot, so tests can compare the result with nullptr to
    // ask whether the multiparameter has a knob.
    YControl* Knob(int32_t k) { return dynamic_cast<YControl*>(adapter->sidePanelKnobs[k]); }
    YButton* SwitchButton(int32_t k)
    {
        return dynamic_cast<YButton*>(adapter->sidePanelSwitches[k]);
    }

    // Created under the editor's controls and not deleted by this fixture; the pointers are here
    // only so that tests can reach the parts of the face.
    YPanel* face = nullptr;
    YColorBox* background = nullptr;
    YStatic* image = nullptr;
    YContainer* editors = nullptr;
    YButton* editToggle = nullptr;
    // Receives nothing until a test installs it as the hook.
    SwitchClicks clicks;
    // What the hook was before a test replaced it. It stays null in tests that install none, and
    // the destructor then sets null.
    YMultiParameterEditorHook* m_previousMultiParameterHook = nullptr;
};

// Runs one face through a table of settings and compares its text form. Four controls make two
// rows of two, three make a row of two and a row of one. Group names are matched without regard to
// case and shown as the first member spells them: "b", "A", "a", "B" give A with m1 and m2, then b
// with m0 and m3. Ungrouped controls come first, even when their indices are higher.
TEST_F(YActivePresetsControlsTest, NamedMultiparametersGoInNearSquareRowsUnderTheirGroups)
{
    const YMultiParameterMode N = YMultiParameterModeNormal;
    const YMultiParameterMode S = YMultiParameterModeSwitch;
    const YMultiParameterMode T = YMultiParameterModeTrigger;
    const YMultiParameterMode B = YMultiParameterModeBanks;
    const struct
    {
        const char* what;
        std::vector<Setting> settings;
        const char* shown;
    } cases[] = {
        {"four without groups",
         {{"a", "", N}, {"b", "", S}, {"c", "", T}, {"d", "", B}},
         "[a b][c d]"},
        {"three", {{"a", "", N}, {"b", "", N}, {"c", "", S}}, "[a b][c]"},
        {"one", {{"", "", N}, {"", "", N}, {"only", "", N}}, "[only]"},
        {"four in one group",
         {{"a", "Mix", N}, {"b", "Mix", N}, {"c", "Mix", T}, {"d", "Mix", N}},
         "Mix{[a b][c d]}"},
        {"starred and empty names",
         {{"*x", "", N}, {"", "", S}, {"c", "", N}, {"d", "", S}},
         "[c d]"},
        {"none named", {{"*x", "", N}, {"", "", S}, {"*", "", N}}, "NoEditor"},
        {"groups b, A, a, B",
         {{"m0", "b", N}, {"m1", "A", N}, {"m2", "a", S}, {"m3", "B", N}},
         "A{[m1 m2]}|b{[m0 m3]}"},
        {"ungrouped before a group",
         {{"m0", "Z", N}, {"m1", "", N}, {"m2", "", N}},
         "[m1 m2]|Z{[m0]}"},
    };
    // All cases share one face, so each rebuild must also clear away the controls of the case
    // before. A leftover would appear in the text or as a slot that should be null.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Set(c.settings);
        Build();
        EXPECT_EQ(Contents(editors), c.shown);

        // Each multiparameter's control by its mode, and none for the unnamed.
        for (int32_t k = 0; k < Adapter::MultiParameterCount; ++k)
        {
            const YAudioEffectPluginMultiParameter& m = adapter->multiParameters[k];
            // The empty check comes first so that the first character is read only when there is
            // one.
            const bool named = !m.Name.IsEmpty() && m.Name.CharAt(0) != u'*';
            // Banks is not in this list, so a multiparameter in that mode is expected to have a
            // knob, like the normal ones.
            const bool switchLike =
                m.Mode == YMultiParameterModeSwitch || m.Mode == YMultiParameterModeTrigger;
            EXPECT_EQ(Knob(k) != nullptr, named && !switchLike) << k;
            EXPECT_EQ(SwitchButton(k) != nullptr, named && switchLike) << k;
        }

        // Rows lie one under the other, a row's controls side by side.
        std::vector<std::vector<YControl*>> rows;
        CollectRows(editors, rows);
        // Starts at -1 so that a first row at y = 0 passes.
        int32_t bottom = -1;
        for (const std::vector<YControl*>& row : rows)
        {
            int32_t right = -1;
            for (YControl* cell : row)
            {
                const YPoint at = cell->GetPositionInWindow();
                EXPECT_GT(cell->GetCurrentSize().width, 0) << Ascii(cell->GetName());
                EXPECT_GE(at.y, bottom) << Ascii(cell->GetName());
                EXPECT_GE(at.x, right) << Ascii(cell->GetName());
                right = at.x + cell->GetCurrentSize().width;
            }
            // The lower edge is taken only after the whole row has been compared. Updating it cell
            // by cell would make the second cell of a row fail for lying beside the first.
            for (YControl* cell : row)
                bottom =
                    std::max(bottom, cell->GetPositionInWindow().y + cell->GetCurrentSize().height);
        }
    }

    // No named multiparameter: the text fills the container.
    Set({});
    Build();
    auto* noEditor = dynamic_cast<YStatic*>(Named(editors, "NoEditor"));
    ASSERT_NE(noEditor, nullptr);
    EXPECT_EQ(editors->GetClientControl(), noEditor);
    EXPECT_NE(noEditor->GetContent()->document, nullptr);
}

TEST_F(YActivePresetsControlsTest, KnobAndSwitchCarryTheNameTheInfoAndTheIndex)
{
    // The first slot is left unnamed so that the indices 1 and 2 differ from the order in which
    // the controls are made; a tag that merely counted controls would be caught.
    Set({{"", "", YMultiParameterModeNormal},
         {"Drive", "", YMultiParameterModeNormal},
         {"Kick", "", YMultiParameterModeSwitch}});
    adapter->multiParameters[1].Info = YString("How hard it drives");
    adapter->multiParameters[1].valueRecord.floating.defaultValue = 0.25;
    adapter->multiParameters[2].Info = YString("Kicks in");
    Build();

    auto* knob = dynamic_cast<YRotator*>(Knob(1));
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(Ascii(knob->GetName()), "Drive");
    EXPECT_EQ(Ascii(knob->GetHelp()), "How hard it drives");
    // Starts at a value that is no index, so a lookup that wrote nothing cannot pass for a match.
    int64_t tag = -1;
    EXPECT_TRUE(knob->GetAttachments().FindValue(0, tag));
    EXPECT_EQ(tag, 1);
    auto* value = dynamic_cast<YValuePercents*>(knob->GetValue());
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(value->GetDefaultValue(), 0.25);
    // The caption is a sibling of the knob, so it is looked up under the knob's parent.
    auto* label = dynamic_cast<YStatic*>(Named(knob->GetParent(), "Label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Ascii(label->GetContent().GetText()), "Drive");
    // The caption sits above the knob.
    EXPECT_LT(label->GetPositionInWindow().y, knob->GetPositionInWindow().y);

    YButton* button = SwitchButton(2);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Ascii(button->GetName()), "Kick");
    EXPECT_EQ(Ascii(button->GetHelp()), "Kicks in");
    EXPECT_TRUE(button->IsSwitchable());
    EXPECT_TRUE(button->GetAttachments().FindValue(0, tag));
    EXPECT_EQ(tag, 2);
    // 120 by 80 is the smallest size before scaling, so it is scaled as the button scales it
    // before comparing.
    EXPECT_GE(button->GetCurrentSize().width, button->ScaleSizeX(120));
    EXPECT_GE(button->GetCurrentSize().height, button->ScaleSizeY(80));
    // The text fades when the button is on: alpha goes from 255 to 127, about half. The content is
    // fetched again after each switch, because the change is made to what the button then shows.
    button->Switch(false);
    EXPECT_EQ(Ascii(button->GetContent().GetText()), "Kick");
    EXPECT_EQ(button->GetContent()->textAlpha, 255);
    button->Switch(true);
    EXPECT_EQ(button->GetContent()->textAlpha, 127);
}

// At rest a switch is on from half way up: 0.5 is on, 0.49 is off. While it ramps, the direction
// decides and not the position, so 0.9 on the way down is already off and 0.1 on the way up is
// already on. A trigger starts off in both of its cases, even at 1.0.
TEST_F(YActivePresetsControlsTest, TheSwitchButtonStartsFromTheRampOfASwitchAndNotOfATrigger)
{
    const struct
    {
        const char* what;
        YMultiParameterMode mode;
        double position;
        bool ramping;
        double direction;
        bool on;
    } cases[] = {
        {"at rest at half way", YMultiParameterModeSwitch, 0.5, false, 0.0, true},
        {"at rest below half way", YMultiParameterModeSwitch, 0.49, false, 0.0, false},
        {"ramping down from the top", YMultiParameterModeSwitch, 0.9, true, -0.01, false},
        {"ramping up from the bottom", YMultiParameterModeSwitch, 0.1, true, 0.01, true},
        {"a trigger at the top", YMultiParameterModeTrigger, 1.0, false, 0.0, false},
        {"a trigger ramping up", YMultiParameterModeTrigger, 0.7, true, 0.01, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Set({{"Kick", "", c.mode}});
        YAudioEffectPluginMultiParameter& m = adapter->multiParameters[0];
        // The stored value and the ramp position are kept equal, so a case describes one
        // consistent state.
        m.valueRecord.floating.value = c.position;
        m.rampPosition = c.position;
        m.rampStarted = c.ramping;
        m.rampDirection = c.direction;
        Build();
        ASSERT_NE(SwitchButton(0), nullptr);
        EXPECT_EQ(SwitchButton(0)->IsSwitched(), c.on);
    }

    // Afterwards the button follows the multiparameter together with the strips.
    Set({{"Kick", "", YMultiParameterModeSwitch}});
    YAudioEffectPluginMultiParameter& m = adapter->multiParameters[0];
    // The last case left a ramp running at 0.7, and Set does not touch ramps, so both are reset by
    // hand before the rebuild.
    m.rampStarted = false;
    m.rampPosition = 0.0;
    Build();
    EXPECT_FALSE(SwitchButton(0)->IsSwitched());
    m.rampPosition = 1.0;
    // Called without a rebuild, so it is the existing button that has to change its state.
    adapter->UpdateMultiParameterControls();
    Run();
    EXPECT_TRUE(SwitchButton(0)->IsSwitched());
}

TEST_F(YActivePresetsControlsTest, AClickOnASwitchReachesTheShellWithItsMultiparameter)
{
    // Installed before Build, because the buttons are handed to the hook while they are made.
    m_previousMultiParameterHook = YSetMultiParameterEditorHook(&clicks);
    Set({{"Drive", "", YMultiParameterModeNormal},
         {"", "", YMultiParameterModeSwitch},
         {"Kick", "", YMultiParameterModeSwitch},
         {"Snare", "", YMultiParameterModeTrigger}});
    Build();
    ASSERT_NE(SwitchButton(2), nullptr);
    ASSERT_NE(SwitchButton(3), nullptr);
    // Slot 1 has the switch mode but no name and gets no button, so the first button belongs to
    // index 2 and not to 1 or 0.
    EXPECT_EQ(clicks.connected.at(SwitchButton(2)), 2);
    EXPECT_EQ(clicks.connected.at(SwitchButton(3)), 3);

    ClickOn(*SwitchButton(2));
    ClickOn(*SwitchButton(3));
    EXPECT_EQ(clicks.clicked, (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(SwitchButton(2)->IsSwitched());

    // Without the shell a click only toggles the button.
    YSetMultiParameterEditorHook(m_previousMultiParameterHook);
    // The recorded addresses belong to buttons that the next rebuild replaces.
    clicks.connected.clear();
    Build();
    ClickOn(*SwitchButton(2));
    // Still the two clicks from before: the third reached no handler of the recorder.
    EXPECT_EQ(clicks.clicked.size(), 2u);
}

TEST_F(YActivePresetsControlsTest, DraggingAKnobMovesTheMultiparameterAndItsTarget)
{
    // The target is set up before Set is called, which leaves targets alone. Index 1 is used so
    // that a mix-up with the first multiparameter would show.
    YAudioEffectPluginMultiParameter& m = adapter->multiParameters[1];
    YAudioEffectPluginMultiParameterParameter& target = *m.targets[0];
    const int32_t gain = ParameterOf("Gain");
    target.parameterIndex = gain;
    target.parameterName = adapter->GetParameterID(gain);
    target.Enabled = true;
    Set({{"", "", YMultiParameterModeNormal}, {"Drive", "", YMultiParameterModeNormal}});
    // Starts half way, so an upward drag has room to raise the value.
    m.valueRecord.floating.value = 0.5;
    Build();
    auto* knob = dynamic_cast<YRotator*>(Knob(1));
    ASSERT_NE(knob, nullptr);
    const double gainBefore = adapter->GetParameter(gain);
    // Emptied here so that only what the drag reports is looked at below.
    host.automation.clear();

    const YPoint centre = ScreenCentre(*knob);
    backend->Advance(1000);
    // Screen y grows downwards, so 25 pixels less is an upward drag, made in 5 steps.
    DragAlong(centre, YPoint{centre.x, centre.y - 25}, 5);
    Run();
    EXPECT_GT(m.valueRecord.floating.value, 0.55);
    EXPECT_LE(m.valueRecord.floating.value, 1.0);
    EXPECT_NE(adapter->GetParameter(gain), gainBefore) << "the target follows";
    // The host knows the multiparameter under an index of its own, which is found through the
    // adapter of its value record.
    const int32_t position = YGetCustomAdapter(m.valueRecord)->firstIndex;
    bool reported = false;
    // Searches the whole list, since the report may stand among others, such as those for the gain
    // that follows.
    for (const auto& [index, value] : host.automation)
        reported = reported || index == position;
    EXPECT_TRUE(reported) << "the host hears of the multiparameter";

    // The knob shows the value as the multiparameter's own text, and follows the host.
    EXPECT_EQ(Ascii(knob->GetValue()->GetDisplayText()),
              Ascii(m.ConvertEditorValueText(YString())));
    // Now the change comes from the host's side: 0.3 must reach the knob's text as 30.0% without a
    // rebuild.
    adapter->SetParameter(position, 0.3, false);
    Run();
    EXPECT_EQ(Ascii(knob->GetContent().GetText()), "30.0%");
}

TEST_F(YActivePresetsControlsTest, WhatTheEditFaceChangedShowsOnceItIsLeft)
{
    Set({{"Drive", "", YMultiParameterModeNormal}, {"Kick", "", YMultiParameterModeSwitch}});
    Build();
    ASSERT_EQ(Contents(editors), "[Drive Kick]");
    // Taken while the knob is still alive. After a rebuild the raw pointer could not tell whether
    // its control was gone, but the token can.
    const YLivenessToken oldKnob = Knob(0)->GetLivenessToken();

    ClickOn(*editToggle);
    ASSERT_TRUE(adapter->activePresetsEdit);
    EXPECT_FALSE(face->IsVisible());
    EXPECT_TRUE(dynamic_cast<YControl*>(adapter->activePresetsEditorPanel)->IsVisible());
    // What the multiparameter editor's name, group and mode controls write.
    adapter->multiParameters[0].Name = YString("Tone");
    adapter->multiParameters[0].Group = YString("Colour");
    adapter->multiParameters[1].Mode = YMultiParameterModeNormal;
    // The names were written straight into the adapter, so the hidden controls still show the old
    // ones until the toggle goes back.
    EXPECT_EQ(Contents(editors), "[Drive Kick]") << "nothing is rebuilt in the edit face";

    ClickOn(*editToggle);
    ASSERT_FALSE(adapter->activePresetsEdit);
    EXPECT_TRUE(face->IsVisible());
    EXPECT_FALSE(oldKnob.IsAlive());
    EXPECT_EQ(Contents(editors), "[Kick]|Colour{[Tone]}");
    ASSERT_NE(Knob(0), nullptr);
    EXPECT_EQ(Ascii(Knob(0)->GetName()), "Tone");
    EXPECT_TRUE(Knob(0)->IsShowing());
    // Index 1 changed from a switch to a knob, so its old slot must be cleared and not keep the
    // address of a removed button.
    EXPECT_EQ(SwitchButton(1), nullptr);
    ASSERT_NE(Knob(1), nullptr);

    // Without a view the toggle's handler only brings the window up to date.
    adapter->activePresetsPanel = nullptr;
    // This click turns the edit flag on again, but with no panel set there are no faces to swap,
    // so the face stays visible and its knob remains.
    ClickOn(*editToggle);
    EXPECT_TRUE(face->IsVisible());
    EXPECT_NE(Knob(0), nullptr);
}

TEST_F(YActivePresetsControlsTest, ThePictureShowsOnBlackOnlyWithAWidthAndAHeight)
{
    Set({{"Drive", "", YMultiParameterModeNormal}});
    Build();
    EXPECT_FALSE(background->IsVisible()) << "no picture";

    auto bitmap = std::make_unique<YBitmap>();
    Paint(*bitmap, 40, 30, [](int32_t x, int32_t y) { return Gradient(x, y); });
    adapter->activePresetsPicture = std::move(bitmap);
    Build();
    EXPECT_TRUE(background->IsVisible());
    EXPECT_EQ(background->color.alpha, 255);
    // The three channels joined by OR are 0 only when each of them is 0, which means black.
    EXPECT_EQ(background->color.red | background->color.green | background->color.blue, 0);
    // Held by reference, so the width check after the adapter's picture is dropped reads what the
    // face holds then, not a copy taken earlier.
    const YContent& shown = image->GetContentHolder();
    ASSERT_NE(shown->image.bitmap, nullptr);
    EXPECT_EQ(shown->image.bitmap->GetWidth(), 40);
    EXPECT_EQ(shown->image.bitmap->GetHeight(), 30);
    // The face keeps its own copy: the adapter's picture may go.
    adapter->activePresetsPicture.reset();
    Run();
    EXPECT_EQ(shown->image.bitmap->GetWidth(), 40);

    // The pointer is set but the bitmap has no size, so a test for null alone would still show the
    // background.
    adapter->activePresetsPicture = std::make_unique<YBitmap>();
    Build();
    EXPECT_FALSE(background->IsVisible()) << "an empty picture";
}

// Goes from the settings to the pixels. The groups differ only in case and so pair up, and Space
// comes before Tone although Tone has the lower index.
TEST_F(YActivePresetsControlsTest, TheGroupedFaceAsAPersonSeesIt)
{
    auto bitmap = std::make_unique<YBitmap>();
    Paint(*bitmap, 160, 48, [](int32_t x, int32_t y) { return Gradient(x, y); });
    adapter->activePresetsPicture = std::move(bitmap);
    Set({{"Drive", "Tone", YMultiParameterModeNormal},
         {"Width", "Space", YMultiParameterModeNormal},
         {"Bright", "tone", YMultiParameterModeSwitch},
         {"Freeze", "space", YMultiParameterModeTrigger}});
    // A switch at rest at the top starts on, so the picture includes a lit button.
    adapter->multiParameters[2].rampPosition = 1.0;
    Build();
    EXPECT_EQ(Contents(editors), "Space{[Width Freeze]}|Tone{[Drive Bright]}");

    YBitmap picture;
    ShotOfForeground(picture);
    WriteArtefact(picture, "active-presets-controls.png");
    // The picture's middle shows in the middle of its static, above the controls.
    const YPoint at = image->GetPositionInWindow();
    const YSize size = image->GetCurrentSize();
    // The static must be at least as large as the 160 by 48 picture, or its middle need not be the
    // picture's middle.
    ASSERT_GE(size.width, 160);
    ASSERT_GE(size.height, 48);
    // In whole pixels this allows the picture's lower edge to touch the top of the controls but
    // not to pass it.
    ASSERT_LT(at.y + size.height, editors->GetPositionInWindow().y + 1);
    // Pixels are stored row by row, so the index is y times the width plus x.
    const YColor middle =
        picture.GetPixels()[(at.y + size.height / 2) * picture.GetWidth() + at.x + size.width / 2];
    // Red changes by 1 a column and green by 5 a row, so the tolerances of 2 and 10 both allow a
    // shift of two pixels. The expected colour is 80, 120, 64.
    EXPECT_NEAR(middle.red, Gradient(80, 24).red, 2) << Describe(middle);
    EXPECT_NEAR(middle.green, Gradient(80, 24).green, 10) << Describe(middle);
    EXPECT_NEAR(middle.blue, Gradient(80, 24).blue, 2) << Describe(middle);
}

} // namespace
