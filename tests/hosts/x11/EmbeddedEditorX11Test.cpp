// The product's editor inside a host's X window, the host on a connection of its own: the
// Bypass button clicked through XTest reaches the VST 3 host as an edit, the output gain's knob
// dragged reaches the VST 2.4 host as automation, a click gives the editor the keyboard under a
// window manager that answers activation requests and keeps it when the host's toolkit answers
// the same click late, a window chosen from the main menu stays open over the editor, the
// built library and bundle show their editor in the host's window, and the analyzer a state
// turned on shows in the plot, whether the state came before the editor opened or the main
// menu made the editor's contents again (pictures in the GUI artefacts).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "editor/equalizer/YEqualizerEditorContents.h"
#include "editor/plugin/YAudioPluginEditor.h"
#include "editor/plugin/YPluginParameters.h"
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YValueControls.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/images/YBitmap.h"
#include "gui/menus/YMenu.h"
#include "gui/windowsystem/YWindows.h"
#include "hosts/YHostEditor.h"
#include "hosts/YVst3Adapter.h"
#include "hosts/YVstAudioPluginAdapter.h"
#include "hosts/YVstPluginMain.h"
#include "platform/YVst2.h"
#include "platform/YVst3.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YKorvantaAudioEffectPlugin.h"
#include "services/YConfiguration.h"
#include "services/YGlobalFlags.h"
#include "shell/YKorvantaShellEditor.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ShownCaptionButton.h"
#include "tests/hosts/TestProductState.h"
#include "tests/hosts/TestVstHost.h"
#include "tests/hosts/Vst3TestHost.h"
#include "tests/hosts/x11/X11HostHarness.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{

class EmbeddedEditor : public X11HostTest
{
protected:
    // The editor's Settings button clicked in the host's window and, in the main menu it opens
    // (which takes the keyboard once the server shows it), the entry's row clicked on the screen.
    void ChooseFromMainMenu(const std::function<void()>& turn, YKorvantaAudioEffectPlugin& shell,
                            int64_t tag);
    // Whether the plot moves while the host's loop turns and its audio thread plays noise: a
    // picture of the window, then later ones until MovingPixels of the plot (in the host's
    // window) differ from it. The last picture is left under the name.
    bool PlotMoves(const std::function<void()>& turn, const YRectangle& plot, const char* name);
};

Vst2::VstIntPtr QuietHost(Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr,
                          void*, float)
{
    return opcode == Vst2::audioMasterVersion ? 2400 : 0;
}

// The first control of the type at or below the control, or null.
template <typename T> T* Within(YControl* control)
{
    if (auto* found = dynamic_cast<T*>(control))
        return found;
    for (YControl* child : control->GetChildren())
    {
        if (T* found = Within<T>(child))
            return found;
    }
    return nullptr;
}

TEST_F(EmbeddedEditor, ClickingBypassInTheHostsWindowReachesTheVst3HostAsAnEdit)
{
    Vst3::IAudioProcessor* processor = VST3PluginMain(nullptr);
    ASSERT_NE(processor, nullptr);
    void* object = nullptr;
    processor->queryInterface(Vst3::IEditController_iid.bytes, &object);
    auto* controller = static_cast<Vst3::IEditController*>(object);
    processor->queryInterface(Vst3::IComponent_iid.bytes, &object);
    auto* component = static_cast<Vst3::IComponent*>(object);
    processor->release();
    Vst3Test::Context context;
    Vst3Test::RecordingHandler handler;
    ASSERT_EQ(component->initialize(&context), Vst3::kResultOk);
    controller->setComponentHandler(&handler);
    Vst3::IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    PollingFrame frame;
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(HostWindow(), Vst3::kPlatformTypeX11EmbedWindowID), Vst3::kResultOk);
    ASSERT_NE(frame.timer, nullptr) << "the view joined the host's run loop";
    const auto turn = [&] { frame.Turn(); };
    ASSERT_TRUE(Until(turn, [&] { return !Children().empty(); }));

    auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(
        static_cast<YAudioPluginVST3Adapter*>(controller)->GetPlugin());
    ASSERT_NE(adapter, nullptr);
    YButton* bypass = nullptr;
    ASSERT_TRUE(Until(turn,
                      [&]
                      {
                          bypass = FindShownCaptionButton(YHostEditorWindow(*adapter), adapter->bypassButton);
                          return bypass != nullptr && bypass->GetCurrentSize().width > 0;
                      }));
    const YPoint at = bypass->GetPositionInWindow();
    const YSize size = bypass->GetCurrentSize();
    // The latency known since initialize is reported at the loop's turn as well; the edit is
    // what the click sent.
    const auto edits = [&]
    {
        std::vector<std::string> calls = handler.Calls();
        std::erase_if(calls, [](const std::string& call) { return call.starts_with("restart"); });
        return calls;
    };
    Click(at.x + size.width / 2, at.y + size.height / 2);
    EXPECT_TRUE(Until(turn, [&] { return edits().size() >= 3; }));
    EXPECT_EQ(edits(), (std::vector<std::string>{"begin 32767", "perform 32767", "end 32767"}));
    ASSERT_FALSE(handler.edits.empty());
    EXPECT_EQ(handler.edits.back(), (std::pair<Vst3::ParamID, Vst3::ParamValue>{32767, 1.0}));
    EXPECT_TRUE(adapter->GetBypass());

    CloseView(view);
    component->terminate();
    controller->release();
    component->release();
}

TEST_F(EmbeddedEditor, DraggingTheOutputGainInTheHostsWindowReachesTheVst2HostAsAutomation)
{
    TestVstHost recorder;
    InProcessVst2 plugin(&TestVstHost::Callback);
    ASSERT_NE(plugin.effect, nullptr);
    Vst2::AEffect* effect = plugin.effect;
    const Vst2::VstInt32 gain = Vst2ParameterNamed(effect, "Gain");
    ASSERT_GE(gain, 0) << "the host lists the output gain";
    ASSERT_EQ(plugin.Dispatch(Vst2::effEditOpen, 0, HostWindow()), 1);
    const auto idle = [&]
    {
        plugin.Dispatch(Vst2::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
    ASSERT_TRUE(Until(idle, [&] { return !Children().empty(); }));

    auto* adapter =
        dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(&plugin.adapter->GetPlugin());
    ASSERT_NE(adapter, nullptr);
    auto* panel = dynamic_cast<YPluginParameters*>(adapter->parameterPanel);
    ASSERT_NE(panel, nullptr);
    YKnob* knob = nullptr;
    ASSERT_TRUE(Until(idle,
                      [&]
                      {
                          YControl* shown = panel->FindControl(YEqualizerAudioEffectPlugin::Gain);
                          knob = shown != nullptr ? Within<YKnob>(shown) : nullptr;
                          return knob != nullptr && knob->GetCurrentSize().height > 8;
                      }))
        << "the panel shows the gain as a knob";
    const float before = effect->getParameter(effect, gain);
    recorder.Forget();
    const YPoint at = knob->GetPositionInWindow();
    const YSize size = knob->GetCurrentSize();
    // The dial is the square at the knob's left; its value's text stands beside it.
    Drag(at.x + size.height / 2, at.y + size.height / 2, 0, -40, idle);

    std::vector<float> sent;
    for (const TestVstHost::Call& call : recorder.Calls(Vst2::audioMasterAutomate))
    {
        EXPECT_EQ(call.index, gain) << "only the gain is automated";
        if (call.index == gain)
            sent.push_back(call.opt);
    }
    ASSERT_FALSE(sent.empty()) << "the host saw the drag";
    EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end())) << "dragging up raises the gain";
    EXPECT_GT(sent.back(), before);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, gain), sent.back())
        << "the host reads back the last value it was sent";
    YBitmap picture;
    Picture(picture);
    WriteArtefact(picture, "editor-gain-drag-vst2.png");
}

::Window KeyboardWindow(Display* display)
{
    ::Window window = 0;
    int revert = 0;
    XGetInputFocus(display, &window, &revert);
    return window;
}

// A window manager as the desktop specification has it, on the host's connection: asked to
// activate a window, it gives that window the keyboard at the request's time.
void AnswerActivations(Display* display, Atom active)
{
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == active)
            XSetInputFocus(display, event.xclient.window, RevertToParent,
                           static_cast<Time>(event.xclient.data.l[1]));
    }
    XFlush(display);
}

// The host's window is the active one. A click in the editor's graph, the first and the next
// (the editor then holds the keyboard itself), leaves the keyboard with the editor's window:
// a digit typed with the pointer away from the editor zooms the graph.
TEST_F(EmbeddedEditor, ClicksInTheEditorOfTheActiveHostWindowKeepTheKeyboardInTheEditor)
{
    InProcessVst2 plugin(&QuietHost);
    ASSERT_NE(plugin.effect, nullptr);
    const Atom active = XInternAtom(other, "_NET_ACTIVE_WINDOW", False);
    XSelectInput(other, root, SubstructureNotifyMask);
    ASSERT_EQ(plugin.Dispatch(Vst2::effEditOpen, 0, HostWindow()), 1);
    const auto turn = [&]
    {
        plugin.Dispatch(Vst2::effEditIdle);
        AnswerActivations(other, active);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
    ExpectPainted(turn, "editor-keyboard-vst2.png");
    ASSERT_EQ(Children().size(), 1u);
    const ::Window editor = Children().front();
    XSetInputFocus(other, host, RevertToParent, CurrentTime);
    XSync(other, False);
    const auto focus = [&] { return KeyboardWindow(other); };

    YAudioPlugin::YEditor* window = YHostEditorWindow(plugin.adapter->GetPlugin());
    ASSERT_NE(window, nullptr);
    YGraphEditor* graph = nullptr;
    // Low in the plot, away from the band points on the 0 dB line, and apart: no double click.
    for (const int x : {240, 600})
    {
        SCOPED_TRACE(x);
        Click(x, 420);
        EXPECT_TRUE(Until(turn, [&] { return focus() == editor; }, 2000));
        // Time for the window manager to answer anything the click asked of it.
        for (int i = 0; i < 15; ++i)
            turn();
        EXPECT_EQ(focus(), editor) << "the host's window took the keyboard back";
        graph = dynamic_cast<YGraphEditor*>(window->GetFocusedControl());
        ASSERT_NE(graph, nullptr) << "the click went to the graph";
    }

    ASSERT_EQ(graph->GetVisibleWindow()[1] - graph->GetVisibleWindow()[0], 1.0);
    XTestFakeMotionEvent(other, DefaultScreen(other), 1200, 1000, CurrentTime);
    const KeyCode three = XKeysymToKeycode(other, XK_3);
    XTestFakeKeyEvent(other, three, True, CurrentTime);
    XTestFakeKeyEvent(other, three, False, CurrentTime);
    XSync(other, False);
    EXPECT_TRUE(Until(turn, [&]
                      { return graph->GetVisibleWindow()[1] - graph->GetVisibleWindow()[0] < 1.0; },
                      2000))
        << "the digit typed away from the editor reached the graph";
    EXPECT_NEAR(graph->GetVisibleWindow()[1] - graph->GetVisibleWindow()[0], 0.5625, 1e-12);
    // The zoomed plot as the user sees it, once repainted.
    for (int i = 0; i < 10; ++i)
        turn();
    YBitmap picture;
    Picture(picture);
    WriteArtefact(picture, "editor-keyboard-zoomed-vst2.png");
}

// The server's present time as the program on the connection can stamp a request with.
Time ServerTime(Display* display, ::Window window)
{
    const Atom stamp = XInternAtom(display, "VELLUMBRA_TEST_STAMP", False);
    XSelectInput(display, window, PropertyChangeMask);
    unsigned char nothing = 0;
    XChangeProperty(display, window, stamp, XA_INTEGER, 8, PropModeAppend, &nothing, 0);
    XEvent event;
    XWindowEvent(display, window, PropertyChangeMask, &event);
    XDestroyWindow(display, window);
    return event.xproperty.time;
}

// A host's toolkit that the window manager asks to take the focus for a click answers by
// focusing its own window with the click's time, and may get there after the editor has
// taken the keyboard for the same click: the editor keeps it.
TEST_F(EmbeddedEditor, TheHostAnsweringTheSameClickLateLeavesTheKeyboardInTheEditor)
{
    InProcessVst2 plugin(&QuietHost);
    ASSERT_NE(plugin.effect, nullptr);
    ASSERT_EQ(plugin.Dispatch(Vst2::effEditOpen, 0, HostWindow()), 1);
    const auto turn = [&]
    {
        plugin.Dispatch(Vst2::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
    ExpectPainted(turn, "editor-keyboard-late-host-vst2.png");
    ASSERT_EQ(Children().size(), 1u);
    const ::Window editor = Children().front();
    XSetInputFocus(other, host, RevertToParent, CurrentTime);
    XSync(other, False);
    const auto focus = [&] { return KeyboardWindow(other); };

    for (const int x : {240, 600})
    {
        SCOPED_TRACE(x);
        Click(x, 420);
        // No earlier than the click: the time the toolkit's answer carries.
        const ::Window stamps = XCreateSimpleWindow(other, root, 0, 0, 1, 1, 0, 0, 0);
        const Time clicked = ServerTime(other, stamps);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_TRUE(Until(turn, [&] { return focus() == editor; }, 2000));
        XSetInputFocus(other, host, RevertToParent, clicked);
        XSync(other, False);
        for (int i = 0; i < 5; ++i)
            turn();
        EXPECT_EQ(focus(), editor) << "the host's late answer took the keyboard";
    }
}

// A click at a point of the screen, as XTest makes it.
void ClickScreen(Display* display, const YPoint& at)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

void EmbeddedEditor::ChooseFromMainMenu(const std::function<void()>& turn,
                                        YKorvantaAudioEffectPlugin& shell, int64_t tag)
{
    YAudioPlugin::YEditor* editor = YHostEditorWindow(shell);
    ASSERT_NE(editor, nullptr);
    YCaptionButton* settings = nullptr;
    for (YCaptionButton* button : editor->GetCaptionButtons())
        if (button->name == YString::FromLiteral("settings"))
            settings = button;
    ASSERT_NE(settings, nullptr);
    YButton* shown = FindShownCaptionButton(editor, settings);
    ASSERT_NE(shown, nullptr);
    const YPoint at = shown->GetPositionInWindow();
    const YSize size = shown->GetCurrentSize();
    Click(at.x + size.width / 2, at.y + size.height / 2);
    YMenu* menu = nullptr;
    ASSERT_TRUE(Until(turn,
                      [&]
                      {
                          menu = dynamic_cast<YMenu*>(shell.mainMenu);
                          return menu != nullptr && menu->GetMenuWindow()->IsWindowShown();
                      }));
    for (int i = 0; i < 10; ++i)
        turn();
    int32_t entry = -1;
    for (int32_t i = 0; i < menu->GetCount(); ++i)
        if (menu->GetItem(i)->tag == tag)
            entry = i;
    ASSERT_GE(entry, 0);
    const YRectangle r = menu->GetItemRect(entry);
    const YPoint list = menu->GetPositionInWindow();
    const YPoint window = menu->GetMenuWindow()->GetPosition();
    ClickScreen(other, YPoint{window.x + list.x + (r.left + r.right) / 2,
                              window.y + list.y + (r.top + r.bottom) / 2});
}

// Windows close when they lose the keyboard, as the built library sets it, for the test's life.
struct ClosingOnFocusLoss
{
    ClosingOnFocusLoss() { YControlCloseOnFocusLoss.store(true); }
    ~ClosingOnFocusLoss() { YControlCloseOnFocusLoss.store(before); }
    const bool before = YControlCloseOnFocusLoss.load();
};

// The main menu's entry opens the MIDI settings over the editor in the host's window: the menu
// held the keyboard, and the focus the server hands back as the menu goes is older than the
// window's own request. The window stays open, painted, with the keyboard.
TEST_F(EmbeddedEditor, TheMIDISettingsChosenFromTheMainMenuStayWhenTheMenuGivesUpTheKeyboard)
{
    const ClosingOnFocusLoss closing;
    InProcessVst2 plugin(&QuietHost);
    ASSERT_NE(plugin.effect, nullptr);
    auto* shell = dynamic_cast<YKorvantaAudioEffectPlugin*>(&plugin.adapter->GetPlugin());
    ASSERT_NE(shell, nullptr);
    ASSERT_EQ(plugin.Dispatch(Vst2::effEditOpen, 0, HostWindow()), 1);
    const auto turn = [&]
    {
        plugin.Dispatch(Vst2::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
    ExpectPainted(turn, "editor-main-menu-vst2.png");
    ChooseFromMainMenu(turn, *shell, YKorvantaShellEditor::MidiSettingsTag);
    ASSERT_TRUE(Until(turn, [&] { return shell->controllerEditor.window != nullptr; }))
        << "the entry opened the MIDI settings";
    for (int i = 0; i < 30; ++i)
        turn();
    EXPECT_EQ(shell->controllerEditorReference, shell->controllerEditor.window)
        << "the MIDI settings closed again";
    auto* midi = static_cast<YControl*>(shell->controllerEditor.window);
    EXPECT_TRUE(midi->IsWindowShown());
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(other, &focus, &revert);
    XWindowAttributes attributes{};
    ASSERT_TRUE(focus != 0 && XGetWindowAttributes(other, focus, &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable) << "the keyboard is with a shown window";
    // What the user sees of the window on the screen: painted, not a black hole.
    const YPoint corner = midi->GetPosition();
    const YSize extent = midi->GetCurrentSize();
    YBitmap picture;
    const int width = DisplayWidth(other, DefaultScreen(other));
    const int height = DisplayHeight(other, DefaultScreen(other));
    const auto colours = [&]
    {
        Picture(picture, root);
        std::vector<uint32_t> seen;
        for (int y = std::max(corner.y, 0); y < std::min(corner.y + extent.height, height); y += 3)
            for (int x = std::max(corner.x, 0); x < std::min(corner.x + extent.width, width);
                 x += 3)
            {
                const YColor c = picture.GetColor(x, y);
                const uint32_t v = (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
                if (std::find(seen.begin(), seen.end(), v) == seen.end())
                    seen.push_back(v);
            }
        return seen.size();
    };
    EXPECT_TRUE(Until(turn, [&] { return colours() > 8; }, 3000))
        << "the MIDI settings painted on the screen";
    WriteArtefact(picture, "editor-main-menu-midi-settings-vst2.png");
}

TEST_F(EmbeddedEditor, TheBuiltLibraryShowsItsEditorInTheHostsWindow)
{
    Vst2Library plugin(&QuietHost);
    ASSERT_NE(plugin.effect, nullptr);
    EXPECT_NE(plugin.effect->flags & Vst2::effFlagsHasEditor, 0);
    Vst2::ERect* rect = nullptr;
    ASSERT_EQ(plugin.Dispatch(Vst2::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_GE(rect->right, 560);
    EXPECT_GE(rect->bottom, 560);
    // Some hosts pass their Display* in value: it is not used.
    ASSERT_EQ(plugin.Dispatch(Vst2::effEditOpen, 0, reinterpret_cast<Vst2::VstIntPtr>(other),
                              HostWindow()),
              1);
    const auto idle = [&]
    {
        plugin.Dispatch(Vst2::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
    ExpectPainted(idle, "editor-embedded-vst2.png");
    plugin.Dispatch(Vst2::effEditClose);
    EXPECT_TRUE(Until(idle, [&] { return Children().empty(); }))
        << "closing takes the editor out of the host's window";
    EXPECT_TRUE(plugin.Unload());
}

TEST_F(EmbeddedEditor, TheBuiltBundleShowsItsViewInTheHostsWindow)
{
    Vst3Bundle plugin;
    ASSERT_TRUE(plugin.Loaded());
    Vst3::IPlugView* view = plugin.controller->createView("editor");
    ASSERT_NE(view, nullptr);
    PollingFrame frame;
    view->setFrame(&frame);
    Vst3::ViewRect size{};
    ASSERT_EQ(view->getSize(&size), Vst3::kResultOk);
    EXPECT_GE(size.right, 560);
    ASSERT_EQ(view->attached(HostWindow(), Vst3::kPlatformTypeX11EmbedWindowID), Vst3::kResultOk);
    ExpectPainted([&] { frame.Turn(); }, "editor-embedded-vst3.png");
    CloseView(view);
    EXPECT_TRUE(plugin.Unload());
}

// Presses Return on a connection of its own when one host call has lasted more than ten
// seconds: a question that ran a nested loop inside the call would hold the test for ever, and
// Return answers its default, No, so that such a fault fails the test instead.
class HeldCallWatch
{
public:
    HeldCallWatch()
        : m_thread(
              [this]
              {
                  Display* own = XOpenDisplay(nullptr);
                  while (!m_stop)
                  {
                      std::this_thread::sleep_for(std::chrono::milliseconds(50));
                      const auto since = m_since.load();
                      if (own == nullptr || since == 0 || Now() - since < 10000)
                          continue;
                      m_fired = true;
                      m_since = Now();
                      const KeyCode enter = XKeysymToKeycode(own, XK_Return);
                      XTestFakeKeyEvent(own, enter, True, CurrentTime);
                      XTestFakeKeyEvent(own, enter, False, CurrentTime);
                      XSync(own, False);
                  }
                  if (own != nullptr)
                      XCloseDisplay(own);
              })
    {
    }
    ~HeldCallWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    HeldCallWatch(const HeldCallWatch&) = delete;
    HeldCallWatch& operator=(const HeldCallWatch&) = delete;

    void Call(const std::function<void()>& call)
    {
        m_since = Now();
        call();
        m_since = 0;
    }
    bool Fired() const { return m_fired; }

private:
    static int64_t Now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    std::atomic<int64_t> m_since{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

// The shown message box over the window, or null.
YMessageDialogWindow* ShownBoxOver(YControl* window)
{
    for (YWindow* owned : window->GetOwnedWindows())
    {
        auto* box = dynamic_cast<YMessageDialogWindow*>(owned);
        if (box != nullptr && box->IsModalDialog() && box->IsWindowShown())
            return box;
    }
    return nullptr;
}

// The screen point of the control's middle.
YPoint ScreenMiddle(YControl& control)
{
    const YPoint window = control.GetRoot()->GetPosition();
    const YPoint at = control.GetPositionInWindow();
    const YSize size = control.GetCurrentSize();
    return YPoint{window.x + at.x + size.width / 2, window.y + at.y + size.height / 2};
}

// A question chosen from the main menu in the host's X window: the host's loop turns on while
// it stands over the editor (the idle call that carried the click returned, and the host's
// turns go on), and the user's Yes, clicked on the screen, delivers its result: the default
// size reset and its confirmation.
TEST_F(EmbeddedEditor, AQuestionOverTheEditorLeavesTheHostsLoopTurningAndYesActs)
{
    InProcessVst2 plugin(&QuietHost);
    ASSERT_NE(plugin.effect, nullptr);
    auto* shell = dynamic_cast<YKorvantaAudioEffectPlugin*>(&plugin.adapter->GetPlugin());
    ASSERT_NE(shell, nullptr);
    YConfiguration(*shell).SetDefaultSize(YEditorSize{600, 400});
    ASSERT_EQ(plugin.Dispatch(Vst2::effEditOpen, 0, HostWindow()), 1);
    HeldCallWatch watch;
    int32_t turns = 0;
    const auto turn = [&]
    {
        watch.Call([&] { plugin.Dispatch(Vst2::effEditIdle); });
        ++turns;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
    ExpectPainted(turn, "editor-before-the-question-vst2.png");
    YAudioPlugin::YEditor* editor = YHostEditorWindow(*shell);
    ASSERT_NE(editor, nullptr);
    ChooseFromMainMenu(turn, *shell, YKorvantaShellEditor::ResetSizeAndStyleTag);
    ASSERT_TRUE(Until(turn, [&] { return ShownBoxOver(editor) != nullptr; }))
        << "the host's call returned while the question shows";
    const int32_t before = turns;
    for (int i = 0; i < 30; ++i)
        turn();
    EXPECT_EQ(turns, before + 30) << "the host's loop turns on";
    YMessageDialogWindow* question = ShownBoxOver(editor);
    ASSERT_NE(question, nullptr) << "the question waits for the user";
    YBitmap picture;
    Picture(picture, root);
    WriteArtefact(picture, "editor-question-over-the-host-window-vst2.png");
    EXPECT_EQ(YConfiguration(*shell).GetDefaultSize().width, 600);
    ClickScreen(other, ScreenMiddle(*question->GetButton(0))); // Yes
    YMessageDialogWindow* done = nullptr;
    ASSERT_TRUE(Until(turn,
                      [&]
                      {
                          done = ShownBoxOver(editor);
                          return done != nullptr && done != question;
                      }));
    EXPECT_EQ(YConfiguration(*shell).GetDefaultSize().width, 0) << "Yes reset the size";
    for (int i = 0; i < 10; ++i)
        turn();
    ClickScreen(other, ScreenMiddle(*done->GetButton(0)));
    EXPECT_TRUE(Until(turn, [&] { return ShownBoxOver(editor) == nullptr; }));
    EXPECT_FALSE(watch.Fired()) << "no host call was held";
}

// --- The analyzer's plot

// Pixels of the plot that must differ from a first picture before the analyzer counts as
// showing: the noise's spectrum, filled and held with its release, changes thousands of them
// between paints, and an empty plot changes none.
constexpr int32_t MovingPixels = 400;

// The product's state with the analyzer on: the instance's own state, "Enabled" set in its
// analyzer element; empty when the instance gave no state.
std::vector<unsigned char> StateWithAnalyzerOn(Vst2::AEffect* effect)
{
    void* data = nullptr;
    const Vst2::VstIntPtr size = effect->dispatcher(effect, Vst2::effGetChunk, 0, 0, &data, 0.0f);
    if (size <= 0 || data == nullptr)
        return {};
    const std::string text = Uncompress(static_cast<unsigned char*>(data), size_t(size));
    const std::string on =
        WithElementAttribute(text, "Analyzer", OwnElementsStart(text), "Enabled", "1");
    return on.empty() ? std::vector<unsigned char>{} : Compress(on);
}

bool SetState(Vst2::AEffect* effect, std::vector<unsigned char> state)
{
    return !state.empty() &&
           effect->dispatcher(effect, Vst2::effSetChunk, 0, Vst2::VstIntPtr(state.size()),
                              state.data(), 0.0f) == 1;
}

// The equalizer's plot (the analyzer's graph editor's) in the host's window, where the editor's
// window lies at the corner; nothing before the graph editor is laid out.
std::optional<YRectangle> PlotInHost(YControl* editor)
{
    auto* graph = Within<YEqualizerEditorContents::GraphEditor>(editor);
    if (graph == nullptr || graph->GetPlotArea().IsEmpty())
        return std::nullopt;
    const YRectangle& plot = graph->GetPlotArea();
    const YPoint at = graph->GetPositionInWindow();
    return YRectangle{at.x + plot.left, at.y + plot.top, at.x + plot.right, at.y + plot.bottom};
}

int32_t ChangedPixels(const YBitmap& before, const YBitmap& after, const YRectangle& area)
{
    int32_t changed = 0;
    for (int32_t y = std::max(area.top, 0);
         y <= std::min(area.bottom, std::min(before.GetHeight(), after.GetHeight()) - 1); ++y)
        for (int32_t x = std::max(area.left, 0);
             x <= std::min(area.right, std::min(before.GetWidth(), after.GetWidth()) - 1); ++x)
            changed += before.GetColor(x, y) == after.GetColor(x, y) ? 0 : 1;
    return changed;
}

bool EmbeddedEditor::PlotMoves(const std::function<void()>& turn, const YRectangle& plot,
                               const char* name)
{
    for (int i = 0; i < 10; ++i)
        turn();
    YBitmap first;
    Picture(first);
    YBitmap later;
    int32_t changed = 0;
    Until(
        turn,
        [&]
        {
            Picture(later);
            changed = ChangedPixels(first, later, plot);
            return changed >= MovingPixels;
        },
        20000);
    WriteArtefact(later, name);
    if (changed < MovingPixels)
        ADD_FAILURE() << changed << " pixels of the plot changed";
    return changed >= MovingPixels;
}

// A host that reopens a session sets its state before the editor first opens: the analyzer
// on in that state shows in the built library's plot as the host plays noise. Where the plot
// lies in the window comes from the same editor opened in this process first.
TEST_F(EmbeddedEditor, TheAnalyzerOnInAStateSetBeforeTheEditorOpensShowsInTheBuiltLibrarysPlot)
{
    std::optional<YRectangle> plot;
    {
        InProcessVst2 layout(&QuietHost);
        YAudioPlugin::YEditor* editor = OpenEditor(layout, "editor-analyzer-layout-vst2.png");
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(Until(IdleOf(layout), [&] { return (plot = PlotInHost(editor)).has_value(); }));
        layout.Dispatch(Vst2::effEditClose);
        ASSERT_TRUE(Until(IdleOf(layout), [&] { return Children().empty(); }));
    }
    Vst2Library plugin(&QuietHost);
    ASSERT_NE(plugin.effect, nullptr);
    plugin.Resume();
    ASSERT_TRUE(SetState(plugin.effect, StateWithAnalyzerOn(plugin.effect)));
    std::optional<NoiseFeeder> noise(std::in_place, [&](float** in, float** out, int32_t frames)
                                     { plugin.Process(in, out, frames); });
    const auto idle = [&]
    {
        plugin.Dispatch(Vst2::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
    // Opened, then closed and opened again as a user does.
    for (const char* name :
         {"editor-analyzer-from-the-state-vst2.png", "editor-analyzer-opened-again-vst2.png"})
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(plugin.Dispatch(Vst2::effEditOpen, 0, 0, HostWindow()), 1);
        ExpectPainted(idle, "editor-analyzer-opened-vst2.png");
        EXPECT_TRUE(PlotMoves(idle, *plot, name));
        plugin.Dispatch(Vst2::effEditClose);
        ASSERT_TRUE(Until(idle, [&] { return Children().empty(); }));
    }
    noise.reset();
    EXPECT_TRUE(plugin.Unload());
}

// Sliders, Buttons and Knobs in the main menu make the editor's contents again, each in turn:
// the analyzer, on in the state, goes on showing in every new plot.
TEST_F(EmbeddedEditor, TheAnalyzerGoesOnShowingAfterEveryEditorModeTheMainMenuChooses)
{
    InProcessVst2 plugin(&QuietHost);
    ASSERT_NE(plugin.effect, nullptr);
    auto* shell = dynamic_cast<YKorvantaAudioEffectPlugin*>(&plugin.adapter->GetPlugin());
    ASSERT_NE(shell, nullptr);
    ResumeVst2(plugin.effect);
    std::optional<NoiseFeeder> noise(
        std::in_place, [&](float** in, float** out, int32_t frames)
        { plugin.effect->processReplacing(plugin.effect, in, out, frames); });
    YAudioPlugin::YEditor* editor = OpenEditor(plugin, "editor-analyzer-modes-vst2.png");
    ASSERT_NE(editor, nullptr);
    const auto turn = IdleOf(plugin);
    // Loaded while the editor shows, the state turns the analyzer on in the plot already there.
    ASSERT_TRUE(SetState(plugin.effect, StateWithAnalyzerOn(plugin.effect)));
    std::optional<YRectangle> plot;
    ASSERT_TRUE(Until(turn, [&] { return (plot = PlotInHost(editor)).has_value(); }));
    ASSERT_TRUE(PlotMoves(turn, *plot, "editor-analyzer-before-the-mode-changes-vst2.png"));
    const int32_t first = shell->editorMode;
    for (int32_t step = 1; step <= 3; ++step)
    {
        const int32_t mode = (first + step) % 3;
        SCOPED_TRACE(testing::Message() << "editor mode " << mode);
        const YLivenessToken contents =
            Within<YEqualizerEditorContents::GraphEditor>(editor)->GetLivenessToken();
        ChooseFromMainMenu(turn, *shell, YKorvantaShellEditor::FirstEditorModeTag + mode);
        ASSERT_TRUE(Until(turn, [&] { return !contents.IsAlive(); }))
            << "the contents were made again";
        EXPECT_EQ(shell->editorMode, mode);
        ASSERT_TRUE(Until(turn, [&] { return (plot = PlotInHost(editor)).has_value(); }));
        const std::string name = "editor-analyzer-after-mode-" + std::to_string(mode) + "-vst2.png";
        EXPECT_TRUE(PlotMoves(turn, *plot, name.c_str()));
    }
    plugin.Dispatch(Vst2::effEditClose);
    noise.reset();
}

} // namespace
