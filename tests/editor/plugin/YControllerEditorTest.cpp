// The "MIDI settings" window over the product's effect adapter on the headless backend: MIDI
// arrives through the adapter's MIDI entry, so learning runs on the posted events as in use.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "editor/plugin/YControllerEditor.h"
#include "editor/plugin/YParameterSelector.h"
#include "editor/plugin/YEditorHook.h"
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YValueControls.h"
#include "gui/files/YStringListBoxWithTree.h"
#include "gui/images/YBitmap.h"
#include "gui/state/YControlState.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "presets/YPresetGUI.h"
#include "services/YConfiguration.h"
#include "services/YFile.h"
#include "services/YHexaStream.h"
#include "services/YMemoryStream.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/CaptionPresetGUI.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/dialogs/DialogTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/services/TestFolder.h"

namespace
{

using Window = YAudioEffectPluginToAudioPluginAdapter::ControllerEditor;

// The preset GUI's name question answered by the test: false cancels.
class NamingPresetGUI : public CaptionPresetGUI
{
public:
    // The question is counted even when it is cancelled. The name goes into the preset item only
    // on acceptance, so a cancel leaves the item as it was.
    bool AskNewPresetName(YXMLItem& preset, int32_t, YObject*) override
    {
        ++asked;
        if (!answer)
            return false;
        preset.SetAttribute("name", YString("Mine"));
        return true;
    }
    bool answer = true;
    int32_t asked = 0;
};

// Each test gets its own adapter and home folder, while the editor hook and the parameter chooser
// are shared by the whole process. The fixture therefore remembers both and puts them back, so
// that one test's choice does not reach the next.
class YControllerEditorTest : public DialogTest
{
protected:
    // Setting a null hook returns the one installed before, which the destructor needs.
    // YInstallEditorHook then starts from an empty slot.
    YControllerEditorTest() : m_previousHook(YSetPluginEditorHook(nullptr))
    {
        // The home folder is redirected before the module and the configuration path are first
        // asked for, so that what they derive from it lies in the test's folder.
        UseFolderAsHome(env, folder);
        YGetModuleInstance();
        YConfiguration::GetGlobalConfigurationPath();
        YInstallEditorHook();
        // False when the installed style cannot be loaded. Tests that need the style's row heights
        // or its shown buttons skip themselves then, and the others run without it.
        styled = LoadInstalledStyle(textured);
        adapter.Initialize("Vellumbra", "Korvanta", YEqualizerAudioEffectPluginInterface, nullptr);
    }
    ~YControllerEditorTest() override
    {
        Window::parameterChooser = m_previousChooser;
        // The editor is closed and its posted events are run while the adapter, the style and the
        // backend still exist. The hook goes back last, once nothing of this test's editor is left
        // to use it.
        adapter.SetEditorOpen(false);
        SettleAndDispatch();
        YSetPluginEditorHook(m_previousHook);
    }
    // Opens through the same hook entry as the product and returns the window the adapter holds
    // afterwards. A second call replaces the window, so a reference from an earlier call must not
    // be used again; the default of -1 asks for no particular controller.
    Window& Open(int32_t controller = -1, bool learn = false)
    {
        YOpenControllerEditor(&adapter, nullptr, controller, learn);
        auto* window = dynamic_cast<Window*>(adapter.controllerEditor.window);
        // A fatal assertion cannot be used in a function that returns a value, so a missing window
        // is reported here but does not stop the function.
        EXPECT_NE(window, nullptr);
        if (styled)
            window->SetStyle(&textured);
        // The style is set after the window exists, so the display is updated and the events are
        // run before a test measures positions or clicks.
        window->UpdateDisplay();
        SettleAndDispatch();
        return *window;
    }
    // A MIDI message through the adapter's MIDI entry, then the posted events.
    void Send(uint8_t status, uint8_t d1, uint8_t d2)
    {
        // The status byte's low four bits hold the channel counted from 0, while the records count
        // from 1. 0xB3, 74, 64 is thus a control change on channel 4, controller 74, value 64.
        const uint8_t message[3] = {status, d1, d2};
        adapter.ProcessMIDIEvent(0, message);
        SettleAndDispatch();
    }
    // The screen point at the fraction of the control's width, at its middle height.
    static YPoint ScreenPoint(YControl& control, double across = 0.5)
    {
        // Input is given to the backend in screen coordinates, so the control's place in the
        // window is added to the window's place on the screen. With a width of 200, across 0.1
        // gives 20 pixels from the left edge.
        const YPoint at = control.GetPositionInWindow();
        const YPoint origin = control.GetWindow()->GetPosition();
        const YSize size = control.GetCurrentSize();
        return YPoint{origin.x + at.x + static_cast<int32_t>(size.width * across),
                      origin.y + at.y + size.height / 2};
    }
    // A left press at one point, moved to another and released, as a user's hand does.
    void Drag(YPoint from, YPoint to)
    {
        // Events are run after the press and again after the move, so the control sees a press, a
        // move and a release as separate steps. Equal points make the drag a plain click.
        backend->MouseMove(from);
        backend->ButtonDown(ywin::Button::Left);
        SettleAndDispatch();
        backend->MouseMove(to);
        SettleAndDispatch();
        backend->ButtonUp(ywin::Button::Left);
        SettleAndDispatch();
    }
    // The host index of the parameter whose identifier ends with the text.
    int32_t HostParameter(const std::string& suffix)
    {
        // The first match in host order wins, and -1 means none, which callers must check before
        // using the index.
        for (int32_t i = 0; i < adapter.GetNumParameters(); ++i)
        {
            const std::string id = Ascii(adapter.GetParameterID(i));
            // The length is compared first: the sizes are unsigned, and a shorter identifier would
            // make the subtraction wrap round to a huge offset.
            if (id.size() >= suffix.size() &&
                id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0)
                return i;
        }
        return -1;
    }

    // Members are destroyed in reverse order, so the adapter goes before the style its window was
    // drawn with, and the environment is restored before the folder is removed.
    TestFolder folder;
    ScopedEnvironment env;
    YTexturedStyle textured;
    bool styled = false;
    YAudioEffectPluginToAudioPluginAdapter adapter;

private:
    YPluginEditorHook* m_previousHook;
    // Read when the fixture is constructed, before a test body can install its own chooser.
    Window::ParameterChooser m_previousChooser = Window::parameterChooser;
};

// The list comes from a static function, so no window or adapter is needed. An entry's index is
// the number stored in a record, which is why the order matters: step 130 of the source control
// stores the velocity pseudo controller.
TEST(ControllerSources, NumbersWithTheirNamesThenThePseudoControllers)
{
    const YStringList sources = Window::MakeControllerSources();
    // Fatal, because the rows below index the list up to 131.
    ASSERT_EQ(sources.Count(), Window::SourceCount);
    // The cases take numbers with a name, numbers without one (3 and 9, shown bare), the last real
    // MIDI controller 127 and the four pseudo controllers that follow it from 128.
    const struct
    {
        int32_t index;
        const char* text;
    } cases[] = {{0, "0 - Bank select"}, {3, "3"},
                 {7, "7 - Main volume"}, {9, "9"},
                 {127, "127 - Poly on"}, {128, "Aftertouch"},
                 {129, "Pitch-bend"},    {130, "Velocity (on & off)"},
                 {131, "Velocity (on)"}};
    for (const auto& c : cases)
        EXPECT_EQ(Ascii(sources[c.index]), c.text) << c.index;
}

TEST_F(YControllerEditorTest, TheWindowIsATopLevelWindowOnTheChosenControllerLearning)
{
    CaptionPresetGUI presets;
    // An empty name with a valid index is the state that opening has to complete: the name must
    // become the identifier of parameter 2, both in the record and on the button.
    adapter.controllers[4].parameterName = YString();
    adapter.controllers[4].parameterIndex = 2;
    Window& window = Open(4, true);
    EXPECT_EQ(Ascii(window.GetName()), "MIDISettings");
    EXPECT_EQ(Ascii(window.GetCaption()), "MIDI settings");
    EXPECT_TRUE(window.IsTopLevel());
    EXPECT_EQ(Ascii(window.presets.name), "VellumbraControllers");
    EXPECT_EQ(adapter.controllerEditorReference, &window);
    EXPECT_EQ(window.controllerList->current, 4);
    EXPECT_TRUE(window.controllerLearn[4]);
    // The button is bound to the flag's own address, so a click changes the very flag that
    // incoming MIDI consults. Selecting another row has to move this binding.
    EXPECT_EQ(window.controllerLearnButton->boundState, &window.controllerLearn[4]);
    EXPECT_EQ(Ascii(adapter.controllers[4].parameterName), Ascii(adapter.GetParameterID(2)))
        << "an empty name is taken from its index";
    EXPECT_EQ(Ascii(window.controllerParameterButton->GetContent().GetText()),
              Ascii(adapter.GetParameterID(2)));
    EXPECT_EQ(window.controllerList->GetCount(), 32);
    EXPECT_EQ(window.noteList->GetCount(), 32);
    for (YPanel* panel : {window.controllersPanel, window.notesPanel, window.presetSwitchPanel})
        ASSERT_NE(panel, nullptr);

    YBitmap shown;
    ExpectShownWhole(window);
    ShootWindow(window, "midi-settings.png", shown);
}

// Note controllers have no parameter name until one is chosen: their rows still take the
// style's row height and show their check boxes, drawn as the named controller rows draw them.
TEST_F(YControllerEditorTest, RowsWithoutAParameterNameKeepTheirHeightAndShowTheirCheckBoxes)
{
    // The expected row height is read from the style, so there is nothing to compare with when it
    // is missing.
    if (!styled)
        GTEST_SKIP() << "the installed style is not there";
    // One named note row among unnamed ones, so that rows 1 to 3 cover both cases in the same
    // list.
    adapter.noteControllers[2].parameterName = YString("Named");
    Window& window = Open();
    // These two lines fix what the comparison rests on: row 1 is unnamed in the note list and
    // named in the controller list.
    ASSERT_TRUE(adapter.noteControllers[1].parameterName.IsEmpty());
    ASSERT_FALSE(adapter.controllers[1].parameterName.IsEmpty());
    const int32_t rowHeight = textured.GetSize(YStyleSizeDefaultListBoxItemHeight);
    ASSERT_GT(rowHeight, 0);
    for (int32_t row = 0; row < 4; ++row)
    {
        SCOPED_TRACE(row);
        const YRectangle note = window.noteList->GetItemRect(row);
        const YRectangle controller = window.controllerList->GetItemRect(row);
        // The rectangle's bottom is its last row of pixels, so the height is one more than the
        // difference: top 20 and bottom 39 make 20 pixels.
        EXPECT_EQ(note.bottom - note.top + 1, rowHeight);
        EXPECT_EQ(controller.bottom - controller.top + 1, rowHeight);
        EXPECT_EQ(note.top, controller.top);
    }

    YBitmap shown;
    ExpectShownWhole(window);
    // The picture has to be taken before the columns are compared, since they are read from this
    // bitmap.
    ShootWindow(window, "midi-settings-unnamed-notes.png", shown);
    // The check-box column of rows 1 to 3 (none of them current), the same in both lists.
    const auto column = [&](YControl& list, const YRectangle& first, const YRectangle& last)
    {
        // Item rectangles are relative to their list, so the list's place in the window is added.
        // The strip is one row height wide, from the left edge of the rows, which leaves out the
        // text that differs between the lists.
        const YPoint at = list.GetPositionInWindow();
        std::vector<uint32_t> pixels;
        for (int32_t y = first.top; y <= last.bottom; ++y)
            for (int32_t x = first.left; x < first.left + rowHeight; ++x)
            {
                const YColor c = shown.GetColor(at.x + x, at.y + y);
                // Packing the colour into one number lets the strips be compared as vectors and
                // their distinct colours be counted in a set.
                pixels.push_back(uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue);
            }
        return pixels;
    };
    const std::vector<uint32_t> notes =
        column(*window.noteList, window.noteList->GetItemRect(1), window.noteList->GetItemRect(3));
    EXPECT_EQ(notes, column(*window.controllerList, window.controllerList->GetItemRect(1),
                            window.controllerList->GetItemRect(3)));
    // Two blank strips would be equal as well. More than two distinct colours show that something
    // beyond a background was painted.
    EXPECT_GT(std::set<uint32_t>(notes.begin(), notes.end()).size(), 2u) << "boxes are drawn";
}

// "Attach MIDI controller" of a multiparameter opens the window learning on the controller it
// gave the parameter, so that the next controller message assigns it.
TEST_F(YControllerEditorTest, AttachingAControllerOpensTheWindowLearningOnIt)
{
    adapter.controllersEnabled = true;
    // Controller 0 is made busy, so the attachment has to pass over it and take controller 1, the
    // next free one.
    adapter.controllers[0].SetEnabled(true);
    adapter.AttachControllerToParameter(adapter.GetParameterID(3));
    SettleAndDispatch();
    auto* window = dynamic_cast<Window*>(adapter.controllerEditor.window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->controllerList->current, 1);
    EXPECT_TRUE(window->controllerLearn[1]);
    // 0xB1 is a control change on channel 2, so controller 1 must learn channel 2, number 21.
    // Controller 0 still has number 1, which shows that the message reached the learning record
    // alone.
    Send(0xB1, 21, 100);
    EXPECT_EQ(adapter.controllers[1].Channel, 2);
    EXPECT_EQ(adapter.controllers[1].Controller, 21);
    EXPECT_EQ(adapter.controllers[0].Controller, 1) << "not learning";
}

// An active preset whose multiparameters 2 and 4 are named prepares the controllers not in
// use for them, each over its multiparameter's full range, and switches none on.
TEST_F(YControllerEditorTest, ALoadedActivePresetPreparesFreeControllersForItsMultiParameters)
{
    // Both passes use the same adapter. Everything the first one leaves behind has to be reset at
    // the top of the second.
    for (const bool secondInUse : {false, true})
    {
        SCOPED_TRACE(secondInUse);
        for (auto& record : adapter.controllers)
        {
            record.SetEnabled(false);
            record.parameterName = YString();
            // A number that the preparation does not assign, so that a record which keeps 7 can be
            // told from one that was given a new number.
            record.Controller = 7;
        }
        if (secondInUse)
        {
            // In the second pass controller 1 belongs to the user: enabled, on another parameter
            // and with number 50. Loading must leave all of this alone.
            adapter.controllers[1].SetEnabled(true);
            adapter.controllers[1].parameterName = adapter.GetParameterID(0);
            adapter.controllers[1].Controller = 50;
        }
        YXMLItem settings("settings");
        // The first member selects the direction: 1 writes the settings into the item, 0 reads
        // them from it.
        YPluginStoreContext saving{1, &settings};
        adapter.StoreSettings(saving);
        // Multiparameters without targets are not written: the preset names them itself.
        YXMLItem* multi = settings.GetOrAddSubItem("MultiParameters");
        // The item names count from 0 and the parameter identifiers from 1, so MultiParameter1 is
        // "MultiParameter 2" and MultiParameter3 is "MultiParameter 4".
        multi->AddSubItem("MultiParameter1")->SetAttribute("Name", "Tone");
        multi->AddSubItem("MultiParameter3")->SetAttribute("Name", "Space");
        // The live names are cleared after saving, so a name that decides anything during the load
        // must have come from the preset.
        for (auto& multiParameter : adapter.multiParameters)
            multiParameter.Name = YString();
        YMemoryStream memory;
        // An active preset holds its settings as text, so the compressed bytes are written through
        // a hex stream into memory.
        YHexaStream hex(&memory);
        settings.WriteCompressed(hex, "utf-8");
        std::string data(static_cast<size_t>(memory.GetSize()), '\0');
        // Writing leaves the position at the end, so the stream is rewound before its text is
        // copied into the string, which was sized from it beforehand.
        memory.Seek(0, YSeekFromStart);
        memory.Read(data.data(), static_cast<int32_t>(data.size()));
        // Without the reset the second pass would append its preset behind the first, and index 0
        // would load the old one.
        adapter.activePresets.SetCount(0);
        adapter.activePresets.Add(YActivePreset{YString("A"), YString::FromAnsi(data.c_str())});
        adapter.currentActivePreset = 0;
        adapter.LoadActivePreset();

        // The slots are filled in order. Slot 0 gets multiparameter 1 and keeps number 7; the
        // named multiparameters follow, 2 in slot 1 with number 21 and 4 in slot 2 with number 22.
        // The unnamed third takes no slot, so slot 3 stays empty.
        const auto& first = adapter.controllers[0];
        EXPECT_EQ(Ascii(first.parameterName), "MultiParameter 1");
        EXPECT_EQ(first.Controller, 7) << "keeps its number";
        EXPECT_EQ(first.RangeMode, YRangeModeInterval);
        EXPECT_EQ(first.parameterIndex, adapter.FindParameterByID(YString("MultiParameter 1")));
        const auto& second = adapter.controllers[1];
        EXPECT_EQ(Ascii(second.parameterName),
                  secondInUse ? Ascii(adapter.GetParameterID(0)) : "MultiParameter 2");
        // A slot in use is skipped but still counted: multiparameter 2 then gets no controller,
        // and multiparameter 4 lands in slot 2 with number 22 in both passes.
        EXPECT_EQ(second.Controller, secondInUse ? 50 : 21);
        const auto& third = adapter.controllers[2];
        EXPECT_EQ(Ascii(third.parameterName), "MultiParameter 4") << "k moves on either way";
        EXPECT_EQ(third.Controller, 22);
        EXPECT_DOUBLE_EQ(third.valueRecord.floating.value, 0.0);
        EXPECT_DOUBLE_EQ(third.maxValueRecord.floating.value, 1.0);
        EXPECT_EQ(Ascii(adapter.controllers[3].parameterName), "");
        for (int32_t i : {0, 2})
            EXPECT_FALSE(adapter.controllers[i].IsEnabled()) << i;
        EXPECT_EQ(second.IsEnabled(), secondInUse);
    }
}

TEST_F(YControllerEditorTest, NamesAreTakenOnlyFromTheIndexOfAParameter)
{
    // The count itself is the first index past the end. Together with -1 and the two valid ends, 0
    // and count - 1, it checks the range test on both sides.
    const int32_t count = adapter.GetNumParameters();
    const struct
    {
        int32_t index;
        bool named;
    } cases[] = {{-1, false}, {count, false}, {count + 5, false}, {0, true}, {count - 1, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        // Cleared in each pass because the previous one may have filled it, and opening derives a
        // name only where there is none.
        adapter.controllers[1].parameterName = YString();
        adapter.controllers[1].parameterIndex = c.index;
        Open();
        EXPECT_EQ(Ascii(adapter.controllers[1].parameterName),
                  c.named ? Ascii(adapter.GetParameterID(c.index)) : "");
    }
}

TEST_F(YControllerEditorTest, EveryLearningControllerTakesTheMessageAndTheFlagsStay)
{
    Window& window = Open(2, true);
    // Setting the flag directly stands for a click on Learn with row 5 selected, which makes two
    // records learn at the same time.
    window.controllerLearn[5] = true;
    // Values that differ from the message in both fields, so a stray write to a record that is not
    // learning would show.
    adapter.controllers[7].Channel = 1;
    adapter.controllers[7].Controller = 10;
    Send(0xB3, 74, 64); // channel 4
    for (int32_t i : {2, 5})
    {
        EXPECT_EQ(adapter.controllers[i].Channel, 4) << i;
        EXPECT_EQ(adapter.controllers[i].Controller, 74) << i;
        EXPECT_TRUE(window.controllerLearn[i]) << "the flag stays set";
    }
    EXPECT_EQ(adapter.controllers[7].Channel, 1);
    EXPECT_EQ(adapter.controllers[7].Controller, 10);
    EXPECT_EQ(window.controllerSource->GetValue()->GetDisplayText(), YString("74 - Brightness"))
        << "the selected controller's controls show what it learned";
    EXPECT_NE(adapter.presetSwitchTrigger.controller, 74);

    // The preset switch alone.
    window.controllerLearn[2] = window.controllerLearn[5] = false;
    // The preset switch has its own flag and trigger. With the controller flags off, the next
    // message must change the trigger and leave controller 2 at number 74.
    window.presetSwitchLearn = true;
    Send(0xB0, 7, 10);
    EXPECT_EQ(adapter.presetSwitchTrigger.channel, 1);
    EXPECT_EQ(adapter.presetSwitchTrigger.controller, 7);
    EXPECT_EQ(adapter.controllers[2].Controller, 74);

    // Pitch bend learns its pseudo number.
    window.presetSwitchLearn = false;
    window.controllerLearn[0] = true;
    // 0xE2 is a pitch bend on channel 3, whose data bytes are the two halves of the position: 64 *
    // 128 + 0 = 8192, the centre. Neither byte is a controller number, so the pseudo number is
    // stored instead.
    Send(0xE2, 0, 64);
    EXPECT_EQ(adapter.controllers[0].Channel, 3);
    EXPECT_EQ(adapter.controllers[0].Controller, YAudioEffectPluginController::PitchBend);
}

// The window keeps its place on the screen in its state file, but not what it showed: its
// controls are the plug-in's own fields, and what a window of another instance or session
// showed last must not become this plug-in's set-up, nor switch learning on.
TEST_F(YControllerEditorTest, TheSavedWindowStateKeepsItsPlaceButSetsNoController)
{
    // The hooks are what connects windows to their state files, and they are process-wide. The
    // local object below removes them when the test is left, a failed assertion included.
    YInstallStateFiles();
    struct Uninstall
    {
        ~Uninstall() { YControl::SetStateFileHooks(YControl::StateFileHooks{}); }
    } uninstall;
    adapter.controllers[0].Channel = 5;
    adapter.controllers[0].Controller = 20;
    Window& first = Open(0, true);
    first.SetPosition(YPoint{123, 87});
    // Closing writes the state, and the posted events are run so that the first window is finished
    // before the second one opens and reads it.
    first.CloseWindow();
    SettleAndDispatch();

    // The record now differs from what the first window showed, so a restored control value would
    // be seen as channel 5 or number 20.
    adapter.controllers[0].Channel = 0;
    adapter.controllers[0].Controller = 7;
    Window& second = Open();
    EXPECT_EQ(second.GetPosition(), (YPoint{123, 87})) << "the place is kept";
    EXPECT_EQ(adapter.controllers[0].Channel, 0);
    EXPECT_EQ(adapter.controllers[0].Controller, 7);
    EXPECT_FALSE(second.controllerLearn[0]);
    // This message is on channel 5, number 20, just what the first window had shown. A learning
    // flag restored from the file would put these values into the record.
    Send(0xB4, 20, 100);
    EXPECT_EQ(adapter.controllers[0].Channel, 0) << "nothing learns";
    EXPECT_EQ(adapter.controllers[0].Controller, 7);
}

TEST_F(YControllerEditorTest, LearningNoteControllersTakeTheNote)
{
    Window& window = Open();
    // Two flags at once, as with the controllers: each learning record takes the note, and the
    // others keep theirs.
    window.noteLearn[1] = window.noteLearn[3] = true;
    // 0x91 is a note-on on channel 2, here with note 60 and velocity 100. Record 0 does not learn
    // and stays at note 48.
    Send(0x91, 60, 100);
    for (int32_t i : {1, 3})
    {
        EXPECT_EQ(adapter.noteControllers[i].Channel, 2) << i;
        EXPECT_EQ(adapter.noteControllers[i].Note, 60) << i;
    }
    EXPECT_EQ(adapter.noteControllers[0].Note, 48);
}

TEST_F(YControllerEditorTest, EnableTogglesSetWhetherThePanelsContentsAreEnabled)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    adapter.controllersEnabled = true;
    adapter.noteControllersEnabled = true;
    Window& window = Open();
    // Set after opening, so that the later check shows that switching the panel off changes
    // neither this value nor writes an old one back.
    adapter.controllers[0].Channel = 5;
    EXPECT_TRUE(window.controllerList->IsEnabledInTree());
    YCaptionButton* enable = nullptr;
    for (YCaptionButton* button : window.controllersPanel->GetCaptionButtons())
        if (Ascii(button->name) == "Enable")
            enable = button;
    ASSERT_NE(enable, nullptr);
    // The caption button is a description; what the user can hit is the button the style made for
    // it, so the click is aimed at that one.
    YButton* shown = FindShownCaptionButton(&window, enable);
    ASSERT_NE(shown, nullptr) << "the style shows the Enable toggle";
    const YPoint at = ScreenPoint(*shown);
    Drag(at, at);
    EXPECT_FALSE(adapter.controllersEnabled);
    EXPECT_FALSE(window.controllerList->IsEnabledInTree());
    EXPECT_FALSE(window.controllerValue->IsEnabledInTree());
    // The panel itself stays enabled because it carries the toggle. If it were disabled with its
    // contents, the user could not switch it on again.
    EXPECT_TRUE(window.controllersPanel->IsEnabledInTree());
    EXPECT_TRUE(window.noteList->IsEnabledInTree());
    // The preset switch's contents follow the controllers' toggle, while the note list, with a
    // toggle of its own, is not affected.
    EXPECT_FALSE(window.presetSwitchPanel->GetChild(0)->IsEnabledInTree());
    EXPECT_EQ(adapter.controllers[0].Channel, 5) << "the values stay";
    // Later than a double click.
    backend->Advance(1000);
    EXPECT_TRUE(shown->IsEnabledInTree()) << "the toggle stays usable";
    Drag(at, at);
    EXPECT_TRUE(adapter.controllersEnabled);
    EXPECT_TRUE(window.controllerValue->IsEnabledInTree());
}

TEST_F(YControllerEditorTest, DraggingAValueMovesTheSelectedRecordOnly)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Window& window = Open(5, false);
    // Either the value control is usable at once, or the controllers are switched off as a whole.
    // A control disabled for another reason ends the test here.
    ASSERT_TRUE(window.controllerValue->IsEnabledInTree() || !adapter.controllersEnabled);
    adapter.controllersEnabled = true;
    // The field was changed behind the window's back. Calling the toggle's handler makes the
    // window take over the new state, without which the drag would meet a disabled control.
    window.OnEnableToggled(YCaptionButtonClickParams());
    SettleAndDispatch();
    // The drag covers half of the control's width, from 0.1 to 0.6. The bounds below are wide,
    // since where the usable range starts within the control depends on the style.
    Drag(ScreenPoint(*window.controllerValue, 0.1), ScreenPoint(*window.controllerValue, 0.6));
    const double moved = adapter.controllers[5].valueRecord.floating.value;
    EXPECT_GT(moved, 0.3);
    EXPECT_LT(moved, 0.8);
    for (int32_t i = 0; i < YAudioEffectPluginToAudioPluginAdapter::ControllerCount; ++i)
    {
        if (i != 5)
        {
            EXPECT_DOUBLE_EQ(adapter.controllers[i].valueRecord.floating.value, 0.0) << i;
        }
    }
}

TEST_F(YControllerEditorTest, SelectingAnotherRowRebindsEveryControlToItsRecord)
{
    Window& window = Open();
    // Rows other than 0 in both lists, and different ones, so that a control still bound to the
    // first record, or to the other list's row, would write to the wrong place.
    window.controllerList->SetCurrentIndex(3, true);
    window.noteList->SetCurrentIndex(6, true);
    SettleAndDispatch();
    // The changes go through the controls' value objects, as a user's would, and are then read
    // from the records. This tests the binding rather than a copy held by the window.
    window.controllerValue->GetValue()->Set01(0.7);
    window.controllerMaxValue->GetValue()->Set01(0.9);
    window.controllerDepth->GetValue()->Set01(0.25);
    window.controllerRangeMode->GetValue()->SetStep(1);
    // For the channel, the source and the note the step is the stored number itself: step 9 gives
    // channel 9, step 130 the velocity pseudo controller, step 61 note 61.
    window.controllerChannel->GetValue()->SetStep(9);
    window.controllerSource->GetValue()->SetStep(130);
    window.noteMinValue->GetValue()->Set01(0.2);
    window.noteMode->GetValue()->SetStep(4);
    window.noteNote->GetValue()->SetStep(61);
    const auto& c = adapter.controllers[3];
    EXPECT_DOUBLE_EQ(c.valueRecord.floating.value, 0.7);
    EXPECT_DOUBLE_EQ(c.maxValueRecord.floating.value, 0.9);
    EXPECT_DOUBLE_EQ(c.rangeRecord.floating.value, 0.25);
    EXPECT_EQ(c.RangeMode, YRangeModeFullRange);
    EXPECT_EQ(c.Channel, 9);
    EXPECT_EQ(c.Controller, YAudioEffectPluginController::NoteVelocity);
    const auto& n = adapter.noteControllers[6];
    EXPECT_DOUBLE_EQ(n.valueRecord.floating.value, 0.2);
    EXPECT_EQ(n.Mode, YNoteControllerModeSwitch);
    EXPECT_EQ(n.Note, 61);
    EXPECT_DOUBLE_EQ(adapter.controllers[0].valueRecord.floating.value, 0.0) << "only that record";
    EXPECT_EQ(adapter.noteControllers[0].Note, 48);
    EXPECT_EQ(window.controllerLearnButton->boundState, &window.controllerLearn[3]);
    // The value texts are the target parameter's.
    adapter.controllers[3].parameterIndex = 2;
    EXPECT_EQ(Ascii(window.controllerValue->GetValue()->GetDisplayText()),
              Ascii(adapter.GetParameterValueNameFrom01(2, 0.7)));
    // Guards the comparison above, which would also hold if both sides fell back to the bare
    // number.
    EXPECT_NE(Ascii(window.controllerValue->GetValue()->GetDisplayText()), "0.700000");
    EXPECT_EQ(window.noteLearnButton->boundState, &window.noteLearn[6]);
}

TEST_F(YControllerEditorTest, AListWithoutACurrentRowShowsItsFirstRow)
{
    adapter.controllers[0].parameterName = YString("First");
    Window& window = Open();
    // One index below the range and one beyond the 32 rows. Actualise must bring both to row 0
    // before it binds the controls, since the index also selects a record.
    window.controllerList->current = -1;
    window.noteList->current = 40;
    window.Actualise();
    EXPECT_EQ(window.controllerList->current, 0);
    EXPECT_EQ(window.noteList->current, 0);
    EXPECT_EQ(Ascii(window.controllerParameterButton->GetContent().GetText()), "First");
}

TEST_F(YControllerEditorTest, PresetsStoreTheSetUpAndLoadingShowsIt)
{
    NamingPresetGUI gui;
    Window& window = Open();
    // Two values that differ from those set before loading, so that the check cannot pass on a
    // record that was left alone.
    adapter.controllers[0].Controller = 33;
    adapter.controllers[0].SetEnabled(true);

    gui.answer = false;
    EXPECT_FALSE(window.presets.AddPresetFromMenu());
    EXPECT_FALSE(YFile::Exists(YGetPresetFilePath(window.presets))) << "a cancel stores nothing";

    gui.answer = true;
    ASSERT_TRUE(window.presets.AddPresetFromMenu());
    // Changed after storing: number 33 and the enabled state can now come back only from the
    // preset.
    adapter.controllers[0].Controller = 12;
    adapter.controllers[0].SetEnabled(false);
    ASSERT_TRUE(window.presets.LoadPresetByIndex(&window, 0));
    SettleAndDispatch();
    EXPECT_EQ(adapter.controllers[0].Controller, 33);
    EXPECT_TRUE(adapter.controllers[0].IsEnabled());
    // The record alone is not enough. The source control must show the loaded number too, and 33
    // has no name in the list, so its text is the bare number.
    EXPECT_EQ(window.controllerSource->GetValue()->GetDisplayText(), YString("33"));
    YXMLItem tree;
    YList<YXMLItem*> stored;
    ASSERT_TRUE(YReadPresetList(YGetPresetFilePath(window.presets), tree, stored));
    ASSERT_EQ(stored.Count(), 1);
    YString name;
    EXPECT_TRUE(window.GetPresetName(*stored[0], name));
    EXPECT_EQ(Ascii(name), "Mine");
}

// The preset bar's "add" returns at once and names the new set-up in the dialog until the
// name is not empty; a cancelled name stores nothing.
TEST_F(YControllerEditorTest, ANewSetUpIsNamedInTheDialogUntilItHasAName)
{
    // The real preset GUI for this test only.
    struct RealPresetGUI
    {
        // The previous hook is taken out and kept before the real one is installed. The destructor
        // puts it back even when an assertion leaves the test early.
        RealPresetGUI() : previous(YSetPresetGUIHook(nullptr)) { YInstallPresetGUI(); }
        ~RealPresetGUI() { YSetPresetGUIHook(previous); }
        YPresetGUIHook* previous;
    } gui;
    Window& window = Open();
    adapter.controllers[2].Controller = 64;
    adapter.controllers[2].SetEnabled(true);
    const YString path = YGetPresetFilePath(window.presets);

    // Each pair is the text typed and whether OK was pressed. The empty name accepted with OK
    // brings the question back, and the second dialog is cancelled, so nothing is written.
    EXPECT_FALSE(AnswerTextDialogs([&] { return window.presets.AddPresetFromMenu(); },
                                   {{"", true}, {"Lost", false}}));
    EXPECT_FALSE(YFile::Exists(path)) << "a cancel stores nothing";

    // The call returns while the name is asked; the preset is stored once it is given.
    EXPECT_FALSE(AnswerTextDialogs(
        [&]
        {
            // These lines run inside the call, before the first dialog is answered. The result is
            // false although a preset will be stored later, so callers cannot read false as a
            // final refusal.
            const bool stored = window.presets.AddPresetFromMenu();
            EXPECT_FALSE(YFile::Exists(path)) << "stored before the name was given";
            return stored;
        },
        {{"", true}, {"", true}, {"Live", true}}));
    // One text per dialog of this call. The number is still 1 because the cancelled set-up left no
    // preset behind, and after an empty answer the dialog comes back empty.
    EXPECT_EQ(offered, (std::vector<std::string>{"Preset 1", "", ""}));
    YXMLItem tree;
    YList<YXMLItem*> stored;
    ASSERT_TRUE(YReadPresetList(path, tree, stored));
    ASSERT_EQ(stored.Count(), 1);
    EXPECT_EQ(Ascii(stored[0]->GetAttribute("name", YString())), "Live");
    YXMLItem content;
    YGetPresetContent(*stored[0], content);
    ASSERT_NE(content.FindSubItem(YString("Controllers")), nullptr);
    EXPECT_NE(content.FindSubItem(YString("NoteControllers")), nullptr);
}

TEST_F(YControllerEditorTest, OpeningAgainReplacesTheWindowAndClosingForgetsIt)
{
    Window& first = Open();
    // Taken while the first window exists. After the second opening the reference is dead, and the
    // token is the way to ask about it.
    const YLivenessToken firstAlive = first.GetLivenessToken();
    Window& second = Open(1, false);
    EXPECT_FALSE(firstAlive.IsAlive());
    EXPECT_EQ(adapter.controllerEditorReference, &second);
    second.CloseWindow();
    SettleAndDispatch();
    EXPECT_EQ(adapter.controllerEditorReference, nullptr);
}

// A chooser that answers after the window was replaced, as a second opening from the plug-in
// would.
void ReplacingChooser(YAudioEffectPluginToAudioPluginAdapter& adapter, YControl*, int32_t,
                      std::function<void(int32_t)> then)
{
    // Opening destroys the window that asked, so the callback below runs when its owner is gone.
    // It has to notice this by itself.
    adapter.OpenControllerEditor(nullptr, -1, false);
    then(3);
}

TEST_F(YControllerEditorTest, AChooserOutlivingItsWindowLeavesTheRecordsAlone)
{
    Window& window = Open();
    // The value the answer 3 would overwrite. It is set after opening, so it is not what the
    // window started with.
    adapter.controllers[0].parameterIndex = 1;
    Window::parameterChooser = &ReplacingChooser;
    YOnClickParams click;
    window.OnChooseControllerParameter(click);
    // The old window is compared by address only, as it no longer exists here.
    EXPECT_NE(adapter.controllerEditor.window, &window);
    EXPECT_EQ(adapter.controllers[0].parameterIndex, 1);

    // This chooser answers inside the call, the simplest case: with its window still alive, the
    // answer must reach the record, its name and the button's text.
    Window::parameterChooser = [](YAudioEffectPluginToAudioPluginAdapter&, YControl*, int32_t,
                                  std::function<void(int32_t)> then) { then(2); };
    // The window opened by the first chooser is fetched from the adapter, since the earlier
    // reference is no longer valid.
    auto& next = *dynamic_cast<Window*>(adapter.controllerEditor.window);
    next.OnChooseNoteParameter(click);
    EXPECT_EQ(adapter.noteControllers[0].parameterIndex, 2);
    EXPECT_EQ(Ascii(adapter.noteControllers[0].parameterName), Ascii(adapter.GetParameterID(2)));
    EXPECT_EQ(Ascii(next.noteParameterButton->GetContent().GetText()),
              Ascii(adapter.GetParameterID(2)));
}

// The parameter selector, noting when it has returned.
bool s_selectorReturned = false;
// Passes its arguments on unchanged and brackets the call with the flag. A selector that waited
// for its answer in a loop of its own would still have the flag false while the user acts.
void NotingSelector(YAudioEffectPluginToAudioPluginAdapter& adapter, YControl* window,
                    int32_t current, std::function<void(int32_t)> then)
{
    s_selectorReturned = false;
    YSelectParameter(adapter, window, current, std::move(then));
    s_selectorReturned = true;
}

// The "Parameter" button shows the parameter selector over the window, the current target
// preselected, and the click returns at once: the user answers from the loop afterwards. A
// window replaced while the selector shows takes no answer, and its selector goes with it.
TEST_F(YControllerEditorTest, TheParameterButtonChoosesTheTargetInTheSelector)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    for (const bool replaced : {false, true})
    {
        SCOPED_TRACE(replaced);
        adapter.controllersEnabled = true;
        adapter.controllers[0].parameterIndex = 3;
        adapter.controllers[0].parameterName = adapter.GetParameterID(3);
        Window& window = Open();
        const YLivenessToken alive = window.GetLivenessToken();
        const YPoint at = ScreenPoint(*window.controllerParameterButton);
        // Moves the clock on, so that the press in the second pass is not joined to a click of the
        // first as a double click.
        backend->Advance(1000);
        backend->MouseMove(at);
        // Press and release are kept apart on purpose. The click comes with the release, and by
        // then the chooser is installed and the user's answer is already posted.
        backend->ButtonDown(ywin::Button::Left);
        SettleAndDispatch();
        Window::parameterChooser = &NotingSelector;
        s_selectorReturned = false;
        bool shown = false;
        int32_t waits = 0;
        std::function<void()> user = [&]
        {
            auto* selector =
                dynamic_cast<YStringListBoxWithTreeWindow*>(system->GetForegroundControl());
            // The first posted call can come before the selector is in front, so it posts itself
            // again, up to 100 times, and then fails instead of waiting for ever.
            if (selector == nullptr && ++waits < 100)
            {
                Later(user);
                return;
            }
            ASSERT_NE(selector, nullptr) << "the selector runs in front";
            EXPECT_TRUE(s_selectorReturned) << "the selector returned before the user answered";
            // A failed assertion inside the function leaves only that function. This flag carries
            // the result out, so the test also fails if the user never got to answer.
            shown = true;
            // In the replaced case the selector is destroyed while this function still holds its
            // pointer, so the token is asked first before the pointer is used again.
            const YLivenessToken selectorAlive = selector->GetLivenessToken();
            Run();
            EXPECT_EQ(adapter.controllers[0].parameterIndex, 3) << "nothing chosen yet";
            if (replaced)
            {
                // Another target meanwhile, which the old window's answer must not undo.
                adapter.controllers[0].parameterIndex = 5;
                adapter.controllers[0].parameterName = adapter.GetParameterID(5);
                adapter.OpenControllerEditor(nullptr, -1, false);
                Run();
                EXPECT_FALSE(selectorAlive.IsAlive()) << "the selector went with its window";
            }
            // The token is tested before the pointer is followed. In the replaced pass there is no
            // selector left to click, and the record must keep index 5.
            if (selectorAlive.IsAlive() && selector->IsModalDialog())
                ClickOn(*selector->GetOkButton());
        };
        // The user's answer comes from a posted call: a loop of the selector's own would run it
        // before the selector returned.
        Later(user);
        backend->ButtonUp(ywin::Button::Left);
        SettleAndDispatch();
        EXPECT_TRUE(shown);
        // The opposite fates of the first window: it survives an ordinary choice and is gone after
        // a replacement.
        EXPECT_EQ(alive.IsAlive(), !replaced);
        const int32_t expected = replaced ? 5 : 3; // OK on the preselection
        EXPECT_EQ(adapter.controllers[0].parameterIndex, expected);
        EXPECT_EQ(Ascii(adapter.controllers[0].parameterName),
                  Ascii(adapter.GetParameterID(expected)));
        // Fetched again because in the replaced pass the window now open is another one. Its
        // button must show the target that is in the record.
        auto* open = dynamic_cast<Window*>(adapter.controllerEditor.window);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(Ascii(open->controllerParameterButton->GetContent().GetText()),
                  Ascii(adapter.GetParameterID(expected)));
    }
}

TEST_F(YControllerEditorTest, AHostThreadSettingAControllerParameterOnlyAsksForARepaint)
{
    Window& window = Open();
    const int32_t index = HostParameter("Controller 1 Value");
    ASSERT_GE(index, 0);
    // The join comes before anything is read, so the record is no longer being written and the
    // repaint message, if there is one, is already queued.
    std::thread host([&] { adapter.SetParameter(index, 0.625, false); });
    host.join();
    EXPECT_DOUBLE_EQ(adapter.controllers[0].valueRecord.floating.value, 0.625);
    // The host thread only queued the window's repaint for the GUI thread.
    const std::vector<ywin::Message> queued = TakeQueued(YWindowSystemNative::RepaintMessage);
    ASSERT_EQ(queued.size(), 1u);
    // The message carries the window as a YControl pointer. The cast is needed because the address
    // of a base class part can differ from that of the whole object.
    EXPECT_EQ(queued[0].lParam, reinterpret_cast<intptr_t>(static_cast<YControl*>(&window)));
    Platform().PostMessage(queued[0].window, queued[0].message, queued[0].wParam, queued[0].lParam);
    SettleAndDispatch();
    EXPECT_DOUBLE_EQ(window.controllerValue->GetValue()->Get01(), 0.625);
    // On the GUI thread the same change repaints at once.
    adapter.SetParameter(index, 0.25, false);
    SettleAndDispatch();
    EXPECT_DOUBLE_EQ(window.controllerValue->GetValue()->Get01(), 0.25);
}

} // namespace

// The user clicks "Learn" on the first controller and moves two knobs one after the other: the
// last one is learnt. Learn clicked off, a third knob teaches nothing. The second controller,
// picked in the list and learnt from the second knob, shares it: that knob then moves both
// parameters. The learnt map goes with the host's state and comes back when it is loaded.
TEST_F(YControllerEditorTest, LearnClickedByTheUserTakesTheLastKnobAndTheMapComesBackWithTheState)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    adapter.controllersEnabled = true;
    const int32_t targets[2] = {1, 2};
    for (int32_t i : {0, 1})
    {
        // All fields that matter are set here rather than left to their defaults. The interval
        // from 0 to 1 makes knob value 0 give 0.0 and 127 give 1.0 in the later checks.
        auto& record = adapter.controllers[i];
        record.SetEnabled(true);
        record.parameterIndex = targets[i];
        record.parameterName = adapter.GetParameterID(targets[i]);
        record.valueRecord.floating.value = 0.0;
        record.maxValueRecord.floating.value = 1.0;
        record.RangeMode = YRangeModeInterval;
        record.Channel = 0;
        record.Controller = 1;
    }
    Window& window = Open(0, false);
    auto clickLearn = [&]
    {
        // The shown button is looked up at each click, because the same toggle serves whichever
        // row is selected and its place is measured anew.
        YButton* shown = FindShownCaptionButton(&window, window.controllerLearnButton);
        ASSERT_NE(shown, nullptr) << "the style shows the Learn toggle";
        const YPoint at = ScreenPoint(*shown);
        Drag(at, at);
        backend->Advance(1000); // no double click with the next one
    };
    // Channel and number as one pair, so that a record which took just one of them from a message
    // fails the comparison.
    auto learnt = [&](int32_t i) {
        return std::pair{adapter.controllers[i].Channel, adapter.controllers[i].Controller};
    };

    clickLearn();
    EXPECT_TRUE(window.controllerLearn[0]);
    // 0xB4 is channel 5 and 0xB2 is channel 3. The flag stays on after the first message, so the
    // second knob replaces the first: (5, 20) becomes (3, 30).
    Send(0xB4, 20, 100);
    EXPECT_EQ(learnt(0), std::pair(5, 20));
    Send(0xB2, 30, 90);
    EXPECT_EQ(learnt(0), std::pair(3, 30)) << "the last knob moved is learnt";
    EXPECT_EQ(learnt(1), std::pair(0, 1)) << "not learning";
    clickLearn();
    EXPECT_FALSE(window.controllerLearn[0]);
    Send(0xB0, 40, 10);
    EXPECT_EQ(learnt(0), std::pair(3, 30)) << "learn switched off";

    // The second row, clicked in the list.
    const YRectangle row = window.controllerList->GetItemRect(1);
    const YPoint list = window.controllerList->GetPositionInWindow();
    const YPoint origin = window.GetPosition();
    const YPoint at{origin.x + list.x + (row.left + row.right) / 2,
                    origin.y + list.y + (row.top + row.bottom) / 2};
    Drag(at, at);
    backend->Advance(1000);
    ASSERT_EQ(window.controllerList->current, 1);
    clickLearn();
    EXPECT_TRUE(window.controllerLearn[1]);
    // Learn was switched off for row 0 before, and the click on the toggle now changes the flag of
    // the selected row alone.
    EXPECT_FALSE(window.controllerLearn[0]);
    Send(0xB2, 30, 127);
    EXPECT_EQ(learnt(1), std::pair(3, 30));
    clickLearn();
    EXPECT_FALSE(window.controllerLearn[1]);

    // One knob, two parameters; another channel moves neither.
    for (const auto& [status, value, expected] :
         {std::tuple{0xB2, 127, 1.0}, std::tuple{0xB2, 0, 0.0}, std::tuple{0xB3, 127, 0.0}})
    {
        Send(static_cast<uint8_t>(status), 30, static_cast<uint8_t>(value));
        for (int32_t target : targets)
            EXPECT_NEAR(adapter.GetParameter(target), expected, 1e-9)
                << "parameter " << target << ", status " << status << ", value " << value;
    }
    YBitmap shown;
    ExpectShownWhole(window);
    ShootWindow(window, "midi-settings-learnt.png", shown);

    // Saved as a host saves, forgotten, loaded again.
    YXMLItem tree("settings");
    ASSERT_TRUE(adapter.SaveState(tree));
    YMemoryStream stream;
    tree.WriteCompressed(stream, "utf-8");
    // What was learnt is wiped before loading, the names included, so the checks below depend on
    // what the stream brings back.
    for (int32_t i : {0, 1})
    {
        adapter.controllers[i].SetEnabled(false);
        adapter.controllers[i].Channel = 0;
        adapter.controllers[i].Controller = 1;
        adapter.controllers[i].parameterName = YString();
    }
    adapter.controllersEnabled = false;
    // Back to the start, since writing left the position at the end and reading would find nothing
    // there.
    stream.Seek(0, YSeekFromStart);
    YXMLItem loaded;
    loaded.ReadCompressed(stream);
    ASSERT_EQ(loaded.GetName(), YString("settings"));
    // 0 selects reading: the same Store call that writes settings with 1 now takes them from the
    // item.
    YPluginStoreContext loading{0, &loaded};
    adapter.Store(loading);
    SettleAndDispatch();
    EXPECT_TRUE(adapter.controllersEnabled);
    for (int32_t i : {0, 1})
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(adapter.controllers[i].IsEnabled());
        EXPECT_EQ(learnt(i), std::pair(3, 30));
        EXPECT_EQ(adapter.controllers[i].parameterIndex, targets[i]);
        EXPECT_EQ(Ascii(adapter.controllers[i].parameterName),
                  Ascii(adapter.GetParameterID(targets[i])));
    }
    // The restored map is tried out and not just compared: the knob sent 0 last, so both
    // parameters reach 1.0 only if the loaded records respond to it.
    Send(0xB2, 30, 127);
    for (int32_t target : targets)
        EXPECT_NEAR(adapter.GetParameter(target), 1.0, 1e-9) << "parameter " << target;
}
