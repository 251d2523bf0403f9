// The "Area settings" window driven as a user drives it: clicks on its caption buttons, list
// rows, trackers and check boxes, typing into the name edit, presets through their file.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "editor/equalizer/YAreasEditor.h"
#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YColorControls.h"
#include "gui/controls/YColorEditor.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YValueControls.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "presets/model/YPresetGUIHook.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/services/TestFolder.h"

namespace
{

using Item = YFrequencyAreas::Item;

// The preset bar as one caption button; new presets are named as the test says.
class ScriptedPresetGUI : public YPresetGUIHook
{
public:
    ScriptedPresetGUI() : m_previous(YSetPresetGUIHook(this)) {}
    ~ScriptedPresetGUI() override { YSetPresetGUIHook(m_previous); }
    ScriptedPresetGUI(const ScriptedPresetGUI&) = delete;
    ScriptedPresetGUI& operator=(const ScriptedPresetGUI&) = delete;

    YObject* CreatePresetBar(YPresetManagerBase&, const YPresetKindFunctions&, YObject* parent,
                             bool, bool) override
    {
        auto* button = new YCaptionButton(YStdIconOk);
        button->name = YString::FromLiteral("presetbutton");
        dynamic_cast<YControl*>(parent)->AddCaptionButton(button);
        ++bars;
        return button;
    }
    YObject* CreateRandomButton(YPresetManagerBase&, const YPresetKindFunctions&, YObject*) override
    {
        return nullptr;
    }
    void ShowPresetMenu(YPresetManagerBase&, const YPresetKindFunctions&, YObject*, const YString&,
                        const YString&, std::function<void()>) override
    {
    }
    void CreatePresetWindow(YPresetManagerBase&, const YPresetKindFunctions&, YObject*,
                            std::function<void(YObject*)> built) override
    {
        built(nullptr);
    }
    bool ShowPresetWindow(YObject*, YObject*) override { return true; }
    void UpdateDisplay(YObject*) override {}
    bool AskNewPresetName(YXMLItem& preset, int32_t, YObject*) override
    {
        if (name.empty())
            return false;
        preset.SetAttribute("name", YString::FromAnsi(name.c_str()));
        return true;
    }

    std::string name; // empty: the user cancels
    int32_t bars = 0;

private:
    YPresetGUIHook* m_previous;
};

class YAreasEditorTest : public LiveTest
{
protected:
    YAreasEditorTest() : owner(&style, YSize{200, 100}, "Equalizer"), graph(&areas)
    {
        env.Set("XDG_DATA_HOME", folder.Path("data").c_str());
    }
    ~YAreasEditorTest() override
    {
        delete editor;
        editor = nullptr;
        owner.SetStyle(&style);
    }

    // The window over the equalizer's window, in the installed style, shown.
    YFrequencyAreasEditor& Open()
    {
        if (!LoadInstalledStyle(textured))
            ADD_FAILURE() << "the installed style is not built";
        owner.SetStyle(&textured);
        owner.Open(YPoint{20, 20});
        editor = new YFrequencyAreasEditor(&owner, "YEqualizerAreasEditor", &graph);
        changes.Watch(*editor);
        editor->ShowModeless(&owner);
        Run();
        changes.Take();
        return *editor;
    }
    void Run() { SettleAndDispatch(); }

    Item& AddArea(const char* name, double fromHz, double toHz, int32_t row = 0)
    {
        auto* item = new Item();
        item->name = YString::FromAnsi(name);
        item->fromLog = std::log10(fromHz);
        item->toLog = std::log10(toHz);
        item->row = row;
        areas.items.Add(item);
        return *item;
    }

    // The screen point of a point of a control of a shown window.
    static YPoint Screen(YControl& control, YPoint local) { return ScreenPointOf(control, local); }
    // A point at a fraction of the client width, on the middle row.
    static YPoint Across(YControl& control, double fraction)
    {
        const YRectangle c = control.GetClientRect();
        return Screen(control, YPoint{c.left + int32_t(std::lround((c.right - c.left) * fraction)),
                                      (c.top + c.bottom) / 2});
    }
    static YPoint Centre(YControl& control) { return Across(control, 0.5); }
    // A point at a fraction of a tracker's track, left of its value button.
    YPoint Track(YTracker& tracker, double fraction)
    {
        return TrackPointOf(textured, tracker, fraction);
    }
    void Click(YPoint screen) { ClickAt(screen); }
    void Drag(YPoint from, YPoint to) { DragAlong(from, to, 2); }
    void Type(const char* text)
    {
        for (const char* c = text; *c != 0; ++c)
            backend->Char(static_cast<char16_t>(*c));
        Run();
    }
    static YControl* Named(YControl& parent, const char* name)
    {
        for (YControl* child : parent.GetChildren())
        {
            if (Ascii(child->GetName()) == name)
                return child;
            if (YControl* found = Named(*child, name))
                return found;
        }
        return nullptr;
    }
    // The caption button of the list as the style shows it; null when it shows none.
    YButton* ListButton(const char* name)
    {
        for (YCaptionButton* button : editor->GetList()->GetCaptionButtons())
        {
            if (Ascii(button->name) == name)
                return textured.GetSpecialCaptionButton(button);
        }
        return nullptr;
    }
    void ClickListButton(const char* name)
    {
        YButton* button = ListButton(name);
        ASSERT_NE(button, nullptr) << name;
        Click(Centre(*button));
    }
    // The row's centre in the list on the screen.
    YPoint Row(int32_t index)
    {
        const YRectangle r = editor->GetList()->GetItemRect(index);
        return Screen(*editor->GetList(),
                      YPoint{(r.left + r.right) / 2 + 10, (r.top + r.bottom) / 2});
    }
    Item* Shown()
    {
        return editor->GetList()->IsValidIndex(editor->GetList()->current)
                   ? editor->GetList()->GetItem(editor->GetList()->current)
                   : nullptr;
    }
    void ShotOfEditor(YBitmap& shown)
    {
        editor->RepaintNow();
        Run();
        ImageToBitmap(
            backend->Screenshot(YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(editor)),
            shown);
    }
    // Whether the control's part of the picture differs between the two pictures.
    static bool Differs(const YBitmap& a, const YBitmap& b, YControl& control)
    {
        const YPoint at = control.GetPositionInWindow();
        const YSize size = control.GetCurrentSize();
        for (int32_t y = at.y; y < at.y + size.height; ++y)
            for (int32_t x = at.x; x < at.x + size.width; ++x)
                if (!(a.GetColor(x, y) == b.GetColor(x, y)))
                    return true;
        return false;
    }

    TestFolder folder;
    ScopedEnvironment env;
    ScriptedPresetGUI presetGUI;
    YTexturedStyle textured;
    LiveWindow owner;
    YFrequencyAreas areas;
    YAreasGraphT<YValueFrequencyLog> graph;
    YFrequencyAreasEditor* editor = nullptr;
    ChangeNotes changes; // the owner's handler, which repaints the equalizer display
};

TEST_F(YAreasEditorTest, AddTypeAndDeleteWorkOnTheModelsAreas)
{
    YFrequencyAreasEditor& e = Open();
    EXPECT_EQ(Ascii(e.GetCaption()), "Area settings");
    EXPECT_EQ(Ascii(e.GetPresets().name), "YEqualizerAreasEditor");
    EXPECT_EQ(presetGUI.bars, 1);
    EXPECT_EQ(e.GetList()->GetCount(), 0);

    // Without areas the properties are off and empty, and "Delete" does nothing.
    EXPECT_FALSE(e.GetProperties()->IsEnabledInTree());
    EXPECT_FALSE(e.GetNameEdit()->IsEnabledInTree());
    EXPECT_EQ(Ascii(e.GetNameEdit()->GetText()), "");
    EXPECT_EQ(e.GetMinTracker()->GetValue(), nullptr);
    ClickListButton("Delete");
    EXPECT_EQ(areas.items.Count(), 0);
    EXPECT_EQ(changes.Take(), 0);
    YBitmap empty;
    ShotOfEditor(empty);

    // "Add", then typing: the new area's selected name is replaced at once.
    ClickListButton("Add");
    ASSERT_EQ(areas.items.Count(), 1);
    Item& first = *areas.items[0];
    EXPECT_EQ(Shown(), &first);
    EXPECT_TRUE(e.GetProperties()->IsEnabledInTree());
    EXPECT_TRUE(e.GetNameEdit()->IsFocused());
    EXPECT_EQ(Ascii(e.GetNameEdit()->GetText()), "Undefined");
    EXPECT_EQ(e.GetMinTracker()->GetValue(), &first.from);
    EXPECT_EQ(e.GetMaxTracker()->GetValue(), &first.to);
    EXPECT_EQ(e.GetColorButton()->GetColorPointer(), &first.colour);
    EXPECT_GT(changes.Take(), 0);
    Type("Bass");
    EXPECT_EQ(Ascii(first.name), "Bass");
    EXPECT_GT(changes.Take(), 0);
    // The row shows the name, and the properties came alive on screen.
    YBitmap named;
    ShotOfEditor(named);
    EXPECT_TRUE(Differs(empty, named, *e.GetList()));
    EXPECT_TRUE(Differs(empty, named, *e.GetProperties()));

    ClickListButton("Add");
    Type("Air");
    ASSERT_EQ(areas.items.Count(), 2);
    EXPECT_EQ(Ascii(areas.items[1]->name), "Air");
    EXPECT_EQ(Ascii(first.name), "Bass");
    EXPECT_EQ(e.GetList()->current, 1);

    // A click on the first row shows it.
    Click(Row(0));
    EXPECT_EQ(Shown(), &first);
    EXPECT_EQ(Ascii(e.GetNameEdit()->GetText()), "Bass");
    Click(Row(1));
    EXPECT_EQ(Ascii(e.GetNameEdit()->GetText()), "Air");

    // Deleting the last area shows the new last one.
    changes.Take();
    ClickListButton("Delete");
    ASSERT_EQ(areas.items.Count(), 1);
    EXPECT_EQ(Shown(), &first);
    EXPECT_EQ(Ascii(e.GetNameEdit()->GetText()), "Bass");
    EXPECT_EQ(e.GetMinTracker()->GetValue(), &first.from);
    EXPECT_GT(changes.Take(), 0);

    // An area taken away behind the list's back leaves its current row empty: "Delete"
    // deletes nothing then (and throws nothing out of the click).
    ClickListButton("Add");
    ASSERT_EQ(e.GetList()->current, 1);
    {
        YSynchronizerLocker locked(areas.lock);
        areas.items.RemoveAt(1);
    }
    ClickListButton("Delete");
    // (The window system's loop swallows what a handler throws: called straight, too.)
    ASSERT_EQ(e.GetList()->current, 1);
    EXPECT_NO_THROW(e.OnDelete(YCaptionButtonClickParams()));
    ASSERT_EQ(areas.items.Count(), 1);
    EXPECT_EQ(areas.items[0], &first);

    // Closing the window leaves the areas to the model.
    delete editor;
    editor = nullptr;
    EXPECT_EQ(areas.items.Count(), 1);
    EXPECT_EQ(Ascii(first.name), "Bass");
}

TEST_F(YAreasEditorTest, EveryControlWritesStraightIntoTheModelAndTellsTheOwner)
{
    Item& low = AddArea("Low", 40.0, 200.0);
    Item& high = AddArea("High", 2000.0, 8000.0, 2);
    YFrequencyAreasEditor& e = Open();
    Click(Row(1));
    ASSERT_EQ(Shown(), &high);
    changes.Take();

    // A drag on "Min" and a click at the right end of "Height" change the shown area only.
    const double before = high.fromLog;
    Drag(Track(*e.GetMinTracker(), 0.3), Track(*e.GetMinTracker(), 0.95));
    EXPECT_GT(high.fromLog, before + 0.5);
    EXPECT_DOUBLE_EQ(low.fromLog, std::log10(40.0));
    EXPECT_GT(changes.Take(), 0);
    Click(Track(*e.GetHeightTracker(), 0.97));
    EXPECT_EQ(high.height, YFrequencyAreas::MaxHeight);
    EXPECT_EQ(low.height, 1);
    EXPECT_GT(changes.Take(), 0);
    Click(Track(*e.GetRowTracker(), 0.02));
    EXPECT_EQ(high.row, 0);

    // The row settings: "Row height" and "Invert rows" reach the model and the owner, which
    // repaints the equalizer display on each.
    auto* rowHeight = dynamic_cast<YTracker*>(Named(e, "RowHeight"));
    auto* invert = dynamic_cast<YCheckBox*>(Named(e, "InvertRows"));
    ASSERT_NE(rowHeight, nullptr);
    ASSERT_NE(invert, nullptr);
    Click(Track(*rowHeight, 0.99));
    EXPECT_EQ(areas.rowHeight, YFrequencyAreas::MaxRowHeight);
    EXPECT_GT(changes.Take(), 0);
    Click(Screen(*invert, YPoint{8, invert->GetCurrentSize().height / 2}));
    EXPECT_EQ(areas.invertRows, 1);
    EXPECT_GT(changes.Take(), 0);

    // Unchecking a row's box switches the area off in the model.
    const YRectangle box = e.GetList()->GetCheckBoxRect(0);
    Click(Screen(*e.GetList(), YPoint{(box.left + box.right) / 2, (box.top + box.bottom) / 2}));
    EXPECT_FALSE(low.IsDrawn());
    EXPECT_GT(changes.Take(), 0);

    // A colour picked in the select window lands in the area.
    Click(Row(0));
    ASSERT_EQ(Shown(), &low);
    changes.Take();
    // The select window runs its own loop inside the click: the steps press its controls
    // from there, the palette's blue first, then (once the button followed it) "OK".
    struct Steps : YEventTarget
    {
        void Next(const YOnClickParams&) { Take(clicked); }
        void Changed(const YOnNotifyParams&) { Take(changed); }
        static void Take(std::function<void()>& step)
        {
            if (!step)
                return;
            auto now = std::move(step);
            step = nullptr;
            now();
        }
        std::function<void()> clicked;
        std::function<void()> changed;
    } steps;
    e.GetColorButton()->onButtonClick.AddHandler(&steps, &Steps::Next);
    e.GetColorButton()->onChange.AddHandler(&steps, &Steps::Changed);
    const YColor blue = YColor::FromRGBA(0, 0, 255, 255);
    const auto press = [this](YPoint at)
    {
        backend->MouseMove(at);
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
        backend->Advance(1000);
    };
    steps.clicked = [&]
    {
        YWindow* dialog = YWindows::GetGlobal()->GetWindowSystem()->GetForegroundControl();
        ASSERT_NE(dialog, editor);
        auto* colourEditor = dynamic_cast<YColorEditor*>(dialog->GetClientControl());
        ASSERT_NE(colourEditor, nullptr);
        YControl* swatch = nullptr;
        for (YControl* child : colourEditor->GetChildren())
        {
            auto* button = dynamic_cast<YColorButton*>(child);
            if (button != nullptr && button->GetColor() == blue && swatch == nullptr)
                swatch = button;
        }
        YControl* ok = Named(*dialog, "buttonok");
        ASSERT_NE(swatch, nullptr);
        ASSERT_NE(ok, nullptr);
        steps.changed = [=] { press(Centre(*ok)); };
        press(Centre(*swatch));
    };
    Click(Centre(*e.GetColorButton()));
    EXPECT_EQ(low.colour, blue);
    EXPECT_EQ(high.colour, YColor::FromRGBA(255, 0, 0, 100));
    EXPECT_GT(changes.Take(), 0);
}

// Presets hold whole sets of areas; a preset saved through its file comes back over changed
// areas, and one without "MaximizeRows" turns it off.
TEST_F(YAreasEditorTest, PresetsReplaceAllAreasAndTheRowSettings)
{
    AddArea("Low", 40.0, 200.0);
    AddArea("High", 2000.0, 8000.0, 2).height = 3;
    areas.rowHeight = 30;
    YFrequencyAreasEditor& e = Open();
    presetGUI.name = "";
    EXPECT_FALSE(e.GetPresets().AddPresetFromMenu());
    presetGUI.name = "Two areas";
    ASSERT_TRUE(e.GetPresets().AddPresetFromMenu());
    EXPECT_EQ(e.GetPresets().GetPresetCount(), 1);

    Click(Row(1));
    ClickListButton("Delete");
    ClickListButton("Delete");
    ClickListButton("Add");
    Type("Other");
    areas.rowHeight = 10;
    ASSERT_EQ(areas.items.Count(), 1);
    changes.Take();

    ASSERT_TRUE(e.GetPresets().LoadPresetByIndex(&e, 0));
    Run();
    ASSERT_EQ(areas.items.Count(), 2);
    EXPECT_EQ(Ascii(areas.items[0]->name), "Low");
    EXPECT_EQ(Ascii(areas.items[1]->name), "High");
    EXPECT_EQ(areas.items[1]->height, 3);
    EXPECT_EQ(areas.rowHeight, 30);
    EXPECT_EQ(areas.maximizeRows, 1);
    EXPECT_EQ(areas.RetiredCount(), 0);
    EXPECT_GT(changes.Take(), 0);
    // The window shows the loaded areas, the first on its current row.
    EXPECT_EQ(Shown(), areas.items[0]);
    EXPECT_EQ(Ascii(e.GetNameEdit()->GetText()), "Low");
    Click(Row(1));
    EXPECT_EQ(Ascii(e.GetNameEdit()->GetText()), "High");
    EXPECT_EQ(Ascii(e.GetHeightTracker()->GetValue()->GetText()), "3");

    YXMLItem preset("preset");
    preset.SetAttribute("name", "one");
    preset.AddSubItem("Item")->SetAttribute("Name", "Only");
    ASSERT_TRUE(e.GetPresets().LoadPreset(preset, nullptr));
    Run();
    EXPECT_EQ(areas.maximizeRows, 0);
    EXPECT_EQ(areas.rowHeight, YFrequencyAreas::DefaultRowHeight);
    ASSERT_EQ(areas.items.Count(), 1);
    EXPECT_EQ(Ascii(e.GetNameEdit()->GetText()), "Only");
}

// A host's state read on its own thread replaces the areas the window shows: the window
// rebinds to the new ones before the old ones go, and the controls keep working.
TEST_F(YAreasEditorTest, AStateReadOnTheHostsThreadWhileAnAreaIsShown)
{
    AddArea("Old", 100.0, 1000.0);
    YFrequencyAreasEditor& e = Open();
    ASSERT_EQ(Shown(), areas.items[0]);
    std::thread host(
        [this]
        {
            YXMLItem state("Areas");
            YXMLItem* item = state.AddSubItem("Item");
            item->SetAttribute("Name", "New");
            item->SetAttribute("Height", "2");
            areas.Store(state, false);
        });
    host.join();
    // Until the window hears of it, its controls work on the retired area.
    EXPECT_EQ(areas.RetiredCount(), 1);
    Run();
    EXPECT_EQ(areas.RetiredCount(), 0);
    ASSERT_EQ(areas.items.Count(), 1);
    Item& fresh = *areas.items[0];
    EXPECT_EQ(Shown(), &fresh);
    EXPECT_EQ(Ascii(e.GetNameEdit()->GetText()), "New");
    EXPECT_EQ(e.GetMinTracker()->GetValue(), &fresh.from);
    const double before = fresh.fromLog;
    Drag(Track(*e.GetMinTracker(), 0.2), Track(*e.GetMinTracker(), 0.7));
    EXPECT_GT(fresh.fromLog, before);
    Drag(Track(*e.GetHeightTracker(), 0.5), Track(*e.GetHeightTracker(), 0.97));
    EXPECT_EQ(fresh.height, YFrequencyAreas::MaxHeight);
}

// The host's thread reads state after state (each replacing every area) while the list keeps
// painting on the GUI thread: the list paints only areas that are alive, and once the window
// hears of the last read it shows exactly that read's areas.
TEST_F(YAreasEditorTest, TheListPaintsWhileTheHostsThreadReplacesTheAreas)
{
    AddArea("Old", 100.0, 1000.0);
    AddArea("Older", 1000.0, 5000.0);
    YFrequencyAreasEditor& e = Open();
    constexpr int Reads = 300;
    std::atomic<int> done{0};
    // The reads begin once the list has painted, so they overlap painting however the
    // threads are scheduled.
    std::atomic<bool> painting{false};
    std::thread host(
        [this, &done, &painting]
        {
            while (!painting.load())
                std::this_thread::yield();
            for (int n = 0; n < Reads; ++n)
            {
                YXMLItem state("Areas");
                for (int i = 0; i <= n % 7; ++i)
                {
                    YXMLItem* item = state.AddSubItem("Item");
                    item->SetAttribute(
                        "Name",
                        YString::FromAnsi(
                            ("Read " + std::to_string(n) + "." + std::to_string(i)).c_str()));
                }
                areas.Store(state, false);
                done.store(n + 1);
            }
        });
    do
    {
        e.GetList()->RepaintNow();
        painting.store(true);
    } while (done.load() < Reads);
    host.join();
    Run();
    const int32_t last = (Reads - 1) % 7 + 1;
    ASSERT_EQ(areas.items.Count(), last);
    EXPECT_EQ(areas.RetiredCount(), 0);
    ASSERT_EQ(e.GetList()->GetCount(), last);
    for (int32_t i = 0; i < last; ++i)
        EXPECT_EQ(e.GetList()->GetItem(i), areas.items[i]) << i;
    EXPECT_EQ(Shown(), areas.items[0]);
    EXPECT_EQ(Ascii(e.GetNameEdit()->GetText()), "Read " + std::to_string(Reads - 1) + ".0");
}

// A drag in the list reorders the model's areas, which the list shows through its own copy.
TEST_F(YAreasEditorTest, DraggingARowReordersTheModelsAreas)
{
    Item& a = AddArea("A", 100.0, 200.0);
    Item& b = AddArea("B", 200.0, 300.0);
    Item& c = AddArea("C", 300.0, 400.0);
    YFrequencyAreasEditor& e = Open();
    changes.Take();
    Drag(Row(0), Row(2));
    ASSERT_EQ(areas.items.Count(), 3);
    EXPECT_EQ(areas.items[0], &b);
    EXPECT_EQ(areas.items[1], &c);
    EXPECT_EQ(areas.items[2], &a);
    EXPECT_GT(changes.Take(), 0);

    EXPECT_EQ(e.GetList()->GetItem(0), &b);
}

TEST_F(YAreasEditorTest, TheWindowShowingAnAreaForPeople)
{
    AddArea("Bass", 60.0, 250.0).colour = YColor::FromRGBA(255, 128, 0, 160);
    AddArea("Mids", 250.0, 4000.0, 1).colour = YColor::FromRGBA(0, 200, 0, 160);
    AddArea("Air", 6000.0, 20000.0).flags &= ~3;
    YFrequencyAreasEditor& e = Open();
    Click(Row(1));
    YBitmap shown;
    ShotOfEditor(shown);
    WriteArtefact(shown, "area settings window.png");
    // The swatch of the shown area's colour.
    const YRectangle c = e.GetColorButton()->GetClientRect();
    const YPoint at = e.GetColorButton()->GetPositionInWindow();
    const YColor swatch =
        shown.GetColor(at.x + (c.left + c.right) / 2, at.y + (c.top + c.bottom) / 2);
    EXPECT_GT(swatch.green, swatch.red + 40);
}

// Every tracker's value box holds the widest text its value's range can show: the text
// measured at positions across the whole range is no wider than the box.
TEST_F(YAreasEditorTest, EveryValueBoxHoldsTheWidestTextOfItsRange)
{
    AddArea("Mids", 250.0, 4000.0);
    YFrequencyAreasEditor& e = Open();
    Click(Row(0));
    std::vector<YTracker*> trackers;
    std::function<void(YControl&)> collect = [&](YControl& parent)
    {
        for (YControl* child : parent.GetChildren())
        {
            if (auto* tracker = dynamic_cast<YTracker*>(child))
                trackers.push_back(tracker);
            collect(*child);
        }
    };
    collect(e);
    ASSERT_GE(trackers.size(), 6u);
    for (YTracker* tracker : trackers)
    {
        YValue* value = tracker->GetValue();
        ASSERT_NE(value, nullptr) << Ascii(tracker->GetName());
        YRectangle box;
        textured.GetTrackerValueButtonRectangle(box, tracker);
        ASSERT_FALSE(box.IsEmpty()) << Ascii(tracker->GetName());
        const double kept = value->Get01();
        int32_t widest = 0;
        std::string widestText;
        for (int32_t i = 0; i <= 400; ++i)
        {
            value->Set01(i / 400.0);
            tracker->Actualise();
            int32_t width = 0;
            int32_t height = 0;
            tracker->GetMinimalSize(width, height);
            if (width > widest)
            {
                widest = width;
                widestText = Ascii(value->GetDisplayText());
            }
        }
        value->Set01(kept);
        tracker->Actualise();
        EXPECT_LE(widest, box.right - box.left + 1)
            << Ascii(tracker->GetName()) << ": \"" << widestText << "\"";
    }
}

} // namespace
