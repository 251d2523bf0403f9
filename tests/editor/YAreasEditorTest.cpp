// The "Area settings" window driven as a user drives it: clicks on its caption buttons, list
// rows, trackers and check boxes, typing into the name edit, presets through their file.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "dsp/YPresetGUIHook.h"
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
    bool ShowPresetMenu(YPresetManagerBase&, const YPresetKindFunctions&, YObject*, const YString&,
                        const YString&) override
    {
        return false;
    }
    YObject* CreatePresetWindow(YPresetManagerBase&, const YPresetKindFunctions&, YObject*) override
    {
        return nullptr;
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

class AreaSettingsTest : public LiveTest
{
protected:
    AreaSettingsTest() : owner(&style, YSize{200, 100}, "Equalizer"), graph(&areas)
    {
        env.Set("XDG_DATA_HOME", folder.Path("data").c_str());
    }
    ~AreaSettingsTest() override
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
    static YPoint Screen(YControl& control, YPoint local)
    {
        const YPoint window = control.GetRoot()->GetPosition();
        const YPoint at = control.GetPositionInWindow();
        return YPoint{window.x + at.x + local.x, window.y + at.y + local.y};
    }
    // A point at a fraction of the client width, on the middle row.
    static YPoint Across(YControl& control, double fraction)
    {
        const YRectangle c = control.GetClientRect();
        return Screen(control, YPoint{c.left + int32_t(std::lround((c.right - c.left) * fraction)),
                                      (c.top + c.bottom) / 2});
    }
    static YPoint Centre(YControl& control) { return Across(control, 0.5); }
    void Click(YPoint screen)
    {
        backend->MouseMove(screen);
        Run();
        backend->ButtonDown(ywin::Button::Left);
        Run();
        backend->ButtonUp(ywin::Button::Left);
        Run();
        backend->Advance(1000);
    }
    void Drag(YPoint from, YPoint to)
    {
        backend->MouseMove(from);
        Run();
        backend->ButtonDown(ywin::Button::Left);
        Run();
        backend->MouseMove(YPoint{(from.x + to.x) / 2, (from.y + to.y) / 2});
        Run();
        backend->MouseMove(to);
        Run();
        backend->ButtonUp(ywin::Button::Left);
        Run();
        backend->Advance(1000);
    }
    void Type(const char* text)
    {
        for (const char* c = text; *c != 0; ++c)
            backend->Char(static_cast<char16_t>(*c));
        Run();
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
        return Screen(*editor->GetList(), YPoint{(r.left + r.right) / 2 + 10, (r.top + r.bottom) / 2});
    }
    Item* Shown() { return editor->GetList()->IsValidIndex(editor->GetList()->current)
                                ? editor->GetList()->GetItem(editor->GetList()->current)
                                : nullptr; }
    void ShotOfEditor(YBitmap& shown)
    {
        editor->RepaintNow();
        Run();
        ImageToBitmap(backend->Screenshot(
                          YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(editor)),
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

TEST_F(AreaSettingsTest, AddTypeAndDeleteWorkOnTheModelsAreas)
{
    YFrequencyAreasEditor& e = Open();
    EXPECT_EQ(Ascii(e.GetCaption()), "Area settings");
    EXPECT_EQ(Ascii(e.GetPresets().name), "YEqualizerAreasEditor");
    EXPECT_EQ(presetGUI.bars, 1);
    EXPECT_EQ(e.GetList()->GetItems(), &areas.items);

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
    ASSERT_EQ(areas.items.Count(), 1);
    EXPECT_EQ(areas.items[0], &first);

    // Closing the window leaves the areas to the model.
    delete editor;
    editor = nullptr;
    EXPECT_EQ(areas.items.Count(), 1);
    EXPECT_EQ(Ascii(first.name), "Bass");
}

} // namespace
