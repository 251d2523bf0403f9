// The product's editor as VST 2.4 and VST 3 hosts drive it, over the headless window system:
// rectangles, opening inside a host's window and closing, keys, sizes, and the VST 3 view's
// references, frame and run loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "editor/equalizer/YEqualizerEditorContents.h"
#include "editor/equalizer/YEqualizerGraphs.h"
#include "editor/plugin/YAudioPluginEditor.h"
#include "editor/plugin/YControllerEditor.h"
#include "editor/plugin/YEditorHook.h"
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/dialogs/YProgressWindow.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YGraphPixel.h"
#include "gui/help/YViewerWindow.h"
#include "gui/layouts/YButtonRows.h"
#include "gui/menus/YMenu.h"
#include "gui/styles/YTexturedStyle.h"
#include "hosts/YCreateAudioPlugin.h"
#include "hosts/YHostEditor.h"
#include "hosts/YVst3Adapter.h"
#include "hosts/YVst3Editor.h"
#include "hosts/YVstAudioPluginAdapter.h"
#include "hosts/YVstKeys.h"
#include "platform/YVst3.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YKorvantaAudioEffectPlugin.h"
#include "services/YConfiguration.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"
#include "shell/YKorvantaShellEditor.h"
#include "shell/YShellEditorFrame.h"
#include "tests/dsp/YAllocationCounter.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/controls/ShownCaptionButton.h"
#include "tests/gui/controls/ShownModal.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/gui/state/StateTestSupport.h"
#include "tests/hosts/TestVstData.h"
#include "tests/hosts/TestVstHost.h"
#include "tests/hosts/Vst3TestHost.h"
#include "tests/plugin/YLockWaitCounter.h"
#include "tests/services/LoopbackServer.h"
#include "tests/services/TestFolder.h"

using namespace Vst2;

namespace
{

constexpr uint64_t HostWindowId = 0x4A0001;
constexpr uint64_t OtherHostWindowId = 0x4A0002;

// The product's plug-in, with a home of its own, over a headless window system.
class HostEditorTest : public LiveTest
{
protected:
    HostEditorTest() : m_previousHook(YSetPluginEditorHook(nullptr))
    {
        UseFolderAsHome(env, folder);
        YGetModuleInstance();
        YConfiguration::GetGlobalConfigurationPath();
        backend->AddForeignWindow(HostWindowId, ywin::Rect{50, 50, 900, 900},
                                  YString::FromLiteral("host"));
        backend->AddForeignWindow(OtherHostWindowId, ywin::Rect{60, 60, 900, 900},
                                  YString::FromLiteral("other host"));
    }
    ~HostEditorTest() override { YSetPluginEditorHook(m_previousHook); }

    // The window in the installed style, left as the named picture (none without a name) and
    // in shown when given; the style is taken off again.
    void ShootInTheInstalledStyle(YAudioPlugin::YEditor& window, const char* name,
                                  YBitmap* shown = nullptr)
    {
        YTexturedStyle textured;
        ASSERT_TRUE(LoadInstalledStyle(textured));
        window.SetStyle(&textured);
        window.UpdateDisplay();
        Settle();
        YBitmap own;
        YBitmap& picture = shown != nullptr ? *shown : own;
        ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&window)), picture);
        if (name != nullptr)
            WriteArtefact(picture, name);
        window.SetStyle(nullptr);
    }

    // The control bar's slot selector, reached from where the editor opens with Tab twice
    // through the host's key press, and moved with Right twice to slot C; null when the focus
    // goes elsewhere.
    static YSelector* KeyToSlotC(YAudioPlugin::YEditor& window,
                                 const std::function<void(int16_t)>& press)
    {
        constexpr int16_t Tab = 2, Right = 13;
        press(Tab);
        press(Tab);
        auto* selector = dynamic_cast<YSelector*>(window.GetFocusedControl());
        if (selector == nullptr || Ascii(selector->GetName()) != "presets")
            return nullptr;
        press(Right);
        press(Right);
        return selector;
    }

    // After a state saved in slot C came back: the user walks with Left to B and A and with
    // Right back to C, finding A and B with the band at the start value and C with its own,
    // and the host hears of every switch. read gives the host's value of the band; listen
    // starts afresh on the host's calls and gives whether the host has heard since.
    static void ExpectTheWalkFromC(YKorvantaAudioEffectPlugin& shell, YSelector& selector,
                                   const std::function<void(int16_t)>& press,
                                   const std::function<double()>& read, double start, double inC,
                                   const std::function<std::function<bool()>()>& listen)
    {
        constexpr int16_t Left = 11, Right = 13;
        const struct
        {
            int16_t key;
            int32_t slot;
            double value;
        } walk[] = {{Left, 1, start}, {Left, 0, start}, {Right, 1, start}, {Right, 2, inC}};
        for (const auto& step : walk)
        {
            SCOPED_TRACE(step.slot);
            const std::function<bool()> heard = listen();
            press(step.key);
            ASSERT_EQ(shell.currentSlot, step.slot);
            EXPECT_EQ(selector.GetSelected(), step.slot);
            EXPECT_EQ(read(), step.value);
            EXPECT_TRUE(heard()) << "the host hears of the switch";
        }
    }

    // The user drags band 5's point up in the open editor (press, four moves, release); answers
    // whether the point was found. The drag is timed apart from any click before it.
    bool DragBandFiveUp(YAudioPlugin& plugin)
    {
        auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(&plugin);
        auto* effect =
            adapter != nullptr ? dynamic_cast<YEqualizerAudioEffectPlugin*>(adapter->effect) : nullptr;
        YEqualizerEditorContents* contents =
            effect != nullptr ? YEqualizerEditorContents::Of(effect->equalizer.curveControl) : nullptr;
        if (contents == nullptr)
            return false;
        const YEqualizerBandGraph& graph = contents->GetGraphs().bands;
        const YEqualizerBase::BandPoint& point = *effect->equalizer.bands[4];
        const YPoint from =
            ScreenPointOf(*contents->GetGraphEditor(),
                          YPoint{YGraphPixel::Clamp(graph.mapping.ToPixelX(point.x)),
                                 YGraphPixel::Clamp(graph.mapping.ToPixelY(point.y))});
        backend->Advance(1000);
        backend->MouseMove(from);
        backend->ButtonDown(ywin::Button::Left);
        Settle();
        for (int32_t step = 1; step <= 4; ++step)
        {
            backend->MouseMove(YPoint{from.x, from.y - 10 * step});
            Settle();
        }
        backend->ButtonUp(ywin::Button::Left);
        Settle();
        return true;
    }

    TestFolder folder;
    ScopedEnvironment env;

private:
    YPluginEditorHook* m_previousHook;
};

// One VST 2.4 adapter over the product, driven through its record.
struct Vst2Rig
{
    Vst2Rig()
    {
        adapter = new YAudioPluginVSTAdapter(&TestVstHost::Callback,
                                             std::unique_ptr<YAudioPlugin>(YCreateAudioPlugin()));
        effect = adapter->GetAEffect();
    }
    ~Vst2Rig()
    {
        if (effect != nullptr)
            Dispatch(effClose);
    }
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    // Opened, set up at 48 kHz for blocks of 256 and resumed, as hosts do.
    void SetUpAsHosts()
    {
        Dispatch(effOpen);
        Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
        Dispatch(effSetBlockSize, 0, 256);
        Dispatch(effMainsChanged, 0, 1);
    }
    YAudioPlugin& Plugin() { return adapter->GetPlugin(); }
    YAudioPlugin::YEditor* Window() { return YHostEditorWindow(Plugin()); }

    TestVstHost host;
    YAudioPluginVSTAdapter* adapter = nullptr;
    AEffect* effect = nullptr;
};

void* AsParent(uint64_t id)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(id));
}

// The middle of the control, on the screen.
YPoint CentreOnScreen(YControl& control)
{
    const YSize size = control.GetCurrentSize();
    return ScreenPointOf(control, YPoint{size.width / 2, size.height / 2});
}

TEST_F(HostEditorTest, Vst2RectanglesAreTheWindowsSizeInARecordOfEachEditor)
{
    Vst2Rig first;
    Vst2Rig second;
    EXPECT_NE(first.effect->flags & effFlagsHasEditor, 0);
    ERect* a = nullptr;
    ERect* again = nullptr;
    ERect* b = nullptr;
    ASSERT_EQ(first.Dispatch(effEditGetRect, 0, 0, &a), 1) << "before any open";
    ASSERT_NE(a, nullptr);
    ASSERT_NE(first.Window(), nullptr) << "asking for the size made the editor";
    EXPECT_TRUE(first.Plugin().editorPrepared);
    const YSize size = first.Window()->GetCurrentSize();
    EXPECT_GE(size.width, 560) << "the factory's size is the least";
    EXPECT_EQ(a->top, 0);
    EXPECT_EQ(a->left, 0);
    EXPECT_EQ(a->right, size.width);
    EXPECT_EQ(a->bottom, size.height);
    ASSERT_EQ(first.Dispatch(effEditGetRect, 0, 0, &again), 1);
    EXPECT_EQ(again, a);
    ASSERT_EQ(second.Dispatch(effEditGetRect, 0, 0, &b), 1);
    EXPECT_NE(b, a) << "each editor has its own record";

    const struct
    {
        YSize shown;
        int16_t right;
        int16_t bottom;
    } cases[] = {
        {YSize{4, 300}, 0, 300},
        {YSize{300, 4}, 300, 0},
        {YSize{5, 5}, 5, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shown.width);
        first.Window()->ApplyHostSize(c.shown);
        ASSERT_EQ(first.Dispatch(effEditGetRect, 0, 0, &a), 1);
        EXPECT_EQ(a->right, c.right);
        EXPECT_EQ(a->bottom, c.bottom);
    }
    EXPECT_EQ(second.Dispatch(effEditGetRect, 0, 0, nullptr), 0);
    // Sides beyond the record's 16 bits are held to its largest value, never wrapped.
    EXPECT_EQ(YHostEditorSide(40000, 32767), 32767);
    EXPECT_EQ(YHostEditorSide(32767, 32767), 32767);
    EXPECT_EQ(YHostEditorSide(4, 32767), 0);
}

TEST_F(HostEditorTest, Vst2OpenCloseOpenShowsTheSameWindowInTheNewHostWindow)
{
    Vst2Rig rig;
    EXPECT_EQ(rig.Dispatch(effEditOpen, 0, 0, nullptr), 0) << "no host window: nothing shown";
    EXPECT_FALSE(rig.Plugin().editorOpen);
    ASSERT_EQ(rig.Dispatch(effEditOpen, 0, 0, AsParent(HostWindowId)), 1);
    YAudioPlugin::YEditor* window = rig.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(rig.Plugin().editorOpen);
    EXPECT_TRUE(window->Flags().NativeParent());
    EXPECT_TRUE(window->IsWindowShown());
    EXPECT_EQ(rig.adapter->GetEditor().systemWindow, AsParent(HostWindowId));

    const int32_t before = static_cast<int32_t>(rig.host.Calls(audioMasterSizeWindow).size());
    EXPECT_TRUE(rig.Plugin().ChangeEditorSize(YSize{700, 650}));
    const std::vector<TestVstHost::Call> asked = rig.host.Calls(audioMasterSizeWindow);
    ASSERT_EQ(static_cast<int32_t>(asked.size()), before + 1);
    EXPECT_EQ(asked.back().index, 700);
    EXPECT_EQ(asked.back().value, 650);

    rig.Dispatch(effEditClose);
    EXPECT_FALSE(rig.Plugin().editorOpen);
    EXPECT_FALSE(window->Flags().NativeParent());
    EXPECT_FALSE(window->IsWindowShown());
    EXPECT_EQ(rig.Window(), window) << "closing keeps the window";
    EXPECT_FALSE(rig.Plugin().ChangeEditorSize(YSize{700, 650})) << "closed: nothing is asked";
    EXPECT_EQ(rig.host.Calls(audioMasterSizeWindow).size(), asked.size());

    ASSERT_EQ(rig.Dispatch(effEditOpen, 0, 0, AsParent(OtherHostWindowId)), 1);
    EXPECT_EQ(rig.Window(), window);
    EXPECT_TRUE(window->Flags().NativeParent());
    EXPECT_TRUE(rig.Plugin().editorOpen);
    rig.Dispatch(effEditIdle);
    // Closing the effect with the editor open closes the editor first.
    rig.Dispatch(effClose);
    rig.effect = nullptr;
    for (const std::string& line : TakeLog())
        EXPECT_EQ(line.find("EXCEPTION"), std::string::npos) << line;
}

// A host's threads at once on one effect: the audio thread sends MIDI and processes blocks,
// the GUI thread automates the output gain and opens, idles and closes the editor, and a third
// thread saves the state. No value the GUI sets is lost, every saved state loads whole into a
// twin that saves the same bytes again, and the audio thread neither allocates nor waits.
TEST_F(HostEditorTest, Vst2HostThreadsAutomateOpenIdleSaveAndProcessAtOnce)
{
    Vst2Rig twin;
    Vst2Rig rig;
    for (Vst2Rig* r : {&twin, &rig})
        r->SetUpAsHosts();
    constexpr VstInt32 Gain = 1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    std::atomic<bool> done{false};
    std::atomic<int32_t> blocks{0};
    int64_t allocations = 0;
    int64_t waits = 0;
    bool finite = true;
    std::thread audio(
        [&]
        {
            Signal in = Noise(256, 7), out(256), out2(256);
            float* inputs[2] = {in.data(), in.data()};
            float* outputs[2] = {out.data(), out2.data()};
            TestMidiBlock events(0x90, 60, 90);
            const VstInt32 lengths[] = {256, 1, 100, 37, 256, 64};
            for (int32_t i = 0; !done; ++i)
            {
                events.SetStatus(i % 3 == 0 ? 0x90 : i % 3 == 1 ? 0x80 : 0xB0);
                YThreadAllocationCounter allocationCounter;
                YLockWaitCounter waitCounter;
                rig.Dispatch(effProcessEvents, 0, 0, events.Get());
                rig.effect->processReplacing(rig.effect, inputs, outputs, lengths[i % 6]);
                allocations += allocationCounter.Count();
                waits += waitCounter.Count();
                finite = finite && std::all_of(out.begin(), out.end(),
                                               [](float x) { return std::isfinite(x); });
                ++blocks;
            }
        });
    int32_t saves = 0;
    std::string badSave;
    std::thread saver(
        [&]
        {
            while (!done)
            {
                void* data = nullptr;
                const VstIntPtr size = rig.Dispatch(effGetChunk, 0, 0, &data);
                if (size <= 0 || data == nullptr)
                {
                    badSave = "an empty save";
                    return;
                }
                std::vector<unsigned char> saved(static_cast<unsigned char*>(data),
                                                 static_cast<unsigned char*>(data) + size);
                if (twin.Dispatch(effSetChunk, 0, size, saved.data()) != 1)
                {
                    badSave = "the twin refused a save";
                    return;
                }
                void* again = nullptr;
                const VstIntPtr againSize = twin.Dispatch(effGetChunk, 0, 0, &again);
                if (againSize != size || again == nullptr ||
                    !std::equal(saved.begin(), saved.end(), static_cast<unsigned char*>(again)))
                {
                    badSave = "the twin saved another state";
                    return;
                }
                ++saves;
            }
        });
    // The GUI thread: this one, where the editor lives.
    int32_t lost = 0;
    int32_t opened = 0;
    for (int32_t i = 0; std::chrono::steady_clock::now() < until || blocks.load() < 10; ++i)
    {
        const float value = static_cast<float>(i % 1001) / 1000.0f;
        rig.effect->setParameter(rig.effect, Gain, value);
        if (std::fabs(rig.effect->getParameter(rig.effect, Gain) - value) > 1e-5f)
            ++lost;
        switch (i % 40)
        {
        case 0:
            opened += static_cast<int32_t>(rig.Dispatch(
                effEditOpen, 0, 0, AsParent(i % 80 == 0 ? HostWindowId : OtherHostWindowId)));
            break;
        case 30:
            rig.Dispatch(effEditClose);
            break;
        default:
            rig.Dispatch(effEditIdle);
            break;
        }
    }
    done = true;
    audio.join();
    saver.join();
    rig.Dispatch(effEditClose);
    EXPECT_EQ(lost, 0);
    EXPECT_GT(opened, 1);
    EXPECT_EQ(badSave, "");
    EXPECT_GT(saves, 1);
    EXPECT_TRUE(finite);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(waits, 0);
    for (const std::string& line : TakeLog())
        EXPECT_EQ(line.find("EXCEPTION"), std::string::npos) << line;
}

// MIDI learn as a host runs it: the user attaches a MIDI controller to the output gain, which
// opens the MIDI settings learning on it, while the host's audio thread sends controller 21 of
// channel 3 with every block, as fast as it can, and its GUI thread idles the editor. The
// controller learns that channel and number, the GUI thread keeps up (one notification of the
// pair waits at a time), the audio thread never waits for a lock, the controller then drives the
// gain (and the same number of another channel does not), and the learnt map goes with the
// host's chunk into another effect, which answers the controller alike.
TEST_F(HostEditorTest, Vst2LearnsTheControllerTheHostsAudioThreadSendsWhileTheEditorIdles)
{
    Vst2Rig twin;
    Vst2Rig rig;
    for (Vst2Rig* r : {&twin, &rig})
        r->SetUpAsHosts();
    constexpr VstInt32 Gain = 1;
    ASSERT_EQ(rig.Dispatch(effEditOpen, 0, 0, AsParent(HostWindowId)), 1);
    auto* adapter = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(&rig.Plugin());
    ASSERT_NE(adapter, nullptr);
    ASSERT_EQ(Ascii(adapter->GetParameterID(Gain)), "Gain");
    adapter->AttachControllerToParameter(adapter->GetParameterID(Gain));
    Settle();
    auto* window = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter::ControllerEditor*>(
        adapter->controllerEditor.window);
    ASSERT_NE(window, nullptr);
    const int32_t chosen = window->controllerList->current;
    ASSERT_TRUE(chosen >= 0 && chosen < YAudioEffectPluginToAudioPluginAdapter::ControllerCount);
    ASSERT_TRUE(window->controllerLearn[chosen]);
    const YAudioEffectPluginController& record = adapter->controllers[chosen];
    ASSERT_NE(std::pair(record.Channel, record.Controller), std::pair(3, 21));

    std::atomic<bool> done{false};
    std::atomic<int32_t> blocks{0};
    int64_t waits = 0;
    std::thread audio(
        [&]
        {
            Signal in = Noise(256, 3), out(256), out2(256);
            float* inputs[2] = {in.data(), in.data()};
            float* outputs[2] = {out.data(), out2.data()};
            TestMidiBlock events(0xB2, 21, 64);
            for (int32_t i = 0; !done; ++i)
            {
                events.note.midiData[2] = static_cast<char>(i % 128);
                YLockWaitCounter waitCounter;
                rig.Dispatch(effProcessEvents, 0, 0, events.Get());
                rig.effect->processReplacing(rig.effect, inputs, outputs, 256);
                waits += waitCounter.Count();
                ++blocks;
            }
        });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until &&
           (blocks.load() < 20 || std::pair(record.Channel, record.Controller) != std::pair(3, 21)))
    {
        rig.Dispatch(effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    done = true;
    audio.join();
    // One pair streamed: one notification waits for the window, however many blocks sent it.
    EXPECT_LE(adapter->controllerLearnEvent.GetQueuedCount(), 1);
    rig.Dispatch(effEditIdle);
    Settle();
    EXPECT_EQ(record.Channel, 3);
    EXPECT_EQ(record.Controller, 21);
    EXPECT_EQ(waits, 0);
    // The window as the user sees it, in the installed style.
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    window->SetStyle(&textured);
    window->UpdateDisplay();
    Settle();
    YBitmap shown;
    ShootWindow(*window, "host-midi-settings-learnt.png", shown);
    window->SetStyle(nullptr);

    // Learnt: the controller drives the gain over its range, another channel's does not. Read
    // before the GUI thread runs again, which would learn the other channel.
    struct Step
    {
        uint8_t status;
        uint8_t value;
        float gain;
    };
    const Step steps[] = {{0xB2, 127, 1.0f}, {0xB2, 0, 0.0f}, {0xB3, 127, 0.0f}};
    for (const Step& step : steps)
    {
        TestMidiBlock events(step.status, 21, step.value);
        rig.Dispatch(effProcessEvents, 0, 0, events.Get());
        EXPECT_FLOAT_EQ(rig.effect->getParameter(rig.effect, Gain), step.gain)
            << int(step.status) << " " << int(step.value);
    }

    void* data = nullptr;
    const VstIntPtr size = rig.Dispatch(effGetChunk, 0, 0, &data);
    ASSERT_GT(size, 0);
    std::vector<unsigned char> saved(static_cast<unsigned char*>(data),
                                     static_cast<unsigned char*>(data) + size);
    ASSERT_EQ(twin.Dispatch(effSetChunk, 0, size, saved.data()), 1);
    for (const Step& step : steps)
    {
        TestMidiBlock events(step.status, 21, step.value);
        twin.Dispatch(effProcessEvents, 0, 0, events.Get());
        EXPECT_FLOAT_EQ(twin.effect->getParameter(twin.effect, Gain), step.gain)
            << int(step.status) << " " << int(step.value);
    }
    rig.Dispatch(effEditClose);
    for (const std::string& line : TakeLog())
        EXPECT_EQ(line.find("EXCEPTION"), std::string::npos) << line;
}

// What a key sends the window, as text: "c65" a character, "d65" a key down, "u65" a key up.
std::string Sent(int32_t key, int32_t keyCode, bool down, uint8_t modifiers, bool& handled)
{
    std::string sent;
    handled = YSendVSTKey(key, keyCode, down, modifiers, YPoint{3, 4},
                          [&](const YControlEvent& event)
                          {
                              EXPECT_EQ(event.x, 3);
                              EXPECT_EQ(event.modifiers, modifiers);
                              const char kind = event.code == YControlEvent::Character  ? 'c'
                                                : event.code == YControlEvent::KeyPress ? 'd'
                                                                                        : 'u';
                              sent += (sent.empty() ? "" : " ") + std::string(1, kind) +
                                      std::to_string(event.key);
                              return 1;
                          });
    return sent;
}

TEST(HostEditorKeys, KeysBecomeCharactersAndKeyEventsAsTheWindowExpects)
{
    constexpr uint8_t Shift = 64;
    const struct
    {
        const char* name;
        int32_t key;
        int32_t keyCode;
        bool down;
        uint8_t modifiers;
        const char* sent;
    } cases[] = {
        {"a with Shift", 'a', 0, true, Shift, "c65 d65"},
        {"1 with Shift", '1', 0, true, Shift, "c33"},
        {"left", 0, 11, true, 0, "d37"},
        {"clear", 0, 3, true, 0, ""},
        {"space", 0, 7, true, 0, "c32"},
        {"release of a", 'a', 0, false, 0, "u65"},
        {"l with stroke", 0x142, 0, true, 0, "c322"},
        {"page down", 0, 16, false, 0, "u34"},
        {"9 with Shift", '9', 0, true, Shift, "c40"},
    };
    for (const auto& c : cases)
    {
        bool handled = false;
        EXPECT_EQ(Sent(c.key, c.keyCode, c.down, c.modifiers, handled), c.sent) << c.name;
        EXPECT_EQ(handled, std::string(c.sent) != "") << c.name;
    }
    EXPECT_FALSE(ProcessVSTKeyDown('a', 0, nullptr, true));
}

// --- VST 3

template <typename Interface> Interface* Query(Vst3::FUnknown* object, const Vst3::Uid& iid)
{
    void* found = nullptr;
    if (object->queryInterface(iid.bytes, &found) != Vst3::kResultOk)
        return nullptr;
    return static_cast<Interface*>(found);
}

// A host frame with a run loop that records what is registered with it.
class RecordingFrame : public Vst3::IPlugFrame, public Vst3::Linux::IRunLoop
{
public:
    Vst3::tresult queryInterface(const Vst3::TUID iid, void** object) override
    {
        *object = nullptr;
        if (Vst3::IRunLoop_iid.Matches(iid) && offersRunLoop)
            *object = static_cast<Vst3::Linux::IRunLoop*>(this);
        else if (Vst3::IPlugFrame_iid.Matches(iid))
            *object = static_cast<Vst3::IPlugFrame*>(this);
        if (*object == nullptr)
            return Vst3::kNoInterface;
        ++references;
        return Vst3::kResultOk;
    }
    Vst3::uint32 addRef() override { return ++references; }
    Vst3::uint32 release() override { return --references; }
    Vst3::tresult resizeView(Vst3::IPlugView* view, Vst3::ViewRect* size) override
    {
        resized.push_back(YSize{size->right - size->left, size->bottom - size->top});
        if (accept)
            view->onSize(size);
        return accept ? Vst3::kResultTrue : Vst3::kResultFalse;
    }
    Vst3::tresult registerEventHandler(Vst3::Linux::IEventHandler* handler,
                                       Vst3::Linux::FileDescriptor fd) override
    {
        eventHandler = handler;
        descriptors.push_back(fd);
        return Vst3::kResultOk;
    }
    Vst3::tresult unregisterEventHandler(Vst3::Linux::IEventHandler*) override
    {
        ++eventUnregistrations;
        return Vst3::kResultOk;
    }
    Vst3::tresult registerTimer(Vst3::Linux::ITimerHandler* handler,
                                Vst3::Linux::TimerInterval ms) override
    {
        timer = handler;
        intervals.push_back(ms);
        return Vst3::kResultOk;
    }
    Vst3::tresult unregisterTimer(Vst3::Linux::ITimerHandler*) override
    {
        ++timerUnregistrations;
        return Vst3::kResultOk;
    }

    int32_t references = 1;
    bool offersRunLoop = true;
    bool accept = true;
    std::vector<YSize> resized;
    std::vector<int> descriptors;
    std::vector<Vst3::Linux::TimerInterval> intervals;
    Vst3::Linux::IEventHandler* eventHandler = nullptr;
    Vst3::Linux::ITimerHandler* timer = nullptr;
    int32_t eventUnregistrations = 0;
    int32_t timerUnregistrations = 0;
};

// One VST 3 instance of the product: its controller and component, each with a reference.
struct Vst3Rig
{
    Vst3Rig()
    {
        processor = VST3PluginMain(nullptr);
        controller = Query<Vst3::IEditController>(processor, Vst3::IEditController_iid);
        component = Query<Vst3::IComponent>(processor, Vst3::IComponent_iid);
        processor->release();
        adapter = static_cast<YAudioPluginVST3Adapter*>(controller);
        component->initialize(&context);
    }
    ~Vst3Rig() { Release(); }
    void Release()
    {
        if (controller == nullptr)
            return;
        component->terminate();
        controller->release();
        component->release();
        controller = nullptr;
    }
    Vst3::IPlugView* View() { return controller->createView("editor"); }
    // The id of the first parameter whose title starts with the text, as a host finds it.
    std::optional<Vst3::ParamID> ParameterTitled(const std::string& start)
    {
        for (Vst3::int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst3::ParameterInfo info{};
            controller->getParameterInfo(i, info);
            std::string title;
            for (const char16_t* c = info.title; *c != 0; ++c)
                title.push_back(static_cast<char>(*c));
            if (title.rfind(start, 0) == 0)
                return info.id;
        }
        return std::nullopt;
    }

    Vst3::IAudioProcessor* processor = nullptr;
    Vst3::IEditController* controller = nullptr;
    Vst3::IComponent* component = nullptr;
    YAudioPluginVST3Adapter* adapter = nullptr;
    Vst3Test::Context context;
};

// The editor's window in the installed style for as long as the object lives.
class InstalledStyle
{
public:
    explicit InstalledStyle(YAudioPlugin::YEditor& window) : m_window(window)
    {
        loaded = LoadInstalledStyle(m_style);
        if (!loaded)
            return;
        window.SetStyle(&m_style);
        window.UpdateDisplay();
    }
    ~InstalledStyle()
    {
        if (loaded)
            m_window.SetStyle(nullptr);
    }
    InstalledStyle(const InstalledStyle&) = delete;
    InstalledStyle& operator=(const InstalledStyle&) = delete;

    bool loaded = false;

private:
    YAudioPlugin::YEditor& m_window;
    YTexturedStyle m_style;
};

// A new view of the rig's editor in the frame, attached in the host's window, and the
// editor's window; null when the view was not made, not attached or shows no window.
Vst3::IPlugView* AttachedView(Vst3Rig& rig, RecordingFrame& frame, YAudioPlugin::YEditor*& window)
{
    Vst3::IPlugView* view = rig.View();
    if (view == nullptr)
        return nullptr;
    view->setFrame(&frame);
    const bool attached = view->attached(reinterpret_cast<void*>(HostWindowId),
                                         "X11EmbedWindowID") == Vst3::kResultOk;
    window = attached ? YHostEditorWindow(*rig.adapter->GetPlugin()) : nullptr;
    if (window == nullptr)
    {
        view->removed();
        view->setFrame(nullptr);
        view->release();
        return nullptr;
    }
    return view;
}

TEST_F(HostEditorTest, Vst3ViewsAreMadeForTheEditorNameAndAnswerAsTheHostExpects)
{
    Vst3Rig rig;
    EXPECT_EQ(rig.controller->createView("Editor"), nullptr);
    EXPECT_EQ(rig.controller->createView(nullptr), nullptr);
    EXPECT_EQ(rig.controller->createView("editorx"), nullptr);
    Vst3::IPlugView* first = rig.View();
    Vst3::IPlugView* view = rig.View();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(first, view);
    EXPECT_EQ(static_cast<Vst3::IPlugView*>(rig.adapter->view), view) << "the second is kept";
    first->release();
    EXPECT_EQ(static_cast<Vst3::IPlugView*>(rig.adapter->view), view);
    EXPECT_EQ(Query<Vst3::IPlugView>(view, Vst3::IPlugView_iid), view);
    view->release();
    EXPECT_EQ(Query<Vst3::IPlugView>(view, Vst3::IPlugFrame_iid), nullptr);

    const struct
    {
        const char* type;
        Vst3::tresult answer;
    } types[] = {{"X11EmbedWindowID", Vst3::kResultTrue},
                 {"HWND", Vst3::kResultFalse},
                 {"NSView", Vst3::kResultFalse},
                 {nullptr, Vst3::kResultFalse}};
    for (const auto& t : types)
        EXPECT_EQ(view->isPlatformTypeSupported(t.type), t.answer) << (t.type ? t.type : "null");

    Vst3::ViewRect size{};
    ASSERT_EQ(view->getSize(&size), Vst3::kResultOk) << "before attached";
    YAudioPlugin::YEditor* window = YHostEditorWindow(*rig.adapter->GetPlugin());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(size.left, 0);
    EXPECT_EQ(size.right, window->GetCurrentSize().width);
    EXPECT_EQ(size.bottom, window->GetCurrentSize().height);
    const YSize minimal = window->GetStoredMinimalSize();
    EXPECT_EQ(view->canResize(), Vst3::kResultTrue);

    const struct
    {
        const char* name;
        Vst3::ViewRect asked;
        Vst3::ViewRect answered;
    } constraints[] = {
        {"smaller", {10, 20, 30, 40}, {10, 20, 10 + minimal.width, 20 + minimal.height}},
        {"larger",
         {0, 0, minimal.width + 50, minimal.height + 60},
         {0, 0, minimal.width + 50, minimal.height + 60}},
        {"turned round", {100, 100, 20, 20}, {100, 100, 100 + minimal.width, 100 + minimal.height}},
    };
    for (const auto& c : constraints)
    {
        Vst3::ViewRect rect = c.asked;
        EXPECT_EQ(view->checkSizeConstraint(&rect), Vst3::kResultOk) << c.name;
        EXPECT_EQ(rect.right, c.answered.right) << c.name;
        EXPECT_EQ(rect.bottom, c.answered.bottom) << c.name;
    }
    // A size the view takes is answered true; one it cannot take is refused.
    Vst3::ViewRect taken{0, 0, minimal.width + 171, minimal.height + 86};
    EXPECT_EQ(view->onSize(&taken), Vst3::kResultTrue);
    EXPECT_EQ(window->GetCurrentSize(), (YSize{minimal.width + 171, minimal.height + 86}));
    Vst3::ViewRect turned{100, 100, 20, 20};
    EXPECT_EQ(view->onSize(&turned), Vst3::kResultFalse);
    EXPECT_EQ(window->GetCurrentSize(), minimal) << "a turned-round size is the least one";
    EXPECT_EQ(view->onWheel(1.0f), Vst3::kResultFalse);
    EXPECT_EQ(view->onFocus(1), Vst3::kResultFalse);
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(HostWindowId), "HWND"), Vst3::kResultFalse)
        << "another platform's parent is not taken for an X window";
    EXPECT_FALSE(rig.adapter->GetPlugin()->editorOpen);
    view->release();
}

TEST_F(HostEditorTest, Vst3RunLoopPumpsOnceWhileAnyViewIsAttachedAndTheFrameGoesWithIt)
{
    Vst3Rig rig;
    RecordingFrame frame;
    Vst3::IPlugView* first = rig.View();
    Vst3::IPlugView* second = rig.View();
    for (Vst3::IPlugView* view : {first, second})
        EXPECT_EQ(view->setFrame(&frame), Vst3::kResultFalse);
    // The adapter asks through the view it made last.
    ASSERT_EQ(second->attached(reinterpret_cast<void*>(HostWindowId), "X11EmbedWindowID"),
              Vst3::kResultOk);
    EXPECT_TRUE(rig.adapter->GetPlugin()->editorOpen);
    EXPECT_EQ(frame.intervals, std::vector<Vst3::Linux::TimerInterval>{16});
    EXPECT_EQ(frame.descriptors, system->GetHostPumpDescriptors());
    EXPECT_FALSE(frame.descriptors.empty());
    ASSERT_NE(frame.timer, nullptr);
    frame.timer->onTimer();
    frame.eventHandler->onFDIsSet(frame.descriptors[0]);

    // The editor asks for a size through the frame; the host's answer is not asked back.
    YAudioPlugin& plugin = *rig.adapter->GetPlugin();
    const YSize wanted{YHostEditorWindow(plugin)->GetCurrentSize().width + 30,
                       YHostEditorWindow(plugin)->GetCurrentSize().height + 20};
    EXPECT_TRUE(plugin.ChangeEditorSize(wanted));
    EXPECT_EQ(frame.resized, std::vector<YSize>{wanted});
    EXPECT_EQ(YHostEditorWindow(plugin)->GetCurrentSize(), wanted);
    frame.accept = false;
    EXPECT_FALSE(plugin.ChangeEditorSize(YSize{wanted.width + 5, wanted.height}));
    EXPECT_EQ(YHostEditorWindow(plugin)->GetCurrentSize(), wanted);

    // The other view does not register again; the loop is left at the last removal.
    ASSERT_EQ(first->attached(reinterpret_cast<void*>(OtherHostWindowId), "X11EmbedWindowID"),
              Vst3::kResultOk);
    EXPECT_EQ(frame.intervals.size(), 1u);
    EXPECT_EQ(first->removed(), Vst3::kResultFalse);
    EXPECT_EQ(frame.timerUnregistrations, 0);
    EXPECT_EQ(second->removed(), Vst3::kResultFalse);
    EXPECT_EQ(frame.timerUnregistrations, 1);
    EXPECT_EQ(frame.eventUnregistrations, 1);
    EXPECT_FALSE(plugin.editorOpen);
    EXPECT_FALSE(plugin.ChangeEditorSize(wanted)) << "no frame once removed";
    frame.timer->onTimer(); // a late call does nothing

    // Attached again (with the frame given anew), then released while attached.
    frame.accept = true;
    second->setFrame(&frame);
    ASSERT_EQ(second->attached(reinterpret_cast<void*>(HostWindowId), "X11EmbedWindowID"),
              Vst3::kResultOk);
    EXPECT_EQ(frame.intervals.size(), 2u);
    second->setFrame(nullptr);
    EXPECT_EQ(frame.timerUnregistrations, 2) << "a frame that goes takes its run loop";
    EXPECT_FALSE(plugin.ChangeEditorSize(wanted)) << "no frame: nothing is asked";
    EXPECT_EQ(frame.resized.size(), 2u);
    first->release();
    second->release();
    EXPECT_EQ(frame.references, 1) << "every reference taken was given back";
}

// Only the host's run loop runs the editor here. A frame without one is refused before the
// editor is put anywhere, with no reference kept; an attached view given another frame goes on
// in that frame's run loop.
TEST_F(HostEditorTest, Vst3ViewNeedsTheFramesRunLoopAndFollowsTheFrameItIsGiven)
{
    Vst3Rig rig;
    Vst3::IPlugView* view = rig.View();
    YAudioPlugin& plugin = *rig.adapter->GetPlugin();
    RecordingFrame bare;
    bare.offersRunLoop = false;
    const struct
    {
        const char* what;
        Vst3::IPlugFrame* frame;
    } refused[] = {{"a frame without a run loop", &bare}, {"no frame", nullptr}};
    for (const auto& test : refused)
    {
        view->setFrame(test.frame);
        EXPECT_EQ(view->attached(reinterpret_cast<void*>(HostWindowId), "X11EmbedWindowID"),
                  Vst3::kResultFalse)
            << test.what;
        EXPECT_FALSE(plugin.editorOpen) << test.what;
        EXPECT_FALSE(plugin.ChangeEditorSize(YSize{900, 700})) << test.what;
    }
    EXPECT_TRUE(bare.resized.empty());
    EXPECT_EQ(bare.references, 1) << "nothing of the frame is held";

    RecordingFrame first;
    RecordingFrame second;
    view->setFrame(&first);
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(HostWindowId), "X11EmbedWindowID"),
              Vst3::kResultOk);
    EXPECT_TRUE(plugin.editorOpen);
    view->setFrame(&second);
    EXPECT_EQ(first.timerUnregistrations, 1);
    EXPECT_EQ(first.references, 1);
    EXPECT_EQ(second.intervals, std::vector<Vst3::Linux::TimerInterval>{16})
        << "the new frame's run loop pumps";
    ASSERT_NE(second.timer, nullptr);
    second.timer->onTimer();
    const YSize wanted{YHostEditorWindow(plugin)->GetCurrentSize().width + 10,
                       YHostEditorWindow(plugin)->GetCurrentSize().height};
    EXPECT_TRUE(plugin.ChangeEditorSize(wanted));
    EXPECT_EQ(second.resized, std::vector<YSize>{wanted});
    EXPECT_EQ(view->removed(), Vst3::kResultFalse);
    EXPECT_EQ(second.timerUnregistrations, 1);
    view->release();
    EXPECT_EQ(second.references, 1) << "every reference taken was given back";
}

TEST_F(HostEditorTest, Vst3ViewOutlivesTheHostsReferencesAndTerminateRemovesItFirst)
{
    const int32_t adaptersBefore = YLiveAdapterCount();
    Vst3Rig rig;
    RecordingFrame frame;
    Vst3::IPlugView* view = rig.View();
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(HostWindowId), "X11EmbedWindowID"),
              Vst3::kResultOk);
    YAudioPlugin* plugin = rig.adapter->GetPlugin();
    rig.component->terminate();
    EXPECT_FALSE(plugin->editorOpen) << "terminate took the editor out of the host's window";
    EXPECT_EQ(frame.timerUnregistrations, 1);
    rig.Release();
    EXPECT_EQ(YLiveAdapterCount(), adaptersBefore + 1) << "the view keeps the adapter";
    Vst3::ViewRect size{};
    EXPECT_EQ(view->getSize(&size), Vst3::kResultOk);
    view->release();
    EXPECT_EQ(YLiveAdapterCount(), adaptersBefore);
}

} // namespace

namespace
{
// A host that hands the editor its keys instead of leaving them to the window system: Tab
// moves the focus as it would from the keyboard, and only a key the editor used answers 1, so
// that the host keeps the others for its own shortcuts.
TEST_F(HostEditorTest, Vst2HostKeysReachTheFocusAndOnlyUsedOnesAnswerOne)
{
    Vst2Rig rig;
    ASSERT_EQ(rig.Dispatch(effEditOpen, 0, 0, AsParent(HostWindowId)), 1);
    YAudioPlugin::YEditor* window = rig.Window();
    ASSERT_NE(window, nullptr);
    Settle();
    const auto focused = [&]
    {
        const YControl* control = window->GetFocusedControl();
        return control == nullptr ? std::string("none") : Ascii(control->GetName());
    };
    // Down and up, as the host sends them: the two answers and the focus after.
    const auto press = [&](int32_t character, int32_t keyCode)
    {
        const VstIntPtr down = rig.Dispatch(effEditKeyDown, character, keyCode);
        const VstIntPtr up = rig.Dispatch(effEditKeyUp, character, keyCode);
        Settle();
        return std::to_string(down) + std::to_string(up) + " " + focused();
    };
    EXPECT_EQ(focused(), "mode");
    EXPECT_EQ(press(0, 2), "11 Graph") << "Tab";
    EXPECT_EQ(press(0, 2), "11 presets") << "Tab";
    const struct
    {
        const char* name;
        int32_t character;
        int32_t keyCode;
    } unused[] = {{"q", 'q', 0}, {"clear", 0, 3}, {"Backspace", 0, 1}, {"Return", 0, 4}};
    for (const auto& key : unused)
        EXPECT_EQ(press(key.character, key.keyCode), "00 presets") << key.name;
    EXPECT_EQ(press(0, 2), "11 Graph") << "Tab";
    auto* graph = dynamic_cast<YGraphEditor*>(window->GetFocusedControl());
    ASSERT_NE(graph, nullptr);
    // A digit zooms the focused plot: 0.75 to the power of one less than the digit, about
    // its middle. Its key release is nothing the plot uses.
    ASSERT_EQ(graph->GetVisibleWindow()[1] - graph->GetVisibleWindow()[0], 1.0);
    EXPECT_EQ(press('3', 0), "10 Graph");
    const double* shownWindow = graph->GetVisibleWindow();
    for (int32_t side = 0; side < 4; ++side)
        EXPECT_NEAR(shownWindow[side], side % 2 == 0 ? 0.21875 : 0.78125, 1e-12) << side;
    // Left, a key without a character, scrolls it back along the frequencies.
    EXPECT_EQ(press(0, 11), "11 Graph");
    EXPECT_LT(shownWindow[0], 0.21875);
    EXPECT_NEAR(shownWindow[1] - shownWindow[0], 0.5625, 1e-12);

    // Inside the host's window Escape is the host's: the editor neither closes on it nor
    // takes it.
    EXPECT_EQ(press(0, 6), "00 Graph");
    EXPECT_TRUE(window->IsWindowShown());
    EXPECT_TRUE(rig.Plugin().editorOpen);

    // The editor in the installed style, as a person sees where the focus went.
    ShootInTheInstalledStyle(*window, "vst2-host-keys-focus.png");
    rig.Dispatch(effEditClose);
    for (const std::string& line : TakeLog())
        EXPECT_EQ(line.find("EXCEPTION"), std::string::npos) << line;
}

// The user moves the control bar's slot selector with keys through the host; the host
// automates a band in slot C and saves its chunk. Later, with the user back in A and the band
// moved there, the host loads the chunk into the open editor: C is live and shown again, the
// host reads the band C had, and the slots the user then walks to are as the chunk held them.
TEST_F(HostEditorTest, Vst2ChunkSavedAfterSlotChangesComesBackIntoTheOpenEditor)
{
    Vst2Rig rig;
    ASSERT_EQ(rig.Dispatch(effEditOpen, 0, 0, AsParent(HostWindowId)), 1);
    YAudioPlugin::YEditor* window = rig.Window();
    ASSERT_NE(window, nullptr);
    Settle();
    auto& shell = dynamic_cast<YKorvantaAudioEffectPlugin&>(rig.Plugin());
    const int32_t gain = shell.FindParameterByID(YString("Equalizer band 5 - Gain 5"));
    ASSERT_GE(gain, 0);
    const auto press = [&](int16_t keyCode)
    {
        rig.Dispatch(effEditKeyDown, 0, keyCode);
        rig.Dispatch(effEditKeyUp, 0, keyCode);
        Settle();
    };
    YSelector* selector = KeyToSlotC(*window, press);
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(shell.currentSlot, 2);
    const float start = rig.effect->getParameter(rig.effect, gain);
    rig.effect->setParameter(rig.effect, gain, 0.7f);
    const float inC = rig.effect->getParameter(rig.effect, gain);
    ASSERT_NE(inC, start);
    void* data = nullptr;
    const VstIntPtr size = rig.Dispatch(effGetChunk, 0, 0, &data);
    ASSERT_GT(size, 0);
    std::vector<unsigned char> chunk(static_cast<unsigned char*>(data),
                                     static_cast<unsigned char*>(data) + size);

    constexpr int16_t Left = 11;
    press(Left);
    press(Left);
    ASSERT_EQ(shell.currentSlot, 0);
    rig.effect->setParameter(rig.effect, gain, 0.3f);
    ASSERT_EQ(rig.Dispatch(effSetChunk, 0, size, chunk.data()), 1);
    backend->Advance(200);
    Settle();
    EXPECT_EQ(shell.currentSlot, 2);
    EXPECT_EQ(selector->GetSelected(), 2) << "the selector shows C again";
    EXPECT_EQ(rig.effect->getParameter(rig.effect, gain), inC);

    // A as the chunk held it: the move made there after the save is gone.
    ExpectTheWalkFromC(shell, *selector, press, [&] { return rig.effect->getParameter(rig.effect, gain); },
                       start, inC,
                       [&]
                       {
                           rig.host.Forget();
                           return [&]
                           {
                               bool told = false;
                               for (const TestVstHost::Call& call :
                                    rig.host.Calls(audioMasterAutomate))
                                   if (call.index == gain)
                                       told = call.opt ==
                                              rig.effect->getParameter(rig.effect, gain);
                               return told;
                           };
                       });

    ShootInTheInstalledStyle(*window, "vst2-chunk-restored-slot-c.png");
    rig.Dispatch(effEditClose);
}

// The same through a VST 3 host: the view attached in the host's window takes the host's keys,
// the host edits a band in slot C and keeps the component's state; loaded back while the user
// is in A, it brings C back live and shown, and each slot as the state held it. The host is
// told of every slot switch to read the parameters again.
TEST_F(HostEditorTest, Vst3StateSavedAfterSlotChangesComesBackIntoTheOpenEditor)
{
    Vst3Rig rig;
    Vst3Test::RecordingHandler handler;
    rig.controller->setComponentHandler(&handler);
    RecordingFrame frame;
    YAudioPlugin::YEditor* window = nullptr;
    Vst3::IPlugView* view = AttachedView(rig, frame, window);
    ASSERT_NE(view, nullptr);
    Settle();
    auto& shell = dynamic_cast<YKorvantaAudioEffectPlugin&>(*rig.adapter->GetPlugin());
    const std::optional<Vst3::ParamID> gain = rig.ParameterTitled("Equalizer band 5 - Gain");
    ASSERT_TRUE(gain);
    const auto press = [&](int16_t keyCode)
    {
        view->onKeyDown(0, keyCode, 0);
        view->onKeyUp(0, keyCode, 0);
        Settle();
    };
    YSelector* selector = KeyToSlotC(*window, press);
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(shell.currentSlot, 2);
    // The host's edits reach the plug-in in a processing block, as a VST 3 host sends them.
    Vst3::ProcessSetup setup{0, Vst3::kSample32, 512, 44100};
    ASSERT_EQ(rig.processor->setupProcessing(setup), Vst3::kResultOk);
    ASSERT_EQ(rig.component->setActive(1), Vst3::kResultOk);
    const auto edit = [&](double value)
    {
        Vst3Test::Block block(64);
        block.changes.Add(*gain, {{0, value}});
        ASSERT_EQ(rig.processor->process(block.data), Vst3::kResultOk);
        rig.controller->setParamNormalized(*gain, value);
    };
    const double start = rig.controller->getParamNormalized(*gain);
    edit(0.7);
    const double inC = rig.controller->getParamNormalized(*gain);
    ASSERT_NE(inC, start);
    Vst3Test::MemoryStream saved;
    ASSERT_EQ(rig.component->getState(&saved), Vst3::kResultOk);

    constexpr int16_t Left = 11;
    press(Left);
    press(Left);
    ASSERT_EQ(shell.currentSlot, 0);
    edit(0.3);
    ASSERT_NE(rig.controller->getParamNormalized(*gain), start);
    Vst3Test::MemoryStream load(saved.bytes);
    ASSERT_EQ(rig.component->setState(&load), Vst3::kResultOk);
    frame.timer->onTimer();
    backend->Advance(200);
    Settle();
    EXPECT_EQ(shell.currentSlot, 2);
    EXPECT_EQ(selector->GetSelected(), 2) << "the selector shows C again";
    EXPECT_EQ(rig.controller->getParamNormalized(*gain), inC);

    ExpectTheWalkFromC(shell, *selector, press,
                       [&] { return rig.controller->getParamNormalized(*gain); }, start, inC,
                       [&]
                       {
                           const size_t before = handler.Calls().size();
                           return [&handler, before] { return handler.Calls().size() > before; };
                       });
    // A host that processes blocks on after the load.
    for (int32_t i = 0; i < 4; ++i)
    {
        Vst3Test::Block block(512);
        ASSERT_EQ(rig.processor->process(block.data), Vst3::kResultOk);
    }
    frame.timer->onTimer();
    backend->Advance(200);
    Settle();
    ShootInTheInstalledStyle(*window, "vst3-state-restored-slot-c.png");
    view->removed();
    view->setFrame(nullptr);
    view->release();
    rig.component->setActive(0);
    rig.controller->setComponentHandler(nullptr);
}

// A host that stops processing when its transport stops sends no block after the last edit:
// the curve shows that edit at once, as it shows it once more blocks have run, while on the
// audio path the edit ramps through its block. Painting the curve leaves the audio as it is:
// an instance without an editor gives the same samples.
TEST_F(HostEditorTest, Vst3CurveShowsAHostEditWithNoBlockAfterIt)
{
    struct Shots
    {
        YBitmap before, edited, settled;
    };
    // A host's blocks of noise, each processed on an audio thread of its own (this one is the
    // editor's); the edit comes in the fifth, and the latency of the linear-phase frames is
    // outlasted. look is called before the edit, after it and at the end; the output's
    // channels come back one after the other.
    const auto play = [](Vst3Rig& rig, const std::function<void(YBitmap*)>& look, Shots& shots)
    {
        const std::optional<Vst3::ParamID> gain = rig.ParameterTitled("Equalizer band 5 - Gain");
        EXPECT_TRUE(gain);
        Vst3::ProcessSetup setup{0, Vst3::kSample32, 512, 44100};
        EXPECT_EQ(rig.processor->setupProcessing(setup), Vst3::kResultOk);
        EXPECT_EQ(rig.component->setActive(1), Vst3::kResultOk);
        std::vector<float> output;
        uint32_t seed = 7;
        const auto process = [&](std::optional<double> edit)
        {
            Vst3Test::Block block(512);
            for (std::vector<float>& channel : block.inputData)
            {
                for (float& x : channel)
                {
                    seed = seed * 1664525u + 1013904223u;
                    x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
                }
            }
            if (edit && gain)
                block.changes.Add(*gain, {{0, *edit}});
            Vst3::tresult result = Vst3::kResultFalse;
            std::thread([&] { result = rig.processor->process(block.data); }).join();
            EXPECT_EQ(result, Vst3::kResultOk);
            for (const std::vector<float>& channel : block.outputData)
                output.insert(output.end(), channel.begin(), channel.end());
        };
        for (int32_t i = 0; i < 4; ++i)
            process(std::nullopt);
        look(&shots.before);
        process(0.85);
        look(&shots.edited);
        for (int32_t i = 0; i < 72; ++i)
            process(std::nullopt);
        look(&shots.settled);
        rig.component->setActive(0);
        return output;
    };

    Vst3Rig rig;
    RecordingFrame frame;
    YAudioPlugin::YEditor* window = nullptr;
    Vst3::IPlugView* view = AttachedView(rig, frame, window);
    ASSERT_NE(view, nullptr);
    Settle();
    Shots shots;
    const auto look = [&](YBitmap* shot)
    {
        frame.timer->onTimer();
        backend->Advance(200);
        Settle();
        ShootInTheInstalledStyle(*window,
                                 shot == &shots.edited ? "vst3-host-edit-curve-at-once.png"
                                                       : nullptr,
                                 shot);
    };
    const std::vector<float> shown = play(rig, look, shots);
    EXPECT_GT(DifferingPixels(shots.before, shots.edited), 0) << "the edit moved the curve";
    EXPECT_EQ(DifferingPixels(shots.edited, shots.settled), 0)
        << "the curve right after the edit's block is the one the blocks after it settle on";
    view->removed();
    view->setFrame(nullptr);
    view->release();

    Vst3Rig alone;
    Shots unused;
    const std::vector<float> unshown = play(alone, [](YBitmap*) {}, unused);
    ASSERT_EQ(shown.size(), unshown.size());
    EXPECT_TRUE(shown == unshown) << "the editor's curve left the audio as it was";
    EXPECT_GT(*std::max_element(shown.begin(), shown.end()), 0.1f) << "the audio got through";
}


// The host takes the view out of its window while the editor's help is up and attaches it
// again: the help comes back with the editor, and its OK still ends it. A help whose loop
// outlives its OK fails the test and is ended by it.
TEST_F(HostEditorTest, Vst3HelpUpWhileTheHostRemovesAndAttachesTheViewStillEndsWithOk)
{
    Vst3Rig rig;
    RecordingFrame frame;
    YAudioPlugin::YEditor* window = nullptr;
    Vst3::IPlugView* view = AttachedView(rig, frame, window);
    ASSERT_NE(view, nullptr);
    const InstalledStyle style(*window);
    ASSERT_TRUE(style.loaded);
    Settle();
    YButton* help = FindButtonNamed(*window, "Help");
    ASSERT_NE(help, nullptr);
    struct
    {
        bool shown = false, hidden = false, back = false;
    } seen;
    // From the posted calls, once the help is in front.
    std::function<void(int32_t)> user = [&](int32_t tries)
    {
        auto* shown = dynamic_cast<YViewerWindow*>(system->GetForegroundControl());
        if (shown == nullptr)
        {
            if (tries > 0)
                Later([&user, tries] { user(tries - 1); });
            return;
        }
        seen.shown = true;
        view->removed();
        Settle();
        seen.hidden = !shown->IsVisible();
        view->setFrame(&frame);
        view->attached(reinterpret_cast<void*>(HostWindowId), "X11EmbedWindowID");
        Settle();
        seen.back = shown->IsVisible();
        YBitmap picture;
        ImageToBitmap(backend->Screenshot(system->GetWindowHandle(shown)), picture);
        WriteArtefact(picture, "vst3-help-back-after-the-view-was-attached-again.png");
        backend->Advance(1000);
        backend->MouseMove(CentreOnScreen(*shown->GetButtonRow().okButton));
        const YLivenessToken alive = shown->GetLivenessToken();
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
        Settle();
        // A help that ended has gone with its showing.
        if (alive.IsAlive())
            EndLoopLeftRunning(*shown);
    };
    Later([&user] { user(200); });
    backend->Advance(1000);
    backend->MouseMove(CentreOnScreen(*help));
    backend->ButtonDown(ywin::Button::Left);
    backend->ButtonUp(ywin::Button::Left);
    SettleAndDispatch();
    EXPECT_TRUE(seen.shown) << "the caption's help button brought no help";
    EXPECT_TRUE(seen.hidden);
    EXPECT_TRUE(seen.back);
    EXPECT_EQ(dynamic_cast<YViewerWindow*>(system->GetForegroundControl()), nullptr);
    view->removed();
    view->setFrame(nullptr);
    view->release();
}

// --- Modal windows inside a host's loop

YProgressWindow* ShownProgressOver(YControl& window)
{
    for (YWindow* owned : window.GetOwnedWindows())
    {
        auto* progress = dynamic_cast<YProgressWindow*>(owned);
        if (progress != nullptr && progress->IsWindowShown())
            return progress;
    }
    return nullptr;
}

// A host's own loop around the editor: each turn is one host call (effEditIdle, or the VST 3 run
// loop's timer and descriptor) and one tick of the host's own timer. A modal window that ran a
// nested loop inside the call would hold the test for ever: a call held past HeldBound is
// released from a thread of the loop's own (release closes the modal windows over the editor and
// lets the test's server answer), so that the fault fails the test instead.
class HostLoop
{
public:
    static constexpr std::chrono::seconds HeldBound{10};

    HostLoop(std::function<void()> call, std::function<void()> release) : m_call(std::move(call))
    {
        m_watch = std::thread(
            [this, release = std::move(release)]
            {
                while (!m_stop)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    const int64_t since = m_callStart.load();
                    if (since != 0 && Now() - since > HeldBound.count() * 1000)
                    {
                        m_released = true;
                        m_callStart = Now();
                        release();
                    }
                }
            });
    }
    ~HostLoop()
    {
        m_stop = true;
        m_watch.join();
    }
    HostLoop(const HostLoop&) = delete;
    HostLoop& operator=(const HostLoop&) = delete;

    void Turn()
    {
        Watched(m_call);
        ++ticks;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A call into the plug-in the host makes, watched as the loop's own.
    void Watched(const std::function<void()>& call)
    {
        const auto start = std::chrono::steady_clock::now();
        m_callStart = Now();
        call();
        m_callStart = 0;
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
    }
    // Turns until the condition holds after a turn; false after about twenty seconds of turns.
    bool Until(const std::function<bool()>& done)
    {
        for (int i = 0; i < 8000; ++i)
        {
            Turn();
            if (done())
                return true;
        }
        return false;
    }
    // A call was held and had to be released.
    bool Released() const { return m_released; }

    int32_t ticks = 0;
    std::chrono::steady_clock::duration longest{};

private:
    static int64_t Now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    std::function<void()> m_call;
    std::atomic<int64_t> m_callStart{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_released{false};
    std::thread m_watch;
};

// The installed style on the editor's window, which shows its caption buttons, while this
// lives. Made after the rig and gone before it: the main menu, which took the style, goes first
// (the fonts go with the plug-in's module).
class InstalledStyleOn
{
public:
    InstalledStyleOn(YKorvantaAudioEffectPlugin& shell, YControl& window)
        : m_shell(shell), m_window(window), m_alive(window.GetLivenessToken())
    {
        EXPECT_TRUE(LoadInstalledStyle(m_textured));
        window.SetStyle(&m_textured);
        window.UpdateDisplay();
    }
    ~InstalledStyleOn()
    {
        YDeleteShellSlot(m_shell.mainMenu);
        if (m_alive.IsAlive())
            m_window.SetStyle(nullptr);
    }
    InstalledStyleOn(const InstalledStyleOn&) = delete;
    InstalledStyleOn& operator=(const InstalledStyleOn&) = delete;

private:
    YTexturedStyle m_textured;
    YKorvantaAudioEffectPlugin& m_shell;
    YControl& m_window;
    YLivenessToken m_alive;
};

class HostModalTest : public HostEditorTest
{
public:

    // What the loop's release does on the GUI thread: the deepest modal window over the editor
    // is cancelled, which ends a nested loop that runs it.
    std::function<void()> CancelModalsOver(std::function<YControl*()> editor)
    {
        return [this, editor]
        {
            Later(
                [editor]
                {
                    // The deepest first; one still held is closed by the next release.
                    if (YWindow* modal = FindShownModal(editor()))
                        modal->Close(2);
                });
            system->SendForceExecuteEvents();
        };
    }
    // A user's click in the control, handled by the host's next call.
    void ClickIn(YControl& control)
    {
        backend->Advance(1000);
        backend->MouseMove(CentreOnScreen(control));
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
    }
    // The caption's Settings button clicked, and in the main menu it opens the entry's row.
    void ChooseFromMainMenu(HostLoop& loop, YKorvantaAudioEffectPlugin& shell,
                            YAudioPlugin::YEditor& window, int64_t tag)
    {
        YCaptionButton* settings = nullptr;
        for (YCaptionButton* button : window.GetCaptionButtons())
            if (Ascii(button->name) == "settings")
                settings = button;
        ASSERT_NE(settings, nullptr);
        YButton* shown = FindShownCaptionButton(&window, settings);
        ASSERT_NE(shown, nullptr);
        ClickIn(*shown);
        YMenu* menu = nullptr;
        ASSERT_TRUE(loop.Until(
            [&]
            {
                menu = dynamic_cast<YMenu*>(shell.mainMenu);
                return menu != nullptr && menu->GetMenuWindow()->IsWindowShown();
            }));
        for (int32_t i = 0; i < menu->GetCount(); ++i)
        {
            if (menu->GetItem(i)->tag != tag)
                continue;
            const YRectangle r = menu->GetItemRect(i);
            backend->Advance(1000);
            backend->MouseMove(ScreenPointOf(*menu, YPoint{(r.left + r.right) / 2,
                                                           (r.top + r.bottom) / 2}));
            backend->ButtonDown(ywin::Button::Left);
            backend->ButtonUp(ywin::Button::Left);
            return;
        }
        ADD_FAILURE() << "no entry tagged " << tag;
    }
    // The message box shown over the editor whose text starts so, or null.
    static YMessageDialogWindow* BoxSaying(YControl* window, const std::string& start)
    {
        auto* box = dynamic_cast<YMessageDialogWindow*>(FindShownModal(window));
        if (box == nullptr || box->GetButton(0)->GetCurrentSize().width < 2)
            return nullptr;
        const YString text = box->GetInfoStatic()->GetContent()->text;
        return Ascii(text).rfind(start, 0) == 0 ? box : nullptr;
    }
};

// Through either entry, the host's loop turns on while a question the user asked for stands
// over the editor: the call that carried the click returned, the host's own timer keeps
// firing, and the answer, once given, delivers its result (here the default size reset and
// its confirmation).
TEST_F(HostModalTest, AQuestionLeavesTheHostsLoopTurningAndItsAnswerActsThroughBothEntries)
{
    for (const bool vst3 : {false, true})
    {
        SCOPED_TRACE(vst3 ? "VST 3" : "VST 2.4");
        std::optional<Vst2Rig> rig2;
        std::optional<Vst3Rig> rig3;
        RecordingFrame frame;
        Vst3::IPlugView* view = nullptr;
        YAudioPlugin::YEditor* window = nullptr;
        YAudioPlugin* plugin = nullptr;
        std::function<void()> call;
        if (vst3)
        {
            rig3.emplace();
            view = AttachedView(*rig3, frame, window);
            ASSERT_NE(view, nullptr);
            plugin = rig3->adapter->GetPlugin();
            call = [&frame]
            {
                frame.timer->onTimer();
                frame.eventHandler->onFDIsSet(frame.descriptors[0]);
            };
        }
        else
        {
            rig2.emplace();
            ASSERT_EQ(rig2->Dispatch(effEditOpen, 0, 0, AsParent(HostWindowId)), 1);
            window = rig2->Window();
            plugin = &rig2->Plugin();
            call = [&rig2] { rig2->Dispatch(effEditIdle); };
        }
        auto* shell = dynamic_cast<YKorvantaAudioEffectPlugin*>(plugin);
        ASSERT_NE(shell, nullptr);
        ASSERT_NE(window, nullptr);
        const InstalledStyleOn styled(*shell, *window);
        YConfiguration(*shell).SetDefaultSize(YEditorSize{600, 400});
        HostLoop loop(call, CancelModalsOver([window] { return window; }));
        ChooseFromMainMenu(loop, *shell, *window, YKorvantaShellEditor::ResetSizeAndStyleTag);
        const std::string question = "Are you sure you want to reset";
        ASSERT_TRUE(loop.Until([&] { return BoxSaying(window, question) != nullptr; }))
            << "the host's call returned while the question shows";
        const int32_t ticks = loop.ticks;
        for (int i = 0; i < 20; ++i)
            loop.Turn();
        EXPECT_EQ(loop.ticks, ticks + 20) << "the host's timer keeps firing";
        YMessageDialogWindow* box = BoxSaying(window, question);
        ASSERT_NE(box, nullptr) << "the question waits for the user";
        EXPECT_EQ(YConfiguration(*shell).GetDefaultSize().width, 600);
        ClickIn(*box->GetButton(0)); // Yes
        const std::string done = "Default editor size and style has successfuly been reverted";
        ASSERT_TRUE(loop.Until([&] { return BoxSaying(window, done) != nullptr; }));
        EXPECT_EQ(YConfiguration(*shell).GetDefaultSize().width, 0) << "Yes reset the size";
        ClickIn(*BoxSaying(window, done)->GetButton(0));
        EXPECT_TRUE(loop.Until([&] { return FindShownModal(window) == nullptr; }));
        EXPECT_TRUE(window->Flags().Enabled());
        EXPECT_FALSE(loop.Released()) << "no host call was held";
        if (view != nullptr)
        {
            view->removed();
            view->setFrame(nullptr);
            view->release();
        }
    }
}

// "Check for updates" against a server on 127.0.0.1 that takes the request and never answers:
// the idle calls return at once while a waiting window with Cancel shows, a confirmed Cancel
// ends the wait with nothing told, and closing the editor while the request waits returns
// within a short bound; the editor opens again as usual.
TEST_F(HostModalTest, Vst2UpdateCheckAgainstASilentServerLeavesTheIdleCallsPromptAndEnds)
{
    std::atomic<bool> answer{false};
    const auto holding = [&answer]
    {
        // Held until the test lets go, at most half a minute.
        for (int i = 0; i < 3000 && !answer; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    const std::string upToDate = "HTTP/1.0 200 OK\r\n\r\nOK\n7.10\n";
    // One server for each check: a server holds one request at a time.
    LoopbackServer first({{LoopbackServer::Reply, upToDate, holding}});
    LoopbackServer second({{LoopbackServer::Reply, upToDate, holding}});
    const auto serve = [](const LoopbackServer& server)
    {
        YXMLItem tree;
        YConfiguration::LoadPluginConfiguration(tree);
        tree.SetAttribute(YString("WebServer"),
                          YString::FromAnsi(("127.0.0.1:" + std::to_string(server.Port())).c_str()));
        YConfiguration::SavePluginConfiguration(tree);
    };
    serve(first);
    Vst2Rig rig;
    ASSERT_EQ(rig.Dispatch(effEditOpen, 0, 0, AsParent(HostWindowId)), 1);
    auto* shell = dynamic_cast<YKorvantaAudioEffectPlugin*>(&rig.Plugin());
    ASSERT_NE(shell, nullptr);
    const InstalledStyleOn styled(*shell, *rig.Window());
    HostLoop loop([&rig] { rig.Dispatch(effEditIdle); },
                  [&, cancel = CancelModalsOver([&rig] { return rig.Window(); })]
                  {
                      answer = true;
                      cancel();
                  });

    // Cancel.
    ChooseFromMainMenu(loop, *shell, *rig.Window(), YKorvantaShellEditor::UpdateCheckTag);
    ASSERT_TRUE(loop.Until([&] { return ShownProgressOver(*rig.Window()) != nullptr; }))
        << "the idle call returned while the request waits";
    ASSERT_TRUE(loop.Until([&] { return first.Requests().size() == 1; }))
        << "the request went out";
    EXPECT_FALSE(rig.Window()->Flags().Enabled()) << "the editor takes no input meanwhile";
    for (int i = 0; i < 20; ++i)
        loop.Turn();
    YProgressWindow* waiting = ShownProgressOver(*rig.Window());
    ASSERT_NE(waiting, nullptr);
    ASSERT_NE(waiting->GetCancelButton(), nullptr);
    ClickIn(*waiting->GetCancelButton());
    const std::string sure = "Are you sure you want to cancel";
    ASSERT_TRUE(loop.Until([&] { return BoxSaying(waiting, sure) != nullptr; }));
    ClickIn(*BoxSaying(waiting, sure)->GetButton(0)); // Yes
    ASSERT_TRUE(loop.Until([&] { return ShownProgressOver(*rig.Window()) == nullptr; }))
        << "the cancel ended the wait";
    for (int i = 0; i < 50; ++i)
        loop.Turn();
    EXPECT_EQ(FindShownModal(rig.Window()), nullptr) << "a cancelled check tells nothing";
    EXPECT_TRUE(rig.Window()->Flags().Enabled());

    // The host closes the editor while the request waits.
    serve(second);
    ChooseFromMainMenu(loop, *shell, *rig.Window(), YKorvantaShellEditor::UpdateCheckTag);
    ASSERT_TRUE(loop.Until([&] { return second.Requests().size() == 1; }));
    EXPECT_NE(ShownProgressOver(*rig.Window()), nullptr);
    const auto closing = std::chrono::steady_clock::now();
    rig.Dispatch(effEditClose);
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(10))
        << "closing waits a short bound at most";
    EXPECT_FALSE(rig.Plugin().editorOpen);
    EXPECT_LT(loop.longest, std::chrono::seconds(5)) << "every idle call returned promptly";
    EXPECT_FALSE(loop.Released()) << "no host call was held";
    answer = true;
    ASSERT_EQ(rig.Dispatch(effEditOpen, 0, 0, AsParent(HostWindowId)), 1);
    for (int i = 0; i < 20; ++i)
        loop.Turn();
    EXPECT_TRUE(rig.Window()->Flags().Enabled());
    EXPECT_EQ(ShownProgressOver(*rig.Window()), nullptr);
    const YWindow* left = FindShownModal(rig.Window());
    EXPECT_EQ(left, nullptr) << Ascii(left != nullptr ? left->GetCaption() : YString());
}

// The host closes the editor, or destroys the plug-in, while the main menu, a question or the
// gain measurement's progress window is open. Closed, nothing of them shows; the menu and the
// measurement end with the editor (the measurement unreported: its user cancelled nothing), and
// a question comes back with it (as a view a host removes and attaches again keeps its dialog)
// and still ends as its user says, the editor taking input again. Destroyed, they go with the
// plug-in, cleanly.
TEST_F(HostModalTest, Vst2ClosingOrDestroyingWithAMenuOrDialogOpenEndsThemCleanly)
{
    using Shows = std::function<bool(YKorvantaAudioEffectPlugin&, YAudioPlugin::YEditor&)>;
    const Shows question = [](YKorvantaAudioEffectPlugin&, YAudioPlugin::YEditor& window)
    { return dynamic_cast<YMessageDialogWindow*>(FindShownModal(&window)) != nullptr; };
    const struct
    {
        const char* name;
        std::function<void(HostModalTest&, YKorvantaAudioEffectPlugin&, YAudioPlugin::YEditor&)>
            open;
        Shows shows;
        // What the user does once it came back; none for what ends with the editor.
        std::function<void(HostModalTest&, YAudioPlugin::YEditor&)> end;
    } cases[] = {
        {"the main menu",
         [](HostModalTest&, YKorvantaAudioEffectPlugin& shell, YAudioPlugin::YEditor&)
         { YShellEditorFrame::Of(shell)->GetCompanion().ShowMainMenu(); },
         [](YKorvantaAudioEffectPlugin& shell, YAudioPlugin::YEditor&)
         {
             auto* menu = dynamic_cast<YMenu*>(shell.mainMenu);
             return menu != nullptr && menu->GetMenuWindow()->IsWindowShown();
         },
         nullptr},
        {"a question",
         [](HostModalTest&, YKorvantaAudioEffectPlugin& shell, YAudioPlugin::YEditor&)
         {
             YShellEditorFrame::Of(shell)->GetCompanion().RunMainMenuCommand(
                 YKorvantaShellEditor::ResetSizeAndStyleTag);
         },
         question,
         // Enter answers the question's default, No.
         [](HostModalTest& test, YAudioPlugin::YEditor&)
         {
             test.backend->KeyDown(ywin::VK_RETURN);
             test.backend->KeyUp(ywin::VK_RETURN);
         }},
        {"the measurement's progress window",
         [](HostModalTest&, YKorvantaAudioEffectPlugin& shell, YAudioPlugin::YEditor&)
         { YShellEditorFrame::Of(shell)->ComputeOptimalOutputGain(); },
         [](YKorvantaAudioEffectPlugin&, YAudioPlugin::YEditor& window)
         { return ShownProgressOver(window) != nullptr; },
         nullptr},
    };
    for (const auto& c : cases)
    {
        for (const bool destroy : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (destroy ? ", plug-in destroyed" : ", editor closed"));
            std::optional<Vst2Rig> rig(std::in_place);
            ASSERT_EQ(rig->Dispatch(effEditOpen, 0, 0, AsParent(HostWindowId)), 1);
            auto* shell = dynamic_cast<YKorvantaAudioEffectPlugin*>(&rig->Plugin());
            ASSERT_NE(shell, nullptr);
            HostLoop loop([&] { rig->Dispatch(effEditIdle); },
                          CancelModalsOver([&rig] { return rig->Window(); }));
            loop.Watched([&] { c.open(*this, *shell, *rig->Window()); });
            ASSERT_TRUE(loop.Until([&] { return c.shows(*shell, *rig->Window()); }));
            if (destroy)
            {
                rig.reset();
                SettleAndDispatch();
                EXPECT_EQ(system->GetForegroundControl(), nullptr) << "nothing is left shown";
                continue;
            }
            rig->Dispatch(effEditClose);
            SettleAndDispatch();
            EXPECT_FALSE(c.shows(*shell, *rig->Window())) << "nothing shows while closed";
            ASSERT_EQ(rig->Dispatch(effEditOpen, 0, 0, AsParent(HostWindowId)), 1);
            for (int i = 0; i < 20; ++i)
                loop.Turn();
            EXPECT_EQ(c.shows(*shell, *rig->Window()), c.end != nullptr)
                << (c.end != nullptr ? "the dialog is back" : "it ended with the editor");
            if (c.end != nullptr)
            {
                c.end(*this, *rig->Window());
                EXPECT_TRUE(loop.Until([&] { return !c.shows(*shell, *rig->Window()); }));
            }
            EXPECT_TRUE(rig->Window()->Flags().Enabled()) << "the editor takes input again";
            EXPECT_EQ(FindShownModal(rig->Window()), nullptr);
            EXPECT_FALSE(loop.Released()) << "no host call was held";
            rig->Dispatch(effEditClose);
        }
    }
    for (const std::string& line : TakeLog())
        EXPECT_EQ(line.find("EXCEPTION"), std::string::npos) << line;
}

} // namespace

namespace
{

// Through a VST 3 frame that takes what it is asked: the "Bands" panel's collapse button,
// clicked as a user does, grows the editor to what its contents need (the plot keeps its least
// height) and asks the host for that size; clicking it again gives the height back. Where the
// host's size leaves room already, nothing is asked and the host's size stays.
TEST_F(HostEditorTest, Vst3ExpandingTheBandsAsksTheFrameForRoomAndCollapsingGivesItBack)
{
    Vst3Rig rig;
    RecordingFrame frame;
    YAudioPlugin::YEditor* window = nullptr;
    Vst3::IPlugView* view = AttachedView(rig, frame, window);
    ASSERT_NE(view, nullptr);
    const InstalledStyle style(*window);
    ASSERT_TRUE(style.loaded);
    Settle();
    YControl* bands = nullptr;
    YGraphEditor* graph = nullptr;
    std::function<void(YControl*)> find = [&](YControl* control)
    {
        if (control->GetName() == YString("editors"))
            bands = control;
        if (graph == nullptr)
            graph = dynamic_cast<YGraphEditor*>(control);
        for (YControl* child : control->GetChildren())
            find(child);
    };
    find(window);
    ASSERT_NE(bands, nullptr);
    ASSERT_NE(graph, nullptr);
    YButton* collapse = FindButtonNamed(*bands, "Collapse");
    ASSERT_NE(collapse, nullptr);
    const YSize before = window->GetCurrentSize();
    const auto click = [&] { ClickAt(CentreOnScreen(*collapse)); };
    frame.resized.clear();

    click();
    ASSERT_FALSE(bands->IsCollapsed());
    ASSERT_EQ(frame.resized.size(), 1u) << "the frame is asked once";
    const YSize grown = frame.resized.back();
    EXPECT_EQ(grown.width, before.width);
    EXPECT_GT(grown.height, before.height);
    EXPECT_EQ(window->GetCurrentSize(), grown);
    EXPECT_EQ(grown, window->GetStoredMinimalSize());
    EXPECT_GE(graph->GetCurrentSize().height, graph->GetStoredMinimalSize().height);
    EXPECT_GE(graph->GetCurrentSize().height, graph->GetMinimalClientSize().height);
    YBitmap picture;
    ImageToBitmap(backend->Screenshot(system->GetWindowHandle(window)), picture);
    WriteArtefact(picture, "vst3-bands-expanded.png");

    click();
    ASSERT_TRUE(bands->IsCollapsed());
    ASSERT_EQ(frame.resized.size(), 2u);
    EXPECT_EQ(frame.resized.back(), before) << "the height goes back";
    EXPECT_EQ(window->GetCurrentSize(), before);

    // With room enough already, the panel takes it from the plot: nothing is asked, and
    // collapsing keeps the size the host gave.
    Vst3::ViewRect roomy{0, 0, grown.width, grown.height + 40};
    ASSERT_EQ(view->onSize(&roomy), Vst3::kResultTrue);
    Settle();
    click();
    ASSERT_FALSE(bands->IsCollapsed());
    click();
    ASSERT_TRUE(bands->IsCollapsed());
    EXPECT_EQ(frame.resized.size(), 2u) << "no size was asked";
    EXPECT_EQ(window->GetCurrentSize(), (YSize{grown.width, grown.height + 40}));
    view->removed();
    view->setFrame(nullptr);
    view->release();
}

} // namespace

namespace
{
// What the host heard per parameter, in order: "begin", "value" and "end".
using EditLog = std::map<int32_t, std::vector<std::string>>;

// One gesture: one begin, the values, one end, for each parameter the drag moved; the band's
// gain among them with a value for every move.
void ExpectOneEditPerParameter(const EditLog& log, int32_t gain)
{
    ASSERT_EQ(log.count(gain), 1u) << "the gain was edited";
    for (const auto& [parameter, calls] : log)
    {
        SCOPED_TRACE(parameter);
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.front(), "begin");
        EXPECT_EQ(calls.back(), "end");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "begin"), 1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "end"), 1);
    }
    EXPECT_GE(std::count(log.at(gain).begin(), log.at(gain).end(), "value"), 4)
        << "a value for every move";
}
} // namespace

// A host's touch recording groups a drag: the press on a band's point begins the edit of what it
// moves, every change of the drag is one value inside it and the release ends it, in both
// formats. A change without a gesture (a menu command, a typed value) is begin, value and end
// at once.
TEST_F(HostEditorTest, ADragIsOneEditForTheHostAndAChangeWithoutAGestureIsAnEditOfItsOwn)
{
    {
        SCOPED_TRACE("VST 2.4");
        Vst2Rig rig;
        rig.SetUpAsHosts();
        ASSERT_EQ(rig.Dispatch(effEditOpen, 0, 0, AsParent(HostWindowId)), 1);
        Settle();
        const int32_t gain =
            rig.Plugin().FindParameterByID(YString("Equalizer band 5 - Gain 5"));
        ASSERT_GE(gain, 0);
        const auto log = [&]
        {
            EditLog edits;
            for (int32_t i = 0; i < std::min(rig.host.callCount.load(), TestVstHost::Room); ++i)
            {
                const TestVstHost::Call& call = rig.host.calls[i];
                if (call.opcode == audioMasterBeginEdit)
                    edits[call.index].push_back("begin");
                else if (call.opcode == audioMasterAutomate)
                    edits[call.index].push_back("value");
                else if (call.opcode == audioMasterEndEdit)
                    edits[call.index].push_back("end");
            }
            return edits;
        };
        rig.host.Forget();
        ASSERT_TRUE(DragBandFiveUp(rig.Plugin()));
        ExpectOneEditPerParameter(log(), gain);

        rig.host.Forget();
        rig.Plugin().SendAutomation(gain, 0.25);
        EXPECT_EQ(log()[gain], (std::vector<std::string>{"begin", "value", "end"}));
        rig.Dispatch(effEditClose);
    }
    {
        SCOPED_TRACE("VST 3");
        Vst3Rig rig;
        Vst3Test::RecordingHandler handler;
        rig.controller->setComponentHandler(&handler);
        RecordingFrame frame;
        YAudioPlugin::YEditor* window = nullptr;
        Vst3::IPlugView* view = AttachedView(rig, frame, window);
        ASSERT_NE(view, nullptr);
        Settle();
        const std::optional<Vst3::ParamID> gain = rig.ParameterTitled("Equalizer band 5 - Gain");
        ASSERT_TRUE(gain);
        const auto log = [&]
        {
            EditLog edits;
            for (const std::string& call : handler.Calls())
            {
                const size_t blank = call.find(' ');
                const std::string kind = call.substr(0, blank);
                if (kind == "begin" || kind == "perform" || kind == "end")
                    edits[std::stoi(call.substr(blank + 1))].push_back(
                        kind == "perform" ? "value" : kind);
            }
            return edits;
        };
        {
            std::lock_guard<std::mutex> guard(handler.lock);
            handler.calls.clear();
        }
        ASSERT_TRUE(DragBandFiveUp(*rig.adapter->GetPlugin()));
        ExpectOneEditPerParameter(log(), static_cast<int32_t>(*gain));
        ShootInTheInstalledStyle(*window, "vst3-band-dragged-as-one-edit.png");

        {
            std::lock_guard<std::mutex> guard(handler.lock);
            handler.calls.clear();
        }
        rig.adapter->GetPlugin()->SendAutomation(static_cast<int32_t>(*gain), 0.25);
        EXPECT_EQ(log()[static_cast<int32_t>(*gain)],
                  (std::vector<std::string>{"begin", "value", "end"}));
        view->removed();
        view->setFrame(nullptr);
        view->release();
        rig.controller->setComponentHandler(nullptr);
    }
}

namespace
{
// The first control of the type and name at or below the control, or null.
template <typename T> T* FindNamed(YControl& control, const char* name)
{
    if (auto* found = dynamic_cast<T*>(&control);
        found != nullptr && control.GetName() == YString::FromAnsi(name))
        return found;
    for (YControl* child : control.GetChildren())
    {
        if (T* found = FindNamed<T>(*child, name))
            return found;
    }
    return nullptr;
}

// Hears the plug-in's latency reports as a host that lines its tracks up again: the thread of
// each report and the latency read back at it.
class LatencyHandler : public Vst3Test::RecordingHandler
{
public:
    struct Report
    {
        std::thread::id thread;
        Vst3::uint32 latency;
    };

    explicit LatencyHandler(Vst3::IAudioProcessor& processor) : m_processor(processor) {}

    Vst3::tresult restartComponent(Vst3::int32 flags) override
    {
        if ((flags & Vst3::kLatencyChanged) != 0)
        {
            const Vst3::uint32 latency = m_processor.getLatencySamples();
            std::lock_guard<std::mutex> guard(lock);
            m_reports.push_back(Report{std::this_thread::get_id(), latency});
        }
        return RecordingHandler::restartComponent(flags);
    }
    // The reports since the last call.
    std::vector<Report> Take()
    {
        std::lock_guard<std::mutex> guard(lock);
        return std::exchange(m_reports, {});
    }

private:
    Vst3::IAudioProcessor& m_processor;
    std::vector<Report> m_reports;
};
} // namespace

// Every latency change reaches the host's component handler on the thread that turns the host's
// run loop, the first time it turns after the change, with the new latency to read: the user's
// clicks on the Upsampling switch, on the "!" button (which reports the latency again as it is)
// and a state the host loads on a thread of its own. The Mode leaves the latency as it is (every
// mode delays by the frame), so its change is no report.
TEST_F(HostEditorTest, Vst3LatencyChangesReachTheHandlerOnTheRunLoopsThread)
{
    Vst3Rig rig;
    LatencyHandler handler(*rig.adapter);
    rig.controller->setComponentHandler(&handler);
    Vst3::ProcessSetup setup{0, Vst3::kSample32, 512, 48000};
    ASSERT_EQ(rig.processor->setupProcessing(setup), Vst3::kResultOk);
    ASSERT_EQ(rig.component->setActive(1), Vst3::kResultOk);
    Vst3Test::MemoryStream saved;
    ASSERT_EQ(rig.component->getState(&saved), Vst3::kResultOk);
    RecordingFrame frame;
    YAudioPlugin::YEditor* window = nullptr;
    Vst3::IPlugView* view = AttachedView(rig, frame, window);
    ASSERT_NE(view, nullptr);
    const InstalledStyle style(*window);
    ASSERT_TRUE(style.loaded);
    Settle();
    handler.Take();
    auto& plugin = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter&>(*rig.adapter->GetPlugin());
    auto* upsampling = FindNamed<YSwitcher>(*window, "upsampling");
    auto* mode = FindNamed<YSwitcher>(*window, "mode");
    YButton* again =
        FindShownCaptionButton(window, static_cast<YCaptionButton*>(plugin.panicButton));
    ASSERT_NE(upsampling, nullptr);
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(again, nullptr);
    const std::thread::id ui = std::this_thread::get_id();
    // The equalizer's frame at the upsampled rate and the upsampler's two linear-phase filters,
    // in samples at the host's rate.
    const auto delay = [](Vst3::uint32 factor)
    { return (32768 + (factor > 1 ? 1536 : 0)) / factor; };
    ASSERT_EQ(rig.adapter->getLatencySamples(), delay(1));

    const struct
    {
        const char* what;
        YControl* clicked;
        Vst3::uint32 latency;
        size_t reports;
    } clicks[] = {{"Upsampling 1x to 2x", upsampling->GetUpButton(), delay(2), 1},
                  {"Upsampling 2x to 3x", upsampling->GetUpButton(), delay(3), 1},
                  {"Mode Linear-phase to Normal", mode->GetDownButton(), delay(3), 0},
                  {"the \"!\" button", again, delay(3), 1}};
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(click.what);
        ClickAt(CentreOnScreen(*click.clicked));
        frame.timer->onTimer();
        EXPECT_EQ(rig.adapter->getLatencySamples(), click.latency);
        const std::vector<LatencyHandler::Report> reports = handler.Take();
        EXPECT_EQ(reports.size(), click.reports);
        for (const LatencyHandler::Report& report : reports)
        {
            EXPECT_EQ(report.thread, ui);
            EXPECT_EQ(report.latency, click.latency);
        }
    }
    EXPECT_EQ(Ascii(mode->GetValue()->GetDisplayText()), "Normal");
    ShootInTheInstalledStyle(*window, "vst3-latency-reported-upsampled-normal.png");

    // The state saved at 1x, loaded by the host on a thread of its own, is heard on the UI
    // thread at its next turn.
    Vst3Test::MemoryStream load(saved.bytes);
    std::thread([&] { EXPECT_EQ(rig.component->setState(&load), Vst3::kResultOk); }).join();
    EXPECT_TRUE(handler.Take().empty()) << "nothing was reported on the host's other thread";
    frame.timer->onTimer();
    const std::vector<LatencyHandler::Report> reports = handler.Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].thread, ui);
    EXPECT_EQ(reports[0].latency, delay(1));

    view->removed();
    view->setFrame(nullptr);
    view->release();
    rig.component->setActive(0);
    rig.controller->setComponentHandler(nullptr);
}
