// The plug-in object's editor window over the product's effect adapter: created, rebuilt,
// sized and updated as the host adapters drive it, and the adapter's frame inside it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "editor/plugin/YPluginParametersExt.h"
#include "editor/plugin/YAudioPluginEditor.h"
#include "editor/plugin/YEditorHook.h"
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "foundation/YEventProcessor.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/state/YControlState.h"
#include "gui/styles/YTexturedStyle.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YAudioPluginAutomationAdapter.h"
#include "services/YConfiguration.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"
#include "tests/editor/AdapterEditorTestSupport.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/controls/CaptionPresetGUI.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/controls/ShownCaptionButton.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/plugin/TestAudioPlugin.h"
#include "tests/services/TestFolder.h"

namespace
{

// The effect adapter, counting its updates. betweenSetUpSteps runs where the set-up has
// released its locks and goes on with its unlocked steps; each block records whether it
// was to start from the current values.
class CountingAdapter : public YAudioEffectPluginToAudioPluginAdapter
{
public:
    // Counts before forwarding, so the base class's update still runs and a test can count how
    // often it was asked for.
    void ProcessUpdate() override
    {
        ++updates;
        YAudioEffectPluginToAudioPluginAdapter::ProcessUpdate();
    }
    void InitProcessing_UnLockedPart() override
    {
        // An empty std::function throws when called, so tests that install no hook pass through
        // here without doing anything.
        if (betweenSetUpSteps)
            betweenSetUpSteps();
    }
    void PrepareBlockProcessing(float** inputs, float** outputs, int32_t count,
                                bool replacing) override
    {
        // Read before the call is forwarded, so the entry holds the flag as the block met it,
        // whatever the processing does to it afterwards.
        blockResets.push_back(interpolationReset);
        YAudioEffectPluginToAudioPluginAdapter::PrepareBlockProcessing(inputs, outputs, count,
                                                                       replacing);
    }
    int32_t updates = 0;
    std::function<void()> betweenSetUpSteps;
    std::vector<bool> blockResets;
};

// A host parameter whose editor connection fails.
class FailingEditorAdapter : public RecordingAdapter
{
public:
    using RecordingAdapter::RecordingAdapter;
    // Throws while the editor is being built, which lets a test see what is left of the frame
    // after a failed build.
    void ConnectEditorEvents() override { throw std::runtime_error("no editor for this one"); }
};

// The names of the direct children in their order. Comparing names instead of pointers lets a tree
// match after a rebuild that made its controls anew.
std::vector<std::string> ChildNames(const YControl* control)
{
    std::vector<std::string> names;
    for (const YControl* child : control->GetChildren())
        names.push_back(Ascii(child->GetName()));
    return names;
}

std::vector<std::string> CaptionNames(const YControl* control)
{
    std::vector<std::string> names;
    for (const YCaptionButton* button : control->GetCaptionButtons())
        names.push_back(Ascii(button->name));
    return names;
}

// Looks through the direct children only and returns the first match, or null. A nested control
// such as MultiParameters has to be looked up through its own parent.
YControl* Named(YControl* parent, const char* name)
{
    for (YControl* child : parent->GetChildren())
    {
        if (Ascii(child->GetName()) == name)
            return child;
    }
    return nullptr;
}

// Runs every test over one CountingAdapter. Open needs an adapter without an editor, because
// CreateEditor returns false while one exists; a test that opens again has to call DestroyEditor
// first.
class EditorHostingTest : public AdapterEditorTest<CountingAdapter>
{
protected:
    // Creates the editor in the installed style and prepares it as a host adapter does.
    void Open()
    {
        // A failed assertion leaves Open but not the test that called it, so the test goes on
        // without an editor.
        ASSERT_TRUE(adapter->CreateEditor());
        // Without the installed style the editor keeps the style it was created with, and tests
        // that need the shown buttons skip themselves.
        if (styled)
            Editor()->SetStyle(&textured);
        adapter->ApplyEditorDefaultSize();
        // As a host's first question for the size does.
        if (Editor()->GetCurrentSize().width < 4)
            Editor()->RefreshWindow();
        SettleAndDispatch();
    }
    // The Bypass button as the style shows it, or null.
    YButton* ShownBypass()
    {
        // The cast is unchecked: bypassButton has to point to a YCaptionButton or be null, as it
        // is after DestroyEditor.
        return FindShownCaptionButton(Editor(),
                                      static_cast<YCaptionButton*>(adapter->bypassButton));
    }
    // The screen point in the middle of the shown button.
    YPoint Centre(YButton& shown)
    {
        // The button's position is relative to the window, while the mouse works in screen points,
        // so the window's origin is added. With the window at x 20, the button at 100 and a width
        // of 30, the middle is 20 + 100 + 15 = 135.
        const YPoint at = shown.GetPositionInWindow();
        const YPoint origin = Editor()->GetPosition();
        return YPoint{origin.x + at.x + shown.GetCurrentSize().width / 2,
                      origin.y + at.y + shown.GetCurrentSize().height / 2};
    }
    // The shown button's pixels in the editor's picture.
    std::vector<uint32_t> PixelsOf(YButton& shown)
    {
        YBitmap picture;
        ImageToBitmap(backend->Screenshot(system->GetWindowHandle(Editor())), picture);
        // The picture begins at the window's corner, so the position in the window is used as it
        // is, without the origin that Centre adds.
        const YPoint at = shown.GetPositionInWindow();
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < shown.GetCurrentSize().height; ++y)
            for (int32_t x = 0; x < shown.GetCurrentSize().width; ++x)
            {
                const YColor c = picture.GetColor(at.x + x, at.y + y);
                // Packs a pixel as 0xRRGGBB, row by row: red 255, green 128, blue 0 gives
                // 0xFF8000. Alpha is left out. Two lists of different lengths compare as
                // different, so a changed button size counts as a change too.
                pixels.push_back(uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue);
            }
        return pixels;
    }
};

// Follows one window through creation, a refused second creation, a rebuild in place, destruction
// and a new creation, and compares the names of the frame's parts at each stage that rebuilds
// them.
TEST_F(EditorHostingTest, CreateOnceThenOpenRebuildsTheSameWindowWithTheSameTree)
{
    // Has to exist before Open: the three preset buttons come from it, and without it the caption
    // holds just Bypass and Panic.
    CaptionPresetGUI presets;
    Open();
    YAudioPlugin::YEditor* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Flags().PluginEditorRoot());
    EXPECT_FALSE(adapter->CreateEditor()) << "a second editor is never made";
    EXPECT_EQ(adapter->editorWindow, editor);

    // The frame, from the caption to the panel.
    EXPECT_EQ(Ascii(editor->GetCaption()), "Vellumbra");
    const std::vector<std::string> caption{"presetbutton", "presetprevious", "presetnext", "Bypass",
                                           "Panic"};
    EXPECT_EQ(CaptionNames(editor), caption);
    YControl* user = Named(editor, "UserControls");
    YControl* container = Named(editor, "PluginParametersContainer");
    ASSERT_NE(user, nullptr);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(editor->GetClientControl(), container);
    // Stops the test unless there is exactly one layout, since the next check indexes the first.
    ASSERT_EQ(editor->GetLayouts().Count(), 1);
    EXPECT_EQ(user->GetPlacingLayout(), editor->GetLayouts()[0]);
    EXPECT_EQ(ChildNames(container),
              (std::vector<std::string>{"MainPluginParameters", "MultiParameters"}));
    EXPECT_EQ(container->GetClientControl(), adapter->parameterPanel);
    EXPECT_NE(dynamic_cast<YPluginParametersExt*>(adapter->parameterPanel), nullptr);
    EXPECT_EQ(Named(container, "MultiParameters")->GetPlacingLayout(), container->GetLayouts()[0]);
    EXPECT_EQ(adapter->editorRoot, editor);
    EXPECT_EQ(adapter->userControlsContainer, user);
    auto* panic = static_cast<YCaptionButton*>(adapter->panicButton);
    EXPECT_EQ(Ascii(panic->description), YPanicDescription);
    EXPECT_EQ(panic->flags & YCaptionButton::Switchable, 0u) << "Panic is a push button";
    EXPECT_NE(static_cast<YCaptionButton*>(adapter->bypassButton)->flags &
                  YCaptionButton::Switchable,
              0u);

    // Taken before the rebuild, and used again at the end for the window created after
    // DestroyEditor.
    const std::vector<std::string> tree = ChildNames(editor);
    ASSERT_TRUE(adapter->OpenEditor());
    SettleAndDispatch();
    EXPECT_EQ(adapter->editorWindow, editor) << "rebuilt in place";
    EXPECT_EQ(ChildNames(editor), tree);
    EXPECT_EQ(CaptionNames(editor), caption) << "no button twice";
    EXPECT_NE(adapter->parameterPanel, nullptr);

    // Opened first, so that finding editorOpen false after DestroyEditor shows that the call
    // itself closed it.
    adapter->SetEditorOpen(true);
    adapter->DestroyEditor();
    EXPECT_FALSE(adapter->editorOpen) << "the editor is closed before its window goes";
    EXPECT_EQ(adapter->editorWindow, nullptr);
    EXPECT_EQ(adapter->parameterPanel, nullptr);
    EXPECT_EQ(adapter->bypassButton, nullptr);
    EXPECT_EQ(adapter->panicButton, nullptr);
    // This window is a new one, so it is given the style again; the rebuild above kept its window
    // and needed no such step.
    ASSERT_TRUE(adapter->OpenEditor()) << "with no window, opening creates one";
    if (styled)
        Editor()->SetStyle(&textured);
    Editor()->RefreshWindow();
    SettleAndDispatch();
    EXPECT_EQ(ChildNames(Editor()), tree);
}

// Stores a default size, opens the editor and checks the size it gets. Each side is bounded
// separately, between the minimal size and YHostEditorLargestSide.
TEST_F(EditorHostingTest, StoredDefaultSizesGiveTheWindowsSizeAndFixIt)
{
    Open();
    // Measured with nothing stored, and the base of the expectations below, so the table holds no
    // sizes that depend on the style.
    const YSize minimal = Editor()->GetCurrentSize();
    ASSERT_GT(minimal.width, 10);
    EXPECT_FALSE(Editor()->Flags().KeepWindowSize());
    EXPECT_EQ(Editor()->GetStoredMinimalSize(), minimal) << "nothing stored: the least size";
    adapter->DestroyEditor();

    const struct
    {
        const char* name;
        YSize stored;
        bool fixed;
        YSize expected; // 0 for the minimal size
    } cases[] = {
        {"nothing stored", YSize{0, 0}, false, YSize{}},
        {"below the minimal size", YSize{20, 20}, true, YSize{}},
        {"one side below", YSize{minimal.width + 100, 20}, true,
         YSize{minimal.width + 100, minimal.height}},
        {"above it", YSize{minimal.width + 120, minimal.height + 80}, true,
         YSize{minimal.width + 120, minimal.height + 80}},
        // A stored file may hold any number: each side is held to what a host could ask for.
        {"a huge height", YSize{minimal.width + 100, INT32_MAX}, true,
         YSize{minimal.width + 100, YHostEditorLargestSide}},
        {"a height just beyond the bounds", YSize{minimal.width + 100, YHostEditorLargestSide + 1},
         true, YSize{minimal.width + 100, YHostEditorLargestSide}},
        {"a negative height", YSize{minimal.width + 100, -5000}, true,
         YSize{minimal.width + 100, minimal.height}},
        {"the most negative height", YSize{minimal.width + 100, INT32_MIN}, true,
         YSize{minimal.width + 100, minimal.height}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YConfiguration configuration(*adapter);
        // The width alone decides. The first case has width 0 and clears the stored size, while
        // the negative heights come with a positive width and are really stored.
        if (c.stored.width > 0)
            configuration.SetDefaultSize(YEditorSize{c.stored.width, c.stored.height});
        else
            configuration.ResetDefaultSize();
        host.sizes.clear();
        Open();
        // A stored size fixes the window even when it is not used as it stands: 20 by 20 ends as
        // the minimal size, yet with the flag set.
        EXPECT_EQ(Editor()->Flags().KeepWindowSize(), c.fixed);
        EXPECT_EQ(Editor()->GetCurrentSize(), c.expected.width > 0 ? c.expected : minimal);
        EXPECT_TRUE(adapter->editorPrepared);
        // Without this the next case could not open, as CreateEditor refuses a second editor.
        adapter->DestroyEditor();
        EXPECT_FALSE(adapter->editorPrepared);
    }
}

// A running window timer is not enough for updates: SetEditorOpen decides whether its ticks reach
// ProcessUpdate.
TEST_F(EditorHostingTest, TheTimerUpdatesThePluginOnlyWhileTheHostShowsTheEditor)
{
    Open();
    Editor()->ShowWindow();
    SettleAndDispatch();
    ASSERT_TRUE(Editor()->Flags().TimerRunning());
    // The first pass covers a shown window the host has not yet opened, the last one a window it
    // has closed again.
    for (const bool open : {false, true, false})
    {
        SCOPED_TRACE(open);
        adapter->SetEditorOpen(open);
        // Reset after SetEditorOpen, so that an update made by that call would not be counted with
        // the timer's.
        adapter->updates = 0;
        for (int32_t t = 0; t < 50; ++t)
        {
            // Small steps with the events handled in between let one tick be worked off before the
            // next falls due.
            backend->Advance(10);
            Settle();
        }
        // 50 steps of 10 ms make 500 ms, and 10 updates in that time mean one every 50 ms.
        EXPECT_EQ(adapter->updates, open ? 10 : 0);
    }
}

// Tells apart three sources of a new size: a request through ChangeEditorSize, which the host may
// refuse, a resize by the host, and the editor's own SetSize. The first and the last reach the
// host once, the host's own not at all.
TEST_F(EditorHostingTest, OnlySizesTheEditorChoseGoToTheHost)
{
    Open();
    const YSize before = Editor()->GetCurrentSize();
    host.sizes.clear();
    host.acceptSizes = false;
    EXPECT_FALSE(adapter->ChangeEditorSize(YSize{before.width + 40, before.height + 30}));
    EXPECT_EQ(Editor()->GetCurrentSize(), before) << "a refused size changes nothing";
    ASSERT_EQ(host.sizes.size(), 1u);

    host.sizes.clear();
    host.acceptSizes = true;
    // The same size as the refused one, so the host's answer alone makes the difference.
    const YSize wanted{before.width + 40, before.height + 30};
    EXPECT_TRUE(adapter->ChangeEditorSize(wanted));
    EXPECT_EQ(Editor()->GetCurrentSize(), wanted);
    EXPECT_EQ(host.sizes, std::vector<YSize>{wanted}) << "the resize is not asked for again";

    // The host's own resize is applied and never asked back.
    host.sizes.clear();
    Editor()->ApplyHostSize(YSize{before.width + 10, before.height + 10});
    EXPECT_EQ(Editor()->GetCurrentSize(), (YSize{before.width + 10, before.height + 10}));
    EXPECT_TRUE(host.sizes.empty());

    // A size the editor chooses itself is asked for once.
    Editor()->SetSize(YSize{before.width + 20, before.height + 20});
    EXPECT_EQ(host.sizes, std::vector<YSize>{(YSize{before.width + 20, before.height + 20})});
}

// Loads a state on a second thread and checks that the editor's update stays in the event queue
// until this thread, acting as the GUI thread, dispatches it.
TEST_F(EditorHostingTest, ALoadOnAnotherThreadPostsTheEditorUpdateToTheGuiThread)
{
    Open();
    YXMLItem state;
    adapter->Store(true, state);
    // Empties the queue, so that what is pending afterwards comes from the load and not from
    // opening the editor.
    SettleAndDispatch();
    // Joined before the count is read: the load is complete by then, and this thread has
    // dispatched nothing in the meantime.
    std::thread([&] { adapter->Store(false, state); }).join();
    EXPECT_GT(YEventProcessor::GetGlobal().GetPendingCount(), 0) << "the update waits";
    SettleAndDispatch();
    EXPECT_EQ(YEventProcessor::GetGlobal().GetPendingCount(), 0);
}

// Follows one click from the shown button to the flag, the host's notice and the saved state, then
// a change in the other direction, from the plug-in to the button.
TEST_F(EditorHostingTest, ClickingBypassFlipsTheFlagTellsTheHostAndIsSaved)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    Editor()->ShowWindow();
    SettleAndDispatch();
    YButton* shown = ShownBypass();
    ASSERT_NE(shown, nullptr) << "the style shows the Bypass button";
    EXPECT_GT(shown->GetCurrentSize().width, 12) << "wide enough for its text";
    const YPoint click = Centre(*shown);
    ASSERT_FALSE(adapter->GetBypass());
    backend->MouseMove(click);
    backend->ButtonDown(ywin::Button::Left);
    SettleAndDispatch();
    backend->ButtonUp(ywin::Button::Left);
    SettleAndDispatch();
    EXPECT_TRUE(adapter->GetBypass());
    EXPECT_EQ(host.bypass, std::vector<bool>{true});
    YXMLItem saved;
    adapter->Store(true, saved);
    // A second adapter without an editor, so its bypass can come from the loaded state alone.
    CountingAdapter other;
    other.Initialize("Vellumbra", "Korvanta", YEqualizerAudioEffectPluginInterface, nullptr);
    other.Store(false, saved);
    EXPECT_TRUE(other.GetBypass()) << "the saved state holds it";

    // A bypass the host sets shows on the button at the next update.
    adapter->SetEditorOpen(true);
    adapter->SetBypass(false);
    // Updates run every 50 ms while the editor counts as open, so 60 ms are enough for one to
    // bring the host's change to the button.
    backend->Advance(60);
    SettleAndDispatch();
    EXPECT_FALSE(static_cast<YCaptionButton*>(adapter->bypassButton)->ownState);
}

// The window's state file keeps no Bypass: an editor opened later shows the plug-in's bypass
// at once, not the one of the window closed before, before any update of the editor's timer.
TEST_F(EditorHostingTest, AnOpeningEditorShowsThePluginsBypassNotTheOneItsStateFileKept)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    YInstallStateFiles();
    Open();
    Editor()->ShowWindow();
    SettleAndDispatch();
    YButton* shown = ShownBypass();
    ASSERT_NE(shown, nullptr);
    // The reference for the unswitched look, compared once after the click and once after
    // reopening.
    const std::vector<uint32_t> off = PixelsOf(*shown);
    ClickAt(Centre(*shown));
    ASSERT_TRUE(adapter->GetBypass());
    Editor()->RepaintNow();
    SettleAndDispatch();
    // Shows that the two looks can be told apart; otherwise the comparison at the end would pass
    // whatever was drawn.
    ASSERT_TRUE(PixelsOf(*ShownBypass()) != off) << "a switched button looks switched";
    // The window goes, keeping its state; the host then ends the bypass.
    ASSERT_FALSE(Editor()->SaveStateFile()) << "written";
    adapter->DestroyEditor();
    // Set while no window exists, so no button can take the change over; the next editor has to
    // read it from the plug-in.
    adapter->SetBypass(false);

    // Kept to prove that no time passes while opening. A timer update could otherwise correct a
    // wrong button before it is looked at.
    const uint32_t clock = backend->GetTickCount();
    Open();
    Editor()->ShowWindow();
    SettleAndDispatch();
    ASSERT_EQ(backend->GetTickCount(), clock) << "no timer ran";
    // Looked up again, because the earlier pointer belonged to the destroyed window.
    shown = ShownBypass();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(static_cast<YCaptionButton*>(adapter->bypassButton)->ownState);
    EXPECT_FALSE(adapter->GetBypass()) << "opening changes no flag of the plug-in";
    Editor()->RepaintNow();
    SettleAndDispatch();
    EXPECT_TRUE(PixelsOf(*shown) == off) << "drawn as not switched";
    YBitmap picture;
    ShootWindow(*Editor(), "editor-bypass-after-reopening.png", picture);
}

// Checks the content the style gives its own button for Panic, not just the caption button behind
// it.
TEST_F(EditorHostingTest, PanicShowsItsMarkInTheBoldFont)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    Editor()->ShowWindow();
    SettleAndDispatch();
    YButton* shown =
        FindShownCaptionButton(Editor(), static_cast<YCaptionButton*>(adapter->panicButton));
    ASSERT_NE(shown, nullptr) << "the style shows the Panic button";
    const YContent content = shown->GetContent();
    // The lines below reach through the content, so a null one has to end the test here.
    ASSERT_FALSE(content.IsNull());
    EXPECT_EQ(Ascii(content.GetText()), "!");
    EXPECT_EQ(content->font, YStdFontBold);
    EXPECT_EQ(content->textFlags & YContentData::SingleLine, YContentData::SingleLine);
    EXPECT_GT(shown->GetCurrentSize().width, 4) << "wide enough for its mark";
}

// Fires the click handler directly instead of through the mouse, so this test also runs when the
// installed style is not built.
TEST_F(EditorHostingTest, PanicSetsProcessingUpAgainAndReportsTheLatency)
{
    Open();
    adapter->SetHostSampleRate(48000);
    adapter->InitProcessing();
    host.latencies.clear();
    // Cleared after the first set-up, as the latencies are, so that what is found below comes from
    // the click.
    adapter->interpolationReset = false;
    auto* panic = static_cast<YCaptionButton*>(adapter->panicButton);
    YCaptionButtonClickParams params;
    params.button = panic;
    panic->onClick.Fire(params);
    EXPECT_EQ(host.latencies, std::vector<int32_t>{adapter->GetLatency()});
    EXPECT_TRUE(adapter->interpolationReset) << "the next block starts from the values";
}

// An audio block that runs as soon as the set-up lets go of the locks meets the new set-up
// together with the reset of the interpolation, never the one without the other.
TEST_F(EditorHostingTest, PanicResetsTheInterpolationBeforeAnyBlockMeetsTheNewSetUp)
{
    Open();
    adapter->SetHostSampleRate(48000);
    // Done before the hook is installed, so this first set-up runs no block and blockResets stays
    // empty until Panic.
    adapter->InitProcessing();
    constexpr int32_t count = 64;
    std::vector<std::vector<float>> buffers(8, std::vector<float>(count, 0.25f));
    std::vector<float*> channels;
    for (std::vector<float>& buffer : buffers)
        channels.push_back(buffer.data());
    adapter->interpolationReset = false;
    adapter->betweenSetUpSteps = [&]
    {
        // The host's audio thread, while the editor thread finishes the set-up.
        std::thread audio(
            [&] { adapter->ProcessAudio(channels.data(), channels.data(), count, true); });
        // Waits inside the set-up. If the set-up still held a lock that the block needs, this join
        // would never return.
        audio.join();
    };
    auto* panic = static_cast<YCaptionButton*>(adapter->panicButton);
    YCaptionButtonClickParams params;
    params.button = panic;
    panic->onClick.Fire(params);
    // The hook refers to locals of this test, so it is removed before they go and a later set-up
    // cannot call it.
    adapter->betweenSetUpSteps = nullptr;
    ASSERT_EQ(adapter->blockResets.size(), 1u) << "the block ran inside the set-up";
    EXPECT_TRUE(adapter->blockResets[0]) << "the block started from the current values";
}

// Makes one parameter's editor connection throw during the build. The exception stays inside
// CreateEditor, which still returns true, and leaves one log entry and the frame.
TEST_F(EditorHostingTest, AFailureWhileBuildingKeepsTheFrameAndLogsOnce)
{
    FailingEditorAdapter failing(adapter.get(), 1);
    // The object lives on the test's stack, so the adapter must not delete it.
    failing.owned = false;
    adapter->AddAutomationAdapter(&failing);
    Open();
    const std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("SYSTEM EXCEPTION!"), std::string::npos);
    EXPECT_NE(log[0].find("YAudioEffectPluginToAudioPluginAdapter::CreateEditor"),
              std::string::npos);
    EXPECT_EQ(CaptionNames(Editor()), (std::vector<std::string>{"Bypass", "Panic"}))
        << "without the preset GUI there is no preset bar";
    EXPECT_NE(Named(Editor(), "PluginParametersContainer"), nullptr);
    adapter->DestroyEditor();
    // Removes the pointer to the local object before it goes out of scope, as the fixture's
    // adapter outlives it.
    adapter->ClearAutomationAdapters();
}

} // namespace
