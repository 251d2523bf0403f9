// The parameter panel's builder: containers, order, views, groups, caption toggles, enable
// buttons, command buttons and the advanced window.

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "editor/plugin/YPluginParameters.h"
#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YScroller.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/controls/YWindow.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YContentImage.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/windowsystem/YControlInvalidator.h"
#include "gui/windowsystem/YWindows.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginParameterBlock.h"
#include "plugin/YPluginQueueState.h"
#include "presets/model/YPluginPresetManager.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/controls/LiveWindowSupport.h"

namespace
{

// A host whose effect logs the requests it gets ("4:i" for a change of i).
class LoggingHost : public YPluginHost
{
public:
    // The block points into the vector's storage and instance points at this object, so the
    // records must not be resized and the host must not be copied or moved afterwards.
    explicit LoggingHost(int32_t count) : records(static_cast<size_t>(count))
    {
        // The callback is a plain function pointer, hence a static method that finds its object
        // again through instance.
        interfaceFunction = &LoggingHost::Receive;
        instance = this;
        block.records = records.data();
        block.recordCount = count;
        parameterBlock = &block;
    }
    static int64_t Receive(void* instance, int64_t request, YPluginRequestBlock* requests)
    {
        auto* host = static_cast<LoggingHost*>(instance);
        // Only request 4 is logged with its parameter index, read from the first entry: a change
        // of parameter 2 becomes "4:2". Other requests are logged as the bare number.
        host->log.push_back(request == 4
                                ? "4:" + std::to_string(int32_t(requests->entries[0].value))
                                : std::to_string(request));
        return 0;
    }
    // Fills record i in place and hands it back for further settings. Fields not named here keep
    // what an earlier call left, which matters to tests that add the same index in a loop. The
    // index is not checked against the count. Name and key are the same text, so a control can be
    // recognised by either.
    YPluginParameterRecord& Add(int32_t i, YPluginParameterType type, const char* key)
    {
        YPluginParameterRecord& r = records[static_cast<size_t>(i)];
        r.type = type;
        r.key = YString::FromAnsi(key);
        r.name = YString::FromAnsi(key);
        // Floats get the range 0 to 1 and stand at 0.5; the other types keep their value fields
        // for the test to fill.
        if (type == YPluginParameterType::Float)
            r.floating = YPluginFloatValue{0, 1, 0.5, 0.5, 0, 0, 0};
        return r;
    }
    std::vector<YPluginParameterRecord> records;
    YPluginParameterBlock block;
    // Public because the panels write to it too. One shared list is what lets a test check the
    // order of effect, hook and post.
    std::vector<std::string> log;
};

// Logs the hook and the posted change, beside the host's log.
class LoggingPanel : public YPluginParameters
{
public:
    // The log is only borrowed and has to outlive the panel.
    LoggingPanel(YControl* parent, std::vector<std::string>* log)
        : YPluginParameters(parent, YString::FromLiteral("panel"), false, true), m_log(log)
    {
        onPluginParameterChange.AddHandler(this, &LoggingPanel::Posted);
    }
    void OnParameterChanged(int32_t index) override
    {
        m_log->push_back("hook:" + std::to_string(index));
    }
    void Posted(const YOnPluginParameterChangeParams& p)
    {
        m_log->push_back("post:" + std::to_string(p.parameter));
    }

private:
    std::vector<std::string>* m_log;
};

// The first cast that matches names the layout. Null matches none of them and gives "other", as
// does a layout of a kind not listed.
std::string LayoutKind(const YLayout* layout)
{
    if (auto* grid = dynamic_cast<const YLayoutGrid*>(layout))
        return "grid" + std::to_string(grid->GetColumnCount());
    if (dynamic_cast<const YLayoutLeft*>(layout) != nullptr)
        return "left";
    if (dynamic_cast<const YLayoutTop*>(layout) != nullptr)
        return "top";
    if (dynamic_cast<const YLayoutRight*>(layout) != nullptr)
        return "right";
    if (dynamic_cast<const YLayoutHorizontal*>(layout) != nullptr)
        return "horizontal";
    if (dynamic_cast<const YLayoutVertical*>(layout) != nullptr)
        return "vertical";
    return "other";
}

// The containers under a control with their layouts: "name{layout(a b) ...}[children]";
// a zero layout ratio shows as "x0" or "y0".
std::string Tree(const YControl* control)
{
    // Builds the text depth first: own name, zero ratios, layouts with their members, then the
    // same for the children. A page with one container docked left reads
    // "content{left(standard)}[standard]".
    std::string text = Ascii(control->GetName());
    if (control->GetLayoutRatio().x == 0)
        text += "/x0";
    if (control->GetLayoutRatio().y == 0)
        text += "/y0";
    std::string layouts;
    for (const YLayout* layout : control->GetLayouts())
    {
        // Grids are left out of the text, so that it shows how the containers are docked and not
        // how the parameters are arranged in columns.
        if (dynamic_cast<const YLayoutGrid*>(layout) != nullptr)
            continue;
        layouts += (layouts.empty() ? "" : " ") + LayoutKind(layout) + "(";
        std::string members;
        for (const YControl* member : layout->GetControls())
            members += (members.empty() ? "" : " ") + Ascii(member->GetName());
        layouts += members + ")";
    }
    if (!layouts.empty())
        text += "{" + layouts + "}";
    std::string children;
    // Only containers are followed. Labels and parameter controls among the children would
    // otherwise clutter the expected strings.
    for (const YControl* child : control->GetChildren())
        if (dynamic_cast<const YContainer*>(child) != nullptr)
            children += (children.empty() ? "" : " ") + Tree(child);
    if (!children.empty())
        text += "[" + children + "]";
    return text;
}

// Searches the descendants depth first and returns the first with this name, or null. The parent
// itself is not compared. Names made by the builder carry the record's index, so "Group2" belongs
// to record 2 and "Button1" to record 1.
YControl* Child(const YControl* parent, const char* name)
{
    for (YControl* child : parent->GetChildren())
    {
        if (Ascii(child->GetName()) == name)
            return child;
        if (YControl* found = Child(child, name))
            return found;
    }
    return nullptr;
}

// Gives each test a host, a live window and a panel inside it, but builds nothing yet: a test
// first fills the host's records and then calls Build.
class ParameterBuilderTest : public LiveTest
{
protected:
    ParameterBuilderTest() : window(&style, YSize{400, 300})
    {
        panel = new LoggingPanel(&window, &host.log);
        panel->StoreSize(YSize{400, 300});
    }
    // The panel is deleted before the members go, so window and host still exist at that time.
    // Locals of a test are already gone by then, and the panel must not need them any more.
    ~ParameterBuilderTest() override { delete panel; }
    // Settles the window and works off pending events in turns until a settle leaves none, since
    // handling an event may post another or call for a new layout. The comma expression makes the
    // condition true after the events were processed, which forces one more settle.
    void Run()
    {
        do
            Settle();
        while (YEventProcessor::GetGlobal().GetPendingCount() > 0 &&
               (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
    }
    // Empties the log at the end, so that a test sees only the entries its own actions cause.
    void Build()
    {
        panel->Rebuild(&host, false);
        Run();
        host.log.clear();
    }

    // Declared before the window and so destroyed after it. The tests use indexes 0 to 5 of the
    // eight records.
    LoggingHost host{8};
    LiveWindow window;
    LoggingPanel* panel = nullptr;
};

// Bit 3 brings in the standard, user and right containers. Adding bit 4 docks the right one and
// stacks the other two, adding bit 5 puts those two into a left half beside the right one, and
// with all three bits the right half also loses its horizontal ratio. The single option leaves
// just the standard container.
TEST_F(ParameterBuilderTest, TheDescriptionsBitsChooseTheContainers)
{
    const struct
    {
        uint8_t bits;
        bool single;
        const char* tree;
    } cases[] = {
        {0, false, "content"},
        {1u << 3, false, "content{left(standard user) horizontal(right)}[standard/y0 user right]"},
        {(1u << 3) | (1u << 4), false,
         "content{right(right) vertical(standard user)}[standard/y0 user right]"},
        {(1u << 3) | (1u << 5), false,
         "content{horizontal(left right)}[left{vertical(standard user)}[standard/y0 user] right]"},
        {(1u << 3) | (1u << 4) | (1u << 5), false,
         "content{horizontal(left right)}[left{vertical(standard user)}[standard/y0 user] "
         "right/x0]"},
        {1u << 3, true, "content{left(standard)}[standard]"},
    };
    host.Add(0, YPluginParameterType::Float, "a");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tree);
        // Detaches the panel first, so that the containers of the previous row are not rebuilt
        // under the new flags.
        panel->Rebuild(nullptr, false);
        host.block.flags0 = c.bits;
        panel->SetSingleStandardContainer(c.single);
        panel->Rebuild(&host, false);
        // Everything before the first brace or bracket is cut off and "content" put in its place.
        // A page without layouts and containers has neither sign, so nothing is left of it and the
        // result is plain "content".
        std::string tree = Tree(panel->GetControlPage());
        // The scroller's inner container is named by the scroller.
        tree = tree.substr(
            tree.find_first_of("{[") == std::string::npos ? tree.size() : tree.find_first_of("{["));
        EXPECT_EQ("content" + tree, c.tree);
        // Without any bit there is no separate container, and the parameters lie directly on the
        // control page.
        const char* parameters = c.bits == 0 ? nullptr : "standard";
        if (parameters == nullptr)
            EXPECT_EQ(panel->GetParametersContainer(), panel->GetControlPage());
        else
            EXPECT_EQ(Ascii(panel->GetParametersContainer()->GetName()), parameters);
        EXPECT_NE(panel->FindControl(0), nullptr);
    }
}

// The panel is documented as one section: whatever containers hold the controls, its
// window's help page gives each shown parameter's help once, in order, and nothing of the
// records without help, without a control in this view, or hidden.
TEST_F(ParameterBuilderTest, TheWindowsHelpPageListsEachShownParameterOnce)
{
    using R = YPluginParameterRecord;
    // This separator stands before each entry, the first included, so it also opens the expected
    // page.
    const std::string S = "<justify><s/></justify>";
    host.Add(0, YPluginParameterType::Float, "gain").help = "<name>Gain</name> sets the gain.";
    R& mute = host.Add(1, YPluginParameterType::OnOff, "mute");
    mute.onOff = YPluginOnOffValue{0, 0, 1};
    mute.help = "<name>Mute</name> silences.";
    // Has a control but no help text, so it must leave neither an entry nor an extra separator.
    host.Add(2, YPluginParameterType::Float, "plain");
    host.Add(3, YPluginParameterType::Unhandled, "reset").help = "<name>Reset</name> resets.";
    R& deep = host.Add(4, YPluginParameterType::Float, "deep");
    deep.help = "<name>Deep</name> only in the advanced window.";
    // Taken out of the main view, the record gets no control in this panel. It still brings the
    // Advanced button, which must not add an entry of its own.
    deep.flags = (deep.flags & ~R::MainView) | R::AdvancedView;
    R& hidden = host.Add(5, YPluginParameterType::Float, "hidden");
    hidden.help = "<name>Hidden</name> never shown.";
    hidden.flags |= R::Hidden;
    const struct
    {
        uint8_t bits;
        bool single;
        const char* holders;
    } cases[] = {
        {0, false, "scroller"},
        {YPluginParameterBlock::PanelUsesFillContainer, false, "fill container"},
        {1u << 3, false, "standard arrangement"},
        {(1u << 3) | (1u << 5), false, "side by side"},
        {1u << 3, true, "single standard container"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.holders);
        panel->Rebuild(nullptr, false);
        host.block.flags0 = c.bits;
        panel->SetSingleStandardContainer(c.single);
        Build();
        YControl* gain = panel->FindControl(0);
        YControl* muteBox = panel->FindControl(1);
        YControl* command = Child(panel, "Button3");
        ASSERT_NE(gain, nullptr);
        ASSERT_NE(muteBox, nullptr);
        ASSERT_NE(command, nullptr);
        ASSERT_NE(Child(panel, "AdvancedButton"), nullptr);
        const std::string page = Ascii(YWindows::BuildHelpPage(&window));
        // The expected gain text is read from its control because building adds the range line to
        // the record's help. Mute and reset have no range, so their texts are the ones set above.
        EXPECT_EQ(page, S + Ascii(gain->GetHelp()) + S + "<name>Mute</name> silences." + S +
                            "<name>Reset</name> resets.");
        // The comparison above would also hold if control and page both lacked the range, so its
        // presence is checked on its own.
        EXPECT_NE(page.find("<range>"), std::string::npos) << "the gain's help with its range";
        // The page of the panel itself is the same list.
        EXPECT_EQ(Ascii(YWindows::BuildHelpPage(panel)), page);
    }
}

// Each record may move only once. With B shifted by 1 the result is ACBD; a walk that met B again
// at its new place would push it on to ACDB. Shifts beyond either end stop there, even for INT_MAX
// and INT_MIN.
TEST_F(ParameterBuilderTest, ShiftsMoveEachRecordOnceAndStayInsideTheList)
{
    const struct
    {
        int32_t at;
        int32_t shift;
        const char* order;
    } cases[] = {
        {0, 2, "BCAD"},       {3, -5, "DABC"},      {1, 1, "ACBD"},
        {0, INT_MAX, "BCDA"}, {3, INT_MIN, "DABC"}, {2, 0, "ABCD"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.order);
        // Created at full size at once, because the list keeps pointers to the elements.
        std::vector<YPluginParameterRecord> records(4);
        std::vector<YPluginParameterRecord*> list;
        for (size_t i = 0; i < records.size(); ++i)
        {
            records[i].key = YString::FromChar(char16_t('A' + i));
            list.push_back(&records[i]);
        }
        // Slot 1 of the shifts goes with the 1 passed to ReorderByShifts below; another slot would
        // leave the list as it is.
        records[static_cast<size_t>(c.at)].moves[1] = c.shift;
        YPluginParameters::ReorderByShifts(list, 1);
        std::string order;
        for (const YPluginParameterRecord* r : list)
            order += Ascii(r->key);
        EXPECT_EQ(order, c.order);
    }
}

// A record with neither view bit belongs to both views, yet it does not call for the advanced
// window. A hidden record with the advanced bit does bring the window and its button, though the
// record has no control there.
TEST_F(ParameterBuilderTest, EachViewShowsItsRecordsAndAnyAdvancedRecordMakesTheButton)
{
    using R = YPluginParameterRecord;
    const struct
    {
        uint32_t flags;
        bool main;
        bool advanced;
    } cases[] = {
        {R::MainView, true, false},
        {R::AdvancedView, false, true},
        {R::MainView | R::AdvancedView, true, true},
        {0, true, true},
        {R::Hidden | R::AdvancedView, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.flags);
        panel->Rebuild(nullptr, false);
        YPluginParameterRecord& r = host.Add(0, YPluginParameterType::Float, "gain");
        // The same record serves all rows, so the three bits under test are cleared before those
        // of the row are set.
        r.flags = (r.flags & ~(R::MainView | R::AdvancedView | R::Hidden)) | c.flags;
        // Drops the control pointers of the previous row, so that the checks below see only what
        // this build stored.
        r.SetViewControl(false, nullptr);
        r.SetViewControl(true, nullptr);
        Build();
        EXPECT_EQ(panel->FindControl(0) != nullptr, c.main);
        YPluginParameters* advanced = panel->GetAdvancedPanel();
        // The bit alone decides, even on a hidden record. For the row without flags no window is
        // expected, and its advanced column is therefore not looked at.
        const bool wantsWindow = (c.flags & R::AdvancedView) != 0;
        EXPECT_EQ(advanced != nullptr, wantsWindow);
        EXPECT_EQ(Child(panel, "AdvancedButton") != nullptr, wantsWindow);
        if (advanced != nullptr)
        {
            EXPECT_EQ(advanced->FindControl(0) != nullptr, c.advanced);
            EXPECT_EQ(Ascii(advanced->GetName()), "panelAdvanced");
            ASSERT_NE(panel->GetAdvancedWindow(), nullptr);
            EXPECT_EQ(Ascii(panel->GetAdvancedWindow()->GetCaption()), "Advanced settings");
            EXPECT_EQ(r.GetViewControl(true), advanced->FindControl(0));
        }
        // Holds for absent controls as well, where both sides must be null.
        EXPECT_EQ(r.GetViewControl(false), panel->FindControl(0));
    }
}

// A column count is given in parameters, and each takes two cells, label and control. The first
// grid gets 2 columns by default, the 3 of b makes 6, and the INT_MAX of d is held to the widest
// grid allowed.
TEST_F(ParameterBuilderTest, ColumnCountsStartGridsHeldToTheGridsWidest)
{
    host.Add(0, YPluginParameterType::Float, "a");
    host.Add(1, YPluginParameterType::Float, "b").columns[0] = 3;
    host.Add(2, YPluginParameterType::Float, "c");
    host.Add(3, YPluginParameterType::Float, "d").columns[0] = INT_MAX;
    Build();
    std::vector<int32_t> grids;
    for (const YLayout* layout : panel->GetControlPage()->GetLayouts())
        if (auto* grid = dynamic_cast<const YLayoutGrid*>(layout))
            grids.push_back(grid->GetColumnCount());
    EXPECT_EQ(grids, (std::vector<int32_t>{2, 6, YLayoutGrid::MaxColumns}));
    // b and c fill the second grid, each beside its label.
    const YLayout* second = nullptr;
    // Counts grids only, because the increment is reached just when the cast succeeds. The value 1
    // is therefore the second grid, whatever other layouts lie between.
    int32_t n = 0;
    for (const YLayout* layout : panel->GetControlPage()->GetLayouts())
        if (dynamic_cast<const YLayoutGrid*>(layout) != nullptr && n++ == 1)
            second = layout;
    ASSERT_NE(second, nullptr);
    std::string members;
    for (const YControl* member : second->GetControls())
        members += Ascii(member->GetName()) + " ";
    EXPECT_EQ(members, "bLabel b cLabel c ");
}

// The links run from the later group to the earlier one and from there to the main container.
// Collapsing Group2 thus folds all three, while opening Group0 again leaves Group2 folded.
TEST_F(ParameterBuilderTest, LinkedGroupsShareADockAndCollapseTogether)
{
    using R = YPluginParameterRecord;
    int8_t on = 1;
    YPluginParameterRecord& first = host.Add(0, YPluginParameterType::GroupSwitch, "first");
    first.flags |= R::LinkedCollapseSliders | R::CollapsibleGroup;
    // Pointing the switch at a flag is what gives this group its enable button and lets the flag
    // govern its controls.
    first.groupSwitch.target = &on;
    host.Add(1, YPluginParameterType::Float, "a");
    YPluginParameterRecord& second = host.Add(2, YPluginParameterType::GroupSwitch, "second");
    second.flags |= R::LinkedCollapseSliders | R::CollapsibleGroup;
    host.Add(3, YPluginParameterType::Float, "b");
    Build();
    YControl* mainContainer = Child(panel, "MainContainer");
    YControl* group0 = Child(panel, "Group0");
    YControl* group2 = Child(panel, "Group2");
    ASSERT_NE(mainContainer, nullptr);
    ASSERT_NE(group0, nullptr);
    ASSERT_NE(group2, nullptr);
    EXPECT_FALSE(group0->IsCollapsable()) << "the first group gave way to the second";
    EXPECT_TRUE(group2->IsCollapsable());
    EXPECT_EQ(group2->GetCollapseLink(), group0);
    EXPECT_EQ(group0->GetCollapseLink(), mainContainer);
    EXPECT_EQ(panel->FindControl(0), group0);
    EXPECT_EQ(Ascii(group0->GetCaption()), "first");
    EXPECT_EQ(group0->GetMinimalClientSize().width, 195);
    group2->SetCollapsed(true);
    EXPECT_TRUE(group0->IsCollapsed());
    EXPECT_TRUE(mainContainer->IsCollapsed());
    group0->SetCollapsed(false);
    EXPECT_TRUE(group2->IsCollapsed()) << "collapsing goes along the links only";

    // The first group's enable button sets the flag and the group's children follow it.
    ASSERT_EQ(group0->GetCaptionButtons().Count(), 1);
    YCaptionButton* enable = group0->GetCaptionButtons()[0];
    EXPECT_EQ(Ascii(enable->name), "enable");
    // The attachment ties the button to the group it switches.
    EXPECT_EQ(enable->attachments.Find(YPluginParameters::GroupTag), group0);
    EXPECT_TRUE(group0->Flags().EnablesChildren());
    // The click is fired by hand below, so the button is first put into the state a real click
    // would leave it in.
    enable->State() = false;
    YCaptionButtonClickParams click;
    click.sender = group0;
    click.button = enable;
    enable->onClick.Fire(click);
    // The post is delivered through the event queue and would be missing from the log without
    // this.
    Run();
    EXPECT_EQ(on, 0);
    EXPECT_FALSE(group0->Flags().EnablesChildren());
    EXPECT_EQ(host.log, (std::vector<std::string>{"4:0", "hook:0", "post:0"}));

    // A switch changed behind the panel, as automation changes it, shows at the next
    // computation of the visible areas: the group's controls follow it.
    YControl* a = panel->FindControl(1);
    ASSERT_NE(a, nullptr);
    // Only the group was switched off. The control inside is disabled through its parent, which is
    // why the state in the tree is asked for.
    EXPECT_FALSE(a->IsEnabledInTree());
    // Writes the flag directly, with no click or event, so the panel can learn of it only by
    // reading the flag again.
    on = 1;
    panel->UpdateVisibleRect();
    EXPECT_TRUE(group0->Flags().EnablesChildren());
    EXPECT_TRUE(a->IsEnabledInTree());
    on = 0;
    panel->UpdateVisibleRect();
    EXPECT_FALSE(a->IsEnabledInTree());
}

TEST_F(ParameterBuilderTest, ACaptionToggleNeedsAFramedGroupBeforeIt)
{
    using R = YPluginParameterRecord;
    // Set up just like record 2 below. Only their places before and after the framed group differ,
    // and that alone decides between a control and a caption button.
    host.Add(0, YPluginParameterType::OnOff, "early").onOff = YPluginOnOffValue{0, 0, 1};
    host.Add(1, YPluginParameterType::GroupSwitch, "group").flags |= R::FramedGroup;
    host.Add(2, YPluginParameterType::OnOff, "late").onOff = YPluginOnOffValue{0, 0, 1};
    Build();
    EXPECT_NE(panel->FindControl(0), nullptr) << "no framed group yet: an ordinary control";
    // A caption toggle does not count as a control of the panel; it is found through
    // FindGroupButton instead.
    EXPECT_EQ(panel->FindControl(2), nullptr);
    YCaptionButton* toggle = panel->FindGroupButton(2);
    ASSERT_NE(toggle, nullptr);
    YControl* group = Child(panel, "Group1");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetCaptionButtons().Count(), 1);
    EXPECT_EQ(group->GetCaptionButtons()[0], toggle);

    toggle->State() = true;
    YCaptionButtonClickParams click;
    click.sender = group;
    click.button = toggle;
    toggle->onClick.Fire(click);
    Run();
    EXPECT_EQ(host.records[2].onOff.value, 1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"4:2", "hook:2", "post:2"}))
        << "the effect first, then the hook, then the post";

    // The effect's change comes back to the toggle.
    host.log.clear();
    host.records[2].onOff.value = 0;
    // Carries the record's value to the toggle. The state was true from the click, so the check
    // below fails if nothing is passed on.
    panel->RefreshParameterControl(2);
    EXPECT_FALSE(toggle->State());

    // A caption button without the parameter's tag does nothing.
    YCaptionButton stray(0, true);
    // The handler is called directly with a button that has no parameter attached. It must not
    // fall back on some index, which would show in the log.
    click.button = &stray;
    panel->OnParameterCaptionButton(click);
    Run();
    EXPECT_TRUE(host.log.empty());
}

// Global because the command is a function without captures that gets just the record's index. The
// value -1 stands for no call.
int32_t g_command = -1;

TEST_F(ParameterBuilderTest, CommandButtonsCallTheirCommandAndANullCommandNothing)
{
    g_command = -1;
    host.Add(0, YPluginParameterType::Float, "a");
    host.Add(1, YPluginParameterType::Unhandled, "run").command.command = [](int32_t i)
    { g_command = i; };
    // The record still gets its button; only the click has nothing to call.
    host.Add(2, YPluginParameterType::Unhandled, "none").command.command = nullptr;
    Build();
    auto* run = dynamic_cast<YButton*>(Child(panel, "Button1"));
    auto* none = dynamic_cast<YButton*>(Child(panel, "Button2"));
    ASSERT_NE(run, nullptr);
    ASSERT_NE(none, nullptr);
    int64_t tagged = -1;
    // The button carries its record's index as an attachment, and that is the number the command
    // receives.
    EXPECT_TRUE(run->GetAttachments().FindValue(YPluginParameters::ParameterTag, tagged));
    EXPECT_EQ(tagged, 1);
    YOnClickParams click;
    click.sender = none;
    // The button without a command goes first, while g_command is still -1, so any call made for
    // it would be seen.
    none->onButtonClick.Fire(click);
    EXPECT_EQ(g_command, -1);
    click.sender = run;
    run->onButtonClick.Fire(click);
    EXPECT_EQ(g_command, 1);
}

// A group's icon is shown at the group's right side.
TEST_F(ParameterBuilderTest, AGroupsIconStandsAtItsRight)
{
    YBitmap picture(YSize{12, 12}, false);
    YContentImage icon(&picture);
    host.Add(0, YPluginParameterType::GroupSwitch, "plain");
    host.Add(1, YPluginParameterType::Float, "a");
    host.Add(2, YPluginParameterType::GroupSwitch, "pictured").groupSwitch.icon = &icon;
    host.Add(3, YPluginParameterType::Float, "b");
    Build();
    YControl* plain = Child(panel, "Group0");
    YControl* pictured = Child(panel, "Group2");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(pictured, nullptr);
    EXPECT_EQ(Child(plain, "icon"), nullptr);
    auto* shown = dynamic_cast<YStatic*>(Child(pictured, "icon"));
    ASSERT_NE(shown, nullptr);
    // Compares pointers: the control must show the very image the record names.
    EXPECT_EQ(shown->GetContent().Get()->image.bitmap, &icon);
    // True only if a layout docked to the right holds the icon and nothing else. An icon that is
    // merely a child of the group is not enough.
    bool docked = false;
    for (const YLayout* layout : pictured->GetLayouts())
        if (dynamic_cast<const YLayoutRight*>(layout) != nullptr)
            docked =
                docked || (layout->GetControls().Count() == 1 && layout->GetControls()[0] == shown);
    EXPECT_TRUE(docked);
}

// Records what the builder asks of a group's preset manager and, as the preset GUI does, adds
// a caption button for each answer, so that their place beside the enable button shows.
class RecordingPresets : public YPluginPresetManager
{
public:
    // The builder is tested on the two Create methods alone, so this one and the next do nothing.
    void Refresh() override {}
    void LoadRandomPreset() override {}
    YObject* CreateRandomButton(YObject* owner) override { return Add(owner, "Random", "random"); }
    // Writes the arguments into the logged text: "bar" means that neither arrows nor menu mode
    // were asked for, and either of them would add its word.
    YObject* CreatePresetBar(YObject* owner, bool withArrows, bool menuMode) override
    {
        return Add(owner, "presetbutton",
                   std::string("bar") + (withArrows ? " arrows" : "") + (menuMode ? " menu" : ""));
    }
    std::vector<std::string> calls;
    // Runs parallel to calls, with the owner passed in the call of the same index.
    std::vector<YObject*> owners;

private:
    // Logs the call before looking at the owner, so a request with an owner that is no control is
    // recorded too. Such a request gets null and no button.
    YObject* Add(YObject* owner, const char* name, const std::string& call)
    {
        calls.push_back(call);
        owners.push_back(owner);
        auto* control = dynamic_cast<YControl*>(owner);
        if (control == nullptr)
            return nullptr;
        auto* button = new YCaptionButton(-1, false);
        button->name = YString::FromAnsi(name);
        control->AddCaptionButton(button);
        return button;
    }
};

// A group with a preset manager gets its Random button, then its preset bar without arrows,
// both on the group's own panel and before its enable button; a group without one gets none.
TEST_F(ParameterBuilderTest, AGroupsPresetManagerAddsItsRandomButtonAndPresetBar)
{
    RecordingPresets presets;
    int8_t on = 1;
    host.Add(0, YPluginParameterType::GroupSwitch, "plain");
    host.Add(1, YPluginParameterType::Float, "a");
    YPluginParameterRecord& withPresets =
        host.Add(2, YPluginParameterType::GroupSwitch, "with presets");
    withPresets.presetManager = &presets;
    // The manager is a local of this test, so the record must not take ownership and delete it.
    withPresets.ownsPresetManager = 0;
    withPresets.groupSwitch.target = &on;
    host.Add(3, YPluginParameterType::Float, "b");
    Build();
    YControl* plain = Child(panel, "Group0");
    YControl* group = Child(panel, "Group2");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(group, nullptr);
    // Exactly one request of each sort, in this order, although the host has two groups.
    EXPECT_EQ(presets.calls, (std::vector<std::string>{"random", "bar"}));
    EXPECT_EQ(presets.owners, (std::vector<YObject*>{group, group}));
    EXPECT_EQ(plain->GetCaptionButtons().Count(), 0);
    std::vector<std::string> names;
    for (const YCaptionButton* button : group->GetCaptionButtons())
        names.push_back(Ascii(button->name));
    // The order of the names is the order in which the buttons were added. The enable button is
    // there because the group has a target, and it has to come last.
    EXPECT_EQ(names, (std::vector<std::string>{"Random", "presetbutton", "enable"}));
}

// A change made in one view of a record shown in both reaches the other view's control; a
// command button's change reaches the effect as a value control's does.
TEST_F(ParameterBuilderTest, AChangeInOneViewShowsInTheOtherAndCommandButtonsReportChanges)
{
    using R = YPluginParameterRecord;
    YPluginParameterRecord& gain = host.Add(0, YPluginParameterType::Float, "gain");
    // Both bits are needed to get one control in each view for the same record.
    gain.flags |= R::MainView | R::AdvancedView;
    host.Add(1, YPluginParameterType::Unhandled, "run");
    Build();
    auto* main = dynamic_cast<YControlContent*>(panel->FindControl(0));
    ASSERT_NE(main, nullptr);
    ASSERT_NE(panel->GetAdvancedPanel(), nullptr);
    auto* other = dynamic_cast<YControlContent*>(panel->GetAdvancedPanel()->FindControl(0));
    ASSERT_NE(other, nullptr);
    // Reads the text as the control shows it, through its content object, so the check covers the
    // display and not just the stored value.
    const auto shown = [](YControlContent* control)
    { return Ascii(control->GetContent().Get()->GetText(control->GetContent())); };
    // Kept from before the change, so that a view which already showed the new text could not
    // pass.
    const std::string before = shown(other);
    // The user's change in the main view: the value, then the control's change.
    std::atomic_ref<double>(gain.floating.value).store(0.9);
    YOnNotifyParams change;
    change.sender = main;
    main->onChange.Fire(change);
    Run();
    EXPECT_NE(shown(other), before);
    // A search backwards from position 0 can match only at the start, so this tests for the prefix
    // "0.9" and accepts more digits or a unit after it.
    EXPECT_EQ(shown(other).rfind("0.9", 0), 0u)
        << shown(other) << ": the advanced view's control shows the new value";

    // Drops the entries of the gain's change, so that only those of the command button are
    // compared.
    host.log.clear();
    YControl* button = Child(panel, "Button1");
    ASSERT_NE(button, nullptr);
    change.sender = button;
    // Fires the change event and not the click: the button must report parameter 1 along the same
    // path as a value control, with effect, hook and post in that order.
    button->onChange.Fire(change);
    Run();
    EXPECT_EQ(host.log, (std::vector<std::string>{"4:1", "hook:1", "post:1"}));
}

// The function below returns whatever is stored here and ignores its record, so a test can change
// the name without touching record or panel.
YString g_dynamicName = "First";
YString DynamicName(const YPluginParameterRecord&)
{
    return g_dynamicName;
}

// A record's name function gives the name a knob's caption and an on/off control show each
// time they are drawn, not the one it gave when the panel was built.
TEST_F(ParameterBuilderTest, TheNameFunctionNamesTheControlAtEveryDraw)
{
    g_dynamicName = "First";
    int32_t knobs = 1;
    YPluginQueueState state;
    // With the mode at 1 the float records are built as knobs, whose captions this test reads. It
    // must be in place before Build, which picks the controls.
    state.editorMode = &knobs;
    host.block.queueState = &state;
    host.Add(0, YPluginParameterType::Float, "level").SetNameFunction(&DynamicName);
    host.Add(1, YPluginParameterType::OnOff, "switch").SetNameFunction(&DynamicName);
    // Has no name function and serves as the counterpart: its caption must stay the same when the
    // shared name changes.
    host.Add(2, YPluginParameterType::Float, "fixed");
    Build();
    auto* knob = dynamic_cast<YKnob*>(panel->FindControl(0));
    auto* box = dynamic_cast<YControlContent*>(panel->FindControl(1));
    auto* fixed = dynamic_cast<YKnob*>(panel->FindControl(2));
    ASSERT_NE(knob, nullptr);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(fixed, nullptr);
    const auto text = [](const YContent& content)
    { return Ascii(content.Get()->GetText(content)); };
    EXPECT_EQ(text(knob->GetKnobCaption()), "First");
    EXPECT_EQ(text(box->GetContent()), "First");
    // No rebuild or refresh follows. The new text can appear only if the contents ask the function
    // each time they are read.
    g_dynamicName = "Later";
    EXPECT_EQ(text(knob->GetKnobCaption()), "Later");
    EXPECT_EQ(text(box->GetContent()), "Later");
    EXPECT_EQ(text(fixed->GetKnobCaption()), "fixed");
    // The queue state is a local of this test, while the host and the panel live on until the
    // fixture is destroyed.
    host.block.queueState = nullptr;
}

TEST_F(ParameterBuilderTest, ClearingForgetsTheGroupsBeforeTheNextLayoutPass)
{
    int8_t on = 1;
    host.Add(0, YPluginParameterType::GroupSwitch, "group").groupSwitch.target = &on;
    // The advanced bit makes the build create an advanced panel too, so Clear has both kinds of
    // pointers to reset.
    host.Add(1, YPluginParameterType::Float, "a").flags |= YPluginParameterRecord::AdvancedView;
    Build();
    ASSERT_NE(panel->GetAdvancedPanel(), nullptr);
    EXPECT_NE(host.records[1].GetViewControl(true), nullptr);
    panel->Clear();
    EXPECT_EQ(panel->GetAdvancedPanel(), nullptr);
    EXPECT_EQ(host.records[0].GetViewControl(false), nullptr) << "no pointer to a deleted group";
    EXPECT_EQ(host.records[1].GetViewControl(true), nullptr);
    // A pass over the enable list now must not reach the deleted group (ASan).
    on = 0;
    // The flag has just changed, so a group left over in the list would have to be updated here
    // and its freed memory touched.
    panel->UpdateEnabledStates();
    panel->Relayout();
    // A cleared panel must be able to build the same host again.
    Build();
    EXPECT_NE(panel->FindControl(0), nullptr);
    // Deleting the panel with its owned advanced panel deletes that once.
}

TEST_F(ParameterBuilderTest, AChangeReachesEveryPanelOfTheChainAndAllOfThemWithoutTheHook)
{
    host.Add(0, YPluginParameterType::Float, "a");
    Build();
    // The second panel writes to the same log, so each panel reached by a change leaves an entry
    // of its own.
    panel->SetAdvancedPanel(new LoggingPanel(nullptr, &host.log));
    panel->OnParameterChangedEvent(0);
    // One entry for each of the two panels. There is no "4:0", because this call starts after the
    // point where the effect is told.
    EXPECT_EQ(host.log, (std::vector<std::string>{"hook:0", "hook:0"}));
    host.log.clear();
    // The index -1 stands for all parameters at once and refreshes them without a hook call for
    // any single one.
    panel->OnParameterChangedEvent(-1);
    EXPECT_TRUE(host.log.empty());
    // The owned chain goes with the panel, once (the sanitizers watch).
}

TEST_F(ParameterBuilderTest, TheEffectsReportsFindThePanelPastFreeEntriesAndRefreshOnce)
{
    for (int32_t i = 0; i < 3; ++i)
        host.Add(i, YPluginParameterType::Float, "p");
    // Every entry from the panel's home entry round to the last one is taken.
    for (int32_t slot : {5, 6, 7, 0, 1, 2, 3})
        host.slots[slot].key = 100 + slot;
    Build();
    // The search for a free entry starts at 5 and wraps around past 7 to 0, so 4 is the last one
    // it tries and the only one left.
    ASSERT_EQ(host.slots[4].key, int32_t(YPluginParameters::PanelTag));
    // Frees all taken entries but the home entry 5. A lookup starting there now meets six free
    // entries before it reaches the panel in 4.
    for (int32_t slot : {6, 7, 0, 1, 2, 3})
        host.slots[slot].key = -1;
    ASSERT_NE(YPluginParameters::FindReports(&host), nullptr)
        << "free entries do not end the search";

    // The effect's thread reports the three parameters over and over between two passes.
    std::thread effect(
        [this]
        {
            for (int32_t n = 0; n < 100000; ++n)
            {
                YPluginRequestBlock block;
                // The reports go round the indexes 0, 1 and 2, so each parameter is reported more
                // than 33000 times.
                block.entries[0].SetInteger(n % 3);
                host.HandleRequest(3, &block);
            }
        });
    // Joined before the pass, so that all reports fall between two passes and have to melt into
    // one refresh for each parameter.
    effect.join();
    YControlInvalidatorThread::GetGlobal().Pass();
    Run();
    // No "4:" entries: the changes came from the effect and must not be sent back to it.
    EXPECT_EQ(host.log, (std::vector<std::string>{"hook:0", "hook:1", "hook:2"}));

    // Detached, the reports reach nothing and the requests answer 0.
    panel->Rebuild(nullptr, false);
    host.log.clear();
    YPluginRequestBlock block;
    block.entries[0].SetInteger(1);
    EXPECT_EQ(host.HandleRequest(3, &block), 0);
    EXPECT_EQ(host.HandleRequest(2, &block), 0);
    // Runs the same pass and events as before, so a report that was still being kept for the
    // detached panel would reach the log.
    YControlInvalidatorThread::GetGlobal().Pass();
    Run();
    EXPECT_TRUE(host.log.empty());
}

} // namespace
