// The built library's and bundle's editor under hosts that behave oddly: sizes of every shape,
// open and close storms, parents destroyed under the editor, idle storms, and the editor
// opened and closed while the audio thread automates every parameter. Each host is the harness's,
// on a connection of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "gui/images/YBitmap.h"
#include "platform/YVst2.h"
#include "platform/YVst3.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/hosts/TestEditorThreads.h"
#include "tests/hosts/x11/X11HostHarness.h"

namespace
{

class HostEditorStorms : public X11HostTest
{
protected:
    // Another top-level window of the host's, mapped.
    ::Window NewHostWindow()
    {
        const ::Window window = XCreateSimpleWindow(other, root, 60, 50, 900, 760, 0, 0, 0x202020);
        XMapWindow(other, window);
        XSync(other, False);
        return window;
    }
    static void* AsParent(::Window window)
    {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(window));
    }
    // As ExpectPainted, and then until no pixel of the editor's area is still unpainted (the
    // black X leaves under a window without a background), the picture saved once more.
    void ExpectWhollyPainted(const std::function<void()>& turn, const char* name)
    {
        // The host's first window in front, as a user brings it up to look at it.
        XRaiseWindow(other, host);
        XSync(other, False);
        ExpectPainted(turn, name);
        const std::vector<::Window> shown = Children();
        ASSERT_EQ(shown.size(), 1u);
        XWindowAttributes editor{};
        XGetWindowAttributes(other, shown.front(), &editor);
        XWindowAttributes window{};
        XGetWindowAttributes(other, host, &window);
        const int32_t width = std::min(editor.x + editor.width, window.width);
        const int32_t height = std::min(editor.y + editor.height, window.height);
        YBitmap picture;
        const YColor unpainted = YColor::FromRGBA(0, 0, 0, 255);
        // What showed there before: the host windows' background.
        const YColor behind = YColor::FromRGBA(0x20, 0x20, 0x20, 255);
        const auto whole = [&]
        {
            Picture(picture);
            for (int32_t y = std::max(editor.y, 0); y < height; ++y)
                for (int32_t x = std::max(editor.x, 0); x < width; ++x)
                    if (picture.GetColor(x, y) == unpainted || picture.GetColor(x, y) == behind)
                        return false;
            return true;
        };
        EXPECT_TRUE(Until(turn, whole)) << "the editor painted all of its area";
        // It paints in parts: the picture is saved once it stays the same over a few turns.
        YBitmap before;
        const auto settled = [&]
        {
            before.CopyFrom(picture);
            for (int i = 0; i < 6; ++i)
                turn();
            Picture(picture);
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    if (picture.GetColor(x, y) != before.GetColor(x, y))
                        return false;
            return true;
        };
        EXPECT_TRUE(Until(turn, settled)) << "the editor's picture settles";
        WriteArtefact(picture, name);
    }
    // The children of a window of the host's.
    std::vector<::Window> ChildrenOf(::Window window)
    {
        ::Window rootReturn = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        std::vector<::Window> found;
        if (XQueryTree(other, window, &rootReturn, &parent, &children, &count) && children)
        {
            found.assign(children, children + count);
            XFree(children);
        }
        return found;
    }
};

Vst2::VstIntPtr QuietHost(Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr,
                          void*, float)
{
    return opcode == Vst2::audioMasterVersion ? 2400 : 0;
}

struct Shape
{
    const char* what;
    Vst3::ViewRect rect;
};
constexpr int32_t Most = std::numeric_limits<int32_t>::max();
constexpr int32_t Least = std::numeric_limits<int32_t>::min();
const Shape Shapes[] = {
    {"zero", {0, 0, 0, 0}},
    {"negative", {0, 0, -300, -200}},
    {"tiny", {0, 0, 1, 1}},
    {"huge", {0, 0, Most, Most}},
    {"huge from a far corner", {Least, Least, Most, Most}},
    {"inverted", {900, 700, 100, 50}},
    {"offset", {20, 30, 820, 730}},
    {"one side huge", {0, 0, 700, Most}},
};

TEST_F(HostEditorStorms, Vst3SizesOfEveryShapeAreHeldToWhatTheEditorAndTheDisplayCanShow)
{
    Vst3Bundle plugin;
    ASSERT_TRUE(plugin.Loaded());
    Vst3::IPlugView* view = plugin.controller->createView("editor");
    ASSERT_NE(view, nullptr);
    PollingFrame frame;
    view->setFrame(&frame);
    Vst3::ViewRect first{};
    ASSERT_EQ(view->getSize(&first), Vst3::kResultOk);
    ASSERT_EQ(view->attached(HostWindow(), Vst3::kPlatformTypeX11EmbedWindowID), Vst3::kResultOk);
    const auto turn = [&] { frame.Turn(); };
    ASSERT_TRUE(Until(turn, [&] { return !Children().empty(); }));
    // The default size is the editor's minimal size.
    const int32_t minimalWidth = first.right;
    const int32_t minimalHeight = first.bottom;
    for (const Shape& shape : Shapes)
    {
        SCOPED_TRACE(shape.what);
        EXPECT_EQ(view->canResize(), Vst3::kResultTrue);
        Vst3::ViewRect asked = shape.rect;
        ASSERT_EQ(view->checkSizeConstraint(&asked), Vst3::kResultOk);
        EXPECT_EQ(asked.left, shape.rect.left);
        EXPECT_EQ(asked.top, shape.rect.top);
        EXPECT_GE(int64_t(asked.right) - asked.left, minimalWidth);
        EXPECT_GE(int64_t(asked.bottom) - asked.top, minimalHeight);
        // Hosts pass on what the constraint gave, and some the raw rectangle as well.
        for (Vst3::ViewRect given : {asked, shape.rect})
        {
            const Vst3::tresult answer = view->onSize(&given);
            for (int i = 0; i < 3; ++i)
                turn();
            Vst3::ViewRect now{};
            ASSERT_EQ(view->getSize(&now), Vst3::kResultOk);
            // The host hears true exactly when the view took the size it was given.
            EXPECT_EQ(answer == Vst3::kResultTrue,
                      int64_t(now.right) == int64_t(given.right) - given.left &&
                          int64_t(now.bottom) == int64_t(given.bottom) - given.top);
            EXPECT_TRUE(answer == Vst3::kResultTrue || answer == Vst3::kResultFalse);
            EXPECT_GE(now.right, minimalWidth);
            EXPECT_GE(now.bottom, minimalHeight);
            // Beyond any desktop, requests stop before the buffers take gigabytes.
            EXPECT_LE(now.right, 16384);
            EXPECT_LE(now.bottom, 16384);
            EXPECT_EQ(Children().size(), 1u);
        }
    }
    Vst3::ViewRect back{0, 0, 820, 700};
    view->onSize(&back);
    XResizeWindow(other, host, 820, 700);
    ExpectWhollyPainted(turn, "editor-sizes-vst3.png");
    Vst3::ViewRect now{};
    ASSERT_EQ(view->getSize(&now), Vst3::kResultOk);
    EXPECT_EQ(now.right, std::max(820, minimalWidth));
    CloseView(view);
    EXPECT_TRUE(plugin.Unload());
}

TEST_F(HostEditorStorms, Vst2RectangleStaysValidAndTrueAcrossAHundredOpensAndCloses)
{
    Vst2Library plugin(&QuietHost);
    ASSERT_NE(plugin.effect, nullptr);
    Vst2::ERect* before = nullptr;
    ASSERT_EQ(plugin.Dispatch(Vst2::effEditGetRect, 0, 0, &before), 1);
    ASSERT_NE(before, nullptr);
    const Vst2::ERect size = *before;
    EXPECT_GT(size.right, 0);
    const auto idle = [&] { plugin.Dispatch(Vst2::effEditIdle); };
    for (int round = 0; round < 100; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_EQ(plugin.Dispatch(Vst2::effEditOpen, 0, 0, HostWindow()), 1);
        // The host reads the rectangle it was given earlier while the editor is open.
        EXPECT_EQ(before->right, size.right);
        EXPECT_EQ(before->bottom, size.bottom);
        idle();
        plugin.Dispatch(Vst2::effEditClose);
        if (round % 10 == 0)
            idle();
    }
    // Closed, the rectangle is still the same record, with the same size.
    Vst2::ERect* after = nullptr;
    ASSERT_EQ(plugin.Dispatch(Vst2::effEditGetRect, 0, 0, &after), 1);
    EXPECT_EQ(after, before);
    EXPECT_EQ(after->right, size.right);
    EXPECT_EQ(after->bottom, size.bottom);
    EXPECT_TRUE(Until(idle, [&] { return Children().empty(); }));
    // Idle with nothing open, many times over, does nothing harmful.
    for (int i = 0; i < 2000; ++i)
        idle();
    ASSERT_EQ(plugin.Dispatch(Vst2::effEditOpen, 0, 0, HostWindow()), 1);
    const auto paced = [&]
    {
        idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
    ExpectWhollyPainted(paced, "editor-after-storm-vst2.png");
    EXPECT_EQ(Children().size(), 1u);
    EXPECT_TRUE(plugin.Unload());
}

TEST_F(HostEditorStorms, Vst2TwoInstancesEditorsOpenTogetherAndOneOpensWhileTheOtherCloses)
{
    Vst2Library first(&QuietHost);
    Vst2Library second(&QuietHost);
    ASSERT_NE(first.effect, nullptr);
    ASSERT_NE(second.effect, nullptr);
    const ::Window secondHost = NewHostWindow();
    const auto idle = [&]
    {
        first.Dispatch(Vst2::effEditIdle);
        second.Dispatch(Vst2::effEditIdle);
    };
    for (int round = 0; round < 50; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_EQ(first.Dispatch(Vst2::effEditOpen, 0, 0, HostWindow()), 1);
        ASSERT_EQ(second.Dispatch(Vst2::effEditOpen, 0, 0, AsParent(secondHost)), 1);
        idle();
        // The first closes and, before any idle, the second opens in the first's window.
        first.Dispatch(Vst2::effEditClose);
        second.Dispatch(Vst2::effEditClose);
        ASSERT_EQ(second.Dispatch(Vst2::effEditOpen, 0, 0, HostWindow()), 1);
        idle();
        second.Dispatch(Vst2::effEditClose);
    }
    ASSERT_EQ(first.Dispatch(Vst2::effEditOpen, 0, 0, HostWindow()), 1);
    ASSERT_EQ(second.Dispatch(Vst2::effEditOpen, 0, 0, AsParent(secondHost)), 1);
    EXPECT_TRUE(
        Until(idle, [&] { return Children().size() == 1 && ChildrenOf(secondHost).size() == 1; }));
    EXPECT_TRUE(second.Unload());
    const auto firstIdle = [&]
    {
        first.Dispatch(Vst2::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
    EXPECT_TRUE(Until(firstIdle, [&] { return ChildrenOf(secondHost).empty(); }));
    ExpectWhollyPainted(firstIdle, "editor-two-instances-vst2.png");
    EXPECT_TRUE(first.Unload());
    XDestroyWindow(other, secondHost);
}

// Editors as some hosts run them: each effect's editor opened and idled on a host thread of its
// own, the editor and the effect closed from the host's main thread. The first effect closes
// while the second's editor goes on idling and painting on its thread. Then a third effect
// closes while the second's thread is inside a key press of its editor, waiting in the host's
// callback for the main thread: the close returns, and the second's thread carries it out once
// the host lets it go on.
TEST_F(HostEditorStorms, Vst2EditorsOnTheirOwnHostThreadsCloseFromTheMainThread)
{
    EditorThreads::HoldingHost holding;
    Vst2Library first(&EditorThreads::HoldingHost::Callback);
    Vst2Library second(&EditorThreads::HoldingHost::Callback);
    ASSERT_NE(first.effect, nullptr);
    ASSERT_NE(second.effect, nullptr);
    const ::Window secondHost = NewHostWindow();
    EditorThreads::Deadline deadline(std::chrono::seconds(240));
    const auto wait = [] { std::this_thread::sleep_for(std::chrono::milliseconds(16)); };
    {
        EditorThreads::EditorThread one(first.effect, HostWindow());
        EditorThreads::EditorThread two(second.effect, AsParent(secondHost));
        ASSERT_TRUE(one.IdlesMore(10));
        ASSERT_TRUE(two.IdlesMore(10));
        EXPECT_TRUE(one.Opened());
        EXPECT_TRUE(two.Opened());
        EXPECT_TRUE(Until(
            wait, [&] { return Children().size() == 1 && ChildrenOf(secondHost).size() == 1; }));
        deadline.Step("closing the first effect from the main thread");
        one.Stop();
        EXPECT_TRUE(first.Unload());
        EXPECT_TRUE(Until(wait, [&] { return Children().empty(); }));
        EXPECT_TRUE(two.IdlesMore(20)) << "the second editor goes on";
        // The second editor still paints in its window.
        XRaiseWindow(other, secondHost);
        XSync(other, False);
        YBitmap picture;
        EXPECT_TRUE(Until(wait, [&] { return Picture(picture, secondHost) > 8; }));
        WriteArtefact(picture, "editor-threads-vst2.png");

        Vst2Library third(&EditorThreads::HoldingHost::Callback);
        ASSERT_NE(third.effect, nullptr);
        const ::Window thirdHost = NewHostWindow();
        EditorThreads::EditorThread three(third.effect, AsParent(thirdHost));
        ASSERT_TRUE(three.IdlesMore(10));
        EXPECT_TRUE(three.Opened());
        three.Stop();
        // Tab twice reaches the slot selector, Right switches the slot, which the host hears of.
        holding.Arm(Vst2::audioMasterAutomate);
        two.Post(
            [](Vst2::AEffect* effect)
            {
                for (const Vst2::VstIntPtr key : {2, 2, 13})
                {
                    effect->dispatcher(effect, Vst2::effEditKeyDown, 0, key, nullptr, 0.0f);
                    effect->dispatcher(effect, Vst2::effEditKeyUp, 0, key, nullptr, 0.0f);
                    effect->dispatcher(effect, Vst2::effEditIdle, 0, 0, nullptr, 0.0f);
                }
            });
        deadline.Step("waiting for the second editor's thread to call the host");
        ASSERT_TRUE(holding.WaitHeld());
        deadline.Step("closing the third effect while the second editor's thread waits");
        EXPECT_TRUE(third.Unload());
        holding.Release();
        EXPECT_TRUE(two.IdlesMore(20));
        EXPECT_TRUE(Until(wait, [&] { return ChildrenOf(thirdHost).empty(); }))
            << "the third editor is gone";
        XDestroyWindow(other, thirdHost);
        two.Stop();
    }
    deadline.Step("closing the second effect");
    EXPECT_TRUE(second.Unload());
    XDestroyWindow(other, secondHost);
}

TEST_F(HostEditorStorms, HostsDestroyingTheirWindowBeforeClosingLeaveAnEditorThatOpensAgain)
{
    Vst2Library vst2(&QuietHost);
    ASSERT_NE(vst2.effect, nullptr);
    const auto idle = [&] { vst2.Dispatch(Vst2::effEditIdle); };
    for (int round = 0; round < 5; ++round)
    {
        const ::Window doomed = NewHostWindow();
        ASSERT_EQ(vst2.Dispatch(Vst2::effEditOpen, 0, 0, AsParent(doomed)), 1);
        idle();
        XDestroyWindow(other, doomed);
        XSync(other, False);
        if (round % 2 == 0)
            idle();
        vst2.Dispatch(Vst2::effEditClose);
        idle();
    }

    Vst3Bundle vst3;
    ASSERT_TRUE(vst3.Loaded());
    Vst3::IPlugView* view = vst3.controller->createView("editor");
    ASSERT_NE(view, nullptr);
    PollingFrame frame;
    const auto turn = [&] { frame.Turn(); };
    // Odd rounds hear nothing of the destruction before removed, and the last is odd: the
    // view is attached to the host's window before the plug-in learns its window died.
    for (int round = 0; round < 6; ++round)
    {
        const ::Window doomed = NewHostWindow();
        // The frame goes with removed: the host gives it before each attached.
        view->setFrame(&frame);
        ASSERT_EQ(view->attached(AsParent(doomed), Vst3::kPlatformTypeX11EmbedWindowID),
                  Vst3::kResultOk);
        turn();
        XDestroyWindow(other, doomed);
        XSync(other, False);
        if (round % 2 == 0)
            turn();
        EXPECT_EQ(view->removed(), Vst3::kResultFalse);
        turn();
    }
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(HostWindow(), Vst3::kPlatformTypeX11EmbedWindowID), Vst3::kResultOk);
    ExpectWhollyPainted(turn, "editor-after-lost-parents-vst3.png");
    CloseView(view);
    EXPECT_TRUE(vst3.Unload());

    ASSERT_EQ(vst2.Dispatch(Vst2::effEditOpen, 0, 0, HostWindow()), 1);
    EXPECT_TRUE(Until(idle, [&] { return Children().size() == 1; }));
    EXPECT_TRUE(vst2.Unload());
}

TEST_F(HostEditorStorms, AnEditorWhoseOldAndNewHostsBothDiedNeverShowsOnItsOwn)
{
    Vst3Bundle vst3;
    ASSERT_TRUE(vst3.Loaded());
    Vst3::IPlugView* view = vst3.controller->createView("editor");
    ASSERT_NE(view, nullptr);
    PollingFrame frame;
    const auto turn = [&] { frame.Turn(); };
    // Every window mapped at the root, whoever maps it, is told to this connection.
    XSelectInput(other, root, SubstructureNotifyMask);
    const ::Window first = NewHostWindow();
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(AsParent(first), Vst3::kPlatformTypeX11EmbedWindowID),
              Vst3::kResultOk);
    turn();
    // The first host goes with the editor's window in it, and before the plug-in hears of
    // that the view moves to a second host, which goes as well.
    XDestroyWindow(other, first);
    XSync(other, False);
    EXPECT_EQ(view->removed(), Vst3::kResultFalse);
    const ::Window second = NewHostWindow();
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(AsParent(second), Vst3::kPlatformTypeX11EmbedWindowID),
              Vst3::kResultOk);
    XDestroyWindow(other, second);
    XSync(other, False);
    for (int i = 0; i < 20; ++i)
    {
        turn();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XSync(other, False);
    std::vector<::Window> shownAlone;
    while (XPending(other) > 0)
    {
        XEvent event{};
        XNextEvent(other, &event);
        if (event.type == MapNotify && event.xmap.event == root && event.xmap.window != first &&
            event.xmap.window != second && event.xmap.window != host)
            shownAlone.push_back(event.xmap.window);
    }
    EXPECT_TRUE(shownAlone.empty()) << "the editor showed as a window of its own at the root";
    XSelectInput(other, root, NoEventMask);

    // It shows again in a host that stays.
    EXPECT_EQ(view->removed(), Vst3::kResultFalse);
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(HostWindow(), Vst3::kPlatformTypeX11EmbedWindowID), Vst3::kResultOk);
    ExpectWhollyPainted(turn, "editor-after-both-hosts-lost-vst3.png");
    CloseView(view);
    EXPECT_TRUE(vst3.Unload());
}

TEST_F(HostEditorStorms, Vst3AttachedTwiceRemovedTwiceAndAHundredReattachesKeepOneEditor)
{
    Vst3Bundle plugin;
    ASSERT_TRUE(plugin.Loaded());
    Vst3::IPlugView* view = plugin.controller->createView("editor");
    ASSERT_NE(view, nullptr);
    PollingFrame frame;
    const auto turn = [&] { frame.Turn(); };
    // Removed before anything was attached.
    EXPECT_EQ(view->removed(), Vst3::kResultFalse);
    view->setFrame(&frame);
    EXPECT_EQ(view->removed(), Vst3::kResultFalse);
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(HostWindow(), Vst3::kPlatformTypeX11EmbedWindowID), Vst3::kResultOk);
    const ::Window secondHost = NewHostWindow();
    EXPECT_EQ(view->attached(AsParent(secondHost), Vst3::kPlatformTypeX11EmbedWindowID),
              Vst3::kResultFalse)
        << "attached twice: the first stays";
    EXPECT_TRUE(Until(turn, [&] { return Children().size() == 1; }));
    EXPECT_TRUE(ChildrenOf(secondHost).empty());
    for (int round = 0; round < 100; ++round)
    {
        SCOPED_TRACE(round);
        EXPECT_EQ(view->removed(), Vst3::kResultFalse);
        EXPECT_EQ(view->removed(), Vst3::kResultFalse);
        EXPECT_EQ(frame.timer, nullptr) << "the run loop is left once removed";
        view->setFrame(&frame);
        ASSERT_EQ(view->attached(round % 2 == 0 ? AsParent(secondHost) : HostWindow(),
                                 Vst3::kPlatformTypeX11EmbedWindowID),
                  Vst3::kResultOk);
        EXPECT_NE(frame.timer, nullptr);
        turn();
    }
    // The last round attached to the host's first window.
    ExpectWhollyPainted(turn, "editor-after-reattach-storm-vst3.png");
    EXPECT_TRUE(ChildrenOf(secondHost).empty());
    CloseView(view);
    EXPECT_TRUE(plugin.Unload());
    XDestroyWindow(other, secondHost);
}

TEST_F(HostEditorStorms, EditorsOpenAndCloseWhileTheAudioThreadAutomatesEveryParameter)
{
    Vst2Library plugin(&QuietHost);
    ASSERT_NE(plugin.effect, nullptr);
    plugin.Resume();
    Vst2::AEffect* effect = plugin.effect;
    int64_t step = 0;
    {
        NoiseFeeder feeder(
            [&](float** inputs, float** outputs, int32_t frames)
            {
                ++step;
                for (Vst2::VstInt32 i = 0; i < effect->numParams; ++i)
                    effect->setParameter(effect, i, float((step + i) % 17) / 16.0f);
                plugin.Process(inputs, outputs, frames);
            });
        const auto idle = [&] { plugin.Dispatch(Vst2::effEditIdle); };
        for (int round = 0; round < 60; ++round)
        {
            ASSERT_EQ(plugin.Dispatch(Vst2::effEditOpen, 0, 0, HostWindow()), 1);
            for (int i = 0; i < 3; ++i)
            {
                idle();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            plugin.Dispatch(Vst2::effEditClose);
            idle();
        }
        ASSERT_EQ(plugin.Dispatch(Vst2::effEditOpen, 0, 0, HostWindow()), 1);
        for (int i = 0; i < 10; ++i)
            idle();
        EXPECT_GT(feeder.Blocks(), 20);
    }
    // The audio stopped, the editor left open shows the last automated values.
    const auto paced = [&]
    {
        plugin.Dispatch(Vst2::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
    ExpectWhollyPainted(paced, "editor-automated-storm-vst2.png");
    plugin.Dispatch(Vst2::effEditClose);
    EXPECT_TRUE(plugin.Unload());
}

// A frame from a host that offers no run loop: it resizes nothing and answers only as a frame.
class FrameWithoutRunLoop final : public Vst3::IPlugFrame
{
public:
    Vst3::tresult queryInterface(const Vst3::TUID iid, void** object) override
    {
        *object = Vst3::IPlugFrame_iid.Matches(iid) || Vst3::FUnknown_iid.Matches(iid)
                      ? static_cast<Vst3::IPlugFrame*>(this)
                      : nullptr;
        return *object != nullptr ? Vst3::kResultOk : Vst3::kNoInterface;
    }
    Vst3::uint32 addRef() override { return 2; }
    Vst3::uint32 release() override { return 1; }
    Vst3::tresult resizeView(Vst3::IPlugView*, Vst3::ViewRect*) override
    {
        return Vst3::kResultFalse;
    }
};

// Nothing but the host's run loop lets the editor paint: a host that gives none is told no at
// attached, and nothing stands in its window; the same view then works in a frame with one.
TEST_F(HostEditorStorms, Vst3ViewIsRefusedWithoutARunLoopAndPaintsInAFrameThatHasOne)
{
    Vst3Bundle plugin;
    ASSERT_TRUE(plugin.Loaded());
    Vst3::IPlugView* view = plugin.controller->createView("editor");
    ASSERT_NE(view, nullptr);
    FrameWithoutRunLoop bare;
    const struct
    {
        const char* what;
        Vst3::IPlugFrame* frame;
    } hosts[] = {{"a frame without a run loop", &bare}, {"no frame", nullptr}};
    // The host's own loop goes on without us, as it would.
    const auto wait = [] { std::this_thread::sleep_for(std::chrono::milliseconds(16)); };
    for (const auto& test : hosts)
    {
        SCOPED_TRACE(test.what);
        view->setFrame(test.frame);
        EXPECT_EQ(view->attached(HostWindow(), Vst3::kPlatformTypeX11EmbedWindowID),
                  Vst3::kResultFalse);
        EXPECT_FALSE(Until(
            wait, [&] { return !Children().empty(); }, 300))
            << "nothing was put into the host's window";
        EXPECT_EQ(view->removed(), Vst3::kResultFalse);
        view->setFrame(nullptr);
    }
    PollingFrame frame;
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(HostWindow(), Vst3::kPlatformTypeX11EmbedWindowID), Vst3::kResultOk);
    const auto turn = [&] { frame.Turn(); };
    ExpectWhollyPainted(turn, "editor-after-refused-frames-vst3.png");
    CloseView(view);
    EXPECT_TRUE(plugin.Unload());
}

} // namespace
