/*
 * Tests controls from construction to deletion: default state, tab order, focus, enabling,
 * contents, change notification and the help button. Plain TEST cases build their controls without
 * a fixture, while the ControlTest and WindowSystemTest cases lean on fixture members such as
 * style, backend and TakeLog. A case about focus first builds the tree, gives the controls a size
 * and runs UpdateTabOrder, and only then sets the focus or shows the window. Recording controls
 * write through a pointer to a vector that the test owns, so that vector has to outlive them. The
 * creation counter and the close-on-focus-loss default are shared by the whole program, so what
 * one test stores there is seen by controls built later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "gui/YStyle.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YWindow.h"
#include "services/YGlobalFlags.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace
{
// True when some entry starts with the prefix; an empty log gives false. A short prefix matches
// more than one entry: "Window:1" would also find "Window:13".
bool Contains(const std::vector<std::string>& log, const std::string& prefix)
{
    // Searching backwards from position 0 can only match at the very start, so a name in the
    // middle of a line does not count.
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

// --- The object ---

TEST(YControlObject, EmptyNamesAreNumberedInCreationOrder)
{
    // Controls built by earlier tests have advanced the counter, so it goes back to 0 to make the
    // expected names exact.
    YControlCreationCounter.store(0);
    YControl first(nullptr, YString());
    // The numbering takes no notice of the tree: this child gets 1 and the next parentless control
    // gets 2.
    YControl second(&first, YString());
    YControl third(nullptr, YString());
    // A control with a name of its own uses up no number, which is why the fourth unnamed one is
    // called 3 and not 4.
    YControl named(nullptr, "ok");
    YControl fourth(nullptr, YString());
    EXPECT_EQ(Ascii(first.GetName()), "0");
    EXPECT_EQ(Ascii(second.GetName()), "1");
    EXPECT_EQ(Ascii(third.GetName()), "2");
    EXPECT_EQ(Ascii(named.GetName()), "ok");
    EXPECT_EQ(Ascii(fourth.GetName()), "3");
}

TEST(YControlObject, ANewControlStartsWithTheDefaults)
{
    YControl parent(nullptr, "parent");
    YControl control(&parent, "control");
    EXPECT_EQ(control.GetParent(), &parent);
    // The root is the topmost ancestor, here the parent, since it has none itself.
    EXPECT_EQ(control.GetRoot(), &parent);
    ASSERT_EQ(parent.GetChildCount(), 1);
    EXPECT_EQ(parent.GetChild(0), &control);
    EXPECT_EQ(control.GetSize(), (YSize{0, 0}));
    EXPECT_EQ(control.GetStoredMinimalSize(), (YSize{0, 0}));
    // The largest signed 32-bit value in both directions, so a new control has in effect no upper
    // limit.
    EXPECT_EQ(control.GetMaximalSize(), (YSize{2147483647, 2147483647}));
    EXPECT_EQ(control.GetMinimalClientSize(), (YSize{0, 0}));
    EXPECT_EQ(control.GetCollapsedSize(), (YSize{0, 0}));
    EXPECT_EQ(control.GetLayoutRatio(), (YPoint{100, 100}));
    EXPECT_EQ(control.GetLayoutBorder(), (YPoint{0, 0}));
    EXPECT_EQ(control.GetPlasticRatio(), 1.0f);
    EXPECT_EQ(control.GetLayoutPlacement(), 1);
    EXPECT_EQ(control.GetControlType(), 4);
    EXPECT_EQ(control.GetCaptionType(), 0);
    // 15 is 8 + 4 + 2 + 1: the four lowest button bits all start set. UpdateHelpButton may later
    // clear the 8.
    EXPECT_EQ(control.GetCaptionButtonFlags(), 15u);
    EXPECT_EQ(control.GetResizeBorder(), 6);
    EXPECT_EQ(control.GetVisibleRect(), YRectangle());
    EXPECT_EQ(control.FindTreeLock(), nullptr);

    // Flags that start clear are listed as well as those that start set, so a default that is
    // switched on by mistake fails too.
    const struct
    {
        YControlFlag flag;
        bool set;
    } flags[] = {
        {YControlFlag::Visible, true},
        {YControlFlag::Enabled, true},
        {YControlFlag::TabStop, true},
        {YControlFlag::Interactive, true},
        {YControlFlag::EnablesChildren, true},
        {YControlFlag::ResizableX, true},
        {YControlFlag::ResizableY, true},
        {YControlFlag::Movable, true},
        {YControlFlag::SwallowPresses, true},
        {YControlFlag::AutoDetectMinimalSize, true},
        {YControlFlag::GrowToMinimalSize, true},
        {YControlFlag::AdaptSize, true},
        {YControlFlag::SizeSettled, true},
        {YControlFlag::ChildrenSizeParent, true},
        {YControlFlag::LayoutsSizeControl, true},
        {YControlFlag::CloseOnEscape, true},
        {YControlFlag::SaveSubControlState, true},
        {YControlFlag::EnableSaveState, true},
        {YControlFlag::Documented, true},
        {YControlFlag::HelpPage, true},
        {YControlFlag::Collapsed, false},
        {YControlFlag::ClientControl, false},
        {YControlFlag::WindowLive, false},
        {YControlFlag::Overlay, false},
        {YControlFlag::Plastic, false},
        {YControlFlag::PlasticAdaptSize, false},
        {YControlFlag::FixedMinimalSize, false},
        {YControlFlag::SizeIsMinimal, false},
        {YControlFlag::KeepWindowSize, false},
        {YControlFlag::IgnoreParentEnable, false},
        {YControlFlag::KeptOnDeleteContents, false},
        {YControlFlag::StylePrepared, false},
        {YControlFlag::SystemWindowCreated, false},
    };
    for (const auto& c : flags)
        EXPECT_EQ(control.Flags().Get(c.flag), c.set) << int(c.flag);
    // Whole bytes are compared here, so a bit set in either one fails the test even if the table
    // above does not name it.
    EXPECT_EQ(control.Flags().Byte(10), 0);
    EXPECT_EQ(control.Flags().Byte(11), 0);
}

TEST(YControlObject, CloseOnDeactivateFollowsTheModuleDefault)
{
    // The default belongs to the module and not to a control, so it is kept here and put back at
    // the end for the tests that follow.
    const bool before = YControlCloseOnFocusLoss.load();
    for (bool module : {false, true})
    {
        // The store has to come before the construction, because the new control takes its flag
        // from the default.
        YControlCloseOnFocusLoss.store(module);
        YControl control(nullptr, "c");
        EXPECT_EQ(control.Flags().CloseOnDeactivate(), module);
        // Bit 0x40 is masked out because it may differ between the two passes; the rest of the
        // byte must not. Both 0x54 and 0x14 give 0x14.
        EXPECT_EQ(control.Flags().Byte(7) & ~0x40, 0x14);
    }
    YControlCloseOnFocusLoss.store(before);
}

// With no window above it, a tree has no lock to find, and the setters must work all the same.
TEST(YControlObject, ADetachedTreeIsConfiguredAndDeletedWithoutALock)
{
    auto* root = new YControl(nullptr, "root");
    auto* child = new YControl(root, "child");
    EXPECT_EQ(root->FindTreeLock(), nullptr);
    EXPECT_EQ(child->FindTreeLock(), nullptr);
    child->SetVisible(false);
    child->Enable(false);
    child->SetCaption("Gain", 2);
    child->SetSize(YSize{30, 10});
    child->SetHelp("Turns it up.");
    child->SetCollapsed(true);
    root->UpdateDisplay();
    EXPECT_FALSE(child->IsVisible());
    EXPECT_FALSE(child->IsEnabled());
    EXPECT_EQ(Ascii(child->GetCaption()), "Gain");
    EXPECT_EQ(child->GetSize(), (YSize{30, 10}));
    // Deleting the root deletes the child with it, so the child must not be deleted separately.
    delete root;
}

TEST(YControlObject, PropertiesShareTheTableWithAttachments)
{
    YControl control(nullptr, "c");
    // The style's data sits in slot 0 first, the home of property 0.
    const uint32_t styleTag = YAttachmentTag("ABBA");
    // The test needs this collision: with the style's data in slot 0, property 0 has to settle
    // elsewhere.
    ASSERT_EQ(YAttachmentTable<16>::HomeSlot(styleTag), 0);
    auto* data = new YObject();
    // Attached as Owned, the object is left to the table, so the test does not delete it.
    ASSERT_TRUE(control.GetAttachments().Attach(styleTag, data, YAttachmentSlot::Owned));

    // A property that was not set reads as 0, so GetProperty alone cannot tell a missing value
    // from a stored 0.
    EXPECT_EQ(control.GetProperty(0), 0);
    EXPECT_EQ(control.GetProperty(1), 0);
    EXPECT_TRUE(control.SetProperty(0, 7));
    // This value does not fit in 32 bits, so it comes back whole only if the property keeps a
    // wider integer.
    EXPECT_TRUE(control.SetProperty(1, -5000000000));
    EXPECT_EQ(control.GetProperty(0), 7);
    EXPECT_EQ(control.GetProperty(1), -5000000000);
    // Setting a property again replaces its value in place. A second entry for tag 0 would leave
    // the old value or disturb property 1.
    EXPECT_TRUE(control.SetProperty(0, 8));
    EXPECT_EQ(control.GetProperty(0), 8);
    EXPECT_EQ(control.GetProperty(1), -5000000000);
    EXPECT_EQ(control.GetProperty(2), 0);
    // The style's object is still found, and a property is no object.
    EXPECT_EQ(control.GetAttachments().Find(styleTag), data);
    // Tag 0 is in the table by now, but as a plain value, and Find returns only objects.
    EXPECT_EQ(control.GetAttachments().Find(0), nullptr);
    // Slot 0 was taken, so property 0 went on to slot 1, and property 1 in turn to slot 2.
    EXPECT_EQ(control.GetAttachments().Slot(1).tag, 0u);
    EXPECT_EQ(control.GetAttachments().Slot(1).mode, YAttachmentSlot::Plain);
    EXPECT_EQ(control.GetAttachments().Slot(2).tag, 1u);
}

TEST_F(WindowSystemTest, AFullPropertyTableKeepsNothingAndSaysWhy)
{
    YControl window(nullptr, "Main");
    YControl control(&window, "Gain");
    // Tags 100 to 115 are sixteen entries, enough to fill the table, so the next new tag finds no
    // room.
    for (uint32_t tag = 100; tag < 116; ++tag)
        ASSERT_TRUE(control.SetProperty(tag, tag));
    // Empties the log, so that the entry counted below can only come from the refused property.
    TakeLog();
    EXPECT_FALSE(control.SetProperty(0, 1));
    EXPECT_EQ(control.GetProperty(0), 0);
    const std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    // The message names the control by its path, the parent's name and its own joined by an
    // underscore.
    EXPECT_NE(log[0].find("Main_Gain"), std::string::npos) << log[0];
    // The values already there stay.
    EXPECT_EQ(control.GetProperty(115), 115);
}

TEST(YControlObject, DebugBuildsRefuseTreeOperationsOffTheGUIThread)
{
    // In the threadsafe style the death test runs in a freshly started process, which matters for
    // a statement that starts a thread itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a debug build the statement must die with "GUIThread" in its error output. In a build
    // with NDEBUG it simply runs to its end, which is why it joins the thread and clears the GUI
    // thread again.
    EXPECT_DEBUG_DEATH(
        {
            YSetGUIThread();
            YWindow window("window");
            std::thread([&] { window.SetHelp("From elsewhere."); }).join();
            YClearGUIThread();
        },
        "GUIThread");
}

// --- Destruction ---

// Records, when it dies, the names its parent still holds.
class WitnessControl : public YControl
{
public:
    // The log is borrowed and is written to in the destructor, so it has to live longer than the
    // control.
    WitnessControl(YControl* parent, const char* name, std::vector<std::string>* log)
        : YControl(parent, YString::FromAnsi(name)), m_log(log)
    {
    }
    // Runs before the base class destructor, while this control is still in its parent's list, so
    // its own name appears among those it records. The parent must not be null.
    ~WitnessControl() override
    {
        std::string siblings = Ascii(GetName()) + ":";
        for (const YControl* child : GetParent()->GetChildren())
            siblings += " " + Ascii(child->GetName());
        m_log->push_back(siblings);
    }

private:
    std::vector<std::string>* m_log;
};

TEST_F(ControlTest, AContainerDeletesItsChildrenFirstToLast)
{
    std::vector<std::string> log;
    auto* window = new ControlWindow(&style);
    auto* container = new YPanel(window, "panel", true);
    // The container owns its children and deletes them, so the pointers are not kept.
    new WitnessControl(container, "a", &log);
    new WitnessControl(container, "b", &log);
    new WitnessControl(container, "c", &log);
    ASSERT_EQ(container->GetChildCount(), 3);
    delete container;
    // Each child leaves the list before the next one dies: a still sees all three, b sees itself
    // and c, and c sees only itself.
    EXPECT_EQ(log, (std::vector<std::string>{"a: a b c", "b: b c", "c: c"}));
    // The container also took itself out of its parent, so deleting the window does not delete it
    // a second time.
    EXPECT_EQ(window->GetChildCount(), 0);
    delete window;
}

TEST_F(ControlTest, AFailingStepOfTheDestructionLeavesTheNextStepsToRun)
{
    auto* window = new ControlWindow(&style);
    // Creates the native window; without it there would be no handle whose disappearance could be
    // checked after the deletion.
    window->Create();
    const ywin::WindowHandle handle = window->Handle();
    ASSERT_TRUE(handle);
    ywin::NativeWindowState state;
    ASSERT_TRUE(backend->GetNativeState(handle, state));
    // Makes the style throw when it is asked to release the window. The destructor has to catch
    // that, log it and go on.
    style.releaseThrows = true;
    TakeLog();
    delete window;
    // The release threw, and still the native window went.
    EXPECT_EQ(style.released, (std::vector<YControl*>{window}));
    const std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("the style could not let go"), std::string::npos) << log[0];
    EXPECT_FALSE(backend->GetNativeState(handle, state));
    // The manager's list is cleaned up as well: the steps after the failing one are not cut short.
    EXPECT_FALSE(manager->IsTopLevelWindow(window));
}

// Ties one control into its tree by links, hover, capture, focus, listeners and tab order, then
// deletes it and checks that nothing still points to it.
TEST_F(ControlTest, ADeletedControlLeavesNoLinkBehind)
{
    // Declared before the window, so it is destroyed after the window and the recording controls
    // inside it.
    std::vector<std::string> log;
    ControlWindow window(&style, YSize{200, 100}, &log);
    auto* panel = new RecordingControl(&window, "Panel", &log);
    auto* held = new RecordingControl(panel, "Held", &log);
    auto* label = new RecordingControl(&window, "Label", &log);
    auto* ringMate = new RecordingControl(&window, "RingMate", &log);
    for (YControl* control : {static_cast<YControl*>(panel), static_cast<YControl*>(held)})
        control->StoreSize(YSize{50, 20});
    // The two point at each other, so deleting one must clear a pointer held by the other.
    label->SetLinkedControl(held);
    held->SetLinkedControl(label);
    // Two controls make a closed collapse ring. With one gone, the other must end with no link
    // rather than with one to a deleted control.
    held->SetCollapseLink(ringMate);
    ringMate->SetCollapseLink(held);
    ShowAndSettle(window);
    window.UpdateTabOrder();

    // The mouse is over the held control, which holds the mouse and the focus.
    window.SetHoveredChild(panel);
    // Hover is kept level by level: the window names the panel, and the panel names the held
    // control.
    panel->SetHoveredChild(held);
    held->CaptureMouse();
    held->SetFocus();
    window.AddInputListener(held);
    ASSERT_EQ(window.GetFocusedControl(), held);
    // The mouse holder is also a direct child at each level, so the window answers with the panel
    // although a control inside it took the capture.
    ASSERT_EQ(window.GetMouseHolder(), panel);
    ASSERT_EQ(Platform().GetCapture(), window.Handle());

    // Only this control is deleted by hand; the others go with the window at the end of the test.
    delete held;
    EXPECT_EQ(window.GetFocusedControl(), nullptr);
    EXPECT_EQ(window.GetFocusedChild(), nullptr);
    EXPECT_EQ(window.GetHoveredChild(), nullptr);
    EXPECT_EQ(window.GetMouseHolder(), nullptr);
    // The panel lives on, so its own hover and holder pointers must be cleared as well as the
    // window's.
    EXPECT_EQ(panel->GetHoveredChild(), nullptr);
    EXPECT_EQ(panel->GetMouseHolder(), nullptr);
    EXPECT_TRUE(window.GetInputListeners().IsEmpty());
    EXPECT_EQ(label->GetLinkedControl(), nullptr);
    EXPECT_EQ(ringMate->GetCollapseLink(), nullptr);
    EXPECT_FALSE(Platform().GetCapture());
    // The tab ring closed over the gap.
    EXPECT_EQ(panel->GetNextInTabOrder(), label);
    EXPECT_EQ(label->GetPreviousInTabOrder(), panel);

    // Input goes on to the window; nothing reaches what is gone.
    log.clear();
    // The mouse is placed in screen coordinates, so the point (20, 10) in the window is added to
    // where the window lies.
    const YRectangle placed = system->GetWindowRectangle(&window);
    backend->MouseMove(YPoint{placed.left + 20, placed.top + 10});
    backend->ButtonDown(ywin::Button::Left);
    backend->KeyDown(ywin::VK_RIGHT);
    backend->PumpUntilIdle();
    EXPECT_FALSE(Contains(log, "Held")) << log.size();
    EXPECT_TRUE(Contains(log, "Window:9"));
    EXPECT_TRUE(Contains(log, "Window:0"));
    EXPECT_TRUE(Contains(log, "Window:13"));
    // Enable follows the linked control and SetCollapsed the collapse link. Both once led to the
    // deleted control, so a pointer left behind would be used here.
    label->Enable(false);
    ringMate->SetCollapsed(true);
}

// --- Tab order, focus and enabling ---

TEST(YControlTabOrder, AChildlessControlIsItsOwnRing)
{
    // The result is the same either way: when nothing else can be found, the search returns to the
    // control it began with, even if that one cannot take the focus. Callers cannot read the
    // result as proof that it can.
    for (bool canTakeFocus : {true, false})
    {
        YControl control(nullptr, "alone");
        control.Flags().SetTabStop(canTakeFocus);
        control.StoreSize(YSize{10, 10});
        control.UpdateTabOrder();
        EXPECT_EQ(control.GetNextInTabOrder(), &control);
        EXPECT_EQ(control.GetPreviousInTabOrder(), &control);
        EXPECT_EQ(control.GetNextFocusable(), &control);
        EXPECT_EQ(control.GetPreviousFocusable(), &control);
    }
}

TEST(YControlTabOrder, TheRingRunsDepthFirstParentsBeforeChildren)
{
    YControl root(nullptr, "r");
    YControl a(&root, "a");
    YControl a1(&a, "a1");
    YControl a2(&a, "a2");
    YControl b(&root, "b");
    root.UpdateTabOrder();
    // The root stands at both ends to close the ring: five controls give six entries, and the last
    // step checks b against the root.
    const YControl* order[] = {&root, &a, &a1, &a2, &b, &root};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(order[i]->GetNextInTabOrder(), order[i + 1]) << i;
        EXPECT_EQ(order[i + 1]->GetPreviousInTabOrder(), order[i]) << i;
    }
    // Only a tab stop that is enabled, interactive and shown takes the focus.
    for (YControl* control : {&root, &a, &a1, &a2, &b})
        control->StoreSize(YSize{5, 5});
    // Turning off the tab stop of a does not shut out its children: from the root the search
    // passes a and a1 and still reaches a2.
    a.Flags().SetTabStop(false);
    a1.Flags().SetInteractive(false);
    EXPECT_EQ(root.GetNextFocusable(), &a2);
    EXPECT_EQ(a2.GetPreviousFocusable(), &root);
    // b is the last in the ring, so the search wraps round to the root.
    EXPECT_EQ(b.GetNextFocusable(), &root);
}

TEST_F(ControlTest, AHiddenTabStopTakesTheFocusOnlyBeforeTheWindowIsShown)
{
    ControlWindow window(&style);
    YControl child(&window, "child");
    child.StoreSize(YSize{20, 10});
    child.Flags().SetVisible(false);
    window.Create();
    // Until the window is shown, visibility is not counted, so the focus can be given beforehand.
    // Afterwards the same clear flag rules the control out.
    EXPECT_TRUE(child.CanTakeFocus());
    ShowAndSettle(window);
    EXPECT_FALSE(child.CanTakeFocus());
    child.Flags().SetVisible(true);
    EXPECT_TRUE(child.CanTakeFocus());
}

// A collapsed panel shows its caption alone: a Tab stop inside it, however deep, is out of
// sight once the window is shown; the collapsed panel itself is not.
TEST_F(ControlTest, ATabStopInsideACollapsedPanelTakesTheFocusOnlyBeforeTheWindowIsShown)
{
    const struct
    {
        // Compared by name below to choose the control; "none" leaves the pointer null and nothing
        // collapsed.
        const char* collapsed; // the control that is collapsed
        // With inner collapsed, inner can still take the focus because its caption shows, while
        // child, which lies inside it, cannot.
        bool panel, inner, child; // whether each can take the focus in the shown window
    } cases[] = {
        {"none", true, true, true},
        {"panel", true, false, false},
        {"inner", true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.collapsed);
        ControlWindow window(&style);
        YControl panel(&window, "panel");
        YControl inner(&panel, "inner");
        YControl child(&inner, "child");
        for (YControl* control : {&panel, &inner, &child})
        {
            // Each control gets a size and a tab stop, so that being collapsed is the one thing
            // that can keep it from the focus.
            control->StoreSize(YSize{40, 30});
            control->Flags().SetTabStop(true);
        }
        YControl* folded = c.collapsed == std::string("panel")   ? &panel
                           : c.collapsed == std::string("inner") ? &inner
                                                                 : nullptr;
        if (folded != nullptr)
            folded->SetCollapsed(true);
        window.UpdateTabOrder();
        window.Create();
        EXPECT_TRUE(child.CanTakeFocus()) << "not yet shown";
        ShowAndSettle(window);
        EXPECT_EQ(panel.CanTakeFocus(), c.panel);
        EXPECT_EQ(inner.CanTakeFocus(), c.inner);
        EXPECT_EQ(child.CanTakeFocus(), c.child);
        // Tab from the panel passes over what it hides.
        const YControl* next = panel.GetNextFocusable();
        // Where inner is hidden, the search may go on to the window or come back to the panel, so
        // the test only rules out the two controls out of sight.
        if (c.inner)
            EXPECT_EQ(next, &inner);
        else
            EXPECT_TRUE(next != &inner && next != &child) << Ascii(next->GetName());
        if (folded != nullptr)
        {
            // Expanding is enough: CanTakeFocus looks at the ancestors as they are now, with no
            // new UpdateTabOrder needed.
            folded->SetCollapsed(false);
            EXPECT_TRUE(child.CanTakeFocus()) << "shown again once expanded";
        }
    }
}

TEST(YControlEnabling, EnablingFollowsTheParentsAndTheLinkedControls)
{
    // Independence overrides only a parent that does not enable its children, as in the third row.
    // A parent that is itself disabled still disables the child, as in the fourth.
    const struct
    {
        bool parentEnabled;
        bool parentEnablesChildren;
        bool independent;
        bool enabled;
    } cases[] = {
        {true, true, false, true},   {true, false, false, false}, {true, false, true, true},
        {false, false, true, false}, {false, true, false, false},
    };
    for (const auto& c : cases)
    {
        YControl root(nullptr, "root");
        YControl parent(&root, "parent");
        YControl child(&parent, "child");
        // The child's own enabled flag stays set in every row, so the answer comes from the
        // parent's flags and the child's independence.
        parent.Flags().SetEnabled(c.parentEnabled);
        parent.Flags().SetEnablesChildren(c.parentEnablesChildren);
        child.Flags().SetIgnoreParentEnable(c.independent);
        EXPECT_EQ(child.IsEnabledInTree(), c.enabled)
            << c.parentEnabled << c.parentEnablesChildren << c.independent;
    }

    // A label follows its control, and the label's own linked control follows it.
    std::vector<std::string> log;
    YControl root(nullptr, "root");
    RecordingControl target(&root, "target", &log);
    RecordingControl label(&root, "label", &log);
    RecordingControl next(&root, "next", &log);
    // The links run from target to label to next, so one call on target has to travel two steps.
    target.SetLinkedControl(&label);
    label.SetLinkedControl(&next);
    target.Enable(false);
    EXPECT_FALSE(label.IsEnabled());
    EXPECT_FALSE(next.IsEnabled());
    EXPECT_EQ(label.invalidations, 1);
    // Disabling what is already disabled repaints nothing, so the label's count stays at 1.
    target.Enable(false);
    EXPECT_EQ(label.invalidations, 1);
    target.Enable(true);
    EXPECT_TRUE(next.IsEnabled());
}

TEST_F(ControlTest, HidingTheFocusedControlMovesTheFocusOnlyInALiveWindow)
{
    for (bool live : {false, true})
    {
        ControlWindow window(&style);
        YControl first(&window, "first");
        YControl second(&window, "second");
        first.StoreSize(YSize{20, 10});
        second.StoreSize(YSize{20, 10});
        window.UpdateTabOrder();
        first.SetFocus();
        ASSERT_EQ(window.GetFocusedControl(), &first);
        // The flag is set by hand, so the two passes differ in this alone and no window needs to
        // be shown.
        window.Flags().SetWindowLive(live);
        first.SetVisible(false);
        // In a live window the focus goes on to the next control in the ring. Otherwise it stays
        // where it is, even on a hidden control.
        EXPECT_EQ(window.GetFocusedControl(), live ? &second : &first);
        EXPECT_EQ(first.IsFocused(), !live);
        EXPECT_EQ(second.IsFocused(), live);
    }
}

// --- Contents ---

TEST(YControlContents, DeletingContentsKeepsWhatAskedToStay)
{
    const struct
    {
        // The index of the first child to delete; those before it stay whatever their flags.
        int32_t start;
        std::vector<std::string> left;
    } cases[] = {
        {0, {}},
        {1, {"first", "kept"}},
        {2, {"first", "second", "kept"}},
    };
    // With start 1, first lies before the start and kept has its flag, so only second and last are
    // deleted.
    for (const auto& c : cases)
    {
        YControl root(nullptr, "root");
        // The children are made with new because DeleteContents deletes them.
        YControl* container = new YControl(&root, "container");
        new YControl(container, "first");
        new YControl(container, "second");
        YControl* kept = new YControl(container, "kept");
        kept->Flags().SetKeptOnDeleteContents(true);
        YControl* last = new YControl(container, "last");
        new StackLayout(container);
        // The last child is deleted in every case, so the container must drop its pointer to it
        // each time.
        container->SetClientControl(last);
        container->SetOffset(YPoint{3, 4});
        container->DeleteContents(c.start);
        std::vector<std::string> left;
        for (const YControl* child : container->GetChildren())
            left.push_back(Ascii(child->GetName()));
        EXPECT_EQ(left, c.left) << c.start;
        // Layouts and offset are reset whatever the start index, even when some children stay.
        EXPECT_TRUE(container->GetLayouts().IsEmpty());
        EXPECT_EQ(container->GetClientControl(), nullptr);
        EXPECT_EQ(container->GetOffset(), (YPoint{0, 0}));
        // Null rather than the container itself: no tab ring stands after this call, and
        // UpdateTabOrder has to run before the order is followed.
        EXPECT_EQ(container->GetNextInTabOrder(), nullptr);
    }
}

TEST_F(ControlTest, DeletingTheFocusedControlsAncestorLeavesNoFocus)
{
    ControlWindow window(&style);
    YControl* panel = new YControl(&window, "panel");
    YControl* edit = new YControl(panel, "edit");
    edit->StoreSize(YSize{20, 10});
    window.UpdateTabOrder();
    edit->SetFocus();
    // An ancestor of the focused control counts as focused too, so deleting the panel has to clear
    // the focus of the whole path.
    ASSERT_TRUE(panel->IsFocused());
    EXPECT_TRUE(window.DeleteContents(0));
    EXPECT_EQ(window.GetFocusedControl(), nullptr);
    EXPECT_EQ(window.GetChildCount(), 0);
    // The style forgot the window's own data.
    EXPECT_NE(std::find(style.released.begin(), style.released.end(), &window),
              style.released.end());
}

TEST_F(ControlTest, ReleasingStyleDataSkipsWhatTheStyleNeverPrepared)
{
    ControlWindow window(&style);
    YControl prepared(&window, "prepared");
    // Not marked as prepared, so the walk stops here and does not reach the control below, though
    // that one is marked.
    YControl skipped(&window, "skipped");
    YControl below(&skipped, "below");
    window.Flags().SetStylePrepared(true);
    prepared.Flags().SetStylePrepared(true);
    below.Flags().SetStylePrepared(true);
    window.ReleaseStyleData();
    // Parents are released before their children, and the renderer is told in the same order.
    EXPECT_EQ(style.released, (std::vector<YControl*>{&window, &prepared}));
    EXPECT_EQ(style.renderer->removed, (std::vector<YControl*>{&window, &prepared}));
    // The flag is cleared with the release, while the control that was not reached keeps its own.
    EXPECT_FALSE(prepared.Flags().StylePrepared());
    EXPECT_TRUE(below.Flags().StylePrepared());
}

// --- Notifications ---

class ChangeCounter : public YEventTarget
{
public:
    void OnChange(const YOnNotifyParams& params)
    {
        ++count;
        // Kept only to be compared with the control that sent the change; each call overwrites it.
        sender = params.sender;
    }
    int32_t count = 0;
    YObject* sender = nullptr;
};

TEST_F(WindowSystemTest, PostChangeQueuesOnlyForHandlers)
{
    YControl control(nullptr, "c");
    // With no handler there is nothing to queue.
    control.PostChange();
    EXPECT_EQ(control.onChange.GetQueuedCount(), 0);

    ChangeCounter counter;
    control.onChange.AddHandler(&counter, &ChangeCounter::OnChange);
    control.PostChange();
    // Posting only queues: the handler has not run yet and does so when the pending events are
    // processed.
    EXPECT_EQ(control.onChange.GetQueuedCount(), 1);
    EXPECT_EQ(counter.count, 0);
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.sender, &control);
    // SendChange, unlike PostChange, calls the handler before it returns, so the count is 2 with
    // no further processing.
    control.SendChange();
    EXPECT_EQ(counter.count, 2);
}

// --- The help button ---

TEST(YControlHelp, TheHelpButtonStaysOnlyWithHelpToShow)
{
    enum Help
    {
        None,
        OwnText,
        CaptionButtonText,
        ChildText,
        HiddenChildText,
        HelpGroupChild,
    };
    const struct
    {
        Help help;
        // A help group keeps the button only for its own text. Text on a caption button or a child
        // counts only when this is false.
        bool helpGroup;
        bool kept;
    } cases[] = {
        {None, false, false},
        {OwnText, false, true},
        {OwnText, true, true},
        {CaptionButtonText, false, true},
        {CaptionButtonText, true, false},
        {ChildText, false, true},
        {ChildText, true, false},
        {HiddenChildText, false, false},
        {HelpGroupChild, false, true},
    };
    for (const auto& c : cases)
    {
        YControl control(nullptr, "c");
        YControl child(&control, "child");
        control.Flags().SetDocumentWithImage(c.helpGroup);
        switch (c.help)
        {
        case None:
            break;
        case OwnText:
            control.SetHelp("Help.");
            break;
        case CaptionButtonText:
        {
            // Handed over to the control by the call below, so the test does not delete it.
            auto* button = new YCaptionButton(YStdIconAdd);
            button->description = "Does it.";
            control.AddCaptionButton(button);
            break;
        }
        case HiddenChildText:
            // Falls through on purpose: the child gets the same text as in the next case, so being
            // hidden is the only difference.
            child.Flags().SetVisible(false);
            [[fallthrough]];
        case ChildText:
            child.SetHelp("Child help.");
            break;
        case HelpGroupChild:
            // The child has no text here; being a help group itself is enough to keep the parent's
            // button.
            child.Flags().SetDocumentWithImage(true);
            break;
        }
        control.UpdateHelpButton();
        // Bit 8 is the help button. Without help to show, the flags go from 15 to 7, and the three
        // lower bits must stay set in either case.
        EXPECT_EQ((control.GetCaptionButtonFlags() & 8) != 0, c.kept) << c.help << c.helpGroup;
        EXPECT_EQ(control.GetCaptionButtonFlags() & 7, 7u);
    }
}
} // namespace
