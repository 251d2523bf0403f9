#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/plugin/YParameterControls.h"
#include "editor/plugin/YPluginParameters.h"
#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YScroller.h"
#include "gui/controls/YValueControls.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YControlInvalidator.h"
#include "platform/YWinConstants.h"
#include "plugin/YAudioEffectPluginModes.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginParameterBlock.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{

// A host object whose effect is a recorder: every request it gets, with the text of the
// text record at that moment.
class TestHost : public YPluginHost
{
public:
    struct Request
    {
        int64_t number;
        uint64_t argument;
        std::string text;
    };

    explicit TestHost(int32_t count) : records(count)
    {
        interfaceFunction = &TestHost::Receive;
        instance = this;
        block.records = records.data();
        block.recordCount = count;
        parameterBlock = &block;
    }
    static int64_t Receive(void* instance, int64_t request, YPluginRequestBlock* requests)
    {
        auto* host = static_cast<TestHost*>(instance);
        host->requests.push_back(
            Request{request, requests->entries[0].value, Ascii(host->records[textIndex].text)});
        return 0;
    }
    // "5 4:0 6" for requests 5, 4 with argument 0 and 6.
    std::string Taken()
    {
        std::string text;
        for (const Request& r : requests)
            text += (text.empty() ? "" : " ") + std::to_string(r.number) +
                    (r.number == 4 ? ":" + std::to_string(int32_t(r.argument)) : "");
        requests.clear();
        return text;
    }

    static constexpr int32_t textIndex = 2;
    std::vector<YPluginParameterRecord> records;
    YPluginParameterBlock block;
    std::vector<Request> requests;
};

// The parameters: a gain, a step count, a text, a filter group switched by record 37 (in
// list 5 of the tables, beside the cutoff, record 5), and records without controls.
void FillRecords(TestHost& host, int8_t* filterOn)
{
    auto& r = host.records;
    auto name = [&](int32_t i, YPluginParameterType type, const char* shown, const char* key)
    {
        r[i].type = type;
        r[i].name = YString::FromAnsi(shown);
        r[i].key = YString::FromAnsi(key);
    };
    name(0, YPluginParameterType::Float, "Gain", "gain");
    r[0].floating = YPluginFloatValue{0, 100, 50, 50, 0, 0, 0};
    name(1, YPluginParameterType::Integer, "Steps", "steps");
    r[1].integer = YPluginIntegerValue{0, 10, 2, 2, 0};
    name(2, YPluginParameterType::Text, "Label", "label");
    r[2].text = "first";
    name(5, YPluginParameterType::Float, "Cutoff", "cutoff");
    r[5].floating = YPluginFloatValue{0, 1, 0.5, 0.5, 0, 0, 0};
    name(37, YPluginParameterType::GroupSwitch, "Filter", "filter");
    r[37].groupSwitch = YPluginGroupSwitchValue{filterOn, 1, nullptr};
}

// What the stand-in builder made.
struct Built
{
    // The kind of the number controls (0 trackers, 1 knobs).
    int32_t kind = 0;
    int32_t builds = 0;
    size_t records = 0;
    bool nested = false;
    YControl* group = nullptr;
    YCaptionButton* enable = nullptr;
};
Built g_built;

// The builder's part the panel relies on: one control per record with a control (the
// index attached, the change connected, the table entry), a group with an enable button
// for the group switch, and the standard page.
void StandInBuilder(YPluginParameters& panel, const std::vector<YPluginParameterRecord*>& records,
                    const YPluginParameterBlock*, bool nested)
{
    ++g_built.builds;
    g_built.records = records.size();
    g_built.nested = nested;
    YControl* page = panel.GetControlPage();
    int32_t row = 0;
    int32_t knobs = 0;
    for (size_t i = 0; i < records.size(); ++i)
    {
        const auto index = static_cast<int32_t>(i);
        YPluginParameterRecord& record = *records[i];
        if (record.GetType() == YPluginParameterType::GroupSwitch)
        {
            auto* group = new YPanel(page, YString::FromAnsi("group"));
            group->SetPositionInParent(YPoint{220, 10});
            group->StoreSize(YSize{80, 60});
            auto* button = new YCaptionButton(31, true);
            button->attachments.AttachValue(YPluginParameters::ParameterTag, index);
            button->attachments.Attach(YPluginParameters::GroupTag, group, YAttachmentSlot::Plain);
            group->AddCaptionButton(button);
            button->onClick.AddHandler(&panel, &YPluginParameters::OnEnableButtonClicked);
            panel.AddGroupEntry(index, button);
            panel.AddEnableLink(group, record.groupSwitch.target);
            group->Flags().SetEnablesChildren(*record.groupSwitch.target != 0);
            g_built.group = group;
            g_built.enable = button;
            continue;
        }
        bool label = false;
        YControl* control = YCreateParameterControl(record, page, nullptr, &label, g_built.kind);
        if (control == nullptr)
            continue;
        if (dynamic_cast<YKnob*>(control) == nullptr)
        {
            control->SetPositionInParent(YPoint{10, 10 + 26 * row++});
            control->StoreSize(YSize{200, 22});
        }
        else
            control->SetPositionInParent(YPoint{10 + 100 * knobs++, 150});
        control->Flags().SetGrowToMinimalSize(false);
        control->GetAttachments().AttachValue(YPluginParameters::ParameterTag, index);
        control->onChange.AddHandler(&panel, &YPluginParameters::OnControlChanged);
        panel.AddControlEntry(index, control);
    }
    auto* standard = new YPanel(page, YString::FromLiteral("standard"));
    standard->SetPositionInParent(YPoint{220, 100});
    standard->StoreSize(YSize{80, 40});
    panel.SetStandardPage(standard);
}

// A panel that counts what it hears after each change.
class CountingPanel : public YPluginParameters
{
public:
    using YPluginParameters::YPluginParameters;
    void OnParameterChanged(int32_t index) override { ++changed[index]; }
    std::map<int32_t, int32_t> changed;
};

// Records the panel's change posts.
struct ChangeLog : YEventTarget
{
    void Changed(const YOnPluginParameterChangeParams& p)
    {
        seen.push_back(std::to_string(p.parameter));
        controls.push_back(p.control);
    }
    std::vector<std::string> seen;
    std::vector<YObject*> controls;
};

std::vector<std::string> g_log;
void Collect(const YString& text)
{
    g_log.push_back(Ascii(text));
}

class ParameterPanelTest : public LiveTest
{
protected:
    ParameterPanelTest() : host(40), window(&style, YSize{330, 250})
    {
        FillRecords(host, &filterOn);
        g_built = Built();
        g_log.clear();
        YPluginParameters::SetBuilder(&StandInBuilder);
        m_previousLog = YSetDebugLogHook(&Collect);
        panel = new CountingPanel(&window, "parameters", false, false);
        panel->SetPositionInParent(YPoint{0, 0});
        panel->StoreSize(YSize{320, 240});
    }
    ~ParameterPanelTest() override
    {
        delete panel;
        YPluginParameters::SetBuilder(nullptr);
        YSetDebugLogHook(m_previousLog);
    }
    void Run()
    {
        do
            Settle();
        while (YEventProcessor::GetGlobal().GetPendingCount() > 0 &&
               (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
    }
    void Open()
    {
        window.Open(YPoint{100, 100});
        Run();
    }
    // The effect reports from its own thread, as request 3 with the index (request 2 for
    // all of them).
    static void Report(YPluginHost& host, int32_t index)
    {
        YPluginRequestBlock block;
        block.entries[0].SetInteger(index);
        host.HandleRequest(index < 0 ? 2 : 3, &block);
    }
    std::string Shown(int32_t index)
    {
        auto* control = dynamic_cast<YControlContent*>(panel->FindControl(index));
        return control == nullptr
                   ? "none"
                   : Ascii(control->GetContent().Get()->GetText(control->GetContent()));
    }

    int8_t filterOn = 1;
    TestHost host;
    LiveWindow window;
    CountingPanel* panel = nullptr;

private:
    YDebugLogHook m_previousLog = nullptr;
};

TEST(PluginParameters, SortedInsertionPutsAnEqualKeyBeforeTheOldOne)
{
    YPluginParameters::Table list;
    YObject first, second, third;
    EXPECT_EQ(YPluginParameters::InsertSorted(list, {5, &first}), 0);
    EXPECT_EQ(YPluginParameters::InsertSorted(list, {3, &second}), 0);
    EXPECT_EQ(YPluginParameters::InsertSorted(list, {5, &third}), 1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].object, &second);
    EXPECT_EQ(list[1].object, &third);
    EXPECT_EQ(list[2].object, &first);
    EXPECT_EQ(list.capacity(), 4u) << "the next power of two";
}

// Attaching builds the controls, enters the panel's reports in the host's table, installs
// the two handlers and asks the effect for its editor contents; the same host again does
// nothing; null detaches it, and the reports stay with the host.
TEST_F(ParameterPanelTest, RebuildAttachesOnceAndNullDetaches)
{
    YButton outside(&window, "outside", -1);
    outside.SetPositionInParent(YPoint{220, 200});
    outside.StoreSize(YSize{60, 20});
    Open();
    panel->Rebuild(&host, false);
    EXPECT_EQ(g_built.builds, 1);
    EXPECT_EQ(g_built.records, 40u);
    EXPECT_FALSE(g_built.nested);
    EXPECT_EQ(host.Taken(), "5");
    EXPECT_EQ(host.slots[5].key, int32_t(YPluginParameters::PanelTag)) << "the tag's home entry";
    EXPECT_EQ(YPluginParameters::FindReports(&host)->GetPanel(), panel);
    EXPECT_EQ(host.handlers[1], &YPluginParameters::OnHostAllParametersChanged);
    EXPECT_EQ(host.handlers[2], &YPluginParameters::OnHostParameterChanged);
    EXPECT_NE(dynamic_cast<YTracker*>(panel->FindControl(0)), nullptr);
    EXPECT_NE(dynamic_cast<YEdit*>(panel->FindControl(2)), nullptr);
    EXPECT_EQ(panel->FindControl(37), nullptr);
    EXPECT_EQ(panel->FindGroupButton(37), g_built.enable);
    EXPECT_EQ(panel->FindControl(3), nullptr);
    EXPECT_TRUE(panel->GetContainer()->Flags().Visible());

    panel->Rebuild(&host, false);
    EXPECT_EQ(g_built.builds, 1);
    EXPECT_EQ(host.Taken(), "");

    panel->FindControl(2)->SetFocus();
    Run();
    ASSERT_TRUE(panel->FindControl(2)->IsFocused());
    panel->Rebuild(nullptr, false);
    EXPECT_TRUE(outside.IsFocused()) << "the focus goes to the control before the page";
    EXPECT_EQ(host.Taken(), "6");
    EXPECT_EQ(panel->GetHost(), nullptr);
    EXPECT_EQ(panel->FindControl(0), nullptr);
    EXPECT_EQ(panel->GetControlPage()->GetChildren().Count(), 0);
    EXPECT_EQ(host.handlers[1], nullptr);
    EXPECT_EQ(host.handlers[2], nullptr);
    ASSERT_NE(YPluginParameters::FindReports(&host), nullptr) << "kept for a late report";
    EXPECT_EQ(YPluginParameters::FindReports(&host)->GetPanel(), nullptr);

    // Attached again, the panel takes the reports the host kept.
    panel->Rebuild(&host, false);
    EXPECT_EQ(host.Taken(), "5");
    EXPECT_EQ(YPluginParameters::FindReports(&host)->GetPanel(), panel);
}

// A scrollable panel shows its scroller, unless the host's parameter description refuses
// scrolling: then its plain page holds the controls.
TEST_F(ParameterPanelTest, AScrollablePanelShowsItsScrollerUnlessTheHostRefusesIt)
{
    for (const bool refuses : {false, true})
    {
        SCOPED_TRACE(refuses ? "refused" : "scrolling");
        TestHost other(40);
        int8_t on = 1;
        FillRecords(other, &on);
        if (refuses)
            other.block.flags0 |= YPluginParameterBlock::PanelUsesFillContainer;
        CountingPanel scrolling(&window, "scrolling", false, true);
        scrolling.Rebuild(&other, false);
        EXPECT_EQ(scrolling.GetScroller()->Flags().Visible(), !refuses);
        EXPECT_EQ(scrolling.GetContainer()->Flags().Visible(), refuses);
        EXPECT_EQ(scrolling.FindControl(0)->GetParent(),
                  refuses ? static_cast<YControl*>(scrolling.GetContainer())
                          : scrolling.GetScroller()->content);
    }
}

// With every entry of the host's table held by other tags the panel has nowhere to register:
// it stays detached with an empty page, says so once, and attaches once an entry is free.
TEST_F(ParameterPanelTest, AFullAttachmentTableLeavesThePanelDetached)
{
    for (int32_t i = 0; i < YPluginHost::SlotCount; ++i)
        host.slots[i].key = 100 + i;
    for (int32_t attempt = 0; attempt < 2; ++attempt)
    {
        panel->Rebuild(&host, false);
        EXPECT_EQ(panel->GetHost(), nullptr);
        EXPECT_EQ(g_built.builds, 0);
        EXPECT_EQ(host.Taken(), "");
        EXPECT_EQ(host.handlers[1], nullptr);
        EXPECT_EQ(host.handlers[2], nullptr);
        EXPECT_EQ(panel->GetControlPage()->GetChildren().Count(), 0);
        EXPECT_TRUE(panel->GetContainer()->Flags().Visible());
    }
    for (int32_t i = 0; i < YPluginHost::SlotCount; ++i)
        EXPECT_EQ(host.slots[i].key, 100 + i) << "no entry taken";
    EXPECT_EQ(g_log.size(), 1u) << "logged once";

    host.slots[2].key = -1;
    panel->Rebuild(&host, false);
    EXPECT_EQ(panel->GetHost(), &host);
    EXPECT_EQ(host.slots[2].key, int32_t(YPluginParameters::PanelTag));
    EXPECT_EQ(host.Taken(), "5");
}

// The user's change reaches the effect as request 4 after a text record took the edit's
// text; then the change is posted and the panel hears of it.
TEST_F(ParameterPanelTest, TheUsersChangeReachesTheEffectFirst)
{
    ChangeLog log;
    panel->onPluginParameterChange.AddHandler(&log, &ChangeLog::Changed);
    Open();
    panel->Rebuild(&host, false);
    host.Taken();
    Run();

    auto* edit = dynamic_cast<YEdit*>(panel->FindControl(2));
    ASSERT_NE(edit, nullptr);
    edit->SetFocus();
    Run();
    backend->KeyDown(ywin::VK_END);
    backend->KeyUp(ywin::VK_END);
    backend->Char(u'!');
    Run();
    ASSERT_FALSE(host.requests.empty());
    EXPECT_EQ(host.requests.back().number, 4);
    EXPECT_EQ(host.requests.back().text, "first!") << "the record's text before the effect";
    EXPECT_EQ(Ascii(host.records[2].text), "first!");
    host.Taken();

    // A notch of the wheel on the gain.
    YControl* gain = panel->FindControl(0);
    const YPoint at = gain->GetPositionInWindow();
    backend->MouseMove(YPoint{100 + at.x + 20, 100 + at.y + 5});
    backend->Wheel(120);
    Run();
    EXPECT_EQ(host.Taken(), "4:0");
    EXPECT_NE(host.records[0].floating.value, 50.0);
    ASSERT_FALSE(log.seen.empty());
    EXPECT_EQ(log.seen.back(), "0");
    EXPECT_EQ(log.controls.back(), gain);
    EXPECT_GE(panel->changed[0], 1);
    EXPECT_GE(panel->changed[2], 1);
}

// Reports from the effect's thread only set bits: a hundred thousand reports of three
// parameters while no GUI pass runs queue one refresh, which refreshes each of them once.
TEST_F(ParameterPanelTest, ReportsFromAnotherThreadQueueOneRefresh)
{
    Open();
    panel->Rebuild(&host, false);
    Run();
    panel->changed.clear();
    const int32_t before = YEventProcessor::GetGlobal().GetPendingCount();
    std::thread effect(
        [this]
        {
            for (int32_t i = 0; i < 100000; ++i)
            {
                const int32_t index = i % 3 == 2 ? 5 : i % 3;
                if (index == 0)
                    std::atomic_ref<double>(host.records[0].floating.value).store(75.0);
                Report(host, index);
            }
        });
    for (int32_t i = 0; i < 20; ++i)
        YControlInvalidatorThread::GetGlobal().Pass();
    effect.join();
    for (int32_t i = 0; i < 5; ++i)
        YControlInvalidatorThread::GetGlobal().Pass();
    EXPECT_EQ(YEventProcessor::GetGlobal().GetPendingCount() - before, 1);
    EXPECT_EQ(Shown(0).rfind("50.", 0), 0u) << Shown(0) << ": nothing shown before the refresh";
    Run();
    EXPECT_EQ(panel->changed, (std::map<int32_t, int32_t>{{0, 1}, {1, 1}, {5, 1}}));
    EXPECT_EQ(Shown(0).rfind("75.", 0), 0u) << Shown(0) << ": the gain shows the new value";

    // Index 37 lies in list 5 beside the cutoff: no control, a group button, so the panel
    // repaints; a report for all refreshes the enabled states and repaints the standard page.
    style.drawn.clear();
    Report(host, 37);
    host.records[1].flags &= ~YPluginParameterRecord::EditorEnabled;
    Report(host, -1);
    YControlInvalidatorThread::GetGlobal().Pass();
    Run();
    EXPECT_EQ(panel->changed[37], 1);
    EXPECT_FALSE(panel->FindControl(1)->Flags().Enabled());
    EXPECT_TRUE(panel->FindControl(0)->Flags().Enabled());
    bool standardDrawn = false;
    for (const FlatStyle::Drawn& d : style.drawn)
        standardDrawn = standardDrawn || d.control == panel->GetStandardPage();
    EXPECT_TRUE(standardDrawn);
}

// A control disabled by its parameter while it holds the focus hands the focus on; the
// group's enable button sets the group's children from the parameter's state and tells the
// effect.
TEST_F(ParameterPanelTest, EnabledStatesFollowTheParameters)
{
    Open();
    panel->Rebuild(&host, false);
    Run();
    host.Taken();
    YControl* steps = panel->FindControl(1);
    steps->SetFocus();
    Run();
    ASSERT_TRUE(steps->IsFocused());
    host.records[1].flags &= ~YPluginParameterRecord::EditorEnabled;
    host.records[37].flags &= ~YPluginParameterRecord::EditorEnabled;
    panel->UpdateEnabledStates();
    Run();
    EXPECT_FALSE(steps->Flags().Enabled());
    EXPECT_FALSE(steps->IsFocused());
    EXPECT_NE(window.GetFocusedControl(), steps);
    EXPECT_EQ(g_built.enable->flags & YCaptionButton::Enabled, 0u);

    ASSERT_TRUE(g_built.group->Flags().EnablesChildren());
    filterOn = 0;
    YCaptionButtonClickParams click;
    click.sender = g_built.group;
    click.button = g_built.enable;
    g_built.enable->onClick.Fire(click);
    EXPECT_FALSE(g_built.group->Flags().EnablesChildren());
    EXPECT_EQ(host.Taken(), "4:37");
    EXPECT_EQ(panel->changed[37], 1);
}

// The effect reads a parameter on its own thread while the user turns the control bound to
// it: every value it reads is one the control set, within the parameter's range.
TEST_F(ParameterPanelTest, TheEffectReadsABoundValueWhileTheUserTurnsIt)
{
    Open();
    panel->Rebuild(&host, false);
    Run();
    std::atomic<bool> stop{false};
    std::atomic<int32_t> outside{0};
    std::thread effect(
        [&]
        {
            while (!stop.load())
            {
                const double value = YRecordValue(host.records[0]);
                if (value < 50.0 || value > 100.0)
                    ++outside;
            }
        });
    YControl* gain = panel->FindControl(0);
    const YPoint at = gain->GetPositionInWindow();
    backend->MouseMove(YPoint{100 + at.x + 20, 100 + at.y + 5});
    for (int32_t i = 0; i < 20; ++i)
    {
        backend->Wheel(120);
        Run();
    }
    stop = true;
    effect.join();
    EXPECT_EQ(outside.load(), 0);
    EXPECT_GT(YRecordValue(host.records[0]), 50.0);
}

// While the effect keeps reporting from its thread the panel detaches, attaches again and
// is destroyed: the reports the host holds outlive it and a late refresh finds no panel.
TEST_F(ParameterPanelTest, DetachingWhileTheEffectKeepsReporting)
{
    Open();
    panel->Rebuild(&host, false);
    Run();
    std::atomic<bool> stop{false};
    std::thread effect(
        [&]
        {
            for (int32_t i = 0; !stop.load(); ++i)
                Report(host, i % 4 == 3 ? -1 : i % 4);
        });
    for (int32_t round = 0; round < 20; ++round)
    {
        panel->Rebuild(nullptr, false);
        YControlInvalidatorThread::GetGlobal().Pass();
        Run();
        panel->Rebuild(&host, false);
        YControlInvalidatorThread::GetGlobal().Pass();
        Run();
    }
    delete panel;
    panel = nullptr;
    for (int32_t i = 0; i < 5; ++i)
    {
        YControlInvalidatorThread::GetGlobal().Pass();
        Run();
    }
    stop = true;
    effect.join();
    ASSERT_NE(YPluginParameters::FindReports(&host), nullptr);
    EXPECT_EQ(YPluginParameters::FindReports(&host)->GetPanel(), nullptr);
    EXPECT_EQ(host.handlers[1], nullptr);
    EXPECT_EQ(host.handlers[2], nullptr);
}

// The panel as a user sees it in the installed style: the gain's knob dragged up reaches the
// effect, and the cutoff changed by the effect on its own thread turns its knob on screen.
TEST_F(ParameterPanelTest, AKnobDraggedAndAReportFromTheEffectShowOnScreen)
{
    YTexturedStyle textured;
    if (!LoadInstalledStyle(textured))
        GTEST_SKIP() << "the installed style is not built";
    window.SetStyle(&textured);
    // The panel goes and the window takes the fixture's style before this style is gone.
    struct Restore
    {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore{[this]
              {
                  delete panel;
                  panel = nullptr;
                  window.SetStyle(&style);
              }};
    g_built.kind = 1;
    Open();
    panel->Rebuild(&host, false);
    Run();
    host.Taken();
    auto* gain = dynamic_cast<YKnob*>(panel->FindControl(0));
    auto* cutoff = dynamic_cast<YKnob*>(panel->FindControl(5));
    ASSERT_NE(gain, nullptr);
    ASSERT_NE(cutoff, nullptr);
    const auto picture = [&](YControl& control)
    {
        control.RepaintNow();
        Run();
        YBitmap shown;
        ExpectShownWhole(window);
        Shot(window, shown);
        const YPoint origin = control.GetOrigin();
        const YSize size = control.GetCurrentSize();
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < size.height; ++y)
            for (int32_t x = 0; x < size.width; ++x)
            {
                const YColor c = shown.GetColor(origin.x + x, origin.y + y);
                pixels.push_back(uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue);
            }
        return pixels;
    };

    const YPoint at = gain->GetPositionInWindow();
    const YPoint press{100 + at.x + 10, 100 + at.y + 10};
    backend->MouseMove(press);
    backend->ButtonDown(ywin::Button::Left);
    Run();
    backend->MouseMove(YPoint{press.x, press.y - 8});
    Run();
    backend->ButtonUp(ywin::Button::Left);
    Run();
    EXPECT_GT(host.records[0].floating.value, 50.0);
    EXPECT_EQ(host.Taken().rfind("4:0", 0), 0u) << "the effect hears of the drag";

    const std::vector<uint32_t> before = picture(*cutoff);
    std::thread effect(
        [this]
        {
            std::atomic_ref<double>(host.records[5].floating.value).store(1.0);
            Report(host, 5);
        });
    effect.join();
    // The mark follows the bound value at any repaint; the shown text waits for the refresh.
    EXPECT_EQ(Shown(5).rfind("0.5", 0), 0u) << Shown(5);
    YControlInvalidatorThread::GetGlobal().Pass();
    Run();
    EXPECT_EQ(Shown(5).rfind("1.", 0), 0u) << Shown(5);
    EXPECT_NE(picture(*cutoff), before) << "the knob turned";
    YBitmap shown;
    Shot(window, shown);
    WriteArtefact(shown, "parameter-panel.png");
}

} // namespace
